/*
 * Computes forward and inverse complex transforms from a plan of precomputed tables. A transform
 * copies the input in bit-reversed order, merges groups of four without multiplying, then doubles
 * the merged length with SSE2 butterflies until it spans the whole size. The two directions share
 * the tables and differ in the sign of the imaginary factor and in the final scaling.
 */
#include "dsp/ComplexFft.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

/** The first two stages at once, on groups of four after the bit-reversal copy: their factors are 1 and
    -i (forward) or +i (inverse), so they need no multiplication. */
void firstRadix4Pass (ComplexFloat* x, int size, bool inverse) noexcept
{
    for (int g = 0; g < size; g += 4)
    {
        // All four values are copied first because the results overwrite them. Input 1, 2, 3, 4
        // arrives as 1, 3, 2, 4 and leaves a forward pass as 10, -2+2i, -2, -2-2i.
        const ComplexFloat x0 = x[g], x1 = x[g + 1], x2 = x[g + 2], x3 = x[g + 3];
        const ComplexFloat a0 { x0.re + x1.re, x0.im + x1.im };
        const ComplexFloat a1 { x0.re - x1.re, x0.im - x1.im };
        const ComplexFloat a2 { x2.re + x3.re, x2.im + x3.im };
        const ComplexFloat a3 { x2.re - x3.re, x2.im - x3.im };
        const ComplexFloat r3 = inverse ? ComplexFloat { -a3.im, a3.re } : ComplexFloat { a3.im, -a3.re };
        x[g] = { a0.re + a2.re, a0.im + a2.im };
        x[g + 2] = { a0.re - a2.re, a0.im - a2.im };
        x[g + 1] = { a1.re + r3.re, a1.im + r3.im };
        x[g + 3] = { a1.re - r3.re, a1.im - r3.im };
    }
}

/** One radix-2 stage of half-length `half` (at least 4), two butterflies per SSE2 register. */
template <bool inverse>
void radix2Stage (const ComplexFft& fft, ComplexFloat* x, int half) noexcept
{
    // Pointers and j count floats, two per complex value, so a half of 4 spans 8 floats. That is a
    // multiple of the register width, so no remainder loop is needed.
    const float* re = fft.twiddleRe.data() + 2 * half;
    const float* im = fft.twiddleIm.data() + 2 * half;
    auto* data = reinterpret_cast<float*> (x);
    for (int g = 0; g < fft.size; g += 2 * half)
    {
        float* top = data + 2 * g;
        float* bottom = top + 2 * half;
        for (int j = 0; j < 2 * half; j += 4)
        {
            // Unaligned loads and stores, as a ComplexFloat buffer is only guaranteed the
            // alignment of a float.
            const __m128 a = _mm_loadu_ps (top + j);
            const __m128 b = _mm_loadu_ps (bottom + j);
            // Swaps real and imaginary parts within each pair, so the cross products line up with
            // the direct ones.
            const __m128 swapped = _mm_shuffle_ps (b, b, _MM_SHUFFLE (2, 3, 0, 1));
            const __m128 real = _mm_mul_ps (b, _mm_loadu_ps (re + j));
            const __m128 cross = _mm_mul_ps (swapped, _mm_loadu_ps (im + j));
            const __m128 t = inverse ? _mm_sub_ps (real, cross) : _mm_add_ps (real, cross);
            _mm_storeu_ps (top + j, _mm_add_ps (a, t));
            _mm_storeu_ps (bottom + j, _mm_sub_ps (a, t));
        }
    }
}
} // namespace

ComplexFft::ComplexFft (int wantedOrder)
    : order (std::clamp (wantedOrder, 1, 20))
    , size (1 << order)
    , bitReverse ((size_t) size)
    , twiddleRe ((size_t) (2 * size))
    , twiddleIm ((size_t) (2 * size))
{
    for (int i = 0; i < size; ++i)
    {
        uint32_t reversed = 0;
        // Mirrors the low `order` bits: with order 3, index 3 (011) becomes 6 (110).
        for (int bit = 0; bit < order; ++bit)
            reversed |= (((uint32_t) i >> bit) & 1u) << (order - 1 - bit);
        bitReverse[(size_t) i] = reversed;
    }

    // For 16 points, half 4 fills floats 8 to 15 and half 8 fills 16 to 31, exactly the end of the
    // table.
    for (int half = 4; half < size; half *= 2)
        for (int j = 0; j < half; ++j)
        {
            const double angle = pi * j / half;
            const auto c = (float) std::cos (angle);
            const auto s = (float) std::sin (angle);
            const auto at = (size_t) (2 * half + 2 * j);
            twiddleRe[at] = c;
            twiddleRe[at + 1] = c;
            // The forward factor is (c, -s); the multiplication adds swapped x (s, -s).
            twiddleIm[at] = s;
            twiddleIm[at + 1] = -s;
        }
}

void complexFftPerform (const ComplexFft& fft, const ComplexFloat* input, ComplexFloat* output,
                        bool inverse) noexcept
{
    // The copy reads the input out of order while it writes, so transforming in place would
    // overwrite values still to be read.
    const int size = fft.size;
    for (int i = 0; i < size; ++i)
        output[i] = input[fft.bitReverse[(size_t) i]];

    // Two points cannot form a group of four. Their only factor is 1, so both directions share
    // this butterfly.
    if (size == 2)
    {
        const ComplexFloat a = output[0], b = output[1];
        output[0] = { a.re + b.re, a.im + b.im };
        output[1] = { a.re - b.re, a.im - b.im };
    }
    else
    {
        firstRadix4Pass (output, size, inverse);
    }

    for (int half = 4; half < size; half *= 2)
        inverse ? radix2Stage<true> (fft, output, half) : radix2Stage<false> (fft, output, half);

    if (inverse)
    {
        // Only the inverse is scaled; the forward transform of a constant 1 gives `size` in bin 0.
        const float scale = 1.0f / (float) size;
        for (int i = 0; i < size; ++i)
            output[i] = { output[i].re * scale, output[i].im * scale };
    }
}
} // namespace nodewharf
