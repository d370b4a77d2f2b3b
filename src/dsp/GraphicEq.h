#pragma once

#include "catalogue/entries/ToneIndexes.h"
#include "dsp/StereoDelayLine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <limits>

namespace nodewharf
{
/** One bell of the 10-band equaliser: a band-pass of unit peak gain built from an all-pass, added back onto
    the signal with the weight u = A^2 - 1. */
struct GraphicEqBand
{
    using Ramp = juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear>;

    /** -2 cos(2 pi f0 / fs) and sin(2 pi f0 / fs) / 2. */
    double c = 0.0;
    double s = 0.0;
    /** The gain term u = A^2 - 1 and the bandwidth term w = s / (Q A + s), each over 20 ms. */
    Ramp u;
    Ramp w;
    /** The gain (dB) and Q the targets were computed for (NaN: none yet). */
    float gain = std::numeric_limits<float>::quiet_NaN();
    float q = std::numeric_limits<float>::quiet_NaN();
    /** The two states, each for L and R side by side. */
    std::array<std::array<double, 2>, 2> states {};
};

/** Block-rate settings of the 10-band equaliser: per band the gain in dB and the Q. */
struct GraphicEqSettings
{
    std::array<float, graphicEqModule::bandCount> gains {};
    std::array<float, graphicEqModule::bandCount> qs {};
};

/** State of one 10-band equaliser, both channels. Plain and copyable; no heap. */
struct GraphicEqState
{
    /** The band centres, lowest first. */
    static constexpr std::array<double, graphicEqModule::bandCount> centres { 31.5,   63.0,   125.0,  250.0,
                                                                              500.0,  1000.0, 2000.0, 4000.0,
                                                                              8000.0, 16000.0 };

    std::array<GraphicEqBand, graphicEqModule::bandCount> bands;
    /** Bands below half the sample rate, from the lowest. */
    int bandCount = 0;
    /** The first and last band that need processing; none while first > last. */
    int first = 0;
    int last = -1;
    bool pushed = false;
};

/** Message thread. Sets the bands up for `sampleRate` (not finite or not above 0: 44100): every band whose
    centre is below half the rate, all flat. */
void graphicEqPrepare (GraphicEqState& state, double sampleRate);

/** Audio thread. The block's gains and Qs become the ramps' targets: taken at once on the first push and
    by a band that is flat and at rest, glided otherwise. The processing range shrinks to the bands that
    ramp or are not flat. */
void graphicEqSetSettings (GraphicEqState& state, const GraphicEqSettings& settings) noexcept;

/** Audio thread; never allocates, locks or throws. One frame through the bands in order; with every band
    flat and idle it is the input unchanged. A non-finite input counts as silence. */
StereoFrame graphicEqTick (GraphicEqState& state, float left, float right) noexcept;

/** Audio thread. `n` frames, bit for bit what `n` ticks give. */
void graphicEqProcessBlock (GraphicEqState& state, const float* inL, const float* inR, float* outL,
                            float* outR, int n) noexcept;
} // namespace nodewharf
