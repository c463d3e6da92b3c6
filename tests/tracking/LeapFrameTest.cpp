/*
 * Tests of the frame value types (Frame, Hand, Pointable, Gesture and their lists) and of Config,
 * all built with FrameBuilder and no controller. Default objects are invalid and answer zero or
 * -1. Out-of-range indices and unknown ids give invalid objects rather than failing. A built frame
 * is a snapshot that keeps its values after the builder changes or is destroyed. Typed gesture
 * views accept only gestures of their own type. Config accepts only known keys with finite,
 * non-negative values, and copies share their values, refusals and save count.
 */
#include "tracking/leap/CircleGesture.h"
#include "tracking/leap/Config.h"
#include "tracking/leap/Frame.h"
#include "tracking/leap/FrameBuilder.h"
#include "tracking/leap/SwipeGesture.h"

#include <gtest/gtest.h>

using namespace Leap;

TEST(LeapFrameTest, DefaultObjectsAreInvalidAndAnswerZeros)
{
    const Frame frame;
    EXPECT_FALSE(frame.isValid());
    EXPECT_EQ(frame.hands().count(), 0);
    EXPECT_FALSE(frame.hand(1).isValid());
    EXPECT_FALSE(frame.pointable(1).isValid());
    EXPECT_EQ(frame.timestamp(), 0);

    const Hand hand;
    EXPECT_FALSE(hand.isValid());
    EXPECT_EQ(hand.id(), -1);
    EXPECT_EQ(hand.palmPosition(), Vector());
    EXPECT_EQ(hand.fingers().count(), 0);
    EXPECT_FALSE(hand.frame().isValid());

    const Pointable pointable;
    EXPECT_FALSE(pointable.isValid());
    EXPECT_EQ(pointable.id(), -1);
    EXPECT_EQ(pointable.timeVisible(), 0.0f);

    EXPECT_FALSE(Gesture().isValid());
    EXPECT_EQ(Gesture().type(), Gesture::TYPE_INVALID);
    EXPECT_EQ(Gesture().state(), Gesture::STATE_INVALID);
    EXPECT_FALSE(HandList()[0].isValid());
    EXPECT_FALSE(PointableList().frontmost().isValid());
}

TEST(LeapFrameTest, LooksUpHandsAndPointablesByIdAndOutOfRangeIsInvalid)
{
    FrameBuilder b(5000);
    // left() applies to hand 3, the hand just added; hand 4 is given no side and reports right.
    b.hand(3, {-80, 180, 10}).left().fingers(2).hand(4, {90, 200, -20}).fingers(1);
    const Frame frame = b.build();

    ASSERT_TRUE(frame.isValid());
    EXPECT_EQ(frame.timestamp(), 5000);
    ASSERT_EQ(frame.hands().count(), 2);
    EXPECT_EQ(frame.hands()[0].id(), 3);
    EXPECT_TRUE(frame.hands()[0].isLeft());
    EXPECT_TRUE(frame.hands()[1].isRight());
    // There are only two hands, so index 2 and index -1 both return invalid hands.
    EXPECT_FALSE(frame.hands()[2].isValid());
    EXPECT_FALSE(frame.hands()[-1].isValid());
    EXPECT_EQ(frame.hand(4).palmPosition(), Vector(90, 200, -20));
    EXPECT_FALSE(frame.hand(99).isValid());

    EXPECT_EQ(frame.pointables().count(), 3);
    EXPECT_EQ(frame.hand(3).pointables().count(), 2);
    EXPECT_EQ(frame.pointable(40).hand().id(), 4);
    EXPECT_FALSE(frame.hand(3).pointable(40).isValid()); // belongs to the other hand
    // A pointable's frame() compares equal to the frame it was looked up in.
    EXPECT_EQ(frame.pointable(31).frame(), frame);
}

TEST(LeapFrameTest, FingersAreTheExtendedNonToolPointables)
{
    FrameBuilder b;
    // folded() and tool() modify the finger added just before each: 11 is folded and 12 is a tool,
    // which leaves 10 as the only finger.
    b.hand(1, {0, 200, 0})
        .finger(10, {0, 200, -70})
        .finger(11, {10, 190, -20})
        .folded()
        .finger(12, {20, 200, -90})
        .tool();
    const Hand hand = b.build().hand(1);
    EXPECT_EQ(hand.pointables().count(), 3);
    ASSERT_EQ(hand.fingers().count(), 1);
    EXPECT_EQ(hand.fingers()[0].id(), 10);
    // frontmost picks the smallest z and includes tools: -90 for 12 beats -70 for 10 and -20 for
    // 11.
    EXPECT_EQ(hand.pointables().frontmost().id(), 12);
    // extended excludes only the folded pointable, so 10 and the tool 12 count.
    EXPECT_EQ(hand.pointables().extended().count(), 2);
}

