/*
 * Checks KorvanaLookAndFeel by drawing into off-screen images and reading the pixels back: button
 * text alpha and height, the popup menu fill, colours, typeface choice for English and Korean, and
 * the file field's layout. Two helpers draw a button's text alone into a transparent image, then
 * measure its strongest alpha and the rows that hold ink. The last test drives KorvanaDialog's key
 * listener and is the only one skipped without an X display.
 */
#include "editors/KorvanaLookAndFeel.h"
#include "editors/KorvanaDialog.h"

#include "TestDisplay.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{
/** Draws a button with the look and feel into an image and returns the image. */
juce::Image drawButton(KorvanaLookAndFeel& lookAndFeel, juce::TextButton& button)
{
    // The image is transparent ARGB, so any alpha left in it is the text's ink. The text is drawn
    // neither highlighted nor pressed.
    juce::Image image(juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g(image);
    lookAndFeel.drawButtonText(g, button, false, false);
    return image;
}

float maxAlpha(const juce::Image& image)
{
    // The largest alpha over every pixel, or 0 for an image with no ink.
    float best = 0.0f;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            best = juce::jmax(best, image.getPixelAt(x, y).getFloatAlpha());
    return best;
}

/** The rows that hold any ink. */
juce::Range<int> inkRows(const juce::Image& image)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 40)
            {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    // A half-open range, from the first inked row up to one past the last.
    return {first, last + 1};
}
} // namespace

TEST(KorvanaLookAndFeelTest, ColoursOfTheProgram)
{
    // Constructed with false, as in every English test here; only the Korean test passes true.
    KorvanaLookAndFeel lookAndFeel(false);
    EXPECT_EQ(lookAndFeel.findColour(juce::TextButton::buttonColourId), juce::Colour(0xffacacac));
    EXPECT_EQ(lookAndFeel.findColour(juce::PopupMenu::backgroundColourId),
              juce::Colour(0xffeeeeee));
    EXPECT_EQ(lookAndFeel.findColour(juce::ComboBox::textColourId), juce::Colour(0xffffffff));
    EXPECT_EQ(lookAndFeel.findColour(juce::TextEditor::outlineColourId), juce::Colour(0x00000000));
}

TEST(KorvanaLookAndFeelTest, DisabledButtonTextHasHalfTheAlpha)
{
    KorvanaLookAndFeel lookAndFeel(false);
    juce::TextButton button("Key Press...");
    button.setSize(120, 24);
    button.setColour(juce::TextButton::textColourOffId, juce::Colours::white);

    // The text is white, so the strongest alpha is the text's own opacity: about 1 when enabled
    // and about 0.5 when disabled.
    const float enabled = maxAlpha(drawButton(lookAndFeel, button));
    button.setEnabled(false);
    const float disabled = maxAlpha(drawButton(lookAndFeel, button));
    EXPECT_NEAR(enabled, 1.0f, 0.02f);
    EXPECT_NEAR(disabled, 0.5f, 0.03f);
}

TEST(KorvanaLookAndFeelTest, ButtonTextTooWideStaysOnOneLine)
{
    KorvanaLookAndFeel lookAndFeel(false);
    juce::TextButton button("Show Application Windows And More");
    button.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    // 80 pixels cannot hold this text on one line, so a layout that wrapped it would show two rows
    // of ink.
    button.setSize(80, 40);
    const auto rows = inkRows(drawButton(lookAndFeel, button));
    ASSERT_FALSE(rows.isEmpty());
    // The font is about 24 high for a 40-pixel button: one line, not two.
    EXPECT_LT(rows.getLength(), 22);
}

TEST(KorvanaLookAndFeelTest, PopupMenuBackgroundIsPlain)
{
    KorvanaLookAndFeel lookAndFeel(false);
    juce::Image image(juce::Image::ARGB, 60, 40, true);
    {
        juce::Graphics g(image);
        lookAndFeel.drawPopupMenuBackground(g, 60, 40);
    }
    // The corners, the centre and a point near the top edge all have the one fill, so the
    // background carries no border, rounding or shading.
    for (const auto& point : {juce::Point<int>(0, 0), juce::Point<int>(30, 20),
                              juce::Point<int>(59, 39), juce::Point<int>(30, 3)})
        EXPECT_EQ(image.getPixelAt(point.x, point.y), juce::Colour(0xffeeeeee));
}

