/*
 * Turns gesture codes into desktop input and windows. On the gesture thread, processGesture looks
 * up the current document's binding under executionLock, presses and releases keys, buttons,
 * volume keys and modifiers through heldInputs, and adds pointer motion and scroll amounts that
 * endGesture sends as whole pixels. Notification and picture windows are never opened there:
 * requests are posted as SystemEventsMessage values and opened by handleMessage on the message
 * thread, with lock guarding the window objects and the random generator. A frame is expected as
 * beginGesture, processGesture per code, then endGesture. documentClosing and the optional
 * watchdog call releaseHeldInput, so held input is let go.
 */
#include "actions/SystemEvents.h"

#include "actions/ActionBehaviour.h"
#include "actions/SystemEventsMessage.h"
#include "actions/VolumeRepeat.h"
#include "document/KorvanaDocument.h"

#include <algorithm>
#include <cmath>

namespace korvana
{

namespace
{
// Only the keyboard modifier bits of a binding's flags are pressed or held; any other flag bits
// are masked off.
constexpr int keyboardBits = ModifierFlag::keyboardMask;
// Minimum gap in milliseconds between two posted picture requests; lastPictureTime only moves when
// a request is actually posted.
constexpr juce::int64 pictureRequestGap = 300;
// While this many pictures are still open, a picture message shows nothing.
constexpr int maxPictures = 6;
// Timer periods in milliseconds after a picture or a notification window opens;
// expireNotifications may set another period later.
constexpr int pictureTimerMs = 1200;
constexpr int notificationTimerMs = 1000;

// Beyond this a single event's motion is nonsense; it is dropped rather than
// turned into an integer that does not fit.
constexpr float maxWholePixels = 1.0e6f;

// The action's enum value, used as the key of oneShotArmed.
int actionNumber(const GestureConfig& config) noexcept
{
    return static_cast<int>(config.action);
}

/** The magnitude a motion binding adds: the sign is ignored, and a value that is not
    a finite number moves nothing. */
float magnitude(float value) noexcept
{
    return std::isfinite(value) ? std::abs(value) : 0.0f;
}

/** Takes the whole pixels out of a pending amount, leaving the fraction. */
int takeWholePixels(float& pending) noexcept
{
    // trunc rounds toward zero, so negative motion keeps its sign in the remainder: -2.7 returns
    // -2 and leaves -0.7 pending.
    const float whole = std::trunc(pending);
    // Example: 3e6 pending is thrown away and returns 0, so the int cast never receives a value
    // that does not fit.
    if (std::abs(whole) > maxWholePixels)
    {
        pending = 0.0f;
        return 0;
    }
    pending -= whole;
    return static_cast<int>(whole);
}

/** Categories whose activation requests a notification window when bound. */
bool isAnnouncedCategory(int category) noexcept
{
    switch (category)
    {
    case GestureCategory::openness:
    case GestureCategory::incline:
    case GestureCategory::swipe:
    case GestureCategory::circle:
    case GestureCategory::fingerTap:
    case GestureCategory::rapidMultiTaps:
    case GestureCategory::thumbLift:
        return true;
    default:
        return false;
    }
}
} // namespace

// Every listed one-shot action starts armed. Firing disarms it and the gesture's release re-arms
// it. heldInputs is handed input.get(), so it uses the same input object without owning it.
SystemEvents::SystemEvents(KorvanaDocument& doc, Services services)
    : input(std::move(services.input))
    , host(services.host)
    , hands(services.hands)
    , notifications(std::move(services.notifications))
    , clock(std::move(services.clock))
    , oneShotArmed{{static_cast<int>(ActionKind::launchFile), true},
                   {static_cast<int>(ActionKind::systemLock), true},
                   {static_cast<int>(ActionKind::systemSleep), true},
                   {static_cast<int>(ActionKind::systemLogout), true},
                   {static_cast<int>(ActionKind::systemRestart), true},
                   {static_cast<int>(ActionKind::systemHalt), true}}
    , heldInputs(input.get())
    , pictures(std::move(services.pictures))
{
    // Without preferences the member's default applies; with them, a missing key means the HUD is
    // shown.
    if (services.preferences != nullptr)
        showNotificationHud = services.preferences->getBoolValue("showNotificationHud", true);

    random.setSeedRandomly();

    // The watchdog is only built when a last-frame-time source is given; watchHeldInput tells it
    // whether anything is held, and its callback releases everything.
    if (services.lastFrameTime)
        watchdog = std::make_unique<HeldInputWatchdog>(
            std::move(services.lastFrameTime), [this] { releaseHeldInput(); },
            std::move(services.monotonicClock));

    // document is swapped by documentOpened and is cleared by documentClosing only while it still
    // points at the closing document.
    document = &doc;
    doc.addDocumentListener(this);
}

// The timer and the watchdog are stopped first so neither calls back during teardown. Windows are
// closed under lock, then anything still held is released under executionLock.
SystemEvents::~SystemEvents()
{
    stopTimer();
    watchdog = nullptr;

    if (auto* doc = currentDocument())
        doc->removeDocumentListener(this);

    {
        const juce::ScopedLock sl(lock);
        pictures.closeAll();

        if (notifications != nullptr)
            notifications->closeAllNotifications();
    }

    const juce::ScopedLock sl(executionLock);
    releaseEverything();
}

//==============================================================================
void SystemEvents::documentOpened(KorvanaDocument* doc)
{
    // The application moves its listeners to every document it opens; the one
    // that last told us so is the current one.
    if (doc != nullptr)
        document = doc;
}

void SystemEvents::documentChanged(KorvanaDocument*) {}

void SystemEvents::documentClosing(KorvanaDocument* doc)
{
    // A closing document is destroyed next; until the application hands over the
    // next one, there are no bindings rather than a dangling document.
    document.compare_exchange_strong(doc, nullptr);
    // What its bindings hold goes with it, however the next one comes (a second
    // start, a drop, Open, the recent files): the next document's release of the
    // same gesture would let go of its own binding, not this one's.
    releaseHeldInput();
}

// Also the watchdog's callback; watchHeldInput afterwards tells the watchdog that nothing is held
// any more.
void SystemEvents::releaseHeldInput()
{
    const juce::ScopedLock sl(executionLock);
    releaseEverything();
    watchHeldInput();
}

bool SystemEvents::isHoldingInput() const
{
    const juce::ScopedLock sl(executionLock);
    return !heldInputs.isEmpty();
}

void SystemEvents::watchHeldInput()
{
    if (watchdog != nullptr)
        watchdog->setHolding(!heldInputs.isEmpty());
}

//==============================================================================
void SystemEvents::beginGesture() {}

void SystemEvents::processGesture(GestureCode code, float value)
{
    const juce::ScopedLock sl(executionLock);
    const int category = gestureCategory(code);
    const bool active = value != 0.0f; // not-a-number counts as an activation

    // Any presence code hides both mode windows before its binding is even looked up.
    if (category == GestureCategory::presence)
        requestHideModeWindows();

    auto* doc = currentDocument();
    // Without a document a default-constructed binding is used.
    const GestureConfig config = doc != nullptr ? doc->getGestureConfig(code) : GestureConfig();

    // switchMode and sleepWake work even while actions are disabled; the result decides whether a
    // notification may follow.
    bool handled = handlesWhileDisabled(config, code, active);

    if (host != nullptr)
        host->showClickForOptionsOnce();

    // While actions are enabled every code counts as handled, so its notification is requested
    // whatever its binding does.
    if (!actionsDisabled)
    {
        requestPicture(active);
        handled = true;
        perform(config, code, value);
    }

    requestNotification(config, code, active, handled);
    // Runs after every code so the watchdog always sees the current held state.
    watchHeldInput();
}

bool SystemEvents::movedPointerRecently(int withinMs) const noexcept
{
    const auto moved = lastPointerMove.load();
    // lastPointerMove stores at least 1, so 0 means no move yet; the unsigned subtraction still
    // gives the right age when the millisecond counter wraps.
    return moved != 0 && juce::Time::getMillisecondCounter() - moved < juce::uint32(withinMs);
}

void SystemEvents::endGesture()
{
    const juce::ScopedLock sl(executionLock);
    // Only whole pixels are sent and the fraction stays pending. Example: 0.4 per frame moves 1
    // pixel on the third frame (1.2), leaving 0.2.
    if (std::abs(pendingMoveX) >= 1.0f || std::abs(pendingMoveY) >= 1.0f)
    {
        const int dx = takeWholePixels(pendingMoveX);
        const int dy = takeWholePixels(pendingMoveY);
        if (input != nullptr && (dx != 0 || dy != 0))
        {
            input->movePointer(dx, dy);
            lastPointerMove = juce::jmax(juce::uint32(1), juce::Time::getMillisecondCounter());
        }
    }

    if (std::abs(pendingScrollVertical) >= 1.0f || std::abs(pendingScrollHorizontal) >= 1.0f)
    {
        const int vertical = takeWholePixels(pendingScrollVertical);
        const int horizontal = takeWholePixels(pendingScrollHorizontal);
        if (input != nullptr && (vertical != 0 || horizontal != 0))
            input->scroll(heldModifiers | scrollModifiers, vertical, horizontal);
    }
}

//==============================================================================
bool SystemEvents::handlesWhileDisabled(const GestureConfig& config, GestureCode code, bool active)
{
    // switchMode toggles on every activation, whether or not actions are disabled.
    if (config.action == ActionKind::switchMode && active)
    {
        if (hands != nullptr)
            hands->toggleMode(gestureHand(code));
        return true;
    }

    // sleepWake toggles once per press: only a release re-arms it, so a value that stays non-zero
    // over many frames toggles on the first of them only.
    if (config.action == ActionKind::sleepWake)
    {
        if (!active)
        {
            sleepWakeArmed = true;
            return false;
        }
        if (sleepWakeArmed)
        {
            toggleActionsDisabled();
            sleepWakeArmed = false;
            if (host != nullptr)
                host->applicationCommandListChanged();
            return true;
        }
    }
    return false;
}

void SystemEvents::requestPicture(bool active)
{
    // pictureMode 0 is off; 1 or 2 names a picture and 3 lets the message thread pick one.
    const int mode = pictureMode;
    if (!active || mode == 0)
        return;

    const auto time = now();
    // Example: with lastPictureTime at 1000, requests up to 1300 are dropped, and one at 1301
    // still passes only one draw in four.
    if (time - lastPictureTime <= pictureRequestGap)
        return;

    bool chosen = false;
    {
        const juce::ScopedLock sl(lock);
        // random is shared with the message thread, so it is only used under lock.
        chosen = random.nextInt(4) == 0;
    }
    if (!chosen)
        return;

    lastPictureTime = time;
    postMessage(new SystemEventsMessage(SystemEventsMessage::showPicture, mode));
}

void SystemEvents::requestNotification(const GestureConfig& config, GestureCode code, bool active,
                                       bool handled)
{
    if (!showNotificationHud)
        return;

    // A release frees the code's slot, so the code's next activation is not taken for a window
    // already showing.
    if (!active)
    {
        const juce::ScopedLock sl(lock);
        if (notifications != nullptr)
            notifications->releaseNotification(code);
    }

    if (!handled || !active)
        return;

    const int category = gestureCategory(code);
    // Tracking-state codes are always announced; other codes only when bound to an action and of
    // an announced category.
    if (category == GestureCategory::tracking ||
        (config.action != ActionKind::none && isAnnouncedCategory(category)))
    {
        {
            // A movement goes on frame after frame: once its window is up, asking
            // again would only wake the message thread for nothing.
            const juce::ScopedLock sl(lock);
            if (notifications != nullptr && notifications->isShowing(code))
                return;
        }
        requestWindow(code);
    }
}

void SystemEvents::requestHideModeWindows()
{
    // Mode windows asked for before this are hidden with it anyway.
    for (const int slot : {1, 3})
        pendingNotification[static_cast<std::size_t>(slot)] = 0;
    // The flag makes at most one hide message be in flight until handleMessage clears it.
    if (!hidePending.exchange(true))
        postMessage(new SystemEventsMessage(SystemEventsMessage::hideModeNotifications, 0));
}

void SystemEvents::requestWindow(GestureCode code)
{
    const auto slot = static_cast<std::size_t>(notificationSlotFor(code));
    // Only the latest code per slot is kept, and one posted message per slot shows whatever is
    // pending when it arrives. Example: two codes for slot 2 before the message is handled post
    // one message and show the second.
    pendingNotification[slot] = code;
    if (!notificationPosted[slot].exchange(true))
        postMessage(new SystemEventsMessage(SystemEventsMessage::showNotification,
                                            static_cast<juce::int64>(slot)));
}

//==============================================================================
void SystemEvents::perform(const GestureConfig& config, GestureCode code, float value)
{
    // Any non-zero value, NaN included, is an activation; exactly zero is a release.
    if (value != 0.0f)
    {
        activate(config, code, value);
        return;
    }

    release(config, code);
    releaseOutdatedBindings(config, code);
}

void SystemEvents::activate(const GestureConfig& config, GestureCode code, float value)
{
    // mods are the binding's own keyboard bits; all adds those held by modifiers-only bindings, so
    // a held Ctrl binding turns a key binding into Ctrl plus that key.
    const int mods = config.modifierFlags.getRawFlags() & keyboardBits;
    const int all = mods | heldModifiers;
    const auto kind = config.action;
    const float amount = magnitude(value);

    switch (behaviourOf(kind))
    {
    case ActionBehaviour::heldKey:
        heldInputs.pressBinding(config, all);
        break;
    case ActionBehaviour::click:
        heldInputs.pressButton(buttonFor(kind), all, isHoldCategory(gestureCategory(code)));
        break;
    case ActionBehaviour::doubleClick:
        if (input != nullptr)
            input->doubleClick(all);
        break;
    case ActionBehaviour::move:
        // Up and left subtract, down and right add; the final branch takes every other move kind.
        if (kind == ActionKind::mouseMoveUp)
            pendingMoveY -= amount;
        else if (kind == ActionKind::mouseMoveDown)
            pendingMoveY += amount;
        else if (kind == ActionKind::mouseMoveLeft)
            pendingMoveX -= amount;
        else
            pendingMoveX += amount;
        break;
    case ActionBehaviour::scroll:
        // The binding's modifiers apply to scrolling until its release clears them.
        scrollModifiers |= mods;
        if (kind == ActionKind::scrollUp)
            pendingScrollVertical -= amount;
        else if (kind == ActionKind::scrollDown)
            pendingScrollVertical += amount;
        else if (kind == ActionKind::scrollLeft)
            pendingScrollHorizontal -= amount;
        else
            pendingScrollHorizontal += amount;
        break;
    case ActionBehaviour::reposition:
        if (hands != nullptr)
            hands->setRepositioning(gestureHand(code), true);
        break;
    case ActionBehaviour::volume:
        // Rate-limited by repeatVolumeKey, so an activation arriving every frame repeats the key
        // only at the allowed interval.
        repeatVolumeKey(mediaIndexOf(kind), code);
        break;
    case ActionBehaviour::modifiersOnly:
        if (mods == 0)
            break; // a modifiers-only binding without a keyboard bit does nothing at all
        heldModifiers |= mods;
        heldInputs.pressBinding(config, all);
        break;
    case ActionBehaviour::oneShot:
        fireOneShot(config);
        break;
    case ActionBehaviour::nothing:
        break;
    }
}

void SystemEvents::release(const GestureConfig& config, GestureCode code)
{
    const int mods = config.modifierFlags.getRawFlags() & keyboardBits;
    const auto kind = config.action;

    switch (behaviourOf(kind))
    {
    case ActionBehaviour::heldKey:
        heldInputs.releaseBinding(config);
        break;
    case ActionBehaviour::click:
        heldInputs.releaseButton(buttonFor(kind), mods | heldModifiers);
        break;
    case ActionBehaviour::scroll:
        scrollModifiers &= ~mods;
        break;
    case ActionBehaviour::reposition:
        if (hands != nullptr)
            hands->setRepositioning(gestureHand(code), false);
        break;
    case ActionBehaviour::volume:
        heldInputs.releaseVolumeKey(mediaIndexOf(kind));
        break;
    case ActionBehaviour::modifiersOnly:
        if (mods == 0)
            break;
        heldModifiers &= ~mods;
        heldInputs.releaseBinding(config);
        break;
    case ActionBehaviour::oneShot:
        // Re-arms the one-shot so the gesture's next activation fires it again.
        oneShotArmed[actionNumber(config)] = true;
        break;
    case ActionBehaviour::doubleClick:
    case ActionBehaviour::move:
    case ActionBehaviour::nothing:
        break;
    }
}

void SystemEvents::releaseOutdatedBindings(const GestureConfig& current, GestureCode code)
{
    // A binding that was edited while its gesture was held would otherwise keep its
    // key down for good: its release now belongs to the new binding. The gesture's
    // end releases what the gesture pressed.
    for (const auto& config : heldInputs.outdatedBindings(current, code))
    {
        // A modifiers-only binding also removes its bits from heldModifiers, keeping that mask in
        // step with what heldInputs still holds.
        if (config.action == ActionKind::modifiersOnly)
            heldModifiers &= ~(config.modifierFlags.getRawFlags() & keyboardBits);
        heldInputs.releaseBinding(config);
    }
}

//==============================================================================
void SystemEvents::repeatVolumeKey(int mediaIndex, GestureCode code)
{
    // The wait is never below minimumVolumeInterval, and a repeat comes only when more than that
    // many milliseconds have passed since the last press.
    const int wait = std::max(volumeRepeatInterval(code, currentDocument()), minimumVolumeInterval);
    const auto time = now();
    if (time - lastVolumeRepeatTime <= wait)
        return;

    heldInputs.pressVolumeKey(mediaIndex);
    lastVolumeRepeatTime = time;
}

void SystemEvents::fireOneShot(const GestureConfig& config)
{
    auto& armed = oneShotArmed[actionNumber(config)];
    if (!armed)
        return;
    armed = false;

    if (config.action == ActionKind::launchFile)
    {
        if (host != nullptr && config.path.isNotEmpty())
            host->openOrLaunchFile(config.path);
    }
    else if (input != nullptr)
    {
        // System actions are passed as an offset from systemLock, so systemLock itself is 0.
        input->runSystemAction(actionNumber(config) - static_cast<int>(ActionKind::systemLock));
    }
}

void SystemEvents::releaseEverything()
{
    // Both modifier masks are cleared with the inputs, so no later binding inherits bits from one
    // that was released here.
    heldInputs.releaseAll();
    heldModifiers = 0;
    scrollModifiers = 0;
}

//==============================================================================
void SystemEvents::toggleActionsDisabled() noexcept
{
    // Both threads may flip it; a lost race would lose a toggle, so flip atomically.
    bool expected = actionsDisabled.load();
    // On failure expected is reloaded with the current value, so the next try flips that value; a
    // spurious failure just repeats.
    while (!actionsDisabled.compare_exchange_weak(expected, !expected))
    {
    }
}

HudOptions SystemEvents::getHudOptions() const noexcept
{
    HudOptions options;
    options.compact = hudCompact;
    options.transparency = hudTransparency;
    options.position = hudPosition;
    return options;
}

void SystemEvents::makeWindowTopmost(void* nativeView)
{
    if (input != nullptr)
        input->makeWindowTopmost(nativeView);
}

juce::int64 SystemEvents::now() const
{
    // An injected clock replaces wall time for every gap and repeat check.
    return clock ? clock() : juce::Time::currentTimeMillis();
}

void SystemEvents::setRandomSeed(juce::int64 seed)
{
    const juce::ScopedLock sl(lock);
    random.setSeed(seed);
}

//==============================================================================
void SystemEvents::handleMessage(const juce::Message& message)
{
    // Messages of any other type are ignored.
    const auto* m = dynamic_cast<const SystemEventsMessage*>(&message);
    if (m == nullptr)
        return;

    switch (m->kind)
    {
    case SystemEventsMessage::hideModeNotifications:
        // exchange makes the hide run once, even when a mode-slot notification message has already
        // performed it.
        if (hidePending.exchange(false))
            hideModeNotifications();
        break;

    case SystemEventsMessage::showNotification:
        // The range check keeps the parameter a valid slot index.
        if (m->parameter >= 0 && m->parameter < notificationSlotCount)
        {
            const auto slot = static_cast<std::size_t>(m->parameter);
            // Cleared before the pending code is taken, so a request made after this point posts a
            // new message instead of being lost.
            notificationPosted[slot] = false;
            // A mode window asked for after a hand came or went comes after the
            // hiding, even when this message was on its way before it.
            if ((slot == 1 || slot == 3) && hidePending.exchange(false))
                hideModeNotifications();
            if (const auto code = pendingNotification[slot].exchange(0); code != 0)
                showNotification(code);
        }
        break;

    case SystemEventsMessage::showPicture:
    {
        // Faded pictures are removed first so they do not count toward the limit.
        removeFinishedPictures();
        if (getNumPictures() >= maxPictures)
            break;

        // The parameter is the picture mode: 1 or 2 shows that picture, 3 picks either with even
        // odds.
        if (m->parameter == 1 || m->parameter == 2)
        {
            showPicture(static_cast<int>(m->parameter));
        }
        else if (m->parameter == 3)
        {
            bool second = false;
            {
                const juce::ScopedLock sl(lock);
                second = random.nextBool();
            }
            showPicture(second ? 2 : 1);
        }
        break;
    }

    default:
        break;
    }
}

void SystemEvents::timerCallback()
{
    // Each tick drops faded pictures and lets the display expire its windows; a positive period
    // restarts the timer with it, 0 leaves it as it is.
    removeFinishedPictures();

    const juce::ScopedLock sl(lock);
    if (notifications != nullptr)
    {
        const int period = notifications->expireNotifications();
        if (period > 0)
            startTimer(period);
    }
}

void SystemEvents::showNotification(GestureCode code)
{
    const juce::ScopedLock sl(lock);
    if (notifications == nullptr)
        return;

    // A running timer is left alone, so windows opening often do not keep pushing its next tick
    // back.
    if (notifications->showNotification(code, getHudOptions()) && !isTimerRunning())
        startTimer(notificationTimerMs);
}

void SystemEvents::hideModeNotifications()
{
    const juce::ScopedLock sl(lock);
    if (notifications != nullptr)
        notifications->hideModeNotifications();
}

int SystemEvents::getNumPictures() const
{
    const juce::ScopedLock sl(lock);
    return pictures.size();
}

void SystemEvents::showPicture(int picture)
{
    if (!pictures.canShow())
        return;

    // The timer is stopped here and restarted with the picture period only when a window opened.
    stopTimer();

    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    // Only the first display's total area is used; with no display the area is empty and the
    // picture is placed at 0,0.
    const auto area =
        displays.isEmpty() ? juce::Rectangle<int>() : displays.getReference(0).totalArea;

    const juce::ScopedLock sl(lock);
    if (pictures.show(picture, area, random))
        startTimer(pictureTimerMs);
}

void SystemEvents::removeFinishedPictures()
{
    const juce::ScopedLock sl(lock);
    pictures.removeFinished();
}

} // namespace korvana
