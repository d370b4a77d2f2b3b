#pragma once

#include "dsp/ResonatorSprings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <vector>

namespace nodewharf
{
/** The resonator's materials, in the order of its Material choices. */
namespace resonatorMaterial
{
constexpr int pipes = 0;
constexpr int plate = 1;
constexpr int glass = 2;
constexpr int wood = 3;
constexpr int stone = 4;
constexpr int gong = 5;
constexpr int springs = 6;
constexpr int membrane = 7;
constexpr int ceramic = 8;
constexpr int count = 9;
} // namespace resonatorMaterial

/** What the render arm hands the resonator each sample: the material choice (nearest of its parameter),
    size, density and brightness with their CVs and the mix (0..1), and the switches. */
struct ResonatorParameters
{
    int32_t material = resonatorMaterial::plate;
    float size = 0.55f;
    float density = 0.58f;
    float brightness = 0.62f;
    float mix = 0.55f;
    bool active = true;
    bool transient = false;
    bool swirl = false;
};

/** One tuned feedback line of the mode bank with its filter states: damping and excitation low-passes, and a
    pair of dispersion all-pass states for the main tap and for each Swirl tap. */
struct ResonatorMode
{
    std::vector<float> line;
    int32_t writeIndex = 0;
    float damping = 0.0f;
    float excitation = 0.0f;
    std::array<float, 2> dispersion {};
    std::array<float, 2> swirlDispersionA {};
    std::array<float, 2> swirlDispersionB {};
};

/** The mode bank's settings for one material, size, density and brightness. */
struct ResonatorModeConfiguration
{
    static constexpr int modeCount = 12;
    static constexpr int stoneTapCount = 5;
    using PerMode = std::array<float, modeCount>;

    /** Fractional and active mode counts (3..12). */
    float modesFractional = 3.0f;
    int32_t activeModes = 3;
    float inputGain = 0.0f;
    float damping = 0.0f;
    PerMode weight {}, excitationGain {}, outputGain {}, delay {}, feedback {}, dispersion {}, coupling {};
    std::array<int32_t, modeCount> stoneTap {};
    PerMode stoneDelay {};
    std::array<float, stoneTapCount> stoneTapDelay {}, stoneTapGain {};
    /** What it was made for; material -1 until the first configuration. */
    int32_t material = -1;
    float size = 0.0f, density = 0.0f, brightness = 0.0f;
};

/** State of one resonator: twelve tuned feedback lines excited by the input (or the spring network for the
    Springs material), an output high-pass, the Swirl chorus, the material crossfade, an equal-power dry/wet
    mix and a skip of silent input. Owns its lines. */
struct ResonatorState
{
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    static constexpr int modeCount = ResonatorModeConfiguration::modeCount;
    static constexpr int stoneTapCount = ResonatorModeConfiguration::stoneTapCount;

    std::array<ResonatorMode, modeCount> modes;
    ResonatorModeConfiguration configuration;
    std::vector<float> excitationHistory;
    int32_t historyWrite = 0;
    std::vector<float> chorusLeft, chorusRight;
    int32_t chorusPosition = 0;
    ResonatorSpringsState springs;

    Ramp size, density, brightness, mix, swirl, enable;
    bool enableStarted = false;

    float fastRise = 0.0f, fastFall = 0.0f, slowRise = 0.0f, slowFall = 0.0f;
    float fastEnvelope = 0.0f, slowEnvelope = 0.0f;

    std::array<float, resonatorMaterial::count> highPassCoefficient {};
    float highPassLeft = 0.0f, highPassRight = 0.0f;
    float sharedFeedback = 0.0f;

    float dryGain = 1.0f, wetGain = 0.0f, dryStep = 0.0f, wetStep = 0.0f, dryTarget = 1.0f, wetTarget = 0.0f;
    float gainsMadeForMix = -1.0f;
    int32_t gainCountdown = 0;
    bool gainsInitialised = false;

    /** The Swirl oscillator: phase in radians, its cosine and sine rotated by the per-sample step. */
    double swirlPhase = 0.0;
    double swirlStep = 0.0;
    float oscillatorCos = 1.0f, oscillatorSin = 0.0f;
    float stepCos = 1.0f, stepSin = 0.0f;
    int32_t renormaliseCountdown = 4096;
    bool oscillatorValid = false;
    float swirlMadeFor = -1.0f, swirlDry = 1.0f, swirlWet = 0.0f;

    int32_t currentMaterial = resonatorMaterial::plate, requestedMaterial = resonatorMaterial::plate;
    /** 0 none, 1 fading out, 2 fading in. */
    int32_t change = 0;
    float fade = 1.0f;

    int32_t silentSamples = 0;
    bool skipping = false;
    bool initialised = false;
    double sampleRate = 0.0;

    /** Constant tables: Swirl phase offsets A and B per mode, equal-power pans per active count, Stone tap
        pans and the chorus phase offsets. */
    std::array<float, modeCount> offsetASin {}, offsetACos {}, offsetBSin {}, offsetBCos {};
    std::array<std::array<float, modeCount>, modeCount + 1> panLeft {}, panRight {};
    std::array<float, modeCount + 1> rootCount {};
    std::array<float, stoneTapCount> stonePanLeft {}, stonePanRight {};
    /** sin and cos of the chorus offsets 0.8, 3.7, 2.1, 4 and 1.3. */
    std::array<float, 5> chorusOffsetSin {}, chorusOffsetCos {};
};

/** Message thread; allocates about 0.8 s of lines per channel of the bank and the spring network. A rate
    that is not finite or not above 0 counts as 44100. Smoothed values at their defaults without a ramp, the
    enable gain at 0, then `resonatorReset`. */
void resonatorPrepare (ResonatorState& state, double sampleRate);

/** Audio thread. Every line, state and history silent, the mode configuration invalid; the next sample
    adopts its material without a fade. */
void resonatorReset (ResonatorState& state) noexcept;

/** Audio thread; never allocates, locks or throws. Sample 0 of the buffer in place: two channels, or one
    (processed with right = left, only its channel written). Returns at once for a buffer without channels or
    samples, or before prepare. */
void resonatorTick (ResonatorState& state, juce::AudioBuffer<float>& buffer,
                    const ResonatorParameters& parameters) noexcept;

/** Audio thread. `n` samples in place with the parameters held for the block: bit for bit `n` ticks.
    `right` null processes `left` as a mono buffer. */
void resonatorProcessBlock (ResonatorState& state, float* left, float* right,
                            const ResonatorParameters& parameters, int n) noexcept;

/** Any thread. The mode bank's configuration for a material (0..8) and sanitised size, density and
    brightness at a sample rate, as the tick makes it; the line length bounds the delays. */
void resonatorConfigureModes (ResonatorModeConfiguration& configuration, int material, float size,
                              float density, float brightness, double sampleRate, int lineLength) noexcept;
} // namespace nodewharf
