/*
 * Tests PreferencesComponent against real tracking and event objects: a property set for storage,
 * a LeapHandler built on a gesture queue, and SystemEvents for a fresh document. The fixture hands
 * these to the panel through its Services. The login item is a plain flag that can be made
 * unwritable, and saves are counted instead of written. Each test changes a control or the stored
 * settings, then checks both what lands in the property set and what the tracker or event object
 * now reports. The hotkey tests add a registry on the X display and a second X client that holds
 * key combinations.
 */
#include "PanelTestHelpers.h"
#include "TestDisplay.h"

#include "actions/HotKeyRegistry.h"
#include "actions/SystemEvents.h"
#include "document/GestureConfig.h"
#include "document/KorvanaDocument.h"
#include "editors/KorvanaDialog.h"
#include "editors/PreferencesComponent.h"
#include "gestures/GestureQueue.h"
#include "tracking/LeapHandler.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

// Xlib's names last: they clash with JUCE's.
#include "X11TestClient.h"
#undef KeyPress

namespace korvana
{
namespace
{
using test::child;
using test::click;

// Ignores every hotkey press, since these tests check only registration and grabbing.
class NoHotKeys : public HotKeyListener
{
public:
    void hotKeyPressed(int) override {}
};

/** The panel with real trackers and a real executor to tune, a login item that is a
    flag, and (with a display) a real hotkey registry. */
class PreferencesComponentTest : public ::testing::Test
{
protected:
    void SetUp() override { makePanel(); }

    // Builds the panel from the fixture's members and loads it. A test can call it again to stand
    // for a restart on the same settings, and can pass the language name the application reports.
    void makePanel(std::function<juce::String()> languageName = [] { return "Automatic"; })
    {
        PreferencesComponent::Services services;
        services.settings = &settings;
        // Passed as functions that return pointers; everything they reach lives in the fixture.
        services.leapHandler = [this] { return &leap; };
        services.systemEvents = [this] { return &events; };
        // Null unless a subclass created the registry first, as the hotkey fixture does.
        services.hotKeys = hotKeys.get();
        services.isLoginItem = [this] { return loginItem; };
        // Fails without touching the flag when loginItemWritable is false, so tests can see how
        // the panel treats a refused change.
        services.setLoginItem = [this](bool on)
        {
            if (!loginItemWritable)
                return false;
            loginItem = on;
            return true;
        };
        services.getGuiLanguageName = std::move(languageName);
        services.savePreferences = [this] { ++saves; };
        panel = std::make_unique<PreferencesComponent>(std::move(services));
        // Pending messages are delivered here, so the loaded state is in place before a test
        // checks it.
        panel->loadPreferences();
        test::deliverMessages();
    }

    // Finds a child of the panel by its id; a button unless another type is asked for.
    template <typename T = juce::Button>
    T& control(const juce::String& id)
    {
        return child<T>(*panel, id);
    }

