/*
 * Drives the action panel without a display by calling its click, text and combo-box handlers
 * directly, and reads the report each control sends to a recording callback. Control texts repeat
 * in several groups (Left, Right, Up, Down), so buttons are found by text together with top-left
 * position. A fake key reader stands in for native key reading; its reader count shows whether a
 * capture is running. The tests cover which actions carry the modifier bits (Shift 1, Ctrl 2, Alt
 * 4, Super 8), how a loaded binding is marked, what resetting keeps, and when description changes
 * and list choices are reported.
 */
#include "editors/ActionSelectionComponent.h"

#include "SelectionTestDoubles.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{

/** The panel alone, driven through its controls' click handling. */
class ActionSelectionComponentTest : public ::testing::Test
{
protected:
    /** The panel's text button with this text whose top left is at (x, y). */
    juce::TextButton* buttonAt(const juce::String& text, int x, int y)
    {
        // Text alone is ambiguous, so the position must match too; returns null when no button
        // matches.
        for (auto* child : panel.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*>(child))
                if (button->getButtonText() == text && button->getPosition() == juce::Point(x, y))
                    return button;
        return nullptr;
    }

    // Calls the handler directly, skipping the asynchronous click of a real button.
    void click(juce::Button& button) { panel.buttonClicked(&button); }

    void clickModifier(const juce::String& text)
    {
        // The four toggles sit in one row at y 93; at() throws for any other text.
        const std::map<juce::String, int> xs{
            {"Shift", 126}, {"Ctrl", 209}, {"Alt", 292}, {"Super", 375}};
        auto* toggle = buttonAt(text, xs.at(text), 93);
        ASSERT_NE(toggle, nullptr) << text;
        click(*toggle);
    }

    /** The buttons drawn as marked (the button colour of a chosen action). */
    juce::StringArray markedButtons()
    {
        juce::StringArray marked;
        for (auto* child : panel.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*>(child))
                if (button->findColour(juce::TextButton::buttonColourId) ==
                    juce::Colour(ActionSelectionComponent::buttonOnColour))
                    marked.add(button->getButtonText() + "@" + button->getPosition().toString());
        return marked;
    }

    juce::StringArray modifierTogglesOn()
    {
        juce::StringArray on;
        // The outer loop fixes the order Shift, Ctrl, Alt, Super, whatever the child order, so
        // expected arrays follow that order.
        for (auto* text : {"Shift", "Ctrl", "Alt", "Super"})
            for (auto* child : panel.getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*>(child))
                    if (button->getButtonText() == text && button->getY() == 93 &&
                        button->getToggleState())
                        on.add(text);
        return on;
    }

    test::RecordingSelectionCallback callback;
    test::FakeKeyReader reader;
    // Declared last, so the callback and reader it takes exist first.
    ActionSelectionComponent panel{&callback, reader};
};

// text and x, y find the button; kind is the number its report carries; usesModifiers says whether
// the toggled bits go with it.
struct ButtonCase
{
    const char* text;
    int x, y;
    int kind;
    bool usesModifiers;
};

// Every action button by its text and place, and what its click reports.
const ButtonCase actionButtons[] = {
    {"Switch Mode", 126, 44, 28, false}, {"Sleep/Wake", 237, 44, 31, false},
    {"Reposition", 348, 44, 19, false},  {"Caps Lock", 375, 125, 2, true},
    {"Up", 126, 153, 15, true},          {"Down", 209, 153, 16, true},
    {"Left", 292, 153, 17, true},        {"Right", 375, 153, 18, true},
    {"Left", 126, 181, 7, true},         {"Center", 209, 181, 8, true},
    {"Right", 292, 181, 9, true},        {"Double", 375, 181, 10, true},
    {"Up", 126, 230, 11, false},         {"Down", 209, 230, 12, false},
    {"Left", 292, 230, 13, false},       {"Right", 375, 230, 14, false},
    {"Play", 126, 258, 20, false},       {"Rewind", 209, 258, 22, false},
    {"Forward", 292, 258, 23, false},    {"Mute", 126, 286, 24, false},
    {"Quieter", 209, 286, 25, false},    {"Louder", 292, 286, 26, false},
    {"Lock", 126, 314, 32, false},       {"Sleep", 193, 314, 33, false},
    {"Logout", 259, 314, 34, false},     {"Restart", 325, 314, 35, false},
    {"Halt", 391, 314, 36, false},       {"Modifiers Only", 251, 125, 27, true},
};

