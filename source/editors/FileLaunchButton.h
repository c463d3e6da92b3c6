#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

class ActionSelector;

/** The "Launch File" field of the action selection panel: a file name that can be
    typed in, browsed for or dropped on it. Whatever way a file is chosen, the path as
    chosen goes to the panel's callback (fileSelected) with the panel's description;
    nothing is opened or checked here, so a path that does not exist yet is kept as
    typed. An emptied field reports nothing. */
class FileLaunchButton : public juce::FilenameComponent, public juce::FilenameComponentListener
{
public:
    explicit FileLaunchButton(ActionSelector& selector);
    ~FileLaunchButton() override;

    /** The stock handling, and then a dropped file or folder that exists becomes the
        field's file (folders too: an application can be one). */
    void filesDropped(const juce::StringArray& files, int x, int y) override;
    void filenameComponentChanged(juce::FilenameComponent* component) override;

    /** Empties the field without telling anyone. */
    void clear();

private:
    ActionSelector& selector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FileLaunchButton)
};

} // namespace korvana
