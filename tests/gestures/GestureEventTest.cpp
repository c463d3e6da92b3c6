/*
 * Runs every gesture event class through a recording processor and checks the exact code and value
 * pairs it delivers between a begin and an end call. Each table entry builds a new event through
 * its factory, so the same table also drives the timing test. In that test the four done events
 * are stamped twenty milliseconds after construction, and all others keep timestamp 0. Released
 * codes are sent with 0 before the newly active code, which mostly carries 10 or the measured
 * value.
 */
#include "RecordingProcessor.h"

#include "gestures/ActivityPingGesture.h"
#include "gestures/FingerCircleDoneGesture.h"
#include "gestures/FingerCircleGesture.h"
#include "gestures/FingerSwipeDoneGesture.h"
#include "gestures/FingerSwipeGesture.h"
#include "gestures/FingerTapDoneGesture.h"
#include "gestures/FingerTapGesture.h"
#include "gestures/FingersSeenGesture.h"
#include "gestures/HandInclinationGesture.h"
#include "gestures/HandInclinationUnknownGesture.h"
#include "gestures/HandLostGesture.h"
#include "gestures/HandOpennessGesture.h"
#include "gestures/HandPositionGesture.h"
#include "gestures/HandSeenGesture.h"
#include "gestures/HandTrackingGesture.h"
#include "gestures/RapidMultiTapDoneGesture.h"
#include "gestures/RapidMultiTapGesture.h"
#include "gestures/ThumbLiftGesture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace korvana
{
namespace
{
using test::pair;
using test::ProcessorCall;

// Hand field values, the low nibble of codes such as 0x341 and 0x342.
constexpr int L = 1, R = 2;
// Mode values fill the top field, so T gives codes like 0x10411 and S like 0x30411. Tracking
// releases the old mode with 0 and sends the new one with 10, so a new mode of 0 sends 0x201.
constexpr int T = GestureMode::TriggerMode, S = GestureMode::SteeringMode;
// Quiet NaN shows which sign side a non-number counts as.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// One expectation: a label for failure messages, a factory whose heap event the caller owns, and
// the pairs expected between begin and end.
struct DeliveryCase
{
    const char* name;
    std::function<Gesture*()> make;
    // Openness and tracking send no release when the old value is zero, while finger counts
    // release even an old 0x0000, as in the invalidated case.
    std::vector<ProcessorCall> pairs;
};

// Position axes go in y, x, z order. An axis that is zero before and after sends nothing, and a
// sign change first releases the old side's code with 0. Zero counts as positive and NaN as
// negative, so z from 0 to -1 gives 0x351 with 0, then 0x361 with -1. Inclination handles pitch
// then roll, releasing an old side that no longer holds and sending held sides with their values.
// The flat code is released on leaving flat and sent with 10 when both angles return to zero. A
// NaN pitch sends nothing for pitch and no flat.
const DeliveryCase deliveryCases[] = {
    {"ping", [] { return new ActivityPingGesture(); }, {pair(0xC00, 1)}},
    {"seen", [] { return new HandSeenGesture(L); }, {pair(0x101, 1)}},
    {"lost", [] { return new HandLostGesture(R); }, {pair(0x102, 0)}},

    {"tracking from none", [] { return new HandTrackingGesture(L, S, 0); }, {pair(0x30201, 10)}},
    {"tracking trigger to gone",
     [] { return new HandTrackingGesture(L, 0, T); },
     {pair(0x10201, 0), pair(0x201, 10)}},
    {"tracking stabilising",
     [] { return new HandTrackingGesture(R, 0x20000, T); },
     {pair(0x10202, 0), pair(0x20202, 10)}},

    {"position all zero", [] { return new HandPositionGesture(L, 0, 0, 0, 0, 0, 0); }, {}},
    {"position x sign change",
     [] { return new HandPositionGesture(L, 5, 0, 0, -3, 0, 0); },
     {pair(0x331, 0), pair(0x341, 5)}},
    {"position y then x then z",
     [] { return new HandPositionGesture(R, 2, -1, 3, 2, -1, 3); },
     {pair(0x322, -1), pair(0x342, 2), pair(0x352, 3)}},
    {"position stops with zero",
     [] { return new HandPositionGesture(L, 0, -0.5f, 0, 4, -1, -2); },
     {pair(0x321, -0.5f), pair(0x341, 0), pair(0x361, 0), pair(0x351, 0)}},
    {"position z negative after zero",
     [] { return new HandPositionGesture(L, 0, 0, -1, 0, 0, 0); },
     {pair(0x351, 0), pair(0x361, -1)}},
    {"position NaN goes to the negative code",
     [] { return new HandPositionGesture(L, nan, 0, 0, 1, 0, 0); },
     {pair(0x341, 0), pair(0x331, nan)}},

    {"openness first", [] { return new HandOpennessGesture(L, T, 0x10, 0); }, {pair(0x10411, 10)}},
    {"openness change in steering",
     [] { return new HandOpennessGesture(R, S, 0x20, 0x10); },
     {pair(0x30412, 0), pair(0x30422, 10)}},
    {"openness reset",
     [] { return new HandOpennessGesture(L, T, 0, 0x20); },
     {pair(0x10421, 0), pair(0x10401, 10)}},

    {"incline leaves flat",
     [] { return new HandInclinationGesture(L, T, 0.3f, -0.2f, 0, 0); },
     {pair(0x10511, 0), pair(0x10531, 0.3f), pair(0x10541, -0.2f)}},
    {"incline back to flat",
     [] { return new HandInclinationGesture(L, T, 0, 0, 0.2f, 0); },
     {pair(0x10531, 0), pair(0x10511, 10)}},
    {"incline both back to flat",
     [] { return new HandInclinationGesture(L, S, 0, 0, -0.2f, 0.4f); },
     {pair(0x30551, 0), pair(0x30521, 0), pair(0x30511, 10)}},
    {"incline stays flat", [] { return new HandInclinationGesture(L, S, 0, 0, 0, 0); }, {}},
    {"incline pitch sign change",
     [] { return new HandInclinationGesture(R, S, -0.5f, 0, 0.5f, 0); },
     {pair(0x30532, 0), pair(0x30552, -0.5f)}},
    {"incline roll sign change, pitch released",
     [] { return new HandInclinationGesture(R, T, 0, 0.7f, 0.1f, -0.7f); },
     {pair(0x10532, 0), pair(0x10542, 0), pair(0x10522, 0.7f)}},
    {"incline roll released",
     [] { return new HandInclinationGesture(L, T, -0.3f, 0, -0.2f, 0.1f); },
     {pair(0x10551, -0.3f), pair(0x10521, 0)}},
    {"incline NaN pitch releases roll",
     [] { return new HandInclinationGesture(L, T, nan, 0, 0, 0.2f); },
     {pair(0x10521, 0)}},

    {"incline unknown from flat",
     [] { return new HandInclinationUnknownGesture(L, T, 0, 0); },
     {pair(0x10511, 0)}},
    {"incline unknown releases both",
     [] { return new HandInclinationUnknownGesture(R, S, 0.4f, -0.1f); },
     {pair(0x30532, 0), pair(0x30542, 0)}},

    {"fingers change",
     [] { return new FingersSeenGesture(L, 0x2000, 0x1000); },
     {pair(0x1601, 0), pair(0x2601, 10)}},
    {"fingers unchanged",
     [] { return new FingersSeenGesture(L, 0x3000, 0x3000); },
     {pair(0x3601, 10)}},
    {"fingers invalidated",
     [] { return new FingersSeenGesture(R, 0xF000, 0x0000); },
     {pair(0x0602, 0), pair(0xF602, 10)}},

    {"swipe", [] { return new FingerSwipeGesture(L, 0x40, 0x2000); }, {pair(0x2741, 10)}},
    {"swipe done", [] { return new FingerSwipeDoneGesture(L, 0x40, 0x2000); }, {pair(0x2741, 0)}},
    {"circle", [] { return new FingerCircleGesture(R, 0x30, 0x3000); }, {pair(0x3832, 10)}},
    {"circle done", [] { return new FingerCircleDoneGesture(R, 0x30, 0x3000); }, {pair(0x3832, 0)}},
    {"tap", [] { return new FingerTapGesture(L); }, {pair(0x901, 10)}},
    {"tap done", [] { return new FingerTapDoneGesture(L); }, {pair(0x901, 0)}},
    {"thumb lifted", [] { return new ThumbLiftGesture(R, true); }, {pair(0xB02, 1)}},
    {"thumb lowered", [] { return new ThumbLiftGesture(R, false); }, {pair(0xB02, 0)}},
    {"multi-tap", [] { return new RapidMultiTapGesture(L, S); }, {pair(0x30A01, 10)}},
    {"multi-tap done", [] { return new RapidMultiTapDoneGesture(L, T); }, {pair(0x10A01, 0)}},
};

// deliverTo must return true, and a case with no pairs, like all-zero position, still records
// begin and end.
TEST(GestureEvent, DeliveredPairsOfEveryEventClass)
{
    for (const auto& c : deliveryCases)
    {
        std::unique_ptr<Gesture> event(c.make());
        test::RecordingProcessor processor;
        EXPECT_TRUE(event->deliverTo(processor)) << c.name;

        std::vector<ProcessorCall> expected{test::begin()};
        expected.insert(expected.end(), c.pairs.begin(), c.pairs.end());
        expected.push_back(test::end());
        EXPECT_EQ(processor.calls(), expected) << c.name;
    }
}

// Reading the clock on both sides of construction gives the window before + 20 to after + 20,
// whatever time passes while the four events are built.
TEST(GestureEvent, OnlyDoneEventsWaitTwentyMilliseconds)
{
    const auto before = juce::Time::currentTimeMillis();
    const std::unique_ptr<Gesture> done[] = {
        std::make_unique<FingerSwipeDoneGesture>(L, 0x10, 0x1000),
        std::make_unique<FingerCircleDoneGesture>(L, 0x40, 0x1000),
        std::make_unique<FingerTapDoneGesture>(R),
        std::make_unique<RapidMultiTapDoneGesture>(R, T)};
    const auto after = juce::Time::currentTimeMillis();

    for (const auto& event : done)
    {
        EXPECT_GE(event->timestamp, before + 20);
        EXPECT_LE(event->timestamp, after + 20);
    }

    for (const auto& c : deliveryCases)
    {
        const std::unique_ptr<Gesture> event(c.make());
        // Skips exactly the four entries whose labels end in done, so every other event must keep
        // timestamp 0.
        if (juce::String(c.name).endsWith("done"))
            continue;
        EXPECT_EQ(event->timestamp, 0) << c.name;
    }
}

} // namespace
} // namespace korvana
