/*
 * Stands in for audio hardware in tests: it reports fixed channel counts, one sample rate and one
 * buffer size, and says it is open and playing from construction on. Opening, starting and
 * stopping have no effect, so a callback given to start is never called and the test has to drive
 * it. The channel names and the active masks both come from the constructor's counts, so they
 * agree.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace nodewharf::test
{
/** A device that never opens anything: what a holder's callbacks are told at start. */
class StandaloneTestDevice : public juce::AudioIODevice
{
public:
    StandaloneTestDevice (int inputs, int outputs, int bufferSize)
        : juce::AudioIODevice ("test", "test")
        , numInputs (inputs)
        , numOutputs (outputs)
        , buffer (bufferSize)
    {
    }

    juce::StringArray getOutputChannelNames() override { return names (numOutputs); }
    juce::StringArray getInputChannelNames() override { return names (numInputs); }
    juce::Array<double> getAvailableSampleRates() override { return { 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { buffer }; }
    int getDefaultBufferSize() override { return buffer; }
    // An empty string is JUCE's sign of success, so the caller goes on as if the device had
    // opened.
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    void start (juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return true; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return buffer; }
    double getCurrentSampleRate() override { return 48000.0; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return mask (numOutputs); }
    juce::BigInteger getActiveInputChannels() const override { return mask (numInputs); }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    // Numbers count from 1: names (2) gives "channel 1" and "channel 2".
    static juce::StringArray names (int count)
    {
        juce::StringArray result;
        for (int i = 0; i < count; ++i)
            result.add ("channel " + juce::String (i + 1));
        return result;
    }

    // Marks all channels active: mask (2) sets bits 0 and 1, and mask (0) stays empty.
    static juce::BigInteger mask (int count)
    {
        juce::BigInteger bits;
        bits.setRange (0, count, true);
        return bits;
    }

    const int numInputs, numOutputs, buffer;
};
} // namespace nodewharf::test
