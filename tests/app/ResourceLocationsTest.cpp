/*
 * Checks that ResourceLocations turns files into percent-escaped file URLs that JUCE reads back to
 * the same file. It also checks that the share/korvana folder is found beside an installed bin
 * executable, and that Korean help pages are chosen only when they exist on disk, otherwise the
 * English ones. A build run from the source tree must find every resource there, and its Korean
 * table must translate the tray menu.
 */
#include "app/ResourceLocations.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{

TEST(ResourceLocationsTest, FileUrlsKeepEveryCharacterOfThePath)
{
    // Each pair is a path and its exact URL: space, '#', '%', '?', '&', '=', ';' and non-ASCII
    // bytes are escaped (e.g. "a b" gives "a%20b", '%' gives "%25"), so no part of a path reads as
    // a fragment, query or escape.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/share/korvana/help/index.html", "file:///usr/share/korvana/help/index.html"},
        {"/home/a b/index.html", "file:///home/a%20b/index.html"},
        {"/x/#1/%2/?3/index.html", "file:///x/%231/%252/%3F3/index.html"},
        {"/x/k\xc3\xb6r/index.html", "file:///x/k%C3%B6r/index.html"},
        {"/x/a&b=c;d/index.html", "file:///x/a%26b%3Dc%3Bd/index.html"},
    };
    for (const auto& [path, url] : cases)
    {
        // fromUTF8 keeps a multi-byte sequence as one character, which the URL then escapes byte
        // by byte.
        const juce::File file(juce::String::fromUTF8(path));
        EXPECT_EQ(ResourceLocations::toFileUrlString(file), url);
        // JUCE reads the address back to the same file.
        EXPECT_EQ(ResourceLocations::toFileUrl(file).getLocalFile(), file) << path;
    }

    // The second argument becomes the fragment after '#'.
    EXPECT_EQ(ResourceLocations::toFileUrlString(juce::File("/h/index.html"), "hot-keys"),
              "file:///h/index.html#hot-keys");
    EXPECT_EQ(ResourceLocations::toFileUrlString(juce::File()), "");
}

TEST(ResourceLocationsTest, InstalledResourcesBesideBinComeFirst)
{
    // Only a unique name is made here; the createDirectory call below builds the folders beneath
    // it.
    const auto prefix = juce::File::createTempFile("korvana-prefix");
    const auto share = prefix.getChildFile("share/korvana");
    ASSERT_TRUE(share.getChildFile("help/ko").createDirectory());
    ASSERT_TRUE(share.getChildFile("help/index.html").replaceWithText("<html></html>"));

    // The executable is never created, so findFolder works from its path alone, from prefix/bin to
    // prefix/share/korvana.
    const auto executable = prefix.getChildFile("bin/korvana");
    EXPECT_EQ(ResourceLocations::findFolder(executable), share);

    const ResourceLocations resources(share);
    EXPECT_EQ(resources.getHelpIndex(ResourceLocations::english),
              share.getChildFile("help/index.html"));
    // Without the Korean page the English one is shown.
    EXPECT_EQ(resources.getHelpIndex(ResourceLocations::korean),
              share.getChildFile("help/index.html"));
    // The page is made after the object was built, yet the answer changes, so each call looks at
    // the disk.
    ASSERT_TRUE(share.getChildFile("help/ko/index.html").replaceWithText("<html></html>"));
    EXPECT_EQ(resources.getHelpIndex(ResourceLocations::korean),
              share.getChildFile("help/ko/index.html"));
    // Release notes fall back to English the same way.
    EXPECT_EQ(resources.getReleaseNotes(ResourceLocations::korean),
              share.getChildFile("help/release_notes.html"));
    ASSERT_TRUE(share.getChildFile("help/ko/release_notes.html").replaceWithText("<html></html>"));
    EXPECT_EQ(resources.getReleaseNotes(ResourceLocations::korean),
              share.getChildFile("help/ko/release_notes.html"));
    EXPECT_EQ(resources.getReleaseNotes(ResourceLocations::english),
              share.getChildFile("help/release_notes.html"));
    EXPECT_EQ(resources.getKoreanTranslation(),
              share.getChildFile("translations/korvana_trans_ko.txt"));
    // The "hud" fragment is dropped by getLocalFile, so the plain page compares equal.
    EXPECT_EQ(resources.getHelpIndexUrl(ResourceLocations::english, "hud").getLocalFile(),
              share.getChildFile("help/index.html"));

    prefix.deleteRecursively();
}

TEST(ResourceLocationsTest, AnUninstalledBuildUsesTheSourceTreesResources)
{
    const ResourceLocations resources;
    ASSERT_NE(resources.getFolder(), juce::File());
    for (const auto& file :
         {resources.getHelpIndex(ResourceLocations::english),
          resources.getHelpIndex(ResourceLocations::korean),
          resources.getReleaseNotes(ResourceLocations::english),
          resources.getReleaseNotes(ResourceLocations::korean), resources.getKoreanTranslation()})
        EXPECT_TRUE(file.existsAsFile()) << file.getFullPathName();
    // Korean and English must differ, so the checks above cannot pass on the English fallback
    // alone.
    EXPECT_NE(resources.getHelpIndex(ResourceLocations::korean),
              resources.getHelpIndex(ResourceLocations::english));
    EXPECT_NE(resources.getReleaseNotes(ResourceLocations::korean),
              resources.getReleaseNotes(ResourceLocations::english));
}

} // namespace
} // namespace korvana

namespace korvana
{
namespace
{

TEST(ResourceLocationsTest, TheKoreanTableTranslatesTheTrayMenu)
{
    const ResourceLocations resources;
    // false: keys are matched case-sensitively.
    const juce::LocalisedStrings korean(resources.getKoreanTranslation(), false);
    EXPECT_EQ(korean.getLanguageName(), "Korean");
    EXPECT_EQ(korean.translate("Show Configuration Window"),
              juce::String::fromUTF8("설정 창 보이기"));
    EXPECT_EQ(korean.translate("Disable Actions"), juce::String::fromUTF8("동작 끄기"));
    EXPECT_EQ(korean.translate("Quit"), juce::String::fromUTF8("종료"));
    // The placeholder must come through the translation unchanged.
    EXPECT_TRUE(
        korean.translate("Reinstalling {product} restores its help pages.").contains("{product}"));
}

} // namespace
} // namespace korvana
