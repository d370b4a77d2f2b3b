#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace nodewharf
{
/** One pad press as the audio thread takes it from a `PadEventRing`. */
struct PadEvent
{
    int32_t pad = 0;
    /** The pad's parameter value (its note) at the time of the press. */
    float value = 0.0f;
};

/** The presses of a pads module (kinds 58, 68, 69) on their way from the message thread to the audio thread,
    part of the module's processing state. A single-producer single-consumer ring of 128 slots that holds at
    most 127 unread presses, plus the held pads and a press counter per pad, which both sides change with
    atomic read-modify-write operations. The message thread writes under the engine mutex. */
struct PadEventRing
{
    static constexpr int slotCount = 128;
    static constexpr int maximumPads = 16;

    /** Message thread, before the audio thread sees the ring. `padCount` is 4, 8 or 16. */
    explicit PadEventRing (int32_t padCount);

    /** Message thread, under the engine mutex. A press of `pad` queues {pad, `padValue`}, counts it and marks
        the pad held; it is refused when the ring is full. A release clears the pad's held bit. Returns false
        for a refused press and for a pad at or above `padCount`. */
    bool setGate (int32_t pad, bool pressed, float padValue) noexcept;

    /** Audio thread. True while no press waits. */
    bool isEmpty() const noexcept;

    /** Audio thread; never allocates or waits. Takes the oldest press into `event`; false when none waits. */
    bool pop (PadEvent& event) noexcept;

    /** Pads that exist (4, 8 or 16). */
    const int32_t padCount;
    /** Slots: the pad's value as float bits in the lower 32 bits, the pad index in the upper 32. */
    std::array<uint64_t, slotCount> events;
    /** Next slot to write, 0..127; written by the message thread. */
    std::atomic<int64_t> writeIndex { 0 };
    /** Next slot to read, 0..127; written by the audio thread. */
    std::atomic<int64_t> readIndex { 0 };
    /** Bit n set while pad n is held. */
    std::atomic<int32_t> heldMask { 0 };
    /** Presses per pad, incremented on every accepted press; the kernel takes them one by one. */
    std::array<std::atomic<int32_t>, maximumPads> pressCount {};
};
} // namespace nodewharf
