#include "app/ApplicationPreferences.h"

#include "app/PreferenceRanges.h"
#include "app/SettingsFileReader.h"

#include <iostream>

namespace korvana
{

namespace
{
/** Moves a settings file that the program does not read (not its format, too large,
    declaring entities, ...) out of the way before JUCE's reader sees it, so that the
    first save does not overwrite what the user had. Returns where it went; sets
    stuck when such a file could not be moved. */
juce::File setAsideIfUnreadable(const juce::File& file, bool& stuck)
{
    stuck = false;
    if (!file.existsAsFile())
        return {};

    SettingsFileReader::Entries entries;
    if (SettingsFileReader::read(file, entries))
        return {};

    const auto aside = file.getSiblingFile(file.getFileName() + ".bad");
    aside.deleteFile();
    if (!file.moveFileTo(aside))
    {
        stuck = true;
        return {};
    }
    return aside;
}
} // namespace

ApplicationPreferences::ApplicationPreferences(const juce::File& folder)
{
    const auto options = getOptions();
    const auto directory = folder == juce::File() ? getDefaultFolder() : folder;
    const auto file =
        directory.getChildFile(options.applicationName + "." + options.filenameSuffix);

    bool stuck = false;
    setAsideFile = setAsideIfUnreadable(file, stuck);
    // An unreadable file that cannot be moved is neither read nor overwritten: the
    // program runs on its defaults without a file.
    files.add(new juce::PropertiesFile(stuck ? juce::File() : file, options));
    const auto corrected = PreferenceRanges::apply(getSettings());
    if (!corrected.isEmpty())
        std::cerr << "korvana: settings out of range were corrected: "
                  << corrected.joinIntoString(", ") << '\n';

    recentFiles.setMaxNumberOfItems(maxRecentFiles);
    recentFiles.restoreFromString(getSettings().getValue("recentFiles"));
    recentFiles.removeNonExistentFiles();
}

ApplicationPreferences::~ApplicationPreferences()
{
    save();
}

juce::File ApplicationPreferences::getDefaultFolder()
{
    const auto configHome = juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {});
    const auto base =
        configHome.startsWithChar('/') ? juce::File(configHome) : juce::File("~/.config");
    return base.getChildFile("Korvana");
}

juce::PropertiesFile::Options ApplicationPreferences::getOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Korvana";
    options.folderName = "Korvana";
    options.osxLibrarySubFolder = "Application Support";
    options.filenameSuffix = "settings";
    return options;
}

int ApplicationPreferences::getGuiLanguage(juce::PropertySet& settings,
                                           const juce::String& systemLanguage)
{
    settings.removeValue("guiLanguage");

    const auto selected = settings.getValue("selectedGuiLanguage");
    if (selected == "Korean")
        return korean;
    if (selected == "English")
        return english;

    const auto language = systemLanguage.upToFirstOccurrenceOf("-", false, false)
                              .upToFirstOccurrenceOf("_", false, false);
    return language == "ko" || language == "kor" ? korean : english;
}

juce::String ApplicationPreferences::getGuiLanguageName(juce::PropertySet& settings,
                                                        const juce::String& systemLanguage)
{
    const auto selected = settings.getValue("selectedGuiLanguage");
    if (!settings.containsKey("selectedGuiLanguage") || selected == "Automatic")
        return "Automatic";
    return getGuiLanguage(settings, systemLanguage) == korean ? "Korean" : "English";
}

bool ApplicationPreferences::save(juce::ApplicationCommandManager* commandManager)
{
    auto& settings = getSettings();
    settings.setValue("recentFiles", recentFiles.toString());
    settings.removeValue("keyMappings");
    if (commandManager != nullptr)
        if (auto mappings = commandManager->getKeyMappings()->createXml(true))
            settings.setValue("keyMappings", mappings.get());
    return settings.saveIfNeeded();
}

} // namespace korvana
