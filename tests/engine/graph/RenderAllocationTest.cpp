#include "engine/graph/GraphEngine.h"

#include "document/DefaultPatches.h"
#include "engine/support/RenderHarness.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
TEST (RenderAllocation, NoAllocationWhileRenderingOrTakingOverAProgram)
{
    auto patch = makeDefaultInstrumentPatch();
    patch.voices = 4;

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int block : { 1, 64, 512 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (block) + " samples");
            GraphEngine engine;
            engine.prepareLocked (rate, patch);
            juce::AudioBuffer<float> audio (2, block);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);

            {
                const test::AllocationCounter counter;
                engine.renderBlock (audio, midi); // takes the first program
                engine.renderBlock (audio, midi);
                EXPECT_EQ (counter.count(), 0u);
            }

            auto edited = patch;
            edited.modules[2].values[0] = 700.0f;
            engine.applyPatch (edited, std::nullopt);
            {
                const test::AllocationCounter counter;
                engine.renderBlock (audio, midi); // takes the new program and retires the old one
                engine.renderBlock (audio, midi);
                EXPECT_EQ (counter.count(), 0u);
            }
            engine.collectRetiredRuntimes();
        }
}
// Everything a block can meet at once: MIDI input, a host transport, the effect edition's mix ramp, an open
// editor with display publishing and meters, a snapshot morph and a program swap in the middle of it.
TEST (RenderAllocation, NoAllocationWithDisplaysMidiAndAMorph)
{
    auto patch = makeDefaultInstrumentPatch();
    patch.voices = 4;

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int block : { 1, 64, 512 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (block) + " samples");
            GraphEngine engine;
            engine.prepareLocked (rate, patch);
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
            morphed.modules[2].values[0] = 3000.0f;
            SnapshotMorph morph;
            morph.morphTimeMs = 20.0f;
            morph.morphMasks[morphed.modules[2].id].set (0);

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
                for (int b = 0; b < 4; ++b)
                {
                    harness.transport.ppqPosition += 0.25;
                    harness.render (engine, block);
                }
                EXPECT_EQ (counter.count(), 0u);
            }
            engine.collectRetiredRuntimes();
        }
}
} // namespace
} // namespace nodewharf
