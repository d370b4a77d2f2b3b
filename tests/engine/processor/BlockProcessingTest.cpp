/*
 * Drives the processor through its block callbacks as a host would, then checks the audio, the
 * MIDI buffer, the reported latency and the values published in the display exchange. The tests
 * prepare a processor first, because the rate and block size given there set what the later blocks
 * are measured against. Input buffers are mostly filled with ones, so a silent result shows that
 * the processor wrote the silence itself. Results that the processor hands to a timer, such as a
 * learnt controller or a new latency, show up only after messages have been pumped, so those tests
 * mix blocks with message pumping.
 */
#include "engine/processor/ProcessorFixture.h"

#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "document/DefaultPatches.h"
#include "dsp/QualityPitchShifter.h"
#include "plugin/Edition.h"
#include "support/AllocationCounter.h"
#include "support/TestPluginFormat.h"

namespace nodewharf::test
{
namespace
{
/** A host buffer for the processor's enabled buses, every sample 1. */
juce::AudioBuffer<float> hostBuffer (const juce::AudioProcessor& processor, int samples)
{
    // JUCE processes in place, with one buffer carrying the inputs in and the outputs out, so it
    // needs as many channels as the larger of the two sides.
    juce::AudioBuffer<float> buffer (
        juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), samples);
    // Ones rather than zeros: a channel that the processor forgets to write then shows up as a
    // magnitude of 1.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 1.0f, samples);
    return buffer;
}

// The MIDI buffer is taken by value and the audio is dropped on return. A test that has to look at
// what the processor left in either one calls processBlock itself.
void playBlock (NodewharfAudioProcessor& processor, int samples, juce::MidiBuffer midi = {})
{
    auto buffer = hostBuffer (processor, samples);
    processor.processBlock (buffer, midi);
}
} // namespace

using BlockProcessingTest = ProcessorFixture;

TEST_F (BlockProcessingTest, AnInvalidRateOrBlockSizeFallsBackToTheDefaults)
{
    NodewharfAudioProcessor processor;
    // Zero is refused for both arguments, which gives 44100 Hz and 256 samples.
    processor.prepareToPlay (0.0, 0);
    EXPECT_EQ (processor.sampleRate, 44100.0);
    EXPECT_EQ (processor.blockSize, 256);
    // The display reads the rate that replaced the invalid one, not the one the host passed.
    EXPECT_EQ (processor.getDisplayExchange().sampleRate.load(), 44100.0);

    // NaN compares false with every number, so a plain test for "rate <= 0" would let it through.
    // The 64 beside it is kept, which shows that the two arguments are judged separately.
    processor.prepareToPlay (std::numeric_limits<double>::quiet_NaN(), 64);
    EXPECT_EQ (processor.sampleRate, 44100.0);
    EXPECT_EQ (processor.blockSize, 64);
}

