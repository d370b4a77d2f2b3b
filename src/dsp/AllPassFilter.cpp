/*
 * Runs a stereo all-pass stage around one delay line: each frame reads the delayed signal, stores
 * one mix of it with the input and returns another mix of the same two. Single ticks and blocks go
 * through the same inner function, which also cleans and limits its inputs.
 */
#include "dsp/AllPassFilter.h"

#include "dsp/RampTarget.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double longestSeconds = 0.1;
constexpr float largestCoefficient = 0.9f;

float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

inline StereoFrame tick (AllPassFilterState& state, float a, float b, double delay,
                         float coefficient) noexcept
{
    auto& head = state.head;
    if (! std::isfinite (delay) || delay < 1.0)
        delay = 1.0;
    // Beyond +-1 the companion gain would not be real; a NaN would stay in the ramp.
    coefficient = std::clamp (finiteOrZero (coefficient), -largestCoefficient, largestCoefficient);
    a = finiteOrZero (a);
    b = finiteOrZero (b);

    // An empty history: a new state or a restarted voice takes its settings at once.
    if (head.line.filled == 0)
    {
        head.delay.setCurrentAndTargetValue (delay);
        head.feedback.setCurrentAndTargetValue (coefficient);
    }
    setRampTarget (head.delay, delay);
    setRampTarget (head.feedback, coefficient);

    const auto read = head.line.read (head.delay.getNextValue());
    const float l = head.feedback.getNextValue();
    // The square root is worked out only while the coefficient's ramp moves.
    if (l != state.coefficient)
    {
        state.coefficient = l;
        state.m = std::sqrt (1.0f - l * l);
    }
    const float m = state.m;
    // Since l^2 + m^2 = 1, the stored and returned values together carry the energy of the input
    // and the delayed value: with l = 0.6, m is 0.8, and an input of 1 over silence stores 0.8 and
    // returns -0.6 (0.64 + 0.36 = 1).
    head.line.push (m * a + l * read.left, m * b + l * read.right);
    return { m * read.left - l * a, m * read.right - l * b };
}
} // namespace

AllPassFilterState::AllPassFilterState (double sampleRate)
    : head (sampleRate, longestSeconds * validSampleRate (sampleRate))
{
}

StereoFrame allPassFilterTick (AllPassFilterState& state, float left, float right, double delay,
                               float coefficient) noexcept
{
    return tick (state, left, right, delay, coefficient);
}

void allPassFilterProcessBlock (AllPassFilterState& state, double delay, float coefficient, const float* inL,
                                const float* inR, float* outL, float* outR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto out = tick (state, inL[i], inR[i], delay, coefficient);
        outL[i] = out.left;
        outR[i] = out.right;
    }
}

void allPassFilterReset (AllPassFilterState& state) noexcept
{
    // The old samples stay in memory but no longer count as history. The coefficient and m stay
    // too, as they still match each other.
    state.head.line.writePos = state.head.line.filled = 0;
}
} // namespace nodewharf
