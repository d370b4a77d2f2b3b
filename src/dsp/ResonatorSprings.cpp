/*
 * Turns a mono excitation into a stereo spring sound, one sample per call. The delays are read
 * first, smeared by the all-pass chain, damped, rotated into each other and written back with the
 * new drive, so the loop closes through the line buffers. The smeared signal, filtered, also feeds
 * eight tuned resonators whose pitch follows its level, and both parts are summed into left and
 * right. Preparing sizes the lines and fixes what depends on the rate alone; clearing marks the
 * rest stale, and processing recomputes it on countdowns. Prepare must come before the first
 * processed sample.
 */
#include "dsp/ResonatorSprings.h"

#include "dsp/FastMath.h"
#include "dsp/FractionalRead.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr std::array<float, 4> lineBaseMs { 39.0f, 42.8f, 46.1f, 50.4f };
constexpr std::array<float, 8> resonatorBaseHz {
    96.5f, 134.0f, 176.3f, 234.0f, 348.0f, 476.0f, 618.0f, 870.0f
};
constexpr std::array<float, 8> resonatorDecay { 1.1f, 1.55f, 1.35f, 1.9f, 2.15f, 1.85f, 1.5f, 1.05f };
constexpr std::array<float, 8> resonatorGain { 0.42f, 0.82f, -0.48f, 1.0f, -0.76f, 0.88f, -0.55f, 0.32f };
/** Power shares of each resonator on the left and on the right. */
constexpr std::array<float, 8> resonatorLeftShare { 0.82f, 0.28f, 0.66f, 0.18f, 0.75f, 0.34f, 0.58f, 0.12f };
// Each left and right pair adds up to 1, for example 0.82 + 0.18, so the square roots taken in
// prepare give equal-power pans.
constexpr std::array<float, 8> resonatorRightShare { 0.18f, 0.72f, 0.34f, 0.82f, 0.25f, 0.66f, 0.42f, 0.88f };
constexpr std::array<float, 4> lineSigns { 1.0f, -1.0f, 1.0f, -1.0f };
constexpr int coefficientPeriod = 8;
constexpr int resonatorPeriod = 16;

// Share of the remaining distance a one-pole low-pass covers per sample: 115 Hz at 44100 gives 1 -
// exp(-0.01638), about 0.0162.
float onePoleAt (double hz, double sampleRate)
{
    return (float) (1.0 - std::exp (-twoPi * hz / sampleRate));
}

// After `seconds` the follower has covered about 63 percent of a step; 3.5 ms at 44100 is 154
// samples and gives about 0.0065.
float envelopeCoefficient (double seconds, double sampleRate)
{
    return (float) (1.0 - std::exp (-1.0 / (seconds * sampleRate)));
}

float smoothstep (float u) noexcept
{
    return (3.0f - 2.0f * u) * u * u;
}

// `width` is a span, not an end point: start 0.05 with width 0.53 reaches 1 at 0.58. It is a
// divisor, so it must not be 0.
float smoothstepBetween (float d, float start, float width) noexcept
{
    return smoothstep (std::clamp ((d - start) / width, 0.0f, 1.0f));
}

void updateLineCoefficients (ResonatorSpringsState& state, float size, float density,
                             float brightness) noexcept
{
    const double rate = state.sampleRate;
    const float b2 = brightness * brightness;
    state.inputLowpass = onePoleAt (7600.0f * b2 + 3300.0f, rate);
    state.lineDamping = onePoleAt (6400.0f * b2 + 1050.0f, rate);
    state.outputLowpass = onePoleAt (1900.0f * b2 + 1050.0f, rate);
    // Runs from 0.72 to 2.0, so the longest base of 50.4 ms grows to 100.8 ms at size 1, well
    // inside the 0.32 s lines.
    state.sizeFactor = 1.28f * size + 0.72f;
    const float decaySeconds = 3.0f * size + 5.0f;
    const float angle = 0.68f * density + 0.1f;
    // With density in 0..1 the angle runs from 0.1 to 0.78 radians, so the lines exchange some
    // signal even at density 0.
    state.rotationCos = std::cos (angle);
    state.rotationSin = std::sin (angle);
    state.inputGain = { 0.16f * density + 0.5f, 0.18f * density + 0.68f, 1.0f, 0.35f * density + 0.55f };
    for (int i = 0; i < ResonatorSpringsState::lineCount; ++i)
    {
        const auto line = (size_t) i;
        state.delay[line] = (float) rate * 0.001f * lineBaseMs[line] * state.sizeFactor;
        const float feedback = std::pow (0.001f, state.delay[line] / ((float) rate * decaySeconds));
        state.feedback[line] = std::clamp (feedback, 0.0f, 0.9985f);
        for (int j = 0; j < ResonatorSpringsState::stageCount; ++j)
            state.allpassCoefficient[(size_t) (4 * j + i)] = std::clamp (
                0.985f - ((float) j / 63.0f) * 0.345f + 0.01f * (float) i + (density - 0.58f) * 0.025f, 0.54f,
                0.992f);
    }
    // The process call compares these for exact equality, so they must be the arguments
    // themselves, not clamped or derived values.
    state.madeForSize = size;
    state.madeForDensity = density;
    state.madeForBrightness = brightness;
    state.coefficientsValid = true;
}

