#include "actions/SystemEvents.h"
#include "actions/platform/RecordingInputPlatform.h"
#include "document/KorvanaDocument.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace korvana
{
namespace
{

/** One gesture event (begin, one code/value pair, end) through SystemEvents into the
    recording platform layer: the document lookup, the action table and NativeInput.
    Iterations alternate between the swipe's activation (a key-down with control)
    and its release (the key-up and the control key-up), so every event posts input.
    Notification windows are off: nothing drains the message queue here. */
void BM_ExecutorKeyPress(benchmark::State& state)
{
    KorvanaDocument document("bench");
    constexpr GestureCode swipeUp = 0x1711;
    document.setGestureConfig(
        GestureConfig(swipeUp, ActionKind::keyPress, juce::ModifierKeys(2), 65, 38, {}, {}), false);

    auto platformOwned = std::make_unique<RecordingInputPlatform>();
    auto* platform = platformOwned.get();

    SystemEvents::Services services;
    services.input = std::make_unique<NativeInput>(std::move(platformOwned));
    SystemEvents executor(document, std::move(services));
    executor.setShowNotificationHud(false);

    bool press = true;
    long events = 0;
    for (auto _ : state)
    {
        executor.beginGesture();
        executor.processGesture(swipeUp, press ? 10.0f : 0.0f);
        executor.endGesture();
        press = !press;

        // Keeps the recording short; its cost is spread over 1024 events.
        if ((++events & 1023) == 0)
            platform->clear();
    }
    state.SetItemsProcessed(events);
}
BENCHMARK(BM_ExecutorKeyPress);

} // namespace
} // namespace korvana
