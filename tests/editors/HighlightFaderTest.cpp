// The highlight fades, on a clock the test moves: straight lines from where a
// component is to where it goes, nothing left running once they arrive.

#include "editors/HighlightFader.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{
class HighlightFaderTest : public ::testing::Test
{
protected:
    juce::int64 now = 5000;
    HighlightFader fader{[this] { return now; }};
    juce::Component bar, label;
};
} // namespace

TEST_F(HighlightFaderTest, AFadeMovesInAStraightLineAndStopsWhereItGoes)
{
    bar.setAlpha(0.0f);
    fader.fadeTo(bar, 1.0f, 100);
    EXPECT_TRUE(fader.isFading());
    EXPECT_EQ(bar.getAlpha(), 0.0f) << "nothing moves before the first step";

    struct Step
    {
        int atMs;
        float alpha;
        bool fading;
    };
    for (const auto& step : {Step{25, 0.25f, true}, Step{50, 0.5f, true}, Step{99, 0.99f, true},
                             Step{100, 1.0f, false}, Step{180, 1.0f, false}})
    {
        now = 5000 + step.atMs;
        EXPECT_EQ(fader.step(), step.fading) << step.atMs << " ms";
        // Component alpha is kept in 8 bits.
        EXPECT_NEAR(bar.getAlpha(), step.alpha, 1.0 / 255.0) << step.atMs << " ms";
    }
    EXPECT_FALSE(fader.isFading());
}

TEST_F(HighlightFaderTest, ANewFadeStartsFromWhereTheOldOneHadGot)
{
    bar.setAlpha(0.0f);
    fader.fadeTo(bar, 1.0f, 100);
    now += 60;
    fader.step();
    fader.fadeTo(bar, 0.0f, 200); // goes back to rest before it was fully lit
    EXPECT_FLOAT_EQ(fader.getTargetAlpha(bar), 0.0f);
    now += 100;
    fader.step();
    EXPECT_NEAR(bar.getAlpha(), 0.3f, 1.0 / 255.0);
    now += 100;
    EXPECT_FALSE(fader.step());
    EXPECT_EQ(bar.getAlpha(), 0.0f);
}

TEST_F(HighlightFaderTest, AskedAgainForTheSameAlphaTheFadeKeepsItsCourse)
{
    // A lit row's gesture goes on: the fade to full is asked for at every event.
    bar.setAlpha(0.0f);
    fader.fadeTo(bar, 1.0f, 100);
    for (int ms = 10; ms <= 90; ms += 10)
    {
        now = 5000 + ms;
        fader.fadeTo(bar, 1.0f, 100);
        fader.step();
        EXPECT_NEAR(bar.getAlpha(), ms / 100.0f, 1.0 / 255.0) << ms << " ms";
    }
    now = 5100;
    EXPECT_FALSE(fader.step()) << "the fade ends when it was due";
    EXPECT_EQ(bar.getAlpha(), 1.0f);

    // Another alpha is a new fade, from where the old one had got.
    fader.fadeTo(bar, 0.0f, 100);
    now += 50;
    fader.step();
    EXPECT_NEAR(bar.getAlpha(), 0.5f, 1.0 / 255.0);
}

TEST_F(HighlightFaderTest, FadesOfSeveralComponentsRunSideBySide)
{
    bar.setAlpha(0.0f);
    label.setAlpha(1.0f);
    fader.fadeTo(bar, 1.0f, 100);
    fader.fadeTo(label, 0.5f, 200);
    now += 100;
    EXPECT_TRUE(fader.step()) << "the label is still on its way";
    EXPECT_EQ(bar.getAlpha(), 1.0f);
    EXPECT_NEAR(label.getAlpha(), 0.75f, 1.0 / 255.0);
    now += 100;
    EXPECT_FALSE(fader.step());
    EXPECT_NEAR(label.getAlpha(), 0.5f, 1.0 / 255.0);
}

TEST_F(HighlightFaderTest, ImmediateOrNeedlessFadesNeverStartTheTimer)
{
    bar.setAlpha(0.0f);
    fader.fadeTo(bar, 0.0f, 200);
    EXPECT_FALSE(fader.isFading()) << "already there";
    fader.fadeTo(bar, 1.0f, 0);
    EXPECT_FALSE(fader.isFading());
    EXPECT_EQ(bar.getAlpha(), 1.0f);
}

TEST_F(HighlightFaderTest, CancellingStopsWhereItIsAndAGoneComponentIsForgotten)
{
    bar.setAlpha(0.0f);
    fader.fadeTo(bar, 1.0f, 100);
    now += 50;
    fader.step();
    fader.cancel(bar);
    EXPECT_FALSE(fader.isFading());
    EXPECT_NEAR(bar.getAlpha(), 0.5f, 1.0 / 255.0);

    {
        juce::Component shortLived;
        shortLived.setAlpha(0.0f);
        fader.fadeTo(shortLived, 1.0f, 100);
    }
    now += 10;
    EXPECT_FALSE(fader.step()) << "a deleted component's fade ends without touching it";
}
} // namespace korvana
