#pragma once

#include "dsp/ScalarLanes.h"

namespace nodewharf::fastmath
{
/** Below this |x| the float tanh is its odd polynomial; from here on 1 - 2 / (e^2|x| + 1), whose division
    error then stays small against the result. */
constexpr float tanhPolynomialLimit = 0.75f;

/** The float tanh on any lane type (float, F32x4, F32x8). Unless every lane is below the limit both forms
    are worked out and each lane takes its own; the sign is put back at the end, so -0 stays -0. */
template <typename V>
[[gnu::always_inline]] inline V tanhLanes (V x) noexcept
{
    const V a = absLanes (x);
    const V sign = fromBits (asBits (x) & 0x80000000u);

    const V z = a * a;
    const V p =
        V (-0x1.55554ap-2f)
        + z
              * (V (0x1.110ddap-3f)
                 + z
                       * (V (-0x1.b98108p-5f)
                          + z * (V (0x1.5f9082p-6f) + z * (V (-0x1.f662fep-8f) + z * V (0x1.c8975p-10f)))));
    const V near = a + (a * z) * p;

    // Moderate levels keep every lane on the polynomial.
    const auto onPolynomial = a < V (tanhPolynomialLimit);
    if (allLanes (onPolynomial))
        return orBits (near, sign);

    // e^y = 2^n e^r with r = y - n ln 2 in two parts; n ln2Hi is exact for n up to 29. From |x| = 10 on,
    // tanh rounds to 1.
    const V shifter (0x1.8p23f);
    const V y = V (2.0f) * minLanes (a, V (10.0f));
    const V shifted = y * V (0x1.715476p0f) + shifter;
    const V n = shifted - shifter;
    const V r = (y - n * V (0x1.62e4p-1f)) - n * V (0x1.7f7d1cp-20f);
    const V er = V (1.0f)
                 + r
                       * (V (1.0f)
                          + r
                                * (V (0x1.fffff8p-2f)
                                   + r
                                         * (V (0x1.55548ep-3f)
                                            + r
                                                  * (V (0x1.555b9ap-5f)
                                                     + r * (V (0x1.123beep-7f) + r * V (0x1.684fcp-10f))))));
    const V t = er * fromBits (shiftLeft<23> (asBits (shifted) - asBits (shifter) + 127u));
    const V far = V (1.0f) - V (2.0f) / (t + V (1.0f));

    const V magnitude = select (onPolynomial, near, far);
    return select (x != x, x + x, orBits (magnitude, sign));
}
} // namespace nodewharf::fastmath
