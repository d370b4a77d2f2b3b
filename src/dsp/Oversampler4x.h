#pragma once

#include "dsp/PolyphaseHalfband8.h"

#include <array>

namespace nodewharf
{
/** The state of one channel of the test instruments' 8x chain: the eight-coefficient half-band stage up and
    down around `Oversampler4x`, whose three-coefficient stage (three up, three down memories) surrounds its
    two-coefficient inner stage (two and two). All zero when prepared. */
struct OversamplingChain
{
    PolyphaseHalfband8 up;
    PolyphaseHalfband8 down;
    std::array<double, 6> threeCoefficientStates {};
    std::array<double, 4> twoCoefficientStates {};
};

/** The second and third resampling stages of the 8x chain: from twice to eight times the rate and back,
    around a core that runs at eight times the rate. */
struct Oversampler4x
{
    static constexpr double threeA1 = 0.07638269328882;
    static constexpr double threeA2 = 0.6987824880553;
    static constexpr double threeB = 0.30208200300176;
    static constexpr double twoA = 0.11435352575376;
    static constexpr double twoB = 0.5442190978734;

    /** Audio thread. The two-coefficient stage: `core` on branch A's sample, then on branch B's, and back
        down to one sample. */
    template <typename Core>
    static double innerStage (OversamplingChain& chain, double x, Core& core) noexcept
    {
        auto& s = chain.twoCoefficientStates;
        const double a = allPassSection (twoA, s[0], x);
        const double b = allPassSection (twoB, s[1], x);
        const double earlier = core (a);
        const double later = core (b);
        return (allPassSection (twoA, s[2], later) + allPassSection (twoB, s[3], earlier)) * 0.5;
    }

    /** Audio thread. The three-coefficient stage around `innerStage`: four core steps for one sample. */
    template <typename Core>
    static double process (OversamplingChain& chain, double x, Core& core) noexcept
    {
        auto& s = chain.threeCoefficientStates;
        const double a = allPassSection (threeA2, s[1], allPassSection (threeA1, s[0], x));
        const double b = allPassSection (threeB, s[2], x);
        const double earlier = innerStage (chain, a, core);
        const double later = innerStage (chain, b, core);
        const double downA = allPassSection (threeA2, s[4], allPassSection (threeA1, s[3], later));
        return (downA + allPassSection (threeB, s[5], earlier)) * 0.5;
    }
};

/** Audio thread. One input sample through the whole 8x chain: up by the eight-coefficient stage, each of the
    two samples through `Oversampler4x`, and down again; `core` runs eight times. */
template <typename Core>
double oversample8x (OversamplingChain& chain, double x, Core& core) noexcept
{
    const auto [u1, u2] = chain.up.up (x);
    const double y1 = Oversampler4x::process (chain, u1, core);
    const double y2 = Oversampler4x::process (chain, u2, core);
    return chain.down.down (y1, y2);
}
} // namespace nodewharf
