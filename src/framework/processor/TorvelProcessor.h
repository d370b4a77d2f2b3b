#pragma once

#include "framework/settings/GlobalSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace torvel
{
/** The framework's base under a product's processor: the settings store, the audio settings of the last
    prepare and the maker-wide interface preferences, and the answers of the
    `juce::AudioProcessor` operations that do not depend on the product's engine. `juce::AudioProcessor` is a
    virtual base: the most derived class constructs it with its bus layout. Message thread unless a member
    says otherwise. */
class TorvelProcessor : public virtual juce::AudioProcessor
{
public:
    /** The period of an editor's refresh timer. */
    static constexpr int interfaceRefreshMilliseconds = 55;

    /** `productName` is what `getName` answers ("Nodewharf" or "Nodewharf FX"). */
    explicit TorvelProcessor (const juce::String& productName);
    ~TorvelProcessor() override;

    /** Any thread. The product name. */
    const juce::String getName() const override;
    /** "Default" for program 0, empty for any other. */
    const juce::String getProgramName (int index) override;
    /** 60 seconds: patches may ring on for a long time. */
    double getTailLengthSeconds() const override;
    /** A mono main input with a mono or stereo main output, or stereo in and out; nothing else. */
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    /** The store of the maker's folders and settings files; lives as long as the processor. */
    GlobalSettings settings;

    /** Copy of the product setting "WindowSize", 0.65..1.5. */
    double windowScale = 1.0;
    /** Copy of the product setting "MIDIchannel": 1..16, or -1 for every channel. */
    int midiChannel = -1;
    /** Of the last prepare: Hz, and the largest block in samples. */
    double sampleRate = 44100.0;
    int blockSize = 256;
    /** Maker-wide "QS-LHMouse". */
    bool leftHandedMouse = false;
    /** Maker-wide "QS-AccelerateGUI". */
    bool accelerateGui = false;

private:
    const juce::String productName;

    JUCE_DECLARE_NON_COPYABLE (TorvelProcessor)
};
} // namespace torvel
