#include "app/XEmbedTrayIcon.h"

#include "editors/KorvanaIcon.h"

namespace korvana
{

XEmbedTrayIcon::XEmbedTrayIcon()
    : artwork(KorvanaIcon::createDrawable())
{
    setTooltip("Korvana");
    setIconTooltip("Korvana");
    // The image only docks the icon; paint() draws the vector at the docked size.
    const auto image = KorvanaIcon::render(22);
    setIconImage(image, image);
}

XEmbedTrayIcon::~XEmbedTrayIcon() = default;

std::optional<juce::Rectangle<int>> XEmbedTrayIcon::getDockedScreenBounds() const
{
    // Until the tray sizes the window it is a speck at the desktop's corner.
    if (!isOnDesktop() || !isShowing() || getWidth() < 8 || getHeight() < 8)
        return std::nullopt;
    return getScreenBounds();
}

void XEmbedTrayIcon::paint(juce::Graphics& g)
{
    if (artwork == nullptr)
        return;

    // A little margin, as the icons around it have.
    const auto area = getLocalBounds().toFloat();
    const auto inset = juce::jmax(1.0f, area.getHeight() * 0.08f);
    artwork->drawWithin(g, area.reduced(inset), juce::RectanglePlacement::centred, 1.0f);
}

void XEmbedTrayIcon::mouseDown(const juce::MouseEvent& event)
{
    if (onMouseDown != nullptr)
        onMouseDown(event);
}

} // namespace korvana
