// The gesture mapping editor in-process, on the test's X display: what its buttons
// say for every kind of action, how its controls store their edits (one undo step
// each), how the rows light up as gestures arrive, and the picture easter egg. Where
// it matters the editor is put on screen and used with xdotool.

#include "editors/GestureMappingComponent.h"
#include "actions/platform/X11HeldModifiers.h"
#include "document/KorvanaDocument.h"
#include "editors/GestureMappingLayout.h"
#include "editors/PopupDialogContentComponent.h"
#include "editors/PopupDialogWindow.h"

#include "GuiTestHelpers.h"
#include "KorvanaProcess.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{
using test::pump;
using test::pumpUntil;

// Screen x of the component's centre, as text for an xdotool argument; screenY does the same for
// y.
juce::String screenX(const juce::Component& c)
{
    return juce::String(c.getScreenBounds().getCentreX());
}

juce::String screenY(const juce::Component& c)
{
    return juce::String(c.getScreenBounds().getCentreY());
}

/** A click in the middle of the component, as the user makes it. */
void click(const juce::Component& c)
{
    // Moves the real pointer and presses button 1 through the X server, so the click goes through
    // JUCE's normal mouse handling. The pump gives the events time to arrive and the handlers time
    // to run.
    test::xdotool({"mousemove", screenX(c), screenY(c), "click", "1"});
    pump(150);
}

// Counts every step on the undo stack by undoing all of them and then redoing the same number, so
// the document ends as it was. It counts the whole stack, not the steps since some point, which is
// why tests compare a count taken before with one taken after.
int undoSteps(KorvanaDocument& document)
{
    auto& undo = document.getUndoManager();
    int steps = 0;
    while (undo.canUndo())
    {
        undo.undo();
        ++steps;
    }
    for (int i = 0; i < steps; ++i)
        undo.redo();
    return steps;
}

class GestureMappingComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipped without a display, because every test here builds components, even those that
        // never show the editor.
        if (!test::hasTestDisplay())
            GTEST_SKIP() << "needs an X display";
        // Registers the editor as a document listener, so edits made through the document,
        // including undo and redo, reach its buttons and controls.
        document.addDocumentListener(&editor);
    }

    void TearDown() override
    {
        // Undoes the registration made in SetUp, and takes the editor off the desktop if a test
        // put it there.
        document.removeDocumentListener(&editor);
        if (editor.isOnDesktop())
            editor.removeFromDesktop();
    }

    /** Puts the editor on the screen at the top-left corner, ready for the mouse
        and the keyboard. */
    void showOnScreen()
    {
        // An empty answer from "xdotool version" is taken to mean that the tool cannot be run.
        if (test::xdotool({"version"}).isEmpty())
            GTEST_SKIP() << "needs xdotool";
        editor.setTopLeftPosition(0, 0);
        // Placed at 0,0 in a real desktop window, so the screen coordinates from screenX and
        // screenY point at the editor.
        editor.addToDesktop(0);
        editor.setVisible(true);
        editor.toFront(true);
        pump(300);
        // The native window handle is passed as the X window id. --sync waits until the focus has
        // moved, so key and mouse events that follow go to this window.
        test::xdotool(
            {"windowfocus", "--sync",
             juce::String((juce::int64)(juce::pointer_sized_int)editor.getWindowHandle())});
        pump(100);
    }

    void bind(GestureCode code, ActionKind kind, int mods = 0, int key = -1,
              const juce::String& path = {}, const juce::String& description = {})
    {
        // The true makes the change an undo step: the description test undoes a bind and gets the
        // previous description back.
        document.setGestureConfig(
            GestureConfig(code, kind, juce::ModifierKeys(mods), key, 0, path, description), true);
    }

    juce::Component& bar(GestureCode code)
    {
        // Dereferences the first component of the code's highlight target without a check, so the
        // code must have a target with at least one component.
        return **editor.getHighlights().getTarget(code).components.begin();
    }

    // The name given here, "untitled", is what the title label shows at the start.
    KorvanaDocument document{"untitled"};
    // Declared after document, so it is destroyed first; TearDown detaches it from the document
    // before that happens.
    GestureMappingComponent editor;
};

//==============================================================================
struct ButtonCase
{
    ActionKind kind;
    int modifiers;
    int key;
    juce::String path;
    // Expected button text; tooltip holds the expected tooltip.
    juce::String text;
    juce::String tooltip;
};

// Lets gtest print a failing case as its action kind number.
void PrintTo(const ButtonCase& c, std::ostream* os)
{
    *os << "action " << int(c.kind);
}

// Combines the fixture with one ButtonCase per instantiated test.
class ActionButtonText : public GestureMappingComponentTest,
                         public ::testing::WithParamInterface<ButtonCase>
{
};

// The document's modifier bits (the command bit is the Super key).
constexpr int ctrl = ModifierFlag::control, shift = ModifierFlag::shift, alt = ModifierFlag::option,
              super = ModifierFlag::command;
} // namespace

