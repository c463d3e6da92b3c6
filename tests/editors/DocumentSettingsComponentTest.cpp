/*
 * Drives DocumentSettingsComponent through its widgets against a real KorvanaDocument, checking
 * that what it shows follows the document and that each edit lands as one undoable step. The
 * fixture injects the picture chooser and the warning display through Options, so browse() answers
 * the chooser with a prepared file or cancels it, and warnings are recorded instead of shown. The
 * panel listens to the fixture's document until teardown. Tests that hand it to other documents
 * move it with takeListenersFrom and remove it before those documents go away.
 */
#include "DocumentTestDoubles.h"
#include "PanelTestHelpers.h"
#include "PictureFiles.h"
#include "TestDisplay.h"

#include "document/KorvanaDocument.h"
#include "editors/DocumentSettingsComponent.h"
#include "editors/KorvanaDialog.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{
using test::child;
using test::click;

class DocumentSettingsComponentTest : public ::testing::Test
{
protected:
    DocumentSettingsComponentTest()
    {
        DocumentSettingsComponent::Options options;
        // Counts every opening of the chooser; a default File in chosen stands for a cancelled
        // chooser, so the callback is then not called.
        options.choosePicture = [this](std::function<void(const juce::File&)> use)
        {
            ++choices;
            if (chosen != juce::File())
                use(chosen);
        };
        // Warnings are kept in order, so tests can check that exactly one appeared and what it
        // said.
        options.showWarning = [this](const juce::String& title, const juce::String& message) {
            warnings.push_back({title, message});
        };
        panel = std::make_unique<DocumentSettingsComponent>(std::move(options));
        // The panel follows config changes through this listener; the destructor removes it again
        // before any member is destroyed.
        document.addDocumentListener(panel.get());
    }

    ~DocumentSettingsComponentTest() override { document.removeDocumentListener(panel.get()); }

    juce::ToggleButton& toggle(const char* id) { return child<juce::ToggleButton>(*panel, id); }
    juce::Button& button(const char* id) { return child<juce::Button>(*panel, id); }
    juce::Slider& fingers() { return child<juce::Slider>(*panel, "fingersForOpen"); }
    juce::UndoManager& undo() { return document.getUndoManager(); }

    /** Picks the file in the chooser that "Browse..." opens (none: cancels it). */
    void browse(const juce::File& file)
    {
        chosen = file;
        click(button("browse"));
    }

    juce::File writePicture(const juce::String& name, const juce::MemoryBlock& bytes)
    {
        const auto file = temp.file(name);
        EXPECT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
        return file;
    }

    // Declared in this order so the panel is destroyed before the document and the temporary
    // folder.
    test::DocumentTempFolder temp;
    KorvanaDocument document{"untitled"};
    std::unique_ptr<DocumentSettingsComponent> panel;
    juce::File chosen;
    int choices = 0;
    std::vector<test::DocumentRecordingHost::Warning> warnings;
};

TEST_F(DocumentSettingsComponentTest, ShowsTheDocumentsSettings)
{
    // Only the left mode, the right tracking and the count differ from a fresh config; the
    // expected table pairs each radio id with its state, with exactly one of each left/right pair
    // on.
    document.setDocumentConfig(DocumentConfig()
                                   .withLeftDefaultToTriggerMode(false)
                                   .withRightTrackFrontMostFinger(true)
                                   .withFingersForOpen(4),
                               false);
    const std::pair<const char*, bool> expected[] = {
        {"leftTrigger", false},   {"leftSteering", true}, {"rightTrigger", true},
        {"rightSteering", false}, {"leftPalm", true},     {"leftFinger", false},
        {"rightPalm", false},     {"rightFinger", true},
    };
    for (const auto& [id, on] : expected)
        EXPECT_EQ(toggle(id).getToggleState(), on) << id;
    EXPECT_EQ(fingers().getValue(), 4.0);
    // No background picture is set, so there is nothing to clear.
    EXPECT_FALSE(button("clear").isEnabled());
    EXPECT_EQ(panel->getWidth(), 360);
    EXPECT_EQ(panel->getHeight(), 461);
}