TEST(KorvanaLookAndFeelTest, KoreanInterfaceUsesATypefaceWithHangul)
{
    // Either name is empty when none of its listed typefaces is installed, and the expectations
    // below fall back to match.
    const auto korean =
        KorvanaLookAndFeel::findInstalledTypeface(KorvanaLookAndFeel::koreanTypefaces);
    const auto narrow =
        KorvanaLookAndFeel::findInstalledTypeface(KorvanaLookAndFeel::narrowTypefaces);
    {
        KorvanaLookAndFeel lookAndFeel(true);
        EXPECT_EQ(lookAndFeel.getInterfaceFont(20.0f).getTypefaceName(),
                  korean.isEmpty() ? juce::Font(20.0f).getTypefaceName() : korean);
        if (korean.isNotEmpty())
        {
            // A font given only by its height is drawn in that typeface, which has Hangul.
            const auto typeface = lookAndFeel.getTypefaceForFont(juce::Font(16.0f));
            EXPECT_EQ(typeface->getName(), korean);
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            // One character given as UTF-8 bytes must give one glyph with an index above 0, since
            // index 0 is a font's missing glyph.
            typeface->getGlyphPositions(juce::CharPointer_UTF8("\xed\x95\x9c"), glyphs, offsets);
            ASSERT_EQ(glyphs.size(), 1);
            EXPECT_GT(glyphs[0], 0);
        }
    }
    KorvanaLookAndFeel english(false);
    // The English look keeps JUCE's default typeface for a font given only by its height.
    EXPECT_EQ(english.getTypefaceForFont(juce::Font(16.0f))->getName(),
              juce::LookAndFeel_V2().getTypefaceForFont(juce::Font(16.0f))->getName());
    if (narrow.isNotEmpty())
    {
        EXPECT_EQ(english.getInterfaceFont(20.0f).getTypefaceName(), narrow);
    }
}

TEST(KorvanaLookAndFeelTest, FileFieldLayout)
{
    KorvanaLookAndFeel lookAndFeel(false);
    std::unique_ptr<juce::Button> browse(lookAndFeel.createFilenameComponentBrowseButton("..."));
    EXPECT_EQ(browse->getTooltip(), "click to browse for a different file");
    EXPECT_EQ(browse->findColour(juce::TextButton::buttonColourId), juce::Colour(0x73000000));

    juce::FilenameComponent field("f", {}, true, false, false, {}, {}, "type a file");
    field.setSize(338, 24);
    juce::ComboBox box;
    lookAndFeel.layoutFilenameComponent(field, &box, browse.get());
    // The browse button takes the right 40 pixels, at 338 - 40 = 298. The box ends at 294, 4
    // pixels short of it.
    EXPECT_EQ(browse->getBounds(), juce::Rectangle<int>(298, 0, 40, 24));
    EXPECT_EQ(box.getBounds(), juce::Rectangle<int>(0, 0, 294, 24));
}

TEST(KorvanaDialogTest, ClosingKeysHideItOtherKeysAreLeftAlone)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";

    auto* content = new juce::Component("Content");
    content->setSize(296, 260);
    // The dialog takes its size, 296 by 260, and its name from the content.
    KorvanaDialog dialog(content, nullptr, 0, 0,
                         juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton);
    EXPECT_EQ(dialog.getContentComponent()->getBounds().getWidth(), 296);
    EXPECT_EQ(dialog.getContentComponent()->getBounds().getHeight(), 260);
    EXPECT_FALSE(dialog.isResizable());
    EXPECT_FALSE(dialog.isVisible()); // created hidden
    EXPECT_EQ(dialog.getName(), "Content");

    auto& listener = static_cast<juce::KeyListener&>(dialog);
    const juce::KeyPress closing[] = {juce::KeyPress(juce::KeyPress::escapeKey),
                                      juce::KeyPress(juce::KeyPress::returnKey),
                                      juce::KeyPress('w', juce::ModifierKeys::ctrlModifier, 0)};
    for (const auto& key : closing)
    {
        dialog.setVisible(true);
        // keyPressed returns true for each closing key. The hide comes through the message loop,
        // which runDispatchLoopUntil gives 50 ms to run.
        EXPECT_TRUE(listener.keyPressed(key, content)) << key.getTextDescription();
        EXPECT_TRUE(dialog.isVisible()); // hides only once the key event is over
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        EXPECT_FALSE(dialog.isVisible()) << key.getTextDescription();
    }

    dialog.setVisible(true);
    for (const auto& key :
         {juce::KeyPress('w'), juce::KeyPress('q', juce::ModifierKeys::ctrlModifier, 0),
          juce::KeyPress(juce::KeyPress::spaceKey)})
        EXPECT_FALSE(listener.keyPressed(key, content)) << key.getTextDescription();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_TRUE(dialog.isVisible());

    // The close button hides the dialog at once, without the message loop, and keeps the content.
    dialog.closeButtonPressed();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_NE(dialog.getContentComponent(), nullptr); // hidden, not deleted
}

} // namespace korvana
