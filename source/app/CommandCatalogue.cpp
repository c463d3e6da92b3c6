/*
 * Holds a fixed table with each command's untranslated name and description, its category index
 * and its default key, and answers the command manager from it. getAllCommands() lists the ids in
 * table order. describe() finds an id's row by linear search, translates its texts, substitutes
 * the product name and fills an ApplicationCommandInfo. The category enum indexes the caller's
 * translated category list, so its order must match that list: File, Edit, View, Help.
 */
#include "app/CommandCatalogue.h"

namespace korvana
{

namespace
{
// These are positions in the categories list passed to describe(), not the id groups of
// CommandIds; undo, for one, is listed under view.
enum Category
{
    file = 0,
    edit = 1,
    view = 2,
    help = 3
};

// One row of the table. Name and description are English texts that may hold a {product}
// placeholder, and they are translated only when a command is described.
struct Entry
{
    juce::CommandID id;
    const char* name;
    const char* description;
    Category category;
    int key;       // 0: no default key
    int modifiers; // juce::ModifierKeys flags
};

// commandModifier is the platform's command key, which is Ctrl outside macOS, so 's' with ctrl |
// shift reads Ctrl+Shift+S.
constexpr int ctrl = juce::ModifierKeys::commandModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;

// clang-format off
constexpr Entry entries[] = {
    {CommandIds::about, NEEDS_TRANS("About {product}"), NEEDS_TRANS("Shows the about window."), view, 0, 0},
    {CommandIds::preferences, NEEDS_TRANS("Preferences..."), NEEDS_TRANS("Shows the preferences panel."), view, 0, 0},
    {CommandIds::newDocument, NEEDS_TRANS("New"), NEEDS_TRANS("Create a new {product} file."), file, 'n', ctrl},
    {CommandIds::newFromTemplate, NEEDS_TRANS("New from Template..."), NEEDS_TRANS("Create a new {product} file from a ready-made profile."), file, 0, 0},
    {CommandIds::open, NEEDS_TRANS("Open..."), NEEDS_TRANS("Opens a {product} file."), file, 'o', ctrl},
    {CommandIds::save, NEEDS_TRANS("Save"), NEEDS_TRANS("Save the current {product} file."), file, 's', ctrl},
    {CommandIds::saveAs, NEEDS_TRANS("Save As..."), NEEDS_TRANS("Save the current {product} file to another one."), file, 's', ctrl | shift},
    {CommandIds::documentSettings, NEEDS_TRANS("Document Settings..."), NEEDS_TRANS("Shows the document settings."), view, ',', ctrl},
    {CommandIds::disableActions, NEEDS_TRANS("Disable Actions"), NEEDS_TRANS("Temporarily disable actions."), file, 0, 0},
    {CommandIds::switchActions, NEEDS_TRANS("Switch Actions"), NEEDS_TRANS("Switch Actions Between Hands."), file, 0, 0},
    {CommandIds::launchAtLogin, NEEDS_TRANS("Launch at Login"), NEEDS_TRANS("Launch {product} at Login."), file, 0, 0},
    {CommandIds::openLastDocumentAtLaunch, NEEDS_TRANS("Open Last Document at Launch"), NEEDS_TRANS("Automatically open the last active document at launch"), file, 0, 0},
    {CommandIds::exit, NEEDS_TRANS("Quit"), NEEDS_TRANS("Quit {product}."), file, 'q', ctrl},
    {CommandIds::undo, NEEDS_TRANS("Undo"), NEEDS_TRANS("Undo the last operation."), view, 'z', ctrl},
    {CommandIds::redo, NEEDS_TRANS("Redo"), NEEDS_TRANS("Redo the last operation."), view, 'z', ctrl | shift},
    {CommandIds::reconnectInput, NEEDS_TRANS("Reconnect Input"), NEEDS_TRANS("Asks the desktop again to let {product} control the keyboard and pointer."), edit, 0, 0},
    {CommandIds::showConfigurationWindow, NEEDS_TRANS("Show Configuration Window"), NEEDS_TRANS("Shows or hides the main window."), view, 'w', ctrl},
    {CommandIds::showNotificationHud, NEEDS_TRANS("Show Notification HUD"), NEEDS_TRANS("Show the gesture notification HUD"), view, 0, 0},
    {CommandIds::showGestureHighlights, NEEDS_TRANS("Show Gesture Highlights"), NEEDS_TRANS("Shows or hides the realtime gesture highlights."), view, 'l', ctrl},
    {CommandIds::resetInformationDialogs, NEEDS_TRANS("Reset Information Dialogs"), NEEDS_TRANS("Resets the state of the already shown information dialogs."), view, 0, 0},
    {CommandIds::help, NEEDS_TRANS("{product} Help"), NEEDS_TRANS("Shows the {product} help."), help, 0, 0},
    {CommandIds::releaseNotes, NEEDS_TRANS("{product} Release Notes"), NEEDS_TRANS("Shows the {product} release notes."), help, 0, 0},
    {CommandIds::tryWithoutController, NEEDS_TRANS("Try {product} Without a Controller"), NEEDS_TRANS("Plays recorded hand motion through {product}, with its actions off."), help, 0, 0},
    {CommandIds::configRepository, NEEDS_TRANS("Online Config Repository"), NEEDS_TRANS("Download configuration files."), help, 0, 0},
    {CommandIds::tutorialVideos, NEEDS_TRANS("Online Tutorial Videos"), NEEDS_TRANS("View tutorials."), help, 0, 0},
    {CommandIds::website, NEEDS_TRANS("Visit the {product} Website"), NEEDS_TRANS("Visit the {product} Website"), help, 0, 0},
    {CommandIds::reportIssue, NEEDS_TRANS("Report an Issue"), NEEDS_TRANS("Contact us for support."), help, 0, 0},
    {CommandIds::upgrade, NEEDS_TRANS("Korvana Unleashes Full Control"), NEEDS_TRANS("Upgrade to Korvana."), help, 0, 0},
    {CommandIds::simplerVersion, NEEDS_TRANS("Lisselo is a Free and Simpler Version of Korvana"), NEEDS_TRANS("Simpler with Lisselo."), help, 0, 0},
};
// clang-format on

juce::String translated(const char* text)
{
    // Translation happens before the replacement, so the placeholder stays part of the lookup key:
    // "About {product}" is looked up as it stands and becomes "About Korvana" when no translation
    // exists.
    return juce::translate(text).replace("{product}", "Korvana");
}
} // namespace

juce::Array<juce::CommandID> CommandCatalogue::getAllCommands()
{
    // The order follows the table, so a command manager registering these sees the about and
    // preferences commands first.
    juce::Array<juce::CommandID> ids;
    for (const auto& entry : entries)
        ids.add(entry.id);
    return ids;
}

bool CommandCatalogue::describe(juce::CommandID id, juce::ApplicationCommandInfo& info,
                                const juce::StringArray& categories,
                                const juce::String& configRepositoryHost)
{
    // The table is searched linearly, so an id listed twice would only ever be described by its
    // first row.
    for (const auto& entry : entries)
    {
        if (entry.id != id)
            continue;

        auto name = translated(entry.name);
        // With a host, the menu text becomes, say, "Online Config Repository (host)"; an empty
        // host leaves the plain name.
        if (id == CommandIds::configRepository && configRepositoryHost.isNotEmpty())
            name << " (" << configRepositoryHost << ")";

        // categories[entry.category] gives an empty string when the list is shorter than the
        // index, as juce::StringArray does out of range. No command flags are set here.
        info.setInfo(name, translated(entry.description), categories[entry.category], 0);
        // Rows with key 0 get no default keypress, and their modifiers are ignored.
        if (entry.key != 0)
            info.addDefaultKeypress(entry.key, juce::ModifierKeys(entry.modifiers));
        return true;
    }
    return false;
}

} // namespace korvana
