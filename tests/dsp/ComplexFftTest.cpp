/*
 * Checks the fast complex transform against a direct sum over the definition, then checks that
 * forward and inverse undo each other. Input is seeded noise, so a failure repeats from run to
 * run. The forward direction is unscaled and the inverse divides by the size; both tests rely on
 * that convention.
 */
#include "dsp/ComplexFft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double pi = 3.14159265358979323846;

// Braced initialisation evaluates left to right, so the real part is always drawn before the
// imaginary one and a seed gives the same signal each time.
std::vector<ComplexFloat> seededSignal (int size, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> values (-1.0f, 1.0f);
    std::vector<ComplexFloat> out ((size_t) size);
    for (auto& x : out)
        x = { values (random), values (random) };
    return out;
}

/** The transform by its definition, in double. */
std::vector<std::complex<double>> slowTransform (const std::vector<ComplexFloat>& x, bool inverse)
{
    const auto n = x.size();
    std::vector<std::complex<double>> out (n);
    for (size_t k = 0; k < n; ++k)
    {
        std::complex<double> sum;
        // Reducing k * t modulo n keeps the angle within one turn, where it loses no precision:
        // for n = 4, k = t = 3 gives 9 % 4 = 1, the same angle as a product of 1.
        for (size_t t = 0; t < n; ++t)
            sum += std::complex<double> (x[t].re, x[t].im)
                   * std::polar (1.0, (inverse ? 2.0 : -2.0) * pi * (double) ((k * t) % n) / (double) n);
        out[k] = inverse ? sum / (double) n : sum;
    }
    return out;
}
} // namespace

TEST (ComplexFft, AgreesWithTheDefinitionForEverySizeAndDirection)
{
    for (int order = 1; order <= 10; ++order)
        for (const bool inverse : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "order " << order << (inverse ? " inverse" : " forward"));
            const ComplexFft fft (order);
            ASSERT_EQ (fft.size, 1 << order);
            const auto in = seededSignal (fft.size, (unsigned) order);
            std::vector<ComplexFloat> out (in.size());
            complexFftPerform (fft, in.data(), out.data(), inverse);
            const auto expected = slowTransform (in, inverse);

            // Float rounding grows with log2 N times the typical magnitude sqrt(N) (forward) or 1/sqrt(N).
            const double scale =
                inverse ? 1.0 / std::sqrt ((double) fft.size) : std::sqrt ((double) fft.size);
            // At order 10 the tolerance is 2e-6 * 10 * 32 = 6.4e-4 forward and 6.25e-7 inverse. A
            // fixed bound would be too strict for one or meaningless for the other.
            for (size_t k = 0; k < in.size(); ++k)
            {
                ASSERT_NEAR (out[k].re, expected[k].real(), 2e-6 * order * scale) << "bin " << k;
                ASSERT_NEAR (out[k].im, expected[k].imag(), 2e-6 * order * scale) << "bin " << k;
            }
        }
}

TEST (ComplexFft, InverseAfterForwardGivesTheInputBack)
{
    // 4096 points, beyond the sizes compared with the slow sum. A missing or doubled division by
    // the size would put the result off by a factor of 4096.
    const ComplexFft fft (12);
    const auto in = seededSignal (fft.size, 99);
    std::vector<ComplexFloat> spectrum (in.size()), back (in.size());
    complexFftPerform (fft, in.data(), spectrum.data(), false);
    complexFftPerform (fft, spectrum.data(), back.data(), true);
    for (size_t n = 0; n < in.size(); ++n)
    {
        ASSERT_NEAR (back[n].re, in[n].re, 1e-5f);
        ASSERT_NEAR (back[n].im, in[n].im, 1e-5f);
    }
}
