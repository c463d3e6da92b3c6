// The longest the message thread spends on a document someone hands it: the
// largest file the reader accepts, built to cost the most per byte, and files the
// reader refuses before JUCE's parser sees them.
//   korvana_bench --benchmark_filter=DocumentLimits

#include "document/DocumentReader.h"
#include "document/KorvanaDocument.h"

#include <benchmark/benchmark.h>

namespace korvana
{
namespace
{
/** Gestures with every attribute, as many as fit in the largest file read. */
juce::String largestGestures()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<korvana version=\"1.5.6\" "
                       "os=\"linux\"><leap><game name=\"Largest\"/><gestures>\n";
    const std::string end = "</gestures></leap></korvana>\n";
    for (int i = 0;; ++i)
    {
        const auto line = "<gesture type=\"" + std::to_string(0x1711 + i % 5000) +
                          "\" action=\"1\" keyCode=\"65\" modifierFlags=\"0\" nativeCode=\"38\" "
                          "path=\"\" rawText=\"A\" description=\"d\"/>\n";
        if (text.size() + line.size() + end.size() > size_t(DocumentReader::maxDocumentBytes))
            break;
        text += line;
    }
    return juce::String(text + end);
}

/** One element with a new attribute name after another, to the size limit. */
juce::String largestNames()
{
    std::string text = "<korvana os=\"linux\"><leap><game name=\"x\" ";
    for (int i = 0; text.size() < size_t(DocumentReader::maxDocumentBytes) - 64; ++i)
        text += "a" + std::to_string(i) + "=\"1\" ";
    return juce::String(text + "/></leap></korvana>");
}

juce::String entities()
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE korvana [\n<!ENTITY lol \"lol\">\n"
           "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
           "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
           "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n]>\n"
           "<korvana os=\"linux\"><leap><game name=\"&lol3;\"/></leap></korvana>";
}

void readDocument(benchmark::State& state, const juce::String& text, bool shouldLoad)
{
    const auto bytes = text.toStdString();
    for (auto _ : state)
    {
        KorvanaDocument document("untitled");
        const auto result = DocumentReader::readBytes(bytes.data(), bytes.size(),
                                                      juce::File("/bench.kvn"), document);
        if (result.wasOk() != shouldLoad)
            state.SkipWithError("unexpected result");
    }
    state.counters["bytes"] = double(bytes.size());
}

void BM_DocumentLimitsLargestAccepted(benchmark::State& state)
{
    readDocument(state, largestGestures(), true);
}

void BM_DocumentLimitsNamesRefused(benchmark::State& state)
{
    readDocument(state, largestNames(), false);
}

void BM_DocumentLimitsEntitiesRefused(benchmark::State& state)
{
    readDocument(state, entities(), false);
}

BENCHMARK(BM_DocumentLimitsLargestAccepted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentLimitsNamesRefused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentLimitsEntitiesRefused)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvana
