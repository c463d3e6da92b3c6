// Pictures of the mapping editor for a person to look at: the main window's content
// with a bound document, in English and with the Korean look and feel, at normal and
// double scale, and the editor's artwork on its own.

#include "app/MainComponent.h"
#include "document/KorvanaDocument.h"
#include "editors/EditorArtwork.h"
#include "editors/GestureMappingComponent.h"
#include "editors/KorvanaLookAndFeel.h"
#include "editors/MoveLikeComponent.h"

#include "TestDisplay.h"
#include "TestScreenshots.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvana
{
namespace
{
/** A document as a player would set it up: keys, clicks, media, a description. */
void bindExample(KorvanaDocument& document)
{
    // Each call stores one GestureConfig with 0 as its fifth argument and true passed to
    // setGestureConfig. The defaults (no modifiers, key -1, empty path and description) let a
    // binding name only what it uses.
    const auto bind = [&](GestureCode code, ActionKind kind, int mods = 0, int key = -1,
                          const juce::String& path = {}, const juce::String& description = {})
    {
        document.setGestureConfig(
            GestureConfig(code, kind, juce::ModifierKeys(mods), key, 0, path, description), true);
    };
    using juce::ModifierKeys;
    // Modifiers are passed as plain ModifierKeys flags and wrapped by the lambda; keys are either
    // characters or juce::KeyPress codes.
    bind(0x1711, ActionKind::keyPress, ModifierKeys::ctrlModifier, 'C');
    bind(0x1721, ActionKind::keyPress, ModifierKeys::ctrlModifier, 'V');
    bind(0x1731, ActionKind::keyPress, 0, juce::KeyPress::leftKey);
    bind(0x1741, ActionKind::keyPress, 0, juce::KeyPress::rightKey);
    // Actions that need no key or modifier pass only a code and a kind, and the defaults fill in
    // the rest.
    bind(0x2711, ActionKind::scrollUp);
    bind(0x2721, ActionKind::scrollDown, ModifierKeys::shiftModifier);
    bind(0x3731, ActionKind::mediaRewind);
    bind(0x3741, ActionKind::mediaFastForward);
    bind(0x1831, ActionKind::volumeQuieter);
    bind(0x1841, ActionKind::volumeLouder);
    bind(0x311, ActionKind::mouseMoveUp);
    bind(0x321, ActionKind::mouseMoveDown);
    bind(0x331, ActionKind::mouseMoveLeft);
    bind(0x341, ActionKind::mouseMoveRight);
    bind(0x30411, ActionKind::leftClick);
    // The explicit empty path and description are the same as the defaults, so this binding stores
    // the same values as the one that omits them.
    bind(0x30421, ActionKind::keyPress, ModifierKeys::ctrlModifier, juce::KeyPress::spaceKey, {},
         {});
    bind(0x901, ActionKind::leftClick, 0, -1, {}, "Select");
    bind(0xB01, ActionKind::rightClick);
    bind(0x30531, ActionKind::systemKey, 0, 104);
    // This is the only binding that fills in the path argument, which goes into the config
    // alongside a launchFile kind.
    bind(0x30551, ActionKind::launchFile, 0, -1, "/usr/bin/gnome-calculator");
    bind(0x1712, ActionKind::keyPress, 0, 'W');
    bind(0x1722, ActionKind::keyPress, 0, 'S');
    bind(0x1732, ActionKind::keyPress, 0, 'A');
    bind(0x1742, ActionKind::keyPress, 0, 'D');
    // Modifier flags combine with bitwise OR, here shift and ctrl together on one key.
    bind(0x2712, ActionKind::keyPress, ModifierKeys::shiftModifier | ModifierKeys::ctrlModifier,
         juce::KeyPress::tabKey);
    bind(0x312, ActionKind::keyPress, 0, juce::KeyPress::upKey);
    bind(0x322, ActionKind::keyPress, 0, juce::KeyPress::downKey);
    bind(0x332, ActionKind::keyPress, 0, juce::KeyPress::leftKey);
    bind(0x342, ActionKind::keyPress, 0, juce::KeyPress::rightKey);
    bind(0x352, ActionKind::keyPress, 0, 'W', {}, "Accelerate");
    bind(0x362, ActionKind::keyPress, 0, 'S', {}, "Brake");
    bind(0x30422, ActionKind::keyPress, ModifierKeys::ctrlModifier, juce::KeyPress::spaceKey);
    // A modifiersOnly binding carries a modifier but leaves the key at -1.
    bind(0x30412, ActionKind::modifiersOnly, ModifierKeys::shiftModifier);
    bind(0x902, ActionKind::mediaPlay);
    bind(0x10532, ActionKind::sleepWake);
    bind(0x10552, ActionKind::systemLock);
    // The setters chain on a copy of the current document config, and the result is stored in one
    // call, so all four changes land together.
    document.setDocumentConfig(document.getDocumentConfig()
                                   .withName("Racing Night")
                                   .withRightDefaultToTriggerMode(false)
                                   .withRightZaxisSpeed(72)
                                   .withLeftTriggerInclinePitchRest(35),
                               true);
}

/** The main window's content with the mapping editor, on the document. */
std::unique_ptr<MainComponent> mainComponentFor(KorvanaDocument& document)
{
    // The listener pointer is taken before the move because, once the unique_ptr is moved into the
    // options, editor.get() would return null; MainComponent ends up owning the editor while the
    // listener stays a plain pointer to the same object.
    auto editor = std::make_unique<GestureMappingComponent>();
    MainComponent::Options options;
    options.editorListener = editor.get();
    options.editor = std::move(editor);
    return std::make_unique<MainComponent>(document, std::move(options));
}

/** The main window's content with the editor, drawn at the given scale. */
juce::Image renderMainComponent(KorvanaDocument& document, float scale,
                                const std::function<void(GestureMappingComponent&)>& prepare = {})
{
    // main owns the whole component tree, so the image must be painted before it goes out of scope
    // at return.
    const auto main = mainComponentFor(document);
    auto& content = *main;
    // The editor comes back through getEditor() as a base pointer. The cast relies on
    // mainComponentFor having installed a GestureMappingComponent.
    if (prepare)
        prepare(*dynamic_cast<GestureMappingComponent*>(content.getEditor()));

    // The image is the content's size times the scale, rounded; a 900-pixel-wide content at 2.0
    // gives a 1800-pixel-wide image. The final true clears it to transparent.
    juce::Image image(juce::Image::ARGB, juce::roundToInt(float(content.getWidth()) * scale),
                      juce::roundToInt(float(content.getHeight()) * scale), true);
    juce::Graphics g(image);
    g.fillAll(juce::Colours::black); // the window's background
    // With the scale transform, the component paints in its own coordinates while covering the
    // larger image.
    g.addTransform(juce::AffineTransform::scale(scale));
    // Passing false keeps each component's own alpha, so the alphas set by prepare show up in the
    // picture.
    content.paintEntireComponent(g, false);
    return image;
}

/** The labels in the component whose text would not show whole: a label squeezes
    its text only so far, and past that cuts it off with an ellipsis. */
juce::StringArray clippedLabels(juce::Component& root)
{
    juce::StringArray clipped;
    std::function<void(juce::Component&)> visit = [&](juce::Component& c)
    {
        auto* label = dynamic_cast<juce::Label*>(&c);
        if (label != nullptr && label->isVisible() && label->getText().isNotEmpty())
        {
            const auto font = label->getLookAndFeel().getLabelFont(*label);
            const auto area = label->getBorderSize().subtractedFrom(label->getLocalBounds());
            // The label may wrap, so lines is how many font heights fit in the text area, at least
            // one. For example, a 40-high area with a 15-high font gives 2 lines.
            const int lines = juce::jmax(1, int(float(area.getHeight()) / font.getHeight()));
            auto squeeze = label->getMinimumHorizontalScale();
            if (squeeze <= 0.0f)
                squeeze = juce::Font::getDefaultMinimumHorizontalScaleFactor();
            // Text counts as cut off when, even squeezed to the minimum scale, it is wider than
            // all its lines together. For example, 300 pixels at 0.7 is 210, which exceeds one
            // 200-wide line.
            if (font.getStringWidthFloat(label->getText()) * squeeze >
                float(area.getWidth() * lines))
                clipped.add(label->getText());
        }
        // Children are visited whether or not the parent is visible; only each label's own
        // visibility is checked.
        for (auto* child : c.getChildren())
            visit(*child);
    };
    visit(root);
    return clipped;
}

class GestureMappingScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before every test, so each one is skipped when no display is present.
        if (!test::hasTestDisplay())
            GTEST_SKIP() << "needs an X display";
    }

    void TearDown() override
    {
        // The look and feel and the translations are process-wide. Resetting them here stops one
        // test's language or style from reaching the next.
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        juce::LocalisedStrings::setCurrentMappings(nullptr);
    }
};
} // namespace

TEST_F(GestureMappingScreenshotTest, MainWindowWithABoundDocument)
{
    // False selects the English look and feel, as opposed to the true used for Korean.
    KorvanaLookAndFeel lookAndFeel(false);
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    KorvanaDocument document("untitled");
    bindExample(document);

    // The editor's highlight targets are lit directly by alpha before painting, with no animation
    // involved.
    const auto lit = [](GestureMappingComponent& editor)
    {
        // Light what a right hand in steering mode, moving forward and closed, lights.
        for (const auto& [code, target] : editor.getHighlights().getTargets())
            if (code == 0x102 || code == 0x30202 || code == 0x352 || code == 0x30422 ||
                code == 0x902)
                for (auto* c : target.components)
                    c->setAlpha(target.activeAlpha);
    };
    // Each render builds a fresh main component on the same document, once at normal scale and
    // once at double.
    EXPECT_TRUE(
        test::saveScreenshot(renderMainComponent(document, 1.0f, lit), "mapping-editor-en.png"));
    EXPECT_TRUE(
        test::saveScreenshot(renderMainComponent(document, 2.0f, lit), "mapping-editor-en-2x.png"));
}

TEST_F(GestureMappingScreenshotTest, MainWindowWithTheKoreanLookAndFeel)
{
    // The directory macro and the literal join at compile time. The ASSERT stops the test before
    // any global state is changed if the table is missing.
    const juce::File table(KORVANA_TRANSLATIONS_DIR "/korvana_trans_ko.txt");
    ASSERT_TRUE(table.existsAsFile());
    // False is the ignore-case flag for the table's keys.
    juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(table, false));
    KorvanaLookAndFeel lookAndFeel(true);
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    KorvanaDocument document("untitled");
    bindExample(document);
    EXPECT_TRUE(test::saveScreenshot(renderMainComponent(document, 1.0f), "mapping-editor-ko.png"));
}

