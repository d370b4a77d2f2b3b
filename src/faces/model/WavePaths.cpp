/*
 * Turns wave parameters into juce::Path outlines fitted to a rectangle: LFO shapes, scrolling
 * noise, a folded sine and a stack of nine bent lines. Each builder opens a sub-path at its left
 * edge and adds the remaining points through addSubdividedLineTo. That function starts from the
 * path's current position, so points have to be added in drawing order. The noise and LFO builders
 * take their sample count from the area's width and the detail; the other two use a fixed number
 * of steps.
 */
#include "faces/model/WavePaths.h"

#include "dsp/Waveforms.h"
#include "faces/model/SubdividedLine.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
using Point = juce::Point<float>;

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr int minimumSamples = 128;

// Detail above 1 adds nothing. At detail 1 a width of 100 gives 200 samples, while a width of 50
// gives 100, raised to 128. The minimum also keeps the callers' divisions by the count away from
// zero.
int sampleCount (float width, float detail)
{
    return std::max (minimumSamples, (int) std::lround (2.0f * width * std::min (detail, 1.0f)));
}

void addPoint (juce::Path& path, Point p, bool first)
{
    if (first)
        path.startNewSubPath (p);
    else
        addSubdividedLineTo (path, p);
}

// `r` is the position within one cycle. The triangle runs from -1 at 0 to 1 at 0.5 and back; a
// shape number without its own case draws the sine.
float rawWave (int shape, float r, float pulseWidth)
{
    switch (shape)
    {
        case LfoShape::triangle:
            return 1.0f - 4.0f * std::abs (r - 0.5f);
        case LfoShape::saw:
            return 2.0f * r - 1.0f;
        case LfoShape::square:
            return r < pulseWidth ? 1.0f : -1.0f;
        default:
            return (float) std::sin (twoPi * r);
    }
}

// The value-noise tables: four octaves of 128 entries in -1..1 from one 48-bit linear congruential generator.
using NoiseTables = std::array<std::array<float, 128>, 4>;

NoiseTables makeNoiseTables()
{
    constexpr uint64_t mask = (uint64_t (1) << 48) - 1;
    // The fixed start value yields identical tables on every call, so the noise moves with the
    // phase instead of changing shape between calls.
    uint64_t state = 0x4E4F4445;
    NoiseTables tables {};
    for (auto& octave : tables)
        for (auto& entry : octave)
        {
            // The unsigned product may wrap at 64 bits, but the low 48 bits that the mask keeps
            // are still exact. The upper 32 of those make the entry.
            state = (state * 0x5DEECE66DULL + 11) & mask;
            const auto u = (double) (uint32_t) (state >> 16);
            entry = (float) (std::min (u * std::ldexp (1.0, -32), 0.9999999) * 2.0 - 1.0);
        }
    return tables;
}

// Rows are picked by colour index; columns run from the coarsest octave to the finest. Each row
// sums to 1, so the weighted noise stays within -1..1.
constexpr std::array<std::array<float, 4>, 3> octaveWeights {
    { { 0.1f, 0.15f, 0.25f, 0.5f }, { 0.35f, 0.3f, 0.22f, 0.13f }, { 0.7f, 0.2f, 0.08f, 0.02f } }
};

struct FoldBreak
{
    // `slope` is the change of slope from `at` onwards, not the slope itself: starting at 1, it
    // becomes -1 past 1.0 and about 1.03 past 3.0.
    double at, slope;
};
constexpr std::array<FoldBreak, 5> foldBreaks { { { 1.0, -2.0 },
                                                  { 3.0, 2.027027027 },
                                                  { 4.99, -2.093203369 },
                                                  { 6.8, 1.94426442 },
                                                  { 9.1, -1.212366135 } } };
} // namespace

float LfoShape::evaluate (float r) const
{
    return std::clamp (rawWave (shape, r, pulseWidth) * amount + offset, -1.0f, 1.0f);
}

juce::Path buildLfoWavePath (juce::Rectangle<float> area, int shape, int cycles, float pulseWidth,
                             float phase, float amount, float verticalScale, float offset, float detail)
{
    const LfoShape wave { shape, pulseWidth, amount, offset };
    const auto n = sampleCount (area.getWidth(), detail);
    const auto c = (float) std::max (cycles, 1);
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    const auto cyclePosition = [&] (int i) { return (float) i * c / (float) n; };
    // With a vertical scale of 0.5, a value of 1 lies on the area's top edge and -1 on its bottom
    // edge.
    const auto pointAt = [&] (int i, float r)
    { return Point (x + w * cyclePosition (i) / c, y + h / 2.0f - h * wave.evaluate (r) * verticalScale); };

    // The straight shapes: the square always, the triangle and saw while nothing clips.
    const auto straight = shape == LfoShape::square
                          || ((shape == LfoShape::triangle || shape == LfoShape::saw)
                              && std::abs (amount) + std::abs (offset) <= 1.0f);

    juce::Path path;
    for (int i = 0; i <= n; ++i)
    {
        const auto o = cyclePosition (i) + phase;
        // Floor, unlike truncation, keeps `r` from going negative with a negative phase: -0.25
        // gives cycle -1 and r 0.75.
        const auto cycle = std::floor (o);
        const auto r = o - cycle;
        addPoint (path, pointAt (i, r), i == 0);
        if (! straight)
            continue;

        // The next corner or jump in this cycle. Once `r` has reached the first break, the run
        // lasts until the cycle ends.
        auto limit = shape == LfoShape::triangle ? 0.5f : shape == LfoShape::square ? pulseWidth : 1.0f;
        if (r >= limit)
            limit = 1.0f;

        // The last sample still before the break.
        const auto breakAt = cycle + limit;
        auto k = i;
        while (k < n && cyclePosition (k + 1) + phase < breakAt)
            ++k;
        const auto relative = [&] (int j) { return cyclePosition (j) + phase - cycle; };
        // A straight run needs only its first two and last two samples. With 128 samples, one
        // cycle, phase 0 and a pulse width of 0.5, the high half draws samples 0, 1, 62 and 63;
        // the conditions stop short runs from repeating a point.
        if (i < k)
            addPoint (path, pointAt (i + 1, relative (i + 1)), false);
        if (i + 2 < k)
            addPoint (path, pointAt (k - 1, relative (k - 1)), false);
        if (i + 1 < k)
            addPoint (path, pointAt (k, relative (k)), false);
        // The loop's increment then lands on the first sample at or past the break, so a jump
        // spans a single sample step.
        i = std::max (i, k);
    }
    return path;
}

