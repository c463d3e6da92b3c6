/*
 * Keeps the program's autostart state as a desktop file in an autostart folder. setLoginItem
 * writes the text from createEntry, with the executable path passed through quoteExecArgument, or
 * it deletes the file. isLoginItem reads the file back line by line through readKey. The folder
 * and the executable are fixed at construction, so tests can point both elsewhere. No state is
 * kept beyond the file itself.
 */
#include "app/LoginItem.h"

namespace korvana
{
namespace
{
constexpr const char* entryName = "korvana.desktop";

/** The value of key in the [Desktop Entry] group, or empty. */
juce::String readKey(const juce::StringArray& lines, const juce::String& key)
{
    // Keys count only inside the [Desktop Entry] group. Each group header resets this flag, so the
    // same key in a later group such as [Desktop Action x] is ignored.
    bool inMainGroup = false;
    for (const auto& rawLine : lines)
    {
        const auto line = rawLine.trim();
        if (line.startsWithChar('['))
        {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup || line.startsWithChar('#'))
            continue;

        const auto equals = line.indexOfChar('=');
        // equals > 0 skips a line that starts with '='. The key is compared after trimming
        // trailing spaces, so "Hidden = true" yields "true". The first match in the group wins.
        if (equals > 0 && line.substring(0, equals).trimEnd() == key)
            return line.substring(equals + 1).trimStart();
    }
    return {};
}
} // namespace

LoginItem::LoginItem()
    : LoginItem(defaultAutostartFolder(),
                juce::File::getSpecialLocation(juce::File::currentExecutableFile))
{
}

LoginItem::LoginItem(juce::File autostartFolderToUse, juce::File executableToUse)
    : autostartFolder(std::move(autostartFolderToUse))
    , executable(std::move(executableToUse))
{
}

juce::File LoginItem::defaultAutostartFolder()
{
    // An unset variable reads as the empty default, which fails the '/' test below just as a
    // relative path does.
    const auto configHome = juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {});
    // The base directory specification ignores relative paths.
    const auto base =
        configHome.startsWithChar('/') ? juce::File(configHome) : juce::File("~/.config");
    return base.getChildFile("autostart");
}

juce::File LoginItem::getEntryFile() const
{
    return autostartFolder.getChildFile(entryName);
}

bool LoginItem::isLoginItem() const
{
    const auto file = getEntryFile();
    if (!file.existsAsFile())
        return false;

    juce::StringArray lines;
    file.readLines(lines);
    if (readKey(lines, "Type").isEmpty())
        return false; // unreadable, or not a desktop entry
    // An entry counts as on unless it is switched off with the exact, case-sensitive strings, so
    // Hidden=True still counts as on.
    return readKey(lines, "Hidden") != "true" &&
           readKey(lines, "X-GNOME-Autostart-enabled") != "false";
}

bool LoginItem::setLoginItem(bool shouldStartAtLogin)
{
    const auto file = getEntryFile();
    if (!shouldStartAtLogin)
        return !file.exists() || file.deleteFile();

    // createDirectory also succeeds when the folder already exists. The entry is written without
    // Unicode header bytes and with "\n" line endings.
    return autostartFolder.createDirectory() &&
           file.replaceWithText(createEntry(executable), false, false, "\n");
}

juce::String LoginItem::quoteExecArgument(const juce::String& path)
{
    // Inside double quotes a backslash escapes '"', '`', '$' and '\'.
    juce::String quoted("\"");
    for (const auto c : path)
    {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted << '\\';
        quoted << juce::String::charToString(c);
    }
    // Example: /opt/a"b is quoted as "/opt/a\"b", and the key escaping then doubles that backslash
    // to give "/opt/a\\"b". Backslashes are doubled before \n, \t and \r are added, so those new
    // escapes are not doubled in turn.
    quoted << '"';

    // Then the key's value: a backslash is written "\\", a line break "\n", a
    // tab "\t", a carriage return "\r"; a literal '%' is "%%".
    return quoted.replace("\\", "\\\\")
        .replace("\n", "\\n")
        .replace("\t", "\\t")
        .replace("\r", "\\r")
        .replace("%", "%%");
}

juce::String LoginItem::createEntry(const juce::File& executableToStart)
{
    juce::String entry;
    // Only the Exec line varies. The autostart key is written as true, so isLoginItem reads a
    // fresh entry as on.
    entry << "[Desktop Entry]\n"
          << "Type=Application\n"
          << "Name=Korvana\n"
          << "Comment=Turns hand gestures into keyboard and mouse input\n"
          << "Exec=" << quoteExecArgument(executableToStart.getFullPathName()) << "\n"
          << "Icon=korvana\n"
          << "Terminal=false\n"
          << "X-GNOME-Autostart-enabled=true\n";
    return entry;
}

} // namespace korvana