    juce::PropertySet settings;
    // queue and document are declared before the objects built on them, so they are constructed
    // first and destroyed last.
    GestureQueue queue;
    LeapHandler leap{queue};
    KorvanaDocument document{"untitled"};
    SystemEvents events{document, {}};
    NoHotKeys hotKeyListener;
    // Null in this fixture, so the panel is built without a hotkey registry.
    std::unique_ptr<HotKeyRegistry> hotKeys;
    bool loginItem = false;
    bool loginItemWritable = true;
    int saves = 0;
    // Declared last so it is destroyed first, before the settings and objects whose pointers it
    // holds.
    std::unique_ptr<PreferencesComponent> panel;
};

TEST_F(PreferencesComponentTest, EveryChangeIsStoredAndReachesItsTarget)
{
    // Each case names a control, how to change it, the key it writes, the value expected there,
    // and a check on the object the change must reach.
    struct Case
    {
        const char* control;
        std::function<void(PreferencesComponent&)> change;
        const char* key;
        juce::var stored;
        std::function<bool()> reached;
    };
    // Each helper returns an action on the control with that id, so the cases can be written as
    // data.
    auto clickOn = [](const char* id)
    { return [id](PreferencesComponent& p) { click(child<juce::Button>(p, id)); }; };
    auto slide = [](const char* id, double value)
    {
        return [id, value](PreferencesComponent& p)
        { test::release(child<juce::Slider>(p, id), value); };
    };
    auto options = [this] { return leap.getOptions(); };
    auto choose = [](const char* id, int itemId)
    {
        return [id, itemId](PreferencesComponent& p)
        { child<juce::ComboBox>(p, id).setSelectedId(itemId, juce::sendNotificationSync); };
    };
    auto recognition = [this] { return leap.getController().getGestureRecognition(); };

    // Slider and list values are converted. minimalGestureInterval 1.2 reaches the tracker as
    // 1200000. A transparency of 30 percent is stored as opacity 1 - 30/100 = 0.7. List ids 3, 2
    // and 1 are stored as 2, 1 and 0 and select built-in, service and automatic recognition.
    const Case cases[] = {
        {"stabilizeMovements", clickOn("stabilizeMovements"), "stabilizeMovements", true,
         [&] { return options().stabilizeMovements; }},
        {"showNotificationHud", clickOn("showNotificationHud"), "showNotificationHud", false,
         [&] { return !events.isShowingNotificationHud(); }},
        {"playAudioNotifications", clickOn("playAudioNotifications"), "playAudioNotifications",
         true, [&] { return options().playAudioNotifications; }},
        {"stabilizeTriggerMode", clickOn("stabilizeTriggerMode"), "stabilizeTriggerMode", false,
         [&] { return !options().stabilizeTriggerMode; }},
        {"stabilizationRequiresFingers", clickOn("stabilizationRequiresFingers"),
         "stabilizationRequiresFingers", true,
         [&] { return options().stabilizationRequiresFingers; }},
        {"hudCompact", clickOn("hudCompact"), "hudCompact", true,
         [&] { return events.getHudOptions().compact; }},
        {"openLastFileAtStartup", clickOn("openLastFileAtStartup"), "openLastFileAtStartup", true,
         [] { return true; }},
        {"hideWindowAtStartup", clickOn("hideWindowAtStartup"), "hideWindowAtStartup", true,
         [] { return true; }},
        {"dexterityDetection5", clickOn("dexterityDetection5"), "dexterityDetection", 5,
         [&] { return options().dexterityDetection == 5; }},
        {"dexterityDetection7", clickOn("dexterityDetection7"), "dexterityDetection", 7,
         [&] { return options().dexterityDetection == 7; }},
        {"hudPosition3", clickOn("hudPosition3"), "hudPosition", 3,
         [&] { return events.getHudOptions().position == 3; }},
        {"hudPosition0", clickOn("hudPosition0"), "hudPosition", 0,
         [&] { return events.getHudOptions().position == 0; }},
        {"opennessDetection", slide("opennessDetection", 25), "opennessDetection", 25,
         [&]
         { return leap.getOpennessRobustness(1) == 25 && leap.getOpennessRobustness(2) == 25; }},
        {"minimalGestureInterval", slide("minimalGestureInterval", 1.2), "minimalGestureInterval",
         1.2, [&] { return leap.getMinimalGestureInterval(2) == 1200000; }},
        {"hudTransparency", slide("hudTransparency", 30), "hudTransparency", 0.7,
         [&] { return std::abs(events.getHudOptions().transparency - 0.7f) < 1e-6f; }},
        {"gestureRecognition built-in", choose("gestureRecognition", 3), "gestureRecognition", 2,
         [&] { return recognition() == Leap::GestureRecognition::builtIn; }},
        {"gestureRecognition the service's", choose("gestureRecognition", 2), "gestureRecognition",
         1, [&] { return recognition() == Leap::GestureRecognition::service; }},
        {"gestureRecognition automatic", choose("gestureRecognition", 1), "gestureRecognition", 0,
         [&] { return recognition() == Leap::GestureRecognition::automatic; }},
    };
    // All cases run in order on one panel, so a second choice, such as dexterity 7 after 5, must
    // replace the first. A click that stores false, as for showNotificationHud, means the toggle
    // was on before.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.control);
        c.change(*panel);
        ASSERT_TRUE(settings.containsKey(c.key));
        const auto stored = settings.getValue(c.key);
        // Doubles are compared with a tolerance, and other values as the text the property set
        // holds.
        if (c.stored.isDouble())
            EXPECT_NEAR(stored.getDoubleValue(), double(c.stored), 1e-9);
        else
            EXPECT_EQ(stored, c.stored.toString());
        // The two startup options check only storage; their reach check always passes.
        EXPECT_TRUE(c.reached());
    }
}

TEST_F(PreferencesComponentTest, LoadingShowsAndAppliesWhatIsStored)
{
    settings.setValue("openLastFileAtStartup", true);
    settings.setValue("hideWindowAtStartup", true);
    settings.setValue("dexterityDetection", 5);
    settings.setValue("minimalGestureInterval", 1.5);
    settings.setValue("stabilizeMovements", true);
    settings.setValue("showNotificationHud", false);
    settings.setValue("playAudioNotifications", true);
    settings.setValue("stabilizeTriggerMode", false);
    settings.setValue("stabilizationRequiresFingers", true);
    settings.setValue("opennessDetection", 33);
    settings.setValue("hudCompact", true);
    settings.setValue("hudTransparency", 0.25);
    settings.setValue("hudPosition", 4);
    settings.setValue("gestureRecognition", 2);
    // The login toggle is shown from the service, not from the settings.
    loginItem = true;
    panel->loadPreferences();
    test::deliverMessages();

    for (const auto* id : {"openLastFileAtStartup", "hideWindowAtStartup", "stabilizeMovements",
                           "playAudioNotifications", "stabilizationRequiresFingers", "hudCompact",
                           "dexterityDetection5", "hudPosition4", "launchAtLogin"})
        EXPECT_TRUE(control(id).getToggleState()) << id;
    for (const auto* id :
         {"showNotificationHud", "stabilizeTriggerMode", "dexterityDetection2", "hudPosition0"})
        EXPECT_FALSE(control(id).getToggleState()) << id;
    EXPECT_EQ(control<juce::Slider>("minimalGestureInterval").getValue(), 1.5);
    EXPECT_EQ(control<juce::Slider>("opennessDetection").getValue(), 33.0);
    // A stored opacity of 0.25 shows as 75 percent transparency.
    EXPECT_EQ(control<juce::Slider>("hudTransparency").getValue(), 75.0);

    const auto options = leap.getOptions();
    EXPECT_EQ(options.dexterityDetection, 5);
    EXPECT_TRUE(options.stabilizeMovements);
    EXPECT_TRUE(options.playAudioNotifications);
    EXPECT_FALSE(options.stabilizeTriggerMode);
    EXPECT_TRUE(options.stabilizationRequiresFingers);
    // 1.5 reaches the tracker scaled by a million.
    EXPECT_EQ(leap.getMinimalGestureInterval(1), 1500000);
    EXPECT_EQ(leap.getOpennessRobustness(1), 33);
    EXPECT_FALSE(events.isShowingNotificationHud());
    const auto hud = events.getHudOptions();
    EXPECT_TRUE(hud.compact);
    EXPECT_FLOAT_EQ(hud.transparency, 0.25f);
    EXPECT_EQ(hud.position, 4);
    // A stored 2 selects list id 3, the built-in recognition.
    EXPECT_EQ(control<juce::ComboBox>("gestureRecognition").getSelectedId(), 3);
    EXPECT_EQ(leap.getController().getGestureRecognition(), Leap::GestureRecognition::builtIn);

    // Values outside the choices switch no button on; an unknown recognition is
    // the automatic one.
    settings.setValue("dexterityDetection", 9);
    // -1 switches no button on, yet still reaches the event object, as the last check shows.
    settings.setValue("hudPosition", -1);
    settings.setValue("gestureRecognition", 7);
    panel->loadPreferences();
    EXPECT_EQ(control<juce::ComboBox>("gestureRecognition").getSelectedId(), 1);
    EXPECT_EQ(leap.getController().getGestureRecognition(), Leap::GestureRecognition::automatic);
    // For the stored 9, every dexterity button from 1 to 7 is off.
    for (int value = 1; value <= 7; ++value)
        EXPECT_FALSE(control("dexterityDetection" + juce::String(value)).getToggleState());
    for (int value = 0; value <= 5; ++value)
        EXPECT_FALSE(control("hudPosition" + juce::String(value)).getToggleState());
    EXPECT_EQ(events.getHudOptions().position, -1);
}

TEST_F(PreferencesComponentTest, ADexterityChoiceSurvivesARestart)
{
    click(control("dexterityDetection5"));
    // The old panel is destroyed before a new one reads the settings it wrote.
    panel = nullptr;
    makePanel();
    EXPECT_TRUE(control("dexterityDetection5").getToggleState());
    EXPECT_FALSE(control("dexterityDetection2").getToggleState());
}

TEST_F(PreferencesComponentTest, TransparencySliderAndStoredOpacityMirrorEachOther)
{
    // Pairs of percent and opacity, where opacity = 1 - percent/100; the ends 0 and 100 map to 1
    // and 0.
    const std::pair<double, double> cases[] = {{30, 0.7}, {0, 1.0}, {100, 0.0}, {75, 0.25}};
    for (const auto& [percent, opacity] : cases)
    {
        test::release(control<juce::Slider>("hudTransparency"), percent);
        EXPECT_NEAR(settings.getDoubleValue("hudTransparency"), opacity, 1e-9) << percent;

        // The reverse direction: writing the opacity and loading must put the slider back at the
        // same percent.
        settings.setValue("hudTransparency", opacity);
        panel->loadPreferences();
        EXPECT_NEAR(control<juce::Slider>("hudTransparency").getValue(), percent, 1e-9) << opacity;
    }
}

TEST_F(PreferencesComponentTest, LanguageChoiceIsStoredByNameOrRemoved)
{
    auto& list = control<juce::ComboBox>("selectedGuiLanguage");
    // Ids 1 to 3: 3 stores Korean, 2 stores English, and 1 removes the key.
    EXPECT_EQ(list.getNumItems(), 3);

    list.setSelectedId(3, juce::sendNotificationSync);
    EXPECT_EQ(settings.getValue("selectedGuiLanguage"), "Korean");
    list.setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(settings.getValue("selectedGuiLanguage"), "English");
    list.setSelectedId(1, juce::sendNotificationSync);
    EXPECT_FALSE(settings.containsKey("selectedGuiLanguage"));
}

TEST_F(PreferencesComponentTest, LanguageAsTheApplicationReadsItIsWrittenBackOnce)
{
    // A value the application does not understand ("korean") made it fall back to
    // English: the panel shows that and stores it.
    settings.setValue("selectedGuiLanguage", "korean");
    // The rebuilt panel's language getter reports English, as the application would after failing
    // to read the stored value.
    makePanel([] { return "English"; });
    EXPECT_EQ(control<juce::ComboBox>("selectedGuiLanguage").getSelectedId(), 2);
    // The reported name replaces the stored value.
    EXPECT_EQ(settings.getValue("selectedGuiLanguage"), "English");
}

TEST_F(PreferencesComponentTest, TranslatedLanguageNamesStillStoreTheLanguagesOwnName)
{
    // The mapping is installed only while the panel is built, so it sets the item text the panel
    // shows.
    const juce::String korean(juce::CharPointer_UTF8("\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4"));
    juce::LocalisedStrings::setCurrentMappings(
        new juce::LocalisedStrings("language: Korean\n\"Korean\" = \"" + korean + "\"\n", false));
    makePanel();
    // Cleared so later tests are not translated; the panel keeps the texts it was built with.
    juce::LocalisedStrings::setCurrentMappings(nullptr);

    auto& list = control<juce::ComboBox>("selectedGuiLanguage");
    EXPECT_EQ(list.getItemText(2), korean);
    list.setSelectedId(3, juce::sendNotificationSync);
    // The shown text is translated, but the stored value is still the untranslated name.
    EXPECT_EQ(settings.getValue("selectedGuiLanguage"), "Korean");
}

TEST_F(PreferencesComponentTest, LaunchAtLoginShowsTheLoginItemAsItIs)
{
    auto& toggle = control("launchAtLogin");
    EXPECT_TRUE(toggle.isEnabled());
    // The login item is writable, so the click turns it on and the toggle follows.
    click(toggle);
    EXPECT_TRUE(loginItem);
    EXPECT_TRUE(toggle.getToggleState());

    // A change that cannot be made leaves the toggle showing the truth.
    loginItemWritable = false;
    // The setter refuses, so the flag stays true and the toggle is put back to match it.
    click(toggle);
    EXPECT_TRUE(loginItem);
    EXPECT_TRUE(toggle.getToggleState());

    // Changed elsewhere (the menu command): shown when the panel loads again.
    loginItem = false;
    // Changed outside the panel, the flag shows only after loading again.
    panel->loadPreferences();
    EXPECT_FALSE(toggle.getToggleState());
}

TEST_F(PreferencesComponentTest, WithoutALoginItemTheToggleIsDisabled)
{
    // Only settings are given; every other service, the login item functions included, stays
    // empty.
    PreferencesComponent::Services services;
    services.settings = &settings;
    PreferencesComponent bare(std::move(services));
    bare.loadPreferences();
    EXPECT_FALSE(child<juce::Button>(bare, "launchAtLogin").isEnabled());
}

TEST_F(PreferencesComponentTest, OkSavesAndHidesTheDialog)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";
    PreferencesComponent::Services services;
    services.settings = &settings;
    services.savePreferences = [this] { ++saves; };
    KorvanaDialog dialog(new PreferencesComponent(std::move(services)), nullptr, 0, 0, 0);
    EXPECT_EQ(dialog.getWidth(), 680);
    EXPECT_EQ(dialog.getHeight(), 881); // with the Input group
    dialog.setVisible(true);
    // OK saves once through savePreferences and hides the dialog.
    click(child<juce::Button>(*dialog.getContentComponent(), "ok"));
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(dialog.isVisible());
}

