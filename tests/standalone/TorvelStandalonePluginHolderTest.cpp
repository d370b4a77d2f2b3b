/*
 * Drives a standalone plugin holder by hand, with a test device and caller-owned buffers in place
 * of audio hardware. The callback tests send blocks in at the size enforcer, from where they pass
 * through the mute stage and the player to a processor that can record what arrives. The settings
 * tests close one holder and open another on the same file, so whatever carries over must have
 * been written there. Callbacks run on the test's own thread, and a change made through the mute
 * value needs a pump of the message queue before the callback sees it.
 */
#include "standalone/TorvelStandalonePluginHolder.h"

#include "document/PatchXmlFiles.h"
#include "standalone/StandaloneTestDevice.h"
#include "support/AllocationCounter.h"
#include "support/HostileFiles.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

#include <vector>

using namespace torvel;
using nodewharf::test::pumpMessages;
using nodewharf::test::StandaloneTestDevice;

namespace
{
/** Records the blocks a callback receives: their lengths and first channel pointers. */
struct RecordingCallback : juce::AudioIODeviceCallback
{
    // The pointers are kept for comparing addresses, which shows whether a block is a window into
    // the device's own buffers or a copy.
    struct Block
    {
        int length;
        const float* firstInput;
        float* firstOutput;
    };

    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        blocks.push_back (
            { numSamples, numInputs > 0 ? inputs[0] : nullptr, numOutputs > 0 ? outputs[0] : nullptr });
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override { ++starts; }
    void audioDeviceStopped() override {}

    std::vector<Block> blocks;
    int starts = 0;
};

/** Two channels in and out; remembers the largest input sample of the last block. */
struct InputRecorder : juce::AudioProcessor
{
    InputRecorder()
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("in", juce::AudioChannelSet::stereo())
                                    .withOutput ("out", juce::AudioChannelSet::stereo()))
    {
    }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        // The magnitude is absolute and spans both channels. Each block overwrites the last, so
        // after a split callback the value belongs to the final piece. The buffer is left as it
        // came.
        lastInputPeak = buffer.getMagnitude (0, buffer.getNumSamples());
    }

    const juce::String getName() const override { return "recorder"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // No magnitude can be negative, so a test that expects silence also fails if processBlock
    // never ran.
    float lastInputPeak = -1.0f;
};

/** Channel data for a device callback. */
struct DeviceBuffers
{
    // A new AudioBuffer holds uninitialised samples, hence the fill and the clear. `samples` is
    // the capacity, and drive() must not be asked for more.
    DeviceBuffers (int channels, int samples, float inputValue)
        : input (channels, samples)
        , output (channels, samples)
    {
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (input.getWritePointer (c), inputValue, samples);
        output.clear();
    }

    void drive (juce::AudioIODeviceCallback& callback, int samples)
    {
        callback.audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), input.getNumChannels(),
                                                   output.getArrayOfWritePointers(), output.getNumChannels(),
                                                   samples, {});
    }

    juce::AudioBuffer<float> input, output;
};

juce::File temporarySettingsFile()
{
    // createTempFile picks an unused name and creates nothing, so the first holder of a test
    // starts without stored settings.
    return juce::File::createTempFile (".settings");
}

class HolderTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The holder goes first, because its settings may still be written as it closes and would
        // bring a deleted file back.
        holder.reset();
        file.deleteFile();
    }

    // Reset `holder` before calling this a second time: the new holder is built before the
    // assignment destroys the old one, so it would read the file before the old one had finished
    // with it.
    TorvelStandalonePluginHolder& open()
    {
        holder = std::make_unique<TorvelStandalonePluginHolder> (new juce::PropertiesFile (file, {}), true);
        return *holder;
    }

    const juce::File file = temporarySettingsFile();
    std::unique_ptr<TorvelStandalonePluginHolder> holder;
};
} // namespace