TEST_F(ActionSelectionComponentTest, EveryButtonReportsItsActionWithTheModifiersItTakes)
{
    EXPECT_EQ(panel.getWidth(), 470);
    EXPECT_EQ(panel.getHeight(), 396);
    panel.getDescriptionField().setText("mine");
    // Shift (1) and Super (8) together make 9, the bits expected from buttons that take modifiers;
    // the others report 0.
    clickModifier("Shift");
    clickModifier("Super");

    for (const auto& c : actionButtons)
    {
        auto* button = buttonAt(c.text, c.x, c.y);
        ASSERT_NE(button, nullptr) << c.text << " at " << c.x << "," << c.y;
        callback.calls.clear();
        click(*button);
        const auto expected =
            "action " + std::to_string(c.kind) + " " + (c.usesModifiers ? "9" : "0") + " 'mine'";
        EXPECT_EQ(callback.calls, std::vector<std::string>{expected}) << c.text;
    }

    // "No Action" never takes the modifiers or the description.
    callback.calls.clear();
    // Its report carries kind 0, no bits and an empty description, although "mine" was typed.
    click(*buttonAt("No Action", 16, 44));
    EXPECT_EQ(callback.calls, std::vector<std::string>{"action 0 0 ''"});
}

TEST_F(ActionSelectionComponentTest, TogglesSetAndClearTheDocumentsModifierBits)
{
    EXPECT_EQ(panel.getModifiers().getRawFlags(), 0);
    clickModifier("Ctrl");
    clickModifier("Alt");
    // Ctrl (2) with Alt (4) gives 6.
    EXPECT_EQ(panel.getModifiers().getRawFlags(), 2 | 4);
    EXPECT_EQ(modifierTogglesOn(), juce::StringArray({"Ctrl", "Alt"}));
    clickModifier("Ctrl");
    clickModifier("Super");
    // Ctrl off and Super on leaves Alt (4) with Super (8), giving 12.
    EXPECT_EQ(panel.getModifiers().getRawFlags(), 4 | 8);
    EXPECT_EQ(modifierTogglesOn(), juce::StringArray({"Alt", "Super"}));

    // Shift, then Left under "Mouse Click": a shifted left click; Shift, then Up under
    // "Mouse Move": no modifiers.
    clickModifier("Alt");
    clickModifier("Super");
    clickModifier("Shift");
    click(*buttonAt("Left", 126, 181));
    click(*buttonAt("Up", 126, 230));
    EXPECT_EQ(callback.calls, (std::vector<std::string>{"action 7 1 ''", "action 11 0 ''"}));
}

TEST_F(ActionSelectionComponentTest, ModifiersOnlyNeedsAModifier)
{
    // With no toggle on, "Modifiers Only" reports nothing.
    click(panel.getModifiersOnlyButton());
    EXPECT_TRUE(callback.calls.empty());
    clickModifier("Ctrl");
    click(panel.getModifiersOnlyButton());
    // Kind 27 with Ctrl's bit 2.
    EXPECT_EQ(callback.calls, std::vector<std::string>{"action 27 2 ''"});
}

TEST_F(ActionSelectionComponentTest, RepositionIsNotOfferedForHandMovements)
{
    auto* reposition = buttonAt("Reposition", 348, 44);
    for (const auto& [code, offered] :
         {std::pair{0x311, false}, std::pair{0x362, false}, std::pair{0x1711, true},
          std::pair{0x30421, true}, std::pair{0x10A01, true}, std::pair{0x901, true}})
    {
        // Gesture codes 0x311 and 0x362 hide and disable Reposition; the other four show it.
        panel.prepareForGesture(code);
        EXPECT_EQ(reposition->isVisible(), offered) << std::hex << code;
        EXPECT_EQ(reposition->isEnabled(), offered) << std::hex << code;
    }
}

