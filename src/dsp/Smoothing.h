#pragma once

#include <array>

namespace nodewharf
{
/** One-pole step a + (b - a) x k in single precision that lands on b exactly once the step makes no
    progress or comes within 1e-7 of it; a NaN step passes through. Audio thread. */
float smoothTowardWithSnap (float current, float target, float k) noexcept;

/** The coefficient 1 - exp(-1 / (seconds x sampleRate)) of a one-pole glide with that time constant. A rate
    or time that is not finite and positive gives 1 (the glide jumps). Message thread (prepare). */
float onePoleCoefficient (double sampleRate, double seconds);

/** A glide of sixteen float parameters toward their targets with the owning kernel's coefficient. */
struct ParameterGlide
{
    static constexpr int size = 16;
    using Values = std::array<float, size>;

    /** Moves every value one step toward its target, snapping to the target when the step makes no
        progress or lands within 1e-5 of it, and raises `changed` while any value still moves (it is never
        cleared here). Audio thread. */
    static void step (Values& current, const Values& target, float k, bool& changed) noexcept;
};
} // namespace nodewharf
