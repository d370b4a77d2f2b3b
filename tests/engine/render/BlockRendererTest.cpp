#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "dsp/KindConversions.h"
#include "engine/graph/CompiledGraph.h"
#include "engine/graph/GraphEngine.h"
#include "engine/kinds/SoundingKinds.h"
#include "engine/runtime/ModuleRuntime.h"
#include "engine/support/EngineProbe.h"
#include "engine/support/RenderHarness.h"
#include "engine/support/TestPatches.h"

#include "document/DefaultPatches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace nodewharf
{
namespace
{
class BlockRendererTest : public ::testing::Test
{
protected:
    GraphEngine engine;
    test::RenderHarness harness;

    void prepare (const Patch& patch, double rate = 48000.0) { engine.prepareLocked (rate, patch); }
};

// With the mix ramp at 0 (the effect edition bypassed) the dry input is all that reaches bus 0, so the way
// the renderer writes a bus can be seen before any output module has an arm.
TEST_F (BlockRendererTest, HostBusWrites)
{
    struct BusCase
    {
        const char* what;
        float left, right;
        int channels;
        bool noClip;
        float expectLeft, expectRight;
    };
    const BusCase cases[] = {
        { "a stereo bus takes both sides", 0.25f, -0.5f, 2, false, 0.25f, -0.5f },
        { "clamped to -1..1 unless told not to", 1.5f, -3.0f, 2, false, 1.0f, -1.0f },
        { "unclipped when asked", 1.5f, -3.0f, 2, true, 1.5f, -3.0f },
        { "a bus with only a left channel gets (L + R) / 2", 0.25f, 0.75f, 1, false, 0.5f, 0.0f },
        { "non-finite input reads as 0", std::numeric_limits<float>::quiet_NaN(),
          std::numeric_limits<float>::infinity(), 2, true, 0.0f, 0.0f },
    };

    prepare (makeDefaultInstrumentPatch());
    juce::SmoothedValue<float> mix (0.0f);
    harness.io.mixRamp = &mix;
    harness.useInput();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        harness.main.setSize (c.channels, 64);
        for (int i = 0; i < 64; ++i)
        {
            harness.input.setSample (0, i, c.left);
            harness.input.setSample (1, i, c.right);
        }
        harness.io.noClip = c.noClip;
        harness.render (engine, 64);
        EXPECT_EQ (harness.main.getSample (0, 63), c.expectLeft);
        if (c.channels > 1)
        {
            EXPECT_EQ (harness.main.getSample (1, 63), c.expectRight);
        }
    }
}

TEST_F (BlockRendererTest, BlocksWithoutAProgramOrSamplesClearTheBuses)
{
    std::array<float, 32> auxLeft {};
    auxLeft.fill (0.7f);
    harness.auxiliary[0] = { auxLeft.data(), nullptr };
    harness.main.setSize (2, 32);
    for (int i = 0; i < 32; ++i)
        harness.main.setSample (0, i, 0.3f);

    harness.render (engine, 32); // no program was ever compiled
    EXPECT_EQ (harness.main.getMagnitude (0, 0, 32), 0.0f);
    EXPECT_EQ (auxLeft[5], 0.0f);

    auto& exchange = harness.withExchange();
    exchange.publishTransition (3, 0, 1, 0.5f);
    prepare (makeDefaultInstrumentPatch());
    harness.render (engine, 0);
    EXPECT_EQ (exchange.transitionWord.load(), 0u) << "an empty block clears the transition word";
    EXPECT_FALSE (exchange.blockRendered.load()) << "and publishes nothing else";
}

TEST_F (BlockRendererTest, PostedPitchWheelSetsTheGlobalBend)
{
    struct WheelCase
    {
        int32_t posted;
        float bend;
    };
    const WheelCase cases[] = {
        { 8192, 0.0f }, { 0, -1.0f }, { 16383, 1.0f - 1.0f / 8192.0f }, { 12288, 0.5f }
    };

    prepare (makeDefaultInstrumentPatch());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.posted);
        engine.pendingPitchWheel.store (c.posted);
        harness.render (engine, 16);
        for (const auto bend : engine.channelBend())
            EXPECT_EQ (bend, c.bend);
        EXPECT_EQ (engine.pendingPitchWheel.load(), -1) << "the post is taken once";
    }
}

