/*
 * Guards nine floats with a spin lock that `store` waits for and `tryCopy` tries once.
 */
#include "engine/render/RendererState.h"

#include <thread>

namespace nodewharf
{
void SensorFrame::store (const std::array<float, 9>& frame) noexcept
{
    int32_t expected = 0;
    while (! lock.compare_exchange_weak (expected, 1, std::memory_order_acquire))
    {
        // A failed exchange can leave 1 here, which would then match a lock still taken.
        expected = 0;
        std::this_thread::yield();
    }
    values = frame;
    lock.store (0, std::memory_order_release);
    stored.store (true, std::memory_order_release);
}

bool SensorFrame::tryCopy (std::array<float, 9>& destination) noexcept
{
    int32_t expected = 0;
    // The strong form cannot fail spuriously, so a free lock never costs a copy.
    if (! lock.compare_exchange_strong (expected, 1, std::memory_order_acquire))
        return false;
    destination = values;
    lock.store (0, std::memory_order_release);
    return true;
}
} // namespace nodewharf
