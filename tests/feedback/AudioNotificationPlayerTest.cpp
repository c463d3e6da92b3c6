// The mode cues: the embedded sounds themselves, and which one the player plays,
// heard through a test output device that the test pulls blocks from.

#include "TestAudioDevice.h"

#include "feedback/AudioNotificationPlayer.h"
#include "gestures/GestureCode.h"

#include <KorvanaBinaryData.h>

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <thread>

namespace korvana::test
{
namespace
{

/** An embedded WAV file decoded to float samples. */
struct Decoded
{
    double sampleRate = 0.0;
    unsigned int bitsPerSample = 0;
    int channels = 0;
    juce::AudioBuffer<float> samples;
};

// Wraps the embedded bytes in a memory stream that does not copy them (the false argument) and
// asks the stream to be deleted if the WAV header cannot be read (the true argument). It then
// reads every frame of every channel into the buffer. When no reader can be made, it returns the
// zeroed Decoded, so the caller's channel, rate and length checks fail instead of the test
// crashing.
Decoded decode(const void* data, int size)
{
    Decoded result;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(
        new juce::MemoryInputStream(data, static_cast<size_t>(size), false), true));
    if (reader == nullptr)
        return result;
    result.sampleRate = reader->sampleRate;
    result.bitsPerSample = reader->bitsPerSample;
    result.channels = static_cast<int>(reader->numChannels);
    result.samples.setSize(result.channels, static_cast<int>(reader->lengthInSamples));
    // Destination offset 0, all frames, source offset 0, and both left and right channels filled.
    reader->read(&result.samples, 0, result.samples.getNumSamples(), 0, true, true);
    return result;
}

Decoded steeringSound()
{
    return decode(KorvanaBinaryData::steering_mode_wav, KorvanaBinaryData::steering_mode_wavSize);
}

Decoded triggerSound()
{
    return decode(KorvanaBinaryData::trigger_mode_wav, KorvanaBinaryData::trigger_mode_wavSize);
}

// Root mean square of `count` samples, summed in double. A count of 0 returns 0 instead of
// dividing by zero; {1, -1} gives sqrt(2 / 2) = 1.
float rms(const float* samples, int count)
{
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return count > 0 ? static_cast<float>(std::sqrt(sum / count)) : 0.0f;
}

struct SoundCase
{
    const char* name;
    Decoded sound;
    // Compared within a tenth of itself, so 17628 allows 1762 frames either way.
    int frames; // the length it should have
};

TEST(ModeSounds, DecodeToTheirLengthsAsShortCuesThatStartAtOnceAndDecay)
{
    // At 44.1 kHz, 17628 frames are about 0.40 s and 34787 about 0.79 s.
    const SoundCase cases[] = {{"steering", steeringSound(), 17628},
                               {"trigger", triggerSound(), 34787}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto& s = c.sound;
        ASSERT_EQ(s.channels, 2);
        EXPECT_EQ(s.sampleRate, 44100.0);
        EXPECT_EQ(s.bitsPerSample, 16u);
        const int length = s.samples.getNumSamples();
        EXPECT_NEAR(length, c.frames, c.frames / 10);

        // Full scale within the first 0.15 s; the loudest moment comes early.
        const int onset = static_cast<int>(0.15 * s.sampleRate);
        // onset is 0.15 x 44100 = 6615 frames. The left channel must peak above 0.9 there, and no
        // later sample may be louder than that early peak.
        EXPECT_GT(s.samples.getMagnitude(0, 0, onset), 0.9f);
        EXPECT_GE(s.samples.getMagnitude(0, 0, onset), s.samples.getMagnitude(0, 0, length));

        // Then it decays: the last fifth is far quieter than the first.
        const int fifth = length / 5;
        const float* left = s.samples.getReadPointer(0);
        // Compares the RMS of the last fifth of the left channel with the first fifth; for the
        // steering cue a fifth is 17628 / 5 = 3525 frames.
        EXPECT_LT(rms(left + length - fifth, fifth), 0.35f * rms(left, fifth));
    }

    // Clearly different cues: one twice as long as the other, and their openings
    // are not alike.
    const auto steering = steeringSound();
    const auto trigger = triggerSound();
    // With the expected lengths, 34787 must exceed 17628 x 3 / 2 = 26442.
    EXPECT_GT(trigger.samples.getNumSamples(), steering.samples.getNumSamples() * 3 / 2);
    // 8820 frames is 0.2 s at the 44.1 kHz checked above.
    const int window = 8820; // 0.2 s
    double dot = 0.0, a = 0.0, b = 0.0;
    for (int i = 0; i < window; ++i)
    {
        const double x = steering.samples.getSample(0, i), y = trigger.samples.getSample(0, i);
        dot += x * y;
        a += x * x;
        b += y * y;
    }
    // Normalised correlation of the two openings, between -1 and 1. Under 0.3 in magnitude means
    // neither opening is a scaled copy of the other.
    EXPECT_LT(std::abs(dot) / std::sqrt(a * b), 0.3);
}

//==============================================================================
class AudioNotificationPlayerTest : public ::testing::Test
{
protected:
    // The raw pointer is taken before the device type is moved into the player, which owns it from
    // then on. The device is read only after the player has been built, and the first test asserts
    // it is not null.
    void SetUp() override
    {
        auto type = std::make_unique<TestAudioDeviceType>(true);
        deviceType = type.get();
        player = std::make_unique<AudioNotificationPlayer>(std::move(type));
        device = deviceType->lastDevice;
    }

