#include "app/DialogWindowPolicy.h"

#include "actions/platform/WindowCloseRequests.h"
#include "app/WindowIdentity.h"
#include "editors/KorvanaLookAndFeel.h"

namespace korvana
{

namespace
{
/** The first component of this type in the tree under root (root included) that
    the test accepts, or null. */
template <typename Wanted>
Wanted* findInside(juce::Component& root, const std::function<bool(Wanted&)>& accepts = {})
{
    if (auto* found = dynamic_cast<Wanted*>(&root);
        found != nullptr && (!accepts || accepts(*found)))
        return found;
    for (auto* child : root.getChildren())
        if (auto* found = findInside<Wanted>(*child, accepts))
            return found;
    return nullptr;
}
} // namespace

DialogWindowPolicy::DialogWindowPolicy(std::function<juce::Component*()> ownerToUse)
    : owner(std::move(ownerToUse))
{
    juce::Desktop::getInstance().addFocusChangeListener(this);
    WindowCloseRequests::install(closeWithoutAnswer);
    // A window that opens without the focus (the window manager may keep it for the
    // window that had it) is found when it first paints.
    lookAndFeel = dynamic_cast<KorvanaLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel());
    if (lookAndFeel != nullptr)
    {
        // JUCE's file chooser makes its window without the desktop's frame, its
        // title drawn inside. Before that window first shows (its browser is laid
        // out first) it gets the title bar and frame every other window has; a
        // window manager adds none to a window once shown, so this takes a new
        // native window, made while nothing is on the screen yet.
        lookAndFeel->onFileBrowserLaidOut = [](juce::FileBrowserComponent& browser)
        {
            auto* box = dynamic_cast<juce::FileChooserDialogBox*>(browser.getTopLevelComponent());
            if (box != nullptr && box->isOnDesktop() && !box->isVisible() &&
                !box->isUsingNativeTitleBar())
                box->setUsingNativeTitleBar(true);
        };
        lookAndFeel->onWindowPainted = [this](juce::Component& window)
        {
            auto* peer = window.getPeer();
            if (peer == nullptr || seen.count(peer->getNativeHandle()) != 0)
                return;
            // Not inside painting: a window marked or focused then paints again.
            juce::Component::SafePointer<juce::Component> safe(&window);
            juce::WeakReference<DialogWindowPolicy> self(this);
            juce::MessageManager::callAsync(
                [safe, self]
                {
                    if (safe != nullptr && self != nullptr)
                        self->adopt(*safe);
                });
        };
    }
}

DialogWindowPolicy::~DialogWindowPolicy()
{
    if (lookAndFeel != nullptr)
    {
        lookAndFeel->onWindowPainted = nullptr;
        lookAndFeel->onFileBrowserLaidOut = nullptr;
    }
    juce::Desktop::getInstance().removeFocusChangeListener(this);
}

void DialogWindowPolicy::globalFocusChanged(juce::Component* focused)
{
    if (focused == nullptr)
        return;
    auto& window = *focused->getTopLevelComponent();
    adopt(window);
    // The name field asked for the focus before the window had it, or the save
    // dialog took the focus for itself as it became modal (typed keys would then go
    // nowhere): the field gets it now.
    auto* peer = window.getPeer();
    if (peer != nullptr && (namePending == peer->getNativeHandle() ||
                            (focused == &window && findFileNameField(window) != nullptr)))
        focusFileName(window);
}

void DialogWindowPolicy::focusFileName(juce::Component& window)
{
    auto* field = findFileNameField(window);
    auto* peer = window.getPeer();
    if (field == nullptr || peer == nullptr)
        return;
    field->grabKeyboardFocus();
    field->selectAll();
    namePending = field->hasKeyboardFocus(false) ? nullptr : peer->getNativeHandle();
    // The field keeps Escape for itself, so the dialog's Cancel (which answers
    // Escape) would never hear it while a name is typed.
    juce::Component::SafePointer<juce::Component> dialog(&window);
    field->onEscapeKey = [dialog]
    {
        if (dialog == nullptr)
            return;
        if (auto* cancel = findCancelButton(*dialog))
            cancel->triggerClick();
    };
}

bool DialogWindowPolicy::closeWithoutAnswer(unsigned long window)
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
    {
        auto* peer = juce::ComponentPeer::getPeer(i);
        if ((unsigned long)(juce::pointer_sized_uint)peer->getNativeHandle() != window)
            continue;
        // JUCE's file chooser does nothing when asked to close: the request is its
        // Cancel, pressed once the window system's event has been handled.
        auto* box = dynamic_cast<juce::FileChooserDialogBox*>(&peer->getComponent());
        if (box == nullptr)
            return false;
        juce::Component::SafePointer<juce::Component> dialog(box);
        juce::MessageManager::callAsync(
            [dialog]
            {
                if (dialog != nullptr)
                    if (auto* cancel = findCancelButton(*dialog))
                        cancel->triggerClick();
            });
        return true;
    }
    return false;
}

juce::Button* DialogWindowPolicy::findCancelButton(juce::Component& dialog)
{
    return findInside<juce::Button>(
        dialog, [](juce::Button& button)
        { return button.isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::escapeKey)); });
}

juce::TextEditor* DialogWindowPolicy::findFileNameField(juce::Component& window)
{
    auto* box = dynamic_cast<juce::FileChooserDialogBox*>(&window);
    if (box == nullptr)
        return nullptr;

    auto* browser = findInside<juce::FileBrowserComponent>(*box);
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
    if (peer == nullptr || !seen.insert(peer->getNativeHandle()).second)
        return;
    // Forget windows that are gone, so the set stays small.
    for (auto it = seen.begin(); it != seen.end();)
    {
        bool exists = false;
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0 && !exists;)
            exists = juce::ComponentPeer::getPeer(i)->getNativeHandle() == *it;
        it = exists ? std::next(it) : seen.erase(it);
    }

    queuedEvents.watch(*peer);
    auto* main = owner ? owner() : nullptr;
    if (&window == main)
        return;

    WindowIdentity::apply(window, main);
    // A modal dialog is what the user deals with next: it gets the focus even where
    // the window manager opened it behind or without it.
    if (window.isCurrentlyModal(false) && !window.hasKeyboardFocus(true))
        window.toFront(true);
    focusFileName(window);
}

} // namespace korvana