// The old output fades out over L samples while the new one stays silent for D samples and then fades in
// over L samples.
TEST_F (BlockRendererTest, LatencyChangeFadesTheOutputsOutAndBackIn)
{
    prepare (makeDefaultInstrumentPatch());
    juce::SmoothedValue<float> mix (0.0f);
    harness.io.mixRamp = &mix;
    harness.useInput();
    for (int i = 0; i < 64; ++i)
        harness.input.setSample (0, i, 1.0f);
    harness.render (engine, 64);

    auto& renderer = engine.renderer;
    const int fadeLength = 8, delay = 16;
    renderer.fadeFrom[0] = { 0.5f, 0.0f };
    renderer.fadeLength = fadeLength;
    renderer.fadeDelay = delay;
    renderer.fadePosition = 0;
    harness.render (engine, 64);

    for (int p = 0; p < delay + fadeLength; ++p)
    {
        SCOPED_TRACE (p);
        const auto in = (float) std::max (p - delay, 0) / (float) fadeLength;
        const auto out = (float) std::max (fadeLength - p, 0) / (float) fadeLength;
        EXPECT_FLOAT_EQ (harness.main.getSample (0, p), in * 1.0f + out * 0.5f);
    }
    EXPECT_EQ (renderer.fadeLength, 0) << "the fade ends at delay + length";
    EXPECT_EQ (harness.main.getSample (0, delay + fadeLength), 1.0f)
        << "and leaves the samples after it alone";
}

TEST_F (BlockRendererTest, ATriggerFromTheFaceReachesTheDrumOnce)
{
    test::TestPatch patch;
    const auto drum = patch.add (kind::tinware);
    prepare (patch.patch);
    harness.render (engine, 16);

    engine.mailboxes.postModuleTrigger (drum, 0, std::nullopt);
    engine.mailboxes.postModuleTrigger (drum, 5, std::nullopt);
    harness.render (engine, 16);
    const auto* entry = test::findEntry (engine.getCurrentGraph(), drum);
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->processingState->render.pendingTrigger, 0) << "the drum took it";
    EXPECT_EQ (entry->processingState->render.stageWord, 2)
        << "the trigger posted last decides: accented, which the tinware plays open";

    auto bypassed = patch.patch;
    bypassed.modules[0].bypassed = true;
    engine.applyPatch (bypassed, std::nullopt);
    harness.render (engine, 16);
    const auto* silent = test::findEntry (engine.getCurrentGraph(), drum);
    silent->processingState->render.pendingTrigger = 0;
    engine.mailboxes.postModuleTrigger (drum, 1, std::nullopt);
    harness.render (engine, 16);
    EXPECT_EQ (silent->processingState->render.pendingTrigger, 0) << "a bypassed drum takes no trigger";
}

TEST_F (BlockRendererTest, EveryKindRendersFiniteBoundedOutput)
{
    // Alone in a patch, the sources, the LFOs, the random module, the slope pair, the sequencers, the clock
    // utility and the note modules make a signal (MIDI In, MIDI Transpose, the quantizer, MIDI range and the
    // arpeggiator their resting note 60, random notes the note it draws, the granular oscillator without a
    // sample its sine grains); every other kind stays silent (the simple oscillator computes only the shapes
    // that are read), the chorus adds its lines' hiss to the silence, the pin sequencer gates the pins its lanes
    // start with, the test generators play, the wave analyzer its tracking sine and the lock-in amplifier its
    // internal reference, the pads give their resting note 60 and their pads' notes, the bounce pad its puck
    // resting in the centre, and nothing reaches the host bus without an output.
    const std::set<Kind> sounding = { kind::midi,
                                      kind::oscillator,
                                      kind::stepSequencer,
                                      kind::euclidean,
                                      kind::advancedLfo,
                                      kind::slopePair,
                                      kind::clockUtility,
                                      kind::patternBuilder,
                                      kind::noise,
                                      kind::midiTranspose,
                                      kind::quantizer,
                                      kind::arpeggiator,
                                      kind::midiRange,
                                      kind::randomNotes,
                                      kind::wavetableOscillator,
                                      kind::complexOscillator,
                                      kind::granularOscillator,
                                      kind::lfo,
                                      kind::pinSequencer4030,
                                      kind::random,
                                      kind::trioAg203,
                                      kind::bk1405,
                                      kind::bk1024,
                                      kind::hp3581a,
                                      kind::par124a,
                                      kind::chorus,
                                      kind::pads,
                                      kind::pads4,
                                      kind::pads8,
                                      kind::bouncePad };
    for (Kind k = 0; k <= kind::last; ++k)
    {
        if (k == kind::text || k == kind::externalModule)
            continue;
        SCOPED_TRACE (k);
        test::TestPatch patch;
        patch.add (k);
        GraphEngine one;
        one.prepareLocked (48000.0, patch.patch);
        test::RenderHarness h;
        for (int block = 0; block < 3; ++block)
            h.render (one, 128);
        const auto* graph = one.getCurrentGraph();
        ASSERT_NE (graph, nullptr);
        float largest = 0.0f;
        for (const auto& entry : graph->entries)
            for (const auto v : entry.outputValue)
            {
                ASSERT_TRUE (std::isfinite (v));
                largest = std::max (largest, std::abs (v));
            }
        if (sounding.count (k) != 0)
        {
            EXPECT_GT (largest, 0.0f);
            EXPECT_LE (largest, 127.0f);
        }
        else
            EXPECT_EQ (largest, 0.0f);
        EXPECT_EQ (h.main.getMagnitude (0, 128), 0.0f);
    }
}

