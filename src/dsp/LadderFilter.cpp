#include "dsp/LadderFilter.h"

#include "dsp/FastMath.h"
#include "dsp/LadderSolve.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr int oversampling = 4;
/** Above this feedback the ladder oscillates by itself. */
constexpr double oscillationThreshold = 4.0;
constexpr float inputLimit = 16.0f;

float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

/** The odd [7/6] rational approximation of tanh, its argument first held to +-5. The polynomials in v^2
    are split in halves (Estrin) so that they take fewer dependent steps. */
inline double saturate (double v) noexcept
{
    v = std::clamp (v, -ladderSaturationLimit, ladderSaturationLimit);
    const double v2 = v * v;
    const double v4 = v2 * v2;
    const double numerator = (v2 + 378.0) * v4 + (17325.0 * v2 + 135135.0);
    const double denominator = (28.0 * v2 + 3150.0) * v4 + (62370.0 * v2 + 135135.0);
    return v * numerator / denominator;
}

/** One glide step that lands on the target once the step is lost in rounding. Returns whether it moved. */
inline bool glide (float& value, float target, float coefficient) noexcept
{
    float next = value + (target - value) * coefficient;
    if (next == value)
        next = target;
    const bool moved = next != value;
    value = next;
    return moved;
}

void updateCutoff (LadderFilter& f) noexcept
{
    f.g = fastmath::tan (pi * (double) f.cutoff / f.oversampledRate);
}

void updateResonance (LadderFilter& f) noexcept
{
    const double r = f.resonance;
    f.k = 5.5 * r * r * r;
    const double d = std::max (0.0, f.k - oscillationThreshold);
    f.comp = 1.0 + d / (8.4 * d + 16.0);
}

void updateDrive (LadderFilter& f) noexcept
{
    const double amount = 5.0 * (double) f.drive + 1.0;
    f.driveGain = 0.75 * amount;
    f.makeup = 1.0 / (0.75 * std::sqrt (amount));
}

/** The four stage equations y_n = s_n + G (T(in_n) - T(y_n)), the first stage's input x - k y3, solved by
    Newton's method from y = s. Each iteration linearises every T and solves the chain exactly: every
    correction is a linear function of the last stage's, which is solved for first. The forward substitution
    is carried with the products p_n = 1 + G T'(y_n) as common denominators, so that the last stage's
    correction takes one division and the others wait only for it. */
inline double solveLadder (std::array<double, 4>& s, double x, double G, double k) noexcept
{
    const double Gk = G * k;
    double y0 = s[0], y1 = s[1], y2 = s[2], y3 = s[3];
    for (int iteration = 0; iteration < 2; ++iteration)
    {
        const double tIn = saturate (x - k * y3);
        const double t0 = saturate (y0), t1 = saturate (y1), t2 = saturate (y2), t3 = saturate (y3);
        const double q0 = G * (1.0 - t0 * t0), q1 = G * (1.0 - t1 * t1), q2 = G * (1.0 - t2 * t2),
                     q3 = G * (1.0 - t3 * t3);
        const double p0 = 1.0 + q0, p1 = 1.0 + q1, p2 = 1.0 + q2;
        const double p01 = p0 * p1, p012 = p01 * p2;

        // Residuals, negated.
        const double n0 = s[0] - y0 + G * (tIn - t0);
        const double n1 = s[1] - y1 + G * (t0 - t1);
        const double n2 = s[2] - y2 + G * (t1 - t2);
        const double n3 = s[3] - y3 + G * (t2 - t3);

        // Stage n's correction is (A_n + B_n c3) / (p0 .. p_n).
        const double A1 = q0 * n0 + n1 * p0;
        const double A2 = q1 * A1 + n2 * p01;
        const double B0 = -Gk * (1.0 - tIn * tIn);
        const double B1 = q0 * B0;
        const double B2 = q1 * B1;
        const double c3 = (q2 * A2 + n3 * p012) / (p012 * (1.0 + q3) - q2 * B2);

        const double r0 = 1.0 / p0, r01 = 1.0 / p01, r012 = 1.0 / p012;
        const double c0 = n0 * r0 + B0 * r0 * c3;
        const double c1 = A1 * r01 + B1 * r01 * c3;
        const double c2 = A2 * r012 + B2 * r012 * c3;

        y0 += c0;
        y1 += c1;
        y2 += c2;
        y3 += c3;

        if (iteration == 0)
        {
            const double m =
                std::max ({ std::abs (c0), std::abs (c1), std::abs (c2), std::abs (c3), std::abs (k * c3) });
            if (G * m * m < ladderConvergedBelow)
                break;
        }
    }
    s[0] = 2.0 * y0 - s[0];
    s[1] = 2.0 * y1 - s[1];
    s[2] = 2.0 * y2 - s[2];
    s[3] = 2.0 * y3 - s[3];
    return y3;
}

