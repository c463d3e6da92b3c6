#pragma once

#include <juce_core/juce_core.h>

namespace korvana
{

/** Starting Korvana when the user logs in, as Linux desktops do it: an XDG
    autostart entry, $XDG_CONFIG_HOME/autostart/korvana.desktop (~/.config when the
    variable is unset or not an absolute path), whose Exec line names the running
    executable's absolute path. The state lives only in that file: the program is a
    login item while the file exists and is neither hidden (Hidden=true) nor
    switched off for GNOME (X-GNOME-Autostart-enabled=false). */
class LoginItem
{
public:
    /** The user's autostart folder and the running executable. */
    LoginItem();

    /** Another autostart folder and executable (tests). */
    LoginItem(juce::File autostartFolder, juce::File executable);

    /** Whether the program starts at login; a file that cannot be read counts as
        not. */
    bool isLoginItem() const;

    /** Writes the autostart entry, or removes it. A change that cannot be made
        leaves things as they were; the result says whether it was made. */
    bool setLoginItem(bool shouldStartAtLogin);

    /** The autostart entry's file. */
    juce::File getEntryFile() const;

    /** The autostart entry's text for the executable. */
    static juce::String createEntry(const juce::File& executable);

    /** The executable's path as one argument of a desktop entry's Exec key:
        quoted, with the characters that quoting requires escaped, and then escaped
        as the key's string value requires ("%" doubled, "\\" doubled). */
    static juce::String quoteExecArgument(const juce::String& path);

    /** The user's autostart folder from the environment. */
    static juce::File defaultAutostartFolder();

private:
    juce::File autostartFolder;
    juce::File executable;
};

} // namespace korvana