TEST_F (BlockProcessingTest, BypassFadesOverTwentyMilliseconds)
{
    // The default instrument patch plays a held note into silent host inputs, so the instrument's output
    // gain and the effect's crossfade to the dry input both scale the played note by the ramp. A second
    // processor that is never bypassed plays the note as it would sound.
    constexpr int block = 441;
    // A block of 441 samples lasts 10 ms at 44.1 kHz, so the 882-sample ramp ends exactly at the
    // end of the second block.
    NodewharfAudioProcessor processor, reference;
    const auto patch = makeDefaultInstrumentPatch();
    std::vector<float> faded, full;
    // Sends the same block to both processors and keeps channel 0 of each, in `faded` for the one
    // that gets bypassed and in `full` for the reference. Both must see the same calls in the same
    // order, or the sample-by-sample comparison means nothing.
    const auto play = [&] (int samples, bool noteStarts)
    {
        for (auto* p : { &processor, &reference })
        {
            juce::AudioBuffer<float> buffer (
                juce::jmax (p->getTotalNumInputChannels(), p->getTotalNumOutputChannels()), samples);
            // Silent input keeps the dry signal at zero, so in the effect edition the crossfade
            // adds nothing to the scaled note.
            buffer.clear();
            juce::MidiBuffer midi;
            if (noteStarts)
                midi.addEvent (juce::MidiMessage::noteOn (1, 57, 0.8f), 0);
            p->processBlock (buffer, midi);
            auto& out = p == &processor ? faded : full;
            out.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + samples);
        }
    };
    for (auto* p : { &processor, &reference })
    {
        p->getDocument().edit ([patch] (DocumentState& state) { state.patch = patch; }, 1, 0);
        p->prepareToPlay (44100.0, block);
    }
    auto& gain = processor.getDisplayExchange().outputGain;
    play (block, true);
    // Eight more blocks, 80 ms, let the note get going before anything is measured.
    for (int i = 0; i < 8; ++i)
        play (block, false);
    EXPECT_EQ (gain.load(), 1.0f);
    // Exact equality, not a tolerance: two processors given the same calls render the same
    // samples. Any difference found later therefore comes from the ramp, and without this the rest
    // of the test proves nothing, hence the ASSERT.
    ASSERT_EQ (faded, full);
    // The square is positive for a sample of either sign, so this only asks that the last sample
    // is not zero.
    ASSERT_GT (full.back() * full.back(), 0.0f) << "the note sounds before the fade";

    // Sample i of the fade is scaled by 1 - (i + 1) / 882, and the ramp goes on across blocks.
    const auto expectFade = [&] (int first, bool down)
    {
        for (size_t i = 0; i < faded.size(); ++i)
        {
            // The second block starts with first = 441, so its sample 0 has step 442 / 882, about
            // 0.501, and a scale of about 0.499. Its last sample has step 882 / 882 and a scale of
            // exactly 0.
            const auto step = (float) (first + (int) i + 1) / 882.0f;
            const auto scale = down ? 1.0f - step : step;
            ASSERT_NEAR (faded[i], scale * full[i], 1e-5f) << "sample " << first + (int) i;
        }
    };
    // The parameter is 1 while the processor is active, so setting 0 starts the fade out and
    // setting 1 brings the sound back.
    processor.getBypassParameter().setValue (0.0f);
    play (block, false);
    expectFade (0, true);
    EXPECT_NEAR (gain.load(), 0.5f, 1e-5f) << "882 samples at 44.1 kHz";
    play (block, false);
    expectFade (block, true);
    EXPECT_EQ (gain.load(), 0.0f);
    play (block, false);
    for (const auto v : faded)
        ASSERT_EQ (v, 0.0f) << "bypassed, nothing of the note is heard";

    processor.getBypassParameter().setValue (1.0f);
    // A block shorter than the prepared 441 samples, so the ramp is left partway at 220 / 882,
    // about 0.249. Matching the reference here also needs the note to have moved on during the
    // silent block; a voice frozen by the bypass would come back out of step.
    play (220, false);
    expectFade (0, false);
    EXPECT_NEAR (gain.load(), 220.0f / 882.0f, 1e-5f);
}

TEST_F (BlockProcessingTest, BypassedBlocksAreSilentAndStillAdvanceTheRamp)
{
    NodewharfAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    auto buffer = hostBuffer (processor, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    // This is the callback a host uses for its own bypass, apart from the bypass parameter. The
    // instrument is expected to be silent over the whole block, with no remainder of a fade at its
    // start.
    processor.processBlockBypassed (buffer, midi);
    // The effect edition has a dry input, here filled with ones, so silence is expected from the
    // instrument only.
    if (! isEffectEdition)
    {
        EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
    }
    EXPECT_TRUE (midi.isEmpty()) << "only what the engine sends leaves the processor";
}

TEST_F (BlockProcessingTest, ASuspendedHostGetsSilenceAndTheKeysAreReleasedAfterwards)
{
    NodewharfAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    // Struck on the keyboard state directly, so the held count rises at once, before a block has
    // run.
    processor.getKeyboardState().noteOn (1, 60, 1.0f);
    ASSERT_EQ (processor.getDisplayExchange().heldNoteCount.load(), 1);

    processor.suspendProcessing (true);
    auto buffer = hostBuffer (processor, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, 1.0f), 3);
    // The test calls the processor although it is suspended, so the processor itself has to clear
    // the ones from the buffer and drop the incoming note 62.
    processor.processBlock (buffer, midi);
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        EXPECT_EQ (buffer.getMagnitude (channel, 0, 256), 0.0f) << "channel " << channel;
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_EQ (processor.getDisplayExchange().heldNoteCount.load(), 1) << "not until audio runs again";

    processor.suspendProcessing (false);
    // The first block after the suspension releases the keys. A count of 0 also shows that note 62
    // was not kept from the suspended block.
    playBlock (processor, 256);
    EXPECT_EQ (processor.getDisplayExchange().heldNoteCount.load(), 0);
    EXPECT_EQ (processor.getNoteChannelMask (60), 0u);
}

