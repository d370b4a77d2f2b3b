#pragma once

#include "dsp/DigitalDelay.h"

namespace nodewharf
{
/** State of one all-pass filter: the delay head it shares with the Digital Delay (a history of 0.1 s, the
    delay ramp of 20 ms and, as its feedback ramp, the coefficient's 5 ms ramp), and the coefficient's
    companion gain m = sqrt(1 - coefficient^2). */
struct AllPassFilterState
{
    /** Message thread; allocates the history. A rate that is not finite or not above 0 counts as 44100. */
    explicit AllPassFilterState (double sampleRate);

    DelayEffectState head;
    /** The coefficient m was computed for. */
    float coefficient = 0.0f;
    float m = 1.0f;
};

/** Audio thread; never allocates, locks or throws. One frame through a delay-based all-pass stage: `delay`
    in samples (1 .. 0.1 s worth; a non-finite one counts as 1), `coefficient` -0.9..0.9. Steady settings
    keep every frequency's magnitude; a coefficient of 0 is a plain delay. */
StereoFrame allPassFilterTick (AllPassFilterState& state, float left, float right, double delay,
                               float coefficient) noexcept;

/** Audio thread. `n` frames with the same delay and coefficient, bit for bit what `n` ticks give. */
void allPassFilterProcessBlock (AllPassFilterState& state, double delay, float coefficient, const float* inL,
                                const float* inR, float* outL, float* outR, int n) noexcept;

/** Audio thread. A voice restarts: the history is forgotten, so the next tick takes its settings at once. */
void allPassFilterReset (AllPassFilterState& state) noexcept;
} // namespace nodewharf
