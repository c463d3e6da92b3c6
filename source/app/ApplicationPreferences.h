#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_extra/juce_gui_extra.h>

namespace korvana
{

/** The application-wide preferences: one settings file and the recently opened
    documents. Construction loads them, destruction saves them.

    The file is $XDG_CONFIG_HOME/Korvana/Korvana.settings (~/.config/Korvana when the
    variable is unset or not an absolute path). A file that exists but cannot be read
    as settings is moved aside to Korvana.settings.bad before anything could overwrite
    it, and the program starts from the defaults. */
class ApplicationPreferences
{
public:
    static constexpr int maxRecentFiles = 10;

    /** @param folder where the settings file lives; a default File means the XDG folder */
    explicit ApplicationPreferences(const juce::File& folder = {});
    ~ApplicationPreferences();

    /** $XDG_CONFIG_HOME/Korvana, or ~/.config/Korvana. */
    static juce::File getDefaultFolder();
    static juce::PropertiesFile::Options getOptions();

    juce::PropertiesFile& getSettings() noexcept { return *files.getFirst(); }
    juce::RecentlyOpenedFilesList& getRecentFiles() noexcept { return recentFiles; }

    /** Writes the recent files and the changed key mappings (when a command manager
        is given) into the settings, then saves the file if it changed. */
    bool save(juce::ApplicationCommandManager* commandManager = nullptr);

    enum GuiLanguage
    {
        english = 0,
        korean = 1
    };

    /** The interface language: "selectedGuiLanguage" when it is exactly "English" or
        "Korean", otherwise the system's (Korean when the language part of
        systemLanguage, such as "ko-KR", is "ko" or "kor"). Removes the obsolete
        "guiLanguage" key. */
    static int getGuiLanguage(juce::PropertySet& settings, const juce::String& systemLanguage);

    /** "Automatic" while no language is chosen, else "Korean" or "English". */
    static juce::String getGuiLanguageName(juce::PropertySet& settings,
                                           const juce::String& systemLanguage);

    /** Where an unreadable settings file was moved at start-up, or a default File. */
    const juce::File& getSetAsideFile() const noexcept { return setAsideFile; }

private:
    juce::RecentlyOpenedFilesList recentFiles;
    juce::OwnedArray<juce::PropertiesFile> files;
    juce::File setAsideFile;

    JUCE_DECLARE_NON_COPYABLE(ApplicationPreferences)
};

} // namespace korvana
