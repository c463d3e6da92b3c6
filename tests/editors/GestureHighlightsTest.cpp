// The bookkeeping behind the live highlights, on a clock the test moves: which
// messages go to the editor, when, and when nothing is posted at all.

#include "editors/GestureHighlights.h"
#include "editors/GestureMappingComponentMessage.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvana
{
namespace
{
/** Stands for the editor: counts the messages that say changes are waiting, and
    takes the changes as the editor does when one arrives. */
class Recipient : public juce::MessageListener
{
public:
    // Counts each GestureMappingComponentMessage as one wake-up and, as the editor does, takes
    // every pending change at once. Any other message type is ignored, so only highlight posts are
    // counted.
    void handleMessage(const juce::Message& message) override
    {
        if (dynamic_cast<const GestureMappingComponentMessage*>(&message) == nullptr)
            return;
        ++wakeUps;
        // The pointer is set in the fixture's constructor. While it is still null, a wake-up is
        // counted but no changes are taken.
        if (highlights != nullptr)
            for (const auto& change : highlights->takeChanges())
                received.push_back(change);
    }

    /** The changes that arrived since the last call. */
    std::vector<HighlightChange> take()
    {
        // Posting is asynchronous, so the message loop has to run briefly before handleMessage
        // sees anything. std::exchange hands back what arrived and leaves the list empty, so each
        // call reports only the changes since the previous one.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        return std::exchange(received, {});
    }

    GestureHighlights* highlights = nullptr;
    std::vector<HighlightChange> received;
    int wakeUps = 0;
};

// Plain int constants, so that expected Messages can be written as brace lists of a kind and a
// target.
constexpr int lightUp = HighlightChange::lightUp;
constexpr int backToRest = HighlightChange::backToRest;
// nothingHere gets no target in the fixture, unlike swipe and move.
constexpr GestureCode swipe = 0x1711, move = 0x311, nothingHere = 0x1712;

class GestureHighlightsTest : public ::testing::Test
{
protected:
    GestureHighlightsTest()
    {
        // The swipe target is the auto-release kind (second argument true): it lights on a
        // non-zero value and goes out by itself, while the move target goes out only on a zero
        // value.
        highlights.addTarget(swipe, HighlightTarget(&bar, true, 0.0f, 1.0f));
        highlights.addTarget(move, HighlightTarget(&row, false, 0.0f, 1.0f));
        // A target without a component is empty, so code 0x101 is registered yet never records or
        // posts anything.
        highlights.addTarget(0x101, HighlightTarget(nullptr, false, 0.5f, 1.0f));
        recipient.highlights = &highlights;
    }

    // Changes are compared by target address, so these return the stored objects that the changes
    // point at.
    const HighlightTarget* swipeTarget() { return &highlights.getTarget(swipe); }
    const HighlightTarget* moveTarget() { return &highlights.getTarget(move); }

    // The test's clock, read through the lambda given to highlights; each test moves it forward by
    // hand instead of sleeping.
    juce::int64 now = 1000000;
    Recipient recipient;
    juce::Component bar, row;
    // Declared after now and recipient because its constructor takes both; members are built in
    // declaration order, and highlights is destroyed before them.
    GestureHighlights highlights{recipient, [this] { return now; }};
};

using Messages = std::vector<HighlightChange>;
} // namespace

TEST_F(GestureHighlightsTest, ASwipeLightsAndGoesOutFourHundredMillisecondsAfterItsLastEvent)
{
    highlights.processGesture(swipe, 10.0f);
    EXPECT_EQ(recipient.take(), (Messages{{lightUp, swipeTarget()}}));

    // Zero values of an auto-release target are ignored.
    highlights.processGesture(swipe, 0.0f);
    EXPECT_TRUE(recipient.take().empty());

    std::vector<const HighlightTarget*> wentOut;
    now += 250;
    // Worked timing: lit at 1000000, now 1000250. A swipe goes out once more than 400 ms have
    // passed, at 1000401, so 151 ms remain.
    EXPECT_EQ(highlights.msUntilNextExpiry(), 151);
    EXPECT_TRUE(highlights.expire(wentOut));
    highlights.processGesture(swipe, 10.0f); // a second swipe restarts the time
    EXPECT_EQ(recipient.take(), (Messages{{lightUp, swipeTarget()}}));
    // The second swipe at 1000250 moves the expiry to 1000651, which is 401 ms away.
    EXPECT_EQ(highlights.msUntilNextExpiry(), 401);

    now += 400;
    EXPECT_TRUE(highlights.expire(wentOut)) << "400 ms after the last swipe it is still lit";
    EXPECT_TRUE(wentOut.empty());
    EXPECT_EQ(highlights.msUntilNextExpiry(), 1) << "the timer may sleep until then";

    now += 1;
    EXPECT_EQ(highlights.msUntilNextExpiry(), 0);
    // expire returns false once nothing is left waiting, and it reports the targets that went out
    // in wentOut.
    EXPECT_FALSE(highlights.expire(wentOut));
    EXPECT_EQ(highlights.msUntilNextExpiry(), -1) << "nothing left to wait for";
    EXPECT_EQ(wentOut, std::vector<const HighlightTarget*>{swipeTarget()});
    // The expired swipe is still listed, with time 0.
    EXPECT_EQ(highlights.getActiveHighlights().at(swipe), 0);

    // Handled once only; the next swipe lights it again.
    wentOut.clear();
    now += 100;
    EXPECT_FALSE(highlights.expire(wentOut));
    EXPECT_TRUE(wentOut.empty());
    highlights.processGesture(swipe, 10.0f);
    EXPECT_EQ(recipient.take(), (Messages{{lightUp, swipeTarget()}}));
}

TEST_F(GestureHighlightsTest, AMovementLightsOnceAndGoesOutOnItsRelease)
{
    highlights.processGesture(move, 2.5f);
    // The time of the first event is kept: later non-zero values do not restart it, as the check
    // after them shows.
    const auto litAt = highlights.getActiveHighlights().at(move);
    now += 50;
    highlights.processGesture(move, 3.0f);
    highlights.processGesture(move, -1.0f);
    EXPECT_EQ(recipient.take(), (Messages{{lightUp, moveTarget()}}));
    EXPECT_EQ(highlights.getActiveHighlights().at(move), litAt);
    // -1 means that no expiry is pending.
    EXPECT_EQ(highlights.msUntilNextExpiry(), -1) << "a lit state needs no timer";

    // The timer never puts a state back to rest.
    std::vector<const HighlightTarget*> wentOut;
    now += 5000;
    EXPECT_FALSE(highlights.expire(wentOut));
    EXPECT_TRUE(wentOut.empty());
    EXPECT_EQ(highlights.getActiveHighlights().count(move), 1u);

    highlights.processGesture(move, 0.0f);
    EXPECT_EQ(recipient.take(), (Messages{{backToRest, moveTarget()}}));
    EXPECT_EQ(highlights.getActiveHighlights().count(move), 0u);

    // A release of something not lit posts nothing.
    highlights.processGesture(move, 0.0f);
    EXPECT_TRUE(recipient.take().empty());
}

TEST_F(GestureHighlightsTest, NotANumberCountsAsPressed)
{
    highlights.processGesture(move, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(recipient.take(), (Messages{{lightUp, moveTarget()}}));
}

TEST_F(GestureHighlightsTest, CodesWithoutATargetAndEmptyTargetsPostNothing)
{
    highlights.processGesture(nothingHere, 10.0f);
    // 0x101 has an empty target and 0xC00 has no target at all; neither records anything.
    highlights.processGesture(0x101, 1.0f);
    highlights.processGesture(0xC00, 1.0f);
    EXPECT_TRUE(recipient.take().empty());
    EXPECT_TRUE(highlights.getActiveHighlights().empty());
    EXPECT_TRUE(highlights.getTarget(nothingHere).isEmpty());
    EXPECT_EQ(&highlights.getTarget(nothingHere), &HighlightTarget::empty());
}

TEST_F(GestureHighlightsTest, SwitchedOffOrHiddenNothingIsRecorded)
{
    highlights.setEnabled(false);
    highlights.processGesture(swipe, 10.0f);
    highlights.processGesture(move, 1.0f);
    EXPECT_TRUE(recipient.take().empty());
    EXPECT_TRUE(highlights.getActiveHighlights().empty());

    highlights.setEnabled(true);
    highlights.setWindowShowing(false);
    // isLive is false while the window is hidden, even though highlights are enabled.
    EXPECT_FALSE(highlights.isLive());
    highlights.processGesture(swipe, 10.0f);
    EXPECT_TRUE(recipient.take().empty());

    highlights.setWindowShowing(true);
    highlights.processGesture(swipe, 10.0f);
    EXPECT_EQ(recipient.take().size(), 1u);
}

TEST_F(GestureHighlightsTest, ForgettingEverythingReturnsWhatWasLit)
{
    highlights.processGesture(swipe, 10.0f);
    highlights.processGesture(move, 1.0f);
    recipient.take();

    // forgetAll returns the entries that were lit and empties the bookkeeping.
    const auto lit = highlights.forgetAll();
    EXPECT_EQ(lit.size(), 2u);
    EXPECT_TRUE(highlights.getActiveHighlights().empty());
    std::vector<const HighlightTarget*> wentOut;
    EXPECT_FALSE(highlights.expire(wentOut));

    // A movement seen again afterwards lights again.
    highlights.processGesture(move, 1.0f);
    EXPECT_EQ(recipient.take(), (Messages{{lightUp, moveTarget()}}));
}

TEST_F(GestureHighlightsTest, ChangesMadeBeforeTheEditorTakesThemShareOneMessage)
{
    highlights.processGesture(move, 1.0f);
    highlights.processGesture(swipe, 10.0f);
    highlights.processGesture(move, 0.0f);
    highlights.processGesture(swipe, 10.0f);
    // The order of first change; the movement's last change counts.
    EXPECT_EQ(recipient.take(), (Messages{{backToRest, moveTarget()}, {lightUp, swipeTarget()}}));
    // Four changes produced one message, because changes gather until takeChanges empties them.
    EXPECT_EQ(recipient.wakeUps, 1);

    highlights.processGesture(move, 1.0f);
    EXPECT_EQ(recipient.take(), (Messages{{lightUp, moveTarget()}}));
    EXPECT_EQ(recipient.wakeUps, 2);
}

TEST(HighlightTarget, ANullComponentLeavesItEmpty)
{
    juce::Component c;
    EXPECT_TRUE(HighlightTarget(nullptr, true, 0.0f, 1.0f).isEmpty());
    const HighlightTarget target(&c, false, 0.5f, 1.0f);
    EXPECT_FALSE(target.isEmpty());
    EXPECT_EQ(target.components.size(), 1u);
    EXPECT_FLOAT_EQ(target.restAlpha, 0.5f);
}

} // namespace korvana
