/*
 * Tests how KorvanaDocument, DocumentWriter and DocumentReader work together to save and load
 * configurations through real files in a temporary folder. DocumentRecordingHost records the
 * warnings, the files opened and the command-status notifications. Saving goes through saveAs,
 * DocumentWriter::createXml or DocumentWriter::write, and loading goes through loadFrom,
 * loadDocument or DocumentReader's read, readText and readBytes. Each test then checks the
 * document's settings, bindings, title, file and undo state. Parameterised suites feed
 * hand-written XML to cover old versions, lenient values, foreign systems, broken pictures and
 * texts that must be refused, and several of them check that a failed load leaves the earlier
 * document as it was.
 */
#include "DocumentTestDoubles.h"

#include "document/DocumentPicture.h"
#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "document/KorvanaDocument.h"
#include "document/PictureDecoder.h"

#include <gtest/gtest.h>

#include <limits>
#include <sys/stat.h>

namespace korvana
{
namespace
{
using test::DocumentRecordingHost;
using test::DocumentTempFolder;

// Fills the picture with a diagonal red-to-blue gradient, so pixels at different positions differ.
// Round-trip checks can then compare one far pixel within a tolerance, which allows for
// re-encoding that does not keep exact colours.
juce::Image makePicture(int width, int height)
{
    juce::Image picture(juce::Image::RGB, width, height, true);
    juce::Graphics g(picture);
    g.setGradientFill(juce::ColourGradient(juce::Colours::red, 0, 0, juce::Colours::blue,
                                           float(width), float(height), false));
    g.fillAll();
    return picture;
}

/** Every setting different from its default. */
DocumentConfig everySetting(const juce::Image& picture)
{
    // Gives the numeric fields distinct values, so a field read into the wrong place on loading
    // breaks the final equality check. The name mixes XML-special characters with non-ASCII bytes,
    // so both escaping and UTF-8 handling are exercised.
    return DocumentConfig(picture, false, true, true, false, 4, "Racing <&> \"quoted\" \xc3\xa9", 1,
                          2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, true, false, true, false, false, true,
                          21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36);
}

/** One binding per action kind on the left hand's default codes, with every field used. */
std::vector<GestureConfig> everyKindOfBinding()
{
    std::vector<GestureConfig> configs;
    // Indexing these defaults by kind needs at least 37 entries; the file-shape test counts 82.
    const auto codes = KorvanaDocument::getDefaultGestureConfigs();
    // Kinds 0 to 36, minus the four retired ones, give 33 bindings, each on a different default
    // code, so no binding overwrites another.
    for (int kind = 0; kind <= 36; ++kind)
    {
        if (kind >= 3 && kind <= 6)
            continue; // retired kinds never come back as themselves
        // Every field varies with the kind. Modifier flags cycle through kind % 16 and key codes
        // cycle through letters. Kind 1 carries a native code with the top bit set, and kind 0 has
        // an empty description, so these edge values also pass through the file.
        configs.emplace_back(codes[size_t(kind)].gestureCode, static_cast<ActionKind>(kind),
                             juce::ModifierKeys(kind % 16), kind == 29 ? 104 : 'A' + kind % 26,
                             kind == 1 ? 0xFFFFFFF0u : std::uint32_t(kind),
                             "/opt/app " + juce::String(kind),
                             kind == 0 ? juce::String() : "note " + juce::String(kind) + " <&>");
    }
    // Not a default code, with a description on an unbound binding.
    configs.emplace_back(0x7777, ActionKind::none, juce::ModifierKeys(), -1, 0, "", "dropped");
    return configs;
}

// Each test gets its own fixture, so the temporary folder and the host's recorded warnings start
// empty every time.
class DocumentFileTest : public ::testing::Test
{
protected:
    // Writes the text into the temporary folder and loads it from there, so the reader sees a real
    // file whose name can appear in errors and warnings.
    juce::Result loadText(KorvanaDocument& document, const juce::String& text,
                          const juce::String& name = "doc.kvn")
    {
        const auto file = temp.file(name);
        file.replaceWithText(text);
        return document.loadFrom(file, false);
    }

    DocumentTempFolder temp;
    DocumentRecordingHost host;
};

TEST_F(DocumentFileTest, WriteThenReadKeepsEveryField)
{
    KorvanaDocument original("untitled", &host);
    const auto picture = makePicture(64, 48);
    original.setDocumentConfig(everySetting(picture), true);
    for (const auto& config : everyKindOfBinding())
        original.setGestureConfig(config, true);

    const auto file = temp.file("Racing.kvn");
    // Counts the host's command-status announcements from here, so the check below can show that
    // saving makes at least one.
    const int announcementsBefore = host.commandStatusChanges;
    ASSERT_EQ(original.saveAs(file, false, false, false), juce::FileBasedDocument::savedOk);
    EXPECT_FALSE(original.hasChangedSinceSaved());
    // The title is the file name without its extension: Racing.kvn gives Racing.
    EXPECT_EQ(original.getDocumentTitle(), "Racing");
    EXPECT_GT(host.commandStatusChanges, announcementsBefore);

    KorvanaDocument loaded("untitled", &host);
    // Makes an edit before loading, so there is an undo step to discard; the canUndo check below
    // shows that loading clears it.
    loaded.setGestureConfig(GestureConfig(0x1711, ActionKind::capsLock, {}, -1, 0, {}, {}), true);
    ASSERT_TRUE(loaded.loadFrom(file, false).wasOk());
    // A file written on this system raises no different-system warning.
    EXPECT_TRUE(host.warnings.empty());

    const auto settings = loaded.getDocumentConfig();
    const auto loadedPicture = settings.getBackgroundImage();
    ASSERT_TRUE(loadedPicture.isValid());
    EXPECT_EQ(loadedPicture.getBounds(), picture.getBounds());
    // Compares a pixel near the far corner, where the gradient is mostly blue, within 24 levels to
    // allow for lossy picture encoding.
    EXPECT_NEAR(loadedPicture.getPixelAt(60, 40).getBlue(), picture.getPixelAt(60, 40).getBlue(),
                24);
    // Puts the original picture back in place of the decoded one, so every other setting can be
    // compared exactly with everySetting.
    EXPECT_EQ(settings.withBackgroundImage(picture), everySetting(picture));

    auto expected = original.getGestureConfigs();
    expected[0x7777].description = {}; // unbound: its description is not written
    EXPECT_EQ(loaded.getGestureConfigs(), expected);

    // Loading resets undo history and the changed flag, sets the document's file, and reports that
    // file to the host as the last one opened.
    EXPECT_FALSE(loaded.getUndoManager().canUndo());
    EXPECT_FALSE(loaded.hasChangedSinceSaved());
    EXPECT_EQ(loaded.getDocumentTitle(), "Racing");
    EXPECT_EQ(loaded.getFile(), file);
    EXPECT_EQ(host.getLastDocumentOpened(), file);
}

TEST_F(DocumentFileTest, WrittenTreeHasTheDocumentedShape)
{
    KorvanaDocument document("untitled", &host);
    // Flags 9 with key 'A' must produce the rawText checked below.
    document.setGestureConfig(GestureConfig(0x1711, ActionKind::keyPress, juce::ModifierKeys(9),
                                            'A', 0xFFFFFFFFu, "/p", "jump"),
                              true);
    document.setGestureConfig(GestureConfig(0x1721, ActionKind::none, {}, -1, 0, {}, "unused"),
                              true);
    // createXml builds the tree in memory, so its shape can be checked without a file.
    const auto xml =
        DocumentWriter::createXml(document.getDocumentConfig(), document.getGestureConfigs());

    EXPECT_EQ(xml->getTagName(), "korvana");
    EXPECT_EQ(xml->getStringAttribute("version"), "1.5.6");
    EXPECT_EQ(xml->getStringAttribute("os"), "linux");
    const auto* game = xml->getChildByName("leap")->getChildByName("game");
    ASSERT_NE(game, nullptr);
    // The game element holds exactly 40 attributes in a fixed order; the first, fifth and last
    // names are checked.
    EXPECT_EQ(game->getNumAttributes(), 40);
    EXPECT_EQ(game->getAttributeName(0), "name");
    EXPECT_EQ(game->getAttributeName(4), "leftXaxisMoveLikeGamepad");
    EXPECT_EQ(game->getAttributeName(39), "rightSteeringInclineRollRest");
    EXPECT_EQ(game->getStringAttribute("leftZaxisMoveLikeGamepad"), "1");
    // No picture is set, so no backgroundImage child is written.
    EXPECT_EQ(game->getChildByName("backgroundImage"), nullptr);

    const auto* gestures = xml->getChildByName("leap")->getChildByName("gestures");
    // The count stays at 82 after setting 0x1711 and 0x1721, which shows that both are among the
    // default codes: the writer emits one element per code.
    ASSERT_EQ(gestures->getNumChildElements(), 82);
    // Types are written as decimal text, so the lookup uses the decimal form of 0x1711.
    const auto* first = gestures->getChildByAttribute("type", juce::String(0x1711));
    ASSERT_NE(first, nullptr);
    // A bound gesture's eight attributes must appear in exactly this order.
    const juce::StringArray order{"type",       "action", "keyCode", "modifierFlags",
                                  "nativeCode", "path",   "rawText", "description"};
    ASSERT_EQ(first->getNumAttributes(), order.size());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(first->getAttributeName(i), order[i]);
    // Native code 0xFFFFFFFF comes out as -1, the signed reading of the same 32 bits.
    EXPECT_EQ(first->getStringAttribute("nativeCode"), "-1");
    EXPECT_EQ(first->getStringAttribute("modifierFlags"), "9");
    EXPECT_EQ(first->getStringAttribute("rawText"), "Shift + Super + A");
    EXPECT_EQ(first->getStringAttribute("description"), "jump");

    // An unbound binding still writes an empty rawText attribute but drops its description.
    const auto* unbound = gestures->getChildByAttribute("type", juce::String(0x1721));
    ASSERT_NE(unbound, nullptr);
    EXPECT_TRUE(unbound->hasAttribute("rawText"));
    EXPECT_EQ(unbound->getStringAttribute("rawText"), "");
    EXPECT_EQ(unbound->getStringAttribute("description"), "");

    // Types must come out in strictly increasing order, which also shows that no code is written
    // twice.
    int previous = -1;
    for (const auto* gesture : gestures->getChildIterator())
    {
        EXPECT_GT(gesture->getIntAttribute("type"), previous);
        previous = gesture->getIntAttribute("type");
    }
}

TEST_F(DocumentFileTest, OtherExtensionsUseTheKvnSibling)
{
    KorvanaDocument document("untitled", &host);
    // Saving to a name with another extension writes the .kvn file beside it instead, and never
    // creates the given name.
    document.setDocumentConfig(DocumentConfig().withName("Sibling"), true);
    ASSERT_EQ(document.saveAs(temp.file("game.txt"), false, false, false),
              juce::FileBasedDocument::savedOk);
    EXPECT_FALSE(temp.file("game.txt").exists());
    ASSERT_TRUE(temp.file("game.kvn").existsAsFile());

    KorvanaDocument loaded("untitled", &host);
    // loadDocument maps game.txt to game.kvn in the same way, and the title comes from the shared
    // stem.
    ASSERT_TRUE(loaded.loadDocument(temp.file("game.txt")).wasOk());
    EXPECT_EQ(loaded.getDocumentConfig().getName(), "Sibling");
    EXPECT_EQ(loaded.getDocumentTitle(), "game");
}

// Holds one hand-written gestures body, the root version to read it under, and the binding
// expected afterwards.
struct BindingCase
{
    const char* version; // nullptr: no version attribute
    const char* element;
    // This is the code looked up after reading; it can differ from the type attribute when the
    // reader moves the code.
    GestureCode code;
    ActionKind action;
    int keyCode;
    int modifiers;
};

// Lets GoogleTest show a failing case as its version and element text.
void PrintTo(const BindingCase& c, std::ostream* os)
{
    *os << (c.version ? c.version : "(none)") << " " << c.element;
}

class DocumentFileBinding : public ::testing::TestWithParam<BindingCase>
{
};

TEST_P(DocumentFileBinding, LoadsAsExpected)
{
    const auto& c = GetParam();
    // Leaves the version attribute out when the version is null; the first legacy case shows that
    // such a file reads like one from before 1.5.
    const juce::String versionAttribute =
        c.version != nullptr ? juce::String(" version=\"") + c.version + "\"" : juce::String();
    const auto text = "<korvana os=\"linux\"" + versionAttribute + "><leap><gestures>" +
                      juce::String(c.element) + "</gestures></leap></korvana>";
    DocumentRecordingHost host;
    KorvanaDocument document("untitled", &host);
    // readText parses the string directly, so no file is created for these cases.
    ASSERT_TRUE(DocumentReader::readText(text, juce::File("/tmp/x.kvn"), document).wasOk());

    // Legacy cases: before 1.5, action 22 reads as systemKey with key 18, action 23 as systemKey
    // with key 17, and action 29 with key 20 or 19 becomes mediaRewind or mediaFastForward. From
    // 1.5 on, including a bare "1.5", 22 and 23 are those media actions themselves, and 29 keeps
    // key 20 as a systemKey.
    ASSERT_TRUE(document.hasGestureConfig(c.code));
    // Under both 1.5.6 and 2.0.0, codes 0x411 to 0x532 in the listed set gain 0x30000: 1041 is
    // 0x411 and becomes 0x30411, that is 197649. Codes 1345 (0x541) and 1362 (0x552) keep their
    // value.
    const auto config = document.getGestureConfig(c.code);
    // Retired kinds 3 to 6 become modifiersOnly with the single flag 1 << (kind - 3), replacing
    // any stored flags. For example, action 4 with flags 9 reads as flags 2.
    EXPECT_EQ(config.action, c.action);
    // A missing keyCode reads as -1 and a missing modifierFlags as 0. Non-numbers read as 0, a
    // numeric prefix is kept (12abc gives 12), "+3" gives 0, a leading space in type is accepted,
    // and 4294967294 wraps to -2 in the flags.
    EXPECT_EQ(config.keyCode, c.keyCode);
    EXPECT_EQ(config.modifierFlags.getRawFlags(), c.modifiers);
}

using AK = ActionKind;
// clang-format off
INSTANTIATE_TEST_SUITE_P(InputElements, DocumentFileBinding, ::testing::Values(
    // Legacy media actions (no version, or before 1.5) and the same numbers today.
    BindingCase{nullptr, R"(<gesture type="5905" action="22"/>)", 5905, AK::systemKey, 18, 0},
    BindingCase{"1.4.9", R"(<gesture type="5905" action="23"/>)", 5905, AK::systemKey, 17, 0},
    BindingCase{"1.0.0", R"(<gesture type="5905" action="29" keyCode="20"/>)", 5905, AK::mediaRewind, -1, 0},
    BindingCase{"1.0.0", R"(<gesture type="5905" action="29" keyCode="19"/>)", 5905, AK::mediaFastForward, -1, 0},
    BindingCase{"1.0.0", R"(<gesture type="5905" action="29" keyCode="2"/>)", 5905, AK::systemKey, 2, 0},
    BindingCase{"1.5.6", R"(<gesture type="5905" action="22"/>)", 5905, AK::mediaRewind, -1, 0},
    BindingCase{"2.0.0", R"(<gesture type="5905" action="23"/>)", 5905, AK::mediaFastForward, -1, 0},
    BindingCase{"1.5", R"(<gesture type="5905" action="22"/>)", 5905, AK::mediaRewind, -1, 0},
    BindingCase{"1.5.6", R"(<gesture type="5905" action="29" keyCode="20"/>)", 5905, AK::systemKey, 20, 0},
    // Retired modifier kinds replace the flags.
    BindingCase{"1.5.6", R"(<gesture type="5905" action="3" modifierFlags="8"/>)", 5905, AK::modifiersOnly, -1, 1},
    BindingCase{"1.5.6", R"(<gesture type="5905" action="4" modifierFlags="9"/>)", 5905, AK::modifiersOnly, -1, 2},
    BindingCase{"1.5.6", R"(<gesture type="5905" action="5"/>)", 5905, AK::modifiersOnly, -1, 4},
    BindingCase{nullptr, R"(<gesture type="5905" action="6"/>)", 5905, AK::modifiersOnly, -1, 8},
    BindingCase{"1.5.6", R"(<gesture type="5905" action="1" modifierFlags="-1" keyCode="65"/>)", 5905, AK::keyPress, 65, 0},
    // Mode-less openness and incline codes move into steering mode; others stay.
    BindingCase{"1.5.6", R"(<gesture type="1041" action="2"/>)", 197649, AK::capsLock, -1, 0},
    BindingCase{"1.5.6", R"(<gesture type="1042" action="2"/>)", 0x30412, AK::capsLock, -1, 0},
    BindingCase{"1.5.6", R"(<gesture type="1057" action="2"/>)", 0x30421, AK::capsLock, -1, 0},
    BindingCase{"1.5.6", R"(<gesture type="1058" action="2"/>)", 0x30422, AK::capsLock, -1, 0},
    BindingCase{"1.5.6", R"(<gesture type="1297" action="2"/>)", 0x30511, AK::capsLock, -1, 0},
    BindingCase{"1.5.6", R"(<gesture type="1298" action="2"/>)", 0x30512, AK::capsLock, -1, 0},
    BindingCase{"1.5.6", R"(<gesture type="1313" action="2"/>)", 0x30521, AK::capsLock, -1, 0},
    BindingCase{"1.5.6", R"(<gesture type="1314" action="2"/>)", 0x30522, AK::capsLock, -1, 0},
    BindingCase{"1.5.6", R"(<gesture type="1329" action="2"/>)", 0x30531, AK::capsLock, -1, 0},
    BindingCase{"2.0.0", R"(<gesture type="1330" action="2"/>)", 0x30532, AK::capsLock, -1, 0},
    BindingCase{"1.5.6", R"(<gesture type="1345" action="2"/>)", 1345, AK::capsLock, -1, 0},
    BindingCase{"1.5.6", R"(<gesture type="1362" action="2"/>)", 0x552, AK::capsLock, -1, 0},
    // Lenient values: non-numbers read as 0, unknown kinds and codes are kept.
    BindingCase{"1.5.6", R"(<gesture type="5905" action="jump" keyCode="x"/>)", 5905, AK::none, 0, 0},
    BindingCase{"1.5.6", R"(<gesture type="5905" action="99" keyCode="7" junk="1"/>)", 5905, static_cast<AK>(99), 7, 0},
    BindingCase{"1.5.6", R"(<gesture type="74565" action="7" modifierFlags="16"/>)", 74565, AK::leftClick, -1, 16},
    BindingCase{"1.5.6", R"(<gesture type=" 5905" action="1" keyCode="-2147483648" modifierFlags="4294967294"/>)", 5905, AK::keyPress, std::numeric_limits<int>::min(), -2},
    BindingCase{"1.5.6", R"(<gesture type="5905" action="1" keyCode="12abc" modifierFlags="+3"/>)", 5905, AK::keyPress, 12, 0},
    // A later element for the same code wins; other tags are skipped.
    BindingCase{"1.5.6", R"(<gesture type="5905" action="2"/><other type="5905" action="7"/><gesture type="5905" action="9"/>)", 5905, AK::rightClick, -1, 0}));
// clang-format on

TEST_F(DocumentFileTest, GestureWithoutTypeIsIgnoredAndUnknownCodesAreWrittenBack)
{
    KorvanaDocument document("untitled", &host);
    // The element without a type is skipped rather than read as code 0. The three unknown codes
    // are added to the 82 defaults, giving 85.
    ASSERT_TRUE(loadText(document, R"(<korvana version="1.5.6" os="linux"><leap><gestures>
        <gesture action="2"/>
        <gesture type="74565" action="30" path="/usr/bin/xterm" nativeCode="-2"/>
        <gesture type="74566" action="1" nativeCode="-2147483648"/>
        <gesture type="74567" action="1" nativeCode="4294967295"/>
        </gestures></leap></korvana>)")
                    .wasOk());
    EXPECT_FALSE(document.hasGestureConfig(0));
    EXPECT_EQ(document.getGestureConfigs().size(), 85u);
    // nativeCode is held as an unsigned 32-bit value: -2 becomes 0xFFFFFFFE, the smallest int
    // becomes 0x80000000, and 4294967295 stays 0xFFFFFFFF.
    EXPECT_EQ(document.getGestureConfig(74565).nativeCode, 0xFFFFFFFEu);
    EXPECT_EQ(document.getGestureConfig(74566).nativeCode, 0x80000000u);
    EXPECT_EQ(document.getGestureConfig(74567).nativeCode, 0xFFFFFFFFu);

    // Unknown codes are written back with their fields, and the native code goes out in signed
    // form, so -2 returns as -2.
    const auto xml =
        DocumentWriter::createXml(document.getDocumentConfig(), document.getGestureConfigs());
    const auto* gestures = xml->getChildByName("leap")->getChildByName("gestures");
    const auto* written = gestures->getChildByAttribute("type", "74565");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->getStringAttribute("path"), "/usr/bin/xterm");
    EXPECT_EQ(written->getStringAttribute("nativeCode"), "-2");
}

TEST_F(DocumentFileTest, SettingsReadLenientlyWithDefaults)
{
    KorvanaDocument document("untitled", &host);
    // The root's tag name is not checked when settings are read. Numbers are lenient (x gives 0,
    // 250abc gives 250). " yes" leaves leftDefaultToTriggerMode at its default, "no" sets
    // rightZaxisMoveLikeGamepad to false, and the unknown attribute is ignored.
    ASSERT_TRUE(loadText(document, R"(<anything os="linux"><leap><game name="G" fingersForOpen="x"
        leftXaxisSpeed="250abc" leftDefaultToTriggerMode=" yes" rightZaxisMoveLikeGamepad="no"
        unknown="1"/></leap></anything>)")
                    .wasOk());
    const auto expected = DocumentConfig()
                              .withName("G")
                              .withFingersForOpen(0)
                              .withLeftXaxisSpeed(250)
                              .withRightZaxisMoveLikeGamepad(false);
    EXPECT_EQ(document.getDocumentConfig(), expected);
    EXPECT_EQ(document.getGestureConfigs().size(), 82u); // no "gestures": the defaults
}

TEST_F(DocumentFileTest, MissingGameGivesDefaultSettings)
{
    KorvanaDocument document("untitled", &host);
    // A setting changed before loading must not survive. A leap element without game resets every
    // setting to the defaults, including the default name, which passes through juce::translate.
    document.setDocumentConfig(DocumentConfig().withLeftXaxisSpeed(1), false);
    ASSERT_TRUE(loadText(document, R"(<korvana os="linux"><leap/></korvana>)").wasOk());
    EXPECT_EQ(document.getDocumentConfig(), DocumentConfig());
    EXPECT_EQ(document.getDocumentConfig().getName(), juce::translate("untitled"));
}

// Holds the root attributes to write, whether one warning is expected, and the system name the
// warning must show.
struct OsCase
{
    const char* rootAttributes;
    bool warns;
    const char* shownOs;
};

// Uses the file fixture, so each case loads a real file named Other.kvn, whose name appears in the
// warning.
class DocumentFileOs : public DocumentFileTest, public ::testing::WithParamInterface<OsCase>
{
};

TEST_P(DocumentFileOs, WarnsAboutFilesFromOtherSystemsAndStillLoads)
{
    KorvanaDocument document("untitled", &host);
    const auto text =
        juce::String("<korvana ") + GetParam().rootAttributes +
        R"(><leap><gestures><gesture type="5905" action="2"/></gestures></leap></korvana>)";
    // The file loads and its bindings apply whether or not a warning is raised.
    ASSERT_TRUE(loadText(document, text, "Other.kvn").wasOk());
    EXPECT_EQ(document.getGestureConfig(5905).action, ActionKind::capsLock);

    // Only an exact lowercase "linux" passes. "Linux", another system, or no os attribute each
    // raise exactly one warning, and a missing attribute shows as an empty name.
    ASSERT_EQ(host.warnings.size(), GetParam().warns ? 1u : 0u);
    if (GetParam().warns)
    {
        EXPECT_EQ(host.warnings[0].title, "File For Different Operating System");
        EXPECT_EQ(host.warnings[0].message,
                  juce::String("The file 'Other.kvn' was created on ") + GetParam().shownOs +
                      ". Since Korvana configurations are tied to the operating system, many "
                      "of the actions in this file will not work.");
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, DocumentFileOs,
                         ::testing::Values(OsCase{R"(os="linux")", false, ""},
                                           OsCase{R"(os="macosx")", true, "macosx"},
                                           OsCase{R"(os="Linux")", true, "Linux"},
                                           OsCase{"", true, ""}));

class DocumentFileNotADocument : public DocumentFileTest,
                                 public ::testing::WithParamInterface<const char*>
{
};

TEST_P(DocumentFileNotADocument, FailsNamingTheFileAndKeepsTheDocument)
{
    // Builds a named document with undoable edits, so the checks below can show that a failed load
    // changes none of them.
    KorvanaDocument document("Mine", &host);
    const auto edit = GestureConfig(0x1711, ActionKind::capsLock, {}, -1, 0, {}, {});
    document.setGestureConfig(edit, true);
    document.setDocumentConfig(DocumentConfig().withName("Mine"), true);

    // Each text is malformed, lacks a leap element directly under the root, or carries a DOCTYPE
    // or ENTITY declaration in any letter case. Each must fail with the file name in the message.
    const auto result = loadText(document, GetParam(), "Precious.kvn");
    EXPECT_TRUE(result.failed());
    EXPECT_TRUE(result.getErrorMessage().contains("Precious.kvn")) << result.getErrorMessage();
    EXPECT_EQ(document.getGestureConfig(0x1711), edit);
    EXPECT_EQ(document.getDocumentConfig().getName(), "Mine");
    EXPECT_EQ(document.getDocumentTitle(), "Mine");
    // The file stays unset, and no warning appears even for texts that have no os attribute.
    EXPECT_EQ(document.getFile(), juce::File());
    EXPECT_TRUE(document.getUndoManager().canUndo());
    EXPECT_TRUE(host.warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DocumentFileNotADocument,
    ::testing::Values(
        "", "plain text, not a document", "<korvana version=\"1.5.6\"",
        R"(<korvana os="linux"><game name="x"/></korvana>)",
        R"(<korvana os="linux"><other><leap/></other></korvana>)",
        R"(<?xml version="1.0"?><korvana os="linux"><leap><game name<?xml version="1.0"?>></leap></korvana>)",
        // Declarations: JUCE would expand what they declare without any limit.
        R"(<!DOCTYPE korvana [<!ENTITY n "Racing">]><korvana os="linux"><leap><game name="&n;"/></leap></korvana>)",
        R"(<!DOCTYPE korvana [<!ENTITY n SYSTEM "/etc/hostname">]><korvana os="linux"><leap><game name="&n;"/></leap></korvana>)",
        R"(<!DOCTYPE korvana [<!ENTITY % p "x"> %p;]><korvana os="linux"><leap/></korvana>)",
        R"(<?xml version="1.0"?><!doctype korvana><korvana os="linux"><leap/></korvana>)",
        R"(<korvana os="linux"><leap><!ENTITY n "x"><game name="x"/></leap></korvana>)",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE korvana [\n<!ENTITY lol \"lol\">\n"
        "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
        "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
        "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n]>\n"
        "<korvana os=\"linux\"><leap><game name=\"&lol3;\"/></leap></korvana>"));

TEST_F(DocumentFileTest, DeclarationsInCommentsAndTheFiveXmlEntitiesAreNoDeclarations)
{
    KorvanaDocument document("untitled", &host);
    // Declaration text inside comments and CDATA must not trigger the refusal, and the five
    // predefined XML entities are decoded in attribute values.
    ASSERT_TRUE(loadText(document, R"(<?xml version="1.0"?>
<!-- Written by hand. <!DOCTYPE is not used here. -->
<korvana os="linux"><leap><!-- <!ENTITY x "y"> --><game name="&lt;Tom &amp; Jerry&gt; &quot;&apos;"/>
<![CDATA[<!DOCTYPE ignored>]]></leap></korvana>)")
                    .wasOk());
    EXPECT_EQ(document.getDocumentConfig().getName(), "<Tom & Jerry> \"'");
}

TEST_F(DocumentFileTest, MalformedUtf8IsRefusedAndAByteOrderMarkIsSkipped)
{
    KorvanaDocument document("untitled", &host);
    const juce::File file("/tmp/bytes.kvn");
    // Three invalid UTF-8 inputs: a multi-byte sequence cut off at the end, stray bytes inside an
    // attribute, and invalid bytes after a NUL.
    const std::string truncated = R"(<korvana os="linux"><leap/></korvana><!-- )"
                                  "\xF0\x9F";
    EXPECT_TRUE(
        DocumentReader::readBytes(truncated.data(), truncated.size(), file, document).failed());
    const std::string stray =
        "<korvana os=\"linux\"><leap><game name=\"\xFF\xFE\"/></leap></korvana>";
    EXPECT_TRUE(DocumentReader::readBytes(stray.data(), stray.size(), file, document).failed());
    // JUCE's check stops at a NUL byte; what follows it must not slip through.
    const std::string afterNul =
        std::string("<korvana os=\"linux\"><leap/></korvana>") + '\0' + "\xFF\xFF";
    EXPECT_TRUE(
        DocumentReader::readBytes(afterNul.data(), afterNul.size(), file, document).failed());

    // A leading UTF-8 byte order mark is skipped, and the two-byte name decodes to the same string
    // that fromUTF8 gives.
    const std::string withMark =
        "\xEF\xBB\xBF<korvana os=\"linux\"><leap><game name=\"\xC3\xA9\"/></leap></korvana>";
    ASSERT_TRUE(
        DocumentReader::readBytes(withMark.data(), withMark.size(), file, document).wasOk());
    EXPECT_EQ(document.getDocumentConfig().getName(), juce::String::fromUTF8("\xC3\xA9"));
}

TEST_F(DocumentFileTest, MissingFileFailsWithAMessage)
{
    KorvanaDocument document("untitled", &host);
    // A file that does not exist fails with its name in the message instead of yielding an empty
    // document.
    const auto result = document.loadDocument(temp.file("absent.kvn"));
    EXPECT_TRUE(result.failed());
    EXPECT_TRUE(result.getErrorMessage().contains("absent.kvn"));
}

TEST_F(DocumentFileTest, DeeplyNestedTextIsRefusedWithoutParsing)
{
    // Opens 100000 elements without closing any; the text must be refused.
    const auto deep = "<korvana><leap>" + juce::String::repeatedString("<a>", 100000);
    KorvanaDocument document("untitled", &host);
    EXPECT_TRUE(DocumentReader::readText(deep, juce::File("/tmp/deep.kvn"), document).failed());

    // Quotes, comments and self-closing elements do not fool the count.
    EXPECT_FALSE(
        DocumentReader::nestsTooDeep(R"(<a x="<b>"><!-- <c><c><c> --><d/><![CDATA[<e><e>]]></a>)"));
    // Each repeat opens an element whose attribute value ends in />, which must not be taken as
    // self-closing; 100 such unclosed levels already count as too deep.
    const auto sneaky = juce::String::repeatedString("<a x=\"/>\">", 100);
    EXPECT_TRUE(DocumentReader::nestsTooDeep(sneaky));
}

TEST_F(DocumentFileTest, TextWithMoreNamesThanAnyDocumentIsRefusedWithoutParsing)
{
    // JUCE pools every distinct name by insertion into a sorted array, and walks an
    // element's attributes for each one looked up: both grow with the square.
    juce::String manyNames = R"(<korvana os="linux"><leap><game name="x" )";
    for (int i = 0; i < 1100; ++i)
        manyNames << "a" << i << "=\"1\" ";
    manyNames << "/></leap></korvana>";

    // Uses 1100 distinct tag names.
    juce::String manyTags = R"(<korvana os="linux"><leap>)";
    for (int i = 0; i < 1100; ++i)
        manyTags << "<t" << i << "/>";
    manyTags << "</leap></korvana>";

    // Puts 300 attributes on one element but reuses only 20 names, so it is refused for the
    // attribute count alone.
    juce::String manyAttributes = R"(<korvana os="linux"><leap><game name="x" )";
    for (int i = 0; i < 300; ++i)
        manyAttributes << "a" << (i % 20) << "=\"1\" ";
    manyAttributes << "/></leap></korvana>";

    // Many gestures with the usual attributes are fine.
    juce::String manyGestures = R"(<korvana os="linux"><leap><game name="Busy"/><gestures>)";
    // Uses 5000 elements that share a handful of tag and attribute names, so a large element count
    // by itself is accepted.
    for (int i = 0; i < 5000; ++i)
        manyGestures << R"(<gesture type="5905" action="1" keyCode="65" modifierFlags="0" )"
                     << R"(nativeCode="38" path="" rawText="A" description="d"/>)";
    manyGestures << "</gestures></leap></korvana>";

    // Each text gets a fresh document; the first 60 characters identify a failing case.
    for (const auto& [text, ok] : {std::pair{manyNames, false}, std::pair{manyTags, false},
                                   std::pair{manyAttributes, false}, std::pair{manyGestures, true}})
    {
        KorvanaDocument document("untitled", &host);
        EXPECT_EQ(DocumentReader::readText(text, juce::File("/tmp/names.kvn"), document).wasOk(),
                  ok)
            << text.substring(0, 60);
    }
}

// Pairs a case name with a function that builds the text inside backgroundImage, so the picture
// bytes are built inside the test body rather than when the suite is registered.
struct PictureCase
{
    const char* name;
    std::function<juce::String()> text;
};

void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

// Returns JUCE's MemoryBlock base64 form: the byte count and a dot, then the encoded characters.
// The count-related cases alter exactly this form.
juce::String encodeBytes(const std::vector<juce::uint8>& bytes)
{
    return juce::MemoryBlock(bytes.data(), bytes.size()).toBase64Encoding();
}

// Builds a PNG signature and an IHDR chunk with width and height stored big-endian; a shift of 24
// gives the top byte. Fixed fields follow, but no image data: 33 bytes in all.
std::vector<juce::uint8> pngHeader(juce::uint32 width, juce::uint32 height)
{
    std::vector<juce::uint8> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                      0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (const auto v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(juce::uint8(v >> shift));
    bytes.insert(bytes.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

class DocumentFilePicture : public DocumentFileTest,
                            public ::testing::WithParamInterface<PictureCase>
{
};

TEST_P(DocumentFilePicture, BadPictureTextMeansNoPicture)
{
    KorvanaDocument document("untitled", &host);
    const auto text = R"(<korvana os="linux"><leap><game name="P"><backgroundImage>)" +
                      GetParam().text() + "</backgroundImage></game></leap></korvana>";
    // A bad picture never fails the load: the document loads without a picture and keeps its other
    // settings, such as the name.
    ASSERT_TRUE(loadText(document, text).wasOk());
    EXPECT_FALSE(document.getDocumentConfig().getBackgroundImage().isValid());
    EXPECT_EQ(document.getDocumentConfig().getName(), "P");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, DocumentFilePicture, ::testing::Values(
    PictureCase{"Empty", [] { return juce::String(); }},
    PictureCase{"NoLengthPrefix", [] { return juce::String("ABCDEFGH"); }},
    PictureCase{"HugeClaimedCount", [] { return juce::String("2000000000.ABCD"); }},
    PictureCase{"NegativeCount", [] { return juce::String("-4.ABCDEF"); }},
    PictureCase{"CountTooSmall", [] { return juce::String("2.ABCDEFGH"); }},
    PictureCase{"ForeignCharacters", [] { return juce::String("3.AB*D"); }},
    PictureCase{"NotAPicture", [] { return encodeBytes({1, 2, 3, 4, 5, 6, 7, 8}); }},
    PictureCase{"TruncatedPng", [] {
        // Pads the 33-byte header with zeros to 40 bytes, so the file ends before any image data.
        auto bytes = pngHeader(16, 16);
        bytes.resize(40);
        return encodeBytes(bytes); }},
    PictureCase{"CorruptPngData", [] {
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream(makePicture(32, 32), png);
        auto block = png.getMemoryBlock();
        // XORs every seventh byte from offset 40 onward with 0x5A, so the signature and header
        // stay readable while the data is damaged.
        for (size_t i = 40; i < block.getSize(); i += 7)
            block[i] = char(block[i] ^ 0x5A);
        return block.toBase64Encoding(); }},
    PictureCase{"TruncatedJpeg", [] {
        juce::MemoryOutputStream jpeg;
        juce::JPEGImageFormat().writeImageToStream(makePicture(64, 64), jpeg);
        // Keeps only the first third of a valid JPEG.
        return juce::MemoryBlock(jpeg.getData(), jpeg.getDataSize() / 3).toBase64Encoding(); }},
    PictureCase{"PngClaimingHugeSize", [] { return encodeBytes(pngHeader(100000, 100000)); }},
    PictureCase{"JpegClaimingHugeSize", [] {
        // Like the large PNG header, these JPEG and GIF bytes make up the cases named for huge
        // claimed sizes, and each must yield no picture.
        return encodeBytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0xFF, 0xF0, 0xFF, 0xF0, 3,
                            1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0, 0xFF, 0xD9}); }},
    PictureCase{"GifClaimingHugeSize", [] {
        return encodeBytes({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0,
                            ',', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 2, 0x44, 0x01, 0, ';'}); }}));
// clang-format on

TEST_F(DocumentFileTest, PictureCodecChecksCountAndHeader)
{
    // decodeBase64 returns the original bytes for the MemoryBlock form, and refuses a count that
    // the characters after the dot cannot supply.
    juce::MemoryBlock bytes;
    EXPECT_TRUE(
        DocumentPicture::decodeBase64(juce::MemoryBlock("abc", 3).toBase64Encoding(), bytes));
    EXPECT_EQ(bytes, juce::MemoryBlock("abc", 3));
    EXPECT_FALSE(DocumentPicture::decodeBase64("2000000000.ABCD", bytes));

    const auto picture = makePicture(40, 30);
    // A picture keeps its size through encode followed by decode.
    const auto decoded = DocumentPicture::decode(DocumentPicture::encode(picture));
    ASSERT_TRUE(decoded.isValid());
    EXPECT_EQ(decoded.getBounds(), picture.getBounds());

    // Pictures in other formats that JUCE recognises load as well.
    for (auto* format : std::initializer_list<juce::ImageFileFormat*>{
             new juce::PNGImageFormat(), new juce::GIFImageFormat(), new juce::JPEGImageFormat()})
    {
        // The unique_ptr takes each format at the top of the loop body, so the format is freed
        // even when continue skips it.
        const std::unique_ptr<juce::ImageFileFormat> owner(format);
        juce::MemoryOutputStream stream;
        if (!format->writeImageToStream(picture, stream))
            continue; // JUCE cannot write GIF
        const auto& block = stream.getMemoryBlock();
        int width = 0, height = 0;
        // readPictureSize must find 40 by 30 from the encoded bytes.
        ASSERT_TRUE(
            PictureDecoder::readPictureSize(block.getData(), block.getSize(), width, height));
        EXPECT_EQ(width, 40);
        EXPECT_EQ(height, 30);
        const auto loaded = DocumentPicture::decode(block.toBase64Encoding());
        ASSERT_TRUE(loaded.isValid()) << format->getFormatName();
        EXPECT_EQ(loaded.getBounds(), picture.getBounds());
        EXPECT_NEAR(loaded.getPixelAt(39, 29).getRed(), picture.getPixelAt(39, 29).getRed(), 24);
    }
    // A hand-made GIF that must decode to a picture two pixels wide, which covers GIF reading even
    // though JUCE cannot write one.
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 2,   0,    1,    0, 0x80, 0,
                                 0,   255, 0,   0,   0,   0,   255, ',',  0,    0, 0,    0,
                                 2,   0,   1,   0,   0,   2,   2,   0x44, 0x01, 0, ';'};
    const auto gifPicture =
        DocumentPicture::decode(juce::MemoryBlock(gif, sizeof(gif)).toBase64Encoding());
    ASSERT_TRUE(gifPicture.isValid());
    EXPECT_EQ(gifPicture.getWidth(), 2);
    // An invalid image encodes to an empty string.
    EXPECT_EQ(DocumentPicture::encode(juce::Image()), "");
}

TEST_F(DocumentFileTest, FailedWriteIsReportedAndLeavesTheTargetAlone)
{
    KorvanaDocument document("untitled", &host);
    document.setGestureConfig(GestureConfig(0x1711, ActionKind::capsLock, {}, -1, 0, {}, {}), true);

    // A missing folder, and a target that cannot be replaced (a folder with contents).
    const auto blocked = temp.file("blocked.kvn");
    // Putting a file inside blocked.kvn makes it a non-empty folder, which the written file cannot
    // replace.
    ASSERT_TRUE(blocked.getChildFile("inside.txt").create().wasOk());
    // For both targets, write must fail and name the file. saveAs must return failedToWriteToFile,
    // and the document must stay marked as changed and keep its untitled title.
    for (const auto& target : {temp.file("missing/doc.kvn"), blocked})
    {
        SCOPED_TRACE(target.getFullPathName());
        const auto result = DocumentWriter::write(document.getDocumentConfig(),
                                                  document.getGestureConfigs(), target);
        EXPECT_TRUE(result.failed());
        EXPECT_TRUE(result.getErrorMessage().contains(target.getFileName()));
        EXPECT_EQ(document.saveAs(target, false, false, false),
                  juce::FileBasedDocument::failedToWriteToFile);
        EXPECT_TRUE(document.hasChangedSinceSaved());
        EXPECT_EQ(document.getDocumentTitle(), "untitled");
    }
    // The folder's contents survive, and no regular file is left directly in the temporary folder,
    // so a failed write leaves no partial file behind.
    EXPECT_TRUE(blocked.getChildFile("inside.txt").existsAsFile());
    EXPECT_EQ(temp.folder.getNumberOfChildFiles(juce::File::findFiles), 0);
}

TEST_F(DocumentFileTest, SavingOverAnExistingFileReplacesIt)
{
    const auto file = temp.file("Same.kvn");
    ASSERT_TRUE(file.replaceWithText("old contents"));
    KorvanaDocument document("untitled", &host);
    // A new document saved over a text file replaces it with XML, and the single remaining file
    // shows that nothing extra stays beside it.
    ASSERT_EQ(document.saveAs(file, false, false, false), juce::FileBasedDocument::savedOk);
    EXPECT_TRUE(file.loadFileAsString().startsWith("<?xml"));
    EXPECT_EQ(temp.folder.getNumberOfChildFiles(juce::File::findFiles), 1);
}

} // namespace
TEST_F(DocumentFileTest, FoldersDevicesAndHugeFilesAreRefusedUnread)
{
    KorvanaDocument document("Mine", &host);
    document.setDocumentConfig(DocumentConfig().withName("Mine"), true);

    // Creates a separate folder for this test outside the fixture's folder, and removes it at the
    // end.
    const auto folder = juce::File::createTempFile("korvana-limits");
    folder.createDirectory();
    // A directory whose name ends in .kvn must be refused as not a configuration.
    const auto directory = folder.getChildFile("looks-like.kvn");
    directory.createDirectory();

    const auto huge = folder.getChildFile("huge.kvn");
    {
        // Sparse: the size is there without the bytes.
        juce::FileOutputStream out(huge);
        ASSERT_TRUE(out.openedOk());
        // Seeking to maxDocumentBytes and then writing one byte makes the file one byte larger
        // than the limit, while storing almost nothing.
        ASSERT_TRUE(out.setPosition(DocumentReader::maxDocumentBytes));
        out.writeByte('x');
    }
    ASSERT_GT(huge.getSize(), DocumentReader::maxDocumentBytes);

    const auto pipe = folder.getChildFile("pipe.kvn");
    // mkfifo creates a named pipe, which must be refused with the same message as the folder.
    ASSERT_EQ(mkfifo(pipe.getFullPathName().toRawUTF8(), 0600), 0);

    struct Case
    {
        juce::File file;
        const char* words;
    };
    const Case cases[] = {
        {directory, "is not a Korvana configuration"},
        {huge, "too large"},
        {pipe, "is not a Korvana configuration"}, // reading it would block
    };
    // Each refusal names the file and leaves the document's earlier name in place.
    for (const auto& c : cases)
    {
        const auto result = DocumentReader::read(c.file, document);
        ASSERT_TRUE(result.failed()) << c.file.getFileName();
        EXPECT_TRUE(result.getErrorMessage().contains(c.words)) << result.getErrorMessage();
        EXPECT_TRUE(result.getErrorMessage().contains(c.file.getFileName()));
        EXPECT_EQ(document.getDocumentConfig().getName(), "Mine");
    }
    folder.deleteRecursively();
}

} // namespace korvana
