/*
 * Sums the stereo input to a mono excitation, rings it through either a bank of tuned feedback
 * delay lines or a spring network, and mixes the high-passed, chorused result back with the input.
 * resonatorPrepare must run first, since it sizes the lines and fills the tables that the
 * per-sample code reads. processOne then does the work on one ResonatorState: it glides the
 * parameters, retunes the modes when a glided value moved, and fades the wet signal out and in
 * around a material change. Once everything has been silent long enough, it bypasses the network
 * until something moves.
 */
#include "dsp/Resonator.h"

#include "dsp/FastMath.h"
#include "dsp/FractionalRead.h"
#include "dsp/RampTarget.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr float halfPi = juce::MathConstants<float>::halfPi;
// About -140 dB; both the test that starts skipping and the one that ends it compare against this
// level.
constexpr float silenceLevel = 1.0e-7f;
constexpr double swirlHz = 0.18;
constexpr int renormalisePeriod = 4096;
// Mix gains move in straight segments of this many samples, so a moving mix costs its sine and
// cosine at most once per segment.
constexpr int gainSteps = 8;

struct Material
{
    // excitationSmoothing is a one-pole coefficient, so 1 passes the excitation unfiltered. A
    // dispersion of 0 switches the all-passes off, and coupling is the share of a mode's feedback
    // taken from the whole bank instead of from itself.
    float baseDelayMs, decaySeconds, dampingScale, outputGain, highPassHz, sizeDecay, excitationSmoothing,
        dispersion, coupling, wetGain;
};

// The Springs row only gives its high-pass; the spring network does the rest.
constexpr std::array<Material, resonatorMaterial::count> materials { {
    { 7.8f, 3.2f, 0.72f, 0.74f, 170.0f, 0.62f, 1.0f, 0.0f, 0.0f, 1.0f },
    { 3.7f, 5.2f, 0.58f, 0.84f, 90.0f, 0.62f, 1.0f, 0.0f, 0.0f, 1.0f },
    { 2.65f, 3.6f, 1.17f, 0.82f, 720.0f, 0.6f, 1.0f, 0.0f, 0.0f, 1.1885f },
    { 5.4f, 1.3f, 0.36f, 0.68f, 110.0f, 0.38f, 1.0f, 0.0f, 0.0f, 1.0f },
    { 6.2f, 2.15f, 0.31f, 0.78f, 75.0f, 0.42f, 0.78f, 0.0f, 0.03f, 1.0f },
    { 7.4f, 12.0f, 0.54f, 1.08f, 28.0f, 0.78f, 0.32f, 0.14f, 0.12f, 1.24f },
    { 14.5f, 3.4f, 0.7f, 0.94f, 58.0f, 0.65f, 0.65f, 0.72f, 0.18f, 1.0f },
    { 4.6f, 2.15f, 0.38f, 0.96f, 42.0f, 0.52f, 0.46f, 0.0f, 0.05f, 1.34f },
    { 2.85f, 3.1f, 0.91f, 0.86f, 650.0f, 0.5f, 0.88f, 0.0f, 0.12f, 1.2589f },
} };

// Mode k rings at the base delay times its ratio, so higher ratios ring lower.
constexpr std::array<std::array<float, 12>, resonatorMaterial::count> modeRatios { {
    { 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 5.5f, 6.0f, 6.5f },
    { 1.0f, 1.173f, 1.414f, 1.731f, 2.047f, 2.389f, 2.807f, 3.117f, 3.571f, 3.929f, 4.337f, 4.891f },
    { 1.0f, 1.287f, 1.618f, 1.931f, 2.414f, 2.771f, 3.236f, 3.687f, 4.121f, 4.669f, 5.113f, 5.703f },
    { 1.0f, 1.122f, 1.337f, 1.587f, 1.887f, 2.244f, 2.669f, 3.071f, 3.557f, 4.031f, 4.607f, 5.203f },
    { 1.0f, 1.257f, 1.529f, 1.903f, 2.317f, 2.833f, 3.277f, 3.797f, 4.421f, 5.033f, 5.687f, 6.347f },
    { 1.0f, 1.114f, 1.302f, 1.547f, 1.824f, 2.137f, 2.486f, 2.872f, 3.301f, 3.779f, 4.313f, 4.911f },
    { 1.0f, 1.027f, 1.061f, 1.103f, 1.157f, 1.223f, 1.301f, 1.393f, 1.499f, 1.621f, 1.759f, 1.913f },
    { 1.0f, 1.594f, 2.136f, 2.296f, 2.653f, 2.918f, 3.155f, 3.501f, 3.6f, 3.652f, 4.06f, 4.154f },
    { 1.0f, 1.331f, 1.729f, 2.187f, 2.741f, 3.113f, 3.809f, 4.237f, 4.981f, 5.557f, 6.293f, 7.087f },
} };