juce::Path buildRandomWavePath (juce::Rectangle<float> area, int colourIndex, float amplitude, float phase,
                                float detail)
{
    const auto tables = makeNoiseTables();
    const auto& weights = octaveWeights[(size_t) std::clamp (colourIndex, 0, 2)];
    const auto n = sampleCount (area.getWidth(), detail);
    const auto lattice = std::clamp (area.getWidth() / 36.0f, 4.0f, 12.0f);
    // One unit of phase scrolls 16 cells. Octave j repeats after 16 << j entries and is read 2^j
    // times as fast, so all four repeat together and the phase wraps without a seam.
    const auto scroll = (phase - std::floor (phase)) * 16.0f;

    juce::Path path;
    for (int i = 0; i <= n; ++i)
    {
        const auto v = (float) i / (float) n * lattice + scroll;
        float value = 0.0f;
        for (size_t j = 0; j < tables.size(); ++j)
        {
            const auto f = (float) (1 << j);
            const auto size = 16 << j;
            const auto a = std::floor (f * v);
            const auto frac = f * v - a;
            const auto index = (int) a;
            const auto c0 = tables[j][(size_t) (index % size)];
            const auto c1 = tables[j][(size_t) ((index + 1) % size)];
            // Smoothstep between neighbouring entries has zero slope at both ends, so the cells
            // join without corners.
            value += weights[j] * (c0 + (c1 - c0) * frac * frac * (3.0f - 2.0f * frac));
        }
        addPoint (path,
                  { area.getX() + area.getWidth() * (float) i / (float) n,
                    area.getCentreY() - value * amplitude * area.getHeight() * 0.44f },
                  i == 0);
    }
    return path;
}

// Works on the magnitude and restores the sign, making the curve odd. An input of 3 gives 3 - 2 *
// 2 = -1, and -3 gives 1.
double wavefolderTransfer (double x)
{
    const auto a = std::abs (x);
    auto y = a;
    for (const auto& b : foldBreaks)
        y += std::max (a - b.at, 0.0) * b.slope;
    return x < 0.0 ? -y : y;
}

juce::Path buildComplexOscillatorWavePath (juce::Rectangle<float> area, float fold, float symmetry,
                                           float order)
{
    constexpr int points = 160;
    std::array<double, points + 1> values {};
    double largest = 0.0;
    for (int i = 0; i <= points; ++i)
    {
        const auto p = (double) i / points;
        const auto s = std::sin (twoPi * p);
        // At fold 0 and order 0 the drive is 1, which never passes the first break, so the plain
        // sine remains.
        const auto folded = wavefolderTransfer (s * (fold * 9.0 + 1.0) + symmetry * fold * 1.5);
        const auto harmonic = (double) complexOscillatorMorphSample (p, 0.0, (float) s, { fold, symmetry });
        values[(size_t) i] = folded + (harmonic - folded) * order;
        largest = std::max (largest, std::abs (values[(size_t) i]));
    }

    // The gain needs the peak of the whole cycle, hence the separate pass. The largest excursion
    // touches the area's edge; the lower bound avoids dividing by zero for a flat wave.
    const auto gain = (area.getHeight() / 2.0) / std::max (1.0e-6, largest);
    juce::Path path;
    for (int i = 0; i <= points; ++i)
        addPoint (path,
                  { area.getX() + area.getWidth() * (float) i / (float) points,
                    (float) (area.getCentreY() - gain * values[(size_t) i]) },
                  i == 0);
    return path;
}

std::array<juce::Path, 9> buildAllPassLines (juce::Rectangle<float> area, float timePosition,
                                             float coefficient)
{
    // A design 145 high stretched onto the area; the lines rest 78 / 8 apart from 33 down.
    constexpr float designHeight = 145.0f;
    constexpr int steps = 48;
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto centre = timePosition * 0.57f + 0.23f;
    const auto size = (std::abs (coefficient) * 0.65f + 0.35f) * 29.0f;

    std::array<juce::Path, 9> lines;
    for (size_t k = 0; k < lines.size(); ++k)
    {
        const auto rest = 33.0f + 78.0f * (float) k / 8.0f;
        lines[k].startNewSubPath (x, y + h * rest / designHeight);
        for (int j = 1; j <= steps; ++j)
        {
            const auto u = (float) j / (float) steps;
            // The sine factor pins both ends of a line at its rest height. Rounding can make it
            // slightly negative at u = 1, where std::pow with exponent 1.4 would return NaN
            // without the max.
            const auto e = size
                           * std::pow (std::max (std::sin (juce::MathConstants<float>::pi * u), 0.0f), 1.4f)
                           * std::exp (-(u - centre) * (u - centre) / 0.055f);
            const auto bend =
                e * std::sin (9.0f * (u - centre) + 2.9f * (float) k / 8.0f + 1.9f * coefficient);
            addSubdividedLineTo (lines[k], { x + w * u, y + h * (rest - bend) / designHeight });
        }
    }
    return lines;
}
} // namespace nodewharf
