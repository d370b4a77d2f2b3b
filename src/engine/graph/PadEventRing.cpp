#include "engine/graph/PadEventRing.h"

#include <cstring>

namespace nodewharf
{
namespace
{
uint64_t packPadEvent (int32_t pad, float value) noexcept
{
    uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return (uint64_t (uint32_t (pad)) << 32) | bits;
}
} // namespace

PadEventRing::PadEventRing (int32_t pads)
    : padCount (pads)
{
    // An unused slot reads as a press of pad 0 on middle C, the kernel's resting note.
    events.fill (packPadEvent (0, 60.0f));
}

bool PadEventRing::setGate (int32_t pad, bool pressed, float padValue) noexcept
{
    if (pad < 0 || pad >= padCount || pad >= maximumPads)
        return false;

    const auto bit = int32_t (1) << pad;
    if (! pressed)
    {
        heldMask.fetch_and (~bit);
        return true;
    }

    const auto write = writeIndex.load (std::memory_order_relaxed);
    const auto next = (write + 1) % slotCount;
    if (next == readIndex.load (std::memory_order_acquire))
        return false;

    events[size_t (write)] = packPadEvent (pad, padValue);
    pressCount[size_t (pad)].fetch_add (1);
    // Release: the slot is visible before the reader sees the advanced index.
    writeIndex.store (next, std::memory_order_release);
    heldMask.fetch_or (bit);
    return true;
}

bool PadEventRing::isEmpty() const noexcept
{
    return readIndex.load (std::memory_order_relaxed) == writeIndex.load (std::memory_order_acquire);
}

bool PadEventRing::pop (PadEvent& event) noexcept
{
    const auto read = readIndex.load (std::memory_order_relaxed);
    if (read == writeIndex.load (std::memory_order_acquire))
        return false;

    const auto slot = events[size_t (read)];
    event.pad = int32_t (slot >> 32);
    const auto bits = uint32_t (slot);
    std::memcpy (&event.value, &bits, sizeof (bits));
    // Release: the slot is read before the writer may reuse it.
    readIndex.store ((read + 1) % slotCount, std::memory_order_release);
    return true;
}
} // namespace nodewharf
