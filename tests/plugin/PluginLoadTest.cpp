/*
 * Loads the built VST3 as a host would and checks its identity, buses, parameters, saved state and
 * sound. SetUp scans the bundle for its description, from which load() makes as many separate
 * instances as a test needs, so a state saved by one can be restored into another. playingState()
 * prepares a patch in a processor inside the test and wraps its state for the hosted plug-in;
 * play() then runs audio blocks and measures the peak.
 */
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "engine/processor/NodewharfAudioProcessor.h"
#include "engine/support/TestPatches.h"
#include "plugin/Edition.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace juce
{
// The test binaries build JUCE without modal loops; this is the step runDispatchLoopUntil would repeat.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
void pumpMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** The state of a processor whose patch plays the held note on a saw oscillator straight into the output,
    at 0 dB, in the envelope a VST3 host keeps it in. */
juce::MemoryBlock playingState()
{
    nodewharf::test::TestPatch patch;
    const auto midi = patch.add (nodewharf::kind::midi);
    const auto oscillator = patch.add (nodewharf::kind::oscillator);
    const auto output = patch.add (nodewharf::kind::output);
    // The level is in decibels, so 0 passes the oscillator through at unchanged volume.
    patch.module (output).values[nodewharf::outputModule::level] = 0.0f;
    patch.connect (midi, nodewharf::midiInModule::note, oscillator, nodewharf::oscillatorModule::pitch);
    patch.connect (oscillator, nodewharf::oscillatorModule::out, output, nodewharf::outputModule::left);
    patch.connect (oscillator, nodewharf::oscillatorModule::out, output, nodewharf::outputModule::right);

    // A processor built into the test stands in for the plug-in, since a hosted instance gives no
    // access to the document.
    nodewharf::NodewharfAudioProcessor processor;
    processor.getDocument().edit ([&patch] (nodewharf::DocumentState& state) { state.patch = patch.patch; },
                                  1, 0);
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    // JUCE's VST3 host keeps a plug-in's state as XML with the component's bytes in an IComponent
    // element, in JUCE's own base64 form. The element names and the encoding must match, or
    // setStateInformation would find no component state to pass on.
    juce::XmlElement hostState ("VST3PluginState");
    hostState.createNewChildElement ("IComponent")->addTextElement (state.toBase64Encoding());
    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (hostState, wrapped);
    return wrapped;
}

/** Loads the VST3 that this edition's plug-in target built, through the format manager as a host would. */
class PluginLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        formats.addDefaultFormats();
        const auto binary = juce::File (NODEWHARF_VST3_BINARY);
        // The binary sits three levels down in a VST3 bundle, as in
        // Name.vst3/Contents/x86_64-linux/Name.so, so three parents lead to the bundle.
        const auto bundle = binary.getParentDirectory().getParentDirectory().getParentDirectory();
        ASSERT_TRUE (bundle.isDirectory()) << bundle.getFullPathName();

        juce::OwnedArray<juce::PluginDescription> found;
        for (auto* format : formats.getFormats())
            if (format->getName() == "VST3")
                format->findAllTypesForFile (found, bundle.getFullPathName());
        ASSERT_EQ (found.size(), 1);
        // Copied because found deletes its descriptions when SetUp returns.
        description = *found[0];
    }

    // Gives null after a recorded failure. A function with a return value cannot use ASSERT, so
    // callers have to check before they use the instance.
    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::String error;
        auto instance = formats.createPluginInstance (description, 48000.0, 256, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    /** Plays `blocks` blocks of 256 samples with note 60 held from the first; the main output's largest
     * sample. */
    static float play (juce::AudioPluginInstance& instance, int blocks)
    {
        instance.prepareToPlay (48000.0, 256);
        // processBlock reads its input from and writes its output to the same channels, so the
        // buffer needs the larger of the two counts.
        juce::AudioBuffer<float> buffer (
            juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()), 256);
        float peak = 0.0f;
        for (int block = 0; block < blocks; ++block)
        {
            // Without this the previous block's output would come back in as input.
            buffer.clear();
            juce::MidiBuffer midi;
            // No note-off follows, so the note stays held through the remaining blocks.
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
            instance.processBlock (buffer, midi);
            // The main output bus comes first, and it is stereo.
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 256; ++i)
                {
                    const auto sample = buffer.getSample (channel, i);
                    // Checked apart from the peak, because jmax passes over a NaN and would hide
                    // it.
                    EXPECT_TRUE (std::isfinite (sample));
                    peak = juce::jmax (peak, std::abs (sample));
                }
        }
        instance.releaseResources();
        return peak;
    }

    juce::AudioPluginFormatManager formats;
    juce::PluginDescription description;
};
} // namespace

