// Which way input reaches the desktop, and changing it while keys are held.

#include "actions/platform/InputBackend.h"
#include "actions/platform/InputBackendSwitch.h"
#include "actions/platform/RecordingInputPlatform.h"
#include "actions/platform/SharedInputPlatform.h"

#include <gtest/gtest.h>

namespace korvana
{

TEST(InputBackendTest, TheChoiceFollowsThePreferenceAndWhatTheSessionOffers)
{
    using B = InputBackend;
    // The cases pair a raw preference (0 and unknown values automatic, 1 X11, 2 portal, 3 uinput)
    // with what the session offers, and expect a backend and whether a warning goes with it.
    struct Case
    {
        int preference;
        bool wayland, portal, uinput;
        B expected;
        bool warning;
    };
    // The cases show that a chosen backend that is not offered falls back to the automatic choice.
    // For example, {2, wayland, no portal, uinput} gives uinput, and {3, wayland, portal, no
    // uinput} gives portal. Warnings come only when X11 is used in a Wayland session.
    const Case cases[] = {
        // automatic
        {0, false, true, true, B::x11, false},
        {0, true, true, true, B::portal, false},
        {0, true, false, true, B::uinput, false},
        {0, true, false, false, B::x11, true},
        {9, true, false, true, B::uinput, false}, // an unknown value counts as automatic
        {-1, false, false, false, B::x11, false},
        // chosen
        {1, false, true, true, B::x11, false},
        {1, true, true, true, B::x11, true},
        {2, true, true, false, B::portal, false},
        {2, false, true, false, B::portal, false},
        {2, true, false, true, B::uinput, false}, // not offered: the automatic choice
        {2, false, false, false, B::x11, false},
        {3, false, false, true, B::uinput, false},
        {3, true, true, false, B::portal, false},
        {3, true, false, false, B::x11, true},
    };
    for (const auto& c : cases)
    {
        InputBackendFacts facts;
        facts.waylandSession = c.wayland;
        facts.portalOffersRemoteDesktop = c.portal;
        facts.uinputWritable = c.uinput;
        const auto choice = chooseInputBackend(c.preference, facts);
        // The trace names the failing case, for example "2 wayland uinput".
        const auto trace = juce::String(c.preference) + (c.wayland ? " wayland" : " x11") +
                           (c.portal ? " portal" : "") + (c.uinput ? " uinput" : "");
        EXPECT_EQ(choice.backend, c.expected) << trace;
        EXPECT_EQ(choice.warning, c.warning) << trace;
        // Every choice, with or without a warning, must carry a reason text.
        EXPECT_TRUE(choice.reason.isNotEmpty()) << trace;
    }
}

TEST(InputBackendTest, WaylandIsRecognisedFromTheSessionType)
{
    struct Case
    {
        const char* type;
        const char* display;
        bool wayland;
    };
    // XDG_SESSION_TYPE decides whenever it is set, even "x11" with WAYLAND_DISPLAY present. Only
    // when it is unset does the presence of WAYLAND_DISPLAY make it Wayland.
    const Case cases[] = {{"wayland", nullptr, true},
                          {"x11", "wayland-0", false},
                          {nullptr, "wayland-0", true},
                          {nullptr, nullptr, false},
                          {"tty", nullptr, false}};
    // A null value unsets the variable, so cases can model an absent variable rather than an empty
    // one.
    const auto restore = [](const char* name, const char* value)
    {
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    // The values are copied because later setenv and unsetenv calls may invalidate getenv's
    // pointer. The had flags keep "absent" apart from "empty" so the end state matches the start.
    const std::string oldType = getenv("XDG_SESSION_TYPE") ? getenv("XDG_SESSION_TYPE") : "";
    const std::string oldDisplay = getenv("WAYLAND_DISPLAY") ? getenv("WAYLAND_DISPLAY") : "";
    const bool hadType = getenv("XDG_SESSION_TYPE") != nullptr;
    const bool hadDisplay = getenv("WAYLAND_DISPLAY") != nullptr;
    for (const auto& c : cases)
    {
        restore("XDG_SESSION_TYPE", c.type);
        restore("WAYLAND_DISPLAY", c.display);
        EXPECT_EQ(InputBackendFacts::isWaylandSession(), c.wayland)
            << (c.type ? c.type : "-") << " " << (c.display ? c.display : "-");
    }
    // The environment is put back as it was so later tests in the process see the real session.
    restore("XDG_SESSION_TYPE", hadType ? oldType.c_str() : nullptr);
    restore("WAYLAND_DISPLAY", hadDisplay ? oldDisplay.c_str() : nullptr);
}

TEST(InputBackendTest, ReplacingTheBackendReleasesWhatItHoldsThere)
{
    auto first = std::make_shared<RecordingInputPlatform>();
    auto second = std::make_shared<RecordingInputPlatform>();
    InputBackendSwitch platform(std::make_unique<SharedInputPlatform>(first));

    // First backend: key 38, button 0 and system key 16 are left down, and key 50 goes down and
    // up, so five events are recorded before the switch.
    platform.postKey(38, true);
    platform.postButton(0, true, {10, 10});
    platform.postSystemDefinedKey(16, true);
    platform.postKey(50, true);
    platform.postKey(50, false);
    platform.replace(std::make_unique<SharedInputPlatform>(second));

    // What was down on the first backend comes up there, nothing else.
    const auto firstEvents = first->describe();
    // The five posted events plus three releases from replace() make eight; key 50 was already up
    // and is not released again.
    ASSERT_EQ(firstEvents.size(), 8);
    EXPECT_EQ(firstEvents[5], "button 0 up 100,100");
    EXPECT_EQ(firstEvents[6], "key 38 up");
    EXPECT_EQ(firstEvents[7], "systemKey 16 up");

    // The executor's releases of those reach nobody; new presses the new backend.
    platform.postKey(38, false);
    platform.postButton(0, false, {10, 10});
    platform.postSystemDefinedKey(16, false);
    platform.postKey(24, true);
    platform.postKey(24, false);
    EXPECT_EQ(second->describe(), juce::StringArray({"key 24 down", "key 24 up"}));
    EXPECT_EQ(first->describe().size(), 8);
}

} // namespace korvana
