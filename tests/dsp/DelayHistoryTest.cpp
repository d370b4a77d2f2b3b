#include "dsp/DelayHistory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using fennick::DelayHistory;

namespace
{
constexpr double rate = 48000.0;

/** Waits (up to 30 s, for a loaded machine) for the pool's thread to reach `blocks`. */
bool waitForAllocated (const DelayHistory& history, int blocks)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    while (history.allocatedBlocks() < blocks)
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    return true;
}

/** Waits (up to 30 s) until the pool's thread has given a client of its own `turns` turns at the pace of a
    history that has all it wants: the histories have had theirs by then too, however late the thread runs. */
bool poolTurnsPass (int turns)
{
    struct Probe : juce::TimeSliceClient
    {
        explicit Probe (int wanted)
            : turnsWanted (wanted)
        {
        }
        int useTimeSlice() override
        {
            if (++calls >= turnsWanted)
                done.signal();
            return 50;
        }
        const int turnsWanted;
        std::atomic<int> calls { 0 };
        juce::WaitableEvent done;
    } probe (turns);
    auto pool = DelayHistory::currentPool();
    if (pool == nullptr)
        return false;
    pool->thread().addTimeSliceClient (&probe);
    const auto passed = probe.done.wait (30000);
    pool->thread().removeTimeSliceClient (&probe);
    return passed;
}
} // namespace

TEST (DelayHistory, SizesAndAllocatesTheFirstBlocksAtOnce)
{
    struct Case
    {
        const char* what;
        double rate;
        int maxBlocks;
    };
    const Case cases[] = { { "44.1 kHz", 44100.0, 755 },
                           { "48 kHz", 48000.0, 822 },
                           { "96 kHz", 96000.0, 1642 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DelayHistory history;
        EXPECT_EQ (history.usableBlocks(), -1);
        history.setMaxDelay (1000.0, 280.0 * c.rate);
        EXPECT_EQ (history.maximumBlocks(), c.maxBlocks);
        EXPECT_EQ (history.ringEntries(), c.maxBlocks + 1);
        EXPECT_EQ (history.allocatedBlocks(), 256);
        EXPECT_EQ (history.usableBlocks(), 256);
        EXPECT_TRUE (history.isRegistered());
    }
}

// The hand-off: the audio thread only raises the wanted count; the pool's thread makes the blocks; the
// audio thread takes them at the next block start.
TEST (DelayHistory, BackgroundThreadHandsNewBlocksToTheNextAudioBlock)
{
    DelayHistory history;
    history.setMaxDelay (1000.0, 280.0 * rate);
    history.resize (100.0 * rate, false);
    EXPECT_EQ (history.wantedBlocks(), 294);
    EXPECT_EQ (history.usableBlocks(), 256);
    ASSERT_TRUE (waitForAllocated (history, 294)) << "allocated " << history.allocatedBlocks();
    EXPECT_EQ (history.usableBlocks(), 256);
    history.publishAllocated();
    EXPECT_EQ (history.usableBlocks(), 294);
    ASSERT_TRUE (poolTurnsPass (3));
    EXPECT_EQ (history.allocatedBlocks(), 294); // the thread stops at the wanted count
}

TEST (DelayHistory, WantedCountLimitsAndRelease)
{
    DelayHistory history;
    history.setMaxDelay (1000.0, 280.0 * rate);
    history.resize (1.0e9, false);
    EXPECT_EQ (history.wantedBlocks(), 822);
    history.resize (10.0, false); // never below what is in use
    EXPECT_EQ (history.wantedBlocks(), 256);

    // Offline rendering allocates at once, one try per audio block.
    DelayHistory offline;
    offline.setMaxDelay (1000.0, 280.0 * rate);
    offline.resize (100.0 * rate, true);
    EXPECT_EQ (offline.usableBlocks(), offline.allocatedBlocks());
    EXPECT_GE (offline.usableBlocks(), 294);

    history.release();
    history.resize (100.0 * rate, false);
    EXPECT_EQ (history.usableBlocks(), -1);
    EXPECT_EQ (history.wantedBlocks(), 0);
    EXPECT_FALSE (history.isRegistered());
}

TEST (DelayHistory, OneThreadForAllHistoriesWhileAnyHoldsIt)
{
    ASSERT_EQ (DelayHistory::currentPool(), nullptr);
    auto a = std::make_unique<DelayHistory>();
    auto b = std::make_unique<DelayHistory>();
    a->setMaxDelay (0.0, 10.0 * rate);
    b->setMaxDelay (0.0, 10.0 * rate);
    auto shared = DelayHistory::currentPool();
    ASSERT_NE (shared, nullptr);
    EXPECT_TRUE (shared->thread().isThreadRunning());
    EXPECT_EQ (shared->thread().getNumClients(), 2);
    EXPECT_EQ (shared->thread().getThreadName(), juce::String ("Nodewharf Tap Echo allocation"));
    a.reset();
    EXPECT_EQ (shared->thread().getNumClients(), 1);
    b.reset();
    EXPECT_EQ (shared.use_count(), 1); // only this test holds it now
    const std::weak_ptr<DelayHistory::Pool> last = shared;
    shared.reset();
    EXPECT_TRUE (last.expired());
    EXPECT_EQ (DelayHistory::currentPool(), nullptr);

    DelayHistory third;
    third.setMaxDelay (0.0, 10.0 * rate);
    ASSERT_NE (DelayHistory::currentPool(), nullptr);
    EXPECT_TRUE (DelayHistory::currentPool()->thread().isThreadRunning());
}
