/*
 * Tests hot-key support: the id to name and preference-key mapping, the stored "keyCode nativeCode
 * modifiers" text form, and, on a live X display with xdotool installed, real grabs on the root
 * window. Presses come from xdotool and reach a listener that checks it runs on the message
 * thread. A second raw xcb client probes whether a key and modifier combination is still grabbed,
 * since X refuses a grab another client already holds. Modifier bits are 1 shift, 2 control, 4 alt
 * and 8 command, which is grabbed as Super.
 */
#include <gtest/gtest.h>

#include "actions/HotKeyRegistry.h"

#include "X11TestClient.h"

#include <xcb/xcb.h>

namespace korvana
{
namespace
{

TEST(HotKeyNames, EachIdHasItsNameAndPreferenceKey)
{
    const std::pair<const char*, const char*> expected[] = {
        {"Toggle Actions Active", "hotKeyToggleActionsActive"},
        {"Activate Left Steering Mode", "hotKeyActivateLeftSteeringMode"},
        {"Activate Left Trigger Mode", "hotKeyActivateLeftTriggerMode"},
        {"Toggle Left Mode", "hotKeyToggleLeftMode"},
        {"Activate Right Steering Mode", "hotKeyActivateRightSteeringMode"},
        {"Activate Right Trigger Mode", "hotKeyActivateRightTriggerMode"},
        {"Toggle Right Mode", "hotKeyToggleRightMode"},
    };
    // Ids 1 to 7 are valid; the loop after this one shows that 0, negatives and anything past 7
    // map to empty strings.
    for (int id = 1; id <= 7; ++id)
    {
        EXPECT_EQ(getHotKeyName(id), expected[id - 1].first);
        EXPECT_EQ(getHotKeyPreferenceKey(id), expected[id - 1].second);
    }
    for (const int id : {-1, 0, 8, 1000})
    {
        EXPECT_TRUE(getHotKeyName(id).isEmpty());
        EXPECT_TRUE(getHotKeyPreferenceKey(id).isEmpty());
    }
}

TEST(HotKeyStoredForm, ThreeTokensMakeAHotKeyAnythingElseNone)
{
    struct Case
    {
        const char* stored;
        bool valid;
        int keyCode, nativeCode, modifiers;
    };
    // Any whitespace separates tokens. A non-numeric token reads as 0 ("a") or as its leading
    // digits ("12x" gives 12), negatives pass, and only exactly three tokens make a hot key.
    const Case cases[] = {
        {"48 50 9", true, 48, 50, 9},  {"  48\t50   9 ", true, 48, 50, 9},
        {"a 50 9", true, 0, 50, 9},    {"12x 7 -3", true, 12, 7, -3},
        {"", false, 0, 0, 0},          {"48 50", false, 0, 0, 0},
        {"48 50 9 1", false, 0, 0, 0}, {"...", false, 0, 0, 0},
    };

    for (const auto& c : cases)
    {
        const auto parsed = StoredHotKey::parse(c.stored);
        ASSERT_EQ(parsed.has_value(), c.valid) << c.stored;
        if (!c.valid)
            continue;
        EXPECT_EQ(parsed->keyCode, c.keyCode) << c.stored;
        EXPECT_EQ(parsed->nativeCode, c.nativeCode) << c.stored;
        EXPECT_EQ(parsed->modifiers, c.modifiers) << c.stored;
    }

    // toString writes the three numbers back separated by single spaces, negatives included.
    EXPECT_EQ((StoredHotKey{48, 50, 9}).toString(), "48 50 9");
    EXPECT_EQ((StoredHotKey{-1, 0, 15}).toString(), "-1 0 15");
}

class RecordingHotKeyListener : public HotKeyListener
{
public:
    void hotKeyPressed(int id) override
    {
        // Delivery must reach the message thread, whatever thread read the press.
        EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread());
        ids.push_back(id);
    }
    std::vector<int> ids;
};

/** A second X client that tries to take a combination, to see who holds it. */
class OtherClient
{
public:
    // A separate connection is a separate X client, so its grabs compete with the registry's.
    OtherClient()
    {
        connection = xcb_connect(nullptr, nullptr);
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }
    ~OtherClient() { xcb_disconnect(connection); }

