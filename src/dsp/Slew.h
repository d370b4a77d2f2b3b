#pragma once

namespace nodewharf
{
/** One side of the slew (kind 38; a voice has two, for the left and the right value of its input): the
    value it moves, at most twelve units (an octave of notes) per rise or fall time. Plain. */
struct SlewState
{
    double sampleRate = 44100.0;
    double value = 0.0;
    bool started = false;
    /** The steps of the last rise and fall times, so that a time costs a division only when it changes. */
    float riseTime = 0.0f, fallTime = 0.0f;
    double riseStep = 0.0, fallStep = 0.0;
};

/** Any thread. Value 0, not started, at `sampleRate` (an invalid rate counts as 44100 Hz). */
void slewInit (SlewState& state, double sampleRate) noexcept;

/** Audio thread; never allocates, locks or throws. Moves toward `input` (0 when not finite) by at most
    12 / (time x rate) per sample, the rise time `upTime` going up and `downTime` going down (seconds); the
    first sample, and any time not above 0, follow the input at once. */
float slewTick (SlewState& state, float input, float upTime, float downTime) noexcept;

/** Audio thread. `slewTick` over `n` samples with fixed times. */
void slewProcessBlock (SlewState& state, const float* in, float upTime, float downTime, float* out,
                       int n) noexcept;
} // namespace nodewharf
