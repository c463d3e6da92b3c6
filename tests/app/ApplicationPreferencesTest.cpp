/*
 * Tests for ApplicationPreferences: where its settings folder comes from the environment, that
 * values written through it are saved and read back, that an unreadable file is moved aside rather
 * than overwritten, how the recent files list is trimmed, and how the GUI language is chosen.
 * ScopedEnvironment and TempFolder give each test its own XDG_CONFIG_HOME value or folder and undo
 * that when they go out of scope, so no test leaves the process environment or the disk changed
 * for the next.
 */
#include "app/ApplicationPreferences.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace korvana
{
namespace
{
// Sets or removes one environment variable for its lifetime; on destruction a value that existed
// before is put back, and a variable that did not exist is removed again.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* nameToSet, const char* value)
        : name(nameToSet)
    {
        // The old value is copied into a string because the pointer getenv returns may no longer
        // be valid after the setenv below.
        if (const char* old = std::getenv(name))
            previous = old;
        // A null value means the variable is to be absent, which is how the cases below test the
        // unset fallback.
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    ~ScopedEnvironment()
    {
        if (previous.has_value())
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Not copied, so the pointed-to name must stay valid until the destructor runs.
    const char* name;
    std::optional<std::string> previous;
};

// A fresh directory made at a temporary file's unused path and deleted, with everything in it,
// when the test ends.
struct TempFolder
{
    juce::TemporaryFile temp;
    // Relies on temp being declared first, so it is constructed before this initialiser reads its
    // path.
    juce::File folder = temp.getFile();
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
};
} // namespace

TEST(ApplicationPreferencesTest, SettingsFolderFollowsXdgConfigHome)
{
    const auto home = juce::File("~").getFullPathName();
    struct Case
    {
        const char* value;
        juce::String expected;
    };
    // Only an absolute value is used, with Korvana appended; unset, empty, relative and tilde
    // values all fall back to ~/.config/Korvana.
    const Case cases[] = {
        {"/tmp/korvana-config", "/tmp/korvana-config/Korvana"},
        {nullptr, home + "/.config/Korvana"},
        {"", home + "/.config/Korvana"},
        {"relative/config", home + "/.config/Korvana"},
        {"~/elsewhere", home + "/.config/Korvana"},
    };
    for (const auto& c : cases)
    {
        // Declared inside the loop so each case restores the variable before the next case sets
        // it.
        const ScopedEnvironment env("XDG_CONFIG_HOME", c.value);
        EXPECT_EQ(ApplicationPreferences::getDefaultFolder().getFullPathName(), c.expected)
            << (c.value != nullptr ? c.value : "(unset)");
    }
}

TEST(ApplicationPreferencesTest, SavesIntoTheXdgFolderAndReadsBack)
{
    TempFolder temp;
    const ScopedEnvironment env("XDG_CONFIG_HOME", temp.folder.getFullPathName().toRawUTF8());
    {
        // These preferences are destroyed at the end of the block, and the checks after it read
        // the file, so the values must be on disk by then.
        ApplicationPreferences preferences;
        preferences.getSettings().setValue("hudPosition", 3);
        preferences.getSettings().setValue("minimalGestureInterval", 0.25);
    }
    const auto file = temp.folder.getChildFile("Korvana/Korvana.settings");
    ASSERT_TRUE(file.existsAsFile());
    EXPECT_TRUE(file.loadFileAsString().contains("hudPosition"));

    ApplicationPreferences again;
    EXPECT_EQ(again.getSettings().getIntValue("hudPosition"), 3);
    EXPECT_DOUBLE_EQ(again.getSettings().getDoubleValue("minimalGestureInterval"), 0.25);
    // A default File means nothing was set aside on a clean load.
    EXPECT_EQ(again.getSetAsideFile(), juce::File());
}

TEST(ApplicationPreferencesTest, AnUnreadableSettingsFileIsKeptAsideNotOverwritten)
{
    TempFolder temp;
    const auto file = temp.folder.getChildFile("Korvana.settings");
    // A truncated XML document, so loading it fails instead of giving an empty set.
    const juce::String garbage =
        "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"hudPosition\" va";
    ASSERT_TRUE(file.replaceWithText(garbage));
    {
        ApplicationPreferences preferences(temp.folder);
        // The bad file is renamed in its folder by appending .bad, and the settings start from
        // defaults.
        EXPECT_EQ(preferences.getSetAsideFile(), temp.folder.getChildFile("Korvana.settings.bad"));
        EXPECT_EQ(preferences.getSettings().getIntValue("hudPosition", 0), 0);
        preferences.getSettings().setValue("hudPosition", 2);
    }
    // The set-aside file keeps the original text, while the save at the end of the block wrote a
    // fresh file under the usual name.
    EXPECT_EQ(temp.folder.getChildFile("Korvana.settings.bad").loadFileAsString(), garbage);
    EXPECT_TRUE(file.loadFileAsString().contains("hudPosition"));

    // The new file reads fine: nothing is moved aside the next time.
    ApplicationPreferences again(temp.folder);
    EXPECT_EQ(again.getSetAsideFile(), juce::File());
    EXPECT_EQ(again.getSettings().getIntValue("hudPosition"), 2);
}

TEST(ApplicationPreferencesTest, RecentFilesDropMissingOnesAndKeepTen)
{
    TempFolder temp;
    juce::StringArray paths;
    for (int i = 0; i < 12; ++i)
    {
        const auto doc = temp.folder.getChildFile("doc" + juce::String(i) + ".kvn");
        doc.replaceWithText("x");
        paths.add(doc.getFullPathName());
    }
    // Thirteen entries now: doc0, the missing gone.kvn, then doc1 to doc11.
    paths.insert(1, temp.folder.getChildFile("gone.kvn").getFullPathName());
    {
        juce::PropertiesFile file(temp.folder.getChildFile("Korvana.settings"),
                                  ApplicationPreferences::getOptions());
        file.setValue("recentFiles", paths.joinIntoString("\n"));
        ASSERT_TRUE(file.save());
    }
    ApplicationPreferences preferences(temp.folder);
    auto& recent = preferences.getRecentFiles();
    // Only the first ten stored entries are kept (doc0, gone.kvn, doc1 to doc8); dropping the
    // missing one leaves nine, in stored order.
    ASSERT_EQ(recent.getNumFiles(), 9); // ten were restored, one of them is gone
    EXPECT_EQ(recent.getFile(0).getFileName(), "doc0.kvn");
    EXPECT_EQ(recent.getFile(1).getFileName(), "doc1.kvn");
}

TEST(ApplicationPreferencesTest, GuiLanguageFromTheChoiceOrTheSystem)
{
    struct Case
    {
        const char* selected; // nullptr: absent
        const char* system;
        int language;
        const char* name;
    };
    // A stored choice is matched case-sensitively: lowercase korean is no choice, so the system
    // decides and the name reports that language. With no choice, or Automatic, the system tag
    // decides and the name is Automatic; ko, kor, ko-KR and ko_KR mean Korean, but kok-IN does
    // not.
    const Case cases[] = {
        {"Korean", "en-US", ApplicationPreferences::korean, "Korean"},
        {"English", "ko-KR", ApplicationPreferences::english, "English"},
        {"korean", "en-GB", ApplicationPreferences::english, "English"},
        {"korean", "ko-KR", ApplicationPreferences::korean, "Korean"},
        {nullptr, "ko", ApplicationPreferences::korean, "Automatic"},
        {nullptr, "ko-KR", ApplicationPreferences::korean, "Automatic"},
        {nullptr, "kor", ApplicationPreferences::korean, "Automatic"},
        {nullptr, "ko_KR", ApplicationPreferences::korean, "Automatic"},
        {nullptr, "en-US", ApplicationPreferences::english, "Automatic"},
        {nullptr, "kok-IN", ApplicationPreferences::english, "Automatic"},
        {"Automatic", "ko-KR", ApplicationPreferences::korean, "Automatic"},
    };
    for (const auto& c : cases)
    {
        juce::PropertySet settings;
        // A value under the obsolete key, which the calls must remove from the set they are given.
        settings.setValue("guiLanguage", "obsolete");
        if (c.selected != nullptr)
            settings.setValue("selectedGuiLanguage", c.selected);
        EXPECT_EQ(ApplicationPreferences::getGuiLanguage(settings, c.system), c.language)
            << (c.selected ? c.selected : "(absent)") << " / " << c.system;
        EXPECT_EQ(ApplicationPreferences::getGuiLanguageName(settings, c.system), c.name);
        EXPECT_FALSE(settings.containsKey("guiLanguage"));
    }
}

} // namespace korvana