TEST_P(ActionButtonText, TheButtonShowsTheBindingAndItsTooltipTheLongText)
{
    const auto& c = GetParam();
    // rightClosed is unbound in a new document, so each case starts from "..." and only its own
    // binding shows.
    constexpr GestureCode rightClosed = 0x30422;
    // Bound through the document, not the editor, so the button changes only by way of the
    // listener notification.
    bind(rightClosed, c.kind, c.modifiers, c.key, c.path);
    auto* button = editor.getActionButton(rightClosed);
    ASSERT_NE(button, nullptr);
    // As the cases show, modifiers are joined with "+" on the button and with " + " in the
    // tooltip, legacy kinds show "...", and a file shows its name without the folder.
    EXPECT_EQ(button->getButtonText(), c.text);
    EXPECT_EQ(button->getTooltip(), c.tooltip);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryActionKind, ActionButtonText, ::testing::Values(
    ButtonCase{ActionKind::none, 0, -1, {}, "...",
               "Right Hand Closed (steering mode): nothing is bound. Click to choose an action."},
    ButtonCase{ActionKind::keyPress, ctrl, juce::KeyPress::spaceKey, {}, "Ctrl+spacebar",
               "Ctrl + spacebar"},
    ButtonCase{ActionKind::keyPress, shift | super, 'A', {}, "Shift+Super+A", "Shift + Super + A"},
    ButtonCase{ActionKind::capsLock, 0, -1, {}, "CapsLock", "CapsLock"},
    ButtonCase{ActionKind::legacyShift, 0, -1, {}, "...", "..."},
    ButtonCase{ActionKind::legacyControl, 0, -1, {}, "...", "..."},
    ButtonCase{ActionKind::legacyOption, 0, -1, {}, "...", "..."},
    ButtonCase{ActionKind::legacyCommand, 0, -1, {}, "...", "..."},
    ButtonCase{ActionKind::leftClick, shift | alt, -1, {}, "Shift+Alt+Left Click",
               "Shift + Alt + Mouse Click Left"},
    ButtonCase{ActionKind::centerClick, 0, -1, {}, "Center Click", "Mouse Click Center"},
    ButtonCase{ActionKind::rightClick, ctrl, -1, {}, "Ctrl+Right Click", "Ctrl + Mouse Click Right"},
    ButtonCase{ActionKind::doubleClick, 0, -1, {}, "Double Click", "Mouse Click Double"},
    ButtonCase{ActionKind::mouseMoveUp, 0, -1, {}, "Mouse Move Up", "Mouse Move Up"},
    ButtonCase{ActionKind::mouseMoveDown, 0, -1, {}, "Mouse Move Down", "Mouse Move Down"},
    ButtonCase{ActionKind::mouseMoveLeft, 0, -1, {}, "Mouse Move Left", "Mouse Move Left"},
    ButtonCase{ActionKind::mouseMoveRight, 0, -1, {}, "Mouse Move Right", "Mouse Move Right"},
    ButtonCase{ActionKind::scrollUp, super, -1, {}, "Super+Scroll Up", "Super + Scroll Wheel Up"},
    ButtonCase{ActionKind::scrollDown, 0, -1, {}, "Scroll Down", "Scroll Wheel Down"},
    ButtonCase{ActionKind::scrollLeft, 0, -1, {}, "Scroll Left", "Scroll Wheel Left"},
    ButtonCase{ActionKind::scrollRight, 0, -1, {}, "Scroll Right", "Scroll Wheel Right"},
    ButtonCase{ActionKind::reposition, 0, -1, {}, "Reposition", "Reposition"},
    ButtonCase{ActionKind::mediaPlay, 0, -1, {}, "Media Play", "Media Play"},
    ButtonCase{ActionKind::mediaStop, 0, -1, {}, "Media Stop", "Media Stop"},
    ButtonCase{ActionKind::mediaRewind, 0, -1, {}, "Media Rewind", "Media Rewind"},
    ButtonCase{ActionKind::mediaFastForward, 0, -1, {}, "Media Fast Forward", "Media Fast Forward"},
    ButtonCase{ActionKind::volumeMute, 0, -1, {}, "Volume Mute", "Volume Mute"},
    ButtonCase{ActionKind::volumeQuieter, 0, -1, {}, "Volume Quieter", "Volume Quieter"},
    ButtonCase{ActionKind::volumeLouder, 0, -1, {}, "Volume Louder", "Volume Louder"},
    ButtonCase{ActionKind::modifiersOnly, ctrl | shift, -1, {}, "Ctrl + Shift", "Ctrl + Shift"},
    ButtonCase{ActionKind::switchMode, 0, -1, {}, "Switch Mode", "Switch Mode"},
    ButtonCase{ActionKind::systemKey, 0, 104, {}, "Mission Control", "Show Mission Control"},
    ButtonCase{ActionKind::systemKey, 0, 17, {}, "Media Next", "Media Next"},
    ButtonCase{ActionKind::launchFile, 0, -1, "/usr/bin/gimp", "gimp", "gimp"},
    ButtonCase{ActionKind::sleepWake, 0, -1, {}, "Sleep/Wake", "Sleep/Wake"},
    ButtonCase{ActionKind::systemLock, 0, -1, {}, "System Lock", "System Lock"},
    ButtonCase{ActionKind::systemSleep, 0, -1, {}, "System Sleep", "System Sleep"},
    ButtonCase{ActionKind::systemLogout, 0, -1, {}, "System Logout", "System Logout"},
    ButtonCase{ActionKind::systemRestart, 0, -1, {}, "System Restart", "System Restart"},
    ButtonCase{ActionKind::systemHalt, 0, -1, {}, "System Halt", "System Halt"}));
// clang-format on

TEST_F(GestureMappingComponentTest, ADescriptionReplacesTheTextUntilItIsCleared)
{
    constexpr GestureCode swipeUp = 0x1711;
    // A description replaces the button text, while the tooltip keeps the binding's own text.
    bind(swipeUp, ActionKind::keyPress, 0, juce::KeyPress::spaceKey, {}, "Jump");
    auto* button = editor.getActionButton(swipeUp);
    EXPECT_EQ(button->getButtonText(), "Jump");
    EXPECT_EQ(button->getTooltip(), "spacebar");

    // Binding again without a description clears it from the button.
    bind(swipeUp, ActionKind::keyPress, 0, juce::KeyPress::spaceKey);
    EXPECT_EQ(button->getButtonText(), "spacebar");

    // Undo goes back through the document's notification.
    document.getUndoManager().undo();
    EXPECT_EQ(button->getButtonText(), "Jump");
}

//==============================================================================
TEST_F(GestureMappingComponentTest, AnActionButtonOpensThePopupForItsGesture)
{
    constexpr GestureCode tap = 0x901, rightClosed = 0x30422;
    bind(tap, ActionKind::leftClick);

    // Clicks the gesture's button, waits up to two seconds for the popup to show, checks that the
    // editor recorded this gesture as pending, then reads the popup's title and closes it. A
    // missing popup returns an empty title, so the comparison fails instead of the test crashing.
    const auto titleAfterClicking = [&](GestureCode code) -> juce::String
    {
        editor.getActionButton(code)->triggerClick();
        EXPECT_TRUE(pumpUntil(
            [&]
            {
                auto* popup = editor.getActionPopup();
                return popup != nullptr && popup->isVisible();
            },
            2000));
        auto* popup = editor.getActionPopup();
        if (popup == nullptr)
            return {};
        EXPECT_EQ(editor.getCurrentGestureCode(), code);
        const auto title = popup->getPopupContent().getTitleLabel().getText();
        popup->closeButtonPressed();
        return title;
    };
    // A bound gesture is changed, an unbound one chosen; both name the gesture.
    EXPECT_EQ(titleAfterClicking(tap), "Change the action for " + gestureDisplayName(tap));
    // The closed hand is a steering-mode gesture, though its row does not say so.
    EXPECT_EQ(titleAfterClicking(rightClosed),
              "Select an action for Right Hand Closed (steering mode)");
    // Closing only hides the popup; the object stays, so getActionPopup is still non-null here.
    EXPECT_FALSE(editor.getActionPopup()->isVisible());
    // Closing without a choice changes nothing; the button tells what a click does.
    EXPECT_EQ(editor.getActionButton(rightClosed)->getButtonText(), "...");
    EXPECT_EQ(editor.getActionButton(rightClosed)->getTooltip(),
              "Right Hand Closed (steering mode): nothing is bound. Click to choose an action.");
}