/** Decays and gains of the eight resonators: they follow size, density and brightness only. */
void updateResonatorDecays (ResonatorSpringsState& state, float size, float density,
                            float brightness) noexcept
{
    const auto rate = (float) state.sampleRate;
    // The lower four resonators sound at full gain whatever the density; the upper four start at
    // 0.58, 0.4, 0.22 and 0.12 and reach 1 by density 0.98.
    const std::array<float, 8> densityGain {
        1.0f,
        1.0f,
        1.0f,
        1.0f,
        0.58f + 0.42f * smoothstepBetween (density, 0.05f, 0.53f),
        0.4f + 0.6f * smoothstepBetween (density, 0.12f, 0.6f),
        0.22f + 0.78f * smoothstepBetween (density, 0.28f, 0.6f),
        0.12f + 0.88f * smoothstepBetween (density, 0.42f, 0.56f),
    };
    const float logThousandth = std::log (0.001f);
    for (size_t j = 0; j < state.resonators.size(); ++j)
    {
        auto& resonator = state.resonators[j];
        // 0 for the lowest resonator and 1 for the highest, so brightness leaves the lowest alone
        // and acts more strongly the higher the resonator.
        const float a = (float) j / 7.0f;
        const float t60 = (1.0f + 0.22f * a * brightness) * (0.58f * size + 0.72f) * (0.16f * density + 0.88f)
                          * resonatorDecay[j];
        // Per-sample shrink factor that brings the ringing down 60 dB in `t60` seconds; 1.07 s at
        // 44100 gives about 0.99985.
        resonator.r = std::exp (logThousandth / (t60 * rate));
        // A longer ring gathers more energy, in proportion to 1 / (1 - r squared). The square root
        // cancels that, so decay time changes length rather than loudness.
        resonator.inputGain = 0.34f * std::sqrt (std::max (1.0f - resonator.r * resonator.r, 0.0f));
        resonator.outputGain =
            densityGain[j] * resonatorGain[j] * std::pow (0.58f * brightness + 0.62f, 1.45f * a);
    }
    // Larger sizes tune lower: 1 at size 0.55, about 0.80 at size 1 and 1.32 at size 0.
    state.sizeShift = std::exp2 ((0.55f - size) * 0.72f);
    state.resonatorsMadeForSize = size;
    state.resonatorsMadeForDensity = density;
    state.resonatorsMadeForBrightness = brightness;
    state.resonatorDecaysValid = true;
}

/** The resonators' coefficients, every 16 samples: their tuning follows the drive's envelope, so it is
    recomputed each time; decays and gains only when size, density or brightness moved. */
void updateResonators (ResonatorSpringsState& state, float size, float density, float brightness,
                       float drive) noexcept
{
    if (! state.resonatorDecaysValid || size != state.resonatorsMadeForSize
        || density != state.resonatorsMadeForDensity || brightness != state.resonatorsMadeForBrightness)
        updateResonatorDecays (state, size, density, brightness);
    const auto rate = (float) state.sampleRate;
    // `drive` is the square-rooted envelope in 0..1, so loud passages bend the resonators up by as
    // much as 10.5 percent.
    const float shift = state.sizeShift * (1.0f + 0.105f * drive);
    for (size_t j = 0; j < state.resonators.size(); ++j)
    {
        auto& resonator = state.resonators[j];
        const float frequency = std::clamp (shift * resonatorBaseHz[j], 45.0f, 2600.0f);
        const float omega = (float) twoPi * frequency / rate;
        resonator.cosW = std::cos (omega);
        resonator.sinW = std::sin (omega);
    }
}
} // namespace