TEST_F(DocumentSettingsComponentTest, EachRadioClickIsOneUndoableStepAndUndoShowsInThePanel)
{
    struct Case
    {
        const char* clicked;
        const char* other;
        // Pointer to the DocumentConfig setter the click should amount to; it is applied with the
        // stored value to the config from before the click.
        DocumentConfig (DocumentConfig::*with)(bool) const;
        bool stored;
    };
    const Case cases[] = {
        {"leftSteering", "leftTrigger", &DocumentConfig::withLeftDefaultToTriggerMode, false},
        {"rightSteering", "rightTrigger", &DocumentConfig::withRightDefaultToTriggerMode, false},
        {"leftFinger", "leftPalm", &DocumentConfig::withLeftTrackFrontMostFinger, true},
        {"rightFinger", "rightPalm", &DocumentConfig::withRightTrackFrontMostFinger, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.clicked);
        // Clearing history per case lets canUndo show that the case added exactly one step.
        undo().clearUndoHistory();
        const auto before = document.getDocumentConfig();

        click(toggle(c.clicked));
        EXPECT_EQ(document.getDocumentConfig(), (before.*c.with)(c.stored));
        EXPECT_TRUE(document.hasChangedSinceSaved());
        EXPECT_TRUE(toggle(c.clicked).getToggleState());
        EXPECT_FALSE(toggle(c.other).getToggleState());

        // Clicking the button that is already on records nothing.
        click(toggle(c.clicked));
        // One undo leaves an empty history, which proves the second click added no step.
        ASSERT_TRUE(undo().undo());
        EXPECT_FALSE(undo().canUndo());
        EXPECT_EQ(document.getDocumentConfig(), before);
        EXPECT_FALSE(toggle(c.clicked).getToggleState());
        EXPECT_TRUE(toggle(c.other).getToggleState());

        ASSERT_TRUE(undo().redo());
        EXPECT_TRUE(toggle(c.clicked).getToggleState());
        // Clicking the other radio of the pair is itself an edit, and it restores the value from
        // before.
        click(toggle(c.other));
        EXPECT_EQ(document.getDocumentConfig(), before);
    }
}

TEST_F(DocumentSettingsComponentTest, FingersForOpenIsStoredOnReleaseAsOneStep)
{
    // Only the release stores a value, so one undo removes it and the slider shows its earlier 3
    // again.
    test::release(fingers(), 5.0);
    EXPECT_EQ(document.getDocumentConfig().getFingersForOpen(), 5);
    ASSERT_TRUE(undo().undo());
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(fingers().getValue(), 3.0);
}

TEST_F(DocumentSettingsComponentTest, LookingAtADocumentNeverChangesIt)
{
    // A count that the slider cannot show stays as the file has it.
    KorvanaDocument other{"other"};
    other.setDocumentConfig(DocumentConfig().withFingersForOpen(7), false);
    other.getUndoManager().clearUndoHistory();
    // takeListenersFrom moves the panel over to other, and deliverMessages flushes pending
    // messages, so any write-back from the panel would already have happened.
    other.takeListenersFrom(document);
    test::deliverMessages();
    EXPECT_EQ(other.getDocumentConfig().getFingersForOpen(), 7);
    EXPECT_FALSE(other.getUndoManager().canUndo());
    EXPECT_FALSE(other.hasChangedSinceSaved());
    // Closing and removal come before other goes out of scope, since the fixture only detaches the
    // panel from document.
    other.notifyDocumentClosing();
    other.removeDocumentListener(panel.get());
}

TEST_F(DocumentSettingsComponentTest, EditsGoToTheDocumentThatIsCurrent)
{
    KorvanaDocument next{"next"};
    next.setDocumentConfig(DocumentConfig().withLeftDefaultToTriggerMode(false), false);
    // document closes first, as when switching documents; afterwards the panel shows next's
    // settings, and its clicks change next alone.
    document.notifyDocumentClosing();
    next.takeListenersFrom(document);
    EXPECT_TRUE(toggle("leftSteering").getToggleState());

    click(toggle("rightFinger"));
    EXPECT_TRUE(next.getDocumentConfig().getRightTrackFrontMostFinger());
    EXPECT_FALSE(document.getDocumentConfig().getRightTrackFrontMostFinger());
    next.notifyDocumentClosing();
    next.removeDocumentListener(panel.get());
}

