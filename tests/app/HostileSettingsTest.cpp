// Settings files someone else wrote, or a bad day wrote: what the program reads from
// them, what it sets aside unread, and what it puts in range.

#include "app/ApplicationPreferences.h"
#include "app/PreferenceRanges.h"
#include "app/SettingsFileReader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace korvana
{
namespace
{
// Gives each case its own empty folder, so no settings file or set-aside copy leaks from one case
// into the next.
struct TempFolder
{
    juce::TemporaryFile temp;
    // The folder takes the unique path the temporary file names, then is made a directory.
    juce::File folder = temp.getFile();
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File settings() const { return folder.getChildFile("Korvana.settings"); }
};

juce::String settingsWith(const juce::String& values)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n" + values +
           "</PROPERTIES>\n";
}

// The text goes into the attribute unescaped, so a case can put raw entities or odd bytes in it.
juce::String value(const juce::String& name, const juce::String& text)
{
    return "  <VALUE name=\"" + name + "\" val=\"" + text + "\"/>\n";
}

/** Many small values, as a settings file grown by something gone wrong. */
juce::String manyValues(int count)
{
    juce::String values;
    // Each line like `  <VALUE name="key999" val="1"/>` is about 32 bytes, so this reserves
    // roughly the whole text up front.
    values.preallocateBytes(size_t(count) * 32);
    for (int i = 0; i < count; ++i)
        values << value("key" + juce::String(i), "1");
    return settingsWith(values);
}

struct NumberCase
{
    const char* key;
    const char* stored;
    // Otherwise the stored text as the file should hold it after loading; its double value is
    // compared, not its spelling.
    const char* loaded; // nullptr: the key is gone and its default applies
};

TEST(HostileSettings, NumericPreferencesAreLoadedInRange)
{
    // Text that is not a plain number, such as "NaN", "0.5abc" or "", removes the key. Numbers out
    // of range are clamped: minimalGestureInterval "7" becomes 2 and "-0.3" becomes 0, and
    // opennessDetection "12.8" becomes 12 and "0" becomes 1. dexterityDetection "9" and
    // hudPosition "6" are removed instead of clamped.
    const NumberCase cases[] = {
        {"minimalGestureInterval", "NaN", nullptr},
        {"minimalGestureInterval", "nan", nullptr},
        {"minimalGestureInterval", "inf", nullptr},
        {"minimalGestureInterval", "-1e999", nullptr},
        {"minimalGestureInterval", "0.5abc", nullptr},
        {"minimalGestureInterval", "", nullptr},
        {"minimalGestureInterval", "7", "2"},
        {"minimalGestureInterval", "-0.3", "0"},
        {"minimalGestureInterval", "0.25", "0.25"},
        {"minimalGestureInterval", " 1.5 ", " 1.5 "},
        {"hudTransparency", "NaN", nullptr},
        {"hudTransparency", "1e308", "1"},
        {"hudTransparency", "-4", "0"},
        {"hudTransparency", "0.7", "0.7"},
        {"opennessDetection", "0", "1"},
        {"opennessDetection", "99999999999", "40"},
        {"opennessDetection", "12.8", "12"},
        {"opennessDetection", "infinity", nullptr},
        {"dexterityDetection", "9", nullptr},
        {"dexterityDetection", "-2147483649", nullptr},
        {"dexterityDetection", "5", "5"},
        {"hudPosition", "6", nullptr},
        {"hudPosition", "NaN", nullptr},
        {"hudPosition", "3", "3"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.key) + " = '" + c.stored + "'");
        TempFolder temp;
        // firstLaunch is written beside each bad value to show that one bad key does not cost the
        // rest of the file.
        ASSERT_TRUE(temp.settings().replaceWithText(
            settingsWith(value(c.key, c.stored) + value("firstLaunch", "0"))));

        ApplicationPreferences preferences(temp.folder);
        auto& settings = preferences.getSettings();
        // A bad number is dealt with key by key; it never sets the whole file aside.
        EXPECT_EQ(preferences.getSetAsideFile(), juce::File());
        EXPECT_EQ(settings.containsKey(c.key), c.loaded != nullptr);
        if (c.loaded != nullptr)
        {
            EXPECT_DOUBLE_EQ(settings.getDoubleValue(c.key),
                             juce::String(c.loaded).getDoubleValue());
        }
        // The stored "0" reads as false; the default true would show only if the value had been
        // lost.
        EXPECT_FALSE(settings.getBoolValue("firstLaunch", true)) << "the rest is kept";
    }
}

