/*
 * Renders small patches and checks what the engine leaves in the display exchange for an editor to
 * read. The tests play the editor's part themselves: they write the table of visible modules, set
 * the open flag and request meters. The engine answers during a render, so each change is followed
 * by one before the exchange is read. Several tests first plant a stale value there, to tell a
 * field that was cleared from one that was never written.
 */
#include "catalogue/entries/ToneIndexes.h"
#include "engine/graph/CompiledGraph.h"
#include "engine/graph/GraphEngine.h"
#include "engine/runtime/ModuleRuntime.h"
#include "engine/support/EngineProbe.h"
#include "engine/support/RenderHarness.h"
#include "engine/support/TestPatches.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
class DisplayPublishingTest : public ::testing::Test
{
protected:
    GraphEngine engine;
    test::RenderHarness harness;
    // Taken from the harness, so it must be declared after it: members are initialised in the
    // order of their declaration.
    EngineDisplayExchange& exchange = harness.withExchange();
    test::TestPatch patch;

    // Call it once the patch has its modules; later changes to `patch` reach the engine through
    // applyPatch.
    void prepare() { engine.prepareLocked (48000.0, patch.patch); }

    // Opens the editor with just these modules listed. Unused entries stay zero, and id 0 means
    // empty. The third value of an entry is its mask of metered outputs, bit 0 for output 0. At
    // most slotCount entries fit. The flag stays set until a test clears it.
    void showOnly (std::initializer_list<VisibleModule> entries)
    {
        std::array<VisibleModule, EngineDisplayExchange::slotCount> table {};
        size_t n = 0;
        for (const auto& e : entries)
            table[n++] = e;
        exchange.writeVisibleModules (table);
        exchange.editorOpen.store (true);
    }
};

TEST_F (DisplayPublishingTest, SlotsFollowTheProgramAndTrailingSlotsAreEmptied)
{
    for (int m = 0; m < 8; ++m)
        patch.add (kind::vca);
    prepare();
    harness.render (engine, 32);
    for (int s = 0; s < 8; ++s)
        EXPECT_NE (exchange.slots[s].moduleId.load(), 0) << s;
    EXPECT_EQ (exchange.slots[8].moduleId.load(), 0);
    // Gives ring 6 a source for module id 7 by hand, so there is something to clear once the patch
    // is cut to five modules.
    exchange.analysisRings[6].setSource (7, this, 1007);
    exchange.analysisRings[6].publish();

    // Drops the last three modules. Slots 5 to 7 held ids after the first render and must now be
    // reset to 0, not merely left alone.
    patch.patch.modules.resize (5);
    engine.applyPatch (patch.patch, std::nullopt);
    harness.render (engine, 32);
    for (int s = 0; s < 5; ++s)
        EXPECT_NE (exchange.slots[s].moduleId.load(), 0) << s;
    for (int s = 5; s < 8; ++s)
        EXPECT_EQ (exchange.slots[s].moduleId.load(), 0) << s;
    EXPECT_FALSE (exchange.analysisRings[6].hasSource (7, std::nullopt)) << "a gone module's ring is cleared";
    // The sequence is odd while a frame is being written and even once it is complete, so an odd
    // count here would mean an unfinished write.
    EXPECT_EQ (exchange.frameSequence.load() % 2, 0) << "every bracket is closed";
}