// Each left share and its right partner add up to 1. resonatorPrepare takes their square roots as
// gains, so every tap keeps the same total power wherever it is panned.
constexpr std::array<float, 5> stoneLeftShare { 0.82f, 0.22f, 0.66f, 0.32f, 0.52f };
constexpr std::array<float, 5> stoneRightShare { 0.18f, 0.78f, 0.34f, 0.68f, 0.48f };
// Phases in radians that set the chorus delay sweeps apart from each other although they share one
// oscillator.
constexpr std::array<float, 5> chorusOffsets { 0.8f, 3.7f, 2.1f, 4.0f, 1.3f };
// In the order size, density, brightness, mix. The ramp list in resonatorPrepare relies on that
// order, and processOne falls back to these values when a parameter is not finite.
constexpr std::array<float, 4> defaults { 0.55f, 0.58f, 0.62f, 0.55f };

// Expects u in 0..1 and does not clamp; the callers do that first.
float smoothstep (float u) noexcept
{
    return (3.0f - 2.0f * u) * u * u;
}

float sanitised (float value, float fallback) noexcept
{
    // Tested before the clamp because std::clamp hands a NaN straight through, and it would then
    // stay in the ramps and delay lines.
    if (! std::isfinite (value))
        return fallback;
    return std::clamp (value, 0.0f, 1.0f);
}

/** Delay in milliseconds of Stone tap j (1..5). */
float stoneDelayMs (int j, float density) noexcept
{
    // Tap 1 at density 0 gives 1.1 x sin(3.462) + 0.9 + 4.4 + 4.0, about 8.95 ms. Tap 5 cannot
    // exceed 52.8 ms, well inside the 120 ms excitation history.
    const auto fj = (float) j;
    return 1.1f * std::sin ((fj + 1.0f) * 1.731f + 4.13f * density) + 0.9f * fj * fj + 4.4f * fj + 4.0f
           + (fj / 5.0f) * 3.2f * density;
}

bool anyRampRunning (const ResonatorState& state) noexcept
{
    return state.size.isSmoothing() || state.density.isSmoothing() || state.brightness.isSmoothing()
           || state.mix.isSmoothing() || state.swirl.isSmoothing() || state.enable.isSmoothing();
}

/** Two first-order all-passes with coefficients a and 0.71 a. */
float disperse (std::array<float, 2>& s, float a, float y) noexcept
{
    // Each section computes its output from the old memory before overwriting it. An all-pass
    // leaves the level of every frequency alone and only delays them differently, so it does not
    // change the loop's decay gain. The coefficient must stay below 1 in size, which the clamp in
    // resonatorConfigureModes ensures.
    const float u = s[0] - a * y;
    s[0] = a * u + y;
    const float out = s[1] - 0.71f * a * u;
    s[1] = 0.71f * a * out + u;
    return out;
}

// Silences the modes and the excitation history they read but leaves the tuning in the
// configuration, so a cleared bank can run on without being configured again.
void clearBank (ResonatorState& state) noexcept
{
    for (auto& mode : state.modes)
    {
        std::fill (mode.line.begin(), mode.line.end(), 0.0f);
        mode.writeIndex = 0;
        mode.damping = mode.excitation = 0.0f;
        mode.dispersion = mode.swirlDispersionA = mode.swirlDispersionB = {};
    }
    std::fill (state.excitationHistory.begin(), state.excitationHistory.end(), 0.0f);
    state.historyWrite = 0;
    state.sharedFeedback = 0.0f;
}

void advance (int32_t& position, int length) noexcept
{
    if (++position == length)
        position = 0;
}

void advanceSwirlPhase (ResonatorState& state) noexcept
{
    // One subtraction is enough because a step is a tiny part of a turn. The phase is kept in
    // double and runs on while Swirl is off, so it can restart the faster float oscillator at the
    // right place.
    state.swirlPhase += state.swirlStep;
    if (state.swirlPhase >= twoPi)
        state.swirlPhase -= twoPi;
}