TEST_F (BlockRendererTest, EveryKindPlayedByAHeldNoteStaysFiniteAndBounded)
{
    // Each kind in a patch of its own with a held note: its gate inputs take the note's gate, its note
    // inputs the note, its other inputs an oscillator playing it; its first two outputs go to an output
    // module; the host inputs carry a steady level. Nothing may turn into infinities or runaway values; the
    // sounding kinds make something at their outputs or on the host bus, and every other kind stays silent.
    // Some sounding kinds are silent in this patch by their own rules; their arm tests play them.
    const auto* drumSilence =
        "ACC takes the oscillator, which is 0 at the note's edge: an unaccented hit (the "
        "percussion arm tests play the drums with ACC unpatched)";
    const std::map<Kind, const char*> silentHere = {
        { kind::random, "HOLD takes the held gate, which freezes it before its first step" },
        { kind::slopePair, "HOLD takes the held gate, which holds both slopes before they rise" },
        { kind::logicComparator, "A and B carry the same oscillator, whose 0.4 never passes the threshold" },
        { kind::sampleHold, "RESET takes the same gate as CLOCK and wins, so HOLD keeps Initial (0)" },
        { kind::kick, drumSilence },
        { kind::snare, drumSilence },
        { kind::tinware, drumSilence },
        { kind::clapper, drumSilence },
        { kind::snapshotSwitch,
          "it has no signal output: it asks for snapshots, and its own tests see it recall them" },
        { kind::geigerCounter,
          "RESET takes the gate, whose edge resets it on the sample its CLOCK and TRIG rise, "
          "and the held gate brings no further edge (its arm test plays it by TRIG)" },
        { kind::bk1405,
          "STOP takes the held gate, which stops its generator, and EXT is not heard in its pink mode (its "
          "arm tests play it with STOP open)" },
        // Not a sounding kind: it has no outputs. Its arm test checks that its rings fill.
        { kind::visualizer, "it has no outputs" },
        { kind::gateButtons, "no button is pressed (its arm tests press them)" },
        { kind::midiOut,
          "it has no signal outputs: it plays into the MIDI output (its arm tests read that)" },
        { kind::tilt, "its manual values are 0 (its arm tests move them)" },
        { kind::motion, "its manual values are 0 (its arm tests move them)" },
    };
    for (Kind k = 0; k <= kind::last; ++k)
    {
        if (k == kind::text || k == kind::externalModule)
            continue;
        auto played = test::makeOneKindPatch (k);
        const auto module = played.module;
        SCOPED_TRACE (getModuleDescriptor (played.patch.module (module))->name);

        GraphEngine one;
        one.prepareLocked (48000.0, played.patch.patch);
        test::RenderHarness h;
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (h.input.getWritePointer (channel), 0.25f,
                                               h.input.getNumSamples());
        h.useInput();
        h.io.sidechainInput = h.io.mainInput;
        h.midiIn.addEvent (juce::MidiMessage::noteOn (1, 57, 0.8f), 0);
        float largest = 0.0f, bus = 0.0f;
        for (int block = 0; block < 48; ++block)
        {
            h.render (one, 256);
            h.midiIn.clear();
            const auto* record = test::findEntry (one.getCurrentGraph(), module, 0);
            ASSERT_NE (record, nullptr);
            for (const auto v : record->outputValue)
            {
                ASSERT_TRUE (std::isfinite (v));
                largest = std::max (largest, std::abs (v));
            }
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 256; ++i)
                {
                    const auto v = h.main.getSample (channel, i);
                    ASSERT_TRUE (std::isfinite (v));
                    bus = std::max (bus, std::abs (v));
                }
        }
        EXPECT_LE (largest, 128.0f) << "a note is at most 127";
        EXPECT_LE (bus, 1.0f);
        if (isSoundingKind (k) && silentHere.count (k) == 0)
            EXPECT_GT (std::max (largest, bus), 0.0f) << "kind " << k << " stays silent";
        else if (isSoundingKind (k))
            EXPECT_EQ (std::max (largest, bus), 0.0f) << silentHere.at (k);
        else
            EXPECT_EQ (std::max (largest, bus), 0.0f)
                << "kind " << k << " now makes a signal"
                << (silentHere.count (k) != 0 ? std::string (", though ") + silentHere.at (k)
                                              : std::string());
    }
}

