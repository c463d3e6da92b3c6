/*
 * Implements the "Other Actions" drop-down over a fixed table of thirteen entries, each pairing a
 * list id with a SystemKey number, a label, an availability flag and a tooltip. fillMenu builds
 * the popup menu from custom Item components, so entries can be dimmed and carry their own
 * tooltips. The menu offers only the available entries, plus at most one unavailable entry kept
 * visible because the current binding uses it. selectSystemKey rebuilds the menu before it
 * selects, and getSelectedSystemKey maps the chosen id back to a key number.
 */
#include "editors/OtherActionsList.h"

#include "document/ActionKind.h"

namespace korvana
{

namespace
{
// Shared tooltip for every entry marked unavailable in the table below.
constexpr const char* noOverviewHere =
    NEEDS_TRANS("Does nothing on Linux: this desktop overview has no counterpart here.");
}

// On X11 the key entries send the XF86 key of the same name to the desktop, and
// "Show Desktop" is the window manager's show-desktop mode; the other overviews
// exist only elsewhere.
const std::array<OtherActionsList::Entry, 13> OtherActionsList::entries{{
    {1, NEEDS_TRANS("Brightness Down"), SystemKey::brightnessDown, true,
     NEEDS_TRANS("Sends the screen brightness down key.")},
    {2, NEEDS_TRANS("Brightness Up"), SystemKey::brightnessUp, true,
     NEEDS_TRANS("Sends the screen brightness up key.")},
    {3, NEEDS_TRANS("Illumination Down"), SystemKey::illuminationDown, true,
     NEEDS_TRANS("Sends the keyboard backlight down key.")},
    {4, NEEDS_TRANS("Illumination On/Off"), SystemKey::illuminationToggle, true,
     NEEDS_TRANS("Sends the keyboard backlight on/off key.")},
    {5, NEEDS_TRANS("Illumination Up"), SystemKey::illuminationUp, true,
     NEEDS_TRANS("Sends the keyboard backlight up key.")},
    {6, NEEDS_TRANS("Media Next"), SystemKey::mediaNext, true,
     NEEDS_TRANS("Sends the next track key.")},
    {7, NEEDS_TRANS("Media Previous"), SystemKey::mediaPrevious, true,
     NEEDS_TRANS("Sends the previous track key.")},
    {8, NEEDS_TRANS("Show Application Windows"), SystemKey::applicationWindows, false,
     noOverviewHere},
    {9, NEEDS_TRANS("Show Dashboard"), SystemKey::showDashboard, false, noOverviewHere},
    {10, NEEDS_TRANS("Show Desktop"), SystemKey::showDesktop, true,
     NEEDS_TRANS("Asks the window manager to show the desktop, and the windows again.")},
    {11, NEEDS_TRANS("Show Launchpad"), SystemKey::showLaunchpad, false, noOverviewHere},
    {12, NEEDS_TRANS("Show Mission Control"), SystemKey::missionControl, false, noOverviewHere},
    {13, NEEDS_TRANS("Video Mirror On/Off"), SystemKey::videoMirror, true,
     NEEDS_TRANS("Sends the display switch key (mirroring or extending the screens).")},
}};

/** A list entry in the drop-down menu: drawn as the look and feel draws menu items,
    dimmed when it does nothing here, with its own tooltip. */
class OtherActionsList::Item : public juce::PopupMenu::CustomComponent,
                               public juce::SettableTooltipClient
{
public:
    // Passing true lets a click on this component choose the menu item the same way a plain entry
    // would; entry refers to an element of the static table, which outlives every item.
    Item(const Entry& e, int height)
        : juce::PopupMenu::CustomComponent(true)
        , entry(e)
        , itemHeight(height)
    {
        // The tooltip is fixed at construction, because an item is always built for one entry.
        setTooltip(getEntryTooltip(entry));
    }

    // Sizes the item as the look and feel would size a plain item with the same translated text,
    // at the height fillMenu passes (24).
    void getIdealSize(int& idealWidth, int& idealHeight) override
    {
        getLookAndFeel().getIdealPopupMenuItemSize(juce::translate(entry.text), false, itemHeight,
                                                   idealWidth, idealHeight);
    }

    // The tick comes from the menu item this component belongs to; before it is attached there is
    // no item, so nothing is drawn ticked.
    void paint(juce::Graphics& g) override
    {
        const auto* menuItem = getItem();
        const bool ticked = menuItem != nullptr && menuItem->isTicked;
        // Only there for a binding made elsewhere: shown as a disabled entry would be.
        getLookAndFeel().drawPopupMenuItem(g, getLocalBounds(), false, true, isItemHighlighted(),
                                           ticked, false, juce::translate(entry.text), {}, nullptr,
                                           nullptr);
        // Unavailable entries get a wash of the menu background drawn over them, unless
        // highlighted. The wash is dropped while the pointer is over the entry, so it reads as
        // normal there.
        if (!entry.available && !isItemHighlighted())
            g.fillAll(findColour(juce::PopupMenu::backgroundColourId).withAlpha(0.45f));
    }

private:
    const Entry& entry;
    const int itemHeight;
};

// The name passed to the base class is the component name, not text shown to the user.
OtherActionsList::OtherActionsList()
    : juce::ComboBox("Other Actions")
{
    setEditableText(false);
    setJustificationType(juce::Justification::centredLeft);
    setTextWhenNothingSelected(juce::translate("choose from list"));
    setTextWhenNoChoicesAvailable(juce::translate("(no choices)"));

    // Offers only the available entries until selectSystemKey asks for an unavailable one.
    fillMenu(0);
}

// For example, selecting showDashboard passes 9. That gives the nine available entries plus entry
// 9, ten items in all; a later call with 0 drops it again.
void OtherActionsList::fillMenu(int shownAnyway)
{
    // What has no counterpart on this system is not offered; a binding that uses
    // one (a profile made elsewhere) still shows what it is.
    if (shownAnyway == extraShown && getNumItems() > 0)
        return;
    // Clearing also drops the selection, so callers set the selection only after the menu has been
    // rebuilt.
    clear(juce::dontSendNotification);
    for (const auto& entry : entries)
        if (entry.available || entry.id == shownAnyway)
            getRootMenu()->addCustomItem(entry.id, std::make_unique<Item>(entry, 24), nullptr,
                                         juce::translate(entry.text));
    // Remembered so that a repeated call with the same extra id keeps the existing items. It
    // starts at -1, so the first call always builds.
    extraShown = shownAnyway;
}

OtherActionsList::~OtherActionsList() = default;

// Linear search over the thirteen entries; ids start at 1, so the combo box's "nothing selected"
// id 0 finds nothing.
const OtherActionsList::Entry* OtherActionsList::findById(int id)
{
    for (const auto& entry : entries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

const OtherActionsList::Entry* OtherActionsList::findBySystemKey(int systemKey)
{
    for (const auto& entry : entries)
        if (entry.systemKey == systemKey)
            return &entry;
    return nullptr;
}

// Nothing selected gives id 0, which has no entry, so the result is 0.
int OtherActionsList::getSelectedSystemKey() const
{
    const auto* entry = findById(getSelectedId());
    return entry != nullptr ? entry->systemKey : 0;
}

// An unknown key number rebuilds the menu with no extra entry and selects id 0, which clears the
// selection.
void OtherActionsList::selectSystemKey(int systemKey, juce::NotificationType notification)
{
    const auto* entry = findBySystemKey(systemKey);
    // Only an unavailable entry needs to be added back; an available one is already in the menu.
    fillMenu(entry != nullptr && !entry->available ? entry->id : 0);
    setSelectedId(entry != nullptr ? entry->id : 0, notification);
}

juce::String OtherActionsList::getEntryTooltip(const Entry& entry)
{
    return juce::translate(entry.tooltip);
}

// Gives the label and the description together, for example "Brightness Down: Sends the screen
// brightness down key."; with nothing chosen it falls back to the combo box's own tooltip.
juce::String OtherActionsList::getTooltip()
{
    if (const auto* entry = findById(getSelectedId()))
        return juce::translate(entry->text) + ": " + getEntryTooltip(*entry);
    return juce::ComboBox::getTooltip();
}

} // namespace korvana