TEST_F(ActionSelectionComponentTest, LoadingABindingMarksTheControlThatMadeIt)
{
    struct Case
    {
        GestureConfig config;
        juce::StringArray marked;
        juce::StringArray toggles;
        juce::String keyButtonText, listText, fileText, description;
    };
    // Builds a binding on gesture 0x1711 with native code 38, varying only what a case needs.
    const auto config = [](ActionKind kind, int modifiers = 0, int keyCode = -1,
                           juce::String path = {}, juce::String description = {})
    {
        return GestureConfig(0x1711, kind, juce::ModifierKeys(modifiers), keyCode, 38, path,
                             description);
    };
    const Case cases[] = {
        {config(ActionKind::none, 0, -1, {}, "ignored"),
         {"No Action@16, 44"},
         {},
         "Key Press...",
         "",
         "",
         ""},
        {config(ActionKind::keyPress, 2 | 8, juce::KeyPress::F5Key, {}, "fire"),
         {"F5@126, 125"},
         {"Ctrl", "Super"},
         "F5",
         "",
         "",
         "fire"},
        {config(ActionKind::keyPress, 0, 'q'), {"Q@126, 125"}, {}, "Q", "", "", ""},
        {config(ActionKind::leftClick, 1 | 4),
         {"Left@126, 181"},
         {"Shift", "Alt"},
         "Key Press...",
         "",
         "",
         ""},
        {config(ActionKind::scrollRight), {"Right@375, 153"}, {}, "Key Press...", "", "", ""},
        {config(ActionKind::mouseMoveRight), {"Right@375, 230"}, {}, "Key Press...", "", "", ""},
        {config(ActionKind::modifiersOnly, 1 | 2),
         {"Modifiers Only@251, 125"},
         {"Shift", "Ctrl"},
         "Key Press...",
         "",
         "",
         ""},
        {config(ActionKind::systemHalt), {"Halt@391, 314"}, {}, "Key Press...", "", "", ""},
        {config(ActionKind::systemKey, 0, 104),
         {},
         {},
         "Key Press...",
         "Show Mission Control",
         "",
         ""},
        {config(ActionKind::systemKey, 0, 5), {}, {}, "Key Press...", "", "", ""},
        {config(ActionKind::launchFile, 0, -1, "/usr/bin/xterm", "term"),
         {},
         {},
         "Key Press...",
         "",
         "/usr/bin/xterm",
         "term"},
        {config(ActionKind::mediaStop), {}, {}, "Key Press...", "", "", ""},
        {config(ActionKind::legacyShift), {}, {}, "Key Press...", "", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.config.getRawText());
        panel.loadGestureConfig(c.config);
        EXPECT_EQ(markedButtons(), c.marked);
        EXPECT_EQ(modifierTogglesOn(), c.toggles);
        EXPECT_EQ(panel.getModifiers().getRawFlags(), c.config.modifierFlags.getRawFlags());
        EXPECT_EQ(panel.getKeyPressButton().getButtonText(), c.keyButtonText);
        EXPECT_EQ(panel.getOtherActionsList().getText(), c.listText);
        EXPECT_EQ(panel.getFileField().getCurrentFileText(), c.fileText);
        EXPECT_EQ(panel.getDescription(), c.description);
        // The loaded binding is kept as it came, even when no control shows it.
        ASSERT_TRUE(panel.getCurrentConfig().has_value());
        EXPECT_EQ(*panel.getCurrentConfig(), c.config);
        const bool editable = c.config.action != ActionKind::none;
        // Change and Clear appear only for a binding that has an action.
        EXPECT_EQ(panel.getChangeButton().isVisible(), editable);
        EXPECT_EQ(panel.getClearButton().isVisible(), editable);
    }
    EXPECT_TRUE(callback.calls.empty()) << "loading reports nothing";
}

TEST_F(ActionSelectionComponentTest, ResetReturnsToNeutralButKeepsTheBinding)
{
    const GestureConfig shown(0x1711, ActionKind::systemKey, juce::ModifierKeys(3), 102, 0, {},
                              "desk");
    panel.loadGestureConfig(shown);
    panel.getFileField().setCurrentFile(juce::File("/tmp/x"), false, juce::dontSendNotification);
    // The capture start is what makes the fake reader count one.
    click(panel.getKeyPressButton());
    EXPECT_EQ(panel.getKeyPressButton().getButtonText(), "... waiting for keys");
    EXPECT_EQ(reader.readers, 1);

    // Visuals go back to neutral and key reading stops, but the shown binding stays current.
    panel.resetSelection();
    EXPECT_TRUE(markedButtons().isEmpty());
    EXPECT_TRUE(modifierTogglesOn().isEmpty());
    EXPECT_EQ(panel.getModifiers().getRawFlags(), 0);
    EXPECT_EQ(panel.getKeyPressButton().getButtonText(), "Key Press...");
    EXPECT_EQ(panel.getOtherActionsList().getSelectedId(), 0);
    EXPECT_EQ(panel.getFileField().getCurrentFileText(), "");
    EXPECT_EQ(reader.readers, 0) << "no more key reading";
    EXPECT_EQ(panel.getCurrentConfig(), std::optional<GestureConfig>(shown));
    EXPECT_TRUE(callback.calls.empty());
}