//==============================================================================
/** Hotkeys, with a registry on the test display. */
class PreferencesHotKeyTest : public PreferencesComponentTest
{
protected:
    // Replaces the base SetUp so the registry exists before makePanel hands it over. Without a
    // display the test is skipped before anything is built.
    void SetUp() override
    {
        if (!test::hasTestDisplay())
            GTEST_SKIP() << "needs an X display";
        hotKeys = std::make_unique<HotKeyRegistry>(hotKeyListener);
        ASSERT_TRUE(hotKeys->hasDisplay());
        makePanel();
        // The test display's keycodes for F5 and k, stored next to the JUCE key codes.
        f5 = client.keycode(XK_F5);
        k = client.keycode(XK_k);
    }

    // The panel is destroyed before the registry it was given.
    void TearDown() override
    {
        panel = nullptr;
        hotKeys = nullptr;
    }

    // The button in the row for a preference key.
    juce::TextButton& row(const char* key) { return control<juce::TextButton>(key); }

    test::X11TestClient client;
    int f5 = 0, k = 0;
};

TEST_F(PreferencesHotKeyTest, AStoredHotKeyIsRegisteredAndShownClearingRemovesIt)
{
    const int shift = juce::ModifierKeys::shiftModifier;
    // Id 4 is the left-mode toggle row.
    panel->storeHotKey(4, juce::KeyPress::F5Key, f5, shift);

    // Stored as the JUCE key code, the X keycode and the modifier flags, separated by spaces;
    // Shift is flag 1.
    EXPECT_EQ(settings.getValue("hotKeyToggleLeftMode"),
              juce::String(juce::KeyPress::F5Key) + " " + juce::String(f5) + " 1");
    // Grabbed means held on the X server, not only recorded in the registry.
    EXPECT_TRUE(hotKeys->isGrabbed(4));
    auto& button = row("hotKeyToggleLeftMode");
    EXPECT_EQ(button.getButtonText(), GestureConfig::getModifiersText(shift, false) + "F5");
    EXPECT_EQ(button.getTooltip(), GestureConfig::getModifiersText(shift, true) + "F5");
    // White text marks a grabbed hotkey; compare the test where another client holds the keys.
    EXPECT_EQ(button.findColour(juce::TextButton::textColourOffId), juce::Colours::white);

    // Clearing removes the key and the registration, and resets the button to "..." with no
    // tooltip.
    panel->clearHotKey(4);
    EXPECT_FALSE(settings.containsKey("hotKeyToggleLeftMode"));
    EXPECT_FALSE(hotKeys->isRegistered(4));
    EXPECT_EQ(button.getButtonText(), "...");
    EXPECT_TRUE(button.getTooltip().isEmpty());
}

