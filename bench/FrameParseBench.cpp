#include "BridgeFrameWriter.h"

#include "tracking/leap/FrameParser.h"
#include "tracking/leap/LiveMessageReader.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <string>

namespace
{
/** One whole frame of wave.json (one hand, five fingers, two swipes and a key
    tap in progress) as the tracking service sends it. */
std::string serviceFrameText()
{
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.load(KORVANA_RECORDINGS_DIR "/wave.json").get(root) != simdjson::SUCCESS)
        return {};
    simdjson::dom::element frame;
    if (root["frames"].at(83).get(frame) != simdjson::SUCCESS)
        return {};
    return simdjson::minify(frame);
}
} // namespace

/** Parses one frame's text as the live source does, counting its bytes. */
static void parseFrames(benchmark::State& state, const std::string& text)
{
    if (text.empty())
    {
        state.SkipWithError("wave.json not readable");
        return;
    }
    Leap::FrameParser parser;
    Leap::FrameData frame;
    for (auto _ : state)
    {
        const bool ok = parser.parse(text, frame);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(frame.pointables.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["gestures"] = static_cast<double>(frame.gestures.size());
    state.counters["pointables"] = static_cast<double>(frame.pointables.size());
}

static void BM_FrameParse(benchmark::State& state)
{
    parseFrames(state, serviceFrameText());
}
BENCHMARK(BM_FrameParse);

/** The same frame as the current service's WebSocket bridge writes it: no
    gestures, but every joint and bone basis of each finger, all in %f numbers;
    the finger lengths are mended from the joints as the frame is read. */
static void BM_FrameParseBridge(benchmark::State& state)
{
    const std::string classic = serviceFrameText();
    parseFrames(state, classic.empty() ? classic : korvana::BridgeFrameWriter::write(classic));
}
BENCHMARK(BM_FrameParseBridge);

/** The live source's reading of one message of each kind: a frame, a device
    event, the version object and a frame of the WebSocket bridge. */
static void BM_LiveMessageRead(benchmark::State& state)
{
    const std::string frameText = serviceFrameText();
    const std::string messages[] = {
        frameText,
        R"({"event":{"type":"deviceEvent","state":{"attached":true,"streaming":true,)"
        R"("id":"LP22965198302","type":"Peripheral"}}})",
        R"({"serviceVersion":"2.3.1+33747","version":6})",
        frameText.empty() ? frameText : korvana::BridgeFrameWriter::write(frameText)};
    const std::string& message = messages[state.range(0)];
    if (message.empty())
    {
        state.SkipWithError("wave.json not readable");
        return;
    }
    Leap::LiveMessageReader reader;
    Leap::FrameData frame;
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.read(message, frame));
    state.SetLabel(state.range(0) == 0   ? "frame"
                   : state.range(0) == 1 ? "device event"
                   : state.range(0) == 2 ? "version"
                                         : "bridge frame");
}
BENCHMARK(BM_LiveMessageRead)->DenseRange(0, 3);