void resonatorSpringsPrepare (ResonatorSpringsState& state, double sampleRate)
{
    state.sampleRate = validSampleRate (sampleRate);
    // The 4 extra samples leave room for interpolation, and the floor of 16 keeps a very low rate
    // from producing a tiny line.
    const int length = std::max (16, (int) roundHalfEven (0.32 * state.sampleRate) + 4);
    for (auto& line : state.lines)
        line.samples.assign ((size_t) length, 0.0f);
    state.c115 = onePoleAt (115.0, state.sampleRate);
    state.c48 = onePoleAt (48.0, state.sampleRate);
    state.c52 = onePoleAt (52.0, state.sampleRate);
    state.envelopeRise = envelopeCoefficient (0.0035, state.sampleRate);
    state.envelopeFall = envelopeCoefficient (0.19, state.sampleRate);
    for (size_t j = 0; j < state.resonators.size(); ++j)
    {
        state.panLeft[j] = std::sqrt (resonatorLeftShare[j]);
        state.panRight[j] = std::sqrt (resonatorRightShare[j]);
    }
    for (size_t i = 0; i < state.lines.size(); ++i)
    {
        // Stored as sine and cosine so that the process call can add the phase offset with two
        // products instead of a trigonometric call per line.
        state.offsetSin[i] = std::sin (1.37f * (float) i);
        state.offsetCos[i] = std::cos (1.37f * (float) i);
    }
    // Has to run even on fresh buffers: it invalidates coefficients made for an earlier rate,
    // which the settings comparison alone would not notice.
    resonatorSpringsClear (state);
}

void resonatorSpringsClear (ResonatorSpringsState& state) noexcept
{
    for (auto& line : state.lines)
    {
        std::fill (line.samples.begin(), line.samples.end(), 0.0f);
        line.writePos = 0;
        line.damped = line.low = 0.0f;
    }
    state.allpassState.fill (0.0f);
    for (auto& resonator : state.resonators)
        resonator.re = resonator.im = 0.0f;
    state.inputA = state.inputB = 0.0f;
    state.outputLow = state.low52 = state.envelope = 0.0f;
    // Both halves are needed: a zero countdown makes the next sample reach the check, and a false
    // flag makes the check recompute even for unchanged settings.
    state.coefficientCountdown = state.resonatorCountdown = 0;
    state.coefficientsValid = false;
    state.resonatorDecaysValid = false;
}

