#pragma once

namespace korvana
{

/** Plays the short cue announcing the mode a hand is switched into. The audio
    implementation lives with the other feedback outputs; the hand trackers only
    see this interface. play() must return at once and may be called from the
    gesture worker thread or the message thread. */
class ModeSoundPlayer
{
public:
    virtual ~ModeSoundPlayer() = default;

    /** mode is a mode field value; modes without a sound are ignored. */
    virtual void play(int mode) = 0;
};

} // namespace korvana
