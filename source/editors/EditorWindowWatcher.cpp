/*
 * Ties an editor to the window it sits in: the window's keys are passed to the editor's key
 * listener and its visibility changes go to the callback, until the watcher or the window is
 * destroyed.
 */
#include "editors/EditorWindowWatcher.h"

namespace korvana
{

EditorWindowWatcher::EditorWindowWatcher(juce::Component& w, juce::KeyListener& k,
                                         std::function<void(bool)> changed)
    : keys(k)
    , visibilityChanged(std::move(changed))
    , window(&w)
{
    w.addComponentListener(this);
    w.addKeyListener(&keys);
}

EditorWindowWatcher::~EditorWindowWatcher()
{
    // The pointer is already null if the window was deleted first, since componentBeingDeleted has
    // then let go of it.
    if (window != nullptr)
        detach(*window);
}

void EditorWindowWatcher::componentVisibilityChanged(juce::Component& c)
{
    if (visibilityChanged)
        visibilityChanged(c.isVisible());
}

void EditorWindowWatcher::componentBeingDeleted(juce::Component& c)
{
    detach(c);
    window = nullptr;
}

void EditorWindowWatcher::detach(juce::Component& c)
{
    c.removeComponentListener(this);
    c.removeKeyListener(&keys);
}

} // namespace korvana
