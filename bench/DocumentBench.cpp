/*
 * Times saving and loading a document heavy enough to matter: every default gesture bound to a key
 * press, plus a 1280x720 background picture. The save benchmark rewrites one temporary file on
 * each iteration and reports its size. The load benchmark saves that file once, then reads it into
 * a fresh document on each iteration and checks that the picture came back. Both delete the file
 * when done.
 */
#include "document/KorvanaDocument.h"

#include <benchmark/benchmark.h>

namespace korvana
{
namespace
{
/** A busy document: every default code bound to a key press, and a full-size picture
    with enough detail that JPEG does not shrink it to nothing. */
std::unique_ptr<KorvanaDocument> makeBusyDocument()
{
    auto document = std::make_unique<KorvanaDocument>("Bench");
    int key = 'A';
    for (auto config : KorvanaDocument::getDefaultGestureConfigs())
    {
        config.action = ActionKind::keyPress;
        config.keyCode = key;
        config.nativeCode = std::uint32_t(key);
        config.modifierFlags = juce::ModifierKeys(ModifierFlag::shift | ModifierFlag::command);
        config.description = "Binding " + juce::String(key);
        // Key codes run A to Z and then wrap, so the 27th binding gets 'A' again.
        key = key == 'Z' ? 'A' : key + 1;
        document->setGestureConfig(config, true);
    }

    juce::Image picture(juce::Image::RGB, 1280, 720, true);
    {
        juce::Graphics g(picture);
        g.setGradientFill(juce::ColourGradient(juce::Colours::darkblue, 0, 0, juce::Colours::orange,
                                               1280, 720, false));
        g.fillAll();
        // The fixed seed makes every run draw the same 400 ellipses, so the saved size stays
        // comparable between runs.
        juce::Random random(42);
        for (int i = 0; i < 400; ++i)
        {
            g.setColour(juce::Colour(static_cast<juce::uint32>(random.nextInt())));
            g.fillEllipse(random.nextFloat() * 1280, random.nextFloat() * 720, 40, 40);
        }
    }
    document->setDocumentConfig(document->getDocumentConfig().withBackgroundImage(picture), true);
    return document;
}

juce::File benchFile()
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory)
        .getChildFile("korvana-bench-document.kvn");
}

void BM_DocumentSave(benchmark::State& state)
{
    const auto document = makeBusyDocument();
    const auto file = benchFile();
    for (auto _ : state)
    {
        const auto result = document->saveDocument(file);
        if (result.failed())
            state.SkipWithError("save failed");
    }
    // This is read after the loop, so it is the size written by the last save.
    state.counters["bytes"] = double(file.getSize());
    file.deleteFile();
}
BENCHMARK(BM_DocumentSave)->Unit(benchmark::kMillisecond);

void BM_DocumentLoad(benchmark::State& state)
{
    const auto file = benchFile();
    if (makeBusyDocument()->saveDocument(file).failed())
        state.SkipWithError("save failed");
    for (auto _ : state)
    {
        // A new document on each iteration, so nothing from the previous load carries over.
        KorvanaDocument document("untitled");
        const auto result = document.loadDocument(file);
        if (result.failed() || !document.getDocumentConfig().getBackgroundImage().isValid())
            state.SkipWithError("load failed");
        // Uses a loaded binding so the load work cannot be optimised away.
        benchmark::DoNotOptimize(document.getGestureConfig(0x1711));
    }
    file.deleteFile();
}
BENCHMARK(BM_DocumentLoad)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvana
