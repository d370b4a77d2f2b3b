#pragma once

#include "dsp/StereoDelayLine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <vector>

namespace nodewharf
{
/** What the engine hands the hall reverb, in this order: size 0..1, decay in seconds, damping and modulation
    0..1, pre-delay in ms, mix 0..1, reverse time in ms, and whether Direction is "Reverse". */
struct HallReverbSettings
{
    float size = 0.78f;
    float decay = 9.0f;
    float damping = 0.34f;
    float modulation = 0.38f;
    float preDelay = 18.0f;
    float mix = 0.35f;
    float reverseTime = 900.0f;
    bool reverse = false;
};

/** The settings of a Hall Reverb module from its parameter values (indexed by `hallReverbModule::Param`).
    Any thread. */
HallReverbSettings hallReverbSettingsFromParameters (const float* parameterValues) noexcept;

/** A diffusing all-pass whose delay is its buffer's length; it reads silence for `muteCountdown` more
    samples, so that a reset state never plays what its buffer held before. */
struct HallReverbAllPass
{
    std::vector<float> buffer;
    int64_t index = 0;
    int64_t muteCountdown = 0;
};

/** The eight late lines in one ring, the eight samples of one time step side by side, so that a step is
    written at once; reads older than `filled` steps are silence. The ring is as long as the longest line
    needs. */
struct HallReverbLateLines
{
    static constexpr int lineCount = 8;
    std::vector<float> frames;
    int32_t writeIndex = 0;
    /** Valid past steps, at most `capacity` - 1. */
    int32_t filled = 0;
    /** Time steps. */
    int32_t capacity = 0;
};

/** A read clock of the reverse playback: the period is 2 x `halfLength` samples. */
struct HallReverbGrain
{
    int32_t halfLength = 1;
    int32_t position = 0;
};

/** State of one Hall Reverb: a gliding pre-delay, two chains of three all-passes, an eight-line feedback
    network with Hadamard mixing, slowly modulated lengths and per-line damping, and a crossfade into a
    reversed playback of the network's own recent output. Network values change at 32-sample updates and
    glide in between. Silent and cheap until its first non-zero input after init or a reset. */
struct HallReverbState
{
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    static constexpr int lineCount = 8;
    static constexpr int allPassCount = 3;

    float sampleRate = 48000.0f;
    /** One-pole high-pass at 22 Hz on the wet signal. */
    float highPassCoefficient = 0.0f;
    StereoDelayLine preDelayLine { 0.0 };
    StereoDelayLine reverseLine { 0.0 };
    /** Left chain, then right chain, in series order. */
    std::array<std::array<HallReverbAllPass, allPassCount>, 2> diffusers;
    HallReverbLateLines lateLines;
    /** Each line's length in samples and loop gain, over 32 samples. */
    std::array<Ramp, lineCount> delayRamps;
    std::array<Ramp, lineCount> gainRamps;
    /** Cycles, and cycles per network update. */
    std::array<float, lineCount> lfoPhase {};
    std::array<float, lineCount> lfoIncrement {};
    /** Seconds at the current size. */
    std::array<float, lineCount> baseDelay {};
    std::array<float, lineCount> dampingState {};
    std::array<float, 2> highPassState {};
    /** Over 60 ms, advanced 32 steps at each network update. */
    Ramp sizeRamp, decayRamp, dampingRamp, modulationRamp;
    Ramp dampingCoefficientRamp;
    /** Samples, over 60 ms. */
    Ramp preDelayRamp;
    /** Over 20 ms. */
    Ramp mixRamp, reverseRamp, lengthFadeRamp;
    /** The reverse read clock, and the one being faded to after Reverse Time changed. */
    HallReverbGrain grain;
    HallReverbGrain nextGrain;
    float lastScale = 0.0f;
    float lastDecayFactor = 0.0f;
    float lastDamping = 0.0f;
    float lastModulationDepth = 0.0f;
    int32_t updateCountdown = 32;
    /** Half the reverse time in samples. */
    int32_t reverseLength = 1;
    bool reverseSelected = false;
    bool gainsRamping = false;
    /** Cleared by init and reset; set by the first non-zero input. Until then every memory is silent and a
        tick only moves the ramps and clocks. */
    bool active = false;
};

/** Message thread; allocates. Makes the state for `sampleRate` (not finite or not above 0: 44100), every
    buffer silent, and takes the settings at once. */
void hallReverbInit (HallReverbState& state, double sampleRate, const HallReverbSettings& settings);

/** Audio thread, once per block. Aims the ramps at the settings; an unchanged value changes nothing. */
void hallReverbSetParameters (HallReverbState& state, const HallReverbSettings& settings) noexcept;

/** Audio thread, when the engine restarts the module: forgets every line's history (the next output holds
    nothing that was played before), clears the filters and restarts the reverse clock. Ramps, modulation and
    the network values run on. */
void hallReverbReset (HallReverbState& state) noexcept;

/** Audio thread. Advances the gliding values by 32 samples and recomputes line lengths and gains; `immediate`
    sets them at once (at init). */
void updateHallReverbNetwork (HallReverbState& state, bool immediate) noexcept;

/** Audio thread. The reversed frame of `grain` from `line`: two heads half a period apart, each playing the
    line backwards under a raised-cosine window. */
StereoFrame readReverseGrains (const HallReverbGrain& grain, const StereoDelayLine& line) noexcept;

/** Audio thread. The output frame for the forward frame and a reverse amount 0..1 (0 returns `forward`
    exactly); advances the reverse clocks. */
StereoFrame applyReverseSwell (HallReverbState& state, StereoFrame forward, float amount) noexcept;

/** Audio thread; never allocates, locks or throws. One frame through the hall; `mixOffset` (the MIX input) is
    added to the ramped mix, the sum limited to 0..1; `reverseGate` (REV high) plays reversed like Direction.
    A non-finite input counts as 0. */
StereoFrame hallReverbTick (HallReverbState& state, float inL, float inR, float mixOffset,
                            bool reverseGate) noexcept;

/** Audio thread. `count` frames, exactly as `count` ticks; `mixOffset` may be null (0), and `reverseIn` (the
    REV input, high above 0.5) may be null (low). `out` may be `in`. */
void hallReverbProcessBlock (HallReverbState& state, const float* inL, const float* inR,
                             const float* mixOffset, const float* reverseIn, float* outL, float* outR,
                             int count) noexcept;
} // namespace nodewharf
