// The highlight animator's steps, on a clock the test moves and with the test
// calling the timer: how many steps a fade takes at the rate the animator asks for.
// Each step repaints every fading row, so fewer steps cost less; a fade must still
// end when its time is up, not a step later.

#include "editors/HighlightAnimator.h"
#include "editors/GestureMappingComponentMessage.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{
class HighlightAnimatorTest : public ::testing::Test
{
protected:
    /** Steps the timer at the interval it runs at, until the bar stands still;
        returns the alphas it went through. */
    std::vector<float> stepUntilStill()
    {
        std::vector<float> alphas;
        while (animator.isTimerRunning() && alphas.size() < 100)
        {
            now += animator.getTimerInterval();
            animator.timerCallback();
            alphas.push_back(bar.getAlpha());
        }
        return alphas;
    }

    void deliverChanges() { animator.handleMessage(GestureMappingComponentMessage()); }

    static constexpr GestureCode moveUp = 0x311;
    juce::int64 now = 10000;
    HighlightAnimator animator{[this] { return now; }};
    juce::Component bar;
};

TEST_F(HighlightAnimatorTest, ARowLightsUpInThreeStepsAndGoesBackInSixEndingOnTime)
{
    animator.addTarget(moveUp, &bar, false, 0.0f);
    const auto started = now;
    animator.processGesture(moveUp, 1.0f);
    deliverChanges();
    const auto lightUp = stepUntilStill();
    ASSERT_EQ(lightUp.size(), 3u);
    EXPECT_EQ(lightUp.back(), 1.0f);
    EXPECT_GT(lightUp[0], 0.2f);
    EXPECT_LT(lightUp[1], 1.0f) << "a fade, not a jump";
    EXPECT_LE(now - started, 110) << "lit no later than a tenth of a second and a bit";

    const auto released = now;
    animator.processGesture(moveUp, 0.0f);
    deliverChanges();
    const auto backToRest = stepUntilStill();
    ASSERT_EQ(backToRest.size(), 6u);
    EXPECT_EQ(backToRest.back(), 0.0f);
    for (std::size_t i = 1; i < backToRest.size(); ++i)
        EXPECT_LT(backToRest[i], backToRest[i - 1]);
    EXPECT_LE(now - released, 210);
    EXPECT_FALSE(animator.isTimerRunning()) << "nothing runs once nothing fades";
}

} // namespace
} // namespace korvana
