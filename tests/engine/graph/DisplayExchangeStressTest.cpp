/*
 * Runs the mailbox and the display exchange between two real threads. In the first test a spawned
 * thread writes numbered events and the test's own thread reads them. In the second a spawned
 * thread renders blocks while the test's thread reads what is published and sends requests and
 * patches the other way. The checked values can be worked out from an id, so a copy mixed from two
 * writes would not add up.
 */
#include "catalogue/entries/ToneIndexes.h"
#include "engine/graph/EngineDisplayExchange.h"
#include "engine/graph/GraphEngine.h"
#include "engine/graph/SequenceCounter.h"
#include "engine/support/RenderHarness.h"
#include "engine/support/TestPatches.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace nodewharf
{
namespace
{
// One writer thread and one reader thread on the lock-free channels between the user interface and the
// audio thread. In the thread-sanitizer build these prove the protocols free of data races; in the plain
// build they check that a reader never keeps a torn copy.

TEST (DisplayExchangeStress, MailboxReaderGetsWholeEventsInOrder)
{
    ControlMailbox mailbox;
    constexpr int32_t events = 20000;
    std::atomic<bool> done { false };
    std::thread writer (
        [&]
        {
            // Numbering starts at 1, because a module id of 0 is how the reader recognises an
            // empty mailbox.
            for (int32_t n = 1; n <= events; ++n)
                writeMailbox (mailbox, n, (uint32_t) n * 3, (uint64_t) n * 7);
            done.store (true);
        });

    int32_t last = 0;
    int received = 0;
    for (bool finished = false; ! finished;)
    {
        // Taken before the read, so that one more read follows the last write and the newest event
        // is still picked up.
        finished = done.load();
        const auto event = readMailbox (mailbox);
        if (event.moduleId == 0)
            continue;
        ++received;
        // Event 5, for example, has to carry 15 here and 35 as its token.
        ASSERT_EQ (event.value, event.moduleId * 3);
        ASSERT_EQ (event.instanceToken, (uint64_t) event.moduleId * 7);
        ASSERT_GT (event.moduleId, last) << "events arrive in order, each at most once";
        last = event.moduleId;
    }
    writer.join();
    EXPECT_EQ (last, events) << "the newest event is never lost";
    // Events may be overwritten before they are read, so the number received depends on timing and
    // only its being above zero is checked.
    EXPECT_GT (received, 0);
}

TEST (DisplayExchangeStress, CanvasReadsWhileTheRendererPublishes)
{
    test::TestPatch patch;
    const Kind kinds[] = { kind::vca, kind::filter, kind::stepSequencer, kind::output, kind::lfo };
    for (int m = 0; m < 20; ++m)
        patch.add (kinds[m % 5]);
    GraphEngine engine;
    engine.prepareLocked (48000.0, patch.patch);
    test::RenderHarness harness;
    auto& exchange = harness.withExchange();
    exchange.editorOpen.store (true);

    std::atomic<bool> reading { true };
    std::thread audio (
        [&]
        {
            // Renders at least 600 blocks and goes on until the reader is done, so the reads
            // overlap with writing. The block length cycles through 32, 33 and 34.
            for (int block = 0; block < 600 || reading.load(); ++block)
                harness.render (engine, 32 + block % 3);
        });

    std::array<VisibleModule, EngineDisplayExchange::slotCount> visible {};
    std::array<ValueReport, EngineDisplayExchange::slotCount> reports;
    DisplayFrame frame;
    GrainPart grains;
    std::array<float, ScopeBuffer::capacity> scope {};
    int wholeFrames = 0;
    const auto checkFrame = [&] (int s)
    {
        // A slot that gave no frame, or one without a module, is passed over; only the others
        // count as whole frames.
        if (! exchange.readFrame (s, frame) || frame.moduleId == 0)
            return;
        ++wholeFrames;
        const auto id = frame.moduleId.load();
        EXPECT_EQ (frame.instanceToken.load(), 1000u + (uint64_t) id);
        // Modules were added in the order of the list, with ids from 1, so id 7 is kinds[6 % 5], a
        // filter.
        EXPECT_EQ (frame.kind.load(), kinds[(id - 1) % 5]);
    };
    for (int round = 0; round < 400; ++round)
    {
        for (int s = 0; s < 20; ++s)
        {
            checkFrame (s);
            exchange.readGrainPart (s, grains);
            auto& ring = exchange.analysisRings[s];
            // The samples are copied for the sake of the concurrent access and their values aren't
            // checked.
            readSequenced (ring.sequence,
                           [&]
                           {
                               for (int i = 0; i < ScopeBuffer::capacity; ++i)
                                   scope[(size_t) i] = ring.samples[i];
                           });
            exchange.slots[s].meterRequestMask.store ((uint64_t) round & 3u, std::memory_order_relaxed);
        }
        exchange.readValueReports (reports);

        // Fills the first 20 entries with ids 1 to 20 and changes them each round; the rest stay
        // as they were initialised.
        for (int s = 0; s < 20; ++s)
            visible[(size_t) s] = { s + 1, round % 2 == 0 ? 3 : 1, (uint64_t) round };
        exchange.writeVisibleModules (visible);

        // Every 25th round, 16 times in all, a patch is applied while the other thread is
        // rendering, and retired runtimes are collected on this thread.
        if (round % 25 == 0)
        {
            patch.module (2).values[multimodeFilterModule::cutoff] = 300.0f + (float) round; // a filter
            engine.applyPatch (patch.patch, std::nullopt);
            engine.collectRetiredRuntimes();
        }
        std::this_thread::yield();
    }
    // The flag must be cleared before the join, as the audio loop doesn't end while it is set. The
    // last collection waits until that thread is gone.
    reading.store (false);
    audio.join();
    engine.collectRetiredRuntimes();
    checkFrame (0); // with the writer gone every read is whole
    EXPECT_GT (wholeFrames, 0);
}
} // namespace
} // namespace nodewharf
