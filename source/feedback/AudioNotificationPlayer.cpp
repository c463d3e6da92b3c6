/*
 * Plays two mode cues from WAV data compiled into the program. Each Sound chains a reader source
 * into a transport, the transport into a source player, and the player into the device manager as
 * an audio callback; the transport reads ahead on a shared background thread. openDevice() starts
 * that thread, opens the output and prepares both sounds, and the destructor undoes these steps in
 * reverse. play() picks the sound for a mode, then rewinds and starts its transport.
 */
#include "feedback/AudioNotificationPlayer.h"

#include "gestures/GestureCode.h"

#include <KorvanaBinaryData.h>

namespace korvana
{

namespace
{
constexpr int readAheadSamples = 32768;
constexpr int maxChannels = 2;
} // namespace

AudioNotificationPlayer::AudioNotificationPlayer()
{
    openDevice();
}

AudioNotificationPlayer::AudioNotificationPlayer(
    std::unique_ptr<juce::AudioIODeviceType> deviceType)
{
    // A device manager that already has a type does not add the system's own.
    if (deviceType != nullptr)
        deviceManager.addAudioDeviceType(std::move(deviceType));
    openDevice();
}

void AudioNotificationPlayer::openDevice()
{
    // The read-ahead thread is started before prepare() hands it to the transports.
    readAheadThread.startThread(juce::Thread::Priority::low);

    // Without a device the error text says so; the player then stays silent.
    deviceManager.initialise(0, 2, nullptr, true, {}, nullptr);

    prepare(steering, KorvanaBinaryData::steering_mode_wav,
            KorvanaBinaryData::steering_mode_wavSize);
    prepare(trigger, KorvanaBinaryData::trigger_mode_wav, KorvanaBinaryData::trigger_mode_wavSize);
}

AudioNotificationPlayer::~AudioNotificationPlayer()
{
    // Each sound is detached from its transport, its player and the device before its source is
    // freed and the thread stopped, so no callback reads a freed source.
    release(steering);
    release(trigger);
    steering.source.reset();
    trigger.source.reset();
    readAheadThread.stopThread(1000);
    deviceManager.closeAudioDevice();
}

void AudioNotificationPlayer::prepare(Sound& sound, const void* wavData, int wavSize)
{
    // The player is registered even if decoding fails below, so release() always has a callback to
    // remove.
    deviceManager.addAudioCallback(&sound.player);
    sound.player.setSource(&sound.transport);

    // The stream reads the embedded bytes in place.
    auto stream =
        std::make_unique<juce::MemoryInputStream>(wavData, static_cast<size_t>(wavSize), false);
    juce::WavAudioFormat wav;
    // The reader takes over the stream, which is why the stream is released here; the reader in
    // turn passes to the source below.
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(stream.release(), true));
    if (reader == nullptr)
        return; // that sound stays silent

    const double sampleRate = reader->sampleRate;
    sound.source = std::make_unique<juce::AudioFormatReaderSource>(reader.release(), true);
    // Passing the file's sample rate lets the transport resample to the device's rate. It buffers
    // 32768 samples ahead on readAheadThread, with at most 2 channels.
    sound.transport.setSource(sound.source.get(), readAheadSamples, &readAheadThread, sampleRate,
                              maxChannels);
}

void AudioNotificationPlayer::release(Sound& sound)
{
    sound.transport.setSource(nullptr);
    sound.player.setSource(nullptr);
    deviceManager.removeAudioCallback(&sound.player);
}

AudioNotificationPlayer::Sound* AudioNotificationPlayer::soundFor(int mode) noexcept
{
    if (mode == GestureMode::SteeringStabilization)
        return &steering;
    if (mode == GestureMode::TriggerStabilization)
        return &trigger;
    return nullptr;
}

const AudioNotificationPlayer::Sound* AudioNotificationPlayer::soundFor(int mode) const noexcept
{
    // Both overloads share the non-const lookup; nothing is modified through it.
    return const_cast<AudioNotificationPlayer*>(this)->soundFor(mode);
}

void AudioNotificationPlayer::play(int mode)
{
    auto* sound = soundFor(mode);
    if (sound == nullptr)
        return;

    // The transport's own lock keeps these safe against the audio thread.
    sound->transport.setPosition(0.0);
    sound->transport.start();
}

bool AudioNotificationPlayer::hasOutputDevice() const
{
    return deviceManager.getCurrentAudioDevice() != nullptr;
}

bool AudioNotificationPlayer::isPlaying(int mode) const
{
    const auto* sound = soundFor(mode);
    return sound != nullptr && sound->transport.isPlaying();
}

} // namespace korvana
