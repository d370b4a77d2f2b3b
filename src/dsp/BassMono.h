#pragma once

#include "dsp/StereoDelayLine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace nodewharf
{
/** What the side signal keeps: below the cutoff, above it (the module's setting), or all of it through an
    all-pass. */
enum BassMonoMode : int32_t
{
    bassMonoLowPass,
    bassMonoHighPass,
    bassMonoAllPass
};

/** State of one bass mono: two trapezoidal state-variable sections on the side signal; the mid signal
    passes untouched. Plain and copyable; no heap. */
struct BassMonoState
{
    /** tan(pi fc / fs), the Butterworth damping sqrt(2) and 1 / (1 + k g + g^2). */
    double g = 0.0;
    double k = 1.4142135623730951;
    double d = 1.0;
    /** s1 and s2 of the first section, then of the second. */
    std::array<double, 4> states {};
    double sampleRate = 44100.0;
    double cutoff = 2000.0;
    BassMonoMode mode = bassMonoHighPass;
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> cutoffRamp;
    double maxCutoff = 0.45 * 44100.0;
    /** Set for good by the first frame whose channels differ; until then the input passes bit for bit. */
    bool started = false;
    bool pushed = false;
};

/** Message thread. A new bass mono for `sampleRate` (not finite or not above 0: 44100) at 2000 Hz. */
void bassMonoInit (BassMonoState& state, double sampleRate);

/** Audio thread. The block's cutoff (Hz, at most 0.45 x the rate): glides over 20 ms, taken at once on the
    first push. */
void bassMonoSetCutoff (BassMonoState& state, float cutoff) noexcept;

/** Audio thread; never allocates, locks or throws. One frame: mid unchanged, side filtered by `mode`. A
    non-finite input counts as silence. */
StereoFrame bassMonoTick (BassMonoState& state, float left, float right) noexcept;

/** Audio thread. `n` frames, bit for bit what `n` ticks give. */
void bassMonoProcessBlock (BassMonoState& state, const float* inL, const float* inR, float* outL, float* outR,
                           int n) noexcept;
} // namespace nodewharf