void resonatorSpringsProcess (ResonatorSpringsState& state, float e, float size, float density,
                              float brightness, float swirl, const SwirlHarmonics& harmonics, float& left,
                              float& right) noexcept
{
    using fastmath::F32x4;
    // Settings are looked at every eighth sample only, so a ramping size costs one coefficient
    // update per 8 samples.
    if (state.coefficientCountdown <= 0)
    {
        state.coefficientCountdown = coefficientPeriod;
        if (! state.coefficientsValid || size != state.madeForSize || density != state.madeForDensity
            || brightness != state.madeForBrightness)
            updateLineCoefficients (state, size, density, brightness);
    }
    --state.coefficientCountdown;

    state.inputA += (e - state.inputA) * state.inputLowpass;
    // Subtracting this 115 Hz low-pass from the first one leaves a band: rumble goes out here,
    // fizz above the brightness cutoff in the step before.
    state.inputB += (state.inputA - state.inputB) * state.c115;
    const float x = fastmath::tanh ((state.inputA - state.inputB) * 0.5f * 0.88f);
    const float drive = 2.0f * x * (0.025f * density + 0.25f);

    const float msToSamples = (float) state.sampleRate * 0.001f;
    alignas (16) std::array<float, 4> taps {};
    std::array<float, 4> modulated {};
    // Both taps of each line are read before anything is written in this call, so they see only
    // earlier samples.
    for (int i = 0; i < ResonatorSpringsState::lineCount; ++i)
    {
        const auto& line = state.lines[(size_t) i];
        const int length = (int) line.samples.size();
        taps[(size_t) i] = readBehind (line.samples.data(), length, line.writePos, state.delay[(size_t) i]);
        float offsetMs = 0.0f;
        if (swirl != 0.0f)
        {
            // sin((i + 1) theta + 1.37 i) by angle addition.
            const float s = harmonics.sin[(size_t) i] * state.offsetCos[(size_t) i]
                            + harmonics.cos[(size_t) i] * state.offsetSin[(size_t) i];
            // The sine lies in -1..1, so the offset stays between 1 and 17 ms times the Swirl
            // amount and never shortens the tap. It shrinks to 0 with the amount, which makes
            // skipping it at 0 seamless.
            offsetMs = swirl * (9.0f + 8.0f * s);
        }
        modulated[(size_t) i] =
            readBehind (line.samples.data(), length, line.writePos,
                        (0.84f + 0.012f * (float) i) * state.delay[(size_t) i] + msToSamples * offsetMs);
    }

    F32x4 v = F32x4::load (taps.data());
    // Each stage takes the previous stage's output, all four lines at once. Near zero frequency a
    // stage delays by (1 + c) / (1 - c) samples, about 132 for 0.985, and far less at high
    // frequencies, which is what stretches an echo into a chirp.
    for (int j = 0; j < ResonatorSpringsState::stageCount; ++j)
    {
        float* s = state.allpassState.data() + 4 * j;
        const F32x4 c = F32x4::load (state.allpassCoefficient.data() + 4 * j);
        const F32x4 u = F32x4::load (s) - c * v;
        _mm_storeu_ps (s, (c * u + v).v);
        v = u;
    }
    alignas (16) std::array<float, 4> smeared {};
    _mm_storeu_ps (smeared.data(), v.v);

    std::array<float, 4> y {};
    std::array<float, 4> h {};
    for (size_t i = 0; i < 4; ++i)
    {
        y[i] = 0.9f * smeared[i] + 0.1f * modulated[i];
        auto& line = state.lines[i];
        line.damped += (smeared[i] - line.damped) * state.lineDamping;
        // Taking away the 48 Hz low-pass keeps a constant offset from circulating and building up
        // in the loop.
        line.low += (line.damped - line.low) * state.c48;
        h[i] = line.damped - line.low;
    }
    const float c = state.rotationCos, s = state.rotationSin;
    // Two rounds of plane rotations, first within pairs 0-1 and 2-3, then across 0-2 and 1-3. They
    // preserve energy, so loss in the loop comes from the gains, the filters and the soft clip.
    const float a0 = h[0] * c + h[1] * s, a1 = h[1] * c - h[0] * s;
    const float a2 = h[2] * c + h[3] * s, a3 = h[3] * c - h[2] * s;
    const std::array<float, 4> rotated { a0 * c + a2 * s, a1 * c + a3 * s, a2 * c - a0 * s, a3 * c - a1 * s };
    alignas (16) std::array<float, 4> fed {};
    // Halved here and doubled again on writing, so the clip leaves small signals nearly alone (0.2
    // becomes about 0.199) and holds the lines within about 2.
    for (size_t i = 0; i < 4; ++i)
        fed[i] = 0.5f * (state.feedback[i] * rotated[i] + lineSigns[i] * drive * state.inputGain[i]);
    _mm_storeu_ps (fed.data(), fastmath::tanh (_mm_loadu_ps (fed.data())));
    for (size_t i = 0; i < 4; ++i)
    {
        auto& line = state.lines[i];
        line.samples[(size_t) line.writePos] = 2.0f * fed[i];
        if (++line.writePos == (int) line.samples.size())
            line.writePos = 0;
    }

    state.outputLow +=
        (0.36f * y[0] - 0.24f * y[1] + 0.31f * y[2] - 0.19f * y[3] - state.outputLow) * state.outputLowpass;
    state.low52 += (state.outputLow - state.low52) * state.c52;
    const float n = state.outputLow - state.low52;
    const float level = std::clamp (7.0f * std::abs (n), 0.0f, 1.0f);
    // Reaches full level once the signal passes 1/7, rising quickly and falling slowly so the
    // pitch bend does not flutter with single cycles.
    state.envelope +=
        (level - state.envelope) * (level > state.envelope ? state.envelopeRise : state.envelopeFall);
    const float f = std::sqrt (std::clamp (state.envelope, 0.0f, 1.0f));
    const float q = (0.62f * f + 0.88f) * n;

    // Placed after the envelope so the tuning uses this sample's level, and before the loop so the
    // first sample after a clear has valid coefficients.
    if (state.resonatorCountdown <= 0)
    {
        state.resonatorCountdown = resonatorPeriod;
        updateResonators (state, size, density, brightness, f);
    }
    --state.resonatorCountdown;

    float sumL = 0.0f, sumR = 0.0f;
    for (size_t j = 0; j < state.resonators.size(); ++j)
    {
        auto& r = state.resonators[j];
        // A complex value turned by its angle and shrunk by r; both parts must be computed from
        // the old pair before either is stored. Input enters the real part and the output is the
        // imaginary one, so a hit starts from zero rather than with a click.
        const float re = r.r * (r.cosW * r.re - r.sinW * r.im) + q * r.inputGain;
        const float im = r.r * (r.cosW * r.im + r.sinW * r.re);
        r.re = re;
        r.im = im;
        const float out = im * r.outputGain;
        sumL += out * state.panLeft[j];
        sumR += out * state.panRight[j];
    }
    const float resonatorScale = 2.75f * (1.0f - 0.16f * density);
    left = 5.0f * (0.46f * y[0] + 0.5f * y[1] - 0.42f * y[2] + 0.47f * y[3]) + resonatorScale * sumL;
    right = 5.0f * (0.34f * y[0] - 0.47f * y[1] + 0.62f * y[2] + 0.43f * y[3]) + resonatorScale * sumR;
}
} // namespace nodewharf
