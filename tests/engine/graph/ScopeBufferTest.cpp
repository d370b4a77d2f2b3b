/*
 * Checks the ring that carries scope samples from a writer to a reader, and the grain part of a
 * display slot. A write names its source, pushes samples and publishes, which brings the published
 * count and index up to date and closes the write. The sequence number goes up by 2 for a finished
 * write, so the tests can tell a real write from a call that left everything alone. One test runs
 * a writer thread against a reader to show that the copies it accepts hold whole blocks; the
 * others work from a single thread and inspect the fields directly.
 */
#include "engine/graph/DisplaySlot.h"
#include "engine/graph/ScopeBuffer.h"
#include "engine/graph/SequenceCounter.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using namespace nodewharf;

namespace
{
// Only the addresses of these two are used, as two distinct owners; their values are never read.
int ownerA, ownerB;

// Runs one full write in the order the ring needs: source, samples, publish. Calling it again with
// the same three identifiers appends to the ring, while a change in one of them empties it first.
void writeBlock (ScopeBuffer& ring, int32_t moduleId, const void* owner, uint64_t token, int samples,
                 float value)
{
    ring.setSource (moduleId, owner, token);
    for (int i = 0; i < samples; ++i)
        ring.push (value);
    ring.publish();
}
} // namespace

TEST (ScopeBuffer, KeepsTheNewest2048Samples)
{
    auto ring = std::make_unique<ScopeBuffer>();
    writeBlock (*ring, 3, &ownerA, 30, 3000, 0.5f);
    EXPECT_EQ (ring->count, 2048);
    // The index wraps at the capacity: 3000 - 2048 = 952, which is also where the oldest kept
    // sample lies.
    EXPECT_EQ (ring->writeIndex, 952);
    EXPECT_EQ (ring->publishedCount, 2048);
    EXPECT_EQ (ring->publishedWriteIndex, 952);
    EXPECT_FALSE (isSequenceWriting (ring->sequence.load())) << "publish closes the write";
}

