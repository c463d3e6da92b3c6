// What the live highlights cost on the "Gesture Handler" thread, call by call: a
// movement that goes on (the common case: looked up, already lit), a code without a
// highlight, highlights switched off, and a state that lights and goes back (a
// message posted for each).

#include "editors/GestureHighlights.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace korvana;

class Sink : public juce::MessageListener
{
public:
    void handleMessage(const juce::Message&) override {}
};

/** The editor's 96 targets: 48 codes per hand. */
void addTargets(GestureHighlights& highlights, juce::Component& c)
{
    const GestureCode left[] = {
        0x101,   0x10201, 0x30201, 0x40201, 0x20201, 0x601,   0x1601,  0x2601,  0x3601,  0x1711,
        0x1721,  0x1731,  0x1741,  0x1831,  0x1841,  0x2711,  0x2721,  0x2731,  0x2741,  0x2831,
        0x2841,  0x3711,  0x3721,  0x3731,  0x3741,  0x3831,  0x3841,  0x10531, 0x10551, 0x10541,
        0x10521, 0x10A01, 0x311,   0x321,   0x331,   0x341,   0x351,   0x361,   0x901,   0xB01,
        0x30411, 0x30421, 0x30511, 0x30531, 0x30551, 0x30541, 0x30521, 0x30A01};
    for (const auto code : left)
        for (const int hand : {0, 1})
            highlights.addTarget(code + hand, HighlightTarget(&c, false, 0.0f, 1.0f));
}

void BM_HighlightOngoingMovement(benchmark::State& state)
{
    Sink sink;
    juce::Component bar;
    GestureHighlights highlights(sink);
    addTargets(highlights, bar);
    highlights.processGesture(0x352, 1.0f);
    float value = 1.0f;
    for (auto _ : state)
    {
        highlights.processGesture(0x352, value);
        value += 0.25f;
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
}
BENCHMARK(BM_HighlightOngoingMovement);

void BM_HighlightCodeWithoutTarget(benchmark::State& state)
{
    Sink sink;
    juce::Component bar;
    GestureHighlights highlights(sink);
    addTargets(highlights, bar);
    for (auto _ : state)
        highlights.processGesture(0xC00, 1.0f); // the activity ping
}
BENCHMARK(BM_HighlightCodeWithoutTarget);

void BM_HighlightSwitchedOff(benchmark::State& state)
{
    Sink sink;
    juce::Component bar;
    GestureHighlights highlights(sink);
    addTargets(highlights, bar);
    highlights.setEnabled(false);
    for (auto _ : state)
        highlights.processGesture(0x352, 1.0f);
}
BENCHMARK(BM_HighlightSwitchedOff);

/** A state that lights and goes back to rest, the editor taking the changes after
    each as the message thread would between frames: every change pays for its post
    (and the timed stretch includes the two cheap takes). */
void BM_HighlightLightAndRest(benchmark::State& state)
{
    Sink sink;
    juce::Component bar;
    GestureHighlights highlights(sink);
    addTargets(highlights, bar);
    int n = 0;
    for (auto _ : state)
    {
        highlights.processGesture(0x352, 1.0f);
        highlights.takeChanges();
        highlights.processGesture(0x352, 0.0f);
        highlights.takeChanges();
        if (++n % 32 == 0)
        {
            state.PauseTiming();
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
            state.ResumeTiming();
        }
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
}
BENCHMARK(BM_HighlightLightAndRest);

} // namespace
