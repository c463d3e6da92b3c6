/*
 * Swaps the bindings and settings of the two hands as one undoable step. The constructor snapshots
 * both tables. perform builds the switched bindings from the document's current ones and takes the
 * mirrored snapshot of the settings. undo puts both snapshots back. Each of them announces the
 * edit with markChanged.
 */
#include "document/SwitchActionsAction.h"

#include "document/KorvanaDocument.h"

namespace korvana
{

SwitchActionsAction::SwitchActionsAction(KorvanaDocument& document_, bool markChanged_)
    : document(document_)
    , savedBindings(document_.getGestureConfigs())
    , savedSettings(document_.getDocumentConfig())
    , markChanged(markChanged_)
{
}

std::map<GestureCode, GestureConfig>
SwitchActionsAction::switchHands(const std::map<GestureCode, GestureConfig>& bindings)
{
    std::map<GestureCode, GestureConfig> switched;
    // std::map iterates in ascending code order, so the first binding to reach a code is the one
    // with the lowest old code.
    for (const auto& [code, config] : bindings)
    {
        const int hand = gestureHand(code);
        const int otherHand = hand == GestureHand::left    ? GestureHand::right
                              : hand == GestureHand::right ? GestureHand::left
                                                           : GestureHand::none;
        GestureConfig moved = config;
        // The low four bits hold the hand: 0x1731 becomes 0x1732, and a code whose hand is neither
        // left nor right gets 0 there.
        moved.gestureCode = (code & ~0xF) | otherHand;
        switched.emplace(moved.gestureCode, moved); // keeps the first one on a clash
    }
    return switched;
}

bool SwitchActionsAction::perform()
{
    document.replaceGestureConfigs(switchHands(document.getGestureConfigs()));
    document.replaceDocumentConfig(savedSettings.mirrored());
    document.announcePerformedEdit(markChanged);
    return true;
}

bool SwitchActionsAction::undo()
{
    document.replaceGestureConfigs(savedBindings);
    document.replaceDocumentConfig(savedSettings);
    document.announceUndoneEdit(markChanged);
    return true;
}

} // namespace korvana
