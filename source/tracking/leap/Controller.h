#pragma once

#include "tracking/leap/Config.h"
#include "tracking/leap/Frame.h"
#include "tracking/leap/FrameSource.h"
#include "tracking/leap/GestureSource.h"
#include "tracking/leap/Listener.h"

#include <memory>

namespace Leap
{

/** The connection to the hand-tracking controller. Frames come from a
    FrameSource; every listener callback runs on the controller's own thread,
    named "SDK thread". Before publishing a frame the controller fills in what
    real frames lack: the time each hand and pointable has been visible, the
    stabilised positions where the source has none, and the gestures when the
    source delivers none of its own or the gesture recognition choice asks for
    them (recognised here, as enabled and configured).
    The latest frames are kept, so frame(0) answers until the next one arrives
    and kept frames stay valid. */
class Controller
{
public:
    enum PolicyFlag
    {
        POLICY_DEFAULT = 0,
        /** Frames keep coming while another application has the focus. */
        POLICY_BACKGROUND_FRAMES = 1
    };

    /** How many frames frame(history) can reach back. */
    static constexpr int historyLength = 60;

    /** A controller without a source: it never connects until one is set. */
    Controller();
    explicit Controller(std::unique_ptr<FrameSource> source);
    /** Stops the source, tells every listener onExit and ends the thread. */
    ~Controller();

    /** Stops the current source (waiting for it to end) and runs this one on the
        controller's thread, which handles each frame as the source reads it. Not
        to be called from a listener callback. */
    void setFrameSource(std::unique_ptr<FrameSource> source);
    /** Stops the current source and waits until it has ended. */
    void stopFrameSource();
    /** Waits until the current source has ended by itself (true) or the timeout
        passed (false). True at once when there is no source. */
    bool waitForSourceToEnd(int timeoutMs) const;

    /** Adds a listener; it gets onInit on the controller's thread, and onConnect
        too when the controller is already connected. False if already added. A
        listener must be removed before it is destroyed, or outlive the controller
        (which tells it onExit when it goes). */
    bool addListener(Listener& listener);
    /** Removes a listener. Called from another thread, it returns only after a
        callback in progress on that listener has finished. */
    bool removeListener(Listener& listener);

    bool isConnected() const noexcept;
    bool hasFocus() const noexcept;

    /** The latest frame (0) or an older one (1 = the one before, ...); invalid when
        there is no such frame. */
    Frame frame(int history = 0) const;

    void setPolicyFlags(PolicyFlag flags);
    /** The policies granted; every requested policy is granted here. */
    PolicyFlag policyFlags() const noexcept;

    void enableGesture(Gesture::Type type, bool enable = true);
    bool isGestureEnabled(Gesture::Type type) const noexcept;

    /** Whose gestures the frames carry from the next frame on (automatic: the
        service's where the source delivers them, else the built-in recognition's). */
    void setGestureRecognition(GestureRecognition choice) noexcept;
    GestureRecognition getGestureRecognition() const noexcept;
    /** Where the gestures of the latest frame came from; unknown until the first
        frame after connecting. Any thread. */
    GestureOrigin gestureOrigin() const noexcept;

    Config config() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl;

    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;
};

} // namespace Leap