TEST (CallbackMaxSizeEnforcer, SplitsLongBlocksIntoTheAnnouncedSize)
{
    struct Case
    {
        int announced, delivered;
        std::vector<int> lengths;
    };
    // For 300 samples against an announced 256, the first block covers samples 0 to 255 and the
    // second the remaining 44, starting at offset 256.
    const Case cases[] = {
        { 256, 1024, { 256, 256, 256, 256 } },
        { 256, 300, { 256, 44 } },
        { 256, 256, { 256 } },
        { 256, 100, { 100 } },
        { 256, 0, {} },
        // A device that announces no size is passed through whole.
        { 0, 300, { 300 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.announced) + " announced, " + juce::String (c.delivered)
                      + " delivered");
        RecordingCallback inner;
        TorvelStandalonePluginHolder::CallbackMaxSizeEnforcer enforcer (inner);
        StandaloneTestDevice device (2, 2, c.announced);
        // The enforcer learns the announced size from the device here, so this must precede the
        // first block.
        enforcer.audioDeviceAboutToStart (&device);
        EXPECT_EQ (inner.starts, 1);

        // The case that delivers nothing still gets one sample of storage, so its channel pointers
        // are real.
        DeviceBuffers buffers (2, juce::jmax (1, c.delivered), 0.0f);
        buffers.drive (enforcer, c.delivered);
        // This must stop the test on a mismatch, since the loop below indexes the recorded blocks
        // by the expected count.
        ASSERT_EQ (inner.blocks.size(), c.lengths.size());
        int position = 0;
        for (size_t i = 0; i < c.lengths.size(); ++i)
        {
            EXPECT_EQ (inner.blocks[i].length, c.lengths[i]);
            EXPECT_EQ (inner.blocks[i].firstInput, buffers.input.getReadPointer (0) + position);
            EXPECT_EQ (inner.blocks[i].firstOutput, buffers.output.getWritePointer (0) + position);
            position += c.lengths[i];
        }
    }
}

TEST_F (HolderTest, StartsMutedAndWithoutAFeedbackLoopOnTheDefaultBuses)
{
    auto& h = open();
    ASSERT_NE (h.processor, nullptr);
    EXPECT_EQ (h.processor->wrapperType, juce::AudioProcessor::wrapperType_Standalone);
    EXPECT_EQ (h.player.getCurrentProcessor(), h.processor.get());
    EXPECT_EQ (h.getNumInputChannels(), 0);
    EXPECT_EQ (h.getNumOutputChannels(), 2);
    EXPECT_FALSE (h.getProcessorHasPotentialFeedbackLoop());
    // The mute state exists twice: as a Value for listeners and as `muteInput`, which can be
    // loaded and stored directly. Both must start muted.
    EXPECT_TRUE ((bool) h.getMuteInputValue().getValue());
    EXPECT_TRUE (h.muteInput.load());
}

TEST_F (HolderTest, TheMuteChoiceIsStoredAndRestored)
{
    open().getMuteInputValue() = false;
    // Value listeners hear of a change on the message thread.
    pumpMessages();
    EXPECT_FALSE (holder->muteInput.load());
    holder.reset();

    juce::PropertiesFile stored (file, {});
    EXPECT_TRUE (stored.containsKey (TorvelStandalonePluginHolder::muteInputKey));
    // The fallback is true, so false can only come from the stored entry.
    EXPECT_FALSE (stored.getBoolValue (TorvelStandalonePluginHolder::muteInputKey, true));
    EXPECT_TRUE (stored.containsKey (TorvelStandalonePluginHolder::audioSetupKey));

    open();
    pumpMessages();
    // A holder without stored settings starts muted, so false here was read from the file.
    EXPECT_FALSE (holder->muteInput.load());
}

TEST_F (HolderTest, TheStoredStateComesBackInTheNextHolder)
{
    auto& first = open();
    auto* processor = first.processor.get();
    processor->getParameters()[0]->setValueNotifyingHost (1.0f);
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    first.savePluginState();
    first.settings->setValue (TorvelStandalonePluginHolder::lastFileKey, "/tmp/state.bin");
    holder.reset();

    auto& second = open();
    juce::MemoryBlock restored;
    second.processor->getStateInformation (restored);
    // The comparison is byte for byte, so equal states must also serialise identically.
    EXPECT_EQ (restored, saved);
    // Only the path is compared; the file need not exist.
    EXPECT_EQ (second.getLastFile(), juce::File ("/tmp/state.bin"));
}

