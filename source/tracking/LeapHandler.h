#pragma once

#include "document/DocumentListener.h"
#include "tracking/ControllerStateListener.h"
#include "tracking/HandTracker.h"
#include "tracking/ModeSoundPlayer.h"
#include "tracking/TrackingOptions.h"
#include "tracking/leap/Controller.h"
#include "tracking/leap/Listener.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <vector>

namespace korvana
{

class DocumentConfig;
class GestureQueue;

/** The program's one connection to the motion controller. Receives the
    controller's callbacks on its thread, configures the built-in gestures, pings
    the gesture queue about once a second, feeds every frame to the left and then
    the right hand tracker and flushes the queue. Copies the document's tuning
    into the trackers and offers the operations through which actions, hotkeys
    and preferences switch modes and change tracking options.

    One lock serialises frame analysis against every call from other threads
    (document changes and preferences from the message thread, mode switches and
    repositioning from the gesture worker). It is never held while controller
    state listeners or the sound player run. */
class LeapHandler : public Leap::Listener, public DocumentListener, private juce::Timer
{
public:
    static constexpr int policyCheckIntervalMs = 60000;

    /** Requests background frames, registers with the controller and starts the
        background-policy check. A null sound player means a silent one. */
    explicit LeapHandler(GestureQueue& queue,
                         std::unique_ptr<ModeSoundPlayer> soundPlayer = nullptr);
    ~LeapHandler() override;

    /** Leaves the controller and stops analysing frames; pings continue. */
    void stop();
    bool isActive() const noexcept { return active.load(); }

    Leap::Controller& getController() noexcept { return controller; }

    void addControllerStateListener(ControllerStateListener* listener);
    void removeControllerStateListener(ControllerStateListener* listener);

    // DocumentListener
    void documentChanged(KorvanaDocument* document) override;
    /** Derives both trackers' tuning from a settings record. */
    void applyDocumentConfig(const DocumentConfig& config);

    // Preferences
    void setDexterityDetection(int rule);
    void setMinimalGestureInterval(float seconds);
    void setOpennessRobustness(int frames);
    void setStabilizationRequiresFingers(bool shouldRequire);
    void setStabilizeTriggerMode(bool shouldStabilize);
    void setPlayAudioNotifications(bool shouldPlay);
    void setStabilizeMovements(bool shouldStabilize);
    /** Preference gestureRecognition: 0 automatic (the service's gestures where it
        sends them, else the built-in recognition's), 1 always the service's, 2
        always the built-in recognition's; any other value counts as 0. */
    void setGestureRecognition(int choice);

    // Per hand (1 left, 2 right; other values do nothing)
    void toggleMode(int hand);
    void activateMode(int hand, int mode);
    void setRepositioning(int hand, bool on);

    /** The new-frame work: the activity ping, then (while active) both trackers
        and a flush. Called with the controller's latest frame. A frame behind the
        service's clock is refused whole (see FrameClock). */
    void analyseFrame(const Leap::Frame& frame);

    /** When the last frame was taken, in milliseconds of a clock that never goes
        back (juce::Time::getMillisecondCounterHiRes); 0 before the first. Any
        thread. */
    juce::int64 getLastFrameTime() const noexcept { return lastFrameMillis.load(); }

    // Read-only views for diagnostics and tests, each taken under the lock.
    int getMode(int hand) const;
    int getTrackedHandId(int hand) const;
    bool isRepositioning(int hand) const;
    TrackerTuning getTuning(int hand) const;
    juce::int64 getMinimalGestureInterval(int hand) const;
    int getOpennessRobustness(int hand) const;
    TrackingOptions getOptions() const;

    // Leap::Listener
    void onInit(const Leap::Controller&) override;
    void onConnect(const Leap::Controller&) override;
    void onDisconnect(const Leap::Controller&) override;
    void onExit(const Leap::Controller&) override {}
    void onFrame(const Leap::Controller&) override;
    void onFocusGained(const Leap::Controller&) override;
    void onFocusLost(const Leap::Controller&) override {}

private:
    void timerCallback() override;
    void configureController();
    void notifyStateListeners(bool connected);
    HandTracker* trackerFor(int hand) noexcept;
    const HandTracker* trackerFor(int hand) const noexcept;
    void playIfWanted(int mode, bool wanted);

    std::atomic<bool> active{true};
    GestureQueue& queue;
    Leap::Controller controller;
    juce::int64 lastPingTime = 0; // controller time, touched only by frame analysis
    FrameClock frameClock;        // likewise
    std::atomic<juce::int64> lastFrameMillis{0};

    mutable juce::CriticalSection trackerLock;
    TrackingOptions options;
    HandTracker left, right;
    std::unique_ptr<ModeSoundPlayer> soundPlayer;

    juce::CriticalSection listenersLock;
    std::vector<ControllerStateListener*> stateListeners;

    /** Cleared on destruction so that a message box closed later does not
        restart the timer of a deleted handler. */
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);

    JUCE_DECLARE_NON_COPYABLE(LeapHandler)
};

} // namespace korvana