TEST_F(DocumentSettingsComponentTest, BrowsedPictureIsStoredScaledAsOneStepAndClearedAgain)
{
    // 2560 x 1440 is stored at factor 0.5 as 1280 x 720; choosing, loading, scaling and storing
    // together form one undo step.
    browse(writePicture("wide.png", test::makePng(2560, 1440)));
    EXPECT_EQ(choices, 1);
    EXPECT_TRUE(warnings.empty());
    const auto stored = document.getDocumentConfig().getBackgroundImage();
    ASSERT_TRUE(stored.isValid());
    EXPECT_EQ(stored.getWidth(), 1280);
    EXPECT_EQ(stored.getHeight(), 720);
    EXPECT_TRUE(button("clear").isEnabled());
    EXPECT_TRUE(document.hasChangedSinceSaved());

    click(button("clear"));
    EXPECT_FALSE(document.getDocumentConfig().getBackgroundImage().isValid());
    EXPECT_FALSE(button("clear").isEnabled());

    // The first undo brings back the very same pixel data; the second removes the browsed picture,
    // after which nothing is left to undo.
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(document.getDocumentConfig().getBackgroundImage().getPixelData(),
              stored.getPixelData());
    EXPECT_TRUE(button("clear").isEnabled());
    ASSERT_TRUE(undo().undo());
    EXPECT_FALSE(undo().canUndo());
    EXPECT_FALSE(button("clear").isEnabled());
}

TEST_F(DocumentSettingsComponentTest, ACancelledChooserChangesNothing)
{
    browse({});
    EXPECT_EQ(choices, 1);
    EXPECT_FALSE(undo().canUndo());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(DocumentSettingsComponentTest, BadPicturesAreExplainedAndKeepThePreviousOne)
{
    browse(writePicture("good.jpg", test::makeJpeg(1280, 720)));
    const auto previous = document.getDocumentConfig();
    ASSERT_TRUE(previous.getBackgroundImage().isValid());
    // Clearing history and the changed flag lets each bad choice below be checked for leaving no
    // trace.
    undo().clearUndoHistory();
    document.setChangedFlag(false);

    // A directory with a picture name and a file that is never written complete the bad choices.
    const auto folder = temp.file("pictures.png");
    folder.createDirectory();
    const juce::File bad[] = {
        writePicture("notes.png", juce::MemoryBlock("not a picture", 13)),
        writePicture("cut.png", test::truncated(test::makePng(400, 300))),
        writePicture("cut.gif", test::truncated(test::makeGif(400, 300))),
        writePicture("cut.jpg", test::truncated(test::makeJpeg(400, 300))),
        folder,
        temp.file("gone.png"),
    };
    for (const auto& file : bad)
    {
        SCOPED_TRACE(file.getFileName());
        warnings.clear();
        // Every failure, whatever its cause, shows the same single warning and keeps the previous
        // picture, so clear stays enabled.
        browse(file);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].title, "Invalid image file");
        EXPECT_EQ(warnings[0].message,
                  "The image file you selected couldn't be read.\n\nMake sure that it's a PNG, "
                  "JPEG or GIF file.\n\nDimensions that are multiples of 1280x720 pixels\nwill "
                  "give the best results.");
        EXPECT_EQ(document.getDocumentConfig(), previous);
        EXPECT_FALSE(undo().canUndo());
        EXPECT_FALSE(document.hasChangedSinceSaved());
        EXPECT_TRUE(button("clear").isEnabled());
    }
}

TEST_F(DocumentSettingsComponentTest, OkHidesTheDialog)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";
    // This dialog holds a panel with default options and is really shown, so that its hiding can
    // be observed.
    KorvanaDialog dialog(new DocumentSettingsComponent(), nullptr, 0, 0, 0);
    dialog.setVisible(true);
    auto* content = dialog.getContentComponent();
    ASSERT_NE(content, nullptr);
    click(child<juce::Button>(*content, "ok button"));
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace korvana
