// What a notification window costs while the user plays: painting a window (the
// picture comes from the cache), drawing a picture the first time (vectors), and
// opening and closing a real window (needs an X server: run under xvfb-run).

#include "feedback/NotificationComponent.h"
#include "feedback/NotificationIconArt.h"
#include "feedback/NotificationWindows.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace korvana;

void paintWindow(benchmark::State& state, GestureCode code, bool compact, float scale)
{
    NotificationComponent window(code, compact, 0.8f);
    juce::Image canvas(juce::Image::ARGB, juce::roundToInt((float)window.getWidth() * scale),
                       juce::roundToInt((float)window.getHeight() * scale), true);
    {
        // The first paint draws the picture into the cache.
        juce::Graphics g(canvas);
        g.addTransform(juce::AffineTransform::scale(scale));
        window.paintEntireComponent(g, false);
    }
    for (auto _ : state)
    {
        canvas.clear(canvas.getBounds());
        juce::Graphics g(canvas);
        g.addTransform(juce::AffineTransform::scale(scale));
        window.paintEntireComponent(g, false);
        benchmark::DoNotOptimize(canvas.getPixelData());
    }
}

void BM_NotificationPaint(benchmark::State& state)
{
    // The longest display name: two lines of text.
    paintWindow(state, 0x30552, false, 1.0f);
}
BENCHMARK(BM_NotificationPaint)->Unit(benchmark::kMicrosecond);

void BM_NotificationPaintDoubleScale(benchmark::State& state)
{
    paintWindow(state, 0x30552, false, 2.0f);
}
BENCHMARK(BM_NotificationPaintDoubleScale)->Unit(benchmark::kMicrosecond);

void BM_NotificationPaintCompact(benchmark::State& state)
{
    paintWindow(state, 0x2711, true, 1.0f);
}
BENCHMARK(BM_NotificationPaintCompact)->Unit(benchmark::kMicrosecond);

/** Drawing one picture from its vectors, as the cache does once per picture and
    size; the busiest picture (three rings and dots) and a plain one. */
void BM_NotificationIconFirstDraw(benchmark::State& state)
{
    const auto icon = static_cast<NotificationIcon>(state.range(0));
    const auto size = notificationIconSize(icon) / 2;
    juce::Image image(juce::Image::ARGB, size.x, size.y, true);
    for (auto _ : state)
    {
        image.clear(image.getBounds());
        juce::Graphics g(image);
        NotificationIconArt::draw(g, icon, image.getBounds().toFloat());
        benchmark::DoNotOptimize(image.getPixelData());
    }
}
BENCHMARK(BM_NotificationIconFirstDraw)
    ->Arg(static_cast<int>(NotificationIcon::rightMultiTaps))
    ->Arg(static_cast<int>(NotificationIcon::swipe3Up))
    ->Unit(benchmark::kMicrosecond);

/** Opening a window in a slot on the X server, which destroys the one before: what
    a gesture costs the message thread (its paint follows, measured above). */
void BM_NotificationWindowOpen(benchmark::State& state)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        state.SkipWithError("no display");
        return;
    }
    NotificationWindows windows(nullptr);
    const HudOptions options;
    GestureCode code = 0x1711;
    for (auto _ : state)
    {
        code = code == 0x1711 ? 0x1721 : 0x1711;
        windows.showNotification(code, options);
    }
    windows.closeAllNotifications();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
}
BENCHMARK(BM_NotificationWindowOpen)->Unit(benchmark::kMicrosecond);

} // namespace
