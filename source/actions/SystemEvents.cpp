#include "actions/SystemEvents.h"

#include "actions/SystemEventsMessage.h"
#include "document/KorvanaDocument.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvana
{

namespace
{
constexpr int keyboardBits = ModifierFlag::keyboardMask;
constexpr int minimumVolumeInterval = 40;
constexpr juce::int64 pictureRequestGap = 300;
constexpr int maxPictures = 6;
constexpr int pictureFadeMs = 1000;
constexpr int pictureTimerMs = 1200;
constexpr int notificationTimerMs = 1000;

// Beyond this a single event's motion is nonsense; it is dropped rather than
// turned into an integer that does not fit.
constexpr float maxWholePixels = 1.0e6f;

int actionNumber(const GestureConfig& config) noexcept
{
    return static_cast<int>(config.action);
}

/** How the executor treats each kind of action. */
enum class Behaviour
{
    nothing, // none, the legacy kinds, unknown numbers; switchMode and sleepWake
             // are handled before the table
    heldKey, // key, caps lock, media and system keys, held in activeConfigs
    click,   // a mouse button
    doubleClick,
    move,   // pending pointer motion
    scroll, // pending scroll motion
    reposition,
    volume,        // volume keys that repeat while held
    modifiersOnly, // modifier keys only
    oneShot        // launching a file and the system operations
};

Behaviour behaviourOf(ActionKind kind) noexcept
{
    switch (kind)
    {
    case ActionKind::keyPress:
    case ActionKind::capsLock:
    case ActionKind::mediaPlay:
    case ActionKind::mediaStop:
    case ActionKind::mediaRewind:
    case ActionKind::mediaFastForward:
    case ActionKind::volumeMute:
    case ActionKind::systemKey:
        return Behaviour::heldKey;
    case ActionKind::leftClick:
    case ActionKind::centerClick:
    case ActionKind::rightClick:
        return Behaviour::click;
    case ActionKind::doubleClick:
        return Behaviour::doubleClick;
    case ActionKind::mouseMoveUp:
    case ActionKind::mouseMoveDown:
    case ActionKind::mouseMoveLeft:
    case ActionKind::mouseMoveRight:
        return Behaviour::move;
    case ActionKind::scrollUp:
    case ActionKind::scrollDown:
    case ActionKind::scrollLeft:
    case ActionKind::scrollRight:
        return Behaviour::scroll;
    case ActionKind::reposition:
        return Behaviour::reposition;
    case ActionKind::volumeQuieter:
    case ActionKind::volumeLouder:
        return Behaviour::volume;
    case ActionKind::modifiersOnly:
        return Behaviour::modifiersOnly;
    case ActionKind::launchFile:
    case ActionKind::systemLock:
    case ActionKind::systemSleep:
    case ActionKind::systemLogout:
    case ActionKind::systemRestart:
    case ActionKind::systemHalt:
        return Behaviour::oneShot;
    case ActionKind::none:
    case ActionKind::legacyShift:
    case ActionKind::legacyControl:
    case ActionKind::legacyOption:
    case ActionKind::legacyCommand:
    case ActionKind::switchMode:
    case ActionKind::sleepWake:
        return Behaviour::nothing;
    }
    return Behaviour::nothing; // a number outside the list, read from a file
}

/** The media index of a media or volume action: 0 play ... 6 volume up. */
int mediaIndexOf(ActionKind kind) noexcept
{
    return static_cast<int>(kind) - static_cast<int>(ActionKind::mediaPlay);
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
    const float whole = std::trunc(pending);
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

/** The button of a click action: 0 left, 1 right, 2 middle. */
int buttonFor(ActionKind kind) noexcept
{
    if (kind == ActionKind::leftClick)
        return 0;
    if (kind == ActionKind::rightClick)
        return 1;
    return 2;
}
} // namespace

SystemEvents::SystemEvents(KorvanaDocument& doc, Services services)
    : input(std::move(services.input))
    , host(services.host)
    , hands(services.hands)
    , notifications(std::move(services.notifications))
    , pictureFactory(std::move(services.pictures))
    , clock(std::move(services.clock))
    , oneShotArmed{{static_cast<int>(ActionKind::launchFile), true},
                   {static_cast<int>(ActionKind::systemLock), true},
                   {static_cast<int>(ActionKind::systemSleep), true},
                   {static_cast<int>(ActionKind::systemLogout), true},
                   {static_cast<int>(ActionKind::systemRestart), true},
                   {static_cast<int>(ActionKind::systemHalt), true}}
{
    if (services.preferences != nullptr)
        showNotificationHud = services.preferences->getBoolValue("showNotificationHud", true);

    random.setSeedRandomly();

    if (services.lastFrameTime)
        watchdog = std::make_unique<HeldInputWatchdog>(
            std::move(services.lastFrameTime), [this] { releaseHeldInput(); },
            std::move(services.monotonicClock));

    document = &doc;
    doc.addDocumentListener(this);
}

SystemEvents::~SystemEvents()
{
    stopTimer();
    watchdog = nullptr;

    if (auto* doc = currentDocument())
        doc->removeDocumentListener(this);

    {
        const juce::ScopedLock sl(lock);
        auto& animator = juce::Desktop::getInstance().getAnimator();
        for (auto& picture : pictures)
            animator.cancelAnimation(picture.get(), false);
        pictures.clear();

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

void SystemEvents::releaseHeldInput()
{
    const juce::ScopedLock sl(executionLock);
    releaseEverything();
    watchHeldInput();
}

bool SystemEvents::isHoldingInput() const
{
    const juce::ScopedLock sl(executionLock);
    return !held.empty();
}

void SystemEvents::watchHeldInput()
{
    if (watchdog != nullptr)
        watchdog->setHolding(!held.empty());
}

//==============================================================================
void SystemEvents::beginGesture() {}

void SystemEvents::processGesture(GestureCode code, float value)
{
    const juce::ScopedLock sl(executionLock);
    const int category = gestureCategory(code);
    const bool active = value != 0.0f; // not-a-number counts as an activation

    if (category == GestureCategory::presence)
        requestHideModeWindows();

    auto* doc = currentDocument();
    const GestureConfig config = doc != nullptr ? doc->getGestureConfig(code) : GestureConfig();

    bool handled = handlesWhileDisabled(config, code, active);

    if (host != nullptr)
        host->showClickForOptionsOnce();

    if (!actionsDisabled)
    {
        requestPicture(active);
        handled = true;
        perform(config, code, value);
    }

    requestNotification(config, code, active, handled);
    watchHeldInput();
}

void SystemEvents::endGesture()
{
    const juce::ScopedLock sl(executionLock);
    if (std::abs(pendingMoveX) >= 1.0f || std::abs(pendingMoveY) >= 1.0f)
    {
        const int dx = takeWholePixels(pendingMoveX);
        const int dy = takeWholePixels(pendingMoveY);
        if (input != nullptr && (dx != 0 || dy != 0))
            input->movePointer(dx, dy);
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
    if (config.action == ActionKind::switchMode && active)
    {
        if (hands != nullptr)
            hands->toggleMode(gestureHand(code));
        return true;
    }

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
    const int mode = pictureMode;
    if (!active || mode == 0)
        return;

    const auto time = now();
    if (time - lastPictureTime <= pictureRequestGap)
        return;

    bool chosen = false;
    {
        const juce::ScopedLock sl(lock);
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

    if (!active)
    {
        const juce::ScopedLock sl(lock);
        if (notifications != nullptr)
            notifications->releaseNotification(code);
    }

    if (!handled || !active)
        return;

    const int category = gestureCategory(code);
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
    if (!hidePending.exchange(true))
        postMessage(new SystemEventsMessage(SystemEventsMessage::hideModeNotifications, 0));
}

void SystemEvents::requestWindow(GestureCode code)
{
    const auto slot = static_cast<std::size_t>(notificationSlotFor(code));
    pendingNotification[slot] = code;
    if (!notificationPosted[slot].exchange(true))
        postMessage(new SystemEventsMessage(SystemEventsMessage::showNotification,
                                            static_cast<juce::int64>(slot)));
}

//==============================================================================
void SystemEvents::perform(const GestureConfig& config, GestureCode code, float value)
{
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
    const int mods = config.modifierFlags.getRawFlags() & keyboardBits;
    const int all = mods | heldModifiers;
    const auto kind = config.action;
    const float amount = magnitude(value);

    switch (behaviourOf(kind))
    {
    case Behaviour::heldKey:
        if (insertIfNew(config))
            pressBinding(config, all);
        break;
    case Behaviour::click:
        clickButton(buttonFor(kind), all, gestureCategory(code));
        break;
    case Behaviour::doubleClick:
        if (input != nullptr)
            input->doubleClick(all);
        break;
    case Behaviour::move:
        if (kind == ActionKind::mouseMoveUp)
            pendingMoveY -= amount;
        else if (kind == ActionKind::mouseMoveDown)
            pendingMoveY += amount;
        else if (kind == ActionKind::mouseMoveLeft)
            pendingMoveX -= amount;
        else
            pendingMoveX += amount;
        break;
    case Behaviour::scroll:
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
    case Behaviour::reposition:
        if (hands != nullptr)
            hands->setRepositioning(gestureHand(code), true);
        break;
    case Behaviour::volume:
        repeatVolumeKey(mediaIndexOf(kind), code);
        break;
    case Behaviour::modifiersOnly:
        if (mods == 0)
            break; // a modifiers-only binding without a keyboard bit does nothing at all
        heldModifiers |= mods;
        if (insertIfNew(config))
            pressBinding(config, all);
        break;
    case Behaviour::oneShot:
        fireOneShot(config);
        break;
    case Behaviour::nothing:
        break;
    }
}

void SystemEvents::release(const GestureConfig& config, GestureCode code)
{
    const int mods = config.modifierFlags.getRawFlags() & keyboardBits;
    const auto kind = config.action;

    switch (behaviourOf(kind))
    {
    case Behaviour::heldKey:
        removeActive(config);
        releaseBinding(config);
        break;
    case Behaviour::click:
        releaseButton(buttonFor(kind), mods | heldModifiers);
        break;
    case Behaviour::scroll:
        scrollModifiers &= ~mods;
        break;
    case Behaviour::reposition:
        if (hands != nullptr)
            hands->setRepositioning(gestureHand(code), false);
        break;
    case Behaviour::volume:
    {
        const int index = mediaIndexOf(kind);
        held.erase(std::remove_if(held.begin(), held.end(),
                                  [index](const HeldInput& h) {
                                      return h.kind == HeldInput::Kind::volume &&
                                             h.mediaIndex == index;
                                  }),
                   held.end());
        if (input != nullptr)
            input->mediaKeyUp(index);
        break;
    }
    case Behaviour::modifiersOnly:
        if (mods == 0)
            break;
        heldModifiers &= ~mods;
        removeActive(config);
        releaseBinding(config);
        break;
    case Behaviour::oneShot:
        oneShotArmed[actionNumber(config)] = true;
        break;
    case Behaviour::doubleClick:
    case Behaviour::move:
    case Behaviour::nothing:
        break;
    }
}

void SystemEvents::releaseOutdatedBindings(const GestureConfig& current, GestureCode code)
{
    // A binding that was edited while its gesture was held would otherwise keep its
    // key down for good: its release now belongs to the new binding. The gesture's
    // end releases what the gesture pressed.
    std::vector<GestureConfig> outdated;
    for (const auto& h : held)
        if (h.kind == HeldInput::Kind::binding && h.config.gestureCode == code &&
            h.config != current)
            outdated.push_back(h.config);

    for (const auto& config : outdated)
    {
        if (config.action == ActionKind::modifiersOnly)
            heldModifiers &= ~(config.modifierFlags.getRawFlags() & keyboardBits);
        removeActive(config);
        releaseBinding(config);
    }
}

//==============================================================================
bool SystemEvents::insertIfNew(const GestureConfig& config)
{
    if (!activeConfigs.insert(config).second)
        return false;

    HeldInput h;
    h.kind = HeldInput::Kind::binding;
    h.config = config;
    held.push_back(h);
    return true;
}

void SystemEvents::removeActive(const GestureConfig& config)
{
    activeConfigs.erase(config);
    held.erase(std::remove_if(held.begin(), held.end(),
                              [&config](const HeldInput& h)
                              { return h.kind == HeldInput::Kind::binding && h.config == config; }),
               held.end());
}

void SystemEvents::pressBinding(const GestureConfig& config, int all)
{
    if (input == nullptr)
        return;

    const auto kind = config.action;
    if (kind == ActionKind::keyPress)
        input->keyDown(static_cast<int>(config.nativeCode), all);
    else if (kind == ActionKind::capsLock)
        input->capsLockDown(all);
    else if (kind == ActionKind::modifiersOnly)
        input->modifiersDown(config.modifierFlags.getRawFlags() & keyboardBits);
    else if (kind == ActionKind::systemKey)
        input->systemKeyDown(config.keyCode);
    else
        input->mediaKeyDown(mediaIndexOf(kind));
}

void SystemEvents::releaseBinding(const GestureConfig& config)
{
    if (input == nullptr)
        return;

    const auto kind = config.action;
    if (kind == ActionKind::keyPress)
        input->keyUp(static_cast<int>(config.nativeCode));
    else if (kind == ActionKind::capsLock)
        input->capsLockUp();
    else if (kind == ActionKind::modifiersOnly)
        input->modifiersUp(config.modifierFlags.getRawFlags() & keyboardBits);
    else if (kind == ActionKind::systemKey)
        input->systemKeyUp(config.keyCode);
    else
        input->mediaKeyUp(mediaIndexOf(kind));
}

void SystemEvents::clickButton(int button, int all, int category)
{
    if (input != nullptr)
        input->pressButton(button, all, isHoldCategory(category));

    const bool known =
        std::any_of(held.begin(), held.end(),
                    [button](const HeldInput& h)
                    { return h.kind == HeldInput::Kind::button && h.button == button; });
    if (!known)
    {
        HeldInput h;
        h.kind = HeldInput::Kind::button;
        h.button = button;
        h.modifiers = all;
        held.push_back(h);
    }
}

void SystemEvents::releaseButton(int button, int all)
{
    // Modifier keys are real keys here, counted per holder: a click lets go of the
    // modifiers it pressed, even when the held modifiers changed in between, or a
    // modifier would stay down for good.
    int modifiers = all;
    const auto found =
        std::find_if(held.begin(), held.end(),
                     [button](const HeldInput& h)
                     { return h.kind == HeldInput::Kind::button && h.button == button; });
    if (found != held.end())
    {
        modifiers = found->modifiers;
        held.erase(found);
    }

    if (input != nullptr)
        input->releaseButton(button, modifiers);
}

void SystemEvents::repeatVolumeKey(int mediaIndex, GestureCode code)
{
    const int wait = std::max(volumeRepeatInterval(code), minimumVolumeInterval);
    const auto time = now();
    if (time - lastVolumeRepeatTime <= wait)
        return;

    if (input != nullptr)
        input->mediaKeyDown(mediaIndex);
    lastVolumeRepeatTime = time;

    const bool known =
        std::any_of(held.begin(), held.end(),
                    [mediaIndex](const HeldInput& h)
                    { return h.kind == HeldInput::Kind::volume && h.mediaIndex == mediaIndex; });
    if (!known)
    {
        HeldInput h;
        h.kind = HeldInput::Kind::volume;
        h.mediaIndex = mediaIndex;
        held.push_back(h);
    }
}

int SystemEvents::volumeRepeatInterval(GestureCode code) const
{
    const int category = gestureCategory(code);
    if (category != GestureCategory::move && category != GestureCategory::incline)
        return minimumVolumeInterval;

    auto* doc = currentDocument();
    const DocumentConfig settings = doc != nullptr ? doc->getDocumentConfig() : DocumentConfig();
    const int hand = gestureHand(code);
    const int direction = gestureDirection(code);
    const bool left = hand == GestureHand::left;
    const bool right = hand == GestureHand::right;
    int speed = 50;

    if (category == GestureCategory::move && (left || right))
    {
        if (direction == GestureDirection::moveUp || direction == GestureDirection::moveDown)
            speed = left ? settings.getLeftYaxisSpeed() : settings.getRightYaxisSpeed();
        else if (direction == GestureDirection::moveLeft ||
                 direction == GestureDirection::moveRight)
            speed = left ? settings.getLeftXaxisSpeed() : settings.getRightXaxisSpeed();
        else if (direction == GestureDirection::moveForward ||
                 direction == GestureDirection::moveBackward)
            speed = left ? settings.getLeftZaxisSpeed() : settings.getRightZaxisSpeed();
    }
    else if (category == GestureCategory::incline && (left || right))
    {
        const int mode = gestureMode(code);
        const bool roll = direction == GestureDirection::inclineOutward ||
                          direction == GestureDirection::inclineInward;
        const bool pitch = direction == GestureDirection::inclineUpward ||
                           direction == GestureDirection::inclineDownward;

        if (mode == GestureMode::TriggerMode && roll)
            speed = left ? settings.getLeftTriggerInclineRollSpeed()
                         : settings.getRightTriggerInclineRollSpeed();
        else if (mode == GestureMode::TriggerMode && pitch)
            speed = left ? settings.getLeftTriggerInclinePitchSpeed()
                         : settings.getRightTriggerInclinePitchSpeed();
        else if (mode == GestureMode::SteeringMode && roll)
            speed = left ? settings.getLeftSteeringInclineRollSpeed()
                         : settings.getRightSteeringInclineRollSpeed();
        else if (mode == GestureMode::SteeringMode && pitch)
            speed = left ? settings.getLeftSteeringInclinePitchSpeed()
                         : settings.getRightSteeringInclinePitchSpeed();
    }

    // Speeds come from files and are not clamped: compute wide, then bound.
    const juce::int64 interval =
        (100 - static_cast<juce::int64>(speed)) * 3 + minimumVolumeInterval;
    return static_cast<int>(juce::jlimit<juce::int64>(std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max(), interval));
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
        input->runSystemAction(actionNumber(config) - static_cast<int>(ActionKind::systemLock));
    }
}

void SystemEvents::releaseEverything()
{
    if (input != nullptr)
    {
        for (auto it = held.rbegin(); it != held.rend(); ++it)
        {
            switch (it->kind)
            {
            case HeldInput::Kind::binding:
                releaseBinding(it->config);
                break;
            case HeldInput::Kind::button:
                input->releaseButton(it->button, it->modifiers);
                break;
            case HeldInput::Kind::volume:
                input->mediaKeyUp(it->mediaIndex);
                break;
            }
        }
    }

    held.clear();
    activeConfigs.clear();
    heldModifiers = 0;
    scrollModifiers = 0;
}

//==============================================================================
void SystemEvents::toggleActionsDisabled() noexcept
{
    // Both threads may flip it; a lost race would lose a toggle, so flip atomically.
    bool expected = actionsDisabled.load();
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
    const auto* m = dynamic_cast<const SystemEventsMessage*>(&message);
    if (m == nullptr)
        return;

    switch (m->kind)
    {
    case SystemEventsMessage::hideModeNotifications:
        if (hidePending.exchange(false))
            hideModeNotifications();
        break;

    case SystemEventsMessage::showNotification:
        if (m->parameter >= 0 && m->parameter < notificationSlotCount)
        {
            const auto slot = static_cast<std::size_t>(m->parameter);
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
        removeFinishedPictures();
        if (getNumPictures() >= maxPictures)
            break;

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
    return static_cast<int>(pictures.size());
}

void SystemEvents::showPicture(int picture)
{
    if (pictureFactory == nullptr)
        return;

    stopTimer();

    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    const auto area =
        displays.isEmpty() ? juce::Rectangle<int>() : displays.getReference(0).totalArea;

    const juce::ScopedLock sl(lock);
    auto window = pictureFactory->createPicture(picture);
    if (window == nullptr)
        return;

    auto* component = window.get();
    pictures.push_back(std::move(window));
    component->addToDesktop(0);

    const int freeWidth = area.getWidth() - component->getWidth();
    const int freeHeight = area.getHeight() - component->getHeight();
    const int x = freeWidth > 0 ? random.nextInt(freeWidth) : 0;
    const int y = freeHeight > 0 ? random.nextInt(freeHeight) : 0;
    component->setTopLeftPosition(x, y);
    component->setVisible(true);

    juce::Desktop::getInstance().getAnimator().animateComponent(
        component, component->getBounds(), 0.0f, pictureFadeMs, false, 1.0, 1.0);
    startTimer(pictureTimerMs);
}

void SystemEvents::removeFinishedPictures()
{
    const juce::ScopedLock sl(lock);
    pictures.erase(std::remove_if(pictures.begin(), pictures.end(),
                                  [](const std::unique_ptr<juce::Component>& picture)
                                  { return picture->getAlpha() <= 0.0f; }),
                   pictures.end());
}

} // namespace korvana