TEST_F(PreferencesHotKeyTest, EachRowStandsForItsHotKey)
{
    const char* keys[] = {"hotKeyToggleActionsActive",      "hotKeyActivateLeftTriggerMode",
                          "hotKeyActivateLeftSteeringMode", "hotKeyToggleLeftMode",
                          "hotKeyActivateRightTriggerMode", "hotKeyActivateRightSteeringMode",
                          "hotKeyToggleRightMode"};
    // Starts above any row so the first button passes. Each later row must sit lower than the one
    // before, so the rows appear in hotKeyRows order.
    int y = -1;
    for (size_t i = 0; i < std::size(keys); ++i)
    {
        // hotKeyRows gives the hotkey id for each row position, and each id has its preference
        // key.
        const int id = PreferencesComponent::hotKeyRows[i];
        EXPECT_EQ(getHotKeyPreferenceKey(id), keys[i]);
        auto& button = row(keys[i]);
        EXPECT_GT(button.getY(), y) << keys[i];
        y = button.getY();
        EXPECT_EQ(button.getButtonText(), "...");
    }
}

TEST_F(PreferencesHotKeyTest, MalformedStoredHotKeysAreNoHotKeys)
{
    // Too few fields, too many, an empty value, and a key name instead of numbers.
    for (const auto* stored : {"116 71", "116 71 1 0", "", "F5"})
    {
        // A valid value is loaded first, so each malformed one must undo a real registration; the
        // flags 2 stand for Ctrl.
        settings.setValue("hotKeyToggleRightMode",
                          juce::String(juce::KeyPress::F5Key) + " " + juce::String(f5) + " 2");
        panel->loadPreferences();
        // Id 7 is the right-mode toggle row.
        ASSERT_TRUE(hotKeys->isRegistered(7));

        settings.setValue("hotKeyToggleRightMode", stored);
        panel->loadPreferences();
        EXPECT_FALSE(hotKeys->isRegistered(7)) << stored;
        EXPECT_EQ(row("hotKeyToggleRightMode").getButtonText(), "...") << stored;
    }
}

