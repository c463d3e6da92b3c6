// The ready-made profiles: the files the build writes, what "New from Template"
// makes of them, and what their bindings do when the gestures come.

#include "document/ProfileTemplates.h"
#include "document/TemplateBook.h"
#include "SystemEventsTestFixture.h"
#include "document/DocumentReader.h"

#include <gtest/gtest.h>

#include <set>

namespace korvana::test
{
namespace
{
// Every test below reads the ready-made templates from this one folder, named by
// KORVANA_TEMPLATES_DIR.
const juce::File templatesFolder(KORVANA_TEMPLATES_DIR);

// Only joins the name to the folder: getChildFile does not look at the disk, so a misspelt name
// shows up later as a failed read, not here.
juce::File templateFile(const char* name)
{
    return templatesFolder.getChildFile(name);
}

/** Shows texts in Korean while it lives. */
struct KoreanTexts
{
    KoreanTexts()
    {
        const auto table =
            juce::File(KORVANA_TRANSLATIONS_DIR).getChildFile("korvana_trans_ko.txt");
        // setCurrentMappings takes ownership of the new table; the false keeps key lookups
        // case-sensitive.
        juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(table, false));
    }
    // Clearing the mappings when this object dies puts later tests back on the English texts, even
    // when a test leaves early through a failed ASSERT.
    ~KoreanTexts() { juce::LocalisedStrings::setCurrentMappings(nullptr); }
};

/** How many distinct colours a coarse grid over the picture finds: a picture, not
    a flat fill. */
int coloursIn(const juce::Image& image)
{
    // The grid samples about 12 rows by 16 columns. For a 640 by 480 picture the steps are 40 and
    // 40, so y runs 0 to 440 and x runs 0 to 600, giving 192 samples. A flat fill gives 1 colour
    // however many samples there are.
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += image.getHeight() / 12)
        for (int x = 0; x < image.getWidth(); x += image.getWidth() / 16)
            colours.insert(image.getPixelAt(x, y).getARGB());
    return (int)colours.size();
}
} // namespace

TEST(ProfileTemplatesTest, TheFourTemplatesAreFoundWithTheirNamesDescriptionsAndPictures)
{
    const auto found = ProfileTemplates::find(templatesFolder);
    juce::StringArray names;
    for (const auto& t : found)
    {
        names.add(t.name);
        // More than 40 characters means a real sentence, not just a name.
        EXPECT_GT(t.description.length(), 40) << t.name;

        juce::String error;
        // When create returns null it leaves the reason in error, which the ASSERT then prints.
        const auto document = ProfileTemplates::create(t.file, nullptr, error);
        ASSERT_NE(document, nullptr) << error;
        EXPECT_EQ(document->getDocumentTitle(), t.name);
        // A document made from a template starts unchanged, has no file and has an empty undo
        // history, so its contents count as a starting point, not as an edit.
        EXPECT_FALSE(document->hasChangedSinceSaved()) << t.name;
        EXPECT_EQ(document->getFile(), juce::File()) << "saving must ask where: " << t.name;
        EXPECT_FALSE(document->getUndoManager().canUndo());
        // Every binding the book gives, with its action and description.
        int bound = 0;
        // The book is a separate table of expected bindings, keyed by file name. Only the entry
        // for this template's file is compared with what was read. at() throws for a gesture code
        // the document lacks, and gtest reports that as a failure.
        for (const auto& entry : TemplateBook::entries())
        {
            if (t.file.getFileName() != entry.fileName)
                continue;
            for (const auto& binding : entry.bindings)
            {
                const auto& read = document->getGestureConfigs().at(binding.gestureCode);
                EXPECT_EQ(read.action, binding.action) << t.name << " " << binding.gestureCode;
                EXPECT_EQ(read.description, binding.description) << t.name;
                ++bound;
            }
        }
        // At least five checked bindings per template. An entry missing from the book, or a file
        // name that matches no entry, therefore fails here instead of passing with nothing
        // checked.
        EXPECT_GE(bound, 5) << t.name;

        const auto picture = document->getDocumentConfig().getBackgroundImage();
        ASSERT_TRUE(picture.isValid()) << t.name;
        EXPECT_GE(picture.getWidth(), 640);
        // Six or more sampled colours rejects a flat or nearly flat background.
        EXPECT_GE(coloursIn(picture), 6) << t.name;
    }
    // In the order of their files.
    EXPECT_EQ(names,
              juce::StringArray({"Media Player", "Racing Game", "Slide Show", "Web Browsing"}));
}

TEST(ProfileTemplatesTest, AKoreanUserGetsKoreanNamesAndDescriptions)
{
    // Korean for the rest of this test. found[2] is the third template in file order, the slide
    // show.
    const KoreanTexts korean;
    const auto found = ProfileTemplates::find(templatesFolder);
    ASSERT_EQ(found.size(), 4);
    EXPECT_EQ(found[2].name, juce::String::fromUTF8("슬라이드 쇼"));
    // No lowercase English vowel may appear, so a description left untranslated fails.
    for (const auto& t : found)
        EXPECT_TRUE(t.description.containsNonWhitespaceChars() &&
                    !t.description.containsAnyOf("aeiou"))
            << t.description;

    juce::String error;
    // The document's own name and a binding's description come out translated too, not only the
    // entries listed by find.
    const auto document = ProfileTemplates::create(templateFile("slide-show.kvn"), nullptr, error);
    ASSERT_NE(document, nullptr) << error;
    EXPECT_EQ(document->getDocumentConfig().getName(), juce::String::fromUTF8("슬라이드 쇼"));
    EXPECT_EQ(document->getGestureConfigs().at(0x1731).description,
              juce::String::fromUTF8("다음 슬라이드"));
}