// "Load a saved state..." reads its file on the message thread: only a regular file of at most the largest
// state, and a state the processor refuses is reported and changes nothing.
TEST_F (HolderTest, AStateFileIsLoadedOnlyWhenItIsARegularFileTheProcessorTakes)
{
    auto& h = open();
    const auto folder = juce::File::createTempFile ("states");
    auto* bypass = h.processor->getParameters()[0];
    // The good state is captured with the parameter at 0. It is moved to 1 before the loads, so a
    // refused file leaves 1 and an accepted one brings back 0.
    bypass->setValueNotifyingHost (0.0f);
    juce::MemoryBlock saved;
    h.processor->getStateInformation (saved);
    const auto good = folder.getChildFile ("good.state");
    folder.createDirectory();
    ASSERT_TRUE (good.replaceWithData (saved.getData(), saved.getSize()));

    // Going by the label below, this size is one byte too many, which puts the largest accepted
    // state at maxPatchTextBytes + 8.
    const nodewharf::test::HostileFiles hostile (folder, "State", ".state", nodewharf::maxPatchTextBytes + 9);
    auto refused = hostile.blocking;
    refused.push_back ({ "one byte over the largest state", hostile.oversized });
    const auto junk = folder.getChildFile ("junk.state");
    junk.replaceWithText (juce::String::repeatedString ("junk", 250));
    refused.push_back ({ "junk", junk });
    const auto truncated = folder.getChildFile ("truncated.state");
    truncated.replaceWithData (saved.getData(), saved.getSize() / 2);
    refused.push_back ({ "a truncated state", truncated });
    const auto empty = folder.getChildFile ("empty.state");
    empty.create();
    refused.push_back ({ "an empty file", empty });

    bypass->setValueNotifyingHost (1.0f);
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.what);
        // Starting from true makes a load that never assigns its result count as a failure.
        auto loaded = true;
        ASSERT_TRUE (nodewharf::test::returnsWithoutBlocking ([&] { loaded = h.loadStateFile (c.file); },
                                                              hostile.fifos));
        EXPECT_FALSE (loaded);
        EXPECT_EQ (bypass->getValue(), 1.0f) << "nothing changed";
    }

    // The good file comes last, which also shows that the refusals did not spoil later loads.
    EXPECT_TRUE (h.loadStateFile (good));
    EXPECT_EQ (bypass->getValue(), 0.0f);
    folder.deleteRecursively();
}

TEST_F (HolderTest, MutedInputReachesTheProcessorAsSilence)
{
    auto& h = open();
    InputRecorder recorder;
    h.player.setProcessor (&recorder);
    StandaloneTestDevice device (2, 2, 256);
    h.maxSizeEnforcer.audioDeviceAboutToStart (&device);

    DeviceBuffers buffers (2, 512, 0.5f);
    // The 512 samples arrive as two blocks of 256, and the recorder keeps the peak of the second.
    buffers.drive (h.maxSizeEnforcer, 512);
    EXPECT_EQ (recorder.lastInputPeak, 0.0f);

    // The toggle takes effect on the next callback.
    h.getMuteInputValue() = false;
    pumpMessages();
    buffers.drive (h.maxSizeEnforcer, 512);
    EXPECT_EQ (recorder.lastInputPeak, 0.5f);

    h.maxSizeEnforcer.audioDeviceStopped();
    // The recorder is a local and dies before TearDown destroys the holder, so the player must let
    // go of it here.
    h.player.setProcessor (nullptr);
}

TEST_F (HolderTest, TheAudioCallbackAllocatesNothing)
{
    auto& h = open();
    StandaloneTestDevice device (2, 2, 256);
    h.maxSizeEnforcer.audioDeviceAboutToStart (&device);

    DeviceBuffers buffers (2, 1024, 0.25f);
    // These uncounted callbacks let anything allocated on first use settle before the measurement.
    for (int i = 0; i < 8; ++i)
        buffers.drive (h.maxSizeEnforcer, 1024);

    for (const auto muted : { true, false })
    {
        // Storing directly takes effect at once, without the Value and its message. The counter is
        // built afterwards and sees just the 16 callbacks, each split into four blocks of 256.
        h.muteInput.store (muted);
        const nodewharf::test::AllocationCounter allocations;
        for (int i = 0; i < 16; ++i)
            buffers.drive (h.maxSizeEnforcer, 1024);
        EXPECT_EQ (allocations.count(), 0u) << (muted ? "muted" : "unmuted");
    }
    h.maxSizeEnforcer.audioDeviceStopped();
}

TEST_F (HolderTest, ResettingMakesAFreshProcessor)
{
    auto& h = open();
    h.deletePlugin();
    EXPECT_EQ (h.player.getCurrentProcessor(), nullptr);
    EXPECT_EQ (h.getNumOutputChannels(), 0);
    h.createPlugin();
    h.startPlaying();
    // Without this check the next one would also pass with two null pointers.
    EXPECT_NE (h.processor.get(), nullptr);
    EXPECT_EQ (h.player.getCurrentProcessor(), h.processor.get());
    EXPECT_EQ (h.getNumOutputChannels(), 2);
}