namespace
{
struct SelectionCase
{
    const char* name;
    // Calls one of the editor's selection callbacks, as a choice in the popup would.
    std::function<void(GestureMappingComponent&)> choose;
    GestureConfig expected; // for the right hand's "Closed" row
};

void PrintTo(const SelectionCase& c, std::ostream* os)
{
    *os << c.name;
}

// Combines the fixture with one SelectionCase per instantiated test.
class ActionSelectionStored : public GestureMappingComponentTest,
                              public ::testing::WithParamInterface<SelectionCase>
{
};

TEST_P(ActionSelectionStored, AsOneUndoStepAndThePopupCloses)
{
    constexpr GestureCode rightClosed = 0x30422;
    // Opens the popup without a click, leaving rightClosed as the pending gesture.
    editor.openActionSelection(rightClosed);
    ASSERT_NE(editor.getActionPopup(), nullptr);
    EXPECT_TRUE(editor.getActionPopup()->isVisible());
    // The undo steps so far; the choice must add exactly one.
    const int stepsBefore = undoSteps(document);

    GetParam().choose(editor);
    // A stored choice closes the popup and clears the pending gesture to 0.
    EXPECT_FALSE(editor.getActionPopup()->isVisible());
    EXPECT_EQ(editor.getCurrentGestureCode(), 0);
    EXPECT_EQ(document.getGestureConfig(rightClosed), GetParam().expected);
    EXPECT_EQ(undoSteps(document), stepsBefore + 1);
    // The button shows the description when one was given, and the config's display text
    // otherwise.
    EXPECT_EQ(editor.getActionButton(rightClosed)->getButtonText(),
              GetParam().expected.description.isNotEmpty() ? GetParam().expected.description
                                                           : GetParam().expected.getDisplayText());

    // A choice arriving with no gesture pending is dropped.
    editor.actionSelected(int(ActionKind::rightClick), {}, {});
    EXPECT_EQ(document.getGestureConfig(rightClosed), GetParam().expected);
}

// Shared modifier sets for the cases below.
const juce::ModifierKeys ctrlKeys(juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys shiftKeys(juce::ModifierKeys::shiftModifier);
} // namespace

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfChoice, ActionSelectionStored,
    ::testing::Values(
        SelectionCase{
            "a click with modifiers",
            [](GestureMappingComponent& e)
            { e.actionSelected(int(ActionKind::leftClick), shiftKeys, "Select"); },
            GestureConfig(0x30422, ActionKind::leftClick, shiftKeys, -1, 0, {}, "Select")},
        SelectionCase{"a key with its own and the chosen modifiers",
                      [](GestureMappingComponent& e)
                      {
                          // The key brings Ctrl with it and Shift is chosen in the popup. The
                          // expected config stores both together.
                          e.keyPressSelected(
                              {juce::KeyPress(juce::KeyPress::spaceKey, ctrlKeys, ' '), 65},
                              shiftKeys, {});
                      },
                      GestureConfig(0x30422, ActionKind::keyPress,
                                    juce::ModifierKeys(juce::ModifierKeys::ctrlModifier |
                                                       juce::ModifierKeys::shiftModifier),
                                    juce::KeyPress::spaceKey, 65, {}, {})},
        SelectionCase{"a system key",
                      [](GestureMappingComponent& e) { e.systemKeySelected(104, {}); },
                      GestureConfig(0x30422, ActionKind::systemKey, {}, 104, 0, {}, {})},
        SelectionCase{"a file",
                      [](GestureMappingComponent& e)
                      { e.fileSelected("/no/such file; rm -rf ~", "Calc"); },
                      GestureConfig(0x30422, ActionKind::launchFile, {}, -1, 0,
                                    "/no/such file; rm -rf ~", "Calc")},
        SelectionCase{"a description for the shown binding",
                      [](GestureMappingComponent& e)
                      {
                          // The binding passed in is stored unchanged, apart from the new
                          // description.
                          e.descriptionSelected(
                              GestureConfig(0x30422, ActionKind::mediaPlay, {}, -1, 0, {}, {}),
                              "Play");
                      },
                      GestureConfig(0x30422, ActionKind::mediaPlay, {}, -1, 0, {}, "Play")}),
    [](const auto& testCase)
    {
        // gtest accepts only letters, digits and underscores in test names, so only letters are
        // kept: "a click with modifiers" becomes "aclickwithmodifiers".
        return juce::String(testCase.param.name)
            .retainCharacters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
            .toStdString();
    });

TEST_F(GestureMappingComponentTest, AnEmptyFileChoiceKeepsThePopupOpenAndChangesNothing)
{
    constexpr GestureCode tap = 0x901;
    editor.openActionSelection(tap);
    const int stepsBefore = undoSteps(document);
    // An empty path is refused: the popup stays open, the gesture stays pending and no undo step
    // is added.
    editor.fileSelected({}, {});
    EXPECT_TRUE(editor.getActionPopup()->isVisible());
    EXPECT_EQ(editor.getCurrentGestureCode(), tap);
    EXPECT_EQ(undoSteps(document), stepsBefore);
    // Closed by hand, since the refused choice left the popup open.
    editor.getActionPopup()->closeButtonPressed();
}

