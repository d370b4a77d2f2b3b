#pragma once

#include <cstdint>
#include <vector>

namespace nodewharf
{
/** Per-sample settings from the render arm, in parameter order: spacing Hz (20..2000, PITCH included),
    feedback 0..0.98, damping Hz (200..18000), polarity (below 0.5 positive), mix and drive 0..1. */
struct CombSettings
{
    float spacing = 220.0f;
    float feedback = 0.82f;
    float damping = 4500.0f;
    float polarity = 0.0f;
    float mix = 0.7f;
    float drive = 0.08f;
};

/** The channel's output (dry and comb mixed) and its wet comb signal. */
struct CombOutputs
{
    float out = 0.0f;
    float wet = 0.0f;
};

/** One channel of the comb resonator: a pitched feedback comb with a damping low-pass in its loop, a
    saturating write, a polarity that glides between positive and negative, and a noise ping. Its delay
    buffer is sized in prepare for the lowest spacing at the sample rate. */
struct CombChannel
{
    double sampleRate = 44100.0;
    /** 8 ms glide of the settings and the polarity sign. */
    double glide = 1.0;
    CombSettings smoothed;
    double polaritySign = 1.0;

    std::vector<double> buffer;
    int writePosition = 0;

    double delay = 2.0;
    double dampCoefficient = 1.0;
    double driveGain = 1.0;
    double driveNorm = 1.0;
    double damped = 0.0;

    /** The smoothed values the derived ones were computed for. */
    float usedSpacing = 0.0f, usedDamping = 0.0f, usedDrive = 0.0f;

    /** Ping: the gate's last level, the burst's samples to go and its length (1 ms), its noise. */
    bool previousGate = false;
    int burstCountdown = 0;
    int burstLength = 44;
    uint32_t noise = 0x9E3779B9u;

    bool initialised = false;
};

/** Message thread; allocates the delay buffer of ceil(sampleRate / 20) + 4 samples. Sets the channel for
    `sampleRate` (not finite or not above 0: 44100), clears it and lets the next tick take its settings at
    once. */
void combResonatorPrepare (CombChannel& channel, double sampleRate);

/** Audio thread; never allocates, locks or throws. One sample: `ping` is the PING gate (above 0.5), whose
    rising edge starts a 1 ms noise burst into the comb. A non-finite input counts as 0. */
CombOutputs combResonatorTick (CombChannel& channel, float input, bool ping,
                               const CombSettings& settings) noexcept;

/** Audio thread. `n` samples with the same settings and gate, bit for bit what `n` ticks give. */
void combResonatorProcessBlock (CombChannel& channel, const CombSettings& settings, bool ping,
                                const float* input, float* out, float* wet, int n) noexcept;
} // namespace nodewharf
