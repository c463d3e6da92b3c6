#pragma once

#include "document/GestureConfig.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

namespace korvana
{

class KorvanaDocument;

/** Replaces one binding. Undo puts the previous binding back; a binding that was new
    stays, since there was nothing before it to restore. */
class GestureConfigChangedAction : public juce::UndoableAction
{
public:
    GestureConfigChangedAction(KorvanaDocument& document, const GestureConfig& newConfig,
                               std::optional<GestureConfig> previousConfig, bool markChanged);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 10; }

private:
    KorvanaDocument& document;
    GestureConfig newConfig;
    std::optional<GestureConfig> previousConfig;
    bool markChanged;
};

} // namespace korvana
