#include "dsp/FastMath.h"
#include "dsp/FastMathBlocks.h"
#include "dsp/SineOfCycles.h"
#include "dsp/SineOfCyclesLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

using namespace nodewharf;

namespace
{
/** Runs of neighbouring doubles where the sine is hardest to round or its quarter changes (0 and its
    subnormals, every eighth of the cycle, the end of the cycle), an even grid over the cycle, a million
    phases spread by the golden ratio, and phases the lanes leave to the scalar form. */
std::vector<double> hardPhases()
{
    std::vector<double> phases;
    const auto run = [&] (double from, double towards, int count)
    {
        for (int k = 0; k < count; ++k, from = std::nextafter (from, towards))
            phases.push_back (from);
    };
    run (0.0, 1.0, 1027);
    for (int eighth = 1; eighth < 8; ++eighth)
    {
        run (eighth / 8.0, 1.0, 513);
        run (eighth / 8.0, 0.0, 513);
    }
    run (1.0, 0.0, 1027);
    constexpr int grid = 1 << 16;
    for (int k = 0; k < grid; ++k)
        phases.push_back ((k + 0.5) / grid);
    constexpr double golden = 0.6180339887498949;
    for (int k = 1; k <= 1 << 20; ++k)
        phases.push_back (std::fmod (k * golden, 1.0));
    const double inf = std::numeric_limits<double>::infinity();
    for (const double outside : { -0.0, -1.0e-300, -0.25, 1.0, 1.25, 3.7, 1.0e6, 0x1p30, inf, -inf,
                                  std::numeric_limits<double>::quiet_NaN() })
        phases.push_back (outside);
    return phases;
}
} // namespace

TEST (SineOfCycles, TheBlockFormGivesEveryPhaseTheScalarBits)
{
    using Block = void (*) (const double*, float*, int) noexcept;
    std::vector<std::pair<const char*, Block>> forms = { { "SSE2", sineOfCyclesBlockSse2 },
                                                         { "chosen", sineOfCyclesBlock } };
    if (fastmath::processorHasAvx2())
        forms.emplace_back ("AVX2", sineOfCyclesBlockAvx2);

    const auto phases = hardPhases();
    for (const auto& [name, block] : forms)
    {
        SCOPED_TRACE (name);
        // Every length from one lane to a few vectors and a ragged end, then all of them.
        for (const auto length : { 1, 2, 3, 5, 8, 67, (int) phases.size() })
        {
            for (size_t from = 0; from + (size_t) length <= phases.size();
                 from += (size_t) std::max (length, 4099))
            {
                std::vector<float> out ((size_t) length, -2.0f);
                block (phases.data() + from, out.data(), length);
                int differing = 0;
                for (int k = 0; k < length; ++k)
                {
                    const auto phase = phases[from + (size_t) k];
                    const auto want = sineOfCycles (phase);
                    if (std::memcmp (&want, &out[(size_t) k], sizeof want) != 0 && ++differing <= 3)
                        ADD_FAILURE()
                            << "phase " << phase << ": " << out[(size_t) k] << " instead of " << want;
                }
                EXPECT_EQ (differing, 0) << "of " << length << " from " << from;
            }
        }
    }
}

// The lanes' bounds must hold the double sine of the rounded angle with room to spare: the error of their
// middle against it, as a share of their half width, over the hard phases of the cycle.
TEST (SineOfCycles, TheBoundsHoldTheDoubleSineWithRoom)
{
    using fastmath::F64x2;
    double worst = 0.0, worstPhase = 0.0;
    for (const auto phase : hardPhases())
    {
        if (! (phase >= 0.0 && phase < 1.0))
            continue;
        const auto bounds = sineOfCyclesBounds (F64x2 (phase));
        double below[2], above[2];
        store (below, bounds.below);
        store (above, bounds.above);
        const double exact = fastmath::sin (twoPiDouble * phase);
        const double share = std::abs (0.5 * (below[0] + above[0]) - exact) / (0.5 * (above[0] - below[0]));
        if (share > worst)
        {
            worst = share;
            worstPhase = phase;
        }
    }
    EXPECT_LT (worst, 0.5) << "at phase " << worstPhase;
}
