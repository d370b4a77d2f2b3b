/*
 * Produces a square wave without audible aliasing in two ways, chosen by pitch. Low notes read
 * each edge from a precomputed step; high notes sum their few odd partials, and a narrow band
 * between them blends both. The step's pulse and harmonicTaper share one frequency response, flat
 * to 0.46 cycles per sample and zero at 0.5, so the two methods match in tone where they meet.
 */
#include "dsp/BandLimitedSquare.h"

#include "dsp/FastMath.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr double edgeOnlyIncrement = 3.0 / 512.0;
constexpr double additiveOnlyIncrement = 1.0 / 128.0;
} // namespace

BlepTable buildBlepTable() noexcept
{
    BlepTable table {};
    for (int i = 1; i < blepTableSize; ++i)
    {
        // Sampling at the middle of each interval avoids both zero denominators: a = 0, and a =
        // 12.5, which would need i = 800.5.
        const double a = (i - 0.5) / blepStepsPerSample;
        const double s =
            std::sin (0.96 * pi * a) / (pi * a) * std::cos (0.04 * pi * a) / (1.0 - (0.08 * a) * (0.08 * a));
        // The window stays at 2 up to 24 samples and falls to 0 at 32, the table's end; the
        // division by last removes its scale.
        const double w = 1.0 + std::cos (pi * std::clamp ((a - 24.0) / 8.0, 0.0, 1.0));
        table[(size_t) i] = table[(size_t) i - 1] + w * s / blepStepsPerSample;
    }
    const double last = table[blepTableSize - 1];
    for (auto& entry : table)
        entry /= last;
    return table;
}

const BlepTable* sharedBlepTable() noexcept
{
    static const BlepTable table = buildBlepTable();
    return &table;
}

double harmonicTaper (double x) noexcept
{
    if (x <= 0.46)
        return 1.0;
    if (x >= 0.5)
        return 0.0;
    return 0.5 + 0.5 * fastmath::sin ((x - 0.46) * pi / 0.04 + pi / 2.0);
}

double bandLimitedSquare (const BlepTable& table, double phase, double increment) noexcept
{
    double edge = 0.0;
    if (increment < additiveOnlyIncrement)
    {
        // Folds the phase to the nearest edge. Phase 0.51 at increment 0.001 lies 10 samples past
        // the falling edge, so e is 640 and the result is -table[640].
        const double d = phase < 0.5 ? phase : phase - 0.5;
        const double e = blepStepsPerSample * std::min (d, 0.5 - d) / increment;
        if (e < blepTableSize - 1)
        {
            const auto i = (int) e;
            edge = table[(size_t) i] + (table[(size_t) i + 1] - table[(size_t) i]) * (e - i);
        }
        else
        {
            edge = 1.0;
        }
        if (phase >= 0.5)
            edge = -edge;
        if (increment <= edgeOnlyIncrement)
            return edge;
    }

    // Odd partials by the recurrence sin((n + 2)x) = 2 cos(2x) sin(nx) - sin((n - 2)x).
    const double x = 2.0 * pi * phase;
    const double twiceCos2x = 2.0 * fastmath::sin (2.0 * x + pi / 2.0);
    double previous = -fastmath::sin (x);
    double sine = -previous;
    double sum = 0.0;
    for (int n = 1; n == 1 || n * increment < 0.5; n += 2)
    {
        sum += harmonicTaper (n * increment) * sine / n;
        const double nextSine = twiceCos2x * sine - previous;
        previous = sine;
        sine = nextSine;
    }
    const double additive = sum * 4.0 / pi;

    // The blend weight runs from 0 at 3/512 to 1 at 4/512, so neither border jumps.
    if (increment >= additiveOnlyIncrement)
        return additive;
    return edge + (additive - edge) * (increment - edgeOnlyIncrement) * 512.0;
}
} // namespace nodewharf