TEST_F (BlockRendererTest, FirstBlockSetsEveryRecordToTheBlockTempo)
{
    auto patch = makeDefaultInstrumentPatch();
    prepare (patch);
    harness.transport.bpm = 90.0;
    harness.render (engine, 16);
    for (const auto& entry : engine.getCurrentGraph()->entries)
        EXPECT_EQ (entry.tempo, 90.0);

    harness.transport.bpm = std::numeric_limits<double>::quiet_NaN();
    harness.render (engine, 16);
    for (const auto& entry : engine.getCurrentGraph()->entries)
        EXPECT_EQ (entry.tempo, (double) patch.bpm) << "an unusable host tempo gives the patch tempo";
}
// A synced LFO reads each sample's beat clock or host position, while the records before it (MIDI In, which
// reads only where the MIDI moved, and an oscillator through their block arms) read none, so the
// sub-block's timings are filled only as far as asked: any block size, whatever cuts its sub-blocks, must
// give the samples one-sample blocks give, the note on the left and the LFO on the right.
TEST_F (BlockRendererTest, SyncedRecordsAfterBlockArmsReadEverySamplesTiming)
{
    test::NamedPatch p;
    const auto midi = p.add (kind::midi);
    const auto oscillator = p.add (kind::oscillator);
    const auto lfo = p.add (kind::lfo, { { "sync", 1.0f }, { "division", 14.0f }, { "depth", 1.0f } });
    const auto output = p.add (kind::output);
    p.connect (midi, "NOTE", oscillator, "PITCH");
    p.connect (oscillator, "OUT", output, "L");
    p.connect (lfo, "MIX", output, "R");

    constexpr double rate = 48000.0, bpm = 140.0;
    constexpr int total = 3 * 512;
    const auto renderInBlocks = [&] (int block, bool followHost)
    {
        GraphEngine blockEngine;
        blockEngine.prepareLocked (rate, p.patch.patch);
        test::RenderHarness blocks;
        blocks.transport.bpm = bpm;
        blocks.transport.followHost = followHost;
        blocks.transport.ppqValid = followHost;
        std::vector<float> left, right;
        for (int start = 0; start < total; start += block)
        {
            const auto length = std::min (block, total - start);
            blocks.midiIn.clear();
            // A note partway into a block cuts a sub-block there.
            if (start <= 300 && 300 < start + length)
                blocks.midiIn.addEvent (juce::MidiMessage::noteOn (1, 64, 0.8f), 300 - start);
            blocks.transport.ppqPosition = 2.0 + (double) start * bpm / (60.0 * rate);
            blocks.render (blockEngine, length);
            left.insert (left.end(), blocks.main.getReadPointer (0), blocks.main.getReadPointer (0) + length);
            right.insert (right.end(), blocks.main.getReadPointer (1),
                          blocks.main.getReadPointer (1) + length);
        }
        left.insert (left.end(), right.begin(), right.end());
        return left;
    };

    for (const bool followHost : { false, true })
    {
        const auto perSample = renderInBlocks (1, followHost);
        for (const int block : { 7, 128, 200, 512 })
        {
            SCOPED_TRACE (testing::Message()
                          << "blocks of " << block << (followHost ? ", host position" : ", beat clock"));
            const auto blocks = renderInBlocks (block, followHost);
            ASSERT_EQ (blocks.size(), perSample.size());
            for (size_t i = 0; i < perSample.size(); ++i)
                ASSERT_EQ (blocks[i], perSample[i])
                    << "value " << i << " of the left samples, then the right";
        }
    }
}