TEST_F (DisplayPublishingTest, HeaderAndDisplayRequestFromTheVisibleModules)
{
    const auto shown = patch.add (kind::vca);
    const auto hidden = patch.add (kind::vca);
    prepare();
    showOnly ({ { shown, 1, 0 } });
    harness.render (engine, 32);

    DisplayFrame frame;
    ASSERT_TRUE (exchange.readFrame (0, frame));
    EXPECT_EQ (frame.moduleId, shown);
    EXPECT_EQ (frame.kind, kind::vca);
    EXPECT_EQ (frame.instanceToken, 1000u + (uint64_t) shown);
    EXPECT_EQ (frame.displayRequested, 1);
    EXPECT_EQ (frame.voiceCount, 1);
    ASSERT_TRUE (exchange.readFrame (1, frame));
    EXPECT_EQ (frame.moduleId, hidden);
    EXPECT_EQ (frame.displayRequested, 0) << "an open editor that does not list the module hides it";

    // The table still lists just the first module, but it stops counting once the flag is cleared.
    exchange.editorOpen.store (false);
    harness.render (engine, 32);
    ASSERT_TRUE (exchange.readFrame (1, frame));
    EXPECT_EQ (frame.displayRequested, 1) << "without an open editor every module counts as shown";
}

// The canvas writes its table sorted by module id with the empty entries first; a table listing its modules
// first is read alike.
TEST_F (DisplayPublishingTest, TheVisibleModulesAreFoundWhereverTheEmptyEntriesLie)
{
    const auto first = patch.add (kind::vca);
    patch.add (kind::vca);
    const auto last = patch.add (kind::vca);
    prepare();
    for (const bool emptyFirst : { true, false })
    {
        SCOPED_TRACE (emptyFirst ? "empty entries first" : "listed modules first");
        std::array<VisibleModule, EngineDisplayExchange::slotCount> table {};
        // Two entries are used, so they take either the last two places or the first two. Their
        // ids ascend both times, and the module left out has an id between them: a lookup that
        // merely compared against the lowest and highest listed id would wrongly show slot 1.
        const size_t at = emptyFirst ? table.size() - 2 : 0;
        table[at] = { first, 1, 0 };
        table[at + 1] = { last, 1, 0 };
        exchange.writeVisibleModules (table);
        exchange.editorOpen.store (true);
        harness.render (engine, 32);
        for (const auto& [slot, requested] : { std::pair { 0, 1 }, std::pair { 1, 0 }, std::pair { 2, 1 } })
        {
            DisplayFrame frame;
            ASSERT_TRUE (exchange.readFrame (slot, frame));
            EXPECT_EQ (frame.displayRequested, requested) << "module " << frame.moduleId;
        }
    }
}

TEST_F (DisplayPublishingTest, AMeterThatStopsIsZeroedInTheNextBlock)
{
    const auto id = patch.add (kind::vca);
    prepare();
    showOnly ({ { id, 1, 1ull << 0 } });
    harness.render (engine, 32);
    // Nothing feeds the VCA, so its meters would read 0 anyway; the planted values make the
    // clearing visible.
    exchange.slots[0].outputRms[0] = 0.5f; // as if it had been loud
    exchange.slots[0].outputPeak[0] = 0.5f;
    EXPECT_EQ (exchange.slots[0].meteredMask.load(), 1u);

    // The request moves from output 0 to output 1, so the metered mask goes from 1 to 2 and output
    // 0's readings must not linger.
    showOnly ({ { id, 1, 1ull << 1 } });
    harness.render (engine, 32);
    EXPECT_EQ (exchange.slots[0].outputRms[0], 0.0f);
    EXPECT_EQ (exchange.slots[0].outputPeak[0], 0.0f);
    EXPECT_EQ (exchange.slots[0].meteredMask.load(), 2u);
}

TEST_F (DisplayPublishingTest, AMeterRequestCountsOnlyWhileTheSlotKeepsItsModule)
{
    const auto id = patch.add (kind::vca);
    prepare();
    showOnly ({ { id, 1, 0 } });
    harness.render (engine, 32);
    // A second way to ask for a meter: the table entry's own mask is 0, so the metered bit comes
    // from this request alone.
    exchange.slots[0].meterRequestMask.store (1);
    harness.render (engine, 32);
    EXPECT_EQ (exchange.slots[0].meteredMask.load(), 1u);

    // The id stays and the token changes, which makes it another module to the engine. It is still
    // listed as visible, so the request is not dropped for being hidden.
    patch.module (id).instanceToken = 5555;
    engine.applyPatch (patch.patch, std::nullopt);
    showOnly ({ { id, 1, 0 } });
    harness.render (engine, 32);
    EXPECT_EQ (exchange.slots[0].meterRequestMask.load(), 0u) << "a new module in the slot drops the request";
}

