#include "LoopbackTrackingServer.h"

#include "actions/SystemEvents.h"
#include "actions/platform/RecordingInputPlatform.h"
#include "actions/platform/X11InputPlatform.h"
#include "document/KorvanaDocument.h"
#include "gestures/GestureHandler.h"
#include "gestures/GestureQueue.h"
#include "tracking/LeapHandler.h"
#include "tracking/leap/LiveFrameSource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace korvana
{
namespace
{

using Clock = std::chrono::steady_clock;

/** Passes every operation on and notes when each one returned, with the
    timestamp of the controller's latest frame at that moment. */
class TimingPlatform : public InputPlatform
{
public:
    TimingPlatform(std::unique_ptr<InputPlatform> t, const Leap::Controller& c)
        : target(std::move(t))
        , controller(c)
    {
    }

    struct Operation
    {
        Clock::time_point when;
        std::int64_t frameTimestamp;
    };

    std::vector<Operation> take()
    {
        std::lock_guard<std::mutex> l(lock);
        return std::exchange(operations, {});
    }

    juce::Point<double> getPointerPosition() override { return target->getPointerPosition(); }
    juce::Array<juce::Rectangle<int>> getDisplayAreas() override
    {
        return target->getDisplayAreas();
    }
    int getPhysicalModifiers() override { return target->getPhysicalModifiers(); }
    int getModifierKeyCode(int bit) override { return target->getModifierKeyCode(bit); }
    int getCapsLockKeyCode() override { return target->getCapsLockKeyCode(); }
    void postKey(int code, bool down) override
    {
        target->postKey(code, down);
        note();
    }
    void postButton(int button, bool down, juce::Point<int> position) override
    {
        target->postButton(button, down, position);
        note();
    }
    void postMotion(juce::Point<int> position, juce::Point<int> delta, int drag) override
    {
        target->postMotion(position, delta, drag);
        note();
    }
    void postScroll(int vertical, int horizontal) override
    {
        target->postScroll(vertical, horizontal);
        note();
    }
    void postSystemDefinedKey(int type, bool down) override
    {
        target->postSystemDefinedKey(type, down);
        note();
    }
    void toggleShowDesktop() override { note(); }
    int runCommand(const juce::StringArray&) override { return 0; } // never run here
    void makeWindowTopmost(void*) override {}

private:
    void note()
    {
        const auto now = Clock::now();
        const auto frame = controller.frame().timestamp();
        std::lock_guard<std::mutex> l(lock);
        operations.push_back({now, frame});
    }

    std::unique_ptr<InputPlatform> target;
    const Leap::Controller& controller;
    std::mutex lock;
    std::vector<Operation> operations;
};

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto index =
        static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

/** From the moment the loopback service writes a frame to the socket until the
    executor's first input operation caused by that frame returns from the
    platform layer: the live source, the controller, LeapHandler and both
    trackers, the gesture queue and its handler thread, SystemEvents and
    NativeInput. The profile types a key while the right hand is closed; the grab
    recording closes and opens the hand twice per pass, so every pass yields four
    samples (two key-downs, two key-ups). Frames go out 2 ms apart, well above the
    latency measured, so that the controller's latest frame at an operation is
    the frame that caused it. Each pass ends with a dropped connection and the
    source's reconnection, which starts the next pass with a fresh hand.
    Argument 0: the recording platform layer; 1: the X server (needs a display). */
void BM_FrameToInput(benchmark::State& state)
{
    std::unique_ptr<InputPlatform> base;
    if (state.range(0) == 1)
    {
        base = X11InputPlatform::open();
        if (base == nullptr)
        {
            state.SkipWithError("no X display");
            return;
        }
    }
    else
    {
        base = std::make_unique<RecordingInputPlatform>();
    }

    const auto frames =
        LoopbackTrackingServer::loadRecording(std::string(KORVANA_RECORDINGS_DIR) + "/grab.json");
    if (frames.empty())
    {
        state.SkipWithError("grab.json not readable");
        return;
    }

    KorvanaDocument document("bench");
    constexpr GestureCode rightHandClosed = 66594;
    document.setGestureConfig(
        GestureConfig(rightHandClosed, ActionKind::keyPress, juce::ModifierKeys(), 'A', 38, {}, {}),
        false);
    LoopbackTrackingServer server;
    GestureQueue queue;
    GestureHandler handler(queue);
    LeapHandler leap(queue);
    document.addDocumentListener(&leap);
    auto timingOwned = std::make_unique<TimingPlatform>(std::move(base), leap.getController());
    auto* timing = timingOwned.get();
    SystemEvents::Services services;
    services.input = std::make_unique<NativeInput>(std::move(timingOwned));
    SystemEvents executor(document, std::move(services));
    executor.setShowNotificationHud(false);
    queue.addProcessor(&executor);
    handler.start();

    std::mutex writesLock;
    std::map<std::int64_t, Clock::time_point> written; // frame timestamp -> write time
    std::size_t next = 0;
    std::vector<std::int64_t> passTimestamps;
    server.setWriteObserver(
        [&](const std::string&)
        {
            const auto now = Clock::now();
            std::lock_guard<std::mutex> l(writesLock);
            if (next < passTimestamps.size())
                written[passTimestamps[next++]] = now;
        });

    Leap::LiveFrameSource::Options options;
    options.address = server.getAddress();
    leap.getController().setFrameSource(std::make_unique<Leap::LiveFrameSource>(options));

    std::vector<double> latencies;
    double totalOperations = 0;
    int connections = 1;
    for (auto _ : state)
    {
        if (!server.waitForConnections(connections))
        {
            state.SkipWithError("the live source did not connect");
            break;
        }
        // Each pass moves the recording's clock forward, as a running service's
        // clock would be.
        const std::int64_t offset = static_cast<std::int64_t>(connections) * 10000000;
        {
            std::lock_guard<std::mutex> l(writesLock);
            next = 0;
            written.clear();
            passTimestamps.clear();
            for (const auto& frame : frames)
                passTimestamps.push_back(frame.timestamp + offset);
        }
        for (const auto& frame : frames)
        {
            const std::string original = "\"timestamp\":" + std::to_string(frame.timestamp);
            std::string text = frame.json;
            const auto at = text.find(original);
            if (at != std::string::npos)
                text.replace(at, original.size(),
                             "\"timestamp\":" + std::to_string(frame.timestamp + offset));
            server.send(std::move(text), std::chrono::microseconds(2000));
        }
        server.waitUntilSent(30000);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.dropConnection();
        ++connections;

        std::lock_guard<std::mutex> l(writesLock);
        std::int64_t lastFrame = -1;
        const auto ops = timing->take();
        totalOperations += static_cast<double>(ops.size());
        for (const auto& op : ops)
        {
            const auto found = written.find(op.frameTimestamp);
            if (found == written.end() || op.frameTimestamp == lastFrame)
                continue; // not from this pass's frames, or not the frame's first operation
            lastFrame = op.frameTimestamp;
            latencies.push_back(
                std::chrono::duration<double, std::micro>(op.when - found->second).count());
        }
    }

    leap.getController().stopFrameSource();
    queue.disable();
    handler.stop();
    document.removeDocumentListener(&leap);

    state.counters["samples"] = static_cast<double>(latencies.size());
    state.counters["operations"] = totalOperations;
    state.counters["p50_us"] = percentile(latencies, 0.50);
    state.counters["p99_us"] = percentile(latencies, 0.99);
    state.counters["max_us"] = percentile(latencies, 1.0);
}
BENCHMARK(BM_FrameToInput)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(25)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvana
