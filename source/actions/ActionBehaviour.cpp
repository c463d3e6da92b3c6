/*
 * Maps each action kind to the way the executor treats it, and gives the media index and mouse
 * button that the executor passes on for media, volume and click kinds. Both helpers work from the
 * kind alone and check nothing about it.
 */
#include "actions/ActionBehaviour.h"

namespace korvana
{

ActionBehaviour behaviourOf(ActionKind kind) noexcept
{
    // The switch has no default, so a kind added to ActionKind without a case here can be reported
    // by the compiler's switch warnings instead of quietly doing nothing.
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
        return ActionBehaviour::heldKey;
    case ActionKind::leftClick:
    case ActionKind::centerClick:
    case ActionKind::rightClick:
        return ActionBehaviour::click;
    case ActionKind::doubleClick:
        return ActionBehaviour::doubleClick;
    case ActionKind::mouseMoveUp:
    case ActionKind::mouseMoveDown:
    case ActionKind::mouseMoveLeft:
    case ActionKind::mouseMoveRight:
        return ActionBehaviour::move;
    case ActionKind::scrollUp:
    case ActionKind::scrollDown:
    case ActionKind::scrollLeft:
    case ActionKind::scrollRight:
        return ActionBehaviour::scroll;
    case ActionKind::reposition:
        return ActionBehaviour::reposition;
    case ActionKind::volumeQuieter:
    case ActionKind::volumeLouder:
        return ActionBehaviour::volume;
    case ActionKind::modifiersOnly:
        return ActionBehaviour::modifiersOnly;
    case ActionKind::launchFile:
    case ActionKind::systemLock:
    case ActionKind::systemSleep:
    case ActionKind::systemLogout:
    case ActionKind::systemRestart:
    case ActionKind::systemHalt:
        return ActionBehaviour::oneShot;
    case ActionKind::none:
    case ActionKind::legacyShift:
    case ActionKind::legacyControl:
    case ActionKind::legacyOption:
    case ActionKind::legacyCommand:
    case ActionKind::switchMode:
    case ActionKind::sleepWake:
        return ActionBehaviour::nothing;
    }
    // Reached only by a number that matches no listed kind, such as one read from a file, which
    // then does nothing.
    return ActionBehaviour::nothing;
}

int mediaIndexOf(ActionKind kind) noexcept
{
    // Counts from mediaPlay's number in ActionKind, so the result is a media index only for kinds
    // numbered after mediaPlay in the media run; mediaPlay itself gives 0.
    return static_cast<int>(kind) - static_cast<int>(ActionKind::mediaPlay);
}

int buttonFor(ActionKind kind) noexcept
{
    if (kind == ActionKind::leftClick)
        return 0;
    if (kind == ActionKind::rightClick)
        return 1;
    // Any kind other than the two above gives 2, centerClick included.
    return 2;
}

} // namespace korvana
