/*
 * Passes the newest record between two threads; a post replaces one not yet taken, so intermediate
 * gestures can be skipped.
 */
#include "engine/graph/BouncePadGesture.h"

#include <thread>

namespace nodewharf
{
namespace
{
bool tryLock (std::atomic<int32_t>& lock) noexcept
{
    int32_t expected = 0;
    // Acquire pairs with the release store that frees the lock, making the plain fields written by
    // the previous holder visible.
    return lock.compare_exchange_strong (expected, 1, std::memory_order_acquire, std::memory_order_relaxed);
}
} // namespace

void BouncePadGesture::post (const Record& gesture) noexcept
{
    for (int attempt = 0; ! tryLock (lock); ++attempt)
        if (attempt >= 20)
            std::this_thread::yield();

    record = gesture;
    fresh = true;
    lock.store (0, std::memory_order_release);
}

bool BouncePadGesture::tryTake (Record& gesture) noexcept
{
    if (! tryLock (lock))
        return false;

    const auto taken = fresh;
    if (taken)
    {
        gesture = record;
        fresh = false;
    }

    lock.store (0, std::memory_order_release);
    return taken;
}
} // namespace nodewharf