TEST(LeapFrameTest, KeptFramesAndTheirObjectsOutliveTheBuilder)
{
    Hand hand;
    Frame kept;
    {
        FrameBuilder b(100);
        b.hand(7, {1, 2, 3}).fingers(1);
        kept = b.build();
        hand = kept.hand(7);
        // Moving the hand after build() does not reach the frame already built, nor Hand objects
        // taken from it.
        b.moveHand(7, {50, 0, 0});
    }
    EXPECT_EQ(hand.palmPosition(), Vector(1, 2, 3));
    EXPECT_EQ(kept.hand(7).palmPosition(), Vector(1, 2, 3));
    // The single finger's tip sits 70 in front of the palm: z is 3 - 70 = -67.
    EXPECT_EQ(kept.pointable(70).tipPosition(), Vector(1, 2, -67));
}

TEST(LeapFrameTest, GestureViewsMatchOnlyTheirType)
{
    FrameBuilder b;
    b.hand(2, {0, 200, 0}).fingers(1);
    // The trailing argument is the pointable id, which the gesture views report below as 20.
    b.swipe(5, Gesture::STATE_UPDATE, 2, {-1, 0, 0}, 20);
    b.circle(6, Gesture::STATE_START, 2, {0, 0, -1}, 1.25f, 20);
    b.keyTap(7, 2, 20);
    const Frame frame = b.build();

    ASSERT_EQ(frame.gestures().count(), 3);
    const SwipeGesture swipe(frame.gestures()[0]);
    ASSERT_TRUE(swipe.isValid());
    EXPECT_EQ(swipe.id(), 5);
    EXPECT_EQ(swipe.state(), Gesture::STATE_UPDATE);
    EXPECT_EQ(swipe.direction(), Vector(-1, 0, 0));
    EXPECT_EQ(swipe.pointable().id(), 20);
    EXPECT_EQ(swipe.hands().count(), 1);
    EXPECT_EQ(swipe.hands()[0].id(), 2);

    const CircleGesture circle(frame.gesture(6));
    ASSERT_TRUE(circle.isValid());
    EXPECT_FLOAT_EQ(circle.progress(), 1.25f);
    EXPECT_EQ(circle.normal(), Vector(0, 0, -1));
    EXPECT_EQ(circle.pointable().id(), 20);

    EXPECT_FALSE(SwipeGesture(frame.gesture(6)).isValid());
    EXPECT_FALSE(CircleGesture(frame.gesture(5)).isValid());
    EXPECT_EQ(frame.gesture(7).type(), Gesture::TYPE_KEY_TAP);
    // The key tap is built without a state and reports STATE_STOP.
    EXPECT_EQ(frame.gesture(7).state(), Gesture::STATE_STOP);

    // Gestures belong to the frame they were built into only.
    EXPECT_EQ(b.build().gestures().count(), 0);
}

TEST(LeapFrameTest, ConfigAcceptsKnownKeysAndSaneValuesOnly)
{
    struct Case
    {
        const char* key;
        float value;
        bool accepted;
    };
    // Each case runs on a fresh Config. Negative values, NaN, infinity, unknown keys and the empty
    // key are rejected.
    const Case cases[] = {
        {"Gesture.Swipe.MinLength", 50.0f, true},
        {"Gesture.Circle.MinArc", 4.712389f, true},
        {"Gesture.ScreenTap.MinDistance", 5.0f, true},
        {"Gesture.Swipe.MinLength", -1.0f, false},
        {"Gesture.Swipe.MinLength", std::numeric_limits<float>::quiet_NaN(), false},
        {"Gesture.Swipe.MinLength", std::numeric_limits<float>::infinity(), false},
        {"Gesture.Unknown", 1.0f, false},
        {"", 1.0f, false},
    };
    for (const auto& c : cases)
    {
        Config config;
        const float before = config.getFloat(c.key);
        EXPECT_EQ(config.setFloat(c.key, c.value), c.accepted) << c.key << " " << c.value;
        // A rejected set leaves the value as it was before the attempt.
        EXPECT_EQ(config.getFloat(c.key), c.accepted ? c.value : before) << c.key;
    }
}

TEST(LeapFrameTest, ConfigCopiesShareValuesAndRefusedKeysFail)
{
    Config config;
    Config copy = config;
    EXPECT_TRUE(copy.setFloat("Gesture.KeyTap.MinDistance", 5.0f));
    // A value written through the copy can be read through the original by its enum key.
    EXPECT_FLOAT_EQ(config.value(Config::KeyTapMinDistance), 5.0f);

    // Refusing a key through one handle makes setFloat fail through the other, and the value stays
    // at its default of 0.1.
    config.setRefused("Gesture.KeyTap.HistorySeconds", true);
    EXPECT_FALSE(copy.setFloat("Gesture.KeyTap.HistorySeconds", 0.2f));
    EXPECT_FLOAT_EQ(copy.getFloat("Gesture.KeyTap.HistorySeconds"), 0.1f);

    EXPECT_EQ(config.saveCount(), 0);
    EXPECT_TRUE(copy.save());
    // save() through the copy counts on the shared state, which the original reads back.
    EXPECT_EQ(config.saveCount(), 1);
}
