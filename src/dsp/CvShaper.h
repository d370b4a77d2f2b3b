#pragma once

#include <array>
#include <cstdint>

namespace nodewharf
{
/** The CV shaper's "preset" choices. */
namespace cvShaperPreset
{
constexpr int linear = 0;
constexpr int easeIn = 1;
constexpr int easeOut = 2;
constexpr int sCurve = 3;
constexpr int invert = 4;
constexpr int custom = 5;
} // namespace cvShaperPreset

/** The CV shaper's transfer curve: 2..9 points with x strictly increasing from 0 to 1 and y in 0..1; the
    points past `count` are zero. Built from the module's parameters, read by its kernel and by its face.
    Plain value. */
struct CvShaperCurve
{
    struct Point
    {
        float x = 0.0f, y = 0.0f;
    };
    static constexpr int maxPoints = 9;

    std::array<Point, maxPoints> points {};
    int32_t count = 2;
};

/** Any thread. The curve of a CV shaper's parameter values (its own layout): a preset's points, or the
    Custom points kept in order at least 0.005 apart, with room for the points after them. */
CvShaperCurve buildCvShaperCurve (const float* parameters) noexcept;

/** Any thread. Where an input value lies on the curve: x / 2 + 1/2 when bipolar, x when unipolar, limited
    to 0..1; a value that is not finite lies at the middle (bipolar) or at 0. */
float cvShaperInputPosition (float x, bool bipolar) noexcept;

/** Any thread. The curve's output at `position` (0..1): straight lines between the points. */
float cvShaperCurveValue (const CvShaperCurve& curve, float position) noexcept;

/** Audio thread. One sample: `x` (0 when not finite) through the curve, or only limited to the range when
    `linear` (the Linear preset); bipolar maps -1..1 onto the curve and back. */
float cvShaperTick (const CvShaperCurve& curve, bool linear, bool bipolar, float x) noexcept;

/** Audio thread. `cvShaperTick` over `n` samples. */
void cvShaperProcessBlock (const CvShaperCurve& curve, bool linear, bool bipolar, const float* in, float* out,
                           int n) noexcept;
} // namespace nodewharf