TEST_F(GestureMappingComponentTest, EveryRowHasItsButtonAtItsPlace)
{
    // The panels' own outlines reach 1272 x 712: the editor holds them whole.
    EXPECT_EQ(editor.getWidth(), 1280);
    // 1280 x 720 holds the 1272 x 712 panels with 8 pixels to spare each way.
    EXPECT_EQ(editor.getHeight(), 720);
    // One button per offered gesture code.
    ASSERT_EQ(editor.getActionButtons().size(), 78u);

    // A few rows by their place on screen, both hands.
    const struct
    {
        GestureCode code;
        // x, y, width and height within the editor.
        juce::Rectangle<int> bounds;
    } rows[] = {
        {0x1711, {180, 99, 136, 22}},    {0x1712, {1115, 99, 136, 22}},
        {0x3841, {180, 498, 136, 22}},   {0x10521, {180, 624, 136, 22}},
        {0x10A02, {1115, 677, 136, 22}}, {0x311, {480, 123, 136, 22}},
        {0x362, {807, 344, 136, 22}},    {0x30421, {480, 475, 136, 22}},
        {0x30422, {807, 475, 136, 22}},  {0x30A02, {807, 677, 136, 22}},
    };
    // Each listed row's button has exactly these bounds, and the editor maps the button back to
    // the same code.
    for (const auto& row : rows)
    {
        const auto* button = editor.getActionButton(row.code);
        ASSERT_NE(button, nullptr) << std::hex << row.code;
        EXPECT_EQ(button->getBounds(), row.bounds) << std::hex << row.code;
        EXPECT_EQ(editor.getGestureCode(button), row.code);
    }

    // Every bound code of a new document has a button except the trigger-mode
    // openness codes, which the editor does not offer.
    for (const auto& config : KorvanaDocument::getDefaultGestureConfigs())
    {
        // Clears the lowest hex digit so every hand variant compares alike: 0x10412 becomes
        // 0x10410, which is then not offered.
        const int withoutHand = config.gestureCode & ~0xF;
        const bool offered = withoutHand != 0x10410 && withoutHand != 0x10420;
        // A button exists exactly when the default code is offered.
        EXPECT_EQ(editor.getActionButton(config.gestureCode) != nullptr, offered)
            << std::hex << config.gestureCode;
    }
    // rightClosed is unbound in a new document, while 0x30A01 is bound to Switch Mode.
    EXPECT_EQ(editor.getActionButton(0x30422)->getButtonText(), "...");
    EXPECT_EQ(editor.getActionButton(0x30A01)->getButtonText(), "Switch Mode");
}

TEST_F(GestureMappingComponentTest, AnotherDocumentBringsItsTitleBindingsAndSettings)
{
    // A new document given a binding and settings that differ from the fixture's.
    KorvanaDocument other("untitled");
    other.setGestureConfig(GestureConfig(0x901, ActionKind::leftClick, {}, -1, 0, {}, {}), true);
    other.setDocumentConfig(other.getDocumentConfig()
                                .withName("Other")
                                .withLeftDefaultToTriggerMode(false)
                                .withRightXaxisMoveLikeGamepad(true)
                                .withLeftZaxisSpeed(12),
                            false);

    // The fixture's document announces that it is closing and hands its listeners, the editor
    // among them, to the other document. Removing the editor from the old one afterwards leaves it
    // listening only to the other.
    document.notifyDocumentClosing();
    other.takeListenersFrom(document);
    document.removeDocumentListener(&editor);

    // Read against the settings made above: hand 1 is the left hand and hand 2 the right, and rows
    // 1 and 2 are the X and Z axes.
    EXPECT_EQ(editor.getTitleLabel().getText(), "Other");
    EXPECT_EQ(editor.getActionButton(0x901)->getButtonText(), "Left Click");
    EXPECT_FALSE(editor.getModeLabel(1, true).isActive());
    EXPECT_TRUE(editor.getModeLabel(1, false).isActive());
    EXPECT_TRUE(editor.getGamepadToggle(2, 1).getToggleState());
    EXPECT_FALSE(editor.getMouseToggle(2, 1).getToggleState());
    EXPECT_EQ(editor.getSpeedSlider(1, 2).getValue(), 12.0);

    // Edits now go to the other document.
    editor.getSpeedSlider(1, 2).setValue(30.0, juce::sendNotificationSync);
    // The slider writes to the other document, while the fixture's document keeps its left Z speed
    // of 50.
    EXPECT_EQ(other.getDocumentConfig().getLeftZaxisSpeed(), 30);
    EXPECT_EQ(document.getDocumentConfig().getLeftZaxisSpeed(), 50);
    // Detached before the local document goes out of scope; TearDown later detaches the editor
    // from the fixture's document.
    other.removeDocumentListener(&editor);
}

