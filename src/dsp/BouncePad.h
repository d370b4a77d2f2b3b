#pragma once

#include <cstdint>

namespace nodewharf
{
/** The outputs of one sample of a bounce pad. */
struct BouncePadFrame
{
    float x = 0.5f, y = 0.5f;
    /** 1 for 5 ms after a bounce off a wall. */
    float bounce = 0.0f;
};

/** The puck of a bounce pad module (kind 95): position 0..1 and velocity in pad widths per second on each
    axis, pushed by the force inputs, slowed by friction and reflected at the walls. The interface's puck
    gestures reach it through the engine's gesture slot, taken once per block (`applyGesture`). Plain and
    copyable; no heap. */
struct BouncePad
{
    enum Axis
    {
        xAxis,
        yAxis
    };

    /** Seconds per sample. */
    double dt = 1.0 / 44100.0;
    /** BOUNCE pulse length: max(1, nearest(0.005 x rate)). */
    int32_t triggerSamples = 220;
    double x = 0.5, velocityX = 0.0;
    double y = 0.5, velocityY = 0.0;
    /** Non-zero while the user holds the puck: it does not move by itself. */
    int32_t grabbed = 0;
    int32_t triggerRemaining = 0;

    /** Audio thread, at a block start, with a gesture just taken from the slot: position limited to 0..1
        (not finite: the centre), velocities to +-6 (not finite: 0), and the held flag. */
    void applyGesture (float gestureX, float gestureY, float gestureVelocityX, float gestureVelocityY,
                       int32_t held) noexcept;

    /** Audio thread; never allocates, locks or throws. One sample: unless grabbed, each axis moves with its
        force (-1..1, 8 pad widths per second squared at 1); `frictionFactor` is exp(-7 friction / rate)
        per sample and `bounce` (0..1) the part of the speed a wall gives back. */
    BouncePadFrame tick (float forceX, float forceY, double frictionFactor, float bounce) noexcept;
};

/** Message thread (compile step). The puck at rest in the centre, timing for `sampleRate` (an invalid rate
    counts as 44100). */
void bouncePadPrepare (BouncePad& pad, double sampleRate) noexcept;

/** Audio thread. One axis of one sample; true when the puck bounced off a wall. Arriving slower than 0.08
    pad widths per second it sticks to the wall instead. */
bool bouncePadAxisStep (BouncePad& pad, BouncePad::Axis axis, float force, double frictionFactor,
                        float bounce) noexcept;
} // namespace nodewharf
