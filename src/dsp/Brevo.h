#pragma once

#include "dsp/StereoDelayLine.h"
#include "dsp/TrapezoidalSvf.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace nodewharf
{
/** One shelf of the tilt equaliser: a state-variable section whose outputs are mixed back onto its input. */
struct TiltShelf
{
    /** States for L and R. */
    std::array<TrapezoidalSvfMemory, 2> memory {};
    /** Scales the cutoff's warped frequency: 1, or 1/A (low shelf) or A (high shelf) while cutting. */
    double frequencyScale = 1.0;
    TrapezoidalSvfCoefficients coefficients;
    /** m1 = (A - 1) sqrt(2) weighs the band-pass, m2 = A^2 - 1 the low-pass (or high-pass); 0 is flat. */
    double m1 = 0.0;
    double m2 = 0.0;
};

/** The low and the high shelf of the tilt equaliser, with what their terms were computed for. Plain value;
    the face draws its response from the same record. */
struct TiltEq
{
    /** Any thread. Recomputes only what moved: the tangent when the cutoff changed, a shelf's terms when its
        gain (dB) changed, a section's coefficients when the cutoff or its gain changed. */
    static void updateCoefficients (TiltEq& eq, double sampleRate, double cutoff, double lowGainDb,
                                    double highGainDb) noexcept;
    /** Any thread. One shelf's terms for amplitude A (10^(gain / 40)); a cutting low shelf lowers its
        frequency by 1/A, a cutting high shelf raises it by A. */
    static void setLowShelfGain (TiltShelf& shelf, double a, bool cutting) noexcept;
    static void setHighShelfGain (TiltShelf& shelf, double a, bool cutting) noexcept;

    TiltShelf low;
    TiltShelf high;
    double lastCutoff = -1.0;
    double lastLowGain = 0.0;
    double lastHighGain = 0.0;
    /** tan(pi x lastCutoff / sample rate). */
    double tanCutoff = 0.0;
};

/** The Type parameter's choices: both shelves, only the cutting one, only the boosting one. */
enum BrevoShelfType
{
    brevoMix,
    brevoCut,
    brevoBoost
};

/** Block-rate settings of the Brevo: tilt in dB, cutoff in Hz, the shelf type and soft clip on. */
struct BrevoSettings
{
    float tilt = 0.0f;
    float cutoff = 1000.0f;
    int shelfType = brevoMix;
    bool softClip = false;
};

/** State of one Brevo, both channels: ramps for the settings (10 ms; the cutoff along a constant ratio),
    the effective tilt and cutoff with the inputs they came from, and the two shelves. Plain and copyable;
    no heap. */
struct BrevoState
{
    using LinearRamp = juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear>;
    using RatioRamp = juce::SmoothedValue<double, juce::ValueSmoothingTypes::Multiplicative>;

    double sampleRate = 44100.0;
    LinearRamp tilt;
    LinearRamp cutEnable;
    LinearRamp boostEnable;
    LinearRamp softClip;
    RatioRamp cutoff;

    float effectiveTilt = 0.0f;
    float effectiveCutoff = 1000.0f;
    double lastCutoffRamp = -1.0;
    float lastTiltCv = 0.0f;
    float lastCutoffCv = 0.0f;

    bool rampsActive = true;
    /** Until a shelf first gets a gain only the low shelf's states run and the input passes unchanged. */
    bool fresh = true;
    /** Whether the settings were ever pushed: the first push takes them without ramping. */
    bool pushed = false;

    TiltEq eq;
};

/** Message thread. A new Brevo for `sampleRate` (not finite or not above 0: 44100): flat, cutoff 1000 Hz,
    the first tick computing the coefficients. */
void brevoInit (BrevoState& state, double sampleRate);

/** Audio thread. The block's settings become the ramps' targets (taken at once on the first push). */
void brevoSetSettings (BrevoState& state, const BrevoSettings& settings) noexcept;

/** Audio thread; never allocates, locks or throws. One frame: TILT adds 12 dB per unit, CUTOFF octaves. A
    non-finite input counts as silence. */
StereoFrame brevoTick (BrevoState& state, float left, float right, float tiltCv, float cutoffCv) noexcept;

/** Audio thread. `n` frames, bit for bit what `n` ticks give. */
void brevoProcessBlock (BrevoState& state, const float* inL, const float* inR, const float* tiltCv,
                        const float* cutoffCv, float* outL, float* outR, int n) noexcept;

/** The effective tilt (dB) and cutoff (Hz) of the last tick. */
inline float brevoDisplayTilt (const BrevoState& state) noexcept
{
    return state.effectiveTilt;
}
inline float brevoDisplayCutoff (const BrevoState& state) noexcept
{
    return state.effectiveCutoff;
}
} // namespace nodewharf
