#include "editors/PopupDialogWindow.h"

#include "editors/PopupDialogContentComponent.h"

namespace korvana
{

PopupDialogWindow::PopupDialogWindow(juce::Component* hostedComponent, const juce::String& title)
    : PopupDialogWindow(hostedComponent, title, NativeKeyReader::getDefault())
{
}

PopupDialogWindow::PopupDialogWindow(juce::Component* hostedComponent, const juce::String& title,
                                     NativeKeyReader& reader)
    : juce::DialogWindow(title, juce::Colours::transparentBlack, false, true)
    , keyReader(reader)
{
    // No title bar and no title bar buttons: the content draws its own close button.
    // Escape is handled on its key press (keyPressed), so a control inside that uses
    // the key, such as a key capture, keeps it; the stock dialog would click its
    // close button on the release of any Escape.
    setUsingNativeTitleBar(false);
    setTitleBarButtonsRequired(0, false);
    setTitleBarHeight(0);
    setDropShadowEnabled(false);
    setResizable(false, false);

    content = new PopupDialogContentComponent(hostedComponent, title);
    setContentOwned(content, true);

    // Putting the window on the desktop again (transparency, title bar) maps it on
    // X11 although the component is hidden; the popup starts hidden.
    if (auto* peer = getPeer())
        peer->setVisible(isVisible());
}

PopupDialogWindow::~PopupDialogWindow()
{
    reading.reset();
}

juce::Component* PopupDialogWindow::getHostedComponent() const
{
    return content != nullptr ? content->getHostedComponent() : nullptr;
}

juce::Point<int> PopupDialogWindow::placeNextToPointer(juce::Point<int> mousePosition,
                                                       juce::Rectangle<int> windowBounds,
                                                       juce::Rectangle<int> userArea)
{
    auto position = mousePosition - juce::Point<int>(12, 44);
    const auto fit = [](int value, int start, int length, int areaLength)
    { return juce::jmax(start, juce::jmin(value, start + areaLength - length)); };
    position.x = fit(position.x, userArea.getX(), windowBounds.getWidth(), userArea.getWidth());
    position.y = fit(position.y, userArea.getY(), windowBounds.getHeight(), userArea.getHeight());
    return position;
}

void PopupDialogWindow::openPopup(const juce::String& title)
{
    content->getTitleLabel().setText(title, juce::dontSendNotification);
    if (auto* hosted = getHostedComponent())
        hosted->setVisible(true);

    // The display under the pointer: the popup opens where the user is looking.
    const auto mouse = juce::Desktop::getMousePosition();
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    juce::Rectangle<int> userArea(0, 0, 1 << 16, 1 << 16);
    if (const auto* display = displays.getDisplayForPoint(mouse))
        userArea = display->userArea;
    setTopLeftPosition(placeNextToPointer(mouse, getBounds(), userArea));

    setVisible(true);
    toFront(true);
    enterModalState(true);
}

int PopupDialogWindow::showPopup(const juce::String& title)
{
    openPopup(title);
    return runModalLoop();
}

void PopupDialogWindow::setVisible(bool shouldBeVisible)
{
    if (shouldBeVisible)
    {
        if (!reading.has_value())
            reading.emplace(keyReader);
    }
    else
    {
        if (auto* hosted = getHostedComponent())
            hosted->setVisible(false);
        if (isCurrentlyModal(false))
            exitModalState(0);
        reading.reset();
    }
    juce::DialogWindow::setVisible(shouldBeVisible);
}

void PopupDialogWindow::closeButtonPressed()
{
    setVisible(false);
}

bool PopupDialogWindow::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::escapeKey))
    {
        closeButtonPressed();
        return true;
    }
    return juce::DialogWindow::keyPressed(key);
}

} // namespace korvana