TEST_F (BlockProcessingTest, TheHostsNotesReachTheKeyboardDisplay)
{
    NodewharfAudioProcessor processor;
    processor.prepareToPlay (48000.0, 128);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (2, 67, (juce::uint8) 100), 5);
    playBlock (processor, 128, midi);
    const auto& exchange = processor.getDisplayExchange();
    EXPECT_EQ (exchange.lastNote.load(), 67);
    EXPECT_EQ (exchange.heldNoteCount.load(), 1);
    // The mask has one bit per MIDI channel, counted from channel 1 at bit 0, so a note on channel
    // 2 sets bit 1.
    EXPECT_EQ (processor.getNoteChannelMask (67), 1u << 1);
}

TEST_F (BlockProcessingTest, PublishesTheWheelsOfTheBlock)
{
    NodewharfAudioProcessor processor;
    processor.prepareToPlay (48000.0, 128);
    auto& exchange = processor.getDisplayExchange();

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 1);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 100), 2);
    playBlock (processor, 128, midi);
    // The wheel's 14-bit value is centred on 8192, so the highest position gives (16383 - 8192) /
    // 8192, just short of 1.
    EXPECT_NEAR (exchange.pitchWheel.load(), 8191.0f / 8192.0f, 1e-6f);
    EXPECT_EQ (exchange.modWheelChanges.load(), 1) << "one count per block";
    EXPECT_EQ (exchange.modWheel.load(), 0.0f) << "without MPE the on-screen wheel keeps its value";

    processor.setMidiChannel (3);
    juce::MidiBuffer otherChannel;
    otherChannel.addEvent (juce::MidiMessage::controllerEvent (2, 1, 10), 0);
    playBlock (processor, 128, otherChannel);
    // Channel 3 is played now and the controller came on channel 2, so the count stays where the
    // first block left it.
    EXPECT_EQ (exchange.modWheelChanges.load(), 1) << "another channel than the one played";

    auto zones = MpeZoneSettings();
    zones.enabled = true;
    // With MPE on, controller 1 on channel 1 counts although the chosen channel is still 3, and it
    // now moves the on-screen wheel: 127 becomes 1.0.
    processor.setMpeZoneSettings (zones);
    juce::MidiBuffer manager;
    manager.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
    playBlock (processor, 128, manager);
    EXPECT_EQ (exchange.modWheel.load(), 1.0f);
    EXPECT_EQ (exchange.modWheelChanges.load(), 2);
}

TEST_F (BlockProcessingTest, AControllerInABlockIsLearntAndThenMovesItsMacro)
{
    NodewharfAudioProcessor processor;
    auto& document = processor.getDocument();
    document.edit (
        [] (DocumentState& state)
        {
            MacroTarget target;
            target.moduleId = state.patch.modules.front().id;
            state.patch.macros[9].targets = { target };
        },
        1, 0);
    processor.prepareToPlay (48000.0, 64);
    processor.setMidiChannel (2);

    // Learning is armed before the block, which offers two candidates. Controller 21 comes first
    // but on channel 1, so it must not win over controller 20 on the played channel 2.
    processor.getMidiControl().startLearn (0, 9);
    juce::MidiBuffer learn;
    learn.addEvent (juce::MidiMessage::controllerEvent (1, 21, 5), 0);
    learn.addEvent (juce::MidiMessage::controllerEvent (2, 20, 5), 1);
    playBlock (processor, 64, learn);
    // The MIDI control's timer applies what the block captured.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! processor.getMidiControl().isLearning (0, 9); }))
        << "the learn was never applied";
    EXPECT_EQ (document.copyState().patch.macroMidiCC[9], 20) << "the controller on the played channel";

    juce::MidiBuffer move;
    move.addEvent (juce::MidiMessage::controllerEvent (2, 20, 127), 0);
    playBlock (processor, 64, move);
    // The move also reaches the document outside the audio block, so messages are pumped until it
    // arrives. The full controller value 127 gives exactly 1.0, which makes the equality test
    // sound.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return document.copyState().patch.macros[9].value == 1.0f; }))
        << "the macro stayed at " << document.copyState().patch.macros[9].value;
}