TEST_F(GestureMappingScreenshotTest, EveryLabelShowsItsWholeTextInEnglishAndKorean)
{
    const juce::File table(KORVANA_TRANSLATIONS_DIR "/korvana_trans_ko.txt");
    ASSERT_TRUE(table.existsAsFile());
    for (const bool korean : {false, true})
    {
        // The English pass sets no mappings, so labels keep their untranslated text.
        juce::LocalisedStrings::setCurrentMappings(korean ? new juce::LocalisedStrings(table, false)
                                                          : nullptr);
        KorvanaLookAndFeel lookAndFeel(korean);
        juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
        {
            KorvanaDocument document("untitled");
            bindExample(document);
            const auto clipped = clippedLabels(*mainComponentFor(document));
            // On failure, the message names the language and joins the clipped texts with " | ".
            EXPECT_TRUE(clipped.isEmpty())
                << (korean ? "Korean: " : "English: ") << clipped.joinIntoString(" | ");
        }
        // The default is cleared while lookAndFeel still exists, before it is destroyed at the end
        // of the iteration.
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
}

// The sheet reserves two 300-wide hand columns, two 500-wide picture columns and five 20-pixel
// gaps, for 600 + 1000 + 100 = 1700. x steps through 20, 340, 660 and 1180.
TEST_F(GestureMappingScreenshotTest, Artwork)
{
    // Hand pictures as the editor shows them and at full size reduced for the sheet,
    // and the two easter-egg pictures, on the editor's dark panel colour.
    const int w = 2 * 300 + 2 * 500 + 5 * 20;
    juce::Image sheet(juce::Image::ARGB, w, 560, true);
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(0xff1b1b1b));
    int x = 20;
    for (int hand = 1; hand <= 2; ++hand)
    {
        const auto picture = EditorArtwork::getHandPicture(hand);
        EXPECT_EQ(picture.getWidth(), EditorArtwork::handPictureWidth);
        EXPECT_EQ(picture.getHeight(), EditorArtwork::handPictureHeight);
        // The 300x353 version sits at the top. The two small versions sit in a row at y 400, below
        // it with room to spare (20 + 353 = 373), the second 80 pixels right of the first.
        g.drawImageAt(EditorArtwork::reduce(picture, 300, 353), x, 20);
        g.drawImageAt(EditorArtwork::reduce(picture, 48, 56), x, 400);
        g.drawImageAt(EditorArtwork::reduce(picture, 96, 112), x + 80, 400);
        x += 320;
    }
    for (int picture = 1; picture <= 2; ++picture)
    {
        const auto image = EditorArtwork::getMoveLikePicture(picture);
        EXPECT_EQ(image.getWidth(), EditorArtwork::moveLikePictureSize);
        g.drawImageAt(image, x, 20);
        x += 520;
    }
    // EXPECT rather than ASSERT lets the windows picture still be made when this save fails.
    EXPECT_TRUE(test::saveScreenshot(sheet, "mapping-editor-artwork.png"));

    // Picture windows as the executor shows them: turned and faded at random.
    juce::Image windows(juce::Image::ARGB, 1040, 520, true);
    juce::Graphics wg(windows);
    wg.fillAll(juce::Colour(0xff3a4a5a));
    // The two windows are snapshotted from their own local bounds and drawn side by side, 520
    // pixels apart, in a 1040-wide image.
    MoveLikeComponent first(1, 7), second(2, 12345);
    wg.drawImageAt(first.createComponentSnapshot(first.getLocalBounds()), 10, 10);
    wg.drawImageAt(second.createComponentSnapshot(second.getLocalBounds()), 530, 10);
    EXPECT_TRUE(test::saveScreenshot(windows, "picture-windows.png"));
}

} // namespace korvana
