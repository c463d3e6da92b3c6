/*
 * Ties a selection panel's key capture to a NativeKeyReader. beginCapture starts the reader,
 * keyPressed completes the captured key and stops the reader, and the destructor stops any capture
 * left open.
 */
#include "editors/ActionKeyPressDetector.h"

#include "actions/platform/NativeKeyReader.h"
#include "editors/ActionSelectionCallback.h"
#include "editors/ActionSelector.h"

namespace korvana
{

ActionKeyPressDetector::ActionKeyPressDetector(ActionSelector& s)
    : ActionKeyPressDetector(s, NativeKeyReader::getDefault())
{
}

ActionKeyPressDetector::ActionKeyPressDetector(ActionSelector& s, NativeKeyReader& r)
    : selector(s)
    , reader(r)
{
}

ActionKeyPressDetector::~ActionKeyPressDetector()
{
    endCapture();
}

void ActionKeyPressDetector::beginCapture()
{
    if (!capturing)
    {
        capturing = true;
        reader.startReading();
    }
    // Runs on every call, so a second click on the capture button also discards the keys pressed
    // since the first.
    reader.forgetEarlierKeys();
}

void ActionKeyPressDetector::endCapture()
{
    if (capturing)
    {
        capturing = false;
        reader.stopReading();
    }
}

bool ActionKeyPressDetector::keyPressed(const juce::KeyPress& key,
                                        juce::Component* originatingComponent)
{
    // Keys from other components are consumed as well, so none of them passes on to other key
    // handling.
    if (!selector.isKeyPressTarget(originatingComponent))
        return true;

    // Completed before anything else runs: the reader matches the key event now.
    const auto captured = reader.complete(key);
    endCapture();

    if (auto* parent = originatingComponent->getParentComponent())
        parent->grabKeyboardFocus();

    if (auto* callback = selector.getCallback())
        callback->keyPressSelected(captured, selector.getModifiers(), selector.getDescription());

    // The reset comes after the callback, which is given the panel's modifiers and description
    // read just before it.
    selector.resetSelection();
    return true;
}

} // namespace korvana