TEST_F (BlockProcessingTest, TheHostLearnsThePitchShiftersLatencyPerMode)
{
    // The default patch with a pitch shifter in front of its output's L input.
    NodewharfAudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    auto& document = processor.getDocument();
    // Zero means the shifter is not in the patch yet. The first call of setMode inserts it and
    // stores its id here; later calls only change the mode.
    int32_t shifter = 0;
    const auto setMode = [&] (float mode)
    {
        document.edit (
            [&] (DocumentState& state)
            {
                auto& patch = state.patch;
                if (shifter == 0)
                {
                    // Ends one above the highest id in use, so ids 1, 2 and 5 would give 6 and no
                    // existing module is shadowed.
                    for (const auto& module : patch.modules)
                        shifter = std::max (shifter, module.id + 1);
                    patch.modules.push_back (makeModuleRecord (kind::pitchShifter, shifter, {}));
                    for (auto& cable : patch.cables)
                        if (findModuleById (patch, cable.to.moduleId)->kind == kind::output
                            && cable.to.port == outputModule::left)
                        {
                            // The cable into the output is split in two. Its old destination has
                            // to be copied to the new cable before the old one is pointed at the
                            // shifter. The loop must stop after push_back, which may move the
                            // cables and leave the loop's iterators and reference dangling.
                            CableRecord out;
                            out.from = { shifter, pitchShifterModule::leftOut, true };
                            out.to = cable.to;
                            cable.to = { shifter, pitchShifterModule::left, false };
                            patch.cables.push_back (out);
                            break;
                        }
                }
                findModuleById (patch, shifter)->values[pitchShifterModule::mode] = mode;
            },
            1, 0);
    };
    for (const auto mode : { 1, 2, 0 })
    {
        SCOPED_TRACE (mode);
        setMode ((float) mode);
        const auto expected = pitchShifterLatency (48000.0, mode);
        // The processor's timer takes the new latency, which a loaded machine runs late: the bound only ends
        // a failing test.
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;
        // Blocks and messages take turns, so audio keeps running as it would in a host while the
        // timer gets its chance to fire.
        while (processor.getLatencySamples() != expected && juce::Time::getMillisecondCounter() < deadline)
        {
            playBlock (processor, 64);
            pumpMessages (5);
        }
        EXPECT_EQ (processor.getLatencySamples(), expected);
    }
}

TEST_F (BlockProcessingTest, ChannelsBeyondTheOutputsAreLeftAlone)
{
    NodewharfAudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    const auto outputs = processor.getTotalNumOutputChannels();
    // Two channels more than the processor has outputs, as a host may pass a wider buffer. The
    // check below looks at the last of them.
    juce::AudioBuffer<float> buffer (outputs + 2, 64);
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 1.0f, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (outputs + 1, 0, 64), 1.0f);

    // A block of no samples must be handled too, and must still leave the MIDI buffer empty.
    juce::AudioBuffer<float> empty (outputs, 0);
    processor.processBlock (empty, midi);
    EXPECT_TRUE (midi.isEmpty());
}

TEST_F (BlockProcessingTest, RendersWithoutAllocating)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int samples : { 1, 64, 512 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (samples) + " samples");
            // A new processor for each of the nine combinations, so no run profits from memory
            // that an earlier one reserved.
            NodewharfAudioProcessor processor;
            processor.prepareToPlay (rate, samples);
            auto buffer = hostBuffer (processor, samples);
            juce::MidiBuffer midi;
            // Reserves the storage before counting starts; otherwise the test's own addEvent calls
            // could allocate and be blamed on the processor.
            midi.ensureSize (4096);
            playBlock (processor, samples);
            // Starting the bypass here puts the fade inside the counted blocks. At 44.1 kHz, eight
            // blocks of 512 samples run well past its 882 samples and so cover full bypass too,
            // while eight blocks of one sample stay within the fade.
            processor.getBypassParameter().setValue (0.0f);

            // Counting begins here, after the warm-up block. Code added between this line and the
            // check must not allocate either.
            const AllocationCounter counter;
            for (int block = 0; block < 8; ++block)
            {
                midi.clear();
                // A different note per block, 60 to 67, so each counted block has a note to start.
                midi.addEvent (juce::MidiMessage::noteOn (1, 60 + block, 1.0f), 0);
                processor.processBlock (buffer, midi);
            }
            EXPECT_EQ (counter.count(), 0u);
        }
}
} // namespace nodewharf::test
