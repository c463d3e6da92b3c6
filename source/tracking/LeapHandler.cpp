/*
 * Bridges the motion controller's callbacks to the two hand trackers and the gesture queue. Each
 * frame is first checked against the handler's FrameClock and may post an activity ping. While the
 * handler is active, the frame then goes under trackerLock to the left tracker and then the right,
 * and the queue is flushed. Connect and disconnect reset or release both trackers under the same
 * lock, and every preference setter and per-hand operation takes it too. Listener callbacks and
 * sounds run outside the lock. A timer checks that background frames are still allowed and warns
 * in a message box when they are not.
 */
#include "tracking/LeapHandler.h"

#include "document/DocumentConfig.h"
#include "document/KorvanaDocument.h"
#include "gestures/ActivityPingGesture.h"
#include "gestures/GestureQueue.h"
#include "tracking/SilentModeSoundPlayer.h"
#include "tracking/leap/Config.h"
#include "tracking/leap/Elapsed.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace korvana
{
namespace
{
// This is in the frame timestamp's units. analyseFrame pings when more than this has passed since
// the last ping.
constexpr juce::int64 pingInterval = 1000000;

/** Denormal arithmetic is slow on x86 and never meaningful for hand positions. */
void flushDenormalsToZero() noexcept
{
#if defined(__SSE__) || defined(__x86_64__)
    // The control register belongs to each thread, so only the calling thread is affected. On
    // other builds the function does nothing.
    _mm_setcsr(_mm_getcsr() | 0x8040); // flush-to-zero and denormals-are-zero
#endif
}

// One key and value that configureController writes into the controller's configuration.
struct ConfigValue
{
    const char* key;
    float value;
};

// The entries are applied in order. The first key the controller refuses stops the rest and skips
// the save.
constexpr ConfigValue gestureConfiguration[] = {
    {"Gesture.Swipe.MinLength", 50.0f},         {"Gesture.Swipe.MinVelocity", 700.0f},
    {"Gesture.Circle.MinRadius", 15.0f},        {"Gesture.Circle.MinArc", 4.712389f},
    {"Gesture.KeyTap.MinDownVelocity", 45.0f},  {"Gesture.KeyTap.HistorySeconds", 0.1f},
    {"Gesture.KeyTap.MinDistance", 5.0f},       {"Gesture.ScreenTap.MinForwardVelocity", 45.0f},
    {"Gesture.ScreenTap.HistorySeconds", 0.1f}, {"Gesture.ScreenTap.MinDistance", 5.0f},
};
} // namespace

// Both trackers hold the handler's own options by reference, so the setters below change what they
// read. options is declared before left and right, so it exists when they are built.
LeapHandler::LeapHandler(GestureQueue& queueToUse, std::unique_ptr<ModeSoundPlayer> player)
    : queue(queueToUse)
    , left(queueToUse, options, 1)
    , right(queueToUse, options, 2)
    , soundPlayer(player != nullptr ? std::move(player) : std::make_unique<SilentModeSoundPlayer>())
{
    left.setOther(&right);
    right.setOther(&left);
    // timerCallback later checks this same flag and warns the user once it is found cleared.
    controller.setPolicyFlags(Leap::Controller::POLICY_BACKGROUND_FRAMES);
    controller.addListener(*this);
    // The first check runs one interval (60000 ms) after construction.
    startTimer(policyCheckIntervalMs);
}

LeapHandler::~LeapHandler()
{
    alive->store(false);
    stopTimer();
    // Listeners hear "disconnected" whatever the real state, since this handler will report
    // nothing more.
    notifyStateListeners(false);
    controller.removeListener(*this);
    active = false;
}

// Unlike the destructor, this does not notify listeners and leaves the policy timer running.
void LeapHandler::stop()
{
    controller.removeListener(*this);
    active = false;
}

//==============================================================================
void LeapHandler::addControllerStateListener(ControllerStateListener* listener)
{
    // A null listener is ignored. A listener that is already registered is not added twice, but it
    // still gets the immediate callback below.
    if (listener == nullptr)
        return;
    {
        const juce::ScopedLock sl(listenersLock);
        if (std::find(stateListeners.begin(), stateListeners.end(), listener) ==
            stateListeners.end())
            stateListeners.push_back(listener);
    }
    // The call is made outside the lock with the current state, so a new listener does not wait
    // for the next connect or disconnect.
    listener->controllerStateChanged(controller.isConnected());
}

void LeapHandler::removeControllerStateListener(ControllerStateListener* listener)
{
    const juce::ScopedLock sl(listenersLock);
    // Only the first match is removed, which is enough because adding refuses duplicates.
    const auto found = std::find(stateListeners.begin(), stateListeners.end(), listener);
    if (found != stateListeners.end())
        stateListeners.erase(found);
}

void LeapHandler::notifyStateListeners(bool connected)
{
    // From the last added to the first, without holding the lock during a call;
    // a listener may remove itself or others, and the walk goes on with the next
    // lower index that still exists.
    int index;
    {
        const juce::ScopedLock sl(listenersLock);
        index = static_cast<int>(stateListeners.size()) - 1;
    }
    for (;; --index)
    {
        ControllerStateListener* listener = nullptr;
        {
            const juce::ScopedLock sl(listenersLock);
            // Example: with three listeners the walk starts at 2. If that listener removes itself
            // and the one at 0 during its call, the size becomes 1. The index drops to 1 and is
            // clamped to 0, so the remaining listener is still called exactly once.
            index = std::min(index, static_cast<int>(stateListeners.size()) - 1);
            if (index < 0)
                return;
            listener = stateListeners[static_cast<size_t>(index)];
        }
        listener->controllerStateChanged(connected);
    }
}

//==============================================================================
void LeapHandler::onInit(const Leap::Controller&)
{
    configureController();
    // This reports the state as it is, which may be disconnected.
    notifyStateListeners(controller.isConnected());
}

void LeapHandler::onConnect(const Leap::Controller&)
{
    // The handler's clock and each tracker's may start over, so frames from a restarted service
    // are not refused as lying behind the clock.
    frameClock.newConnection();
    {
        const juce::ScopedLock sl(trackerLock);
        left.newConnection();
        right.newConnection();
    }
    flushDenormalsToZero();
    // Gestures and their thresholds are set again for the new connection.
    configureController();
    notifyStateListeners(true);
}

void LeapHandler::onDisconnect(const Leap::Controller&)
{
    // No frame will say that the hands left: they are let go now, so nothing stays
    // pressed, lit or "stabilizing" while the service is away.
    {
        const juce::ScopedLock sl(trackerLock);
        left.letGo();
        right.letGo();
    }
    // Flushing here delivers whatever letGo posted, which would otherwise wait for the next
    // frame's flush.
    queue.flush();
    notifyStateListeners(false);
}

void LeapHandler::onFocusGained(const Leap::Controller&)
{
    configureController();
}

void LeapHandler::configureController()
{
    // There is nothing to configure while disconnected, and onConnect calls this again.
    if (!controller.isConnected())
        return;

    controller.enableGesture(Leap::Gesture::TYPE_SWIPE, true);
    controller.enableGesture(Leap::Gesture::TYPE_CIRCLE, true);
    controller.enableGesture(Leap::Gesture::TYPE_KEY_TAP, true);
    controller.enableGesture(Leap::Gesture::TYPE_SCREEN_TAP, true);

    auto config = controller.config();
    for (const auto& entry : gestureConfiguration)
        if (!config.setFloat(entry.key, entry.value))
            return;
    // The configuration is saved only after every entry was accepted.
    config.save();
}

void LeapHandler::onFrame(const Leap::Controller& source)
{
    // Frame 0 is the controller's newest frame.
    analyseFrame(source.frame(0));
}

void LeapHandler::analyseFrame(const Leap::Frame& frame)
{
    const auto timestamp = frame.timestamp();
    if (frameClock.admit(timestamp) == FrameClock::Verdict::refuse)
        return;
    // Adding 1 keeps the stamp above 0, which means "no frame yet", even if the counter reads 0.
    // The stamp is taken before the active check, so a stopped handler still updates it.
    lastFrameMillis = static_cast<juce::int64>(juce::Time::getMillisecondCounterHiRes()) + 1;

    // A clock that started over (the service restarted) pings at once.
    if (timestamp < lastPingTime || Leap::elapsed(lastPingTime, timestamp) > pingInterval)
    {
        lastPingTime = timestamp;
        queue.post(new ActivityPingGesture());
    }

    // After stop() only pings are posted. Tracking and the flush are skipped.
    if (!active.load())
        return;
    {
        const juce::ScopedLock sl(trackerLock);
        // Left always runs before right on the same frame.
        left.processFrame(frame);
        right.processFrame(frame);
    }
    // The flush runs once both trackers have posted, after the lock is released.
    queue.flush();
}

//==============================================================================
void LeapHandler::timerCallback()
{
    // While the flag is set, the timer keeps firing every policyCheckIntervalMs.
    if ((controller.policyFlags() & Leap::Controller::POLICY_BACKGROUND_FRAMES) != 0)
        return;

    // The timer is stopped so that only one box is shown. It restarts only when the box is
    // dismissed and the handler still exists.
    stopTimer();
    const auto title = juce::translate("Background Applications Are Disabled");
    const auto message =
        juce::translate(
            "Please enable 'Allow Background Apps' in the Leap Motion settings, this is "
            "required for {product} to function correctly.")
            .replace("{product}", "Korvana");
    // This copy of the shared flag outlives the handler, so the callback can test it before
    // touching this.
    auto stillAlive = alive;
    juce::NativeMessageBox::showAsync(juce::MessageBoxOptions()
                                          .withIconType(juce::MessageBoxIconType::WarningIcon)
                                          .withTitle(title)
                                          .withMessage(message)
                                          .withButton(juce::translate("OK")),
                                      [this, stillAlive](int)
                                      {
                                          if (stillAlive->load())
                                              startTimer(policyCheckIntervalMs);
                                      });
}

//==============================================================================
void LeapHandler::documentChanged(KorvanaDocument* document)
{
    // A null document leaves the current tuning in place.
    if (document != nullptr)
        applyDocumentConfig(document->getDocumentConfig());
}

void LeapHandler::applyDocumentConfig(const DocumentConfig& config)
{
    // Both tunings are built before the lock is taken, so frame analysis is blocked only for the
    // two assignments. 1 is left and 2 is right.
    const auto leftTuning = TrackerTuning::fromDocument(config, 1);
    const auto rightTuning = TrackerTuning::fromDocument(config, 2);
    const juce::ScopedLock sl(trackerLock);
    left.setTuning(leftTuning);
    right.setTuning(rightTuning);
}

void LeapHandler::setDexterityDetection(int rule)
{
    const juce::ScopedLock sl(trackerLock);
    // The trackers read options while analysing frames, so every option change is made under the
    // same lock.
    options.dexterityDetection = rule;
}

void LeapHandler::setMinimalGestureInterval(float seconds)
{
    const float micros = seconds * 1000000.0f;
    // A value that does not fit an int (or is not a number) is refused rather
    // than converted, which would be undefined.
    if (!(micros > -2147483648.0f && micros < 2147483648.0f))
        return;
    // Example: 0.5 s gives 500000. 3000 s gives 3e9, which is out of int range, so it is refused
    // and the old interval stays. Going through int drops fractions: 1.5 becomes 1.
    const auto interval = static_cast<juce::int64>(static_cast<int>(micros));
    const juce::ScopedLock sl(trackerLock);
    left.setMinimalGestureInterval(interval);
    right.setMinimalGestureInterval(interval);
}

void LeapHandler::setOpennessRobustness(int frames)
{
    const juce::ScopedLock sl(trackerLock);
    left.setOpennessRobustness(frames);
    right.setOpennessRobustness(frames);
}

void LeapHandler::setStabilizationRequiresFingers(bool shouldRequire)
{
    const juce::ScopedLock sl(trackerLock);
    options.stabilizationRequiresFingers = shouldRequire;
}

void LeapHandler::setStabilizeTriggerMode(bool shouldStabilize)
{
    const juce::ScopedLock sl(trackerLock);
    options.stabilizeTriggerMode = shouldStabilize;
}

void LeapHandler::setPlayAudioNotifications(bool shouldPlay)
{
    const juce::ScopedLock sl(trackerLock);
    options.playAudioNotifications = shouldPlay;
}

void LeapHandler::setStabilizeMovements(bool shouldStabilize)
{
    const juce::ScopedLock sl(trackerLock);
    options.stabilizeMovements = shouldStabilize;
}

void LeapHandler::setGestureRecognition(int choice)
{
    // No lock is taken here, because only the controller is touched.
    controller.setGestureRecognition(Leap::gestureRecognitionFrom(choice));
}

//==============================================================================
HandTracker* LeapHandler::trackerFor(int hand) noexcept
{
    // 1 is left and 2 is right. Any other value gives null, which every caller turns into a no-op
    // or a default answer.
    return hand == 1 ? &left : (hand == 2 ? &right : nullptr);
}

const HandTracker* LeapHandler::trackerFor(int hand) const noexcept
{
    return hand == 1 ? &left : (hand == 2 ? &right : nullptr);
}

void LeapHandler::playIfWanted(int mode, bool wanted)
{
    // mode 0 means toggleMode ignored the request, so nothing plays.
    if (wanted && mode != 0)
        soundPlayer->play(mode);
}

// The latest frame is fetched before the lock is taken, so that the lock is
// never held while waiting for the controller.
void LeapHandler::toggleMode(int hand)
{
    auto* tracker = trackerFor(hand);
    if (tracker == nullptr)
        return;
    const auto latest = controller.frame(0);
    int activated;
    bool play;
    {
        const juce::ScopedLock sl(trackerLock);
        activated = tracker->toggleMode(latest, juce::Time::currentTimeMillis());
        // The preference is read in the same locked step as the switch.
        play = options.playAudioNotifications;
    }
    playIfWanted(activated, play);
}

void LeapHandler::activateMode(int hand, int mode)
{
    auto* tracker = trackerFor(hand);
    if (tracker == nullptr)
        return;
    const auto latest = controller.frame(0);
    bool play;
    {
        const juce::ScopedLock sl(trackerLock);
        tracker->activateMode(mode, latest, juce::Time::currentTimeMillis());
        play = options.playAudioNotifications;
    }
    // Every activation asks for its sound, also when the mode was already set.
    if (play)
        soundPlayer->play(mode);
}

void LeapHandler::setRepositioning(int hand, bool on)
{
    auto* tracker = trackerFor(hand);
    if (tracker == nullptr)
        return;
    const juce::ScopedLock sl(trackerLock);
    tracker->setRepositioning(on);
}

//==============================================================================
int LeapHandler::getMode(int hand) const
{
    const juce::ScopedLock sl(trackerLock);
    const auto* tracker = trackerFor(hand);
    // For a hand other than 1 or 2 the getters answer 0, -1, false, TrackerTuning{} and 0.
    return tracker != nullptr ? tracker->getMode() : 0;
}

int LeapHandler::getTrackedHandId(int hand) const
{
    const juce::ScopedLock sl(trackerLock);
    const auto* tracker = trackerFor(hand);
    return tracker != nullptr ? tracker->getTrackedHandId() : -1;
}

bool LeapHandler::isRepositioning(int hand) const
{
    const juce::ScopedLock sl(trackerLock);
    const auto* tracker = trackerFor(hand);
    return tracker != nullptr && tracker->isRepositioning();
}

TrackerTuning LeapHandler::getTuning(int hand) const
{
    const juce::ScopedLock sl(trackerLock);
    const auto* tracker = trackerFor(hand);
    return tracker != nullptr ? tracker->getTuning() : TrackerTuning{};
}

juce::int64 LeapHandler::getMinimalGestureInterval(int hand) const
{
    const juce::ScopedLock sl(trackerLock);
    const auto* tracker = trackerFor(hand);
    return tracker != nullptr ? tracker->getMinimalGestureInterval() : 0;
}

int LeapHandler::getOpennessRobustness(int hand) const
{
    const juce::ScopedLock sl(trackerLock);
    const auto* tracker = trackerFor(hand);
    return tracker != nullptr ? tracker->getOpennessRobustness() : 0;
}

TrackingOptions LeapHandler::getOptions() const
{
    const juce::ScopedLock sl(trackerLock);
    // The whole options record is copied under the lock, so the caller gets one consistent set.
    return options;
}

} // namespace korvana