//==============================================================================
TEST_F(GestureMappingComponentTest, ASingleClickEditsTheTitleOnlyOnItsText)
{
    // A dynamic_cast to a reference throws std::bad_cast if the label is of another type.
    auto& title = dynamic_cast<TitleLabel&>(editor.getTitleLabel());
    // Builds a left-button mouse event at x on the label's vertical middle, with the given click
    // count, and hands it straight to mouseUp, so no window or pointer is needed.
    const auto clickAt = [&](float x, int clicks)
    {
        const juce::Point<float> where(x, float(title.getHeight()) * 0.5f);
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent click(juce::Desktop::getInstance().getMainMouseSource(), where,
                                     juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f,
                                     0.0f, &title, &title, now, where, now, clicks, false);
        title.mouseUp(click);
    };
    // Beside the text, along the wide row: nothing starts.
    clickAt(20.0f, 1);
    EXPECT_FALSE(title.isBeingEdited());
    clickAt(float(title.getWidth() - 20), 1);
    EXPECT_FALSE(title.isBeingEdited());
    // On the text itself.
    clickAt(float(title.getWidth()) * 0.5f, 1);
    EXPECT_TRUE(title.isBeingEdited());
    // true discards the edit, so the next check starts from an idle title.
    title.hideEditor(true);

    // From the keyboard: Return (or F2) while the title has the focus.
    EXPECT_TRUE(title.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_TRUE(title.isBeingEdited());
    title.hideEditor(true);
    // The title accepts keyboard focus, which the Return shortcut needs.
    EXPECT_TRUE(title.getWantsKeyboardFocus());
}

TEST_F(GestureMappingComponentTest, EditingTheTitleIsOneUndoStepAndHidesThePaintedTitle)
{
    auto& title = editor.getTitleLabel();
    EXPECT_EQ(title.getText(), "untitled");

    // Paints only the editor itself into a transparent image and counts the near-white pixels
    // inside the title's bounds. More than 100 means the painted title text is there.
    const auto inkInTitle = [&]
    {
        juce::Image image(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        {
            juce::Graphics g(image);
            editor.paint(g); // the editor's own painting, without its children
        }
        int ink = 0;
        const auto area = title.getBounds();
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                ink += image.getPixelAt(x, y).getBrightness() > 0.9f ? 1 : 0;
        return ink;
    };
    EXPECT_GT(inkInTitle(), 100);

    title.showEditor();
    ASSERT_NE(title.getCurrentTextEditor(), nullptr);
    // While the text editor is open, the editor's own painting of the title is left out.
    EXPECT_EQ(inkInTitle(), 0) << "only the label's editor shows while editing";
    title.getCurrentTextEditor()->setText("Space Flight");
    // false keeps the typed text, which then reaches the document.
    title.hideEditor(false);
    // The pump lets any asynchronous part of the commit reach the document.
    pump(20);

    EXPECT_EQ(document.getDocumentConfig().getName(), "Space Flight");
    EXPECT_EQ(title.getText(), "Space Flight");
    EXPECT_GT(inkInTitle(), 100);
    // The rename is the only step on the stack.
    EXPECT_EQ(undoSteps(document), 1);

    document.getUndoManager().undo();
    EXPECT_EQ(title.getText(), "untitled");
    EXPECT_EQ(document.getDocumentConfig().getName(), "untitled");
}

//==============================================================================
namespace
{
struct SliderField
{
    int hand;
    int row;
    bool speed;
    // Getter for the stored value, as a pointer to member; speed picks the speed slider over the
    // rest slider.
    int (DocumentConfig::*get)() const noexcept;
};

using DC = DocumentConfig;
// Rows: Y axis, X axis, Z axis, trigger pitch, trigger roll, steering pitch,
// steering roll.
const SliderField sliderFields[] = {
    {1, 0, true, &DC::getLeftYaxisSpeed},
    {1, 0, false, &DC::getLeftYaxisRest},
    {1, 1, true, &DC::getLeftXaxisSpeed},
    {1, 1, false, &DC::getLeftXaxisRest},
    {1, 2, true, &DC::getLeftZaxisSpeed},
    {1, 2, false, &DC::getLeftZaxisRest},
    {1, 3, true, &DC::getLeftTriggerInclinePitchSpeed},
    {1, 3, false, &DC::getLeftTriggerInclinePitchRest},
    {1, 4, true, &DC::getLeftTriggerInclineRollSpeed},
    {1, 4, false, &DC::getLeftTriggerInclineRollRest},
    {1, 5, true, &DC::getLeftSteeringInclinePitchSpeed},
    {1, 5, false, &DC::getLeftSteeringInclinePitchRest},
    {1, 6, true, &DC::getLeftSteeringInclineRollSpeed},
    {1, 6, false, &DC::getLeftSteeringInclineRollRest},
    {2, 0, true, &DC::getRightYaxisSpeed},
    {2, 0, false, &DC::getRightYaxisRest},
    {2, 1, true, &DC::getRightXaxisSpeed},
    {2, 1, false, &DC::getRightXaxisRest},
    {2, 2, true, &DC::getRightZaxisSpeed},
    {2, 2, false, &DC::getRightZaxisRest},
    {2, 3, true, &DC::getRightTriggerInclinePitchSpeed},
    {2, 3, false, &DC::getRightTriggerInclinePitchRest},
    {2, 4, true, &DC::getRightTriggerInclineRollSpeed},
    {2, 4, false, &DC::getRightTriggerInclineRollRest},
    {2, 5, true, &DC::getRightSteeringInclinePitchSpeed},
    {2, 5, false, &DC::getRightSteeringInclinePitchRest},
    {2, 6, true, &DC::getRightSteeringInclineRollSpeed},
    {2, 6, false, &DC::getRightSteeringInclineRollRest},
};
} // namespace

TEST_F(GestureMappingComponentTest, EverySliderStoresItsOwnFieldAsOneUndoStep)
{
    const DocumentConfig defaults;
    // Distinct values from 3 to 30, one per field, so a slider that wrote into another field would
    // show up as a wrong value.
    int value = 3;
    for (const auto& field : sliderFields)
    {
        auto& slider = field.speed ? editor.getSpeedSlider(field.hand, field.row)
                                   : editor.getRestSlider(field.hand, field.row);
        // Each slider starts at the value in a default DocumentConfig, which equals a new
        // document's config, as the last check confirms.
        EXPECT_EQ(int(slider.getValue()), (defaults.*field.get)());
        // The text ends in a percent sign: a value of 50 shows as "50%".
        EXPECT_EQ(slider.getTextFromValue(slider.getValue()),
                  juce::String((defaults.*field.get)()) + "%");

        const auto before = document.getDocumentConfig();
        // Synchronous notification, so the document is updated before the next line reads it.
        slider.setValue(double(value), juce::sendNotificationSync);
        const auto after = document.getDocumentConfig();
        EXPECT_EQ((after.*field.get)(), value) << field.hand << " row " << field.row;
        // Every other field keeps its value, so each slider writes exactly one field.
        for (const auto& other : sliderFields) // nothing else changed
        {
            if (&other != &field)
            {
                EXPECT_EQ((after.*other.get)(), (before.*other.get)());
            }
        }
        ++value;
    }
    // 28 fields with one step each: 7 rows, two sliders per row, two hands.
    EXPECT_EQ(undoSteps(document), 28);

    // Undoing all of them brings every slider back to the defaults.
    while (document.getUndoManager().canUndo())
        document.getUndoManager().undo();
    for (const auto& field : sliderFields)
    {
        auto& slider = field.speed ? editor.getSpeedSlider(field.hand, field.row)
                                   : editor.getRestSlider(field.hand, field.row);
        EXPECT_EQ(int(slider.getValue()), (defaults.*field.get)());
    }
    EXPECT_EQ(document.getDocumentConfig(), DocumentConfig());
}

TEST_F(GestureMappingComponentTest, DraggingASliderStoresOnceOnReleaseAndDoubleClickResets)
{
    showOnScreen();
    auto& slider = editor.getSpeedSlider(2, 2); // the right hand's Z axis speed
    // A quarter of the slider's width to the right of its centre.
    const auto knob = slider.getScreenBounds().getCentre().translated(slider.getWidth() / 4, 0);

    test::xdotool({"mousemove", "--sync", juce::String(knob.x), juce::String(knob.y)});
    test::xdotool({"mousedown", "1"});
    pump(50);
    // Eight moves of 6 pixels each, 48 pixels upward in all.
    for (int step = 1; step <= 8; ++step)
    {
        test::xdotool(
            {"mousemove", "--sync", juce::String(knob.x), juce::String(knob.y - 6 * step)});
        pump(30);
        // Nothing is stored while the mouse is down.
        EXPECT_EQ(document.getDocumentConfig().getRightZaxisSpeed(), 50);
    }
    test::xdotool({"mouseup", "1"});
    pump(200);

    // After the release the value is stored once, above the default of 50, and matches the slider.
    const int dragged = document.getDocumentConfig().getRightZaxisSpeed();
    EXPECT_GT(dragged, 50);
    EXPECT_EQ(dragged, int(slider.getValue()));
    EXPECT_EQ(undoSteps(document), 1);

    test::xdotool({"mousemove", "--sync", juce::String(knob.x), juce::String(knob.y)});
    // A double click, with 80 ms between the clicks, resets the value to the default 50 as a
    // second undo step.
    test::xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    pump(300);
    EXPECT_EQ(document.getDocumentConfig().getRightZaxisSpeed(), 50);
    EXPECT_EQ(slider.getValue(), 50.0);
    EXPECT_EQ(undoSteps(document), 2);
}

//==============================================================================
namespace
{
struct ToggleField
{
    int hand;
    int row;
    bool (DocumentConfig::*get)() const noexcept;
};

// Only the Y, X and Z rows (0 to 2) have mouse and gamepad toggles.
const ToggleField toggleFields[] = {
    {1, 0, &DC::getLeftYaxisMoveLikeGamepad},  {1, 1, &DC::getLeftXaxisMoveLikeGamepad},
    {1, 2, &DC::getLeftZaxisMoveLikeGamepad},  {2, 0, &DC::getRightYaxisMoveLikeGamepad},
    {2, 1, &DC::getRightXaxisMoveLikeGamepad}, {2, 2, &DC::getRightZaxisMoveLikeGamepad},
};
} // namespace

TEST_F(GestureMappingComponentTest, MovementTogglesChooseMouseOrGamepadPerAxis)
{
    showOnScreen();
    int steps = 0;
    for (const auto& field : toggleFields)
    {
        auto& mouse = editor.getMouseToggle(field.hand, field.row);
        auto& gamepad = editor.getGamepadToggle(field.hand, field.row);
        // The two toggles exclude each other: the gamepad one is on exactly when the field is
        // true.
        const bool wasGamepad = (document.getDocumentConfig().*field.get)();
        EXPECT_EQ(gamepad.getToggleState(), wasGamepad);
        EXPECT_EQ(mouse.getToggleState(), !wasGamepad);

        // Clicks the toggle that is off, which flips the field.
        click(wasGamepad ? mouse : gamepad);
        EXPECT_EQ((document.getDocumentConfig().*field.get)(), !wasGamepad)
            << field.hand << " row " << field.row;
        EXPECT_EQ(gamepad.getToggleState(), !wasGamepad);
        EXPECT_EQ(mouse.getToggleState(), wasGamepad);
        // steps counts the flips since the start, and undoSteps counts the whole stack, so each
        // axis adds one.
        EXPECT_EQ(undoSteps(document), ++steps);

        // Clicking the one that is on changes nothing.
        click(wasGamepad ? mouse : gamepad);
        EXPECT_EQ(undoSteps(document), steps);
    }
}

TEST_F(GestureMappingComponentTest, ClickingAModeLabelMakesItTheDefaultAsOneUndoStep)
{
    showOnScreen();
    // Hand 1 is the left hand, which a new document defaults to trigger mode.
    auto& trigger = editor.getModeLabel(1, true);
    auto& steering = editor.getModeLabel(1, false);
    EXPECT_TRUE(trigger.isActive());
    EXPECT_FALSE(steering.isActive());

    // Clicking the steering label changes only the left hand's default; the right hand stays on
    // trigger mode.
    click(steering);
    EXPECT_FALSE(document.getDocumentConfig().getLeftDefaultToTriggerMode());
    EXPECT_TRUE(document.getDocumentConfig().getRightDefaultToTriggerMode());
    EXPECT_TRUE(steering.isActive());
    EXPECT_FALSE(trigger.isActive());
    EXPECT_EQ(undoSteps(document), 1);

    click(steering); // already the default
    // Clicking the label that is already the default adds no step.
    EXPECT_EQ(undoSteps(document), 1);

    // Undo restores the document, and the labels' dots follow.
    document.getUndoManager().undo();
    EXPECT_TRUE(trigger.isActive()) << "the dot is back on Trigger Mode";
    EXPECT_FALSE(steering.isActive());

    // The right hand's labels are the right hand's.
    click(editor.getModeLabel(2, false));
    EXPECT_FALSE(document.getDocumentConfig().getRightDefaultToTriggerMode());
    EXPECT_TRUE(document.getDocumentConfig().getLeftDefaultToTriggerMode());
}

TEST_F(GestureMappingComponentTest, TheModeDotSitsLeftOfTheText)
{
    // Both hands, and both labels of each.
    for (int hand = 1; hand <= 2; ++hand)
        for (const bool trigger : {true, false})
        {
            auto& label = editor.getModeLabel(hand, trigger);
            const auto dot = label.getDotBounds();
            // Where centred text starts: half of the width left over beside the text.
            const float textLeft =
                (float(label.getWidth()) - float(label.getFont().getStringWidth(label.getText()))) /
                2.0f;
            EXPECT_LT(dot.getRight(), textLeft);
            // The two labels have different texts, so their dots sit at different fixed x
            // positions.
            EXPECT_FLOAT_EQ(dot.getX(), trigger ? 73.0f : 70.0f);
        }

    // A long translation pushes the dot left instead of under the text.
    ModeLabel label("A much longer name of trigger mode here", 1, GestureMode::TriggerMode);
    // The dot moves left of 73 but stays inside the label's left edge.
    EXPECT_LT(label.getDotBounds().getX(), 73.0f);
    EXPECT_GE(label.getDotBounds().getX(), 0.0f);
}

//==============================================================================
TEST_F(GestureMappingComponentTest, ASwipeLightsItsRowAndFadesAboutFourHundredMsAfterTheLast)
{
    constexpr GestureCode swipeUp = 0x1711;
    auto& row = bar(swipeUp);
    // At rest the bar is fully transparent.
    EXPECT_EQ(row.getAlpha(), 0.0f);
    EXPECT_EQ(row.getBounds(), juce::Rectangle<int>(92, 99, 224, 22));

    editor.processGesture(swipeUp, 10.0f);
    // The highlight arrives through the message loop, so the test waits up to three seconds for
    // it.
    EXPECT_TRUE(pumpUntil([&] { return row.getAlpha() == 1.0f; }, 3000));

    pump(200);
    // Timing is measured from the second swipe, which restarts the 400 ms.
    const auto last = juce::Time::getMillisecondCounter();
    editor.processGesture(swipeUp, 10.0f); // a second swipe extends it
    pump(300);
    // Checked only if the pump returned well before 400 ms had run out; a late return could
    // already see the fade begun.
    if (juce::Time::getMillisecondCounter() - last < 380) // a busy machine may pump longer
    {
        EXPECT_TRUE(row.isVisible());
        EXPECT_EQ(row.getAlpha(), 1.0f) << "still lit 500 ms after the first swipe";
    }

    // The fade has begun once the bar is hidden or partly transparent.
    EXPECT_TRUE(pumpUntil([&] { return !row.isVisible() || row.getAlpha() < 1.0f; }, 3000));
    const auto fading = juce::Time::getMillisecondCounter() - last;
    // At least 395 ms after the last swipe, close to the 400 ms rule.
    EXPECT_GE(fading, 395u);
    EXPECT_LT(fading, 1500u); // room for a late timer on a busy machine
    EXPECT_TRUE(pumpUntil([&] { return row.getAlpha() == 0.0f; }, 3000));
    EXPECT_TRUE(pumpUntil([&] { return !editor.isHighlightTimerRunning(); }, 3000))
        << "nothing runs once nothing fades";
}

TEST_F(GestureMappingComponentTest, AMovementStaysLitUntilItsRelease)
{
    constexpr GestureCode moveForward = 0x352;
    auto& row = bar(moveForward);
    EXPECT_EQ(row.getBounds(), juce::Rectangle<int>(719, 321, 224, 22));

    // A non-zero value lights a movement.
    editor.processGesture(moveForward, 0.4f);
    EXPECT_TRUE(pumpUntil([&] { return row.getAlpha() == 1.0f; }, 3000));
    EXPECT_TRUE(pumpUntil([&] { return !editor.isHighlightTimerRunning(); }, 3000))
        << "a row that stays lit needs no timer";
    const auto litAt = editor.getHighlights().getActiveHighlights().at(moveForward);
    // Ten more non-zero values, then a pump of 800 ms, twice the swipe's time, and the row is
    // still lit.
    for (int i = 0; i < 10; ++i)
        editor.processGesture(moveForward, 0.5f + float(i));
    pump(800);
    EXPECT_EQ(row.getAlpha(), 1.0f);
    EXPECT_TRUE(row.isVisible());
    EXPECT_TRUE(editor.getHighlights().getActiveHighlights().count(moveForward) == 1);
    // After the later values, the recorded time is either the first one or 0.
    EXPECT_TRUE(litAt == editor.getHighlights().getActiveHighlights().at(moveForward) ||
                editor.getHighlights().getActiveHighlights().at(moveForward) == 0);

    // A zero value releases the movement.
    editor.processGesture(moveForward, 0.0f);
    EXPECT_TRUE(pumpUntil([&] { return row.getAlpha() == 0.0f; }, 3000));
}

TEST_F(GestureMappingComponentTest, APointerTheHandsMoveFindsNoButtonToLightUp)
{
    // Read by the service callback at each hit test, so a change takes effect at once.
    bool steering = false;
    GestureMappingComponent::Services services;
    services.pointerSteered = [&] { return steering; };
    // An editor of its own, built with these services instead of the fixture's defaults.
    GestureMappingComponent steered(nullptr, std::move(services));
    steered.setVisible(true);
    auto* button = steered.getActionButton(0x1711);
    ASSERT_NE(button, nullptr);
    // The button's centre in the editor's own coordinates, the form getComponentAt expects.
    const auto centre = steered.getLocalPoint(button, button->getLocalBounds().getCentre());

    EXPECT_EQ(steered.getComponentAt(centre), button);
    steering = true;
    // While the hands steer the pointer, hit testing finds nothing, so no button can react.
    EXPECT_EQ(steered.getComponentAt(centre), nullptr);
    steering = false;
    EXPECT_EQ(steered.getComponentAt(centre), button) << "the user's own pointer works again";
}

TEST_F(GestureMappingComponentTest, ModesPresenceAndStabilisationLightTheirLabels)
{
    // The right hand's picture, trigger-mode label and stabilising label.
    auto& picture = editor.getHandPicture(2);
    auto& trigger = editor.getModeLabel(2, true);
    auto& stabilizing = editor.getStabilizingLabel(2);
    // An alpha of 0.5 counts as rest, within 0.01 to allow for float rounding.
    const auto atRest = [](const juce::Component& c)
    { return std::abs(c.getAlpha() - 0.5f) < 0.01f; };
    EXPECT_TRUE(atRest(picture));
    EXPECT_TRUE(atRest(trigger));
    // At rest the stabilising label is fully hidden, not dimmed.
    EXPECT_EQ(stabilizing.getAlpha(), 0.0f);

    editor.processGesture(0x102, 1.0f);    // right hand seen
    editor.processGesture(0x40202, 10.0f); // stabilising for trigger mode
    EXPECT_TRUE(pumpUntil([&] { return picture.getAlpha() == 1.0f; }, 3000));
    EXPECT_TRUE(pumpUntil([&] { return stabilizing.getAlpha() == 1.0f; }, 3000));

    // Stabilising ends with a zero value, and the next code lights the trigger-mode label.
    editor.processGesture(0x40202, 0.0f);
    editor.processGesture(0x10202, 10.0f);
    EXPECT_TRUE(pumpUntil([&] { return trigger.getAlpha() == 1.0f; }, 3000));
    EXPECT_TRUE(pumpUntil([&] { return stabilizing.getAlpha() == 0.0f; }, 3000));

    // Zero values bring both back to their rest alpha of 0.5.
    editor.processGesture(0x10202, 0.0f);
    editor.processGesture(0x102, 0.0f);
    EXPECT_TRUE(pumpUntil([&] { return atRest(trigger); }, 3000));
    EXPECT_TRUE(pumpUntil([&] { return atRest(picture); }, 3000));
    // At rest the picture is dimmed but stays visible.
    EXPECT_TRUE(picture.isVisible());

    // The left hand's picture stayed as it was.
    EXPECT_TRUE(atRest(editor.getHandPicture(1)));
}

TEST_F(GestureMappingComponentTest, SwitchedOffOrWithTheWindowHiddenNothingLights)
{
    juce::Component window; // stands for the main window
    window.setVisible(true);
    // The editor follows this window's visibility.
    editor.setMainWindow(&window);

    constexpr GestureCode swipeUp = 0x1711, moveUp = 0x311;
    // While switched off nothing is recorded, so after 250 ms both bars are still transparent.
    editor.setHighlightsVisible(false);
    EXPECT_FALSE(editor.areHighlightsVisible());
    editor.processGesture(swipeUp, 10.0f);
    editor.processGesture(moveUp, 1.0f);
    pump(250);
    EXPECT_EQ(bar(swipeUp).getAlpha(), 0.0f);
    EXPECT_EQ(bar(moveUp).getAlpha(), 0.0f);

    editor.setHighlightsVisible(true);
    // Switched on again but with the window hidden, nothing is recorded either.
    window.setVisible(false);
    editor.processGesture(swipeUp, 10.0f);
    editor.processGesture(moveUp, 1.0f);
    pump(250);
    EXPECT_EQ(bar(swipeUp).getAlpha(), 0.0f);
    EXPECT_EQ(bar(moveUp).getAlpha(), 0.0f);
    EXPECT_TRUE(editor.getHighlights().getActiveHighlights().empty());

    // Shown again, it lights; hiding the window puts what is lit back to rest, so
    // nothing stays lit that ended unseen.
    window.setVisible(true);
    editor.processGesture(moveUp, 1.0f);
    EXPECT_TRUE(pumpUntil([&] { return bar(moveUp).getAlpha() == 1.0f; }, 3000));
    window.setVisible(false);
    // Checked without pumping: hiding the window puts the bar back to rest at once.
    EXPECT_EQ(bar(moveUp).getAlpha(), 0.0f);
    // Detached before the local window goes out of scope.
    editor.setMainWindow(nullptr);
}

//==============================================================================
TEST_F(GestureMappingComponentTest, HoldingShiftCtrlAndAltRenamesTheTogglesAndSetsThePictureMode)
{
    std::vector<int> modes;
    GestureMappingComponent::Services services;
    // Records every picture mode the editor sets, in order.
    services.setPictureMode = [&](int mode) { modes.push_back(mode); };
    int forced = -1; // the modifiers the server holds, unless the test says otherwise
    // Asks the X server for the held modifiers, unless forced is 0 or above.
    services.heldModifiers = [&]
    { return juce::ModifierKeys(forced >= 0 ? forced : X11HeldModifiers::query()); };
    // The editor gets a copy of services, whose lambdas still refer to this test's locals.
    GestureMappingComponent egg(nullptr, services);
    document.addDocumentListener(&egg);
    egg.setTopLeftPosition(0, 0);
    egg.addToDesktop(0);
    egg.setVisible(true);
    egg.toFront(true);
    pump(300);
    test::xdotool({"windowfocus", "--sync",
                   juce::String((juce::int64)(juce::pointer_sized_int)egg.getWindowHandle())});
    pump(100);
    // Keyboard focus, so the editor receives the modifier key events.
    egg.grabKeyboardFocus();
    pump(50);

    // True only when every toggle of both hands, rows 0 to 2, shows these two texts.
    const auto allToggles = [&](const juce::String& mouse, const juce::String& gamepad)
    {
        for (int hand = 1; hand <= 2; ++hand)
            for (int row = 0; row < 3; ++row)
                if (egg.getMouseToggle(hand, row).getButtonText() != mouse ||
                    egg.getGamepadToggle(hand, row).getButtonText() != gamepad)
                    return false;
        return true;
    };

    // Shift first: with it held, JUCE hears the Alt key as Meta; the server knows.
    test::xdotool({"keydown", "shift", "ctrl", "alt"});
    // With all three keys held, the toggles take the two other names.
    EXPECT_TRUE(pumpUntil([&] { return allToggles("Zorvik", "Talmer"); }, 3000));
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back(), 3) << "a new document moves like a mouse but Z like a gamepad";

    // Releasing Alt alone brings back the usual names and sets picture mode 0.
    test::xdotool({"keyup", "alt"});
    EXPECT_TRUE(pumpUntil([&] { return allToggles("Mouse", "Gamepad"); }, 3000));
    EXPECT_EQ(modes.back(), 0);
    test::xdotool({"keyup", "shift", "ctrl"});
    pump(50);

    // All axes like a mouse: picture 1; all like a gamepad: picture 2.
    auto config = document.getDocumentConfig();
    // The Z axes now move like a mouse as well, so every axis does.
    document.setDocumentConfig(
        config.withLeftZaxisMoveLikeGamepad(false).withRightZaxisMoveLikeGamepad(false), true);
    // Forces all three keys, updates, and reads the mode set last. It then forces none and updates
    // again, so the editor ends in its usual state, and returns the mode seen while the keys were
    // held.
    const auto modeWithEveryKeyDown = [&]
    {
        forced = shift | ctrl | alt;
        egg.updatePictureMode();
        const int mode = modes.back();
        forced = 0;
        egg.updatePictureMode();
        return mode;
    };
    EXPECT_EQ(modeWithEveryKeyDown(), 1);
    // Starts from the defaults, where Z already moves like a gamepad (as mode 3 above shows), and
    // switches X and Y to gamepad as well, so every axis moves like a gamepad.
    document.setDocumentConfig(DocumentConfig()
                                   .withLeftXaxisMoveLikeGamepad(true)
                                   .withRightXaxisMoveLikeGamepad(true)
                                   .withLeftYaxisMoveLikeGamepad(true)
                                   .withRightYaxisMoveLikeGamepad(true),
                               true);
    EXPECT_EQ(modeWithEveryKeyDown(), 2);
    // The last update, made with no keys forced, left mode 0.
    EXPECT_EQ(modes.back(), 0);

    // Detaches the local editor and removes it from the desktop before it goes out of scope.
    document.removeDocumentListener(&egg);
    egg.removeFromDesktop();
}

} // namespace korvana
