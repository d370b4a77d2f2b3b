#pragma once

#include "dsp/KindConversions.h"
#include "dsp/StereoDelayLine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace nodewharf
{
/** The tape choices, in the order of the Tape parameter. */
enum CassetteTape
{
    cassetteChrome,
    cassetteFerric,
    cassetteWorn
};

/** The ten values of a tape; the filter ones are one-pole coefficients 1 - exp(-2 pi f / fs). */
enum CassetteTapeValue
{
    tapeLowPassLeft,
    tapeHighPass,
    tapeWowDepth,
    tapeFlutterDepth,
    tapeDriveBase,
    tapeHissLevel,
    tapeCrosstalk,
    tapeDropoutProbability,
    tapeDropoutDepth,
    tapeLowPassRight,
    tapeValueCount
};

using CassetteTapeValues = std::array<float, tapeValueCount>;

// The Tape parameter as a `CassetteTape` is `cassetteTapeType` (KindConversions.h).

/** Per-sample settings from the render arm: the tape (`CassetteTape`), wobble, drive, noise and mix 0..1,
    and the wobble rate 0.25..4. */
struct CassetteSettings
{
    int tape = cassetteFerric;
    float wobble = 0.6f;
    float drive = 0.2f;
    float noise = 0.25f;
    float mix = 1.0f;
    float wobbleRate = 1.0f;

    bool operator== (const CassetteSettings& o) const noexcept
    {
        return tape == o.tape && wobble == o.wobble && drive == o.drive && noise == o.noise && mix == o.mix
               && wobbleRate == o.wobbleRate;
    }
};

/** The state of one cassette: a 20 ms stereo line read at a wobbling delay, seeded random drift and
    dropouts, saturation, hiss and the tape's tone. Owns its delay line, sized in `cassetteInit`; the tick
    never allocates. */
struct CassetteState
{
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    /** The one-pole tone filters of one output channel. */
    struct OutputFilter
    {
        float lowPass1 = 0.0f;
        float lowPass2 = 0.0f;
        float highPass = 0.0f;
    };
    /** The two one-poles whose difference is the worn tape's 280..1600 Hz band. */
    struct BandFilter
    {
        float high = 0.0f;
        float low = 0.0f;
    };

    double sampleRate = 44100.0;
    double inverseRate = 1.0 / 44100.0;
    /** One pass of the reel per 30 minutes of audio at speed 1. */
    double reelStep = 1.0 / (1800.0 * 44100.0);
    /** 10 ms in samples, at least 1. */
    double baseDelay = 441.0;

    StereoDelayLine line { 0.0 };
    uint64_t rngEvents = 0;
    uint64_t rngNoise = 0;

    float driftCoefficient = 0.0f;
    float dropoutCoefficient = 0.0f;
    float bandHighCoefficient = 0.0f;
    float bandLowCoefficient = 0.0f;

    int32_t samplesToNextEvent = 0;
    double wowPhase = 0.0;
    double flutterPhase = 0.0;
    /** 0..2: up to 1 the reel winds one way, above 1 back. */
    double reelPosition = 0.29;
    float drift = 0.0f;
    float driftTarget = 0.0f;
    float dropout = 0.0f;
    float dropoutTarget = 0.0f;
    float dropoutShown = 0.0f;
    float lastTape = -1.0f;

    /** 25 ms glides; the tape as a continuous 0..2 value. */
    Ramp tape;
    Ramp wobble;
    Ramp drive;
    Ramp noise;
    Ramp mix;
    Ramp wobbleRate;
    /** The settings the ramps last took; once started, an unchanged set costs one comparison. */
    CassetteSettings received;
    bool started = false;

    std::array<CassetteTapeValues, 3> presets {};
    CassetteTapeValues current {};

    std::array<BandFilter, 2> bands {};
    std::array<OutputFilter, 2> outputs {};
};

/** Message thread; allocates. A new cassette for `sampleRate` (not finite or not above 0: 44100), its line
    sized, the event generator seeded with `seed` and the hiss generator with `seed` + 1. */
void cassetteInit (CassetteState& state, double sampleRate, uint64_t seed);

/** Audio thread; never allocates, locks or throws. One frame; the first takes the settings at once, later
    changes glide over 25 ms. A non-finite input counts as silence. */
StereoFrame cassetteTick (CassetteState& state, float left, float right,
                          const CassetteSettings& settings) noexcept;

/** Audio thread. `n` frames with the same settings, bit for bit what `n` ticks give. */
void cassetteProcessBlock (CassetteState& state, const CassetteSettings& settings, const float* inL,
                           const float* inR, float* outL, float* outR, int n) noexcept;

/** The reel position folded to 0..1 (x up to 1, else 2 - x), for the face's reels. */
inline float cassetteReelPosition (const CassetteState& state) noexcept
{
    return (float) (state.reelPosition <= 1.0 ? state.reelPosition : 2.0 - state.reelPosition);
}
} // namespace nodewharf
