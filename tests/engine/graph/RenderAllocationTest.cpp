#include "engine/graph/GraphEngine.h"

#include "document/DefaultPatches.h"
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
} // namespace
} // namespace nodewharf