TEST_F (PluginLoad, TheVst3HasItsIdentityBusesAndParameters)
{
    EXPECT_EQ (description.name, nodewharf::editionProductName);
    EXPECT_EQ (description.manufacturerName, "Quillsound");
    EXPECT_EQ (description.isInstrument, ! nodewharf::isEffectEdition);

    auto instance = load();
    ASSERT_NE (instance, nullptr);
    EXPECT_TRUE (instance->hasEditor());
    EXPECT_TRUE (instance->acceptsMidi());

    ASSERT_EQ (instance->getBusCount (false), 9);
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getBus (false, 0)->getNumberOfChannels(), 2);
    // Names count from 1 while buses count from 0: bus 1 is "Output 2" and bus 8 is "Output 9".
    for (int bus = 1; bus < 9; ++bus)
        EXPECT_EQ (instance->getBus (false, bus)->getName(), "Output " + juce::String (bus + 1));
    juce::StringArray inputs;
    for (int bus = 0; bus < instance->getBusCount (true); ++bus)
        inputs.add (instance->getBus (true, bus)->getName());
    // The effect edition has a main input ahead of the sidechain; the instrument has the sidechain
    // alone.
    const auto expectedInputs = nodewharf::isEffectEdition ? juce::StringArray { "Input", "Sidechain" }
                                                           : juce::StringArray { "Sidechain" };
    EXPECT_EQ (inputs, expectedInputs);

    // The names the processor gives its parameters for the default patch, in host order.
    nodewharf::NodewharfAudioProcessor reference;
    const auto& expected = reference.getParameters();
    const auto& parameters = instance->getParameters();
    // Bypass at index 0 plus 64 macros make 65, so macro i is parameter i. This is a lower bound:
    // further parameters after them are accepted.
    ASSERT_GE (parameters.size(), 65);
    EXPECT_EQ (parameters[0]->getName (100), "Bypass");
    EXPECT_EQ (parameters[0]->getValue(), 1.0f);
    for (int i = 1; i <= 64; ++i)
        EXPECT_EQ (parameters[i]->getName (100), expected[i]->getName (100)) << "macro " << i;
    EXPECT_EQ (parameters[64]->getName (100), "Macro 64");
}

TEST_F (PluginLoad, TheVst3RestoresItsState)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    play (*instance, 16);

    // A new instance starts at 1.0, so a restored 0.0 can only have come from the saved state.
    instance->getParameters()[0]->setValueNotifyingHost (0.0f);
    pumpMessages();
    juce::MemoryBlock saved;
    instance->getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    auto restored = load();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    pumpMessages();
    EXPECT_EQ (restored->getParameters()[0]->getValue(), 0.0f) << "the host sees the restored Bypass";

    juce::MemoryBlock again;
    restored->getStateInformation (again);
    // Compares byte for byte, so saving must give the same bytes for the same state, with nothing
    // that varies between instances.
    EXPECT_EQ (again, saved);
}

// Kept apart from the Bypass round trip: a restored state tells the host its Bypass from the plug-in's own
// message thread, which this test host does not wait for.
TEST_F (PluginLoad, TheVst3PlaysANoteOfARestoredPatch)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    const auto playing = playingState();
    instance->setStateInformation (playing.getData(), (int) playing.getSize());
    pumpMessages();
    // 16 blocks of 256 samples are 4096 samples, about 85 ms at 48 kHz: many periods of the note,
    // so the peak does not depend on where a period starts.
    EXPECT_NEAR (play (*instance, 16), 0.4f, 0.02f) << "the note sounds at the oscillator's full level";

    juce::MemoryBlock saved;
    // This state is written by the plug-in itself after playing, unlike the hand-wrapped one
    // above, so the second half also tests its own saving of the patch.
    instance->getStateInformation (saved);
    auto restored = load();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    pumpMessages();
    EXPECT_NEAR (play (*restored, 16), 0.4f, 0.02f) << "the restored patch plays the same note";
}