    /** Lets the read-ahead thread catch up, as real time would between blocks. */
    static void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }

    /** What sounds over the next `seconds` (left channel). */
    std::vector<float> listen(double seconds)
    {
        std::vector<float> heard;
        // Output is pulled four blocks at a time, so the result is rounded up to a multiple of 4 x
        // blockSize and may be slightly longer than `seconds`.
        const int frames = static_cast<int>(seconds * TestAudioDevice::rate);
        for (int done = 0; done < frames; done += 4 * TestAudioDevice::blockSize)
        {
            // Element 0 is the left channel; the right channel is dropped.
            const auto block = device->render(4 * TestAudioDevice::blockSize);
            heard.insert(heard.end(), block[0].begin(), block[0].end());
            // Never outrun the read-ahead thread.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return heard;
    }

    /** Index of the last sample above the noise floor, plus one; 0 for silence. */
    static int soundingLength(const std::vector<float>& heard)
    {
        // Scans backwards from the end, so the result is the last loud index plus one: {0, 0.5, 0}
        // gives 2.
        for (size_t i = heard.size(); i > 0; --i)
            if (std::abs(heard[i - 1]) > 1.0e-4f)
                return static_cast<int>(i);
        return 0;
    }

    /** Whether `heard` begins with the sound's first `count` samples (a resampler may
        delay it by a sample or two). */
    static bool beginsWith(const std::vector<float>& heard, const Decoded& sound, int count)
    {
        // Tries delays of 0 to 4 samples and accepts the first delay whose largest difference over
        // `count` samples is under 1e-3. `heard` must hold at least count + 4 samples.
        for (int delay = 0; delay <= 4; ++delay)
        {
            float worst = 0.0f;
            for (int i = 0; i < count; ++i)
                worst = std::max(worst, std::abs(heard[static_cast<size_t>(i + delay)] -
                                                 sound.samples.getSample(0, i)));
            if (worst < 1.0e-3f)
                return true;
        }
        return false;
    }

    // Borrowed from the player, which owns the device type.
    TestAudioDeviceType* deviceType = nullptr;
    TestAudioDevice* device = nullptr;
    std::unique_ptr<AudioNotificationPlayer> player;
};

TEST_F(AudioNotificationPlayerTest, SteeringStabilisationPlaysTheSteeringSoundOnce)
{
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(player->hasOutputDevice());
    // Nothing is played yet, so 0.2 s of output must have no sample above the noise floor.
    EXPECT_EQ(soundingLength(listen(0.2)), 0); // silent until asked

    player->play(GestureMode::SteeringStabilization);
    // isPlaying is true straight after play, before any block has been rendered.
    EXPECT_TRUE(player->isPlaying(GestureMode::SteeringStabilization));
    EXPECT_FALSE(player->isPlaying(GestureMode::TriggerStabilization));
    settle();

    const auto heard = listen(1.2);
    const auto steering = steeringSound();
    EXPECT_TRUE(beginsWith(heard, steering, 4000));
    // The end of the sound must fall within 64 samples of the decoded length, so the cue is
    // neither cut short nor looped.
    EXPECT_NEAR(soundingLength(heard), steering.samples.getNumSamples(), 64);
    // After 1.2 s, longer than the cue, the player no longer reports it playing.
    EXPECT_FALSE(player->isPlaying(GestureMode::SteeringStabilization));
}

TEST_F(AudioNotificationPlayerTest, TriggerStabilisationPlaysTheTriggerSound)
{
    player->play(GestureMode::TriggerStabilization);
    EXPECT_TRUE(player->isPlaying(GestureMode::TriggerStabilization));
    EXPECT_FALSE(player->isPlaying(GestureMode::SteeringStabilization));
    settle();

    const auto heard = listen(1.2);
    const auto trigger = triggerSound();
    EXPECT_TRUE(beginsWith(heard, trigger, 4000));
    EXPECT_NEAR(soundingLength(heard), trigger.samples.getNumSamples(), 64);
}

TEST_F(AudioNotificationPlayerTest, OtherModesAreSilent)
{
    // Each value goes straight to play. None of them may start either cue, and the 0.3 s heard
    // after the loop must be silent.
    for (const int mode : {0, static_cast<int>(GestureMode::TriggerMode),
                           static_cast<int>(GestureMode::SteeringMode), 0x50000, -1, 0x20001})
    {
        SCOPED_TRACE(mode);
        player->play(mode);
        EXPECT_FALSE(player->isPlaying(GestureMode::SteeringStabilization));
        EXPECT_FALSE(player->isPlaying(GestureMode::TriggerStabilization));
    }
    settle();
    EXPECT_EQ(soundingLength(listen(0.3)), 0);
}

TEST_F(AudioNotificationPlayerTest, PlayingAgainRestartsFromTheBeginning)
{
    const auto steering = steeringSound();
    player->play(GestureMode::SteeringStabilization);
    settle();
    listen(0.2); // half of it

    // Asked again while the first playback is about halfway through its 0.4 s. The output must
    // begin with the cue's first samples, not go on from the middle or overlap.
    player->play(GestureMode::SteeringStabilization);
    settle();
    const auto heard = listen(1.0);
    EXPECT_TRUE(beginsWith(heard, steering, 4000));
    EXPECT_NEAR(soundingLength(heard), steering.samples.getNumSamples(), 64);
}

TEST_F(AudioNotificationPlayerTest, BothSoundsCanPlayAtOnce)
{
    player->play(GestureMode::SteeringStabilization);
    player->play(GestureMode::TriggerStabilization);
    settle();
    const auto heard = listen(1.2);

    const auto steering = steeringSound();
    const auto trigger = triggerSound();
    // Keeps the smallest, over delays 0 to 4, of the largest deviation from the sum of both cues'
    // left channels. The tolerance is twice the single-cue one because two cues are summed.
    float worst = 1.0f;
    for (int delay = 0; delay <= 4; ++delay)
    {
        float error = 0.0f;
        for (int i = 0; i < 4000; ++i)
            error = std::max(error, std::abs(heard[static_cast<size_t>(i + delay)] -
                                             steering.samples.getSample(0, i) -
                                             trigger.samples.getSample(0, i)));
        worst = std::min(worst, error);
    }
    EXPECT_LT(worst, 2.0e-3f);
    // The mix must last as long as the longer trigger cue.
    EXPECT_NEAR(soundingLength(heard), trigger.samples.getNumSamples(), 64);
}

TEST(AudioNotificationPlayerWithoutDevice, StartsAndStaysSilent)
{
    // A device type built with false gives the player no output device. The play calls only need
    // to return without failing.
    AudioNotificationPlayer player(std::make_unique<TestAudioDeviceType>(false));
    EXPECT_FALSE(player.hasOutputDevice());
    player.play(GestureMode::SteeringStabilization);
    player.play(GestureMode::TriggerStabilization);
    player.play(GestureMode::SteeringStabilization);
}

TEST(AudioNotificationPlayerWithoutDevice, TheSystemsDeviceIsOptional)
{
    // Whatever this machine has (usually no sound card under test), the player
    // opens what there is, plays and closes without trouble.
    AudioNotificationPlayer player;
    player.play(GestureMode::TriggerStabilization);
    // A mode without a cue, played right after one with a cue.
    player.play(GestureMode::SteeringMode);
}

} // namespace
} // namespace korvana::test
