#pragma once

#include "document/DocumentConfig.h"
#include "document/GestureConfig.h"

#include <juce_data_structures/juce_data_structures.h>

#include <map>

namespace korvana
{

class KorvanaDocument;

/** Exchanges everything between the two hands: each binding moves to the other hand's
    code, and the settings become the mirrored copy. Undo restores the exact tables
    taken when the action was created. */
class SwitchActionsAction : public juce::UndoableAction
{
public:
    SwitchActionsAction(KorvanaDocument& document, bool markChanged);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 10; }

    /** The bindings with hands 1 and 2 exchanged and every other hand field set to 0;
        of two bindings that land on the same code the first (lower old code) stays. */
    static std::map<GestureCode, GestureConfig>
    switchHands(const std::map<GestureCode, GestureConfig>& bindings);

private:
    KorvanaDocument& document;
    std::map<GestureCode, GestureConfig> savedBindings;
    DocumentConfig savedSettings;
    bool markChanged;
};

} // namespace korvana
