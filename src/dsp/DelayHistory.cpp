/*
 * Grows a long stereo delay memory in fixed blocks while audio runs. The audio side asks for a
 * length through `wanted`; the pool's thread polls it, makes blocks and counts them in
 * `allocated`; the audio side copies that count into `size` and hangs the blocks into the ring one
 * boundary at a time. Setup makes the first blocks itself and joins the pool last, and `release`
 * leaves the pool before it frees the lists.
 */
#include "dsp/DelayHistory.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <thread>

namespace fennick
{
namespace
{
/** Most blocks one history may have (280 s at 192 kHz fits well within). */
constexpr int blockLimit = 131069;
constexpr int floatsPerBlock = 2 * DelayHistory::framesPerBlock;

std::atomic<int> poolLock { 0 };
std::weak_ptr<DelayHistory::Pool>& poolReference()
{
    static std::weak_ptr<DelayHistory::Pool> reference;
    return reference;
}

/** The process-wide spin lock around the weak reference: 20 quick retries, then yielding ones. */
struct PoolLockGuard
{
    PoolLockGuard()
    {
        for (int tries = 0;; ++tries)
        {
            int expected = 0;
            if (poolLock.compare_exchange_weak (expected, 1, std::memory_order_acquire))
                return;
            if (tries >= 20)
                std::this_thread::sleep_for (std::chrono::seconds (0));
        }
    }
    ~PoolLockGuard() { poolLock.store (0, std::memory_order_release); }
};
} // namespace

DelayHistory::Pool::Pool()
{
    allocationThread.startThread (juce::Thread::Priority::low);
}

DelayHistory::Pool::~Pool()
{
    allocationThread.stopThread (-1);
}

std::shared_ptr<DelayHistory::Pool> DelayHistory::Pool::instance()
{
    // Held over both the look and the creation, so two callers cannot each start a pool.
    const PoolLockGuard guard;
    if (auto live = poolReference().lock())
        return live;
    // The thread stops in the destructor should the shared pointer's own allocation fail.
    std::shared_ptr<Pool> made (new Pool());
    poolReference() = made;
    return made;
}

std::shared_ptr<DelayHistory::Pool> DelayHistory::currentPool()
{
    const PoolLockGuard guard;
    return poolReference().lock();
}

DelayHistory::~DelayHistory()
{
    release();
}

void DelayHistory::setMaxDelay (double initialDelay, double maxHistory)
{
    release();
    try
    {
        // Example: 16384 frames plus the margin of 4 need 2 blocks, and the extra one makes 3,
        // because the block being written is only partly filled. A non-finite request counts as 1
        // block.
        const double wantedBlocks = std::ceil ((maxHistory + 4.0) / framesPerBlock);
        maxBlocks =
            (int32_t) std::clamp (std::isfinite (wantedBlocks) ? wantedBlocks : 1.0, 1.0, (double) blockLimit)
            + 1;
        blocks.resize ((size_t) maxBlocks);
        ring.assign ((size_t) maxBlocks + 1, nullptr);
        pool.reset();
        pool = Pool::instance();
        registered = true;
    }
    catch (const std::bad_alloc&)
    {
        // Without memory for the lists or the thread the history stays empty: its owner passes its input.
        blocks.clear();
        ring.clear();
        pool.reset();
        registered = false;
        maxBlocks = 0;
        allocated.store (0, std::memory_order_release);
        size.store (0, std::memory_order_relaxed);
        return;
    }
    // `size` must leave -1 before `resize`, which otherwise returns without setting `wanted`.
    allocated.store (0, std::memory_order_release);
    size.store (0, std::memory_order_relaxed);
    resize (initialDelay, false);
    allocateBlocks (maxBlocks);
    size.store (allocated.load (std::memory_order_acquire), std::memory_order_relaxed);
    syncAllocTried = false;
    pool->thread().addTimeSliceClient (this, 50);
}

void DelayHistory::resize (double delay, bool allocateNow)
{
    const int32_t usable = size.load (std::memory_order_relaxed);
    if (usable < 0)
        return;
    const double reachable = (double) std::max (maxBlocks - 1, 0) * framesPerBlock;
    const double need = std::min (reachable, std::max (std::isfinite (delay) ? delay + 4.0 : 0.0, 0.0));
    const int32_t base = std::max (usable, std::min (maxBlocks, (int32_t) upFrontBlocks));
    // Example for 5000000 frames with 256 blocks: need is 5000004, more than 255 * 16384 =
    // 4177920, so count is 306 + 1 = 307. `reachable` keeps the result within maxBlocks.
    const int32_t count = need > (double) std::max (base - 1, 0) * framesPerBlock
                              ? (int32_t) std::ceil (need / framesPerBlock) + 1
                              : base;
    if (count != lastWanted)
    {
        lastWanted = count;
        wanted.store (count, std::memory_order_relaxed);
    }
    // A try that falls short is not repeated until `publishAllocated` clears the mark, so failing
    // memory costs one attempt per audio block.
    if (allocateNow && usable < count && ! syncAllocTried)
    {
        allocateBlocks (maxBlocks);
        const int32_t now = allocated.load (std::memory_order_acquire);
        size.store (now, std::memory_order_relaxed);
        syncAllocTried = now < count;
    }
}

bool DelayHistory::allocateBlocks (int n)
{
    const std::lock_guard<std::mutex> guard (lock);
    const int32_t target = wanted.load (std::memory_order_relaxed);
    int32_t i = allocated.load (std::memory_order_relaxed);
    if (i < 0 || i >= target)
        return false;
    // Frames per page, as a frame takes 8 bytes: 4096-byte pages give 512.
    const auto stride = (size_t) std::max (juce::SystemStats::getPageSize() / 8, 1);
    int made = 0;
    for (; made < n && i < target && i < maxBlocks; ++i, ++made)
    {
        std::unique_ptr<float[]> block (new (std::nothrow) float[(size_t) floatsPerBlock]);
        if (block == nullptr)
            break;
        // Touch every page here, so the audio thread never takes the page fault.
        for (size_t f = 0; f < (size_t) framesPerBlock; f += stride)
            block[2 * f] = 0.0f;
        // The block need not start on a page boundary, so its last page may lie beyond the last
        // stride.
        block[(size_t) floatsPerBlock - 1] = 0.0f;
        blocks[(size_t) i] = std::move (block);
        allocated.store (i + 1, std::memory_order_release);
    }
    return made == n && i < target;
}

int DelayHistory::useTimeSlice()
{
    // With 256 made and 307 wanted, the first slice makes 32 and asks to return at once; the next
    // makes 19 and waits 50 ms. A failed allocation waits too.
    return allocateBlocks (blocksPerSlice) ? 0 : 50;
}

void DelayHistory::release()
{
    if (! registered)
        return;
    // Waits for a running slice to finish, so the pool's thread is not using the lists when they
    // are freed below.
    pool->thread().removeTimeSliceClient (this);
    allocated.store (-1, std::memory_order_release);
    {
        const std::lock_guard<std::mutex> guard (lock);
        blocks.clear();
        blocks.shrink_to_fit();
        ring.clear();
        ring.shrink_to_fit();
    }
    pool.reset();
    registered = false;
    wanted.store (0, std::memory_order_relaxed);
    lastWanted = 0;
    size.store (-1, std::memory_order_relaxed);
    freshUsed = recycleIndex = 0;
}

void DelayHistory::publishAllocated() noexcept
{
    size.store (allocated.load (std::memory_order_acquire), std::memory_order_relaxed);
    syncAllocTried = false;
}

void DelayHistory::advanceRing (int32_t writePos) noexcept
{
    auto& entry = ring[(size_t) (writePos >> blockShift)];
    if (freshUsed < size.load (std::memory_order_relaxed))
    {
        entry = blocks[(size_t) freshUsed].get();
        ++freshUsed;
    }
    else
    {
        // With 3 blocks, entries 0 to 2 take fresh ones and entry 3 takes over entry 0's. If
        // `size` then grows to 4, entry 4 gets the new block and entry 5 takes entry 1's, now 4
        // places back. This needs consecutive boundaries from entry 0 and at least one published
        // block.
        entry = ring[(size_t) recycleIndex];
        if (++recycleIndex >= (int32_t) ring.size())
            recycleIndex = 0;
    }
}
} // namespace fennick
