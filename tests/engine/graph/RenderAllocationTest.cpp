#include "engine/graph/GraphEngine.h"

#include "assets/SampleData.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/DefaultPatches.h"
#include "engine/kinds/SoundingKinds.h"
#include "engine/support/EngineProbe.h"
#include "engine/support/RenderHarness.h"
#include "engine/support/TestPatches.h"
#include "support/AllocationCounter.h"
#include "support/TestPluginFormat.h"

#include "assets/AssetTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace nodewharf
{
namespace
{
/** The default instrument patch with every source, note and host-audio module added and wired: noise
    phase-modulates the wavetable oscillator, MIDI In syncs it and drives the others' pitch through MIDI
    Transpose, and everything ends in a multi-out, with the inputs feeding the output's level and a Host
    module that plays `hosted` with MIDI In's pitch and gate and a CV-driven parameter. The simple oscillator
    also feeds every mixer, the signal tools and the two delays in a chain, and MIDI In's gate triggers a
    DAHD envelope. Every other sounding kind is added beside them, and the visualizer. */
Patch playingPatch (const std::shared_ptr<HostedPlugin>& hosted)
{
    test::TestPatch patch;
    patch.patch = makeDefaultInstrumentPatch();
    patch.patch.voices = 4;
    const auto next = [&patch] (Kind k)
    {
        int32_t id = 0;
        for (const auto& m : patch.patch.modules)
            id = std::max (id, m.id);
        const auto added = patch.add (k);
        patch.module (added).id = id + 1;
        return id + 1;
    };
    const auto midi = next (kind::midi);
    const auto transpose = next (kind::midiTranspose);
    const auto noise = next (kind::noise);
    const auto simple = next (kind::simpleOscillator);
    const auto complex = next (kind::complexOscillator);
    const auto wavetable = next (kind::wavetableOscillator);
    const auto mpe = next (kind::mpeControls);
    const auto input = next (kind::audioInput);
    const auto sidechain = next (kind::sidechainInput);
    const auto host = next (kind::host);
    const auto multi = next (kind::multiOut);
    const auto output = next (kind::output);
    patch.connect (midi, midiInModule::note, transpose, midiTransposeModule::note);
    patch.connect (transpose, midiTransposeModule::noteOut, simple, simpleOscillatorModule::pitch);
    patch.connect (transpose, midiTransposeModule::noteOut, complex, complexOscillatorModule::pitch);
    patch.connect (midi, midiInModule::note, wavetable, wavetableOscillatorModule::pitch);
    patch.connect (midi, midiInModule::gate, wavetable, wavetableOscillatorModule::sync);
    patch.connect (noise, noiseModule::out, wavetable, wavetableOscillatorModule::pm);
    patch.connect (noise, noiseModule::out, simple, simpleOscillatorModule::pm);
    patch.connect (mpe, mpeControlsModule::strike, complex, complexOscillatorModule::foldCv);
    // The four shapes into the main pair and the pair of output 2.
    for (int shape = 0; shape < simpleOscillatorModule::shapeCount; ++shape)
        patch.connect (simple, shape, multi, shape);
    patch.connect (complex, complexOscillatorModule::out, multi, multiOutModule::busLeft (2));
    patch.connect (wavetable, wavetableOscillatorModule::out, host, hostModule::left);
    patch.connect (input, audioInputModule::leftOut, host, hostModule::right);
    patch.module (host).hostedPlugin = hosted;
    patch.module (host).hostBufferSize = 32;
    patch.module (host).hostCvAssignments["gain"] = { 0, true };
    patch.connect (midi, midiInModule::note, host, hostModule::pitch);
    patch.connect (midi, midiInModule::gate, host, hostModule::gate);
    patch.connect (noise, noiseModule::out, host, hostModule::cvInput (0));
    patch.connect (host, hostModule::leftOut, output, outputModule::left);
    patch.connect (host, hostModule::rightOut, output, outputModule::right);
    patch.connect (sidechain, sidechainInputModule::leftOut, output, outputModule::levelCv);

    const auto dahd = next (kind::ahd);
    patch.connect (midi, midiInModule::gate, dahd, dahdModule::trigger);
    // Into each module's first input.
    for (const Kind k :
         { kind::mixer, kind::quadMixer, kind::stereoMixer, kind::stereoQuadMixer, kind::cvMixer,
           kind::xyMixer, kind::passiveMixer, kind::signalMath, kind::rectifier })
        patch.connect (simple, simpleOscillatorModule::sine, next (k), 0);
    const auto feedback = next (kind::feedbackDelay);
    const auto digital = next (kind::digitalDelay);
    patch.connect (simple, simpleOscillatorModule::sine, feedback, feedbackDelayModule::left);
    patch.connect (feedback, feedbackDelayModule::leftOut, digital, digitalDelayModule::left);
    patch.connect (dahd, dahdModule::envelope, digital, digitalDelayModule::right);

    // The sample player and the granular oscillator with a sample: the player looped and read fast through
    // its sinc path, the oscillator with its longest grains at its highest density.
    auto tone = std::make_shared<SampleData>();
    tone->sampleRate = 44100.0;
    tone->audio.setSize (2, 4410);
    for (int n = 0; n < tone->audio.getNumSamples(); ++n)
        for (int c = 0; c < 2; ++c)
            tone->audio.setSample (c, n, 0.5f * (float) std::sin (0.0628 * (c + 1) * n));
    buildSampleOctaves (*tone);
    const auto player = next (kind::samplePlayer);
    patch.module (player).sample = tone;
    patch.module (player).values[samplePlayerModule::mode] = 1.0f;
    patch.module (player).values[samplePlayerModule::tune] = 19.0f;
    patch.connect (transpose, midiTransposeModule::noteOut, player, samplePlayerModule::pitch);
    const auto grains = next (kind::granularOscillator);
    patch.module (grains).sample = tone;
    patch.module (grains).values[granularOscillatorModule::density] = 100.0f;
    patch.module (grains).values[granularOscillatorModule::size] = 200.0f;
    patch.connect (transpose, midiTransposeModule::noteOut, grains, granularOscillatorModule::pitch);

    // MIDI Out plays the held notes into the MIDI output.
    const auto midiOut = next (kind::midiOut);
    patch.connect (midi, midiInModule::note, midiOut, midiOutModule::pitch);
    patch.connect (midi, midiInModule::gate, midiOut, midiOutModule::gate);

    // A kind that starts to sound plays here too, its first input fed when it processes one.
    for (const auto& sounding : soundingKinds)
        if (std::none_of (patch.patch.modules.begin(), patch.patch.modules.end(),
                          [&] (const ModuleRecord& m) { return m.kind == sounding.kind; }))
        {
            const auto added = next (sounding.kind);
            if (sounding.processesInput)
                patch.connect (simple, simpleOscillatorModule::sine, added, 0);
        }
    // The visualizer, which makes no signal, captures the oscillator while its face is shown.
    patch.connect (simple, simpleOscillatorModule::sine, next (kind::visualizer),
                   visualizerModule::channelInput (0));
    return patch.patch;
}

/** Message thread: presses the first pad or button of every pads and gate-buttons module and throws every
    bounce pad's puck, for the next blocks to take. */
void postGestures (GraphEngine& engine, const Patch& patch)
{
    for (const auto& m : patch.modules)
        if (m.kind == kind::bouncePad)
            engine.postBouncePadGesture (m.id, m.instanceToken, { 0.5f, 0.5f, 3.0f, -2.0f, 0 });
        else
            engine.setPadGate (m.id, 0, true, std::nullopt);
}

/** A plug-in for the patch's Host module, loaded once an engine asks for it. */
struct HostedEffect
{
    HostedEffect()
    {
        test::TestPluginSpec spec;
        spec.latency = 7;
        spec.parameters = { { "gain", "Gain" } };
        plugin = std::make_shared<HostedPlugin> (plugins.list ("effect", spec));
    }

    /** Message thread: lets the plug-in load and the engine compile with its latency. */
    void load (GraphEngine& engine) const
    {
        test::pumpMessagesUntil ([this] { return plugin->isInstancePublished(); });
        EXPECT_TRUE (plugin->isInstancePublished());
        engine.refreshHostedPlugins (false);
    }

    test::TestPluginScope plugins;
    std::shared_ptr<HostedPlugin> plugin;
};

TEST (RenderAllocation, NoAllocationWhileRenderingOrTakingOverAProgram)
{
    const HostedEffect hosted;
    const auto patch = playingPatch (hosted.plugin);

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int block : { 1, 64, 512 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (block) + " samples");
            GraphEngine engine;
            engine.prepareLocked (rate, patch);
            hosted.load (engine);
            postGestures (engine, patch);
            juce::AudioBuffer<float> audio (2, block);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);

            // Enough blocks for the Host module's plug-in to play two of its own.
            const auto blocks = std::max (2, 64 / block);
            {
                const test::AllocationCounter counter;
                for (int b = 0; b < blocks; ++b)
                    engine.renderBlock (audio, midi); // the first takes the program
                EXPECT_EQ (counter.count(), 0u);
            }
            ASSERT_EQ (test::evaluationOrder (engine.getCurrentGraph()).size(), patch.modules.size());
            EXPECT_GE (hosted.plugins.lab().latest()->processCount.load(), 2);

            auto edited = patch;
            edited.modules[2].values[multimodeFilterModule::cutoff] = 700.0f; // the default patch's filter
            // A new quality mode makes the shifter a new state; a new body reuses the resonator's lines.
            for (auto& module : edited.modules)
                if (module.kind == kind::pitchShifter)
                    module.values[pitchShifterModule::mode] = 2.0f;
                else if (module.kind == kind::resonator)
                    module.values[resonatorModule::material] = 6.0f;
            engine.applyPatch (edited, std::nullopt);
            {
                const test::AllocationCounter counter;
                for (int b = 0; b < blocks; ++b)
                    engine.renderBlock (audio, midi); // the first takes the new program, retiring the old
                EXPECT_EQ (counter.count(), 0u);
            }
            engine.collectRetiredRuntimes();
        }
}
// Everything a block can meet at once: MIDI input, a host transport, the effect edition's mix ramp, an open
// editor with display publishing and meters, a snapshot morph and a program swap in the middle of it.
TEST (RenderAllocation, NoAllocationWithDisplaysMidiAndAMorph)
{
    const HostedEffect hosted;
    const auto patch = playingPatch (hosted.plugin);

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int block : { 1, 64, 512 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (block) + " samples");
            GraphEngine engine;
            engine.prepareLocked (rate, patch);
            hosted.load (engine);
            postGestures (engine, patch);
            test::RenderHarness harness;
            auto& exchange = harness.withExchange();
            exchange.editorOpen.store (true);
            std::array<VisibleModule, EngineDisplayExchange::slotCount> visible {};
            for (size_t m = 0; m < patch.modules.size(); ++m)
                visible[m] = { patch.modules[m].id, 0x3FF, ~0ull };
            exchange.writeVisibleModules (visible);
            harness.useInput();
            juce::SmoothedValue<float> mix (1.0f);
            harness.io.mixRamp = &mix;
            harness.transport.followHost = harness.transport.ppqValid = true;
            harness.midiIn.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
            harness.midiIn.addEvent (juce::MidiMessage::pitchWheel (1, 9000), block - 1);

            auto morphed = patch;
            morphed.modules[2].values[multimodeFilterModule::cutoff] = 3000.0f;
            SnapshotMorph morph;
            morph.morphTimeMs = 20.0f;
            morph.morphMasks[morphed.modules[2].id].set (multimodeFilterModule::cutoff);
            auto& lastOutput = *std::find_if (morphed.modules.rbegin(), morphed.modules.rend(),
                                              [] (const ModuleRecord& m) { return m.kind == kind::output; });
            lastOutput.values[outputModule::level] = -12.0f;
            morph.morphMasks[lastOutput.id].set (outputModule::level);
            // The room crossfades to the designs of a smaller room, the springs glide to a shorter length.
            for (auto& m : morphed.modules)
                if (m.kind == kind::roomReverb || m.kind == kind::springReverb)
                {
                    const bool room = m.kind == kind::roomReverb;
                    const auto size =
                        room ? (size_t) roomReverbModule::size : (size_t) springReverbModule::length;
                    m.values[size] = room ? 4.0f : 14.0f;
                    morph.morphMasks[m.id].set (size);
                }

            {
                const test::AllocationCounter counter;
                harness.render (engine, block); // takes the first program
                engine.pendingPitchWheel.store (100);
                engine.pendingModWheel.store (64);
                harness.render (engine, block);
                EXPECT_EQ (counter.count(), 0u);
            }
            engine.applyPatch (morphed, morph);
            {
                const test::AllocationCounter counter;
                for (int b = 0; b < std::max (4, 64 / block); ++b)
                {
                    harness.transport.ppqPosition += 0.25;
                    harness.render (engine, block);
                }
                EXPECT_EQ (counter.count(), 0u);
                EXPECT_GE (hosted.plugins.lab().latest()->processCount.load(), 2);
            }
            const auto room =
                std::find_if (morphed.modules.begin(), morphed.modules.end(),
                              [] (const ModuleRecord& m) { return m.kind == kind::roomReverb; });
            const auto* roomRecord = test::findEntry (engine.getCurrentGraph(), room->id, 0);
            ASSERT_NE (roomRecord, nullptr);
            EXPECT_LT (roomRecord->processingState->reverbs.roomReverb->roomParameters[0], 7.0f)
                << "the room took a new design";
            engine.collectRetiredRuntimes();
        }
}

