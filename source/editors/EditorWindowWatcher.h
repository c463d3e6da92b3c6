#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvana
{

/** Watches the window an editor sits in: the window's keys reach the editor's
   key listener, and every change of the window's visibility is told. Lets go of
   the window when either goes. Message thread. */
class EditorWindowWatcher : public juce::ComponentListener
{
public:
    EditorWindowWatcher(juce::Component& window, juce::KeyListener& keys,
                        std::function<void(bool visible)> visibilityChanged);
    ~EditorWindowWatcher() override;

    void componentVisibilityChanged(juce::Component& component) override;
    void componentBeingDeleted(juce::Component& component) override;

private:
    void detach(juce::Component& component);

    juce::KeyListener& keys;
    std::function<void(bool)> visibilityChanged;
    juce::Component::SafePointer<juce::Component> window;

    JUCE_DECLARE_NON_COPYABLE(EditorWindowWatcher)
};

} // namespace korvana