TEST_F(ActionSelectionComponentTest, DescriptionChangesNeedABindingWithAnAction)
{
    auto& field = panel.getDescriptionField();

    // No binding shown yet: Return, Change and Clear do nothing.
    field.setText("lonely");
    // With no binding loaded, Return, Change and Clear all report nothing.
    panel.textEditorReturnKeyPressed(field);
    click(panel.getChangeButton());
    click(panel.getClearButton());
    EXPECT_TRUE(callback.calls.empty());

    // A loaded empty binding has no action, so Return still reports nothing.
    panel.loadGestureConfig({});
    field.setText("still nothing");
    panel.textEditorReturnKeyPressed(field);
    EXPECT_TRUE(callback.calls.empty());

    const GestureConfig bound(0x2711, ActionKind::capsLock, {}, -1, 0, {}, "old");
    panel.loadGestureConfig(bound);
    field.setText("new words");
    panel.textEditorReturnKeyPressed(field);
    click(panel.getChangeButton());
    click(panel.getClearButton());
    // Kind 2 is Caps Lock. Return and Change report the field's text; Clear reports an empty
    // description. All three refer to the loaded binding.
    EXPECT_EQ(callback.calls,
              (std::vector<std::string>{"description 2 'new words'", "description 2 'new words'",
                                        "description 2 ''"}));
    EXPECT_EQ(callback.lastConfiguration, bound);
}