/** The mode bank and Stone taps for the current material: the wet pair before the high-pass. */
void runModes (ResonatorState& state, float e, float mix, float swirl, const SwirlHarmonics& harmonics,
               float& wetL, float& wetR) noexcept
{
    auto& config = state.configuration;
    const Material& material = materials[(size_t) state.currentMaterial];
    const int count = config.activeModes;
    const int historyLength = (int) state.excitationHistory.size();
    const float msToSamples = (float) state.sampleRate / 1000.0f;
    // The bank's mix from the previous sample. Every mode reads this same value, so the result
    // does not depend on the order in which the modes run.
    const float feedbackIn = state.sharedFeedback;
    float sumL = 0.0f, sumR = 0.0f, g = 0.0f;
    for (int k = 0; k < count; ++k)
    {
        const auto m = (size_t) k;
        auto& mode = state.modes[m];
        const int length = (int) mode.line.size();
        const float sign = (k & 1) == 0 ? 1.0f : -1.0f;
        // In Stone the later modes are struck by a delayed copy of the excitation, so they enter
        // one after another; a tap of 0 means the mode hears the current sample.
        const float x = config.stoneTap[m] > 0 ? readBehind (state.excitationHistory.data(), historyLength,
                                                             state.historyWrite, config.stoneDelay[m])
                                               : e;
        // The line is read before this sample is written, which closes the feedback loop over the
        // mode's delay.
        float y = readBehind (mode.line.data(), length, mode.writeIndex, config.delay[m]);
        const float a = config.dispersion[m];
        if (a > 0.0f)
            y = disperse (mode.dispersion, a, y);
        mode.excitation += (x - mode.excitation) * material.excitationSmoothing;
        mode.damping += (y - mode.damping) * config.damping;
        const float coupling = config.coupling[m];
        // Coupling crossfades the loop between the mode's own damped output and the shared mix.
        // The alternating sign is applied here and again when the mix is gathered, so a mode's own
        // share comes back with a positive sign. The weight lets a mode that is just entering
        // start from nothing.
        mode.line[(size_t) mode.writeIndex] =
            config.weight[m]
            * (config.feedback[m] * (sign * feedbackIn * coupling + (1.0f - coupling) * mode.damping)
               + sign * mode.excitation * config.inputGain * config.excitationGain[m]);
        advance (mode.writeIndex, length);

        float left = y, right = y;
        if (swirl > 0.0f)
        {
            // Sine of the oscillator phase plus this mode's offset, by the angle-sum rule from
            // prepared tables, so no trigonometric call is made per mode. The second tap does the
            // same at twice the speed.
            const float sinA =
                harmonics.sin[0] * state.offsetACos[m] + harmonics.cos[0] * state.offsetASin[m];
            const float sinB =
                harmonics.sin[1] * state.offsetBCos[m] + harmonics.cos[1] * state.offsetBSin[m];
            // The left tap trails the mode by 0 to 9 ms and the right one by 6 to 22 ms, so the
            // two sides drift apart. Both reads come after the write position has moved on.
            float tapA = readBehind (mode.line.data(), length, mode.writeIndex,
                                     config.delay[m] + (4.5f + 4.5f * sinA) * msToSamples);
            float tapB = readBehind (mode.line.data(), length, mode.writeIndex,
                                     config.delay[m] + (14.0f + 8.0f * sinB) * msToSamples);
            if (a > 0.0f)
            {
                // Each tap needs its own all-pass memory; sharing the main path's would mix
                // separate signals and disturb the feedback loop.
                tapA = disperse (mode.swirlDispersionA, a, tapA);
                tapB = disperse (mode.swirlDispersionB, a, tapB);
            }
            left = y + (tapA - y) * swirl;
            right = y + (tapB - y) * swirl;
        }
        const float gain = config.outputGain[m] * config.weight[m];
        sumL += left * gain * state.panLeft[(size_t) count][m];
        sumR += right * gain * state.panRight[(size_t) count][m];
        g += sign * y * config.weight[m];
    }
    // Divides by the fractional mode count, not the whole one, so the shared level does not jump
    // when density adds a mode.
    state.sharedFeedback = g / config.modesFractional;

    float stoneL = 0.0f, stoneR = 0.0f;
    if (state.currentMaterial == resonatorMaterial::stone)
        for (size_t i = 0; i < (size_t) ResonatorState::stoneTapCount; ++i)
        {
            // These taps are direct echoes of the excitation, added after the mode scaling, so the
            // mix boost below does not raise them.
            const float tap = config.stoneTapGain[i]
                              * readBehind (state.excitationHistory.data(), historyLength, state.historyWrite,
                                            config.stoneTapDelay[i]);
            stoneL += tap * state.stonePanLeft[i];
            stoneR += tap * state.stonePanRight[i];
        }

    // Factor 1 up to a mix of 0.4, rising to 3 from 0.5 on; a mix of 0.45 gives 2.
    const float boost = 1.0f + 2.0f * std::clamp ((mix - 0.4f) / 0.1f, 0.0f, 1.0f);
    const float scale = boost * material.outputGain * material.wetGain / state.rootCount[(size_t) count];
    wetL = fastmath::tanh (sumL * scale + stoneL);
    wetR = fastmath::tanh (sumR * scale + stoneR);
}

/** The Swirl chorus on the wet pair, which also moves the Swirl oscillator on. */
void runChorus (ResonatorState& state, float swirl, const SwirlHarmonics& harmonics, float& wetL,
                float& wetR) noexcept
{
    const int length = (int) state.chorusLeft.size();
    const auto position = (size_t) state.chorusPosition;
    // Written even while Swirl is off, so that the lines already hold recent sound when it fades
    // in.
    state.chorusLeft[position] = wetL;
    state.chorusRight[position] = wetR;
    if (swirl == 0.0f)
    {
        advance (state.chorusPosition, length);
        advanceSwirlPhase (state);
        // The float oscillator stands still on this path while the double phase moves, so the next
        // sample with Swirl must restart it from the phase.
        state.oscillatorValid = false;
        return;
    }
    const auto& s = harmonics.sin;
    const auto& c = harmonics.cos;
    const auto& os = state.chorusOffsetSin;
    const auto& oc = state.chorusOffsetCos;
    const float ms = (float) state.sampleRate / 1000.0f;
    // The sweeps span 8.5 to 25.5 ms (left), 44 to 58 ms (cross), 16.5 to 39.5 ms (right) and 35
    // to 51 ms (cross left). All stay inside the 70 ms lines; widening one means lengthening them
    // in resonatorPrepare.
    const float dLeft = 17.0f + 6.5f * s[0] + 2.0f * (s[1] * oc[0] + c[1] * os[0]);
    const float dCross = 51.0f + 7.0f * (s[2] * oc[1] + c[2] * os[1]);
    const float dRight = 28.0f + 9.0f * (s[0] * oc[2] + c[0] * os[2]) + 2.5f * (s[2] * oc[3] + c[2] * os[3]);
    const float dCrossLeft = 43.0f + 8.0f * (s[1] * oc[4] + c[1] * os[4]);
    const int pos = state.chorusPosition;
    const float chorusL = 0.88f * readBehind (state.chorusLeft.data(), length, pos, dLeft * ms)
                          + 0.42f * readBehind (state.chorusRight.data(), length, pos, dCross * ms);
    // The cross-feed is subtracted here but added on the left, which makes the two sides differ
    // more.
    const float chorusR = 0.88f * readBehind (state.chorusRight.data(), length, pos, dRight * ms)
                          - 0.42f * readBehind (state.chorusLeft.data(), length, pos, dCrossLeft * ms);
    // The sine and cosine are worked out only when the swirl amount changes. Together they keep
    // dry and chorus power constant: at 0.5 both are about 0.707.
    if (swirl != state.swirlMadeFor)
    {
        state.swirlMadeFor = swirl;
        state.swirlWet = std::sin (swirl * halfPi);
        state.swirlDry = std::cos (swirl * halfPi);
    }
    wetL = state.swirlWet * chorusL + state.swirlDry * wetL;
    wetR = state.swirlWet * chorusR + state.swirlDry * wetR;
    advance (state.chorusPosition, length);

    // Turns the oscillator by one fixed step. Both new values need both old ones, so neither is
    // stored before the two are computed.
    const float cosNext = state.oscillatorCos * state.stepCos - state.oscillatorSin * state.stepSin;
    const float sinNext = state.oscillatorSin * state.stepCos + state.oscillatorCos * state.stepSin;
    state.oscillatorCos = cosNext;
    state.oscillatorSin = sinNext;
    advanceSwirlPhase (state);
    // Rounding slowly changes the length of the rotating pair, which would widen or narrow the
    // sweeps. Dividing by the length restores it to 1, and a length that is zero or not finite
    // restarts the pair at angle 0.
    if (--state.renormaliseCountdown <= 0)
    {
        state.renormaliseCountdown = renormalisePeriod;
        const float length2 = std::sqrt (cosNext * cosNext + sinNext * sinNext);
        if (std::isfinite (length2) && length2 > 0.0f)
        {
            state.oscillatorCos = cosNext / length2;
            state.oscillatorSin = sinNext / length2;
        }
        else
        {
            state.oscillatorCos = 1.0f;
            state.oscillatorSin = 0.0f;
        }
    }
}

// Runs when the fade has reached zero, so the switch itself is silent. It clears the network about
// to be heard, because that one may still hold sound from its last use, and then starts the
// fade-in.
void finishMaterialFade (ResonatorState& state) noexcept
{
    if (state.requestedMaterial == resonatorMaterial::springs)
        resonatorSpringsClear (state.springs);
    else
        clearBank (state);
    state.highPassLeft = state.highPassRight = 0.0f;
    state.currentMaterial = state.requestedMaterial;
    state.change = 2;
}

/** One call with one sample: the engine's per-sample call of the kernel. */
void processOne (ResonatorState& state, float& left, float& right,
                 const ResonatorParameters& parameters) noexcept
{
    // Per call.
    const float enableTarget = parameters.active ? 1.0f : 0.0f;
    // The first call after resonatorPrepare jumps to the wanted state without a ramp.
    // resonatorReset leaves this flag alone, so switching on again later fades in from zero.
    if (! state.enableStarted)
    {
        state.enable.setCurrentAndTargetValue (enableTarget);
        state.enableStarted = true;
    }
    else
        setRampTarget (state.enable, enableTarget);
    // Fully off: the samples pass untouched and no parameter is taken over.
    if (! state.enable.isSmoothing() && state.enable.getCurrentValue() <= 0.0f)
        return;

    const int material = std::clamp ((int) parameters.material, 0, resonatorMaterial::count - 1);
    const float sizeTarget = sanitised (parameters.size, defaults[0]);
    const float densityTarget = sanitised (parameters.density, defaults[1]);
    const float brightnessTarget = sanitised (parameters.brightness, defaults[2]);
    const float mixTarget = sanitised (parameters.mix, defaults[3]);
    const float swirlTarget = parameters.swirl ? 1.0f : 0.0f;
    // After a reset there is no old sound to glide from, so the first running call takes material
    // and parameters over at once.
    if (! state.initialised)
    {
        state.currentMaterial = state.requestedMaterial = material;
        state.fade = 1.0f;
        state.change = 0;
        state.size.setCurrentAndTargetValue (sizeTarget);
        state.density.setCurrentAndTargetValue (densityTarget);
        state.brightness.setCurrentAndTargetValue (brightnessTarget);
        state.mix.setCurrentAndTargetValue (mixTarget);
        state.swirl.setCurrentAndTargetValue (swirlTarget);
        state.initialised = true;
    }
    else
    {
        state.requestedMaterial = material;
        // change is 0 when settled, 1 while fading out and 2 while fading in. Returning to the
        // sounding material during a fade-out turns the fade round from its present level without
        // clearing anything. A different request during the fade-out just replaces the target,
        // since the switch happens at zero.
        if (material != state.currentMaterial)
            state.change = 1;
        else if (state.change == 1)
            state.change = 2;
        setRampTarget (state.size, sizeTarget);
        setRampTarget (state.density, densityTarget);
        setRampTarget (state.brightness, brightnessTarget);
        setRampTarget (state.mix, mixTarget);
        setRampTarget (state.swirl, swirlTarget);
    }

    // A broken input counts as silence, so that it cannot stay in the lines.
    const float inL = std::isfinite (left) ? left : 0.0f;
    const float inR = std::isfinite (right) ? right : 0.0f;
    if (state.skipping)
    {
        // Any movement, a material change, switching off or an audible input ends the skipping and
        // runs the full path on this same sample.
        if (parameters.active && ! anyRampRunning (state) && state.change == 0
            && std::abs (inL) <= silenceLevel && std::abs (inR) <= silenceLevel)
        {
            // Keeps the sweep in step with time, so Swirl resumes where it would have been had the
            // network run.
            state.swirlPhase = std::fmod (state.swirlPhase + state.swirlStep, twoPi);
            state.oscillatorValid = false;
            left = inL;
            right = inR;
            return;
        }
        state.skipping = false;
    }

    // Per sample.
    const float size = state.size.getNextValue();
    const float density = state.density.getNextValue();
    const float brightness = state.brightness.getNextValue();
    const float mix = state.mix.getNextValue();
    const float swirl = state.swirl.getNextValue();
    SwirlHarmonics harmonics;
    if (swirl != 0.0f)
    {
        if (! state.oscillatorValid)
        {
            state.oscillatorCos = (float) std::cos (state.swirlPhase);
            state.oscillatorSin = (float) std::sin (state.swirlPhase);
            state.oscillatorValid = true;
        }
        // Builds the second to fourth harmonics from the first by angle addition. At 30 degrees,
        // s1 = 0.5 and c1 = 0.866 give s2 = 0.866 and s3 = 0.75 + 0.25 = 1.
        const float s1 = state.oscillatorSin, c1 = state.oscillatorCos;
        const float s2 = 2.0f * s1 * c1, c2 = c1 * c1 - s1 * s1;
        const float s3 = s2 * c1 + c2 * s1, c3 = c2 * c1 - s2 * s1;
        const float s4 = s3 * c1 + c3 * s1, c4 = c3 * c1 - s3 * s1;
        harmonics.sin = { s1, s2, s3, s4 };
        harmonics.cos = { c1, c2, c3, c4 };
    }

    float e = 0.5f * (inL + inR);
    if (parameters.transient)
    {
        const float level = std::abs (e);
        // The fast follower leads at an onset and the slow one catches up, so their relative gap
        // lets attacks through and shuts out held sound. Fast 0.5 and slow 0.1 scale the
        // excitation by 0.8; equal levels give 0. The 0.001 floor prevents a division by zero in
        // silence.
        state.fastEnvelope +=
            (level - state.fastEnvelope) * (level > state.fastEnvelope ? state.fastRise : state.fastFall);
        state.slowEnvelope +=
            (level - state.slowEnvelope) * (level > state.slowEnvelope ? state.slowRise : state.slowFall);
        e *= std::clamp ((state.fastEnvelope - state.slowEnvelope) / std::max (state.fastEnvelope, 0.001f),
                         0.0f, 1.0f);
    }

    float wetL = 0.0f, wetR = 0.0f;
    if (state.currentMaterial == resonatorMaterial::springs)
    {
        resonatorSpringsProcess (state.springs, e, size, density, brightness, swirl, harmonics, wetL, wetR);
        wetL = fastmath::tanh (0.92f * wetL) * 0.7079458f;
        wetR = fastmath::tanh (0.92f * wetR) * 0.7079458f;
    }
    else
    {
        auto& config = state.configuration;
        // Exact comparison is intended: a running ramp retunes the bank on each sample, and a
        // settled one repeats the same value and costs nothing. A reset sets the stored material
        // to -1, which forces the first configuration.
        if (config.material != state.currentMaterial || config.size != size || config.density != density
            || config.brightness != brightness)
            resonatorConfigureModes (config, state.currentMaterial, size, density, brightness,
                                     state.sampleRate, (int) state.modes[0].line.size());
        runModes (state, e, mix, swirl, harmonics, wetL, wetR);
    }

    // Stored after the modes and taps have read the history, so they only see earlier samples.
    state.excitationHistory[(size_t) state.historyWrite] = e;
    advance (state.historyWrite, (int) state.excitationHistory.size());

    const float highPass = state.highPassCoefficient[(size_t) state.currentMaterial];
    // Follows the low part of the signal with a one-pole low-pass and subtracts it, which leaves
    // the high-pass.
    state.highPassLeft += (wetL - state.highPassLeft) * highPass;
    wetL -= state.highPassLeft;
    state.highPassRight += (wetR - state.highPassRight) * highPass;
    wetR -= state.highPassRight;

    runChorus (state, swirl, harmonics, wetL, wetR);

    const auto rate = (float) state.sampleRate;
    // Fades out over 8 ms and in over 12 ms, 384 and 576 samples at 48 kHz. The inner max keeps a
    // step from exceeding 1 at very low rates. A switch made here still multiplies this sample by
    // zero; the rise begins with the next one.
    if (state.change == 1)
    {
        state.fade = std::max (0.0f, state.fade - 1.0f / std::max (1.0f, 0.008f * rate));
        if (state.fade <= 0.0f)
            finishMaterialFade (state);
    }
    else if (state.change == 2)
    {
        state.fade = std::min (1.0f, state.fade + 1.0f / std::max (1.0f, 0.012f * rate));
        if (state.fade >= 1.0f)
            state.change = 0;
    }
    wetL *= state.fade;
    wetR *= state.fade;

    const float peak = std::max ({ std::abs (inL), std::abs (inR), std::abs (wetL), std::abs (wetR) });

    if (state.gainCountdown <= 0)
    {
        // A reset clears gainsInitialised, and the gains then start on their targets instead of
        // sliding there from stale values.
        if (! state.gainsInitialised || mix != state.gainsMadeForMix)
        {
            state.dryTarget = std::cos (mix * halfPi);
            state.wetTarget = std::sin (mix * halfPi);
            state.gainsMadeForMix = mix;
            if (! state.gainsInitialised)
            {
                state.dryGain = state.dryTarget;
                state.wetGain = state.wetTarget;
                state.gainsInitialised = true;
            }
        }
        // Recomputed for every segment, even with an unchanged mix, so that the step falls to
        // about zero once the target is reached. Going from 1.0 to 0.8 takes eight steps of
        // -0.025.
        state.dryStep = (state.dryTarget - state.dryGain) / (float) gainSteps;
        state.wetStep = (state.wetTarget - state.wetGain) / (float) gainSteps;
        state.gainCountdown = gainSteps;
    }
    const float g = state.enable.getNextValue();
    // Written as input plus a scaled difference, so g = 0 returns the input exactly and g = 1
    // gives dryGain x input + wetGain x wet.
    left = inL + g * ((state.dryGain - 1.0f) * inL + state.wetGain * wetL);
    right = inR + g * ((state.dryGain - 1.0f) * inR + state.wetGain * wetR);
    state.dryGain += state.dryStep;
    state.wetGain += state.wetStep;
    --state.gainCountdown;

    // The fade to off has just ended. Clearing here keeps the old tail from sounding when the
    // effect is switched on again.
    if (! state.enable.isSmoothing() && state.enable.getCurrentValue() <= 0.0f)
    {
        resonatorReset (state);
        return;
    }

    // After the call.
    if (! anyRampRunning (state) && state.change == 0 && peak <= silenceLevel)
    {
        state.silentSamples = std::min (state.silentSamples + 1, 1 << 30);
        // Half a second, 24000 samples at 48 kHz. That is longer than the 0.32 s mode lines, so
        // sound still travelling through one has time to come out and restart the count. The cap
        // above keeps the counter from overflowing.
        if (state.silentSamples >= (int) roundHalfEven (0.5 * state.sampleRate))
            state.skipping = true;
    }
    else
        state.silentSamples = 0;
}
} // namespace

