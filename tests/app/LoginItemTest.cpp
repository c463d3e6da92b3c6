/*
 * These tests cover LoginItem, which writes, reads and removes an autostart desktop entry for the
 * program. Each test works in its own temp folder. When desktop-file-validate is on PATH, the
 * entries written are also checked by it. The cases cover switching on and off repeatedly, how
 * Exec quotes paths, entries that must not count, an autostart folder that cannot be made, and the
 * default folder taken from XDG_CONFIG_HOME.
 */
#include "app/LoginItem.h"
#include "actions/platform/Launcher.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{

class LoginItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile("korvana-config");
        // createTempFile only names the path; createDirectory must then make it.
        ASSERT_TRUE(folder.createDirectory());
    }
    void TearDown() override { folder.deleteRecursively(); }

    /** desktop-file-validate's verdict on a file: empty when it passes. */
    static juce::String validate(const juce::File& file)
    {
        juce::ChildProcess validator;
        // If the validator cannot start, a message is returned so the test fails with that text
        // instead of passing.
        if (!validator.start(juce::StringArray{"desktop-file-validate", file.getFullPathName()}))
            return "could not start desktop-file-validate";
        const auto output = validator.readAllProcessOutput();
        // A file passes only with exit code 0 and no output. Warnings printed with exit code 0
        // come back as the verdict and fail the comparison.
        return validator.getExitCode() == 0 && output.trim().isEmpty() ? juce::String() : output;
    }

    juce::File folder;
};

TEST_F(LoginItemTest, WritesARecognisedValidEntryAndRemovesIt)
{
    const auto autostart = folder.getChildFile("autostart"); // created when needed
    // A path with a space makes the Exec line depend on quoting.
    const juce::File executable("/opt/Korvana Apps/bin/korvana");
    LoginItem item(autostart, executable);

    EXPECT_FALSE(item.isLoginItem());
    ASSERT_TRUE(item.setLoginItem(true));
    EXPECT_TRUE(item.isLoginItem());
    // The entry is named korvana.desktop inside the given folder.
    EXPECT_EQ(item.getEntryFile(), autostart.getChildFile("korvana.desktop"));

    const auto text = item.getEntryFile().loadFileAsString();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nExec=\"/opt/Korvana Apps/bin/korvana\"\n")) << text;
    EXPECT_TRUE(text.contains("\nType=Application\n"));

    if (Launcher::findOnPath("desktop-file-validate").isNotEmpty())
    {
        EXPECT_EQ(validate(item.getEntryFile()), "");
    }

    // Turning it on twice, then off twice, leaves things as they were.
    ASSERT_TRUE(item.setLoginItem(true));
    EXPECT_TRUE(item.isLoginItem());
    ASSERT_TRUE(item.setLoginItem(false));
    EXPECT_FALSE(item.isLoginItem());
    EXPECT_FALSE(item.getEntryFile().exists());
    // Switching off when nothing is there still reports success.
    EXPECT_TRUE(item.setLoginItem(false));
}

