/*
 * A fake JUCE stereo output and its device type for tests. The device type creates a
 * TestAudioDevice only under the name "Test Output" and keeps a raw pointer to the last one it
 * made; whoever opens it then starts it with a callback. render() drives that callback block by
 * block under the same lock that start and stop use, collecting each channel's samples, so timing
 * is entirely in the test's hands.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <vector>

namespace korvana::test
{

/** A stereo output at 44100 Hz that plays nothing by itself: the test pulls blocks
    from the callback with render() and reads what would have sounded. */
class TestAudioDevice : public juce::AudioIODevice
{
public:
    static constexpr double rate = 44100.0;
    static constexpr int blockSize = 512;

    TestAudioDevice()
        : juce::AudioIODevice("Test Output", "Test")
    {
    }

    ~TestAudioDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return {"Left", "Right"}; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return {rate}; }
    juce::Array<int> getAvailableBufferSizes() override { return {blockSize}; }
    int getDefaultBufferSize() override { return blockSize; }

    juce::String open(const juce::BigInteger&, const juce::BigInteger& outputs, double,
                      int) override
    {
        // Keeps only the requested outputs; inputs, rate and buffer size are ignored, since each
        // has one value, and opening never fails (empty error).
        activeOutputs = outputs;
        opened = true;
        return {};
    }
    void close() override
    {
        // Stopping first tells any running callback it stopped, then marks the device closed; the
        // destructor relies on this.
        stop();
        opened = false;
    }
    bool isOpen() override { return opened; }

    void start(juce::AudioIODeviceCallback* newCallback) override
    {
        // A null callback, or a second start while one is installed, is ignored.
        if (newCallback == nullptr || callback != nullptr)
            return;
        // audioDeviceAboutToStart runs before the callback is installed under the lock, so render
        // never reaches a callback that has not been prepared.
        newCallback->audioDeviceAboutToStart(this);
        const juce::ScopedLock sl(lock);
        callback = newCallback;
    }
    void stop() override
    {
        // The pointer is cleared under the lock, so a render in progress finishes first;
        // audioDeviceStopped then runs outside the lock.
        juce::AudioIODeviceCallback* old = nullptr;
        {
            const juce::ScopedLock sl(lock);
            old = callback;
            callback = nullptr;
        }
        if (old != nullptr)
            old->audioDeviceStopped();
    }
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    /** Runs the callback for `frames` frames (whole blocks) and returns the left and
        right channels of what it played. */
    std::vector<std::vector<float>> render(int frames)
    {
        std::vector<std::vector<float>> out(2);
        juce::AudioBuffer<float> block(2, blockSize);
        // Whole blocks only: render(1000) runs two blocks and returns 1024 samples per channel;
        // render(0) returns two empty vectors.
        for (int done = 0; done < frames; done += blockSize)
        {
            // Cleared each block, so without a callback the output is silence, not the previous
            // block.
            block.clear();
            {
                const juce::ScopedLock sl(lock);
                if (callback != nullptr)
                    callback->audioDeviceIOCallbackWithContext(
                        nullptr, 0, block.getArrayOfWritePointers(), 2, blockSize, {});
            }
            for (int channel = 0; channel < 2; ++channel)
                out[(size_t)channel].insert(out[(size_t)channel].end(),
                                            block.getReadPointer(channel),
                                            block.getReadPointer(channel) + blockSize);
        }
        return out;
    }

private:
    juce::CriticalSection lock;
    juce::AudioIODeviceCallback* callback = nullptr;
    juce::BigInteger activeOutputs;
    bool opened = false;
};

/** A device type offering one TestAudioDevice, or none at all. */
class TestAudioDeviceType : public juce::AudioIODeviceType
{
public:
    explicit TestAudioDeviceType(bool offerDevice)
        : juce::AudioIODeviceType("Test")
        , hasDevice(offerDevice)
    {
    }

    void scanForDevices() override {}
    juce::StringArray getDeviceNames(bool wantInputNames) const override
    {
        // Offers one output name and never any input names.
        if (wantInputNames || !hasDevice)
            return {};
        return {"Test Output"};
    }
    int getDefaultDeviceIndex(bool) const override { return 0; }
    int getIndexOfDevice(juce::AudioIODevice* device, bool asInput) const override
    {
        // Any non-null output device maps to index 0 when a device is offered; inputs, or no
        // device, give -1.
        return device != nullptr && !asInput && hasDevice ? 0 : -1;
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }

    juce::AudioIODevice* createDevice(const juce::String& outputName, const juce::String&) override
    {
        if (!hasDevice || outputName != "Test Output")
            return nullptr;
        // The caller of createDevice owns the new device; lastDevice only observes it and is not
        // cleared when that owner deletes it.
        lastDevice = new TestAudioDevice();
        return lastDevice;
    }

    /** The device the player opened (owned by its device manager). */
    TestAudioDevice* lastDevice = nullptr;

private:
    const bool hasDevice;
};

} // namespace korvana::test
