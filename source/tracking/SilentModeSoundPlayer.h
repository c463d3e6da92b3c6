#pragma once

#include "tracking/ModeSoundPlayer.h"

#include <atomic>

namespace korvana
{

/** A sound player that plays nothing; it only counts the requests, so that the
    rest of the program can run (and be tested) without an audio device. */
class SilentModeSoundPlayer final : public ModeSoundPlayer
{
public:
    void play(int mode) override;

    int requestCount() const noexcept { return requests.load(); }
    int lastRequestedMode() const noexcept { return lastMode.load(); }

private:
    std::atomic<int> requests{0};
    std::atomic<int> lastMode{0};
};

} // namespace korvana