    bool grab(int keycode, uint16_t modifiers)
    {
        // A checked grab returns an error when another client holds the combination; free accepts
        // the null returned on success.
        auto* error = xcb_request_check(
            connection, xcb_grab_key_checked(connection, 1, root, modifiers, (xcb_keycode_t)keycode,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        free(error);
        return error == nullptr;
    }

    void ungrab(int keycode, uint16_t modifiers)
    {
        xcb_ungrab_key(connection, (xcb_keycode_t)keycode, root, modifiers);
        // Waiting for a reply makes the server handle the ungrab first, so the combination is free
        // once ungrab returns.
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

class HotKeyRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipped rather than failed on machines without a display or xdotool.
        if (!test::haveDisplay() || !haveXdotool())
            GTEST_SKIP() << "no X display or no xdotool";
        client = std::make_unique<test::X11TestClient>();
        k = client->keycode(XK_k);
        registry = std::make_unique<HotKeyRegistry>(listener);
        ASSERT_TRUE(registry->hasDisplay());
        registry->installHandler();
    }

    static bool haveXdotool() { return juce::File("/usr/bin/xdotool").existsAsFile(); }

    /** Presses a combination with xdotool and gives the message loop time to deliver. */
    void press(const char* combination)
    {
        juce::ChildProcess xdotool;
        ASSERT_TRUE(xdotool.start(juce::StringArray{"xdotool", "key", combination}, 0));
        xdotool.waitForProcessToFinish(5000);
        // Waits up to 20 rounds of 25 ms for the first delivery, then 50 ms more so that an
        // unwanted second delivery would also show up.
        for (int i = 0; i < 20 && listener.ids.empty(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(25);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    }

    RecordingHotKeyListener listener;
    std::unique_ptr<test::X11TestClient> client;
    std::unique_ptr<HotKeyRegistry> registry;
    int k = 0;
};

TEST_F(HotKeyRegistryTest, RegisteredHotKeyReachesTheListenerWithItsId)
{
    // "%d %d %d": JUCE key code, X keycode, control + alt.
    registry->loadHotKey(4, "75 " + juce::String(k) + " 6");
    EXPECT_TRUE(registry->isGrabbed(4));

    press("ctrl+alt+k");
    EXPECT_EQ(listener.ids, std::vector<int>{4});

    // Another modifier combination of the same key is not ours.
    listener.ids.clear();
    // Control without alt is a different combination, so nothing is delivered.
    press("ctrl+k");
    EXPECT_TRUE(listener.ids.empty());
}

TEST_F(HotKeyRegistryTest, HeldCombinationFiresOnceDespiteAutoRepeat)
{
    registry->registerHotKey(7, k, 2);
    juce::ChildProcess xdotool;
    // Holding ctrl+k for a second lets auto-repeat send repeated presses; only one delivery may
    // result.
    ASSERT_TRUE(xdotool.start(
        juce::StringArray{"xdotool", "keydown", "ctrl+k", "sleep", "1", "keyup", "k", "ctrl"}, 0));
    xdotool.waitForProcessToFinish(5000);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
    EXPECT_EQ(listener.ids, std::vector<int>{7});
}

TEST_F(HotKeyRegistryTest, CommandIsSuperAndCapsLockVariantIsGrabbedToo)
{
    registry->registerHotKey(1, k, 8 | 1);
    OtherClient other;
    // Both grabs fail because the registry holds super+shift+k and also its caps lock variant, so
    // the hot key still works with caps lock on.
    EXPECT_FALSE(other.grab(k, XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT));
    EXPECT_FALSE(other.grab(k, XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK));

    press("super+shift+k");
    EXPECT_EQ(listener.ids, std::vector<int>{1});
}

TEST_F(HotKeyRegistryTest, LoadingTwiceLeavesOneGrabAndRemovingItStopsDelivery)
{
    juce::PropertySet preferences;
    preferences.setValue("hotKeyToggleLeftMode", "75 " + juce::String(k) + " 6");
    registry->loadHotKeys(preferences);
    // Loading the same preferences twice must not leave two registrations: one press delivers id 4
    // once.
    registry->loadHotKeys(preferences);

    press("ctrl+alt+k");
    EXPECT_EQ(listener.ids, std::vector<int>{4});

    preferences.removeValue("hotKeyToggleLeftMode");
    registry->loadHotKeys(preferences);
    EXPECT_FALSE(registry->isRegistered(4));

    // Nothing of ours is left on the combination: another client can take it.
    OtherClient other;
    // Succeeds only if the registry ungrabbed the combination; the ungrab frees it again for the
    // press that follows.
    EXPECT_TRUE(other.grab(k, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
    other.ungrab(k, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);

    listener.ids.clear();
    press("ctrl+alt+k");
    EXPECT_TRUE(listener.ids.empty());
}

TEST_F(HotKeyRegistryTest, RefusedGrabIsIgnoredAndItsUnregisterLeavesTheOwnerAlone)
{
    OtherClient owner;
    ASSERT_TRUE(owner.grab(k, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));

    // The registry keeps the id registered although X refused its grab, and presses go to the
    // owner instead.
    registry->registerHotKey(2, k, 2 | 1);
    EXPECT_TRUE(registry->isRegistered(2));

    press("ctrl+shift+k");
    EXPECT_TRUE(listener.ids.empty());

    // Unregistering a refused grab, even twice, must not ungrab the owner's combination.
    registry->unregisterHotKey(2);
    registry->unregisterHotKey(2);
    // The owner still holds it: we cannot take it either.
    OtherClient third;
    EXPECT_FALSE(third.grab(k, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
    owner.ungrab(k, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT);
}

TEST_F(HotKeyRegistryTest, InvalidIdsAndKeycodesRegisterNothing)
{
    // Id 0 is outside the valid range, so nothing is registered.
    registry->registerHotKey(0, k, 2);
    EXPECT_FALSE(registry->isRegistered(0));

    // X keycodes lie in 8 to 255, so no grab is made for any of these; 7 and 256 sit just outside
    // that range.
    for (const int code : {-5, 0, 7, 256, 100000})
    {
        registry->registerHotKey(3, code, 2);
        EXPECT_FALSE(registry->isGrabbed(3)) << code;
        registry->unregisterHotKey(3);
    }
}

} // namespace
} // namespace korvana
