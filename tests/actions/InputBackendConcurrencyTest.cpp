// The backend changes on the message thread while gestures post on the dispatch
// thread: no backend may be left with a key or button down.

#include "actions/platform/InputBackendSwitch.h"
#include "actions/platform/RecordingInputPlatform.h"
#include "actions/platform/SharedInputPlatform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace korvana
{

TEST(InputBackendConcurrencyTest, ABackendReplacedWhilePostingIsLeftWithNothingHeld)
{
    // Each backend the switch is given is also kept in this vector, so its recording can still be
    // read after the switch has replaced it.
    std::vector<std::shared_ptr<RecordingInputPlatform>> backends{
        std::make_shared<RecordingInputPlatform>()};
    InputBackendSwitch platform(std::make_unique<SharedInputPlatform>(backends.back()));

    std::atomic<bool> stop{false};
    std::thread gestures(
        [&]
        {
            // Each round presses a key, a button and system key 16, moves, then releases them in
            // reverse order, so a round that lands wholly on one backend leaves nothing down
            // there; the key cycles through 24..31 and the button through 0..2.
            for (int round = 0; !stop.load(); ++round)
            {
                const int key = 24 + round % 8;
                platform.postKey(key, true);
                platform.postButton(round % 3, true, {5, 5});
                platform.postSystemDefinedKey(16, true);
                platform.postMotion({6, 6}, {1, 0}, -1);
                platform.postSystemDefinedKey(16, false);
                platform.postButton(round % 3, false, {5, 5});
                platform.postKey(key, false);
            }
        });

    // These 200 replacements race with the posting loop on the other thread; each new backend is
    // recorded before replace() so it can be checked afterwards.
    for (int i = 0; i < 200; ++i)
    {
        backends.push_back(std::make_shared<RecordingInputPlatform>());
        platform.replace(std::make_unique<SharedInputPlatform>(backends.back()));
        (void)platform.getPointerPosition();
    }
    stop = true;
    gestures.join();
    // Replacing with nullptr after the join takes out the last backend too, so the same
    // nothing-held check applies to it.
    platform.replace(nullptr);

    for (size_t b = 0; b < backends.size(); ++b)
    {
        std::map<std::pair<int, int>, int> held; // (kind, code) -> presses minus releases
        for (const auto& event : backends[b]->getEvents())
        {
            if (event.kind == RecordingInputPlatform::Event::Kind::motion)
                continue;
            // The kind is part of the key, so key 16, button 16 and system key 16 are counted
            // apart.
            auto& count = held[{(int)event.kind, event.code}];
            count += event.down ? 1 : -1;
            // The count must stay at 0 or 1; for example, a release sent to a new backend whose
            // press went to the old one would drive it to -1.
            ASSERT_GE(count, 0) << "a release without its press on backend " << b;
            ASSERT_LE(count, 1) << "pressed twice on backend " << b;
        }
        for (const auto& [input, count] : held)
            EXPECT_EQ(count, 0) << "left down on backend " << b << ": kind " << input.first
                                << " code " << input.second;
    }
}

} // namespace korvana
