#pragma once

#include <cstdint>

namespace nodewharf
{
/** The multimode filter's resonant stages of up to eight voices over a span, lane v being voice v: what
    the scalar driver hands the lanes and gets back. Samples in rows, lanes in columns. */
namespace svfLanes
{
constexpr int width = 8;
constexpr int span = 32;

/** One stage's coefficients (`ResonantSvfCoefficients`) for every sample of the span. */
struct StageColumns
{
    alignas (32) float g[span][width];
    alignas (32) float a1[span][width];
    alignas (32) float k[span][width];
    alignas (32) float boost[span][width];
    alignas (32) float boostScale[span][width];
};

/** Stores one stage's coefficients (`ResonantSvfCoefficients`) into row `row`, column `lane`. */
template <typename Coefficients>
inline void storeStage (StageColumns& c, int row, int lane, const Coefficients& from) noexcept
{
    c.g[row][lane] = from.g;
    c.a1[row][lane] = from.a1;
    c.k[row][lane] = from.k;
    c.boost[row][lane] = from.boost;
    c.boostScale[row][lane] = from.boostScale;
}

/** Stores only what a retune moves (`retuneResonantSvf`): g and a1. */
template <typename Coefficients>
inline void storeTuning (StageColumns& c, int row, int lane, const Coefficients& from) noexcept
{
    c.g[row][lane] = from.g;
    c.a1[row][lane] = from.a1;
}

/** Memories, in and out: s1 and s2 of the first stage, then of the second. */
enum Memory
{
    firstS1,
    firstS2,
    secondS1,
    secondS2,
    memoryCount
};

struct Span
{
    int length = 0;
    /** 0 low, 1 high, 2 band, 3 notch, for every lane. */
    int outputKind = 0;
    /** The 24 dB cascade: the first stage's output of that kind through the second stage. */
    bool twoStages = false;
    /** Every row takes the coefficients of row 0, which alone need be filled. */
    bool heldCoefficients = false;
    /** Every row takes k, boost and boost scale of row 0 and only its own g and a1, which alone need be
        filled past row 0: the stages were only retuned. */
    bool standingDamping = false;
    alignas (32) float input[span][width];
    /** 1 where the input is finite, else 0: the sample gives 0 and clears the memories. */
    alignas (32) float inputFinite[span][width];
    StageColumns first;
    /** Filled and read only for two stages. */
    StageColumns second;
    alignas (32) float memory[memoryCount][width];
    alignas (32) float output[span][width];
    /** Set to 1 in a lane whose memories a non-finite input or result cleared. */
    alignas (32) float cleared[width];
};

/** Audio thread. Runs the stages of every lane over the span, each lane rounding exactly as
    `resonantSvfTick` and the filter's result check do. */
void runSse2 (Span& frames) noexcept;

/** The same on AVX2 lanes: call it only where `fastmath::processorHasAvx2` says so. */
void runAvx2 (Span& frames) noexcept;

/** One stage step on lanes of type V, as `resonantSvfTick` steps one voice. */
template <typename V>
struct StageOutputs
{
    V low, high, band, notch;
};

/** One row's coefficients of a stage on lanes of type V. */
template <typename V>
struct StageCoefficients
{
    V g, a1, k, boost, boostScale;

