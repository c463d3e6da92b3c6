/*
 * Turns each way of choosing a file in the field (typing, browsing or dropping) into a
 * fileSelected call on the selector's current callback, with the full path and the selector's
 * description.
 */
#include "editors/FileLaunchButton.h"

#include "editors/ActionSelectionCallback.h"
#include "editors/ActionSelector.h"

namespace korvana
{

FileLaunchButton::FileLaunchButton(ActionSelector& s)
    : juce::FilenameComponent({}, juce::File(), true, false, false, {}, {},
                              juce::translate("type in, select or drag a file to launch"))
    , selector(s)
{
    // The component listens to itself, so every change of its file, whatever caused it, reaches
    // filenameComponentChanged.
    addListener(this);
}

FileLaunchButton::~FileLaunchButton()
{
    removeListener(this);
}

void FileLaunchButton::filesDropped(const juce::StringArray& files, int x, int y)
{
    juce::FilenameComponent::filesDropped(files, x, y);

    const juce::File first(files[0]);
    if (files.size() > 0 && first.exists())
        setCurrentFile(first, true, juce::sendNotificationAsync);
}

void FileLaunchButton::filenameComponentChanged(juce::FilenameComponent*)
{
    // An empty field would read as the working folder; it is no choice.
    if (getCurrentFileText().trim().isEmpty())
        return;

    // Without a callback the choice goes nowhere.
    if (auto* callback = selector.getCallback())
        callback->fileSelected(getCurrentFile().getFullPathName(), selector.getDescription());
}

void FileLaunchButton::clear()
{
    // No notification is sent, so clearing never reaches the callback.
    setCurrentFile(juce::File(), false, juce::dontSendNotification);
}

} // namespace korvana