// A tap echo asked for a longer time than its history holds has its pool thread allocate the blocks; the
// audio thread only asks. At 32 s its sixteen taps reach 152 s, past the 87 s at 48 kHz made up front.
TEST (RenderAllocation, NoAllocationWhileATapEchoAsksForALongerTime)
{
    test::TestPatch patch;
    const auto source = patch.add (kind::simpleOscillator);
    const auto echo = patch.add (kind::tapEcho);
    const auto output = patch.add (kind::output);
    patch.connect (source, simpleOscillatorModule::sine, echo, tapEchoModule::left);
    patch.connect (echo, tapEchoModule::leftOut, output, outputModule::left);
    patch.patch.bpm = 60.0f;
    GraphEngine engine;
    engine.prepareLocked (48000.0, patch.patch);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    engine.renderBlock (audio, midi);

    auto& values = patch.module (echo).values;
    values[tapEchoModule::sync] = 1.0f;
    values[tapEchoModule::division] = 0.0f; // the longest division
    engine.applyPatch (patch.patch, std::nullopt);
    {
        const test::AllocationCounter counter;
        for (int b = 0; b < 64; ++b)
            engine.renderBlock (audio, midi);
        EXPECT_EQ (counter.count(), 0u);
    }
    const auto* record = test::findEntry (engine.getCurrentGraph(), echo);
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->delays.tapEchoSettings.time, 32.0f) << "the longest time, against 0.375 s before";
    engine.collectRetiredRuntimes();
}
} // namespace
// A 50 MiB sample file decoded and given to a sample player while the audio thread plays: the read, the
// decode and the compile stay on this thread, and the audio thread only takes the new program.
TEST (RenderAllocation, NoAllocationWhileA50MiBSampleIsLoaded)
{
    test::TestPatch patch;
    const auto midi = patch.add (kind::midi);
    const auto player = patch.add (kind::samplePlayer);
    const auto output = patch.add (kind::output);
    patch.connect (midi, midiInModule::gate, player, samplePlayerModule::trigger);
    patch.connect (player, samplePlayerModule::leftOut, output, outputModule::left);
    GraphEngine engine;
    engine.prepareLocked (48000.0, patch.patch);

    const test::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Long.wav");
    constexpr int frames = 50 * 1024 * 1024 / 4; // mono 32-bit float
    const auto wav = test::makeFloatWav (test::sineCycles (frames, frames / 100.0, 0.5f));
    ASSERT_TRUE (file.replaceWithData (wav.getData(), wav.getSize()));

    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };
    size_t allocations = 0;
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer events;
            events.ensureSize (64);
            const test::AllocationCounter counter;
            while (! done.load())
            {
                events.clear();
                if (blocks.load() == 0)
                    events.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
                engine.renderBlock (buffer, events);
                blocks.fetch_add (1);
                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }
            allocations = counter.count();
        });

    while (blocks.load() == 0)
        std::this_thread::yield();
    const auto beforeRead = blocks.load();
    SampleDataPtr sample;
    EXPECT_EQ (loadSampleFile (file, sample, true), "");
    EXPECT_GT (blocks.load(), beforeRead) << "the audio thread went on playing while the file was read";
    EXPECT_EQ (sample != nullptr ? sample->audio.getNumSamples() : 0, frames);
    patch.module (player).sample = sample;
    engine.applyPatch (patch.patch, std::nullopt);
    const auto applied = blocks.load();
    while (blocks.load() < applied + 32)
        std::this_thread::yield();
    done.store (true);
    audio.join();

    EXPECT_EQ (allocations, 0u);
    engine.collectRetiredRuntimes();
}
} // namespace nodewharf
