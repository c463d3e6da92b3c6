#pragma once

#include "tracking/ModeSoundPlayer.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace korvana
{

/** Plays the cue that tells the player which mode a hand is switched into: one
    sound on the way into steering mode, another on the way into trigger mode.

    Owns an output device (the system's default, through ALSA, which also reaches
    PulseAudio and PipeWire) and the two sounds, which are compiled into the
    program. play() returns at once; the sound runs on the audio device's thread,
    read ahead on a thread named "audio file preview". Without an output device the
    player is simply silent. Construct and destroy it on the message thread. */
class AudioNotificationPlayer final : public ModeSoundPlayer
{
public:
    /** Opens the system's default output device. */
    AudioNotificationPlayer();

    /** Opens the default device of this device type only (tests use a device of
        their own; a type that offers no device leaves the player silent). */
    explicit AudioNotificationPlayer(std::unique_ptr<juce::AudioIODeviceType> deviceType);

    ~AudioNotificationPlayer() override;

    /** Steering stabilisation plays the steering sound, trigger stabilisation the
        trigger sound, from the beginning even while it is still sounding; any other
        mode does nothing. Safe from any thread. */
    void play(int mode) override;

    /** Whether an output device is open. */
    bool hasOutputDevice() const;

    /** Whether the sound of this mode (as for play) is running. */
    bool isPlaying(int mode) const;

private:
    struct Sound
    {
        juce::AudioSourcePlayer player;
        juce::AudioTransportSource transport;
        std::unique_ptr<juce::AudioFormatReaderSource> source;
    };

    void openDevice();
    void prepare(Sound& sound, const void* wavData, int wavSize);
    void release(Sound& sound);
    Sound* soundFor(int mode) noexcept;
    const Sound* soundFor(int mode) const noexcept;

    juce::AudioDeviceManager deviceManager;
    juce::TimeSliceThread readAheadThread{"audio file preview"};
    Sound steering;
    Sound trigger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AudioNotificationPlayer)
};

} // namespace korvana
