#include "document/KorvanaDocument.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace korvana
{
namespace
{
/** Readers on another thread (as the gesture worker reads bindings and settings) never
    see a half-replaced record while the message thread edits, undoes and switches. */
TEST(KorvanaDocumentConcurrency, ReadersSeeWholeRecordsDuringEdits)
{
    KorvanaDocument document("untitled");
    const juce::Image picture(juce::Image::RGB, 8, 8, true);
    document.setDocumentConfig(DocumentConfig().withName("n50"), true);
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::atomic<long> reads{0};

    std::thread reader(
        [&]
        {
            while (!stop.load())
            {
                for (const GestureCode code : {0x1711, 0x1712})
                {
                    const auto config = document.getGestureConfig(code);
                    // Every edit below writes keyCode and nativeCode together.
                    if (config.gestureCode != code ||
                        (config.action == ActionKind::keyPress &&
                         std::uint32_t(config.keyCode) != config.nativeCode))
                        ++torn;
                }
                const auto settings = document.getDocumentConfig();
                if (settings.getLeftXaxisSpeed() != settings.getRightXaxisSpeed() ||
                    settings.getName() != "n" + juce::String(settings.getLeftXaxisSpeed()))
                    ++torn;
                (void)document.hasGestureConfig(0x2721);
                ++reads;
            }
        });

    for (int i = 0; i < 2000; ++i)
    {
        document.setGestureConfig(GestureConfig(i % 2 ? 0x1711 : 0x1712, ActionKind::keyPress, {},
                                                i, std::uint32_t(i), {}, {}),
                                  true);
        document.setDocumentConfig(DocumentConfig()
                                       .withName("n" + juce::String(i))
                                       .withLeftXaxisSpeed(i)
                                       .withRightXaxisSpeed(i)
                                       .withBackgroundImage(i % 3 ? picture : juce::Image()),
                                   true);
        if (i % 50 == 0)
            document.switchActions();
        if (i % 7 == 0)
            document.getUndoManager().undo();
    }
    // Let the reader run at least a little even on a loaded machine.
    while (reads.load() < 1000)
        std::this_thread::yield();
    stop = true;
    reader.join();

    EXPECT_EQ(torn.load(), 0);
}

} // namespace
} // namespace korvana
