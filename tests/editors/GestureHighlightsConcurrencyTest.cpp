// The highlight bookkeeping while the dispatch thread delivers events and the message
// thread runs the timer, switches highlights off and on and hides the window: no data
// race, and only codes with a target are ever recorded.

#include "editors/GestureHighlights.h"
#include "editors/GestureMappingComponentMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace korvana
{
namespace
{
class CountingRecipient : public juce::MessageListener
{
public:
    void handleMessage(const juce::Message& message) override
    {
        if (dynamic_cast<const GestureMappingComponentMessage*>(&message) == nullptr)
            return;
        for (const auto& change : highlights->takeChanges())
            ++(change.kind == HighlightChange::lightUp ? lit : rested);
    }

    GestureHighlights* highlights = nullptr;
    int lit = 0, rested = 0;
};
} // namespace

TEST(GestureHighlightsConcurrency, DispatchThreadAndMessageThreadShareTheBookkeeping)
{
    CountingRecipient recipient;
    juce::Component swipeBar, moveBar;
    GestureHighlights highlights(recipient);
    recipient.highlights = &highlights;
    highlights.addTarget(0x1711, HighlightTarget(&swipeBar, true, 0.0f, 1.0f));
    highlights.addTarget(0x311, HighlightTarget(&moveBar, false, 0.0f, 1.0f));

    std::atomic<bool> running{true};
    std::thread dispatch(
        [&]
        {
            // Faster than any hand: a thousand events a second of each kind.
            for (int i = 0; running; ++i)
            {
                highlights.processGesture(0x1711, 10.0f);
                highlights.processGesture(0x311, float(i % 3));
                highlights.processGesture(0x1234, 1.0f);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });

    const auto end = juce::Time::getMillisecondCounter() + 600;
    for (int i = 0; juce::Time::getMillisecondCounter() < end; ++i)
    {
        std::vector<const HighlightTarget*> wentOut;
        highlights.expire(wentOut);
        if (i % 7 == 0)
        {
            highlights.setEnabled(i % 2 == 0);
            highlights.forgetAll();
        }
        if (i % 11 == 0)
            highlights.setWindowShowing(i % 2 == 1);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    }
    running = false;
    dispatch.join();
    highlights.setEnabled(true);
    highlights.setWindowShowing(true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);

    EXPECT_GT(recipient.lit, 0);
    const auto active = highlights.getActiveHighlights();
    for (const auto& [code, time] : active)
        EXPECT_TRUE(code == 0x1711 || code == 0x311) << code << " at " << time;
}

} // namespace korvana
