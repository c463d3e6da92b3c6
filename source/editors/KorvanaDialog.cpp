#include "editors/KorvanaDialog.h"

#include "editors/SpaceActivation.h"

namespace korvana
{

namespace
{
/** Posted by a closing key so the dialog hides only after the key event is over. */
class KorvanaMessage : public juce::Message
{
public:
    explicit KorvanaMessage(int kindToSend)
        : kind(kindToSend)
    {
    }

    const int kind;
};
} // namespace

KorvanaDialog::KorvanaDialog(juce::Component* content, juce::Component* relativeTo, int width,
                             int height, int buttons)
    : juce::DocumentWindow(content != nullptr ? content->getName() : juce::String(),
                           juce::Colour(0xff111111), buttons, false)
{
    std::unique_ptr<juce::Component> owned(content);
    if (width == 0 && owned != nullptr)
        width = owned->getWidth();
    if (height == 0 && owned != nullptr)
        height = owned->getHeight();

    // With a native title bar the window's bounds are its client area: the window
    // manager adds its frame around them, so the content keeps exactly its size.
    setContentOwned(owned.release(), true);
    setUsingNativeTitleBar(true);
    setSize(width, height);
    setResizeLimits(1, 1, width, height);
    setResizable(false, false);

    if (relativeTo != nullptr)
        centreAroundComponent(relativeTo, width, height);
    else
        centreWithSize(width, height);

    addKeyListener(this);
    addKeyListener(&SpaceActivation::getInstance());
    setWantsKeyboardFocus(false);
}

void KorvanaDialog::setVisible(bool shouldBeVisible)
{
    // A hidden dialog has no native window: on X11 every native window keeps a
    // display-rate timer running, which would cost the idle program its CPU.
    if (shouldBeVisible && !isOnDesktop())
    {
        framePosition.placeForNewNativeWindow(*this);
        addToDesktop();
        if (onNativeWindowCreated)
            onNativeWindowCreated(*this);
    }
    juce::DocumentWindow::setVisible(shouldBeVisible);
    if (!shouldBeVisible && isOnDesktop())
    {
        framePosition.rememberFrame(*this);
        removeFromDesktop();
        if (onHidden)
            onHidden();
    }
}

void KorvanaDialog::allowHeightChange(int minHeight)
{
    const int width = getWidth();
    setResizable(true, false);
    heightLimits.setLimits(width, juce::jmin(minHeight, getHeight()), width, 16384);
    setConstrainer(&heightLimits);
    setBoundsConstrained(getBounds());
}

KorvanaDialog::~KorvanaDialog()
{
    removeKeyListener(&SpaceActivation::getInstance());
    removeKeyListener(this);
}

void KorvanaDialog::closeButtonPressed()
{
    setVisible(false);
}

bool KorvanaDialog::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    static const auto closeWindow = juce::KeyPress::createFromDescription("command + W");
    if (key.getKeyCode() == juce::KeyPress::escapeKey ||
        key.getKeyCode() == juce::KeyPress::returnKey || key == closeWindow)
    {
        postMessage(new KorvanaMessage(0));
        return true;
    }
    return false;
}

bool KorvanaDialog::keyStateChanged(bool, juce::Component*)
{
    return false;
}

void KorvanaDialog::handleMessage(const juce::Message&)
{
    closeButtonPressed();
}

} // namespace korvana
