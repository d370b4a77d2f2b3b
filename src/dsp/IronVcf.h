#pragma once

#include "catalogue/entries/ToneIndexes.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** Per-sample settings from the render arm, in parameter order: cutoff in Hz after modulation, resonance,
    drive, instability and asymmetry (-1..1), level in dB. */
struct IronVcfSettings
{
    float cutoff = 1200.0f;
    float resonance = 0.45f;
    float drive = 0.25f;
    float instability = 0.3f;
    float asymmetry = 0.1f;
    float level = -3.0f;

    bool operator== (const IronVcfSettings& o) const noexcept
    {
        return cutoff == o.cutoff && resonance == o.resonance && drive == o.drive
               && instability == o.instability && asymmetry == o.asymmetry && level == o.level;
    }
};

/** The low-pass and band-pass samples of one channel. */
struct IronVcfOutputs
{
    float lowPass = 0.0f;
    float bandPass = 0.0f;
};

/** One channel of the Iron VCF: a two-pole state-variable filter whose integrators saturate with an offset,
    drifting randomly ("instability"), run at four times the rate with linear input interpolation, a 33-tap
    windowed-sinc decimator, an 8 Hz DC blocker and an output level. Plain and copyable; no heap. */
struct IronVcfChannel
{
    static constexpr int decimatorTaps = 33;

    double sampleRate = 44100.0;
    bool firstTick = true;
    uint32_t noise = 1;

    /** Glides of 3 ms, 150 ms and 4 ms, and the DC blocker's pole. */
    float glide3ms = 1.0f;
    float glide150ms = 1.0f;
    float glide4ms = 1.0f;
    float dcPole = 0.0f;

    /** Smoothed resonance C, drive, instability I and asymmetry A; integrator gain and output gain with
        their targets. */
    float resonance = 0.0f;
    float drive = 0.0f;
    float instability = 0.0f;
    float asymmetry = 0.0f;
    float g = 0.0f;
    float gTarget = 0.0f;
    float gain = 0.0f;
    float gainTarget = 0.0f;

    /** Integrator memories (band, low), the previous shaped input, slow and fast drift. */
    float s1 = 0.0f;
    float s2 = 0.0f;
    float previousInput = 0.0f;
    float slowDrift = 0.0f;
    float fastDrift = 0.0f;

    IronVcfSettings lastSettings;

    /** Unity-gain low-pass taps, and the last 33 oversampled low and band values stored twice so that 33
        consecutive entries never wrap; the position is where the next pair goes. */
    std::array<float, decimatorTaps> taps {};
    std::array<float, 2 * decimatorTaps> lowRing {};
    std::array<float, 2 * decimatorTaps> bandRing {};
    int position = 0;

    /** DC blockers of the low and band sums: previous input and output each. */
    float lowBlockIn = 0.0f, lowBlockOut = 0.0f;
    float bandBlockIn = 0.0f, bandBlockOut = 0.0f;

    bool previousGate = false;
};

/** Message thread. Sets the channel for `sampleRate` (not finite or not above 0: 44100) with its drift
    generator seeded by `seed` (0 counts as 1), clears its memories, and lets the next tick take its settings
    at once. */
void ironFilterPrepare (IronVcfChannel& channel, double sampleRate, uint32_t seed);

/** Audio thread; never allocates, locks or throws. One sample; `ping` is the PING gate (above 0.5), whose
    rising edge kicks the filter. A non-finite input counts as 0. */
IronVcfOutputs ironFilterTick (IronVcfChannel& channel, float input, bool ping,
                               const IronVcfSettings& settings) noexcept;

/** The two outputs of both channels, in output socket order. */
struct IronVcfFrame
{
    float lowPassLeft = 0.0f;
    float bandPassLeft = 0.0f;
    float lowPassRight = 0.0f;
    float bandPassRight = 0.0f;
};

/** The module's state: one channel per side. The right one comes to life as a copy of the left (memories,
    decimator, drift generator and all) when R is first patched; before that it repeats the left outputs. */
struct IronVcfPair
{
    IronVcfChannel left;
    IronVcfChannel right;
    bool stereo = false;
};

/** Message thread. Prepares both channels with `seed`; the pair starts mono. */
void ironFilterPairPrepare (IronVcfPair& pair, double sampleRate, uint32_t seed);

/** Audio thread. One frame; the PING gate kicks both channels. */
IronVcfFrame ironFilterPairTick (IronVcfPair& pair, float inL, float inR, bool rightPatched, bool ping,
                                 const IronVcfSettings& settings) noexcept;

/** Audio thread. `n` frames with the same settings and gate, bit for bit what `n` pair ticks give. */
void ironFilterPairProcessBlock (IronVcfPair& pair, const IronVcfSettings& settings, bool rightPatched,
                                 bool ping, const float* inL, const float* inR, float* lowPassLeft,
                                 float* bandPassLeft, float* lowPassRight, float* bandPassRight,
                                 int n) noexcept;
} // namespace nodewharf
