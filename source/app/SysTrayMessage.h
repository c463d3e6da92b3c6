#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace korvana
{

/** A message the tray posts to itself so that everything reaches the application
    on the message thread. */
class SysTrayMessage final : public juce::Message
{
public:
    enum Kind
    {
        showMainWindow = 0,      ///< left click / Activate
        showMenu = 1,            ///< right click / ContextMenu: pop up the menu
        removeHighlight = 2,     ///< after a click or when the menu closed
        shownByPanelChanged = 3, ///< parameter: 1 when a panel shows the bus item
        menuItemChosen = 4,      ///< parameter: the TrayMenu item id
        refreshMenu = 5          ///< the panel is about to open the exported menu
    };

    SysTrayMessage(int kindToUse, juce::int64 parameterToUse = 0,
                   std::optional<juce::Point<int>> positionToUse = std::nullopt)
        : kind(kindToUse)
        , parameter(parameterToUse)
        , position(positionToUse)
    {
    }

    const int kind;
    const juce::int64 parameter;
    /** Where the click was, in physical screen pixels, when the panel said. */
    const std::optional<juce::Point<int>> position;
};

} // namespace korvana
