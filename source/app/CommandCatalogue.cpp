#include "app/CommandCatalogue.h"

namespace korvana
{

namespace
{
enum Category
{
    file = 0,
    edit = 1,
    view = 2,
    help = 3
};

struct Entry
{
    juce::CommandID id;
    const char* name;
    const char* description;
    Category category;
    int key;       // 0: no default key
    int modifiers; // juce::ModifierKeys flags
};

constexpr int ctrl = juce::ModifierKeys::commandModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;

// clang-format off
constexpr Entry entries[] = {
    {CommandIds::about, "About {product}", "Shows the about window.", view, 0, 0},
    {CommandIds::preferences, "Preferences...", "Shows the preferences panel.", view, 0, 0},
    {CommandIds::newDocument, "New", "Create a new {product} file.", file, 'n', ctrl},
    {CommandIds::open, "Open...", "Opens a {product} file.", file, 'o', ctrl},
    {CommandIds::save, "Save", "Save the current {product} file.", file, 's', ctrl},
    {CommandIds::saveAs, "Save As...", "Save the current {product} file to another one.", file, 's', ctrl | shift},
    {CommandIds::documentSettings, "Document Settings...", "Shows the document settings.", view, ',', ctrl},
    {CommandIds::disableActions, "Disable Actions", "Temporarily disable actions.", file, 0, 0},
    {CommandIds::switchActions, "Switch Actions", "Switch Actions Between Hands.", file, 0, 0},
    {CommandIds::launchAtLogin, "Launch at Login", "Launch {product} at Login.", file, 0, 0},
    {CommandIds::openLastDocumentAtLaunch, "Open Last Document at Launch", "Automatically open the last active document at launch", file, 0, 0},
    {CommandIds::exit, "Exit", "Exit {product}.", file, 'q', ctrl},
    {CommandIds::undo, "Undo", "Undo the last operation.", view, 'z', ctrl},
    {CommandIds::redo, "Redo", "Redo the last operation.", view, 'z', ctrl | shift},
    {CommandIds::showConfigurationWindow, "Show Configuration Window", "Shows or hides the main window.", view, 'w', ctrl},
    {CommandIds::showNotificationHud, "Show Notification HUD", "Show the gesture notification HUD", view, 0, 0},
    {CommandIds::showGestureHighlights, "Show Gesture Highlights", "Shows or hides the realtime gesture highlights.", view, 'l', ctrl},
    {CommandIds::resetInformationDialogs, "Reset Information Dialogs", "Resets the state of the already shown information dialogs.", view, 0, 0},
    {CommandIds::help, "{product} Help", "Shows the {product} help.", help, 0, 0},
    {CommandIds::releaseNotes, "{product} Release Notes", "Shows the {product} release notes.", help, 0, 0},
    {CommandIds::configRepository, "Online Config Repository", "Download configuration files.", help, 0, 0},
    {CommandIds::tutorialVideos, "Online Tutorial Videos", "View tutorials.", help, 0, 0},
    {CommandIds::website, "Visit the {product} Website", "Visit the {product} Website", help, 0, 0},
    {CommandIds::reportIssue, "Report an Issue", "Contact us for support.", help, 0, 0},
    {CommandIds::upgrade, "Korvana Unleashes Full Control", "Upgrade to Korvana.", help, 0, 0},
    {CommandIds::simplerVersion, "Lisselo is a Free and Simpler Version of Korvana", "Simpler with Lisselo.", help, 0, 0},
};
// clang-format on

juce::String translated(const char* text)
{
    return juce::translate(text).replace("{product}", "Korvana");
}
} // namespace

juce::Array<juce::CommandID> CommandCatalogue::getAllCommands()
{
    juce::Array<juce::CommandID> ids;
    for (const auto& entry : entries)
        ids.add(entry.id);
    return ids;
}

bool CommandCatalogue::describe(juce::CommandID id, juce::ApplicationCommandInfo& info,
                                const juce::StringArray& categories,
                                const juce::String& configRepositoryHost)
{
    for (const auto& entry : entries)
    {
        if (entry.id != id)
            continue;

        auto name = translated(entry.name);
        if (id == CommandIds::configRepository && configRepositoryHost.isNotEmpty())
            name << " (" << configRepositoryHost << ")";

        info.setInfo(name, translated(entry.description), categories[entry.category], 0);
        if (entry.key != 0)
            info.addDefaultKeypress(entry.key, juce::ModifierKeys(entry.modifiers));
        return true;
    }
    return false;
}

} // namespace korvana
