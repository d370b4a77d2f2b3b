/*
 * Stands in for sound cards, so that device choice and failed opens can be tested without
 * hardware. The type offers fixed names and creates a device for one of them, passing on its own
 * type name and error text, so that one text decides whether its devices open. A device keeps the
 * settings given to `open` and reports them back. It starts no thread and asks its callback for no
 * audio: the callback hears only of start and stop.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <utility>

namespace nodewharf::test
{
/** A device of several rates and buffer sizes that opens at once and runs nothing, as a sound card would
    offer them. */
class ChoiceDevice : public juce::AudioIODevice
{
public:
    /** A device whose open fails with `openError` when it is not empty. */
    ChoiceDevice (const juce::String& deviceName, const juce::String& deviceType,
                  const juce::String& openError = {})
        : juce::AudioIODevice (deviceName, deviceType)
        , error (openError)
    {
    }
    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0, 96000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 128, 256, 512 }; }
    int getDefaultBufferSize() override { return 256; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger& outputs, double rate,
                       int size) override
    {
        // Returns before any member changes, so a failed open leaves `isOpen` false on a new
        // device.
        if (error.isNotEmpty())
            return error;
        // Zero or less picks the default: rate 0 and size 0 give 48000 Hz and 256 samples. A
        // positive value is kept without a look at the lists above.
        sampleRate = rate > 0 ? rate : 48000.0;
        bufferSize = size > 0 ? size : 256;
        activeOutputs = outputs;
        opened = true;
        return {};
    }
    void close() override { opened = false; }
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback* callback) override
    {
        // The callback can already read the rate and size here, but `isPlaying` turns true only
        // after it returns.
        if (callback != nullptr)
            callback->audioDeviceAboutToStart (this);
        playing = callback;
    }
    void stop() override
    {
        // Cleared before the call, so `isPlaying` is already false inside `audioDeviceStopped` and
        // a second `stop` notifies nobody.
        if (auto* callback = std::exchange (playing, nullptr))
            callback->audioDeviceStopped();
    }
    bool isPlaying() override { return playing != nullptr; }
    juce::String getLastError() override { return error; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    const juce::String error;
    double sampleRate = 48000.0;
    int bufferSize = 256;
    juce::BigInteger activeOutputs;
    bool opened = false;
    // Not owned; null unless started with a callback and not yet stopped.
    juce::AudioIODeviceCallback* playing = nullptr;
};

/** A device type of three such devices (each one device for input and output, as the manager wants), which
    fail to open with `openError` when it is not empty. */
class ChoiceDeviceType : public juce::AudioIODeviceType
{
public:
    explicit ChoiceDeviceType (const juce::String& name, const juce::String& openError = {})
        : juce::AudioIODeviceType (name)
        , error (openError)
    {
    }
    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool) const override { return { "Card 1", "Card 2", "Card 3" }; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool inputs) const override
    {
        // The position in the name list, so "Card 2" gives 1; -1 for null or an unlisted name.
        return device == nullptr ? -1 : getDeviceNames (inputs).indexOf (device->getName());
    }
    bool hasSeparateInputsAndOutputs() const override { return false; }
    // The caller owns the result. Only the output name counts, and an unlisted one gives null.
    juce::AudioIODevice* createDevice (const juce::String& output, const juce::String&) override
    {
        return getDeviceNames (false).contains (output) ? new ChoiceDevice (output, getTypeName(), error)
                                                        : nullptr;
    }

private:
    const juce::String error;
};
} // namespace nodewharf::test
