/*
 * An undoable step that swaps the whole settings of a document, keeping both the new and the
 * previous DocumentConfig by value and a reference to the document, which must outlive the action.
 */
#pragma once

#include "document/DocumentConfig.h"

#include <juce_data_structures/juce_data_structures.h>

namespace korvana
{

class KorvanaDocument;

/** Replaces the document's settings as a whole. */
class DocumentConfigChangedAction : public juce::UndoableAction
{
public:
    DocumentConfigChangedAction(KorvanaDocument& document, const DocumentConfig& newConfig,
                                const DocumentConfig& previousConfig, bool markChanged);

    bool perform() override;
    bool undo() override;
    // A fixed weight per step, which juce::UndoManager counts against its history limit.
    int getSizeInUnits() override { return 10; }

private:
    KorvanaDocument& document;
    DocumentConfig newConfig;
    DocumentConfig previousConfig;
    bool markChanged;
};

} // namespace korvana