TEST (ScopeBuffer, ANewSourceEmptiesTheRing)
{
    struct Case
    {
        const char* what;
        int32_t moduleId;
        const void* owner;
        uint64_t token;
        // Both writes push 10 samples, so 20 means the first block survived and 10 means it was
        // dropped.
        int32_t countAfter;
    };
    const Case cases[] = {
        { "same source keeps the samples", 3, &ownerA, 30, 20 },
        { "another module", 4, &ownerA, 30, 10 },
        { "another state object", 3, &ownerB, 30, 10 },
        { "another instance", 3, &ownerA, 31, 10 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto ring = std::make_unique<ScopeBuffer>();
        writeBlock (*ring, 3, &ownerA, 30, 10, 1.0f);
        writeBlock (*ring, c.moduleId, c.owner, c.token, 10, 1.0f);
        EXPECT_EQ (ring->publishedCount, c.countAfter);
        EXPECT_TRUE (ring->hasSource (c.moduleId, c.token));
    }
}

TEST (ScopeBuffer, APushFromAnotherWriterRestartsTheRing)
{
    auto ring = std::make_unique<ScopeBuffer>();
    ring->setSource (3, &ownerA, 30);
    ring->pushFromSource (1.0f, &ownerA);
    ring->pushFromSource (1.0f, &ownerA);
    EXPECT_EQ (ring->count, 2);

    // The push itself notices the new owner, with no setSource before it. The two samples of the
    // first owner go, and the new one lands at index 0 as the only sample.
    ring->pushFromSource (2.0f, &ownerB);
    ring->publish();
    EXPECT_EQ (ring->publishedCount, 1);
    EXPECT_EQ (ring->samples[0], 2.0f);
    EXPECT_EQ (ring->sourceOwner, &ownerB);
}

TEST (ScopeBuffer, ClearSource)
{
    auto ring = std::make_unique<ScopeBuffer>();
    ring->clearSource();
    EXPECT_EQ (ring->sequence.load(), 0) << "a ring without source is left alone";

    writeBlock (*ring, 3, &ownerA, 30, 10, 1.0f);
    const auto before = ring->sequence.load();
    ring->clearSource();
    // Clearing is a write of its own: one step opens it and one closes it, so a reader copying
    // meanwhile can tell that the data changed.
    EXPECT_EQ (ring->sequence.load(), before + 2);
    EXPECT_EQ (ring->publishedCount, 0);
    EXPECT_FALSE (ring->hasSource (3, std::nullopt));
    // A cleared ring reports module 0, the same as a ring that has no source.
    EXPECT_TRUE (ring->hasSource (0, std::nullopt));
}

TEST (ScopeBuffer, HasSourceComparesTheTokenOnlyWhenGiven)
{
    auto ring = std::make_unique<ScopeBuffer>();
    writeBlock (*ring, 3, &ownerA, 30, 1, 0.0f);
    // Without a token the module id alone decides; with one, both must match.
    EXPECT_TRUE (ring->hasSource (3, std::nullopt));
    EXPECT_TRUE (ring->hasSource (3, uint64_t (30)));
    EXPECT_FALSE (ring->hasSource (3, uint64_t (31)));
    EXPECT_FALSE (ring->hasSource (4, std::nullopt));
}

TEST (ScopeBuffer, ReaderNeverSeesATornBlock)
{
    auto ring = std::make_unique<ScopeBuffer>();
    // The block limit ends the test should the reader never collect enough copies. It stays below
    // 2^24, so a float holds each block number exactly.
    constexpr int blockLength = 64, wantedCopies = 300, maximumBlocks = 2000000;
    constexpr int blocksBetweenPauses = 64;
    std::atomic<bool> writerDone { false };
    std::atomic<int> copies { 0 }, reads { 0 };

    // Every sample of block b holds b, so a copy that mixes two blocks shows. The writer yields between
    // blocks, as the audio thread waits for the next one, until the reader has enough copies; now and then it
    // waits for reads to end, so that a reader slowed down (under the sanitizers, on a busy machine) still
    // gets whole copies between the torn ones.
    std::thread writer (
        [&]
        {
            for (int b = 1; b <= maximumBlocks && copies < wantedCopies; ++b)
            {
                writeBlock (*ring, 3, &ownerA, 30, blockLength, float (b));
                // Two reads: the second one began after this block, so nothing wrote while it copied.
                if (b % blocksBetweenPauses == 0)
                    for (const auto readsBefore = reads.load();
                         reads < readsBefore + 2 && copies < wantedCopies;)
                        std::this_thread::yield();
                std::this_thread::yield();
            }
            // Set last, because the reader loops until it sees this; the writer's own waits depend
            // on the reader still running.
            writerDone = true;
        });

    // Sized before the reads start, so the copy inside the sequenced read writes to existing
    // storage and does not allocate.
    std::vector<float> copy (ScopeBuffer::capacity);
    int bad = 0;
    while (! writerDone)
    {
        int32_t end = 0, count = 0;
        const auto whole =
            readSequenced (ring->sequence,
                           [&]
                           {
                               end = ring->publishedWriteIndex;
                               count = ring->publishedCount;
                               std::copy (std::begin (ring->samples), std::end (ring->samples), copy.begin());
                           });
        // Torn reads count too. The writer waits for this number to rise, so skipping it on a
        // failed read would lengthen that wait.
        ++reads;
        if (! whole || count == 0)
            continue;

        ++copies;
        // Reads backwards from the published index, which is one past the newest sample. Adding
        // the capacity keeps the operand from going negative: with end 0, back 1 gives index 2047.
        const auto at = [&] (int back)
        { return copy[size_t ((end - back + ScopeBuffer::capacity) % ScopeBuffer::capacity)]; };
        const auto newest = at (1);
        for (int back = 1; back <= blockLength; ++back)
            bad += at (back) != newest;
        // The count must belong to the same moment as the samples. Block 5 is the newest only when
        // 5 * 64 = 320 samples are in; from block 32 on the ring is full at 2048.
        bad += count != std::min (int (newest) * blockLength, int (ScopeBuffer::capacity));
    }
    writer.join();

    EXPECT_EQ (bad, 0);
    EXPECT_GE (copies.load(), wantedCopies);
}

TEST (DisplaySlot, ReleaseGrainPartForgetsTheModuleInABracket)
{
    auto slot = std::make_unique<DisplaySlot>();
    slot->releaseGrainPart();
    EXPECT_EQ (slot->grainSequence.load(), 0) << "an empty grain part is left alone";

    slot->beginGrainWrite();
    slot->grainModuleId = 9;
    slot->grainExtra = 99;
    slot->grainCount = 3;
    slot->endGrainWrite();

    slot->releaseGrainPart();
    // One write by hand and one by the release make two brackets of 2 each. The first release
    // added nothing.
    EXPECT_EQ (slot->grainSequence.load(), 4);
    EXPECT_EQ (slot->grainModuleId, 0);
    EXPECT_EQ (slot->grainExtra, 0u);
}

TEST (ScopeBuffer, AudioThreadOperationsAllocateNothing)
{
    auto ring = std::make_unique<ScopeBuffer>();
    auto slot = std::make_unique<DisplaySlot>();

    // Created after the ring and the slot, so that their own heap allocations stay out of the
    // count.
    test::AllocationCounter allocations;
    ring->setSource (3, &ownerA, 30);
    for (int i = 0; i < 512; ++i)
        ring->pushFromSource (float (i), &ownerA);
    ring->publish();
    ring->clearSource();
    slot->beginGrainWrite();
    slot->grainModuleId = 1;
    slot->endGrainWrite();
    slot->releaseGrainPart();
    EXPECT_EQ (allocations.count(), 0u);
}
