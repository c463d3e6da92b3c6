// Loading the settings file at start-up: the program's load (its reader, then JUCE's
// PropertiesFile on what the reader accepts) against JUCE's PropertiesFile alone,
// for files of growing numbers of values. JUCE alone stores each value after a
// search through all before it: its time grows with the square of the count.
// Run both in one process so that they share the machine's noise:
//   korvana_bench --benchmark_filter=SettingsLoad

#include "app/ApplicationPreferences.h"

#include <benchmark/benchmark.h>

namespace korvana
{
namespace
{
juce::File benchFolder()
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory)
        .getChildFile("korvana-bench-settings");
}

/** A settings file of the given number of small values. */
juce::File writeSettings(int count)
{
    const auto folder = benchFolder();
    folder.createDirectory();
    const auto file = folder.getChildFile("Korvana.settings");
    file.deleteFile();
    juce::FileOutputStream out(file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";
    for (int i = 0; i < count; ++i)
        out << "  <VALUE name=\"key" << i << "\" val=\"1\"/>\n";
    out << "</PROPERTIES>\n";
    return file;
}

void BM_SettingsLoadProgram(benchmark::State& state)
{
    const auto file = writeSettings(int(state.range(0)));
    juce::MemoryBlock original;
    file.loadFileAsData(original);
    for (auto _ : state)
    {
        // A file it sets aside is put back for the next round.
        state.PauseTiming();
        file.replaceWithData(original.getData(), original.getSize());
        state.ResumeTiming();
        ApplicationPreferences preferences(file.getParentDirectory());
        benchmark::DoNotOptimize(preferences.getSettings().getAllProperties().size());
        preferences.getSettings().setNeedsToBeSaved(false);
    }
    state.counters["bytes"] = double(original.getSize());
    benchFolder().deleteRecursively();
}

void BM_SettingsLoadJuceAlone(benchmark::State& state)
{
    const auto file = writeSettings(int(state.range(0)));
    auto options = ApplicationPreferences::getOptions();
    options.doNotSave = true;
    for (auto _ : state)
    {
        juce::PropertiesFile settings(file, options);
        benchmark::DoNotOptimize(settings.getAllProperties().size());
    }
    state.counters["bytes"] = double(file.getSize());
    benchFolder().deleteRecursively();
}

// Interleaved by count; a real file holds some dozens of values, the program reads
// up to a thousand and sets larger ones aside unread.
BENCHMARK(BM_SettingsLoadProgram)
    ->Arg(50)
    ->Arg(1000)
    ->Arg(8000)
    ->Arg(33000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsLoadJuceAlone)->Arg(50)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvana
