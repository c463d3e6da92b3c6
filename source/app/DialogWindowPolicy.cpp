#include "app/DialogWindowPolicy.h"

#include "app/WindowIdentity.h"

namespace korvana
{

DialogWindowPolicy::DialogWindowPolicy(std::function<juce::Component*()> ownerToUse)
    : owner(std::move(ownerToUse))
{
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

DialogWindowPolicy::~DialogWindowPolicy()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
}

void DialogWindowPolicy::globalFocusChanged(juce::Component* focused)
{
    if (focused != nullptr)
        adopt(*focused->getTopLevelComponent());
}

juce::TextEditor* DialogWindowPolicy::findFileNameField(juce::Component& window)
{
    auto* box = dynamic_cast<juce::FileChooserDialogBox*>(&window);
    if (box == nullptr)
        return nullptr;

    std::function<juce::FileBrowserComponent*(juce::Component&)> findBrowser =
        [&](juce::Component& c) -> juce::FileBrowserComponent*
    {
        if (auto* browser = dynamic_cast<juce::FileBrowserComponent*>(&c))
            return browser;
        for (auto* child : c.getChildren())
            if (auto* found = findBrowser(*child))
                return found;
        return nullptr;
    };
    auto* browser = findBrowser(*box);
    if (browser == nullptr || !browser->isSaveMode())
        return nullptr;
    // The browser's only editable text field of its own is the file name.
    for (auto* child : browser->getChildren())
        if (auto* field = dynamic_cast<juce::TextEditor*>(child);
            field != nullptr && !field->isReadOnly())
            return field;
    return nullptr;
}

void DialogWindowPolicy::adopt(juce::Component& window)
{
    auto* peer = window.getPeer();
    auto* main = owner ? owner() : nullptr;
    if (peer == nullptr || &window == main || !seen.insert(peer->getNativeHandle()).second)
        return;
    // Forget windows that are gone, so the set stays small.
    for (auto it = seen.begin(); it != seen.end();)
    {
        bool exists = false;
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0 && !exists;)
            exists = juce::ComponentPeer::getPeer(i)->getNativeHandle() == *it;
        it = exists ? std::next(it) : seen.erase(it);
    }

    WindowIdentity::apply(window, main);
    if (auto* field = findFileNameField(window))
    {
        field->grabKeyboardFocus();
        field->selectAll();
    }
}

} // namespace korvana