TEST_F (BlockRendererTest, MidiReachesTheNoteStateButSystemMessagesDoNot)
{
    test::TestPatch patch;
    patch.add (kind::midi);
    prepare (patch.patch);

    struct MidiCase
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool held;
    };
    const MidiCase cases[] = {
        { "a note on is handled", { 0x90, 60, 100 }, true },
        { "a system exclusive message never reaches the voices", { 0xF0, 0x90, 60, 100, 0xF7 }, false },
        { "nor does a system common message", { 0xF2, 0x10, 0x20 }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        prepare (patch.patch);
        harness.midiIn.clear();
        harness.midiIn.addEvent (c.bytes.data(), (int) c.bytes.size(), 5);
        harness.render (engine, 16);
        EXPECT_EQ (engine.noteTable()[0][60].keyHeld, c.held);
    }
}

TEST_F (BlockRendererTest, VoiceModulesAreSilentUntilTheirVoiceGetsANote)
{
    test::TestPatch patch;
    const auto midi = patch.add (kind::midi);
    const auto vca = patch.add (kind::vca);
    patch.connect (midi, midiInModule::gate, vca, vcaModule::cv);
    patch.patch.voices = 4;
    prepare (patch.patch);
    harness.render (engine, 16);

    const auto* graph = engine.getCurrentGraph();
    const auto* first = test::findEntry (graph, vca);
    ASSERT_NE (first, nullptr);
    ASSERT_EQ (first->voiceCount, 4);
    for (int v = 0; v < 4; ++v)
        EXPECT_TRUE (test::findEntry (graph, vca, v)->processingState->render.silenced) << v;

    harness.midiIn.addEvent (juce::MidiMessage::noteOn (1, 64, 0.5f), 3);
    harness.render (engine, 16);
    int sounding = 0;
    for (int v = 0; v < 4; ++v)
    {
        const auto& state = test::findEntry (graph, vca, v)->processingState->render;
        if (! state.silenced)
        {
            ++sounding;
            EXPECT_EQ (state.voiceSerial, engine.voices()[(size_t) v].order) << "the new note was seen";
        }
    }
    EXPECT_EQ (sounding, 1);
}
// A displayed module runs its per-sample arm where an undisplayed one may run its block arm, and a ramp
// still moving sends a block arm back to the per-sample arm: the sound must not tell them apart.
TEST_F (BlockRendererTest, OpenDisplaysAndMovingRampsLeaveTheSoundAsItIs)
{
    // Filtered: the oscillators pass a resonant filter per voice, its cutoff the knob's alone.
    const auto voicePatch = [] (bool filtered)
    {
        test::NamedPatch p;
        const auto midi = p.add (kind::midi);
        const auto oscillator = p.add (kind::oscillator);
        const auto envelope = p.add (kind::adsr, { { "attack", 0.003f }, { "release", 0.02f } });
        const auto vca = p.add (kind::vca, { { "response", 1.0f }, { "gain", 0.7f } });
        const auto output = p.add (kind::output, { { "level", -6.0f }, { "pan", 0.3f } });
        p.connect (midi, "NOTE", oscillator, "PITCH");
        p.connect (midi, "GATE", envelope, "GATE");
        if (filtered)
        {
            const auto filter = p.add (kind::filter, { { "cutoff", 900.0f }, { "resonance", 0.8f } });
            p.connect (oscillator, "OUT", filter, "L");
            p.connect (filter, "L", vca, "L");
        }
        else
        {
            p.connect (oscillator, "OUT", vca, "L");
        }
        p.connect (envelope, "ENV", vca, "CV");
        p.connect (vca, "L", output, "L");
        p.connect (vca, "R", output, "R");
        p.patch.patch.voices = 3;
        return p.patch.patch;
    };
    // Notes and widths that move on every sample: a vibrato, an oscillator's audio on the next one's FM and
    // PWM, a pitch of two cables, and a pulse width that the gate opens.
    const auto movingPitchPatch = []
    {
        test::NamedPatch p;
        const auto midi = p.add (kind::midi);
        const auto lfo = p.add (kind::lfo, { { "rate", 7.0f }, { "depth", 0.3f } });
        const auto modulator = p.add (kind::oscillator, { { "wave", 0.0f } });
        const auto carrier =
            p.add (kind::oscillator, { { "wave", 3.0f }, { "tune", -7.0f }, { "pwm", 0.8f } });
        const auto third = p.add (kind::oscillator, { { "wave", 3.0f }, { "fine", 30.0f }, { "pwm", 0.5f } });
        const auto output = p.add (kind::output, { { "level", -6.0f } });
        p.connect (midi, "NOTE", modulator, "PITCH");
        p.connect (lfo, "MIX", modulator, "FM");
        p.connect (midi, "NOTE", carrier, "PITCH");
        p.connect (modulator, "OUT", carrier, "FM");
        p.connect (lfo, "MIX", carrier, "PWM");
        p.connect (midi, "NOTE", third, "PITCH");
        p.connect (modulator, "OUT", third, "PITCH");
        p.connect (midi, "GATE", third, "PWM");
        p.connect (carrier, "OUT", output, "L");
        p.connect (third, "OUT", output, "L");
        p.connect (modulator, "OUT", output, "R");
        p.patch.patch.voices = 2;
        return p.patch.patch;
    };
    // VCAs whose CV is audio, so that its clamp at 0 acts on half the rows, in either response.
    const auto audioGainPatch = []
    {
        test::NamedPatch p;
        const auto midi = p.add (kind::midi);
        const auto modulator = p.add (kind::oscillator, { { "wave", 2.0f }, { "tune", 5.0f } });
        const auto carrier = p.add (kind::oscillator, { { "wave", 0.0f } });
        const auto linear = p.add (kind::vca, { { "gain", 1.3f } });
        const auto squared = p.add (kind::vca, { { "response", 1.0f }, { "gain", 0.9f } });
        const auto output = p.add (kind::output, { { "level", -6.0f } });
        p.connect (midi, "NOTE", modulator, "PITCH");
        p.connect (midi, "NOTE", carrier, "PITCH");
        p.connect (carrier, "OUT", linear, "L");
        p.connect (modulator, "OUT", linear, "CV");
        p.connect (linear, "L", squared, "L");
        p.connect (carrier, "OUT", squared, "CV");
        p.connect (linear, "L", output, "L");
        p.connect (squared, "L", output, "R");
        p.patch.patch.voices = 2;
        return p.patch.patch;
    };
    // A stepped CV on a filter's FREQ: runs of equal rows cross the spans, so a span starts on the cutoff
    // the row before left in its memo, also after the knob moves.
    const auto steppedCutoffPatch = []
    {
        test::NamedPatch p;
        const auto midi = p.add (kind::midi);
        const auto steps = p.add (kind::random, { { "rate", 30.0f }, { "amount", 0.8f } });
        const auto oscillator = p.add (kind::oscillator, { { "wave", 1.0f } });
        const auto filter = p.add (kind::filter, { { "cutoff", 900.0f }, { "resonance", 0.7f } });
        const auto output = p.add (kind::output, { { "level", -6.0f } });
        p.connect (midi, "NOTE", oscillator, "PITCH");
        p.connect (oscillator, "OUT", filter, "L");
        p.connect (steps, "STEP", filter, "FREQ");
        p.connect (filter, "L", output, "L");
        p.connect (filter, "R", output, "R");
        return p.patch.patch;
    };
    // The echo after the voices is mono: it reads the sum of the VCA's voices.
    const auto voicesIntoOneEcho = []
    {
        auto patch = makeDefaultInstrumentPatch();
        patch.voices = 3;
        return patch;
    };
    const std::pair<const char*, Patch> patches[] = {
        { "default instrument patch", makeDefaultInstrumentPatch() },
        { "default instrument patch at three voices", voicesIntoOneEcho() },
        { "stepped cutoff", steppedCutoffPatch() },
        { "three voices", voicePatch (false) },
        { "three voices through filters", voicePatch (true) },
        { "moving pitches", movingPitchPatch() },
        { "audio gains", audioGainPatch() },
    };
    const auto play = [] (const Patch& patch, bool displays)
    {
        GraphEngine e;
        e.prepareLocked (48000.0, patch);
        test::RenderHarness h;
        if (displays)
            h.withExchange();
        std::vector<float> out;
        for (int b = 0; b < 24; ++b)
        {
            h.midiIn.clear();
            if (b == 0)
                h.midiIn.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 5);
            if (b == 2)
                h.midiIn.addEvent (juce::MidiMessage::noteOn (1, 67, 0.6f), 100);
            if (b == 12)
                h.midiIn.addEvent (juce::MidiMessage::allNotesOff (1), 40);
            if (b == 6)
            {
                // New gains and pans glide: their ramps move for a while.
                auto changed = patch;
                for (auto& module : changed.modules)
                {
                    if (module.kind == kind::vca)
                        module.values[vcaModule::gain] = 0.2f;
                    if (module.kind == kind::output)
                        module.values[outputModule::pan] = -0.4f;
                    if (module.kind == kind::filter)
                        module.values[multimodeFilterModule::cutoff] = 2500.0f;
                    if (module.kind == kind::echo)
                    {
                        module.values[tapeEchoModule::mix] = 0.6f;
                        module.values[tapeEchoModule::time] = 0.25f;
                    }
                }
                e.applyPatch (changed, std::nullopt);
            }
            h.render (e, 256);
            for (int c = 0; c < 2; ++c)
                out.insert (out.end(), h.main.getReadPointer (c), h.main.getReadPointer (c) + 256);
        }
        return out;
    };
    for (const auto& [name, patch] : patches)
    {
        const auto hidden = play (patch, false);
        const auto shown = play (patch, true);
        ASSERT_EQ (hidden.size(), shown.size());
        EXPECT_NE (*std::max_element (hidden.begin(), hidden.end()), 0.0f) << name << " sounds";
        EXPECT_EQ (std::memcmp (hidden.data(), shown.data(), hidden.size() * sizeof (float)), 0) << name;
    }
}
// An open display sends a module to its per-sample arm; its sockets alone leave it to its block arm, which
// stores whole spans of its outputs. The socket meters read the same either way, on the outputs an arm moves
// and on those it leaves as they are, and so do the cables that read them.
TEST_F (BlockRendererTest, SocketMetersReadAlikeFromBlockArmsAndPerSampleArms)
{
    test::NamedPatch p;
    const auto midi = p.add (kind::midi);
    const auto lfo = p.add (kind::lfo, { { "rate", 5.0f }, { "depth", 0.6f } });
    const auto oscillator = p.add (kind::oscillator, { { "wave", 1.0f } });
    const auto envelope = p.add (kind::adsr, { { "attack", 0.004f }, { "release", 0.03f } });
    const auto filter = p.add (kind::filter, { { "cutoff", 1200.0f }, { "resonance", 0.6f } });
    const auto vca = p.add (kind::vca, { { "gain", 0.8f } });
    const auto echo = p.add (kind::echo);
    const auto output = p.add (kind::output, { { "level", -6.0f } });
    p.connect (midi, "NOTE", oscillator, "PITCH");
    p.connect (lfo, "MIX", oscillator, "FM");
    p.connect (lfo, "POS", oscillator, "PWM");
    p.connect (midi, "GATE", envelope, "GATE");
    p.connect (oscillator, "OUT", filter, "L");
    p.connect (filter, "L", vca, "L");
    p.connect (envelope, "ENV", vca, "CV");
    p.connect (lfo, "NEG", echo, "MIX");
    p.connect (vca, "L", echo, "L");
    p.connect (echo, "L", output, "L");
    p.connect (echo, "R", output, "R");
    p.patch.patch.voices = 3;
    const auto& patch = p.patch.patch;

    const auto play = [&] (int parts)
    {
        GraphEngine e;
        e.prepareLocked (48000.0, patch);
        test::RenderHarness h;
        auto& exchange = h.withExchange();
        std::array<VisibleModule, EngineDisplayExchange::slotCount> table {};
        size_t n = 0;
        for (const auto id : { midi, lfo, oscillator, envelope, filter, vca, echo, output })
        {
            table[n].moduleId = id;
            table[n].visibleParts = parts;
            table[n++].socketMask = ~0ull;
        }
        exchange.writeVisibleModules (table);
        exchange.editorOpen.store (true);

        std::vector<float> readings;
        for (int b = 0; b < 16; ++b)
        {
            h.midiIn.clear();
            if (b == 0)
                h.midiIn.addEvent (juce::MidiMessage::noteOn (1, 57, 0.8f), 7);
            if (b == 3)
                h.midiIn.addEvent (juce::MidiMessage::noteOn (1, 64, 0.5f), 90);
            if (b == 9)
                h.midiIn.addEvent (juce::MidiMessage::allNotesOff (1), 30);
            h.render (e, 256);
            for (int s = 0; s < EngineDisplayExchange::slotCount; ++s)
            {
                const auto& slot = exchange.slots[s];
                for (size_t o = 0; o < std::size (slot.outputRms); ++o)
                {
                    readings.push_back (slot.outputRms[o].load());
                    readings.push_back (slot.outputPeak[o].load());
                }
            }
            for (int c = 0; c < 2; ++c)
                readings.insert (readings.end(), h.main.getReadPointer (c), h.main.getReadPointer (c) + 256);
        }
        return readings;
    };
    const auto perSample = play (1);
    const auto blockArms = play (0);
    ASSERT_EQ (perSample.size(), blockArms.size());
    EXPECT_NE (*std::max_element (blockArms.begin(), blockArms.end()), 0.0f);
    for (size_t i = 0; i < perSample.size(); ++i)
        ASSERT_EQ (perSample[i], blockArms[i]) << "reading " << i;
}