TEST_F(LoginItemTest, ExecQuotesEveryPathAsTheDesktopEntryFormatRequires)
{
    struct Case
    {
        const char* path;
        const char* exec;
    };
    // Each path is wrapped in double quotes, % is doubled, and ", $ and ` each get a backslash. A
    // backslash is doubled, and then every backslash is doubled again for the entry's string
    // escaping. That gives \\" for a quote and four backslashes for one. Characters like ; & | #
    // and non-ASCII bytes pass unchanged inside the quotes.
    const Case cases[] = {
        {"/usr/bin/korvana", R"("/usr/bin/korvana")"},
        {"/home/a b/korvana", R"("/home/a b/korvana")"},
        {"/x/100%/korvana", R"("/x/100%%/korvana")"},
        {"/x/\"q\"/korvana", R"("/x/\\"q\\"/korvana")"},
        {"/x/$HOME/`id`/korvana", R"("/x/\\$HOME/\\`id\\`/korvana")"},
        {"/x/back\\slash/korvana", R"("/x/back\\\\slash/korvana")"},
        {"/x/semi;colon&amp|pipe#hash/korvana", R"("/x/semi;colon&amp|pipe#hash/korvana")"},
        {"/x/k\xc3\xb6rvana/korvana", "\"/x/k\xc3\xb6rvana/korvana\""},
    };
    for (const auto& c : cases)
    {
        const auto path = juce::String::fromUTF8(c.path);
        EXPECT_EQ(LoginItem::quoteExecArgument(path), juce::String::fromUTF8(c.exec)) << c.path;

        if (Launcher::findOnPath("desktop-file-validate").isEmpty())
            continue;
        const auto entry = folder.getChildFile("korvana.desktop");
        // The entry is written with "\n" line endings so each case is validated as a real file.
        ASSERT_TRUE(
            entry.replaceWithText(LoginItem::createEntry(juce::File(path)), false, false, "\n"));
        EXPECT_EQ(validate(entry), "") << c.path;
    }
}

TEST_F(LoginItemTest, HiddenDisabledOrForeignEntriesDoNotCount)
{
    LoginItem item(folder, juce::File("/usr/bin/korvana"));
    const auto entry = item.getEntryFile();
    const auto base = LoginItem::createEntry(juce::File("/usr/bin/korvana"));

    // Hidden=true disables the entry. So does X-GNOME-Autostart-enabled=false, which the base
    // entry must contain as true for the replace to take effect. Hidden in another group does not
    // count. Text without a [Desktop Entry] group, and an empty file, are not login items.
    const std::pair<juce::String, bool> cases[] = {
        {base, true},
        {base + "Hidden=true\n", false},
        {base + "Hidden=false\n", true},
        {base.replace("X-GNOME-Autostart-enabled=true", "X-GNOME-Autostart-enabled=false"), false},
        {"[Other Group]\nHidden=true\n[Desktop Entry]\nType=Application\nExec=korvana\n", true},
        {"not a desktop entry at all", false},
        {"", false},
    };
    for (const auto& [text, expected] : cases)
    {
        ASSERT_TRUE(entry.replaceWithText(text));
        EXPECT_EQ(item.isLoginItem(), expected) << text;
    }

    // Switching on rewrites a hidden entry so that it counts again.
    ASSERT_TRUE(entry.replaceWithText(base + "Hidden=true\n"));
    // Switching on over a hidden entry must rewrite it rather than keep the existing file.
    ASSERT_TRUE(item.setLoginItem(true));
    EXPECT_TRUE(item.isLoginItem());
}

TEST_F(LoginItemTest, AnAutostartFolderThatCannotBeMadeIsNoLoginItem)
{
    // A plain file stands where the autostart folder's parent should be, so that folder cannot be
    // created.
    const auto blocker = folder.getChildFile("file");
    ASSERT_TRUE(blocker.replaceWithText("in the way"));
    LoginItem item(blocker.getChildFile("autostart"), juce::File("/usr/bin/korvana"));
    EXPECT_FALSE(item.setLoginItem(true));
    EXPECT_FALSE(item.isLoginItem());
}

TEST(LoginItemFolderTest, FollowsXdgConfigHome)
{
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    // The old value is copied, since setenv may invalidate the pointer getenv returned.
    const std::string saved = previous != nullptr ? previous : "";

    setenv("XDG_CONFIG_HOME", "/tmp/korvana-config-home", 1);
    EXPECT_EQ(LoginItem::defaultAutostartFolder(),
              juce::File("/tmp/korvana-config-home/autostart"));
    // A relative value is ignored, and the default falls back to ~/.config/autostart, as when the
    // variable is unset.
    setenv("XDG_CONFIG_HOME", "relative/path", 1); // ignored: not absolute
    EXPECT_EQ(LoginItem::defaultAutostartFolder(), juce::File("~/.config/autostart"));
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(LoginItem::defaultAutostartFolder(), juce::File("~/.config/autostart"));

    // The variable is restored only if it was set before; otherwise it stays unset.
    if (previous != nullptr)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

} // namespace
} // namespace korvana
