// What one step of a highlight fade costs the message thread: the rectangles of the
// fading bars drawn again, as the window does it, through everything that lies
// beneath and above them (the stage, the editor's panels, the row labels and the
// action buttons), with and without a background picture.

#include "app/EditorStage.h"
#include "app/MainComponent.h"
#include "document/KorvanaDocument.h"
#include "editors/GestureMappingComponent.h"
#include "editors/KorvanaLookAndFeel.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace korvana;

/** The bars that change most while the hands steer: the right hand's movement rows. */
constexpr GestureCode fadingRows[] = {0x312, 0x322, 0x332, 0x342, 0x352, 0x362};

void paintFadeSteps(benchmark::State& state, bool withPicture)
{
    KorvanaLookAndFeel lookAndFeel(false);
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    {
        KorvanaDocument document("untitled");
        auto editorOwned = std::make_unique<GestureMappingComponent>();
        auto& editor = *editorOwned;
        MainComponent::Options options;
        options.editorListener = editorOwned.get();
        options.editor = std::move(editorOwned);
        MainComponent content(document, std::move(options));
        content.setSize(1280, 744);
        if (withPicture)
        {
            juce::Image picture(juce::Image::RGB, 1280, 720, false);
            juce::Graphics pg(picture);
            pg.setGradientFill(juce::ColourGradient(juce::Colours::darkblue, 0.0f, 0.0f,
                                                    juce::Colours::darkorange, 1280.0f, 720.0f,
                                                    false));
            pg.fillAll();
            content.getStage().setBackground(picture);
        }

        std::vector<juce::Component*> bars;
        juce::RectangleList<int> area;
        for (const auto code : fadingRows)
        {
            auto* bar = *editor.getHighlights().getTarget(code).components.begin();
            bars.push_back(bar);
            area.addWithoutMerging(content.getLocalArea(bar, bar->getLocalBounds()));
        }

        // As the window repaints: the changed rectangles cleared in its picture, then
        // drawn in one pass clipped to them.
        juce::Image window(juce::Image::ARGB, content.getWidth(), content.getHeight(), true);
        int step = 0;
        for (auto _ : state)
        {
            const float alpha = float(step++ % 8 + 1) / 8.0f;
            for (auto* bar : bars)
                bar->setAlpha(alpha);
            for (const auto& r : area)
                window.clear(r);
            juce::Graphics g(window);
            g.reduceClipRegion(area);
            content.paintEntireComponent(g, true);
        }
        state.SetItemsProcessed(state.iterations() * std::int64_t(std::size(fadingRows)));
    }
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

/** One step of six fading bars (items: bars drawn). */
void BM_HighlightFadeStepPaint(benchmark::State& state)
{
    paintFadeSteps(state, false);
}
BENCHMARK(BM_HighlightFadeStepPaint)->Unit(benchmark::kMicrosecond);

void BM_HighlightFadeStepPaintOnPicture(benchmark::State& state)
{
    paintFadeSteps(state, true);
}
BENCHMARK(BM_HighlightFadeStepPaintOnPicture)->Unit(benchmark::kMicrosecond);

} // namespace
