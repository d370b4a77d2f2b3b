#pragma once

#include <vector>

namespace nodewharf
{
/** The compressor before and the expander after a bucket-brigade line: an envelope of two one-pole stages
    (attack or release, then smoothing); compressing divides by the envelope of its own output, expanding
    multiplies by the envelope of its input, so the pair is transparent around a transparent line. */
struct Compander
{
    double sampleRate = 44100.0;
    double attackTime = 0.04, releaseTime = 0.08, smoothingTime = 0.004;
    double attackCoefficient = 0.0, releaseCoefficient = 0.0, smoothingCoefficient = 0.0;
    std::vector<double> envelopeState, smoothState, lastEnvelope;

    /** Message thread; allocates `channels` states, cleared. */
    void prepare (double rate, int channels);
    /** Any thread. The three coefficients from the times. */
    void updateCoefficients() noexcept;
    /** Audio thread. */
    float compress (int channel, float x) noexcept;
    /** Audio thread. */
    float expand (int channel, float x) noexcept;
    /** Audio thread. Every state to 0. */
    void clear() noexcept;
};
} // namespace nodewharf