float channelStep (const LadderFilter& f, LadderChannel& channel, float input) noexcept
{
    const auto& designs = *f.designs;
    float twice[2], fourTimes[oversampling];
    halfbandUp (designs[(size_t) halfbandUpDesign (0)], channel.halfband[ladderStage::upFirst], &input, twice,
                1);
    halfbandUp (designs[(size_t) halfbandUpDesign (1)], channel.halfband[ladderStage::upSecond], twice,
                fourTimes, 2);

    auto& s = channel.stages;
    // A silent ladder above the threshold needs a nudge to start oscillating.
    if (f.k > oscillationThreshold
        && std::abs (s[0]) + std::abs (s[1]) + std::abs (s[2]) + std::abs (s[3]) < 1e-7)
        s[0] = 0.001;

    const double halfDrive = 0.5 * f.driveGain;
    const bool avx2 = fastmath::processorHasAvx2();
    for (auto& w : fourTimes)
    {
        const double x = 2.0 * saturate (halfDrive * (double) w);
        const double y = avx2 ? solveLadderAvx2 (s.data(), x, f.G, f.k) : solveLadder (s, x, f.G, f.k);
        w = (float) (y * f.makeup);
    }

    float output = 0.0f;
    halfbandDown (designs[(size_t) halfbandDownDesign (2)], channel.halfband[ladderStage::downFirst],
                  fourTimes, twice, 2);
    halfbandDown (designs[(size_t) halfbandDownDesign (1)], channel.halfband[ladderStage::downSecond], twice,
                  &output, 1);
    return output;
}

inline StereoFrame tick (LadderFilter& f, float inL, float inR, const LadderFilterSettings& settings) noexcept
{
    const float cutoffTarget = settings.cutoff >= 20.0f ? std::min (settings.cutoff, f.cutoffLimit) : 20.0f;
    const float resonanceTarget = std::clamp (finiteOrZero (settings.resonance), 0.0f, 1.0f);
    const float driveTarget = std::clamp (finiteOrZero (settings.drive), 0.0f, 1.0f);

    if (! f.initialised)
    {
        f.cutoff = cutoffTarget;
        f.resonance = resonanceTarget;
        f.drive = driveTarget;
        updateCutoff (f);
        updateResonance (f);
        updateDrive (f);
        f.G = f.g * f.comp;
        f.initialised = true;
    }
    else
    {
        const bool cutoffMoved = glide (f.cutoff, cutoffTarget, f.cutoffGlide);
        const bool resonanceMoved = glide (f.resonance, resonanceTarget, f.controlGlide);
        if (cutoffMoved)
            updateCutoff (f);
        if (resonanceMoved)
            updateResonance (f);
        if (cutoffMoved || resonanceMoved)
            f.G = f.g * f.comp;
        if (glide (f.drive, driveTarget, f.controlGlide))
            updateDrive (f);
    }

    inL = std::clamp (finiteOrZero (inL), -inputLimit, inputLimit);
    inR = std::clamp (finiteOrZero (inR), -inputLimit, inputLimit);

    if (f.silentStart)
    {
        if (inL == 0.0f && inR == 0.0f && f.k <= oscillationThreshold)
            return {};
        f.silentStart = false;
    }

    if (f.rightFollowsLeft && inL != inR)
    {
        f.right = f.left;
        f.rightFollowsLeft = false;
    }

    const float outL = channelStep (f, f.left, inL);
    return { outL, f.rightFollowsLeft ? outL : channelStep (f, f.right, inR) };
}
} // namespace

void ladderFilterPrepare (LadderFilter& filter, double sampleRate)
{
    const double rate = validSampleRate (sampleRate);
    filter = LadderFilter {};
    filter.designs = &halfbandDesigns();
    filter.oversampledRate = oversampling * rate;
    filter.cutoffLimit = std::max (20.0f, (float) std::min (20000.0, 0.45 * rate));
    filter.cutoffGlide = (float) (1.0 - std::exp (-1.0 / (0.002 * rate)));
    filter.controlGlide = (float) (1.0 - std::exp (-1.0 / (0.005 * rate)));
}

StereoFrame ladderFilterTick (LadderFilter& filter, float inL, float inR,
                              const LadderFilterSettings& settings) noexcept
{
    return tick (filter, inL, inR, settings);
}

void ladderFilterProcessBlock (LadderFilter& filter, const LadderFilterSettings& settings, const float* inL,
                               const float* inR, float* outL, float* outR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto out = tick (filter, inL[i], inR[i], settings);
        outL[i] = out.left;
        outR[i] = out.right;
    }
}
} // namespace nodewharf
