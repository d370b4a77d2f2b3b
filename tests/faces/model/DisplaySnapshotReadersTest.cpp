/*
 * Checks the readers that copy display data out of an exchange which another thread may be
 * writing. The publish helpers play the writer: they bracket their changes between a begin and an
 * end call, or push into a ring and publish it, and the readers then copy frames, rings, grains
 * and a compensation status. The frame helper fills a publication with one number, so a copy mixed
 * from two publications shows up as unequal fields. A refused read has to leave its destination
 * alone, which marker values such as -7 prove. The last test runs reader and writer at once.
 */
#include "catalogue/Kind.h"
#include "faces/model/DisplaySnapshotReaders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace nodewharf
{
namespace
{
constexpr int32_t moduleId = 17;
constexpr uint64_t token = 99;

// The audio thread's side of a publication: slot 0 holds one module whose every field is `n`.
void publishFrame (EngineDisplayExchange& exchange, int n)
{
    exchange.beginFrameWrite();
    auto& slot = exchange.slots[0];
    slot.moduleId = moduleId;
    slot.instanceToken = token;
    slot.kind = kind::adsr;
    slot.displayRequested = 1;
    slot.statusValue = n;
    slot.phaseValue = (float) n;
    slot.levelValue = (float) n;
    for (auto& v : slot.historyA)
        v = (float) n;
    for (auto& v : slot.displayValues)
        v = (float) n;
    slot.scopeValid = 1;
    for (auto& v : slot.traces)
        v = (float) n;
    exchange.endFrameWrite();
}

// True when every field of the record comes from the same publication.
bool isWhole (const ModuleDisplaySnapshot& s)
{
    // The state serves as the reference for the other fields, so no expected number is needed. The
    // frame must carry valid traces, since cleared ones would not match a nonzero state.
    const auto n = (float) s.state;
    bool whole = s.moduleId == moduleId && s.position == n && s.output == n && s.progress == n;
    for (auto v : s.historyA)
        whole = whole && v == n;
    for (auto v : s.stepValues)
        whole = whole && v == n;
    for (auto v : s.traceC)
        whole = whole && v == n;
    return whole;
}

struct DisplaySnapshotReaders : ::testing::Test
{
    std::unique_ptr<EngineDisplayExchange> exchange = std::make_unique<EngineDisplayExchange>();
    std::unique_ptr<DisplaySnapshotBank> saved = std::make_unique<DisplaySnapshotBank>();
    std::unique_ptr<DisplaySnapshotBank> bank = std::make_unique<DisplaySnapshotBank>();
    // Sequence of the last accepted frame. The reader updates it on success and leaves it on
    // refusal; -1 stands for none yet.
    int32_t sequence = -1;
};

TEST_F (DisplaySnapshotReaders, CopiesAPublicationIntoBothBanks)
{
    publishFrame (*exchange, 5);
    exchange->slots[1].moduleId = 3;
    exchange->slots[1].displayRequested = 0;

    ASSERT_TRUE (readDisplaySnapshots (*exchange, *saved, sequence, *bank));
    EXPECT_EQ (sequence, exchange->frameSequence.load());
    const auto& record = (*bank)[0];
    EXPECT_TRUE (isWhole (record));
    EXPECT_EQ (record.state, 5);
    EXPECT_EQ (record.instanceToken, token);
    EXPECT_TRUE (record.hasTraces);
    EXPECT_EQ ((*saved)[0].state, 5);
    // A slot without published data, or without a module, has no live record.
    EXPECT_EQ ((*bank)[1].moduleId, 0);
    EXPECT_EQ ((*bank)[2].moduleId, 0);
}

TEST_F (DisplaySnapshotReaders, AWriteInProgressLeavesEverythingAsItWas)
{
    publishFrame (*exchange, 5);
    ASSERT_TRUE (readDisplaySnapshots (*exchange, *saved, sequence, *bank));
    const auto accepted = sequence;

    // Opens a write and does not close it, so the read below meets an unfinished frame; the -7
    // would be lost if the reader filled the bank before refusing.
    exchange->beginFrameWrite();
    (*bank)[0].state = -7;
    EXPECT_FALSE (readDisplaySnapshots (*exchange, *saved, sequence, *bank));
    EXPECT_EQ (sequence, accepted);
    EXPECT_EQ ((*bank)[0].state, -7);
    EXPECT_EQ ((*saved)[0].state, 5);
}

TEST_F (DisplaySnapshotReaders, TracesAndBusMetersOnlyWhenPublished)
{
    (*bank)[0].traceA.fill (3.0f);
    (*bank)[0].busPeaks.fill (3.0f);
    publishFrame (*exchange, 2);
    // Changes one flag and keeps the rest of the frame: the slot's traces are still 2 and the
    // bank's were 3, so the zeros expected below can come from neither.
    exchange->beginFrameWrite();
    exchange->slots[0].scopeValid = 0;
    exchange->endFrameWrite();

    ASSERT_TRUE (readDisplaySnapshots (*exchange, *saved, sequence, *bank));
    EXPECT_FALSE ((*bank)[0].hasTraces);
    EXPECT_EQ ((*bank)[0].traceA[10], 0.0f);
    EXPECT_EQ ((*bank)[0].busPeaks[3], 0.0f);

    exchange->beginFrameWrite();
    exchange->slots[0].busMetersOn = 1;
    exchange->slots[0].busPeak[3] = 0.5f;
    exchange->endFrameWrite();
    ASSERT_TRUE (readDisplaySnapshots (*exchange, *saved, sequence, *bank));
    EXPECT_EQ ((*bank)[0].busPeaks[3], 0.5f);
}

TEST_F (DisplaySnapshotReaders, TheEmptySnapshotHoldsTheDefaults)
{
    const auto& empty = emptyModuleDisplaySnapshot();
    EXPECT_EQ (empty.moduleId, 0);
    EXPECT_EQ (empty.note, 60);
    EXPECT_EQ (empty.voiceCount, 1);
    EXPECT_EQ (empty.randomC, 2.0f);
    EXPECT_EQ (empty.randomD, -1);
    EXPECT_EQ (empty.voiceNote[3], 0);
}

// Pushes 0, 1, 2 and so on, so a sample's value tells which push it came from. With 0 pushes the
// ring is still tagged with its source and published.
void publishRing (ScopeBuffer& ring, int pushes)
{
    int marker = 0;
    ring.setSource (moduleId, &marker, token);
    for (int i = 0; i < pushes; ++i)
        ring.push ((float) i);
    ring.publish();
}

TEST_F (DisplaySnapshotReaders, AnalysisRingsInTimeOrder)
{
    auto& ring = exchange->analysisRings[0];
    auto out = std::make_unique<AnalysisSnapshot>();

    publishRing (ring, 0);
    ASSERT_TRUE (readAnalysisRing (ring, moduleId, *out, token));
    EXPECT_EQ (out->samples[2047], 0.0f);

    // 2148 samples wrap the ring: the newest 100 end the snapshot, the ring's full 2048 fill it.
    publishRing (ring, 2148);
    ASSERT_TRUE (readAnalysisRing (ring, moduleId, *out));
    EXPECT_EQ (out->samples[2047], 2147.0f);
    // Sample i holds push i + 100, because the first 2148 - 2048 = 100 pushes have been
    // overwritten.
    EXPECT_EQ (out->samples[0], 100.0f);
    EXPECT_EQ (out->sequence % 2, 0);

    // Another module or another instance of the same id leaves the snapshot alone.
    out->samples[2047] = -1.0f;
    EXPECT_FALSE (readAnalysisRing (ring, moduleId + 1, *out));
    EXPECT_FALSE (readAnalysisRing (ring, moduleId, *out, token + 1));
    EXPECT_EQ (out->samples[2047], -1.0f);
}

TEST_F (DisplaySnapshotReaders, APartlyFilledRingEndsWithItsNewestSamples)
{
    auto& ring = exchange->analysisRings[1];
    publishRing (ring, 100);
    auto out = std::make_unique<AnalysisSnapshot>();
    ASSERT_TRUE (readAnalysisRing (ring, moduleId, *out));
    // The 100 samples occupy 1948 to 2047. Both 1947 and 1948 read 0, but the former is padding
    // and the latter is the value of the first push.
    EXPECT_EQ (out->samples[1947], 0.0f);
    EXPECT_EQ (out->samples[1948], 0.0f);
    EXPECT_EQ (out->samples[1949], 1.0f);
    EXPECT_EQ (out->samples[2047], 99.0f);
}

void publishGrains (DisplaySlot& slot, int n, bool withPeaks)
{
    slot.beginGrainWrite();
    slot.grainModuleId = moduleId;
    slot.grainInstanceToken = token;
    // Stays unclamped, unlike grainCount, and reaches the reader's cache as activeGrains.
    slot.grainSource = n;
    slot.grainCount = std::min (n, 64);
    for (int g = 0; g < 64; ++g)
        for (int f = 0; f < 5; ++f)
            slot.grains[g][f] = (float) n;
    slot.grainLevel = withPeaks ? 1.0f : 0.0f;
    slot.grainWindow[0] = 10.0f;
    slot.grainWindow[1] = 20.0f;
    slot.grainWindow[2] = withPeaks ? 500.0f : 0.0f;
    if (withPeaks)
    {
        // Half of full scale: 16383 / 32767 is about 0.49998, within the tolerance around 0.5 that
        // the test allows.
        for (auto& p : slot.peaks)
            p = 32767 / 2;
        // A new version tells the reader that the peaks have changed; a publication that leaves it
        // alone keeps the cached peaks.
        slot.peaksVersion = slot.grainSequence.load() + 1;
    }
    slot.endGrainWrite();
}

TEST_F (DisplaySnapshotReaders, GrainsOfTheModuleOnly)
{
    auto& slot = exchange->slots[4];
    GrainSnapshot cache;
    GrainSnapshotReader reader (*exchange, moduleId, token, cache);

    publishGrains (slot, 3, false);
    ASSERT_TRUE (reader.read (4));
    EXPECT_EQ (cache.grainCount, 3u);
    EXPECT_EQ (cache.slotIndex, 4);
    EXPECT_EQ (cache.grains[2].amplitude, 3.0f);
    EXPECT_EQ (cache.windowSpanMs, 0.0f);
    EXPECT_EQ (cache.peaks[0], 0.0f);
    // Nothing new: the cache stands.
    EXPECT_TRUE (reader.read (4));

    publishGrains (slot, 5, true);
    ASSERT_TRUE (reader.read (4));
    EXPECT_EQ (cache.windowSpanMs, 500.0f);
    EXPECT_EQ (cache.windowStartMs, 10.0f);
    EXPECT_NEAR (cache.peaks[5], 0.5f, 1.0e-4f);

    // A newer publication of the same peaks keeps the cached ones.
    cache.peaks[5] = 0.25f;
    // The 0.25 was put into the cache by hand. Copying the peaks again would bring back 0.5, so
    // its survival shows that the unchanged version prevented the copy.
    const auto version = cache.peaksVersion;
    slot.beginGrainWrite();
    slot.grainSource = 6;
    slot.endGrainWrite();
    ASSERT_TRUE (reader.read (4));
    EXPECT_EQ (cache.peaksVersion, version);
    EXPECT_EQ (cache.peaks[5], 0.25f);
    EXPECT_EQ (cache.activeGrains, 6);

    // Another module's grains, another instance, a write in progress or a slot out of range: untouched.
    GrainSnapshot other;
    other.activeGrains = -3;
    // No token is passed, so the module id is the sole mismatch here; the next line has the right
    // id and a wrong token.
    EXPECT_FALSE (GrainSnapshotReader (*exchange, moduleId + 1, std::nullopt, other).read (4));
    EXPECT_FALSE (GrainSnapshotReader (*exchange, moduleId, token + 1, other).read (4));
    slot.beginGrainWrite();
    EXPECT_FALSE (GrainSnapshotReader (*exchange, moduleId, token, other).read (4));
    slot.endGrainWrite();
    EXPECT_FALSE (GrainSnapshotReader (*exchange, moduleId, token, other).read (128));
    EXPECT_EQ (other.activeGrains, -3);
}

TEST_F (DisplaySnapshotReaders, CompensationStatusIsCopiedWhole)
{
    CompensationStatus status;
    status.latency = 64;
    status.state = 2;
    status.feedbackModuleIds[1] = 5;
    exchange->storeCompensationStatus (status);
    const auto copy = copyCompensationStatus (*exchange);
    EXPECT_EQ (copy.latency, 64);
    EXPECT_EQ (copy.state, 2);
    EXPECT_EQ (copy.feedbackModuleIds[1], 5);
}

// The audio thread publishes as fast as it can while the canvas reads: every accepted copy is whole, a
// failed read keeps the last good copy and the sequence it was read at, and a reader for another module or
// instance never takes anything. The ThreadSanitizer build runs this.
TEST_F (DisplaySnapshotReaders, AgainstAWriterThreadOnlyWholeCopiesAreKept)
{
    publishFrame (*exchange, 1);
    std::atomic<bool> stop { false };
    // Destroying a std::thread that is still joinable ends the program, and a failing ASSERT
    // leaves the test body early, so the destructor joins.
    struct Joined : std::thread
    {
        using std::thread::thread;
        ~Joined()
        {
            if (joinable())
                join();
        }
    };
    // Declared before stopWriter, hence destroyed after it: the flag is set first and the join can
    // return. The other way round, an early exit would wait forever.
    Joined writer (
        [this, &stop]
        {
            auto& ring = exchange->analysisRings[0];
            int marker = 0;
            for (int n = 2; ! stop.load(); ++n)
            {
                publishFrame (*exchange, n);
                // n % 64 stays below the limit of 64, so the grain count equals grainSource; every
                // third publication brings new peaks.
                publishGrains (exchange->slots[2], n % 64, n % 3 == 0);
                ring.setSource (moduleId, &marker, token);
                // The 64 equal samples of one round are the newest in the ring, so an accepted
                // copy must end with 64 equal values, at 1984 to 2047.
                for (int i = 0; i < 64; ++i)
                    ring.push ((float) n);
                ring.publish();
            }
        });

    int accepted = 0, refused = 0;
    auto ring = std::make_unique<AnalysisSnapshot>();
    auto wrongRing = std::make_unique<AnalysisSnapshot>();
    wrongRing->sequence = -5;
    GrainSnapshot grains, wrongGrains;
    wrongGrains.activeGrains = -5;

    // Stops the writer however the loop ends.
    const auto stopWriter = std::unique_ptr<std::atomic<bool>, void (*) (std::atomic<bool>*)> (
        &stop, [] (std::atomic<bool>* flag) { flag->store (true); });

    for (int i = 0; i < 3000; ++i)
    {
        const auto before = sequence;
        const auto savedState = (*saved)[0].state;
        if (readDisplaySnapshots (*exchange, *saved, sequence, *bank))
        {
            ++accepted;
            ASSERT_TRUE (isWhole ((*bank)[0]));
            ASSERT_TRUE (isWhole ((*saved)[0]));
        }
        else
        {
            ++refused;
            ASSERT_EQ (sequence, before);
            ASSERT_EQ ((*saved)[0].state, savedState);
        }

        if (readAnalysisRing (exchange->analysisRings[0], moduleId, *ring, token))
        {
            for (int k = 2047 - 63; k < 2048; ++k)
                ASSERT_EQ (ring->samples[(size_t) k], ring->samples[2047]);
        }
        ASSERT_FALSE (readAnalysisRing (exchange->analysisRings[0], moduleId, *wrongRing, token + 1));

        if (GrainSnapshotReader (*exchange, moduleId, token, grains).read (2))
        {
            // The grain fields and activeGrains were written from the same n, so a difference
            // means two publications were mixed; with a count of 0 there is nothing to compare.
            for (size_t g = 0; g < (size_t) grains.grainCount; ++g)
                ASSERT_EQ (grains.grains[g].start, (float) grains.activeGrains);
        }
        ASSERT_FALSE (GrainSnapshotReader (*exchange, moduleId + 1, token, wrongGrains).read (2));
    }

    stop = true;
    // After the join nothing writes to the exchange any more, so the final read has no
    // competition. The thread is then no longer joinable, and the destructor does not join again.
    writer.join();
    EXPECT_EQ (wrongRing->sequence, -5);
    EXPECT_EQ (wrongGrains.activeGrains, -5);
    // How many reads are refused depends on thread timing, so the split is not checked.
    EXPECT_GT (accepted + refused, 0);
    // Once the writer rests, the next read succeeds.
    EXPECT_TRUE (readDisplaySnapshots (*exchange, *saved, sequence, *bank));
    EXPECT_TRUE (isWhole ((*bank)[0]));
}
} // namespace
} // namespace nodewharf