void resonatorConfigureModes (ResonatorModeConfiguration& config, int material, float size, float density,
                              float brightness, double sampleRate, int lineLength) noexcept
{
    const auto m = (size_t) std::clamp (material, 0, resonatorMaterial::count - 1);
    const Material& row = materials[m];
    const auto rate = (float) sampleRate;
    // Density 0.5 gives 7.5 modes: eight run, and the last has weight 0.5. A mode therefore enters
    // and leaves at weight 0 instead of popping in.
    const float bf = std::clamp (9.0f * density + 3.0f, 3.0f, 12.0f);
    const int count = std::min (12, std::max (3, (int) std::ceil (bf)));
    config.modesFractional = bf;
    config.activeModes = count;
    // Stretches the delays from 0.52 times at size 0 to 2.67 times at size 1. Size must not be
    // negative, or the power has no real result.
    const float sizeFactor = std::pow (size, 1.35f) * 2.15f + 0.52f;
    config.inputGain = (0.14f * density + 0.34f) / std::sqrt (bf);
    config.damping = std::clamp ((1.12f * brightness * brightness + 0.18f) * row.dampingScale, 0.018f, 0.94f);
    const float detune = 0.0065f * density;
    const float decayFactor = 0.22f * density + 0.88f;
    const float stoneReach = smoothstep (std::clamp ((density - 0.08f) / 0.92f, 0.0f, 1.0f));
    const float maxDelay = (float) (lineLength - 3);

    for (int k = 0; k < count; ++k)
    {
        const auto i = (size_t) k;
        const float w = std::clamp (bf - (float) k, 0.0f, 1.0f);
        config.weight[i] = (3.0f - 2.0f * w) * w * w;
        // Position within the active bank, from 0 at the first mode to about 1 at the last.
        const float v = (float) k / std::max (bf - 1.0f, 1.0f);
        const int row11 = std::min (k, 11);
        const float ratio = modeRatios[m][(size_t) row11]
                            * (1.0f + detune * std::sin ((float) (row11 + 1) * 2.173f + (float) m));
        // Per-mode factors for excitation gain, output gain, decay time and delay, in that order;
        // materials without a branch below keep them at 1.
        float l = 1.0f, o = 1.0f, q = 1.0f, h = 1.0f;
        config.stoneTap[i] = 0;
        config.stoneDelay[i] = 0.0f;
        if (m == (size_t) resonatorMaterial::gong)
        {
            // The first mode is struck harder, sounds louder and rings for its full time; later
            // modes approach plain gain and decay sooner.
            l = 1.62f - 0.62f * v;
            o = 1.48f - 0.48f * v;
            q = 1.0f - 0.24f * v;
        }
        else if (m == (size_t) resonatorMaterial::membrane)
        {
            l = 1.52f - 0.52f * v;
            o = 1.62f - 0.72f * v;
            q = 1.0f - 0.46f * v;
        }
        else if (m == (size_t) resonatorMaterial::stone)
        {
            // Modes 0 to 2 take no tap, then pairs share one: 3 and 4 use tap 1, 9 and 10 use tap
            // 4, and 11 uses tap 5.
            const int j = k < 3 ? 0 : (k - 3) / 2 + 1;
            const auto fj = (float) j;
            // Taps open one after another as density rises. At 0.5 the limit is 3.5, so taps 1 and
            // 2 are fully open, tap 3 is half open and tap 4 is shut. The tap gains further down
            // use the same gate.
            const float t = k < 3 ? 1.0f : smoothstep (std::clamp ((5.0f * density + 1.0f) - fj, 0.0f, 1.0f));
            const float n = stoneReach * (fj / 5.0f) * t;
            l = 0.52f * n + 0.88f;
            o = 0.42f * n + 0.86f;
            q = 1.0f - 0.58f * n;
            h = (1.0f
                 + std::sin ((fj + 1.0f) * 1.731f + 4.13f * density) * density
                       * (0.065f * fj / 5.0f + 0.025f))
                * (1.0f - 0.42f * n);
            config.stoneTap[i] = j;
            if (j > 0)
                config.stoneDelay[i] = stoneDelayMs (j, density) * rate / 1000.0f;
        }
        config.excitationGain[i] = l;
        config.outputGain[i] = o;
        const float delay =
            std::clamp (rate * 0.001f * row.baseDelayMs * sizeFactor * ratio * h, 2.0f, maxDelay);
        config.delay[i] = delay;
        // Picks the loop gain that brings the mode down by 60 dB after its decay time, whatever
        // its delay. A delay of 480 samples at 48 kHz with a 2 s decay gives 0.001^0.005, about
        // 0.966. Delay and time are both positive, so the gain stays below 1.
        config.feedback[i] = std::pow (
            0.001f, delay / ((size * row.sizeDecay + 0.7f) * row.decaySeconds * decayFactor * q * rate));
        config.dispersion[i] = row.dispersion > 0.0f
                                   ? std::clamp ((0.018f * (float) k + 0.76f) * row.dispersion, 0.05f, 0.88f)
                                   : 0.0f;
        config.coupling[i] = m == (size_t) resonatorMaterial::stone ? 0.24f * density + 0.08f : row.coupling;
    }
    // Other materials leave the old tap values in place, which is harmless because runModes reads
    // them only for Stone.
    if (m == (size_t) resonatorMaterial::stone)
        for (int tap = 1; tap <= ResonatorModeConfiguration::stoneTapCount; ++tap)
        {
            const auto i = (size_t) (tap - 1);
            config.stoneTapDelay[i] = stoneDelayMs (tap, density) * rate / 1000.0f;
            config.stoneTapGain[i] =
                smoothstep (std::clamp ((5.0f * density + 1.0f) - (float) tap, 0.0f, 1.0f))
                * (1.0f - 0.3f * (float) tap / 5.0f) * 0.4472136f * (0.06f * density + 0.22f);
        }
    // These four values are the key that processOne compares to decide whether the bank must be
    // configured again.
    config.material = (int32_t) m;
    config.size = size;
    config.density = density;
    config.brightness = brightness;
}