TEST_F (DisplayPublishingTest, ValueReportsAfterAProgramSwap)
{
    const auto sequencer = patch.add (kind::stepSequencer);
    prepare();
    // A stale entry beyond the single sequencer, planted before the first render, which is the one
    // that takes up the new program.
    exchange.valueReports[3].moduleId = 99;
    harness.render (engine, 32);

    std::array<ValueReport, EngineDisplayExchange::slotCount> reports;
    ASSERT_TRUE (exchange.readValueReports (reports));
    EXPECT_EQ (reports[0].moduleId, sequencer);
    EXPECT_EQ (reports[3].moduleId, 0) << "entries past the sequencers are emptied";
}

TEST_F (DisplayPublishingTest, ARunningMorphIsShownAndAFinishedOneCleared)
{
    const auto id = patch.add (kind::filter);
    prepare();
    harness.render (engine, 16);

    patch.module (id).values[multimodeFilterModule::cutoff] = 5000.0f;
    SnapshotMorph morph;
    // 10 ms are 480 samples, or 30 blocks of 16. The word is read after the first block, while the
    // morph runs, and again after 32 blocks, 512 samples, when it is over.
    morph.morphTimeMs = 10.0f;
    morph.toSlot = 2;
    morph.morphMasks[id].set (0);
    engine.applyPatch (patch.patch, morph);
    harness.render (engine, 16);
    EXPECT_NE (exchange.transitionWord.load(), 0u);

    for (int b = 0; b < 31; ++b)
        harness.render (engine, 16);
    EXPECT_EQ (exchange.transitionWord.load(), 0u);
}
TEST_F (DisplayPublishingTest, GrainsArePublishedAtTwiceTheFrameRate)
{
    const auto id = patch.add (kind::granularFx);
    prepare();
    // The test feeds the effect's state directly, so it needs the very state that the engine's
    // current graph renders with.
    auto* state = test::findEntry (engine.getLatestGraph(), id)->processingState.get();
    ASSERT_NE (state->samples.granularFx, nullptr);
    auto& fx = *state->samples.granularFx;
    const FxGrainParameters p;

    std::vector<int> publishedAt;
    // 17 blocks of 100 samples: the first render publishes at once, then every eighth one does.
    // The last block is itself a publication, so the part read below matches the state of `fx`,
    // which is not ticked again.
    for (int block = 0; block <= 16; ++block)
    {
        for (int i = 0; i < 100; ++i) // the effect's arm, standing in until it is written
            granularFxTick (fx, 0.5f, 0.5f, 100.0f, 0.0f, 1.0f, false, p);
        // The sequence is compared around the render alone, so a change can be put down to this
        // block.
        const auto before = exchange.slots[0].grainSequence.load();
        harness.render (engine, 100);
        if (exchange.slots[0].grainSequence.load() != before)
            publishedAt.push_back (block);
    }
    // 48000 / (2 x 30 frames per second) = 800 samples between publications at render quality 1.
    EXPECT_EQ (publishedAt, (std::vector<int> { 0, 8, 16 }));

    GrainPart part;
    ASSERT_TRUE (exchange.readGrainPart (0, part));
    EXPECT_EQ (part.grainModuleId, id);
    EXPECT_EQ (part.grainSource, fx.grainCount);
    // The part carries at most 64 grains, while grainSource keeps the full number: 80 grains would
    // give 80 there and 64 here.
    EXPECT_EQ (part.grainCount, std::min (fx.grainCount, 64));
    EXPECT_EQ (part.grainWindow[2], 250.0f);
    EXPECT_GT (part.peaks[127], 0) << "the newest input is loud";
    EXPECT_GT (part.grainLevel, 0.0f);
}
} // namespace
} // namespace nodewharf
