/*
 * Records the requested mode and counts requests; no sound plays.
 */
#include "tracking/SilentModeSoundPlayer.h"

namespace korvana
{

void SilentModeSoundPlayer::play(int mode)
{
    lastMode.store(mode);
    requests.fetch_add(1);
}

} // namespace korvana
