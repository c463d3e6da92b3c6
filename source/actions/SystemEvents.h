#pragma once

#include "actions/HandModeControl.h"
#include "actions/HeldInputWatchdog.h"
#include "actions/HeldInputs.h"
#include "actions/NotificationDisplay.h"
#include "actions/PictureFactory.h"
#include "actions/PictureWindows.h"
#include "actions/SystemEventsHost.h"
#include "actions/platform/NativeInput.h"
#include "document/DocumentListener.h"
#include "document/GestureConfig.h"
#include "gestures/GestureProcessor.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace korvana
{

class KorvanaDocument;

/** The gesture processor that makes gestures do something outside the program.

    For every gesture event it looks up the binding of the event's code in the
    current document and performs it through NativeInput: keys, modifier keys and
    buttons are pressed on activation and released on release, pointer and scroll
    motion is gathered and posted once per event (fractions carried over), volume
    keys repeat at a rate that follows the hand's speed setting, one-shot actions
    fire once per activation, and a sleepWake binding switches all other actions
    off and on. It also decides when a notification window is requested and shows
    the picture windows of the picture mode; windows are only touched on the
    message thread, through messages the executor posts to itself.

    processGesture, beginGesture and endGesture run on the "Gesture Handler"
    thread only. On destruction everything still held (keys, modifier keys, caps
    lock, buttons, volume keys) is released in reverse order of pressing, so that
    no input stays down after the program. */
class SystemEvents : public DocumentListener,
                     public juce::MessageListener,
                     public GestureProcessor,
                     public juce::Timer
{
public:
    /** Everything the executor talks to besides the document. Every pointer may be
        null, in which case the matter is skipped (no input, no windows, ...). */
    struct Services
    {
        std::unique_ptr<NativeInput> input;
        SystemEventsHost* host = nullptr;
        HandModeControl* hands = nullptr;
        std::unique_ptr<NotificationDisplay> notifications;
        std::unique_ptr<PictureFactory> pictures;
        /** Read once at construction for "showNotificationHud" (default true). */
        const juce::PropertySet* preferences = nullptr;
        /** Wall-clock milliseconds; juce::Time::currentTimeMillis when empty. */
        std::function<juce::int64()> clock;
        /** When the last frame came (see HeldInputWatchdog); when set, everything
            held is let go once frames stop for a while. */
        HeldInputWatchdog::Clock lastFrameTime;
        /** The watchdog's clock; its default when empty. */
        HeldInputWatchdog::Clock monotonicClock;
    };

    SystemEvents(KorvanaDocument& document, Services services);
    ~SystemEvents() override;

    // DocumentListener: the binding is read from the document on every event, so
    // the executor only follows which document is current (the application moves
    // its listeners to each document it opens).
    void documentOpened(KorvanaDocument* document) override;
    void documentChanged(KorvanaDocument* document) override;
    void documentClosing(KorvanaDocument* document) override;

    // GestureProcessor
    void beginGesture() override;
    void processGesture(GestureCode code, float value) override;
    void endGesture() override;

    void handleMessage(const juce::Message& message) override;
    void timerCallback() override;

    /** Any thread: lets go of everything held (keys, modifier keys, caps lock,
        buttons, volume keys), in reverse order of pressing. Done when the document
        is replaced and when frames stop while something is held. */
    void releaseHeldInput();

    /** Whether the executor holds any input down now. */
    bool isHoldingInput() const;

    bool isWatchingFrames() const noexcept { return watchdog != nullptr && watchdog->isWatching(); }

    bool areActionsDisabled() const noexcept { return actionsDisabled.load(); }

    /** Whether a hand moved the pointer within the last withinMs milliseconds. Any
        thread. */
    bool movedPointerRecently(int withinMs) const noexcept;
    void toggleActionsDisabled() noexcept;

    void setShowNotificationHud(bool show) noexcept { showNotificationHud = show; }
    bool isShowingNotificationHud() const noexcept { return showNotificationHud.load(); }
    void setHudCompact(bool compact) noexcept { hudCompact = compact; }
    void setHudTransparency(float transparency) noexcept { hudTransparency = transparency; }
    void setHudPosition(int position) noexcept { hudPosition = position; }
    HudOptions getHudOptions() const noexcept;

    /** 0 off, 1 or 2 show that picture, 3 either at random. */
    void setPictureMode(int mode) noexcept { pictureMode = mode; }

    void makeWindowTopmost(void* nativeView);

    /** Message thread: open a notification window for the code in its slot (and
        start the expiry timer), or destroy both mode windows at once. The executor's
        own messages lead here. */
    void showNotification(GestureCode code);
    void hideModeNotifications();

    /** The number of picture windows currently shown. Message thread. */
    int getNumPictures() const;

    /** For tests: makes the picture placement and choice repeatable. */
    void setRandomSeed(juce::int64 seed);

private:
    KorvanaDocument* currentDocument() const noexcept { return document.load(); }
    juce::int64 now() const;

    bool handlesWhileDisabled(const GestureConfig& config, GestureCode code, bool active);
    void requestPicture(bool active);
    void perform(const GestureConfig& config, GestureCode code, float value);
    void activate(const GestureConfig& config, GestureCode code, float value);
    void release(const GestureConfig& config, GestureCode code);
    void releaseOutdatedBindings(const GestureConfig& current, GestureCode code);
    void requestNotification(const GestureConfig& config, GestureCode code, bool active,
                             bool handled);

    void repeatVolumeKey(int mediaIndex, GestureCode code);
    void fireOneShot(const GestureConfig& config);
    void releaseEverything();
    void watchHeldInput();
    void requestWindow(GestureCode code);
    void requestHideModeWindows();

    void showPicture(int picture);
    void removeFinishedPictures();

    std::atomic<KorvanaDocument*> document{nullptr};
    std::unique_ptr<NativeInput> input;
    SystemEventsHost* host;
    HandModeControl* hands;
    std::unique_ptr<NotificationDisplay> notifications;
    std::function<juce::int64()> clock;

    // The gesture thread's state below, taken by the gesture thread for each call
    // and by releaseHeldInput from elsewhere.
    mutable juce::CriticalSection executionLock;
    std::map<int, bool> oneShotArmed;
    bool sleepWakeArmed = true;
    HeldInputs heldInputs;
    float pendingMoveX = 0.0f, pendingMoveY = 0.0f;
    float pendingScrollVertical = 0.0f, pendingScrollHorizontal = 0.0f;
    int heldModifiers = 0;   // keyboard bits held by active modifiersOnly bindings
    int scrollModifiers = 0; // keyboard bits of active scroll bindings
    juce::int64 lastVolumeRepeatTime = 0;
    juce::int64 lastPictureTime = 0;

    // Written on the message thread, read on the gesture thread.
    std::atomic<bool> actionsDisabled{false};
    /** When a hand last moved the pointer (the millisecond counter), 0 never. */
    std::atomic<juce::uint32> lastPointerMove{0};
    std::atomic<bool> showNotificationHud{true};
    std::atomic<bool> hudCompact{false};
    std::atomic<float> hudTransparency{1.0f};
    std::atomic<int> hudPosition{0};
    std::atomic<int> pictureMode{0};

    // Guards the picture windows, the notification windows and `random`, which
    // both threads draw from.
    mutable juce::CriticalSection lock;
    juce::Random random;
    PictureWindows pictures;

    // Window requests are merged: per slot the latest code waits for one message
    // that is on its way, so a flood of events cannot flood the message thread.
    std::array<std::atomic<GestureCode>, notificationSlotCount> pendingNotification{};
    std::array<std::atomic<bool>, notificationSlotCount> notificationPosted{};
    std::atomic<bool> hidePending{false}; // a hiding of the mode windows not yet done

    std::unique_ptr<HeldInputWatchdog> watchdog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SystemEvents)
};

} // namespace korvana
