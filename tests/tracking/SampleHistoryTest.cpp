/*
 * Tests SampleHistory, a ring of integer samples whose mean() is the sum divided by the length
 * through divideRounded. In the plain kind, each sample adds its value. In the nibble kind, the
 * high nibble adds 1 for 0x10 or 2 for 0x20, and the rounded vote is returned shifted back up.
 * Unset entries count as 0, and push overwrites entries in turn, wrapping at the length. fill and
 * setLength rewrite the whole window, and the last test runs push, setLength and mean on separate
 * threads.
 */
#include "tracking/SampleHistory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace korvana
{
namespace
{

// A default history has length 10 with every entry zero.
TEST(SampleHistory, StartsWithTenZeros)
{
    SampleHistory history;
    EXPECT_EQ(history.length(), 10);
    EXPECT_EQ(history.mean(), 0);
}

struct DivideCase
{
    juce::int64 numerator, denominator, expected;
};

// Halves round away from zero: 7/2 is 3.5 and gives 4, while -7/2 gives -4. A negative denominator
// flips the sign (5/-10 gives -1), and a zero denominator gives 0.
TEST(SampleHistory, DivisionRoundsHalfAwayFromZero)
{
    const DivideCase cases[] = {{5, 10, 1},  {4, 10, 0},   {-5, 10, -1}, {-4, 10, 0}, {15, 10, 2},
                                {14, 10, 1}, {7, 2, 4},    {-7, 2, -4},  {6, 3, 2},   {1, 3, 0},
                                {2, 3, 1},   {5, -10, -1}, {9, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SampleHistory::divideRounded(c.numerator, c.denominator), c.expected)
            << c.numerator << " / " << c.denominator;
}

TEST(SampleHistory, PlainMeanCountsOnceHalfTheWindowAgrees)
{
    SampleHistory history;
    for (int i = 0; i < 4; ++i)
        history.push(1);
    EXPECT_EQ(history.mean(), 0); // 4 / 10 rounds down
    history.push(1);
    EXPECT_EQ(history.mean(), 1); // 5 / 10 rounds up
}

// With length 3, the fourth push lands in entry 0: {0, 3, 3} sums to 6, and 6/3 gives 2.
TEST(SampleHistory, WritePositionWrapsAtTheLength)
{
    SampleHistory history(SampleHistory::Kind::plain, 3);
    history.push(3);
    history.push(3);
    history.push(3);
    EXPECT_EQ(history.mean(), 3);
    history.push(0); // overwrites the first entry
    EXPECT_EQ(history.mean(), 2);
    history.push(0);
    history.push(0);
    EXPECT_EQ(history.mean(), 0);
}

TEST(SampleHistory, NibbleMeanVotesBetweenOpenedAndClosed)
{
    // Each vote adds 1 or 2 to the sum, while the divisor stays the full length of 4, unset
    // entries included.
    SampleHistory history(SampleHistory::Kind::nibble, 4);
    history.push(0x10);
    history.push(0x10);
    EXPECT_EQ(history.mean(), 0x10); // (1 + 1) / 4 = 0.5 rounds to 1
    history.push(0x20);
    EXPECT_EQ(history.mean(), 0x10); // 4 / 4
    history.push(0x20);
    EXPECT_EQ(history.mean(), 0x20); // 6 / 4 = 1.5, a tie reports closed
}

TEST(SampleHistory, NibbleVotesAfterAResetNeedHalfTheWindow)
{
    // Three closed votes among the zeros of a reset average 0.6, which would
    // round to "opened"; they must report nothing until half the window agrees.
    SampleHistory history(SampleHistory::Kind::nibble, 10);
    for (int i = 0; i < 4; ++i)
    {
        history.push(0x20);
        EXPECT_EQ(history.mean(), 0) << i + 1 << " closed votes";
    }
    history.push(0x20);
    EXPECT_EQ(history.mean(), 0x20);

    SampleHistory mixed(SampleHistory::Kind::nibble, 10);
    for (int i = 0; i < 5; ++i)
        mixed.push(0x10);
    EXPECT_EQ(mixed.mean(), 0x10);
    for (int i = 0; i < 4; ++i)
        mixed.push(0x20);
    // The sum is 5 * 1 + 4 * 2 = 13, and 13/10 rounds to 1, opened.
    EXPECT_EQ(mixed.mean(), 0x10); // 5 opened, 4 closed, 1 unset
    mixed.push(0x20);
    EXPECT_EQ(mixed.mean(), 0x20); // 5 : 5 is a tie, which reports closed
}

TEST(SampleHistory, NibbleMeanIgnoresTheLowNibble)
{
    // With a window of one, 0x1F has high nibble 1 and reads as 0x10.
    SampleHistory history(SampleHistory::Kind::nibble, 1);
    history.push(0x1F);
    EXPECT_EQ(history.mean(), 0x10);
}

TEST(SampleHistory, FillSetsEveryEntryAndTheMean)
{
    SampleHistory history;
    history.fill(1);
    EXPECT_EQ(history.mean(), 1);
    for (int i = 0; i < 5; ++i)
        history.push(0);
    // Entries {0,0,0,0,0,1,1,1,1,1} sum to 5, and 5/10 rounds up; one more zero leaves 4/10, which
    // gives 0.
    EXPECT_EQ(history.mean(), 1); // 5 / 10 rounds up
    history.push(0);
    EXPECT_EQ(history.mean(), 0);
}

TEST(SampleHistory, SetLengthClampsAndKeepsTheMean)
{
    struct Case
    {
        int requested, expected;
    };
    for (const auto c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{25, 25}, Case{40, 40},
                         Case{41, 40}, Case{1000, 40}})
    {
        // Requests below 1 become 1 and requests above 40 become 40.
        SampleHistory history(SampleHistory::Kind::nibble);
        history.fill(0x20);
        history.setLength(c.requested);
        EXPECT_EQ(history.length(), c.expected) << c.requested;
        EXPECT_EQ(history.mean(), 0x20) << c.requested;
        // The new window is filled with the old mean: it takes a majority of
        // opposite votes before the mean moves.
        for (int i = 0; i < c.expected / 2; ++i)
            history.push(0x10);
        // At length 1 the loop pushes nothing, so only the single push that follows is checked.
        if (c.expected > 1)
        {
            EXPECT_EQ(history.mean(), 0x20) << c.requested;
        }
        history.push(0x10);
        EXPECT_EQ(history.mean(), 0x10) << c.requested;
    }
}

TEST(SampleHistory, SetLengthRestartsWritingAtTheStart)
{
    SampleHistory history(SampleHistory::Kind::plain, 4);
    history.push(4);
    history.push(4);      // write position 2
    history.setLength(2); // mean of {4, 4, 0, 0} is 2; entries become {2, 2}
    EXPECT_EQ(history.mean(), 2);
    history.push(0); // overwrites entry 0
    EXPECT_EQ(history.mean(), 1);
    history.push(0); // overwrites entry 1, not an entry beyond the length
    EXPECT_EQ(history.mean(), 0);
}

TEST(SampleHistoryConcurrency, ResizingWhilePushingKeepsTheMeanInRange)
{
    // One thread pushes alternating votes, one cycles the length through 2..40 and back to 1, and
    // one reads the mean. Every mean read must be 0, 0x10 or 0x20.
    SampleHistory history(SampleHistory::Kind::nibble);
    std::atomic<bool> stop{false};
    std::atomic<int> badMeans{0};

    std::thread pusher(
        [&]
        {
            for (int i = 0; i < 20000; ++i)
                history.push((i & 1) != 0 ? 0x10 : 0x20);
            // The resizer and reader loop only while this is false, so they end once all 20000
            // pushes are done.
            stop = true;
        });
    std::thread resizer(
        [&]
        {
            int n = 1;
            while (!stop)
                history.setLength(n = n % 40 + 1);
        });
    std::thread reader(
        [&]
        {
            while (!stop)
            {
                const int m = history.mean();
                if (m != 0 && m != 0x10 && m != 0x20)
                    ++badMeans;
            }
        });
    pusher.join();
    resizer.join();
    reader.join();

    EXPECT_EQ(badMeans.load(), 0);
    // After the race, the length must still lie within the clamp range of 1 to 40.
    const int length = history.length();
    EXPECT_GE(length, 1);
    EXPECT_LE(length, 40);
}

} // namespace
} // namespace korvana