TEST_F(PreferencesHotKeyTest, ACombinationAnotherProgramHoldsIsShownAsNotRegistered)
{
    // Another X client holds Ctrl+Alt+K.
    auto* other = xcb_connect(nullptr, nullptr);
    // The first screen's root window, where global key grabs are made.
    const auto root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    const uint16_t ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    // X grabs match exact modifier masks, so the other client also grabs Ctrl+Alt with each lock
    // state. xcb_request_check waits for each grab to be processed, so all of them are in place
    // before the panel tries; any returned error is freed.
    for (const int extra : {0, 2, 16, 18}) // none, Caps Lock, Num Lock, both
        free(xcb_request_check(
            other, xcb_grab_key_checked(other, 1, root, uint16_t(ctrlAlt | extra), xcb_keycode_t(k),
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));

    const int ctrlAltFlags = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier;
    panel->storeHotKey(1, 'K', k, ctrlAltFlags);
    auto& button = row("hotKeyToggleActionsActive");
    EXPECT_TRUE(hotKeys->isRegistered(1));
    // Recorded in the registry but not grabbed, because the other client holds the combination.
    EXPECT_FALSE(hotKeys->isGrabbed(1));
    EXPECT_TRUE(button.getButtonText().endsWith("K"));
    // Not white, unlike a grabbed hotkey.
    EXPECT_NE(button.findColour(juce::TextButton::textColourOffId), juce::Colours::white);
    EXPECT_TRUE(button.getTooltip().contains("Not registered")) << button.getTooltip();

    // Once the other program lets go, loading again takes it.
    xcb_disconnect(other);
    // Disconnecting released the other client's grabs, so loading again retries the grab and now
    // succeeds.
    panel->loadPreferences();
    EXPECT_TRUE(hotKeys->isGrabbed(1));
    EXPECT_EQ(button.findColour(juce::TextButton::textColourOffId), juce::Colours::white);
    EXPECT_FALSE(button.getTooltip().contains("Not registered"));
}

} // namespace
} // namespace korvana
