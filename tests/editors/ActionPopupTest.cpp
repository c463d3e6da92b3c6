// The action popup as a person uses it: the real panel in the real popup window on
// the test display, driven with the mouse and keyboard through xdotool.

#include "app/ResourceLocations.h"
#include "editors/ActionSelectionComponent.h"
#include "editors/KorvanaLookAndFeel.h"
#include "editors/PopupDialogContentComponent.h"
#include "editors/PopupDialogWindow.h"

#include "GuiTestHelpers.h"
#include "KorvanaProcess.h"
#include "ScreenCapture.h"
#include "SelectionTestDoubles.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include "TestKeycodes.h"

namespace korvana
{
namespace
{

class ActionPopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test drives a real window, so without a display the whole fixture is skipped before
        // anything is built.
        if (!test::hasTestDisplay())
            GTEST_SKIP() << "needs an X display";
        useLookAndFeel(false);
        open();
    }

    /** The program's look and feel, English or Korean (with the Korean table). */
    void useLookAndFeel(bool korean)
    {
        // The popup is destroyed and the default cleared before the old look and feel is replaced.
        // This way no live component and no global default keeps pointing at the object being
        // deleted.
        popup.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        lookAndFeel = std::make_unique<KorvanaLookAndFeel>(korean);
        juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel.get());
        juce::LocalisedStrings::setCurrentMappings(nullptr);
        if (korean)
        {
            const auto table = ResourceLocations().getKoreanTranslation();
            // This ASSERT ends only useLookAndFeel, not the test; the later steps then show
            // untranslated texts.
            ASSERT_TRUE(table.existsAsFile());
            juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(table, false));
        }
    }

    void TearDown() override
    {
        // The popup owns the panel and uses the look and feel, so it goes first. The default is
        // cleared before the member lookAndFeel is destroyed.
        popup.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        juce::LocalisedStrings::setCurrentMappings(nullptr);
    }

    /** Makes the popup (texts are translated when it is made) and opens it. */
    void open()
    {
        popup.reset();
        panel = new ActionSelectionComponent(&callback);
        // The panel shows its help through this window; its second constructor argument makes tips
        // appear after 300 ms.
        panel->setTooltipWindow(&tooltips);
        popup = std::make_unique<PopupDialogWindow>(panel, "select an action");
        // Hiding on every choice makes the popup's visibility show whether a choice was made.
        callback.onCall = [this] { popup->setVisible(false); }; // as the editors do
        show(GestureConfig());
    }

    void show(const GestureConfig& config, GestureCode code = 0x1711)
    {
        panel->prepareForGesture(code);
        panel->loadGestureConfig(config);
        test::moveMouseTo({360, 200});
        popup->openPopup("Select an action for Left Hand 1 Finger Swipe Up");
        // Opening is asynchronous; the wait ends when the window shows, and the 150 ms that follow
        // let it settle.
        ASSERT_TRUE(test::pumpUntil([&] { return popup->isShowing(); }));
        test::pump(150);
        // Loading may report nothing, but clearing here makes each test see only what its own
        // input produces.
        callback.calls.clear();
    }

    void clickOn(juce::Component& component)
    {
        // Clicks through the real pointer at the middle of the component on screen, then gives the
        // event 100 ms to arrive.
        test::clickAt(component.getScreenBounds().getCentre());
        test::pump(100);
    }

    bool waitForChoice()
    {
        return test::pumpUntil([&] { return !callback.calls.empty(); });
    }

    // The native window handle, used to send key events to the popup.
    unsigned long window() { return test::nativeWindowOf(*popup); }

    test::RecordingSelectionCallback callback;
    juce::TooltipWindow tooltips{nullptr, 300};
    ActionSelectionComponent* panel = nullptr; // owned by the popup
    std::unique_ptr<PopupDialogWindow> popup;
    std::unique_ptr<KorvanaLookAndFeel> lookAndFeel;
};

