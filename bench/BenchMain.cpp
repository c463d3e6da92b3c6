#include "TestDisplay.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    // Windows go on a bare X server in the window benchmarks, as in the tests.
    korvana::test::prepareTestDisplay();
    const juce::ScopedJuceInitialiser_GUI juce;
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
