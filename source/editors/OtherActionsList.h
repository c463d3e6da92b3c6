#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace korvana
{

/** The "Other Actions" list of the action selection panel: system keys and desktop
    overviews by their list ids. Each entry has a tooltip saying what it does here;
    entries that have no counterpart on this system are drawn dimmed and say so.
    Not editable; the list's own tooltip follows the chosen entry. */
class OtherActionsList : public juce::ComboBox
{
public:
    struct Entry
    {
        int id;           // list item id
        const char* text; // shown (translated)
        int systemKey;    // SystemKey number reported when chosen
        bool available;   // does something on this system
        const char* tooltip;
    };

    static const std::array<Entry, 13> entries;

    /** The entry with this list id or system key number, or null. */
    static const Entry* findById(int id);
    static const Entry* findBySystemKey(int systemKey);

    OtherActionsList();
    ~OtherActionsList() override;

    /** The chosen entry's system key number, or 0 when nothing (known) is chosen. */
    int getSelectedSystemKey() const;
    /** Chooses the entry of a system key number; an unlisted number chooses nothing. */
    void selectSystemKey(int systemKey, juce::NotificationType notification);

    /** The tooltip of an entry (translated), as its menu item shows it. */
    static juce::String getEntryTooltip(const Entry& entry);

    /** The chosen entry's tooltip, else the list's own. */
    juce::String getTooltip() override;

private:
    class Item;

    /** Offers the available entries, and the one with id shownAnyway (0: none). */
    void fillMenu(int shownAnyway);
    int extraShown = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OtherActionsList)
};

} // namespace korvana