TEST_F(ActionPopupTest, ClickingChoosesAndTheModifiersGoWithTheRightActions)
{
    // A modifier toggle only changes the panel's state; it neither chooses nor closes.
    clickOn(*panel->findModifierToggle(ModifierFlag::shift));
    EXPECT_TRUE(panel->findModifierToggle(ModifierFlag::shift)->getToggleState());
    EXPECT_TRUE(popup->isVisible());
    clickOn(*panel->findActionButton(ActionKind::leftClick));
    ASSERT_TRUE(waitForChoice());
    // 7 is the left click kind and 1 the Shift bit.
    EXPECT_EQ(callback.calls, std::vector<std::string>{"action 7 1 ''"});
    EXPECT_TRUE(test::pumpUntil([&] { return !popup->isVisible(); }));

    show(GestureConfig());
    clickOn(*panel->findModifierToggle(ModifierFlag::shift));
    // Mouse movement ignores the modifiers, so Shift still gives 0.
    clickOn(*panel->findActionButton(ActionKind::mouseMoveUp));
    ASSERT_TRUE(waitForChoice());
    EXPECT_EQ(callback.calls, std::vector<std::string>{"action 11 0 ''"});

    // "Modifiers Only" without a modifier leaves the popup open.
    show(GestureConfig());
    clickOn(panel->getModifiersOnlyButton());
    test::pump(200);
    EXPECT_TRUE(callback.calls.empty());
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(ActionPopupTest, KeyPressCapturesTheKeyWithItsXKeycodeReturnSpaceAndEscapeIncluded)
{
    // keys is what is sent to the window, sym the X key whose keycode must come back as
    // nativeCode, keyCode the expected JUCE key code and modifiers the flags of the key itself.
    struct Case
    {
        const char* keys;
        KeySym sym;
        int keyCode;
        int modifiers;
    };
    const Case cases[] = {
        {"ctrl+space", XK_space, ' ', 2},
        {"Return", XK_Return, juce::KeyPress::returnKey, 0},
        {"space", XK_space, ' ', 0},
        {"Escape", XK_Escape, juce::KeyPress::escapeKey, 0},
        {"shift+super+F7", XK_F7, juce::KeyPress::F7Key, 1 | 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys);
        show(GestureConfig());
        // The Alt toggle (bit 4) goes into the report as the binding's modifiers, apart from the
        // modifiers held with the key.
        clickOn(*panel->findModifierToggle(ModifierFlag::option));
        clickOn(panel->getKeyPressButton());
        ASSERT_EQ(panel->getKeyPressButton().getButtonText(), "... waiting for keys");
        // The capture button must keep the focus, or the sent keys would go elsewhere.
        ASSERT_TRUE(panel->getKeyPressButton().hasKeyboardFocus(false));
        test::pressKeys(window(), c.keys);
        ASSERT_TRUE(waitForChoice());
        ASSERT_EQ(callback.calls.size(), 1u);
        EXPECT_EQ(callback.calls[0],
                  "key " + std::to_string(callback.lastKey.getKeyCode()) + " 4 ''");
        EXPECT_EQ(callback.lastKey.nativeCode, test::keycodeOf(c.sym));
        // Letters may arrive in either case, so both codes are lowered before they are compared.
        EXPECT_EQ(
            juce::CharacterFunctions::toLowerCase((juce::juce_wchar)callback.lastKey.getKeyCode()),
            juce::CharacterFunctions::toLowerCase((juce::juce_wchar)c.keyCode));
        EXPECT_EQ(callback.lastKey.getModifierFlags(), c.modifiers);
    }
}

TEST_F(ActionPopupTest, EscapeWithoutACaptureClosesThePopup)
{
    // The click only puts focus inside the panel; Escape with no capture running then closes the
    // popup.
    clickOn(*panel->findModifierToggle(ModifierFlag::shift)); // focus inside the panel
    test::pressKeys(window(), "Escape");
    EXPECT_TRUE(test::pumpUntil([&] { return !popup->isVisible(); }));
    EXPECT_TRUE(callback.calls.empty());
}

TEST_F(ActionPopupTest, ATypedPathIsStoredAsTypedAndNeverRun)
{
    // createTempFile only picks an unused name; the directory is made on the next line.
    const auto folder = juce::File::createTempFile("korvana-launch");
    ASSERT_TRUE(folder.createDirectory());
    const auto marker = folder.getChildFile("ran");
    // Does not exist, and would run a command if a shell ever saw it.
    const auto path = folder.getFullPathName() + "/not there; touch " + marker.getFullPathName() +
                      " $(touch " + marker.getFullPathName() + ")";

    panel->getDescriptionField().setText("launch");
    clickOn(panel->getFileField());
    // Typed one character at a time with a 5 ms delay, so the field receives the path exactly as
    // written.
    test::xdotool({"type", "--delay", "5", path});
    test::pressKeys(window(), "Return");
    ASSERT_TRUE(waitForChoice());
    EXPECT_EQ(callback.calls,
              std::vector<std::string>{("file '" + path + "' 'launch'").toStdString()});
    // 300 ms gives any launched command time to create the marker before its absence is checked.
    test::pump(300);
    EXPECT_FALSE(marker.exists());
    folder.deleteRecursively();
}

TEST_F(ActionPopupTest, AnEmptiedFileFieldChoosesNothing)
{
    // Starts from a bound file so that emptying the field is a real change.
    show(GestureConfig(0x1711, ActionKind::launchFile, {}, -1, 0, "/usr/bin/true", {}));
    clickOn(panel->getFileField());
    // Selects all, deletes, then confirms; an empty path must neither report nor close.
    test::pressKeys(window(), "ctrl+a BackSpace Return");
    test::pump(300);
    EXPECT_TRUE(callback.calls.empty());
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(ActionPopupTest, ABrowsedFileIsStoredAsChosen)
{
    const auto file = juce::File::createTempFile(".sh");
    ASSERT_TRUE(file.replaceWithText("#!/bin/sh\n"));

    // The browse button of the field opens the file chooser.
    juce::Button* browse = nullptr;
    // The browse button is the file field's Button child; the last one found is kept.
    for (auto* child : panel->getFileField().getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child))
            browse = button;
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(browse->getWidth(), 40);
    clickOn(*browse);

    juce::FileBrowserComponent* browser = nullptr;
    // The file chooser opens on its own window, so the wait allows up to 5000 ms.
    ASSERT_TRUE(test::pumpUntil(
        [&]
        {
            browser = test::findShowing<juce::FileBrowserComponent>();
            return browser != nullptr;
        },
        5000));

    // Type the path into the chooser's file name box, as a person would.
    juce::TextEditor* nameBox = nullptr;
    // The first TextEditor among the browser's children is taken as the name box.
    for (auto* child : browser->getChildren())
        if (auto* editor = dynamic_cast<juce::TextEditor*>(child);
            editor != nullptr && nameBox == nullptr)
            nameBox = editor;
    ASSERT_NE(nameBox, nullptr);
    clickOn(*nameBox);
    const auto chooserWindow = test::nativeWindowOf(*browser->getTopLevelComponent());
    // Select all, so the typed path replaces whatever name the chooser proposed.
    test::pressKeys(chooserWindow, "ctrl+a");
    test::xdotool({"type", "--delay", "5", file.getFullPathName()});
    test::pressKeys(chooserWindow, "Return");
    test::pump(200);
    // Return is sent a second time after 200 ms, and only then is the choice awaited.
    test::pressKeys(chooserWindow, "Return");

    ASSERT_TRUE(waitForChoice());
    EXPECT_EQ(callback.calls,
              std::vector<std::string>{("file '" + file.getFullPathName() + "' ''").toStdString()});
    file.deleteFile();
}

TEST_F(ActionPopupTest, OtherActionsFromTheListTellWhatDoesNothingHere)
{
    // A binding made elsewhere: the entry is offered only because it is chosen.
    panel->getOtherActionsList().selectSystemKey(101, juce::dontSendNotification);
    clickOn(panel->getOtherActionsList());
    // The drop-down menu: find the entry "Show Dashboard" and rest the pointer on it.
    juce::PopupMenu::CustomComponent* dashboard = nullptr;
    ASSERT_TRUE(test::pumpUntil(
        [&]
        {
            // Menu item 9 is the "Show Dashboard" entry and, below, item 10 is "Show Desktop",
            // matching the id order of the list.
            dashboard = test::findShowing<juce::PopupMenu::CustomComponent>(
                [](auto& item)
                { return item.getItem() != nullptr && item.getItem()->itemID == 9; });
            return dashboard != nullptr;
        }));
    auto* dashboardTip = dynamic_cast<juce::TooltipClient*>(dashboard);
    ASSERT_NE(dashboardTip, nullptr);
    EXPECT_TRUE(dashboardTip->getTooltip().contains("Does nothing on Linux"));
    // Rest the pointer on the entry, as a hand does (a few small moves).
    test::moveMouseTo(dashboard->getScreenBounds().getCentre());
    for (int i = 0; i < 3; ++i)
    {
        // Three one-pixel moves 60 ms apart make the pointer rest on the entry under real motion.
        test::xdotool({"mousemove_relative", "--", "1", "0"});
        test::pump(60);
    }
    EXPECT_TRUE(test::pumpUntil([&] { return tooltips.isVisible(); }, 4000));
    // The picture covers the popup and the open menu, widened to 820 pixels.
    test::saveScreenshot("action-popup-other-actions",
                         popup->getScreenBounds()
                             .getUnion(dashboard->getTopLevelComponent()->getScreenBounds())
                             .expanded(4)
                             .withWidth(820));

    // The entry just below is one that works here.
    auto* desktop = test::findShowing<juce::PopupMenu::CustomComponent>(
        [](auto& item) { return item.getItem() != nullptr && item.getItem()->itemID == 10; });
    ASSERT_NE(desktop, nullptr);
    test::clickAt(desktop->getScreenBounds().getCentre());
    ASSERT_TRUE(waitForChoice());
    // 102 is the system key of "Show Desktop", reported with an empty description.
    EXPECT_EQ(callback.calls, std::vector<std::string>{"system 102 ''"});
}

TEST_F(ActionPopupTest, TheQuestionMarkShowsItsTextAtOnce)
{
    EXPECT_FALSE(tooltips.isVisible());
    clickOn(panel->getHelpButton());
    // The tip must appear within 500 ms of the click.
    EXPECT_TRUE(test::pumpUntil([&] { return tooltips.isVisible(); }, 500));
    EXPECT_TRUE(callback.calls.empty());
}

TEST_F(ActionPopupTest, TheQuestionMarkAsksForTheTooltipWindowAtEachClick)
{
    // The application's tooltip window comes and goes with its windows.
    juce::TooltipWindow* current = nullptr;
    // The panel now asks this function for the window at every click, rather than keeping one
    // window.
    panel->setTooltipWindow([&current] { return current; });
    const auto otherTipShowing = [this]
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* tip = dynamic_cast<juce::TooltipWindow*>(desktop.getComponent(i)))
                if (tip != &tooltips && tip->isVisible())
                    return true;
        return false;
    };

    // With the function returning null, the tip shows in another TooltipWindow, not in the
    // fixture's.
    clickOn(panel->getHelpButton()); // none now: the panel's own shows the text
    EXPECT_TRUE(test::pumpUntil(otherTipShowing, 500));
    EXPECT_FALSE(tooltips.isVisible());

    // Set after the first click, so this window can be used only if it is fetched again at the
    // next click.
    current = &tooltips;
    clickOn(panel->getHelpButton());
    EXPECT_TRUE(test::pumpUntil([&] { return tooltips.isVisible(); }, 500));
    EXPECT_TRUE(callback.calls.empty());
}