// Allocates, so it must not run on the audio thread or while samples are being processed. All
// rates and coefficients below depend on the sample rate set first.
void resonatorPrepare (ResonatorState& state, double sampleRate)
{
    const double rate = validSampleRate (sampleRate);
    state.sampleRate = rate;
    const auto linesOf = [rate] (double seconds)
    { return (size_t) std::max (16, (int) roundHalfEven (seconds * rate) + 4); };
    // The longest mode delay is about 136 ms, from the first row at full size, and the Swirl taps
    // add up to 22 ms, so 0.32 s leaves ample room.
    for (auto& mode : state.modes)
        mode.line.assign (linesOf (0.32), 0.0f);
    state.excitationHistory.assign (linesOf (0.12), 0.0f);
    state.chorusLeft.assign (linesOf (0.07), 0.0f);
    state.chorusRight.assign (linesOf (0.07), 0.0f);
    resonatorSpringsPrepare (state.springs, rate);

    // One-pole coefficient that covers about 63 % of a step in the given time; 0.8 ms at 48 kHz
    // gives about 0.026.
    const auto follower = [rate] (double seconds)
    { return (float) (1.0 - std::exp (-1.0 / (seconds * rate))); };
    state.fastRise = follower (0.0008);
    state.fastFall = follower (0.012);
    state.slowRise = follower (0.045);
    state.slowFall = follower (0.08);
    for (size_t m = 0; m < materials.size(); ++m)
        state.highPassCoefficient[m] = (float) (1.0 - std::exp (-twoPi * materials[m].highPassHz / rate));

    state.swirlStep = twoPi * swirlHz / rate;
    state.stepCos = (float) std::cos (state.swirlStep);
    state.stepSin = (float) std::sin (state.swirlStep);
    for (size_t k = 0; k < (size_t) ResonatorState::modeCount; ++k)
    {
        const double a = 0.731 * (double) k, b = 1.462 * (double) k + 2.17;
        state.offsetASin[k] = (float) std::sin (a);
        state.offsetACos[k] = (float) std::cos (a);
        state.offsetBSin[k] = (float) std::sin (b);
        state.offsetBCos[k] = (float) std::cos (b);
    }
    // One row per possible mode count, starting at 3 because the configuration never runs fewer.
    // The bank spreads from left to right at constant power: with three modes the first gets 0.913
    // left and 0.408 right.
    for (int count = 3; count <= ResonatorState::modeCount; ++count)
    {
        state.rootCount[(size_t) count] = std::sqrt ((float) count);
        for (int k = 0; k < count; ++k)
        {
            const float share = ((float) k + 0.5f) / (float) count;
            state.panLeft[(size_t) count][(size_t) k] = std::sqrt (1.0f - share);
            state.panRight[(size_t) count][(size_t) k] = std::sqrt (share);
        }
    }
    for (size_t i = 0; i < stoneLeftShare.size(); ++i)
    {
        state.stonePanLeft[i] = std::sqrt (stoneLeftShare[i]);
        state.stonePanRight[i] = std::sqrt (stoneRightShare[i]);
    }
    for (size_t i = 0; i < chorusOffsets.size(); ++i)
    {
        state.chorusOffsetSin[i] = std::sin (chorusOffsets[i]);
        state.chorusOffsetCos[i] = std::cos (chorusOffsets[i]);
    }

    const std::array<std::pair<ResonatorState::Ramp*, double>, 5> ramps { {
        { &state.size, 0.045 },
        { &state.density, 0.045 },
        { &state.brightness, 0.035 },
        { &state.mix, 0.025 },
        { &state.swirl, 0.045 },
    } };
    for (size_t i = 0; i < ramps.size(); ++i)
    {
        ramps[i].first->reset (rate, ramps[i].second);
        // Swirl is the fifth ramp and has no entry in the defaults, so it starts at 0.
        ramps[i].first->setCurrentAndTargetValue (i < defaults.size() ? defaults[i] : 0.0f);
    }
    state.enable.reset (rate, 0.02);
    state.enable.setCurrentAndTargetValue (0.0f);
    state.enableStarted = false;
    // Comes last, because write positions kept from longer lines could point past the end of new,
    // shorter ones.
    resonatorReset (state);
}

