#include "engine/graph/GraphEngine.h"

#include "catalogue/entries/ToneIndexes.h"
#include "document/DefaultPatches.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace nodewharf
{
namespace
{
// One thread edits and frees programs while another renders, as the message and audio threads do. Run
// under the thread-sanitizer build it checks the exchange; in the plain build it checks that nothing is
// lost or freed twice.
TEST (EngineStress, EditingWhileRendering)
{
    auto patch = makeDefaultInstrumentPatch();
    GraphEngine engine;
    engine.prepareLocked (48000.0, patch);

    std::atomic<bool> editing { true };
    std::atomic<int> blocks { 0 };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 32);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            while (editing.load() || blocks.load() < 200)
            {
                engine.renderBlock (buffer, midi);
                blocks.fetch_add (1);
                std::this_thread::yield();
            }
        });

    for (int edit = 0; edit < 400; ++edit)
    {
        patch.modules[2].values[multimodeFilterModule::cutoff] = 200.0f + (float) edit; // the filter's
        patch.modules[3].bypassed = (edit % 7) == 0;
        engine.applyPatch (patch, std::nullopt);
        if (edit % 3 == 0)
            engine.collectRetiredRuntimes();
        std::this_thread::yield();
    }
    editing.store (false);
    audio.join();

    engine.collectRetiredRuntimes();
    EXPECT_GE (blocks.load(), 200);
}
} // namespace
} // namespace nodewharf