TEST_F(ActionPopupTest, DroppedFilesAndFoldersThatExistAreChosenOthersAreNot)
{
    const auto folder = juce::File::createTempFile("korvana-drop");
    ASSERT_TRUE(folder.createDirectory());
    const auto file = folder.getChildFile("tool with space.AppImage");
    ASSERT_TRUE(file.replaceWithText("x"));
    auto& field = panel->getFileField();

    EXPECT_TRUE(field.isInterestedInFileDrag({file.getFullPathName()}));
    // A path that does not exist is ignored and reports nothing.
    field.filesDropped({folder.getChildFile("missing").getFullPathName()}, 5, 5);
    test::pump(100);
    EXPECT_TRUE(callback.calls.empty());

    // With two paths dropped, the report carries the first.
    field.filesDropped({file.getFullPathName(), "/etc/hostname"}, 5, 5);
    ASSERT_TRUE(waitForChoice());
    EXPECT_EQ(callback.lastPath, file.getFullPathName());

    show(GestureConfig());
    // A folder that exists is accepted like a file.
    panel->getFileField().filesDropped({folder.getFullPathName()}, 5, 5);
    ASSERT_TRUE(waitForChoice());
    EXPECT_EQ(callback.lastPath, folder.getFullPathName());
    folder.deleteRecursively();
}

TEST_F(ActionPopupTest, ScreenshotsInEnglishAndKorean)
{
    const GestureConfig bound(0x30421, ActionKind::keyPress,
                              juce::ModifierKeys(ModifierFlag::control), ' ', 65, {}, "jump");
    for (const bool korean : {false, true})
    {
        if (korean)
        {
            useLookAndFeel(true);
            // Texts are translated when the popup is made, so after switching language the popup
            // is rebuilt.
            open();
        }
        show(bound, 0x30421);
        // The title is set through translate so that the Korean picture shows a Korean title.
        popup->getPopupContent().getTitleLabel().setText(
            juce::translate("Change the action for {type}")
                .replace("{type}", juce::translate("Right Hand") + " " + juce::translate("Closed")),
            juce::dontSendNotification);
        test::moveMouseTo({20, 1000});
        test::pump(300);
        // The EXPECT checks only that the picture was saved.
        EXPECT_TRUE(test::saveScreenshot(korean ? "action-popup-ko" : "action-popup-en",
                                         popup->getScreenBounds()));
    }
}

} // namespace
} // namespace korvana
