#include "plugin/Edition.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

// Loads the VST3 that this edition's plug-in target built, the way a host would.
TEST (PluginLoad, TheVst3LoadsWithItsIdentityAndPlaysSilence)
{
    const auto binary = juce::File (NODEWHARF_VST3_BINARY);
    const auto bundle = binary.getParentDirectory().getParentDirectory().getParentDirectory();
    ASSERT_TRUE (bundle.isDirectory()) << bundle.getFullPathName();

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());
    ASSERT_EQ (found.size(), 1);

    const auto& description = *found[0];
    EXPECT_EQ (description.name, nodewharf::editionProductName);
    EXPECT_EQ (description.manufacturerName, "Quillsound");
    EXPECT_EQ (description.isInstrument, ! nodewharf::isEffectEdition);

    juce::String error;
    auto instance = format.createInstanceFromDescription (description, 48000.0, 256, error);
    ASSERT_NE (instance, nullptr) << error;
    EXPECT_TRUE (instance->hasEditor());

    instance->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (juce::jmax (instance->getTotalNumInputChannels(),
                                                 instance->getTotalNumOutputChannels()),
                                     256);
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.getWritePointer (channel)[0] = 1.0f;
    juce::MidiBuffer midi;
    instance->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
    instance->releaseResources();
}
