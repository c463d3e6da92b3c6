// Profiles per application: which profile the focused program gets, and that a
// profile with unsaved changes is never dropped by a switch.

#include "app/ProfileSwitcher.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{
/** Plays the application: the open profile, its changed flag, and a log. */
struct FakeHost : ProfileSwitcher::Host
{
    juce::File open;
    bool unsaved = false;
    juce::Array<juce::File> unreadable;
    juce::StringArray log;

    juce::File getOpenProfile() override { return open; }
    bool hasUnsavedChanges() override { return unsaved; }
    bool switchTo(const juce::File& profile, juce::String& error) override
    {
        if (unreadable.contains(profile))
        {
            error = "cannot read " + profile.getFileName();
            return false;
        }
        open = profile;
        return true;
    }
    void switched(const juce::String& name, const juce::String& program) override
    {
        log.add("switched " + name + " for " + program);
    }
    void waiting(const juce::String& name, const juce::String& waitingFor) override
    {
        log.add("waiting " + name + " behind " + waitingFor);
    }
    void failed(const juce::String& message) override { log.add("failed " + message); }
};

ApplicationProfiles::Program program(const char* windowClass, const char* executable = "")
{
    ApplicationProfiles::Program p;
    p.windowInstance = windowClass;
    p.windowClass = windowClass;
    p.executable = executable;
    return p;
}

const juce::File slides("/profiles/slides.kvn"), player("/profiles/player.kvn"),
    racing("/profiles/racing.kvn"), mine("/profiles/mine.kvn");

struct SwitcherTest : ::testing::Test
{
    void SetUp() override
    {
        host.open = mine;
        profiles.rules.add({"libreoffice-impress", slides});
        profiles.rules.add({"vlc", player});
        profiles.rules.add({"", racing}); // an empty rule names nothing
        profiles.rules.add({"supertuxkart", racing});
        switcher.setProfiles(profiles);
    }
    FakeHost host;
    ProfileSwitcher switcher{host};
    ApplicationProfiles profiles;
};
} // namespace

TEST_F(SwitcherTest, TheFocusedProgramGetsItsProfileByClassOrExecutableAsTyped)
{
    struct Step
    {
        ApplicationProfiles::Program focused;
        juce::File expected;
    };
    const Step steps[] = {
        {program("libreoffice-impress"), slides},
        {program("Vlc", "vlc"), player},           // the executable, exactly
        {program("Firefox", "firefox-esr"), mine}, // no rule: the profile opened by hand
        {program("SuperTuxKart"), mine},           // as typed: the case counts
        {program("x", "supertuxkart"), racing},
        {ApplicationProfiles::Program(), racing}, // no window: it stays
        {program("libreoffice-impress"), slides},
    };
    for (const auto& step : steps)
    {
        switcher.focusChanged(step.focused);
        EXPECT_EQ(host.open, step.expected) << step.focused.getDisplayName();
    }
    EXPECT_EQ(host.log[0], "switched slides for libreoffice-impress");
}

TEST_F(SwitcherTest, EveryOtherProgramGetsItsOwnProfileWhenOneIsSet)
{
    profiles.otherPrograms = player;
    switcher.setProfiles(profiles);
    switcher.focusChanged(program("Firefox"));
    EXPECT_EQ(host.open, player);

    // Opened by hand while following: no rule of the program changes it back on
    // the same program, the next focus change follows the rules again.
    host.open = mine;
    switcher.openedByHand(mine);
    switcher.focusChanged(program("Firefox"));
    EXPECT_EQ(host.open, mine);
    switcher.focusChanged(program("vlc"));
    switcher.focusChanged(program("Firefox"));
    EXPECT_EQ(host.open, player);
}

TEST_F(SwitcherTest, AChangedProfileStaysUntilSavedThenTheSwitchFollowsTheFocus)
{
    switcher.focusChanged(program("vlc"));
    ASSERT_EQ(host.open, player);
    host.unsaved = true;
    switcher.focusChanged(program("libreoffice-impress"));
    switcher.focusChanged(program("supertuxkart"));
    switcher.focusChanged(program("supertuxkart"));
    EXPECT_EQ(host.open, player);
    EXPECT_TRUE(switcher.isWaiting());
    // Said once per profile waited for, not on every focus change.
    EXPECT_EQ(host.log.joinIntoString("|"), "switched player for vlc|waiting slides behind player|"
                                            "waiting racing behind player");

    switcher.documentStateChanged(); // still changed
    EXPECT_EQ(host.open, player);
    host.unsaved = false; // saved
    switcher.documentStateChanged();
    EXPECT_EQ(host.open, racing);
    EXPECT_FALSE(switcher.isWaiting());
}

TEST_F(SwitcherTest, AnUnreadableProfileIsReportedOnceAndTheOpenOneStays)
{
    host.unreadable.add(slides);
    switcher.focusChanged(program("libreoffice-impress"));
    EXPECT_EQ(host.open, mine);
    switcher.documentStateChanged();
    EXPECT_EQ(host.log, juce::StringArray({"failed cannot read slides.kvn"}));
    // The next focus change on it tries again.
    host.unreadable.clear();
    switcher.focusChanged(program("vlc"));
    switcher.focusChanged(program("libreoffice-impress"));
    EXPECT_EQ(host.open, slides);
}

TEST_F(SwitcherTest, WithoutRulesNothingFollowsTheFocus)
{
    switcher.setProfiles(ApplicationProfiles());
    switcher.focusChanged(program("vlc"));
    EXPECT_EQ(host.open, mine);
    EXPECT_TRUE(host.log.isEmpty());
}

TEST(ApplicationProfilesTest, RulesSurviveTheSettingsAndBadSettingsGiveNone)
{
    ApplicationProfiles profiles;
    profiles.rules.add({"vlc", player});
    profiles.rules.add({"a \"quoted\" <name>", juce::File("/profiles/odd & name.kvn")});
    profiles.otherPrograms = mine;
    juce::PropertySet settings;
    profiles.save(settings);
    EXPECT_EQ(ApplicationProfiles::load(settings), profiles);

    for (const auto* bad : {"", "<applicationProfiles", "not xml", "<other/>"})
    {
        settings.setValue(ApplicationProfiles::settingsKey, bad);
        EXPECT_FALSE(ApplicationProfiles::load(settings).isActive()) << bad;
    }
}

} // namespace korvana
