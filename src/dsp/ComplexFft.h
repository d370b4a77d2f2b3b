#pragma once

#include <cstdint>
#include <vector>

namespace nodewharf
{
/** One complex value of the spectral kernels: real and imaginary part in single precision. Plain value. */
struct ComplexFloat
{
    float re = 0.0f;
    float im = 0.0f;
};

/** A complex transform of one power-of-two size: the bit-reversal order and the twiddle factors of every
    stage. Read-only once made, so any number of kernels on any threads may share one plan; performing a
    transform takes no lock and touches only the caller's buffers. We keep our own rather than
    juce::dsp::FFT, whose fallback engine locks a spin lock in every transform and multiplies through the
    library's NaN-checking complex product. */
struct ComplexFft
{
    /** Message thread; allocates. A plan for 2^order points, order 1..20 (other values are held there). */
    explicit ComplexFft (int order);

    int order = 1;
    int size = 2;
    /** Input index that lands at each output position. */
    std::vector<uint32_t> bitReverse;
    /** Stages from half-length 4 on: per pair of butterflies (re, re, re', re') and (-im, im, -im', im') of
        the forward twiddles e^(-2 pi i j / (2 half)), each stage's factors starting at float 2 x half. */
    std::vector<float> twiddleRe;
    std::vector<float> twiddleIm;
};

/** Audio thread; never allocates, locks or throws. The transform of `input` into `output` (distinct
    buffers of `fft.size` values): forward X[k] = sum x[n] e^(-2 pi i k n / N), or inverse
    x[n] = 1/N sum X[k] e^(+2 pi i k n / N), so that an inverse after a forward gives the input back. */
void complexFftPerform (const ComplexFft& fft, const ComplexFloat* input, ComplexFloat* output,
                        bool inverse) noexcept;
} // namespace nodewharf
