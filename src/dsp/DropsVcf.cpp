/*
 * Runs one channel of a four-stage low-pass filter with saturating feedback and takes low-pass,
 * band-pass and high-pass outputs from the same solve. wakeFilterPrepare comes first, then a
 * parameter push, since the channel holds no settings before that. Each tick advances the glides,
 * refreshes the coefficients whose inputs changed, limits the driven input, solves the feedback
 * loop without a one-sample delay and then updates the stage memories. The single-sample and block
 * calls share one routine and the same channel state.
 */
#include "dsp/DropsVcf.h"

#include "dsp/FastMath.h"
#include "dsp/RampTarget.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nodewharf
{
namespace
{
using namespace wakeFilterModule;

constexpr double pi = juce::MathConstants<double>::pi;
constexpr double maxExponent = 12.0;
constexpr float inputLimit = 8.0f;
/** Above this feedback a silent channel is seeded so that it rings. */
constexpr double ringingFeedback = 4.0;

float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

double sign (double x) noexcept
{
    return x < 0.0 ? -1.0 : 1.0;
}

/** The rational approximation of tan(a) that the stage gain is taken from. */
double rationalTan (double a) noexcept
{
    const double a2 = a * a;
    const double numerator = ((a2 - 378.0) * a2 + 17325.0) * a2 - 135135.0;
    const double denominator = ((28.0 * a2 - 3150.0) * a2 + 62370.0) * a2 - 135135.0;
    return a * numerator / denominator;
}

// While the feedback is linear, y4 = D / b, so the 0.08 knee on y4 becomes a threshold of 0.08 b
// on D, which tick can test before it knows y4. Both k and G4 enter b, so a change of either calls
// for a new run.
void updateFeedbackTerms (DropsVcfChannel& c) noexcept
{
    const double b = 1.0 + c.k * c.G4;
    c.kOverB = c.k / b;
    c.kneeB = 0.08 * b;
    c.rangeB = 0.75 * b;
}

/** The resonance feedback's saturation: linear to 0.08, then bending towards 0.83. */
double saturateFeedback (double v) noexcept
{
    const double over = std::abs (v) - 0.08;
    return over <= 0.0 ? v : sign (v) * (0.08 + 0.75 * over / (over + 0.75));
}

/** The VCA curve of the LEVEL input: linear to 1, then approaching 1.25. */
float levelCurve (float l) noexcept
{
    return l <= 1.0f ? std::clamp (l, 0.0f, 1.0f) : 1.25f - 0.25f / (4.0f * (l - 1.0f) + 1.0f);
}

inline DropsVcfOutputs tick (DropsVcfChannel& c, float input, const DropsVcfModulation& m) noexcept
{
    // Outside the window after a push, smoothed keeps its last values. The initialiser order must
    // match the parameter indexes used to read it.
    if (c.rampCountdown > 0)
    {
        --c.rampCountdown;
        c.smoothed = { c.cutoffRamp.getNextValue(), c.resonanceRamp.getNextValue(),
                       c.driveRamp.getNextValue(),  c.fmAmountRamp.getNextValue(),
                       c.levelRamp.getNextValue(),  c.slopeRamp.getNextValue() };
    }

    const float e = std::clamp (c.smoothed[resonance] + finiteOrZero (m.res), 0.0f, 1.0f);
    const double exponent =
        std::clamp ((double) (c.smoothed[fmAmount] * 4.0f * finiteOrZero (m.fm) + finiteOrZero (m.pitch)),
                    -maxExponent, maxExponent);
    if (exponent != c.lastExponent)
    {
        c.lastExponent = exponent;
        c.exponentFactor = fastmath::exp2 (exponent);
    }

    const double modulated = (double) c.smoothed[cutoff] * c.exponentFactor;
    const double effective = modulated < 20.0 ? 20.0 : std::min (c.maxCutoff, modulated);
    const bool cutoffChanged = effective != c.lastCutoff;
    if (cutoffChanged)
    {
        c.lastCutoff = effective;
        const double t = rationalTan (c.piOverRate * effective);
        c.G = t / (1.0 + t);
        c.G2 = c.G * c.G;
        c.G3 = c.G2 * c.G;
        c.G4 = c.G2 * c.G2;
        c.oneMinusG = 1.0 - c.G;
    }
    // This has to follow the cutoff step, since updateFeedbackTerms reads the new G4. Resonance
    // 0.5 gives k = 2.9575 and resonance 1 gives 4.75.
    if (e != c.lastResonance)
    {
        c.lastResonance = e;
        c.k = (7.08 - 2.33 * (double) e) * (double) e;
        c.highPassScale = 1.0 / (c.k + 1.0);
        updateFeedbackTerms (c);
    }
    else if (cutoffChanged)
        updateFeedbackTerms (c);

    c.effectiveCutoff = (float) effective;
    c.effectiveResonance = e;
    c.lowPassGain = c.smoothed[level] * levelCurve (finiteOrZero (m.level));
    c.slope = c.smoothed[slope];

    // Soft limit towards 1.25 above 1.
    double u0 =
        (double) c.smoothed[drive] * (double) std::clamp (finiteOrZero (input), -inputLimit, inputLimit);
    const double over = std::abs (u0) - 1.0;
    if (over > 0.0)
        u0 = sign (u0) * (1.0 + 0.25 * over / (over + 0.25));

    auto& s = c.stages;
    // With empty stages and silent input the solve would return zero forever, however high the
    // feedback. The small offset in the last stage starts the oscillation; k passes 4 at a
    // resonance of about 0.75.
    if (c.k > ringingFeedback && std::abs (s[0]) < 1e-8 && std::abs (s[1]) < 1e-8 && std::abs (s[2]) < 1e-8
        && std::abs (s[3]) < 1e-8)
        s[3] = 0.001;

    const double G = c.G, oneMinusG = c.oneMinusG;
    // N, O and P gather what the stage memories contribute to y2, y3 and y4. Each output is then a
    // power of G times u plus a known term, which leaves u as the only unknown.
    const double N = G * s[0] + s[1];
    const double O = G * N + s[2];
    const double P = (G * O + s[3]) * oneMinusG;

    double u = u0;
    if (c.k != 0.0)
    {
        // The passband compensation, then the exact solution of u = C - k sat(y4) with y4 = G^4 u + P.
        const double C = u0 + c.k * saturateFeedback (u0);
        // D is what y4 would be without feedback. Beyond the knee the saturation turns the loop
        // into a quadratic; w is its solution already passed through the saturation, written as a
        // quotient with a positive denominator. At d = 0 it equals 0.08, so the two branches meet.
        const double D = C * c.G4 + P;
        const double d = std::abs (D) - c.kneeB;
        if (d <= 0.0)
            u = C - D * c.kOverB;
        else
        {
            const double range = c.rangeB;
            const double w =
                sign (D) * (0.08 + 1.5 * d / (std::sqrt ((range - d) * (range - d) + 3.0 * d) + range + d));
            u = C - c.k * w;
        }
    }

    const double y1 = G * u + oneMinusG * s[0];
    const double y2 = c.G2 * u + oneMinusG * N;
    const double y3 = c.G3 * u + oneMinusG * O;
    const double y4 = c.G4 * u + P;
    // Trapezoidal integrator update: each memory is reflected about its stage output. The outputs
    // need the old memories, so y1 to y4 must be computed first.
    s[0] = 2.0 * y1 - s[0];
    s[1] = 2.0 * y2 - s[1];
    s[2] = 2.0 * y3 - s[2];
    s[3] = 2.0 * y4 - s[3];

    // Slope 0 selects the two-pole outputs, slope 1 the four-pole ones. For small signals the
    // passband compensation lifts u by up to k + 1, which highPassScale takes back out of the
    // high-pass.
    const double q = c.slope;
    const double twoPoleBand = 2.0 * (y1 - y2);
    return { (float) ((y2 + (y4 - y2) * q) * (double) c.lowPassGain),
             (float) (twoPoleBand + (4.0 * (y2 - 2.0 * y3 + y4) - twoPoleBand) * q),
             (float) ((u - 2.0 * y1 + y2) * c.highPassScale) };
}
} // namespace

void wakeFilterPrepare (DropsVcfChannel& channel, double sampleRate)
{
    const double rate = validSampleRate (sampleRate);
    channel = DropsVcfChannel {};
    channel.maxCutoff = std::min (0.45 * rate, 20000.0);
    channel.piOverRate = pi / rate;
    channel.rampLength = (int) std::floor (0.008 * rate);
    channel.cutoffRamp.setCurrentAndTargetValue (1.0f);
    for (auto* ramp : { &channel.resonanceRamp, &channel.driveRamp, &channel.fmAmountRamp, &channel.levelRamp,
                        &channel.slopeRamp })
        ramp->reset (channel.rampLength);
    channel.cutoffRamp.reset (channel.rampLength);
    // NaN compares unequal to everything, so the first push cannot be mistaken for a repeat.
    channel.received.fill (std::numeric_limits<float>::quiet_NaN());
}

void wakeFilterSetParameters (DropsVcfChannel& channel,
                              const DropsVcfChannel::Parameters& parameters) noexcept
{
    if (parameters == channel.received)
        return;

    // The constant-ratio cutoff ramp cannot start from or reach zero.
    auto values = parameters;
    // The negated test also turns NaN into 20.
    if (! (values[cutoff] >= 20.0f))
        values[cutoff] = 20.0f;

    const bool first = std::isnan (channel.received[cutoff]);
    channel.received = parameters;
    if (first)
    {
        channel.cutoffRamp.setCurrentAndTargetValue (values[cutoff]);
        channel.resonanceRamp.setCurrentAndTargetValue (values[resonance]);
        channel.driveRamp.setCurrentAndTargetValue (values[drive]);
        channel.fmAmountRamp.setCurrentAndTargetValue (values[fmAmount]);
        channel.levelRamp.setCurrentAndTargetValue (values[level]);
        channel.slopeRamp.setCurrentAndTargetValue (values[slope]);
        // The countdown is still 0 after prepare, so tick would not read the ramps; smoothed must
        // be filled here.
        channel.smoothed = values;
        return;
    }

    setRampTarget (channel.cutoffRamp, values[cutoff]);
    setRampTarget (channel.resonanceRamp, values[resonance]);
    setRampTarget (channel.driveRamp, values[drive]);
    setRampTarget (channel.fmAmountRamp, values[fmAmount]);
    setRampTarget (channel.levelRamp, values[level]);
    setRampTarget (channel.slopeRamp, values[slope]);
    // At sample rates below 125 Hz rampLength is 0, yet one tick is still needed to carry the
    // targets into smoothed.
    channel.rampCountdown = std::max (1, channel.rampLength);
}

DropsVcfOutputs wakeFilterTick (DropsVcfChannel& channel, float input,
                                const DropsVcfModulation& modulation) noexcept
{
    return tick (channel, input, modulation);
}

void wakeFilterProcessBlock (DropsVcfChannel& channel, const DropsVcfModulation& modulation,
                             const float* input, float* lowPass, float* bandPass, float* highPass,
                             int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto out = tick (channel, input[i], modulation);
        lowPass[i] = out.lowPass;
        bandPass[i] = out.bandPass;
        highPass[i] = out.highPass;
    }
}
} // namespace nodewharf
