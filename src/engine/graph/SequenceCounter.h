#pragma once

#include <atomic>
#include <cstdint>

namespace nodewharf
{
/** Writer thread. Makes the counter odd before a record is written in place. Never waits. */
inline void beginSequenceWrite (std::atomic<int32_t>& sequence) noexcept
{
    sequence.fetch_add (1);
    // Keeps the record's stores after the odd count for a reader that fences after its copy.
    std::atomic_thread_fence (std::memory_order_release);
}

/** Writer thread. Makes the counter even again once the record is complete. */
inline void endSequenceWrite (std::atomic<int32_t>& sequence) noexcept
{
    sequence.fetch_add (1);
}

/** Reader thread. The counter as the copy starts; an odd value means a write is in progress. */
inline int32_t beginSequenceRead (const std::atomic<int32_t>& sequence) noexcept
{
    return sequence.load (std::memory_order_acquire);
}

/** True for a counter value taken while a write was in progress. */
constexpr bool isSequenceWriting (int32_t sequence) noexcept
{
    return (sequence & 1) != 0;
}

/** Reader thread. True when the counter still holds `before`, so the copy taken since is whole. */
inline bool endSequenceRead (const std::atomic<int32_t>& sequence, int32_t before) noexcept
{
    std::atomic_thread_fence (std::memory_order_acquire);
    return sequence.load (std::memory_order_relaxed) == before;
}

/** Reader thread. Runs `copy` only while the counter is even and returns true when it was unchanged
    afterwards; on false the copy may be torn and the caller keeps its previous one. Never waits. */
template <typename Copy>
bool readSequenced (const std::atomic<int32_t>& sequence, Copy&& copy)
{
    const auto before = beginSequenceRead (sequence);
    if (isSequenceWriting (before))
        return false;

    copy();
    return endSequenceRead (sequence, before);
}
} // namespace nodewharf
