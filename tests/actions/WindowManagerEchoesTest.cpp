// A window manager's synthetic configure notice that repeats the last one for the
// same window is recognised as an echo; anything new passes.

#include "actions/platform/WindowManagerEchoes.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{

TEST(WindowManagerEchoesTest, OnlyAnUnchangedRepeatForTheSameWindowIsAnEcho)
{
    struct Step
    {
        const char* what;
        bool real; // a real size change instead of a synthetic notice
        unsigned long window;
        int x, y, width, height;
        bool echo;
    };
    const Step steps[] = {
        {"first notice", false, 0x1001, 1, 160, 1278, 744, false},
        {"the click's repeat", false, 0x1001, 1, 160, 1278, 744, true},
        {"another repeat", false, 0x1001, 1, 160, 1278, 744, true},
        {"another window, same place", false, 0x2002, 1, 160, 1278, 744, false},
        {"moved", false, 0x1001, 40, 160, 1278, 744, false},
        {"moved back", false, 0x1001, 1, 160, 1278, 744, false},
        {"real resize", true, 0x1001, 1, 20, 1280, 744, false},
        {"same notice after the resize", false, 0x1001, 1, 160, 1278, 744, false},
        {"real event of the same size", true, 0x1001, 1, 20, 1278, 744, false},
        {"so still a repeat", false, 0x1001, 1, 160, 1278, 744, true},
        {"resized", false, 0x1001, 1, 160, 1000, 744, false},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (step.real)
            WindowManagerEchoes::realSize(step.window, step.width, step.height);
        else
            EXPECT_EQ(WindowManagerEchoes::repeatsLastNotice(step.window, step.x, step.y,
                                                             step.width, step.height),
                      step.echo);
    }
}

} // namespace
} // namespace korvana
