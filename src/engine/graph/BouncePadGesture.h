#pragma once

#include <atomic>
#include <cstdint>

namespace nodewharf
{
/** The slot in a bounce pad's state (kind 95) through which the user interface hands a puck gesture to the
    audio thread: a 20-byte record behind a spin lock, with a flag that marks it as not yet taken. The slot
    only copies the record whole; the kernel limits its values when it takes it. */
struct BouncePadGesture
{
    /** The gesture as the canvas sends it. */
    struct Record
    {
        /** Position on the pad, 0..1. */
        float x = 0.0f, y = 0.0f;
        /** Velocity in pad widths per second. */
        float velocityX = 0.0f, velocityY = 0.0f;
        /** Non-zero while the user holds the puck. */
        int32_t held = 0;

        bool operator== (const Record& o) const
        {
            return x == o.x && y == o.y && velocityX == o.velocityX && velocityY == o.velocityY
                   && held == o.held;
        }
    };

    /** Message thread, under the engine mutex. Takes the lock (spinning, then yielding the time slice after
        20 tries), stores the record and marks it fresh. Waits only for the audio thread's short copy. */
    void post (const Record& gesture) noexcept;

    /** Audio thread, once per block; never waits. Tries the lock once; with it and a fresh record, copies the
        record into `gesture`, clears the mark and returns true. False when busy or nothing new. */
    bool tryTake (Record& gesture) noexcept;

    /** 0 free, 1 taken. */
    std::atomic<int32_t> lock { 0 };
    /** Under the lock: a record is waiting. */
    bool fresh = false;
    /** Under the lock: the latest record. */
    Record record;
};
} // namespace nodewharf