// Clears sound and progress but keeps the line sizes, tables, ramps and enable state from
// resonatorPrepare. processOne also calls it on the audio thread when the effect has faded out.
void resonatorReset (ResonatorState& state) noexcept
{
    clearBank (state);
    resonatorSpringsClear (state.springs);
    std::fill (state.chorusLeft.begin(), state.chorusLeft.end(), 0.0f);
    std::fill (state.chorusRight.begin(), state.chorusRight.end(), 0.0f);
    state.chorusPosition = 0;
    state.gainCountdown = 0;
    state.gainsInitialised = false;
    // A value no mix or swirl can take, so the cached sines and cosines are worked out afresh.
    state.gainsMadeForMix = -1.0f;
    state.swirlMadeFor = -1.0f;
    state.configuration.material = -1;
    state.fastEnvelope = state.slowEnvelope = 0.0f;
    state.highPassLeft = state.highPassRight = 0.0f;
    state.swirlPhase = 0.0;
    state.oscillatorCos = 1.0f;
    state.oscillatorSin = 0.0f;
    state.oscillatorValid = false;
    state.renormaliseCountdown = renormalisePeriod;
    state.currentMaterial = state.requestedMaterial = resonatorMaterial::plate;
    state.change = 0;
    state.fade = 1.0f;
    state.silentSamples = 0;
    state.skipping = false;
    state.initialised = false;
}

void resonatorTick (ResonatorState& state, juce::AudioBuffer<float>& buffer,
                    const ResonatorParameters& parameters) noexcept
{
    if (buffer.getNumChannels() == 0 || buffer.getNumSamples() == 0 || state.sampleRate <= 0.0)
        return;
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    // Handles only the first sample of the buffer, however long it is.
    resonatorProcessBlock (state, left, right, parameters, 1);
}

void resonatorProcessBlock (ResonatorState& state, float* left, float* right,
                            const ResonatorParameters& parameters, int n) noexcept
{
    if (state.sampleRate <= 0.0)
        return;
    for (int i = 0; i < n; ++i)
    {
        float l = left[i];
        // Mono input feeds both sides, and the right result is then dropped. State carries over
        // between samples, so splitting a block into smaller ones with the same parameters gives
        // the same output.
        float r = right != nullptr ? right[i] : l;
        processOne (state, l, r, parameters);
        left[i] = l;
        if (right != nullptr)
            right[i] = r;
    }
}
} // namespace nodewharf
