#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <optional>

namespace korvana
{

/** The tray icon of the older kind: JUCE's XEmbed icon, which the X display's
    system tray (X11TrayManager) docks. Used while no panel shows the
    StatusNotifierItem. Draws Korvana's icon as a vector at whatever size the tray
    gives it, shows the tooltip "Korvana" and reports mouse presses. Message
    thread. */
class XEmbedTrayIcon final : public juce::SystemTrayIconComponent,
                             public juce::SettableTooltipClient
{
public:
    /** Puts the icon on the desktop and asks the tray manager to dock it. */
    XEmbedTrayIcon();
    ~XEmbedTrayIcon() override;

    /** Called for every mouse press on the icon. */
    std::function<void(const juce::MouseEvent&)> onMouseDown;

    /** Where the icon is on the screen, once the tray has docked and sized it. */
    std::optional<juce::Rectangle<int>> getDockedScreenBounds() const;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;

private:
    std::unique_ptr<juce::Drawable> artwork;
};

} // namespace korvana
