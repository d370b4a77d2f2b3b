// Compiled for AVX2 (nodewharf_core_avx2_sources); nothing here runs unless `processorHasAvx2`. It calls no
// inline function that baseline files use too, only intrinsics and its own helpers.
#include "dsp/LadderSolve.h"

#include <immintrin.h>

namespace nodewharf
{
namespace
{
// The same steps as the scalar form's `saturate`, in the same order, so that every lane rounds alike.
// clang-format off
inline __m256d square (__m256d v) { return _mm256_mul_pd (v, v); }
inline double larger (double a, double b) { return a < b ? b : a; }
// clang-format on

/** `saturate` on four lanes: the limits as std::clamp applies them (a NaN goes through). */
inline __m256d saturateLanes (__m256d v) noexcept
{
    v = _mm256_min_pd (_mm256_set1_pd (ladderSaturationLimit),
                       _mm256_max_pd (_mm256_set1_pd (-ladderSaturationLimit), v));
    const __m256d v2 = square (v);
    const __m256d v4 = square (v2);
    const __m256d numerator = _mm256_add_pd (
        _mm256_mul_pd (_mm256_add_pd (v2, _mm256_set1_pd (378.0)), v4),
        _mm256_add_pd (_mm256_mul_pd (_mm256_set1_pd (17325.0), v2), _mm256_set1_pd (135135.0)));
    const __m256d denominator = _mm256_add_pd (
        _mm256_mul_pd (_mm256_add_pd (_mm256_mul_pd (_mm256_set1_pd (28.0), v2), _mm256_set1_pd (3150.0)),
                       v4),
        _mm256_add_pd (_mm256_mul_pd (_mm256_set1_pd (62370.0), v2), _mm256_set1_pd (135135.0)));
    return _mm256_div_pd (_mm256_mul_pd (v, numerator), denominator);
}

/** `saturate` of one value, as the lanes take it. */
inline double saturateOne (double v) noexcept
{
    v = v < -ladderSaturationLimit  ? -ladderSaturationLimit
        : ladderSaturationLimit < v ? ladderSaturationLimit
                                    : v;
    const double v2 = v * v;
    const double v4 = v2 * v2;
    const double numerator = (v2 + 378.0) * v4 + (17325.0 * v2 + 135135.0);
    const double denominator = (28.0 * v2 + 3150.0) * v4 + (62370.0 * v2 + 135135.0);
    return v * numerator / denominator;
}
} // namespace

double solveLadderAvx2 (double* s, double x, double G, double k) noexcept
{
    const double Gk = G * k;
    double y0 = s[0], y1 = s[1], y2 = s[2], y3 = s[3];
    for (int iteration = 0; iteration < 2; ++iteration)
    {
        const double tIn = saturateOne (x - k * y3);
        double t[4];
        _mm256_storeu_pd (t, saturateLanes (_mm256_setr_pd (y0, y1, y2, y3)));
        const double t0 = t[0], t1 = t[1], t2 = t[2], t3 = t[3];
        const double q0 = G * (1.0 - t0 * t0), q1 = G * (1.0 - t1 * t1), q2 = G * (1.0 - t2 * t2),
                     q3 = G * (1.0 - t3 * t3);
        const double p0 = 1.0 + q0, p1 = 1.0 + q1, p2 = 1.0 + q2;
        const double p01 = p0 * p1, p012 = p01 * p2;

        const double n0 = s[0] - y0 + G * (tIn - t0);
        const double n1 = s[1] - y1 + G * (t0 - t1);
        const double n2 = s[2] - y2 + G * (t1 - t2);
        const double n3 = s[3] - y3 + G * (t2 - t3);

        const double A1 = q0 * n0 + n1 * p0;
        const double A2 = q1 * A1 + n2 * p01;
        const double B0 = -Gk * (1.0 - tIn * tIn);
        const double B1 = q0 * B0;
        const double B2 = q1 * B1;

        // The three reciprocals and the last stage's correction in one division.
        double quotients[4];
        _mm256_storeu_pd (quotients,
                          _mm256_div_pd (_mm256_setr_pd (1.0, 1.0, 1.0, q2 * A2 + n3 * p012),
                                         _mm256_setr_pd (p0, p01, p012, p012 * (1.0 + q3) - q2 * B2)));
        const double r0 = quotients[0], r01 = quotients[1], r012 = quotients[2], c3 = quotients[3];
        const double c0 = n0 * r0 + B0 * r0 * c3;
        const double c1 = A1 * r01 + B1 * r01 * c3;
        const double c2 = A2 * r012 + B2 * r012 * c3;

        y0 += c0;
        y1 += c1;
        y2 += c2;
        y3 += c3;

        if (iteration == 0)
        {
            // As std::max over the list compares, NaNs included.
            double m = __builtin_fabs (c0);
            m = larger (m, __builtin_fabs (c1));
            m = larger (m, __builtin_fabs (c2));
            m = larger (m, __builtin_fabs (c3));
            m = larger (m, __builtin_fabs (k * c3));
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
} // namespace nodewharf
