/*
 * Keeps what is held in press order, next to a set of held bindings that refuses a second press of
 * the same binding. Each press and release becomes a call on the native input. Bindings go through
 * keyDown and keyUp, which choose the native call by action kind. Buttons and volume keys are
 * recorded once per button or index, however often they are pressed. releaseAll walks the list
 * backwards and then empties both collections.
 */
#include "actions/HeldInputs.h"

#include "actions/ActionBehaviour.h"

#include <algorithm>

namespace korvana
{

namespace
{
// Only the keyboard modifier bits reach modifiersDown and modifiersUp; a binding's other flags are
// dropped.
constexpr int keyboardBits = ModifierFlag::keyboardMask;
} // namespace

HeldInputs::HeldInputs(NativeInput* inputToUse)
    : input(inputToUse)
{
}

void HeldInputs::pressBinding(const GestureConfig& config, int all)
{
    // The set decides duplicates by GestureConfig's ordering: a second press of an equal config
    // sends nothing and adds no record.
    if (!activeConfigs.insert(config).second)
        return;

    Held h;
    h.kind = Held::Kind::binding;
    h.config = config;
    held.push_back(h);
    keyDown(config, all);
}

void HeldInputs::releaseBinding(const GestureConfig& config)
{
    // Key-up is sent even when nothing matched, so a release still reaches the system when the
    // bookkeeping has no record of it.
    activeConfigs.erase(config);
    held.erase(std::remove_if(held.begin(), held.end(),
                              [&config](const Held& h)
                              { return h.kind == Held::Kind::binding && h.config == config; }),
               held.end());
    keyUp(config);
}

std::vector<GestureConfig> HeldInputs::outdatedBindings(const GestureConfig& current,
                                                        GestureCode code) const
{
    // Example: gesture code 5 held with key A, then edited to key B; with the B config as current,
    // the A config is returned.
    std::vector<GestureConfig> outdated;
    for (const auto& h : held)
        if (h.kind == Held::Kind::binding && h.config.gestureCode == code && h.config != current)
            outdated.push_back(h.config);
    return outdated;
}

void HeldInputs::keyDown(const GestureConfig& config, int all)
{
    if (input == nullptr)
        return;

    const auto kind = config.action;
    // Any kind not named here goes to mediaKeyDown through mediaIndexOf; this includes the media
    // keys and volume mute.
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

void HeldInputs::keyUp(const GestureConfig& config)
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

void HeldInputs::pressButton(int button, int all, bool hold)
{
    // The native press goes out on every call, but the record below is made only for a button's
    // first press, so the modifiers kept are that press's.
    if (input != nullptr)
        input->pressButton(button, all, hold);

    const bool known = std::any_of(held.begin(), held.end(),
                                   [button](const Held& h)
                                   { return h.kind == Held::Kind::button && h.button == button; });
    if (!known)
    {
        Held h;
        h.kind = Held::Kind::button;
        h.button = button;
        h.modifiers = all;
        held.push_back(h);
    }
}

void HeldInputs::releaseButton(int button, int all)
{
    // Modifier keys are real keys here, counted per holder: a click lets go of the
    // modifiers it pressed, even when the held modifiers changed in between, or a
    // modifier would stay down for good.
    int modifiers = all;
    const auto found = std::find_if(held.begin(), held.end(),
                                    [button](const Held& h)
                                    { return h.kind == Held::Kind::button && h.button == button; });
    if (found != held.end())
    {
        // Example: button 0 pressed with modifiers 1 and released with 0. The stored 1 is used, so
        // that modifier goes up.
        modifiers = found->modifiers;
        held.erase(found);
    }

    if (input != nullptr)
        input->releaseButton(button, modifiers);
}

void HeldInputs::pressVolumeKey(int mediaIndex)
{
    // Each call sends another key-down, which makes the key repeat. One record per index is kept,
    // so one key-up ends it.
    if (input != nullptr)
        input->mediaKeyDown(mediaIndex);

    const bool known =
        std::any_of(held.begin(), held.end(),
                    [mediaIndex](const Held& h)
                    { return h.kind == Held::Kind::volume && h.mediaIndex == mediaIndex; });
    if (!known)
    {
        Held h;
        h.kind = Held::Kind::volume;
        h.mediaIndex = mediaIndex;
        held.push_back(h);
    }
}

void HeldInputs::releaseVolumeKey(int mediaIndex)
{
    held.erase(std::remove_if(held.begin(), held.end(),
                              [mediaIndex](const Held& h) {
                                  return h.kind == Held::Kind::volume && h.mediaIndex == mediaIndex;
                              }),
               held.end());
    if (input != nullptr)
        input->mediaKeyUp(mediaIndex);
}

void HeldInputs::releaseAll()
{
    if (input != nullptr)
    {
        // Backwards, so the last thing pressed goes up first.
        for (auto it = held.rbegin(); it != held.rend(); ++it)
        {
            switch (it->kind)
            {
            case Held::Kind::binding:
                keyUp(it->config);
                break;
            case Held::Kind::button:
                input->releaseButton(it->button, it->modifiers);
                break;
            case Held::Kind::volume:
                input->mediaKeyUp(it->mediaIndex);
                break;
            }
        }
    }

    // Cleared even when input is null, so the bookkeeping empties either way.
    held.clear();
    activeConfigs.clear();
}

} // namespace korvana
