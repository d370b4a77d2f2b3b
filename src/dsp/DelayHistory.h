#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace fennick
{
/** The Tap Echo's stereo history, up to 280 s back: fixed blocks of 16384 frames that one process-wide
    background thread ("Nodewharf Tap Echo allocation") allocates ahead of need, while the audio thread only
    uses blocks already there. The audio thread reads and writes frames through `ring`, publishing the
    allocated count into `size` once per block (`publishAllocated`).

    Threads: `setMaxDelay`, `release` and the destructor on the message thread (or while nothing renders);
    `resize` and `publishAllocated` on the audio thread; `useTimeSlice` on the pool's thread. */
class DelayHistory : public juce::TimeSliceClient
{
public:
    static constexpr int blockShift = 14;
    static constexpr int framesPerBlock = 1 << blockShift;
    static constexpr int blockMask = framesPerBlock - 1;
    /** Blocks made by one call of the background thread (4 MiB). */
    static constexpr int blocksPerSlice = 32;
    /** Blocks always wanted up front, when the history may have that many (32 MiB). */
    static constexpr int upFrontBlocks = 256;

    /** The shared background thread; exists while some history holds it. */
    class Pool
    {
    public:
        /** Any thread but the audio thread; allocates and starts the thread on first use. */
        static std::shared_ptr<Pool> instance();
        ~Pool();
        juce::TimeSliceThread& thread() noexcept { return allocationThread; }

    private:
        Pool();
        juce::TimeSliceThread allocationThread { "Nodewharf Tap Echo allocation" };
    };

    DelayHistory() = default;
    ~DelayHistory() override;
    DelayHistory (const DelayHistory&) = delete;
    DelayHistory& operator= (const DelayHistory&) = delete;

    /** Message thread; allocates. Releases, then sizes the history for `maxHistory` frames and allocates the
        blocks wanted for `initialDelay` frames (at least 256) before returning; registers with the pool.
        When memory or the thread cannot be had the history is left with size 0 (its owner passes audio). */
    void setMaxDelay (double initialDelay, double maxHistory);

    /** Audio thread. Raises the wanted block count for a delay in frames; never lowers it below `size`. With
        `allocateNow` (offline rendering only) the blocks are made at once, at most one try per audio block. */
    void resize (double delay, bool allocateNow);

    /** Message thread, or while nothing renders. Frees every block and leaves the pool; size becomes -1. */
    void release();

    /** Any thread; takes the history's lock. Makes up to `n` blocks toward the wanted count; true when all
        `n` were made and more are still wanted. */
    bool allocateBlocks (int n);

    /** The pool's thread: 32 blocks at a time until the wanted count is reached, then a look every 50 ms. */
    int useTimeSlice() override;

    /** Audio thread, at each block start: size = the allocated count; the synchronous-allocation mark is
        cleared. */
    void publishAllocated() noexcept;

    /** Audio thread. The next ring entry for a write position at a block boundary: a fresh block while one is
        published, else the block of the entry `size` places earlier. */
    void advanceRing (int32_t writePos) noexcept;

    /** Any thread. Blocks the audio thread may use (-1 when released). */
    int32_t usableBlocks() const noexcept { return size.load (std::memory_order_relaxed); }
    int32_t allocatedBlocks() const noexcept { return allocated.load (std::memory_order_acquire); }
    int32_t wantedBlocks() const noexcept { return wanted.load (std::memory_order_relaxed); }
    int32_t maximumBlocks() const noexcept { return maxBlocks; }
    int32_t ringEntries() const noexcept { return (int32_t) ring.size(); }
    /** Whether this history holds the pool (and is a client of its thread). */
    bool isRegistered() const noexcept { return registered; }

    /** Audio thread. Frame `f` of the ring (two floats, left and right). */
    float* frame (int32_t f) noexcept { return ring[(size_t) (f >> blockShift)] + 2 * (f & blockMask); }

    /** Any thread. The pool in use now, if any (tests). */
    static std::shared_ptr<Pool> currentPool();

    int32_t freshUsed = 0;
    int32_t recycleIndex = 0;

private:
    std::shared_ptr<Pool> pool;
    bool registered = false;
    std::mutex lock;
    std::vector<std::unique_ptr<float[]>> blocks;
    std::vector<float*> ring;
    int32_t maxBlocks = 0;
    std::atomic<int32_t> wanted { 0 };
    /** Written by the allocator (release order, after the block pointer); -1 when released. */
    std::atomic<int32_t> allocated { -1 };
    int32_t lastWanted = 0;
    bool syncAllocTried = false;
    std::atomic<int32_t> size { -1 };
};
} // namespace fennick