TEST_F(ActionSelectionComponentTest, DescriptionHoldsTwentyCharactersOnOneLine)
{
    auto& field = panel.getDescriptionField();
    // Of 26 letters, the field keeps the first 20.
    field.insertTextAtCaret("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(field.getText(), "abcdefghijklmnopqrst");
    EXPECT_FALSE(field.isMultiLine());
    EXPECT_EQ(field.getTextToShowWhenEmpty(), "in your own words");
}

TEST_F(ActionSelectionComponentTest, OtherActionsReportTheirSystemKeys)
{
    auto& list = panel.getOtherActionsList();
    // The desktop overviews that exist only elsewhere are not offered.
    EXPECT_EQ(list.getNumItems(), 9);
    EXPECT_FALSE(list.isTextEditable());
    EXPECT_EQ(list.getTextWhenNothingSelected(), "choose from list");
    EXPECT_EQ(list.getTextWhenNoChoicesAvailable(), "(no choices)");
    panel.getDescriptionField().setText("say");

    const std::pair<const char*, int> expected[] = {
        {"Brightness Down", 3},     {"Brightness Up", 2},
        {"Illumination Down", 22},  {"Illumination On/Off", 23},
        {"Illumination Up", 21},    {"Media Next", 17},
        {"Media Previous", 18},     {"Show Application Windows", 100},
        {"Show Dashboard", 101},    {"Show Desktop", 102},
        {"Show Launchpad", 103},    {"Show Mission Control", 104},
        {"Video Mirror On/Off", 15}};
    int index = 0;
    // index counts only listed items while id counts all entries. Ids 1 to 7 fill indices 0 to 6;
    // ids 8 and 9 are skipped; id 10 ("Show Desktop") is index 7; ids 11 and 12 are skipped; id 13
    // is index 8.
    for (int id = 1; id <= 13; ++id)
    {
        const auto& [text, code] = expected[id - 1];
        if (!OtherActionsList::findById(id)->available)
            continue;
        EXPECT_EQ(list.getItemText(index++), text);
        callback.calls.clear();
        // Synchronous notification, so the report is already there when it is checked.
        list.setSelectedId(id, juce::sendNotificationSync);
        EXPECT_EQ(callback.calls,
                  std::vector<std::string>{"system " + std::to_string(code) + " 'say'"});
    }
    callback.calls.clear();
    // Called with an entry still chosen, it reports once more; after the selection is cleared, it
    // reports nothing, so one call in all.
    panel.comboBoxChanged(&list);
    list.setSelectedId(0, juce::dontSendNotification);
    panel.comboBoxChanged(&list); // nothing chosen: no report
    EXPECT_EQ(callback.calls.size(), 1u);
}

TEST_F(ActionSelectionComponentTest, OtherActionsThatDoNothingHereSaySo)
{
    for (const auto& entry : OtherActionsList::entries)
    {
        const auto tooltip = OtherActionsList::getEntryTooltip(entry);
        const bool saysNothing = tooltip.contains("Does nothing on Linux");
        // System keys from 100 up, except 102, are the unavailable overviews.
        const bool overviewOnlyElsewhere = entry.systemKey >= 100 && entry.systemKey != 102;
        EXPECT_EQ(saysNothing, overviewOnlyElsewhere) << entry.text;
        EXPECT_EQ(entry.available, !overviewOnlyElsewhere) << entry.text;
        EXPECT_TRUE(tooltip.isNotEmpty());
    }
    auto& list = panel.getOtherActionsList();
    // A binding made elsewhere still shows what it is, while it is chosen.
    list.selectSystemKey(101, juce::dontSendNotification);
    EXPECT_EQ(list.getText(), "Show Dashboard");
    // Choosing an unavailable entry adds it for as long as it is chosen: 10 items. Choosing
    // another entry drops it, back to 9.
    EXPECT_EQ(list.getNumItems(), 10);
    EXPECT_TRUE(list.getTooltip().startsWith("Show Dashboard: Does nothing on Linux"));
    list.selectSystemKey(102, juce::dontSendNotification);
    EXPECT_EQ(list.getText(), "Show Desktop");
    EXPECT_EQ(list.getNumItems(), 9);
    const auto help = panel.getHelpButton().getTooltip();
    // The help text names the four overviews that do nothing here.
    for (auto* name :
         {"Show Application Windows", "Show Dashboard", "Show Launchpad", "Show Mission Control"})
        EXPECT_TRUE(help.contains(name)) << name;
    EXPECT_TRUE(panel.getHelpButton().isConnectedOnLeft());
}

TEST_F(ActionSelectionComponentTest, KeyPressButtonStartsACaptureOnItsOwnButton)
{
    const GestureConfig bound(0x1711, ActionKind::keyPress, {}, 'a', 38, {}, {});
    panel.loadGestureConfig(bound);
    EXPECT_EQ(markedButtons(), juce::StringArray({"A@126, 125"}));
    click(panel.getKeyPressButton());
    EXPECT_EQ(panel.getKeyPressButton().getButtonText(), "... waiting for keys");
    EXPECT_TRUE(markedButtons().isEmpty()) << "the capture button looks plain while waiting";
    // Only the key press button is a target for captured keys; other buttons and the panel itself
    // are not.
    EXPECT_TRUE(panel.isKeyPressTarget(&panel.getKeyPressButton()));
    EXPECT_FALSE(panel.isKeyPressTarget(&panel.getModifiersOnlyButton()));
    EXPECT_FALSE(panel.isKeyPressTarget(&panel));

    clickModifier("Alt");
    panel.getDescriptionField().setText("jump");
    // The fake reader supplies 65 as the native code of the captured key.
    reader.keycode = 65;
    panel.getKeyPressDetector().keyPressed(juce::KeyPress(juce::KeyPress::spaceKey),
                                           &panel.getKeyPressButton());
    // Space is code 32; Alt is bit 4.
    EXPECT_EQ(callback.calls, std::vector<std::string>{"key 32 4 'jump'"});
    EXPECT_EQ(callback.lastKey.nativeCode, 65u);
    EXPECT_EQ(panel.getKeyPressButton().getButtonText(), "Key Press...");
    // After the capture, the button text comes back and the toggles are cleared.
    EXPECT_TRUE(modifierTogglesOn().isEmpty());
}

TEST_F(ActionSelectionComponentTest, HiddenPanelStopsACapture)
{
    panel.setVisible(true);
    click(panel.getKeyPressButton());
    EXPECT_EQ(reader.readers, 1);
    // Hiding the panel ends the capture and stops key reading.
    panel.setVisible(false);
    EXPECT_EQ(reader.readers, 0);
    EXPECT_EQ(panel.getKeyPressButton().getButtonText(), "Key Press...");
}

} // namespace
} // namespace korvana