TEST(ProfileTemplatesTest, AFileThatIsNoTemplateGivesAClearErrorAndIsNotListed)
{
    // TemporaryFile supplies only an unused path; it is made a directory here.
    const juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    ASSERT_TRUE(folder.createDirectory());
    // Three files: XML cut off before it closes, a well-formed file with nothing inside its game
    // element, and a copy of a real template.
    folder.getChildFile("broken.kvn").replaceWithText("<?xml version=\"1.0\"?><plist><leap>");
    folder.getChildFile("nameless.kvn").replaceWithText("<plist><leap><game/></leap></plist>");
    templateFile("racing-game.kvn").copyFileTo(folder.getChildFile("racing-game.kvn"));

    const auto found = ProfileTemplates::find(folder);
    // Only the copied real template is listed. The other two are left out silently rather than
    // making the search fail.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].name, "Racing Game");

    juce::String error;
    EXPECT_EQ(ProfileTemplates::create(folder.getChildFile("broken.kvn"), nullptr, error), nullptr);
    // The error names the file, both for a broken file and for one that does not exist.
    EXPECT_TRUE(error.contains("broken.kvn")) << error;
    EXPECT_EQ(ProfileTemplates::create(folder.getChildFile("missing.kvn"), nullptr, error),
              nullptr);
    EXPECT_TRUE(error.contains("missing.kvn")) << error;
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(ProfileTemplates::find(folder.getChildFile("none")).isEmpty());
    folder.deleteRecursively();
}

//==============================================================================
// Each template's main bindings, executed as the gestures arrive.
struct BindingCase
{
    const char* file;
    GestureCode code;
    juce::StringArray onActivation;
};

std::ostream& operator<<(std::ostream& os, const BindingCase& c)
{
    // gtest prints a failing parameter with this. File "slide-show.kvn" with code 0x1731 prints as
    // "slide-show.kvn 0x1731".
    return os << c.file << " 0x" << std::hex << c.code;
}

// The fixture gets event sending and recording from SystemEventsTestBase and the case from the
// parameter, so its body is empty.
class TemplateBindingTest : public SystemEventsTestBase,
                            public ::testing::WithParamInterface<BindingCase>
{
};

TEST_P(TemplateBindingTest, TheGestureGivesItsInput)
{
    const auto& c = GetParam();
    // The template is read into the fixture's document before the executor is made from it.
    ASSERT_TRUE(DocumentReader::read(templateFile(c.file), document).wasOk());
    createExecutor();
    // This first takeEvents throws away whatever was recorded before the gesture, so only the
    // gesture's own events are compared.
    takeEvents();
    // A value of 10 and then 0 is one activation and its end. The expected lists hold both press
    // and release, with a wrapping key pressed first and released last.
    event(c.code, 10.0f);
    event(c.code, 0.0f);
    auto events = takeEvents();
    EXPECT_EQ(events, c.onActivation);
}

// Builds the expected list from string literals, keeping their order.
juce::StringArray events(std::initializer_list<const char*> items)
{
    juce::StringArray result;
    for (const auto* item : items)
        result.add(item);
    return result;
}

// Each case pairs a template with one gesture code and the exact events its binding must produce.
INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateBindingTest,
    ::testing::Values(
        // Swiping to the left turns to the next slide, to the right back.
        BindingCase{"slide-show.kvn", 0x1731, events({"key 114 down", "key 114 up"})},
        BindingCase{"slide-show.kvn", 0x1742, events({"key 113 down", "key 113 up"})},
        BindingCase{"slide-show.kvn", 0x2722, events({"key 56 down", "key 56 up"})},
        BindingCase{"web-browsing.kvn", 0x1742,
                    events({"key 64 down", "key 113 down", "key 113 up", "key 64 up"})},
        BindingCase{"web-browsing.kvn", 0x2732,
                    events({"key 37 down", "key 23 down", "key 23 up", "key 37 up"})},
        // Lowering the left hand scrolls the page down.
        BindingCase{"web-browsing.kvn", 0x321, events({"scroll v 10 h 0"})},
        BindingCase{"web-browsing.kvn", 0x311, events({"scroll v -10 h 0"})},
        BindingCase{"racing-game.kvn", 0x30542, events({"key 113 down", "key 113 up"})},
        BindingCase{"racing-game.kvn", 0x30552, events({"key 111 down", "key 111 up"})}),
    [](const ::testing::TestParamInfo<BindingCase>& p)
    {
        // Test names may hold only letters, digits and underscores, so the hyphen goes.
        // "slide-show.kvn" at index 0 becomes "slideshow_0", and "web-browsing.kvn" at index 3
        // becomes "webbrowsing_3".
        return juce::String(p.param.file)
                   .upToFirstOccurrenceOf(".", false, false)
                   .removeCharacters("-")
                   .toStdString() +
               "_" + std::to_string(p.index);
    });

} // namespace korvana::test