// The LFO's block arm takes cabled AMT and OFFSET rows as its per-sample arm reads them, past the clamps too:
// another LFO moves the amount, the gate steps the offset.
TEST_F (BlockRendererTest, AnLfosCabledAmountAndOffsetSoundAlikeFromBothArms)
{
    test::NamedPatch p;
    const auto midi = p.add (kind::midi);
    const auto slowLfo = p.add (kind::lfo, { { "rate", 30.0f }, { "offset", 0.4f } });
    const auto lfo = p.add (kind::lfo, { { "rate", 220.0f }, { "depth", 0.6f }, { "offset", 0.3f } });
    const auto output = p.add (kind::output, { { "level", -6.0f } });
    p.connect (slowLfo, "MIX", lfo, "AMT");
    p.connect (midi, "GATE", lfo, "OFFSET");
    p.connect (lfo, "MIX", output, "L");
    p.connect (lfo, "NEG", output, "R");
    const auto& patch = p.patch.patch;

    const auto play = [&] (int parts)
    {
        GraphEngine e;
        e.prepareLocked (48000.0, patch);
        test::RenderHarness h;
        auto& exchange = h.withExchange();
        std::array<VisibleModule, EngineDisplayExchange::slotCount> table {};
        table[0].moduleId = lfo;
        table[0].visibleParts = parts;
        exchange.writeVisibleModules (table);
        exchange.editorOpen.store (true);
        std::vector<float> out;
        for (int b = 0; b < 8; ++b)
        {
            h.midiIn.clear();
            if (b == 2)
                h.midiIn.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 100);
            if (b == 5)
                h.midiIn.addEvent (juce::MidiMessage::noteOff (1, 60), 30);
            h.render (e, 256);
            for (int c = 0; c < 2; ++c)
                out.insert (out.end(), h.main.getReadPointer (c), h.main.getReadPointer (c) + 256);
        }
        return out;
    };
    const auto perSample = play (1);
    const auto blockArm = play (0);
    ASSERT_EQ (perSample.size(), blockArm.size());
    EXPECT_NE (*std::max_element (blockArm.begin(), blockArm.end()), 0.0f);
    for (size_t i = 0; i < perSample.size(); ++i)
        ASSERT_EQ (perSample[i], blockArm[i]) << "sample " << i;
}
} // namespace
} // namespace nodewharf