TEST(HostileSettings, PlainNumbersAreToldApartFromTextThatOnlyStartsWithOne)
{
    // A sign, a leading dot, a trailing dot before an exponent, and spaces around the number are
    // all accepted.
    for (const char* text : {"0", "-3", "+2.5", "1e-2", "1.E5", ".5", " 4 "})
        EXPECT_TRUE(PreferenceRanges::isPlainNumber(text)) << text;
    // Empty text, a lone sign or dot, an exponent with no digits, hex, trailing text and an
    // exponent too large to hold are all refused.
    for (const char* text : {"", "-", ".", "e5", "1e", "1e+", "0x10", "3abc", "1.2.3", "NaN", "inf",
                             "1 2", "1e2222222222"})
        EXPECT_FALSE(PreferenceRanges::isPlainNumber(text)) << text;
}

struct FileCase
{
    const char* name;
    std::function<void(const juce::File&)> write;
    bool readable;
};

/** Every case but the first two would have JUCE's reader expand entities without
    limit, trust the counts of its binary format, block on a pipe, or take minutes
    over a large file. */
TEST(HostileSettings, FilesTheProgramDoesNotReadAreSetAsideUnread)
{
    const auto text = [](juce::String content)
    { return [content](const juce::File& f) { ASSERT_TRUE(f.replaceWithText(content)); }; };
    // Writes raw bytes, for content that is not valid UTF-8 text or has a binary header.
    const auto bytes = [](std::string content)
    {
        return [content](const juce::File& f)
        { ASSERT_TRUE(f.replaceWithData(content.data(), content.size())); };
    };

    // Exactly maxEntries values are still read, while one more is set aside. The megabyte case
    // holds a single value of 1,100,000 characters.
    const FileCase cases[] = {
        {"our own format", text(settingsWith(value("hudPosition", "2"))), true},
        {"a thousand values", text(manyValues(SettingsFileReader::maxEntries)), true},
        {"more values than any settings file holds",
         text(manyValues(SettingsFileReader::maxEntries + 1)), false},
        {"larger than a megabyte",
         text(settingsWith(value("recentFiles", juce::String::repeatedString("x", 1100000)))),
         false},
        {"nested entities",
         text("<?xml version=\"1.0\"?>\n<!DOCTYPE PROPERTIES [\n<!ENTITY a \"aaaaaaaaaa\">\n"
              "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
              "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n]>\n"
              "<PROPERTIES><VALUE name=\"recentFiles\" val=\"&c;\"/></PROPERTIES>\n"),
         false},
        {"an external entity",
         text("<!DOCTYPE PROPERTIES [<!ENTITY x SYSTEM \"/etc/hostname\">]>"
              "<PROPERTIES><VALUE name=\"recentFiles\" val=\"&x;\"/></PROPERTIES>"),
         false},
        {"a bare doctype", text("<!DOCTYPE PROPERTIES><PROPERTIES/>"), false},
        {"thousands of distinct attribute names",
         [](const juce::File& f)
         {
             juce::String names;
             for (int i = 0; i < 5000; ++i)
                 names << " n" << i << "=\"\"";
             ASSERT_TRUE(f.replaceWithText(settingsWith("<VALUE name=\"a\"" + names + "/>")));
         },
         false},
        // JUCE's binary format: a count of two billion values and nothing after it.
        {"binary", bytes(std::string("PROP") + "\xff\xff\xff\x7f"), false},
        {"compressed binary", bytes(std::string("CPRP") + "\x1f\x8b\x08\x00"), false},
        {"another root", text("<KEYMAPPINGS/>"), false},
        {"not UTF-8", bytes("<PROPERTIES><VALUE name=\"a\" val=\"\xff\"/></PROPERTIES>"), false},
        {"a pipe",
         [](const juce::File& f) { ASSERT_EQ(mkfifo(f.getFullPathName().toRawUTF8(), 0600), 0); },
         false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        c.write(temp.settings());
        // Taken before the preferences are built, to check that the set-aside copy is the original
        // file moved unchanged.
        const auto before = temp.settings().getSize();

        ApplicationPreferences preferences(temp.folder);
        // A refused file is moved to this name beside it.
        const auto aside = temp.folder.getChildFile("Korvana.settings.bad");
        if (c.readable)
        {
            EXPECT_EQ(preferences.getSetAsideFile(), juce::File());
            EXPECT_FALSE(aside.exists());
        }
        else
        {
            EXPECT_EQ(preferences.getSetAsideFile(), aside);
            EXPECT_EQ(aside.getSize(), before) << "kept as it was";
            // Nothing from a refused file is loaded; the settings start empty.
            EXPECT_EQ(preferences.getSettings().getAllProperties().size(), 0);
        }
    }
}

TEST(HostileSettings, AnUnreadableFileThatCannotBeMovedIsNeitherReadNorOverwritten)
{
    TempFolder temp;
    // A doctype alone makes the file unreadable, as in the bare doctype case above.
    ASSERT_TRUE(temp.settings().replaceWithText(settingsWith("<!DOCTYPE x>")));
    const auto content = temp.settings().loadFileAsString();
    // Where it would go is taken by a folder that is not empty.
    const auto blocker = temp.folder.getChildFile("Korvana.settings.bad");
    // Creating a file inside makes the .bad path a folder that is not empty, so the move cannot
    // take its place.
    ASSERT_TRUE(blocker.getChildFile("inside").create().wasOk());
    {
        ApplicationPreferences preferences(temp.folder);
        EXPECT_EQ(preferences.getSettings().getAllProperties().size(), 0);
        // A changed value gives the preferences something to write when they are destroyed at the
        // closing brace.
        preferences.getSettings().setValue("hudPosition", 4);
    }
    // The unread file is still byte for byte as it was.
    EXPECT_EQ(temp.settings().loadFileAsString(), content);
}

TEST(HostileSettings, ValuesComeBackAsJuceReadsThem)
{
    // Mixes a plain value, one with an empty name, one whose value is an element, and one holding
    // the character reference &#10;.
    const auto file = settingsWith(value("hudPosition", "2") + value("", "nameless") +
                                   "  <VALUE name=\"keyMappings\"><KEYMAPPINGS basedOnDefaults="
                                   "\"1\"/></VALUE>\n" +
                                   value("recentFiles", "/a.kvn&#10;/b.kvn"))
                          .toStdString();
    SettingsFileReader::Entries entries;
    ASSERT_TRUE(SettingsFileReader::read(file.data(), file.size(), entries));
    // The nameless value is dropped, the element comes back as its XML text, and &#10; comes back
    // as a newline.
    const SettingsFileReader::Entries expected = {
        {"hudPosition", "2"},
        {"keyMappings", "<KEYMAPPINGS basedOnDefaults=\"1\"/>"},
        {"recentFiles", "/a.kvn\n/b.kvn"},
    };
    EXPECT_EQ(entries, expected);
}

TEST(HostileSettings, AValueMixingTextAndElementsIsRefusedNotWrittenOutAgain)
{
    // Text followed by an element: JUCE's one-line writer would write a null line
    // ending there and crash the program at start.
    for (const char* inner :
         {"<a>text<b><c/></b></a>", "text<b><c/></b>", "<a><b/>text<c x=\"1\"><d/></c></a>"})
    {
        SCOPED_TRACE(inner);
        const auto file = settingsWith(value("hudPosition", "2") + "  <VALUE name=\"odd\">" +
                                       inner + "</VALUE>\n")
                              .toStdString();
        SettingsFileReader::Entries entries;
        // Each of these inner contents puts text beside an element, so read refuses the whole
        // file.
        EXPECT_FALSE(SettingsFileReader::read(file.data(), file.size(), entries));
    }
}

} // namespace
} // namespace korvana
