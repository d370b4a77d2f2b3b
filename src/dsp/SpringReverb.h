#pragma once

#include "dsp/Biquad.h"
#include "dsp/ChirpSection.h"
#include "dsp/Smoothing.h"
#include "dsp/StereoDelayLine.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** The sixteen settings of the spring tank, by index. */
namespace springSetting
{
enum Index
{
    decayBase,
    lengthPosition,
    lengthRatio,
    springCount,
    dispersion,
    damping,
    coupling,
    spread,
    mix,
    level,
    /** Per-spring length offsets of springs 0..5 follow. */
    lengthOffset
};
} // namespace springSetting

/** The tank's settings in `springSetting` order: decay base (seconds scale), length position 0..1 (0.5 at a
    28 cm spring), length ratio (length / 28 cm), number of springs 1..6, dispersion, damping, coupling,
    stereo spread, mix, output level, six length offsets. */
using SpringSettings = ParameterGlide::Values;

constexpr int maxSprings = 6;

/** Everything derived from the applied settings, approached linearly from one design to the next. */
struct SpringDesign
{
    struct Spring
    {
        /** Read delays in samples, all-pass coefficients and reflection gains of the low and high sections. */
        float readLow, readHigh, coefLow, coefHigh, feedbackLow, feedbackHigh;
        /** 0 for a spring beyond the count, fractional while one fades in. */
        float gain;
        /** -1..1 across the stereo field. */
        float pan;
        /** Rotation coupling this spring's feedback to the next one's. */
        float rotationCos, rotationSin;
    };
    std::array<Spring, maxSprings> springs {};
    /** The input high-pass. */
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float dampingPole = 0.0f;
    float dampingBlend = 0.0f;
    float outputGain = 0.0f;
    float spread = 0.0f;
    float mix = 0.0f;
    float level = 0.0f;
};

/** A click on a spring: a decaying sine with a little noise. Reset value as default. */
struct SpringExcitation
{
    int32_t countdown = 0;
    float step = 1.0f;
    float rotCos = 0.0f;
    float rotSin = 0.0f;
    float x = 0.0f;
    float y = 1.0f;
    float amplitude = 1.0f;
    uint32_t seed = 1;
};

/** One spring: a low and a high chirp section and the two low-passes on the low section's output. */
struct SpringUnit
{
    ChirpSection low;
    ChirpSection high;
    BiquadSection<float> lowPass1, lowPass2;
    float lengthFactor = 1.0f;
    float cornerFrequency = 0.0f;
    int32_t idleCountdown = 0;
};

/** The spring tank: up to six springs driven from a conditioned stereo input and from clicks, coupled to
    their neighbours, panned across the stereo field, plus a side spring that gives a single spring a stereo
    image. The settings glide; the design is recomputed every 32 samples while they move and crossfaded
    linearly. Silent and cheap until the first non-zero input or click, and again two seconds after it has
    fallen silent. */
struct SpringReverbState
{
    std::array<SpringExcitation, maxSprings> excitations;
    std::array<SpringUnit, maxSprings> springs;
    SpringUnit side;
    /** Left and right: the design's high-pass (only its states are used here), a low-pass and a bell. */
    std::array<std::array<BiquadSection<float>, 3>, 2> inputChains;
    std::array<float, 2> previousSum {};
    std::array<float, 2> previousOutput {};
    SpringSettings currentSettings {};
    SpringSettings appliedSettings {};
    SpringDesign design;
    SpringDesign nextDesign;
    SpringDesign designStep;
    float sampleRate = 48000.0f;
    float glideCoefficient = 1.0f;
    float dcCoefficient = 0.0f;
    /** Weight of the high sections: 0.35 with the high chirps on (from the start), else 0. */
    float highLevel = 0.35f;
    int32_t updateCountdown = 0;
    int32_t silenceLimit = 0;
    int32_t silentCount = 0;
    bool prepared = false;
    bool dirty = false;
    bool fading = false;
    bool active = false;
    /** Both inputs identical since the last reset: the right chain is not run. */
    bool monoInput = true;
};

/** The settings with nothing applied yet: every entry at the value a non-finite one takes. */
SpringSettings defaultSpringSettings() noexcept;

/** The tank's settings of a Spring Reverb module from its parameter values (indexed by
    `springReverbModule::Param`): the length sets the decay base, the length position and the length ratio;
    coupling, spread and level are fixed. Any thread. */
SpringSettings springReverbSettingsFromParameters (const float* parameterValues) noexcept;

/** Message thread; allocates every line. Returns false, leaving the state unprepared (its tick passes the
    input through), for a rate that is not finite or lies outside 8000..192000 Hz. Ends with the design of
    the default settings in use. */
bool springReverbPrepare (SpringReverbState& state, double sampleRate);

/** Audio thread. Takes the settings, each limited (a non-finite one at its default, a spring count of
    exactly 0 as 6); a change starts the glide. */
void springReverbSetParameters (SpringReverbState& state, const SpringSettings& settings) noexcept;

/** Audio thread. Dispersion and damping alone (from their CV inputs), each limited to 0..1 (non-finite: 0.7
    and 0.25); a change starts the glide. */
void springReverbSetDispersionDamping (SpringReverbState& state, float dispersion, float damping) noexcept;

/** Audio thread. With `on`, the high chirp sections are heard (the engine always passes true). */
void springReverbSetHighChirps (SpringReverbState& state, bool on) noexcept;

/** Audio thread. Starts the click of spring `index` at `position` 0..1 along it (non-finite: the middle);
    ignored unless prepared and `index` is below the spring count. */
void springReverbExcite (SpringReverbState& state, int index, float position) noexcept;

/** Audio thread. Forgets every spring's memory, the input filters, the DC blocker and the clicks; the tank
    turns idle until the next input. */
void springReverbResetSprings (SpringReverbState& state) noexcept;

/** Audio thread. The design of the applied settings into `nextDesign`. */
void springReverbDesign (SpringReverbState& state) noexcept;

/** Audio thread. The compile step's start: full reset, the current settings applied at once and their
    design in use, no crossfade, the next tick updating. */
void springReverbStartDesign (SpringReverbState& state) noexcept;

/** Audio thread; never allocates, locks or throws. One frame through the tank; inputs are limited to
    -32..32, a non-finite one counts as 0. */
StereoFrame springReverbTick (SpringReverbState& state, float inL, float inR) noexcept;

/** Audio thread. `count` frames, exactly as `count` ticks. When `dispersion` and `damping` are not null
    (a cable on DISP or DAMP), each sample first gives the tank its effective pair, as
    `springReverbSetDispersionDamping`. `out` may be `in`. */
void springReverbProcessBlock (SpringReverbState& state, const float* inL, const float* inR,
                               const float* dispersion, const float* damping, float* outL, float* outR,
                               int count) noexcept;
} // namespace nodewharf