    [[gnu::always_inline]] static StageCoefficients load (const StageColumns& c, int row, int lane) noexcept
    {
        return { V::load (&c.g[row][lane]), V::load (&c.a1[row][lane]), V::load (&c.k[row][lane]),
                 V::load (&c.boost[row][lane]), V::load (&c.boostScale[row][lane]) };
    }
};

template <typename V>
[[gnu::always_inline]] inline StageOutputs<V> stageStep (V& s1, V& s2, const StageCoefficients<V>& c,
                                                         V x) noexcept
{
    const V g = c.g;
    const V k0 = c.k;
    const V boost = c.boost;
    const V boostScale = c.boostScale;
    const auto boosted = V (0.0f) < boost;

    // A silent stage with a boost above its damping is seeded, so that it starts to ring.
    const V energy = s2 * s2 + s1 * s1;
    const auto seeded = select (boosted, select (k0 < boost, energy < V (1.0e-12f), V (0.0f)), V (0.0f));
    s2 = select (seeded, V (1.0e-4f), s2);
    const V kb = k0 - boost / (energy * boostScale + V (1.0f));
    const V k = select (boosted, kb, k0);
    const V gain = select (boosted, V (1.0f) / (g * kb + V (1.0f) + g * g), c.a1);

    StageOutputs<V> out { V (0.0f), (x - (g + k) * s1 - s2) * gain, V (0.0f), V (0.0f) };
    const V u = g * out.high + s1;
    s1 = u + g * out.high;
    out.low = g * u + s2;
    s2 = out.low + g * u;
    out.band = u * k0;
    out.notch = select (boosted, x - u * k0, out.low + out.high);
    return out;
}

template <typename V>
[[gnu::always_inline]] inline V pickOutput (const StageOutputs<V>& o, int outputKind) noexcept
{
    // clang-format off
    switch (outputKind)
    {
        case 0:  return o.low;
        case 1:  return o.high;
        case 2:  return o.band;
        default: return o.notch;
    }
    // clang-format on
}

/** How `runRows` takes a row's coefficients: all its own, its own g and a1 with row 0's damping, or row 0's. */
enum class RowCoefficients
{
    own,
    ownTuning,
    held
};

/** The whole span on lanes of type V, each row's coefficients as `Rows` says. */
template <typename V, RowCoefficients Rows>
[[gnu::always_inline]] inline void runRows (Span& s) noexcept
{
    for (int lane = 0; lane < width; lane += V::lanes)
    {
        V s1a = V::load (&s.memory[firstS1][lane]), s2a = V::load (&s.memory[firstS2][lane]);
        V s1b = V::load (&s.memory[secondS1][lane]), s2b = V::load (&s.memory[secondS2][lane]);
        V cleared = V::load (&s.cleared[lane]);
        auto first = StageCoefficients<V>::load (s.first, 0, lane);
        StageCoefficients<V> second { V (0.0f), V (0.0f), V (0.0f), V (0.0f), V (0.0f) };
        if (s.twoStages)
            second = StageCoefficients<V>::load (s.second, 0, lane);
        for (int row = 0; row < s.length; ++row)
        {
            if constexpr (Rows == RowCoefficients::own)
            {
                first = StageCoefficients<V>::load (s.first, row, lane);
                if (s.twoStages)
                    second = StageCoefficients<V>::load (s.second, row, lane);
            }
            if constexpr (Rows == RowCoefficients::ownTuning)
            {
                first.g = V::load (&s.first.g[row][lane]);
                first.a1 = V::load (&s.first.a1[row][lane]);
                if (s.twoStages)
                {
                    second.g = V::load (&s.second.g[row][lane]);
                    second.a1 = V::load (&s.second.a1[row][lane]);
                }
            }
            const V x = V::load (&s.input[row][lane]);
            V y = pickOutput (stageStep (s1a, s2a, first, x), s.outputKind);
            if (s.twoStages)
                y = pickOutput (stageStep (s1b, s2b, second, y), s.outputKind);

            // Kept where the input and the result are finite (x - x is 0 only then); else 0 and cleared.
            const auto kept =
                select (V (0.5f) < V::load (&s.inputFinite[row][lane]), (y - y) == V (0.0f), V (0.0f));
            store (&s.output[row][lane], select (kept, y, V (0.0f)));
            s1a = select (kept, s1a, V (0.0f));
            s2a = select (kept, s2a, V (0.0f));
            s1b = select (kept, s1b, V (0.0f));
            s2b = select (kept, s2b, V (0.0f));
            cleared = select (kept, cleared, V (1.0f));
        }
        store (&s.memory[firstS1][lane], s1a);
        store (&s.memory[firstS2][lane], s2a);
        store (&s.memory[secondS1][lane], s1b);
        store (&s.memory[secondS2][lane], s2b);
        store (&s.cleared[lane], cleared);
    }
}

/** The whole span on lanes of type V. */
template <typename V>
[[gnu::always_inline]] inline void runSpan (Span& s) noexcept
{
    if (s.heldCoefficients)
        runRows<V, RowCoefficients::held> (s);
    else if (s.standingDamping)
        runRows<V, RowCoefficients::ownTuning> (s);
    else
        runRows<V, RowCoefficients::own> (s);
}
} // namespace svfLanes
} // namespace nodewharf
