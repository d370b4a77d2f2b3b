/*
 * Brings wavetable frames of other sizes, or plain audio, to the 2048-sample frames that a table
 * needs. Framed material is resampled frame by frame, through the spectrum for powers of two and
 * linearly for other sizes. Audio is first searched for steady pitch cycles; each chosen cycle is
 * stretched to a frame, and without them evenly spaced windows are taken and faded. A result that
 * hardly changes from frame to frame can then be expanded into three phase-warped variants, so
 * that moving through the table is audible.
 */
#include "assets/WavetableFraming.h"

#include "assets/Wavetable.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using Complex = std::complex<float>;

constexpr int maxAudioFrames = 128;
constexpr double pi = juce::MathConstants<double>::pi;

void resampleSpectrally (const juce::dsp::FFT& forward, const juce::dsp::FFT& inverse, const float* x,
                         int size, float* out)
{
    std::vector<Complex> frame (x, x + size), spectrum ((size_t) size);
    forward.perform (frame.data(), spectrum.data(), false);

    std::vector<Complex> bins ((size_t) wavetableFrameSize), result ((size_t) wavetableFrameSize);
    // The forward transform is unscaled and the inverse divides by 2048, so a 512-sample frame
    // needs a factor of 4 to keep its amplitude.
    const float factor = (float) wavetableFrameSize / (float) size;
    bins[0] = factor * spectrum[0];
    // A 512-sample source keeps harmonics up to its Nyquist bin 256. A 4096-sample source stops at
    // 1023, which removes what 2048 samples cannot hold.
    const int highest = std::min (size / 2, wavetableFrameSize / 2 - 1);
    for (int k = 1; k <= highest; ++k)
    {
        // The source's Nyquist bin is shared between the two halves of the larger spectrum.
        const float v = k == size / 2 ? factor / 2.0f : factor;
        bins[(size_t) k] = v * spectrum[(size_t) k];
        bins[(size_t) (wavetableFrameSize - k)] = std::conj (bins[(size_t) k]);
    }
    inverse.perform (bins.data(), result.data(), true);
    for (int j = 0; j < wavetableFrameSize; ++j)
        out[j] = result[(size_t) j].real();
}

void resampleLinearly (const float* x, int size, float* out)
{
    for (int j = 0; j < wavetableFrameSize; ++j)
    {
        const float d = (float) (j * size) / (float) wavetableFrameSize;
        const int i = (int) d;
        // The modulo treats the frame as a closed cycle. With 600 samples, output 2047 reads
        // position 599.7, between the last sample and the first.
        out[j] = x[i] + (x[(i + 1) % size] - x[i]) * (d - (float) i);
    }
}

// Linear read at a position inside the signal, the last sample repeated past the end.
float readClamped (const std::vector<float>& x, double position)
{
    const int last = (int) x.size() - 1;
    const int i = juce::jlimit (0, last, (int) position);
    // At or past the last sample both neighbours are the same, so the difference is 0 and the
    // fraction has no effect.
    return x[(size_t) i] + (x[(size_t) std::min (i + 1, last)] - x[(size_t) i]) * (float) (position - i);
}

float readWrapped (const float* frame, double position)
{
    const double wrapped = position - wavetableFrameSize * std::floor (position / wavetableFrameSize);
    // A tiny negative position can round to exactly 2048 when wrapped. The cap then gives index
    // 2047 with fraction 1, which is sample 0 as intended.
    const int i = std::min ((int) wrapped, wavetableFrameSize - 1);
    const float a = frame[i], b = frame[(i + 1) % wavetableFrameSize];
    return a + (b - a) * (float) (wrapped - i);
}
} // namespace

bool isValidWavetableFraming (juce::int64 sampleCount, int frameSize) noexcept
{
    // The lower bound on `frameSize` comes first and keeps the remainder from dividing by zero;
    // `sampleCount >= frameSize` refuses an empty signal. At 2048 samples per frame, 524,288
    // samples are the most that pass.
    return frameSize >= 2 && frameSize <= 4096 && sampleCount >= frameSize && sampleCount % frameSize == 0
           && sampleCount / frameSize <= wavetableMaxFrames;
}

std::vector<float> resampleFramesTo2048 (const std::vector<float>& samples, int frameCount, int frameSize)
{
    // The two transforms are made once for all frames. Frames already at 2048 samples are copied
    // unchanged.
    const bool spectral = juce::isPowerOfTwo (frameSize) && frameSize != wavetableFrameSize;
    std::unique_ptr<juce::dsp::FFT> forward, inverse;
    if (spectral)
    {
        forward = std::make_unique<juce::dsp::FFT> (juce::roundToInt (std::log2 (frameSize)));
        inverse = std::make_unique<juce::dsp::FFT> (11);
    }

    std::vector<float> out ((size_t) frameCount * wavetableFrameSize);
    for (int f = 0; f < frameCount; ++f)
    {
        const float* x = samples.data() + (size_t) f * (size_t) frameSize;
        float* y = out.data() + (size_t) f * wavetableFrameSize;
        if (frameSize == wavetableFrameSize)
            std::copy (x, x + frameSize, y);
        else if (spectral)
            resampleSpectrally (*forward, *inverse, x, frameSize, y);
        else
            resampleLinearly (x, frameSize, y);
    }
    return out;
}

std::vector<AudioCycle> findAudioCycles (const std::vector<float>& x, double sampleRate)
{
    const size_t n = x.size();
    if (n < 2)
        return {};

    double sum = 0.0;
    for (auto v : x)
        sum += v;
    const float centre = (float) (sum / (double) n);
    const auto [lowest, highest] = std::minmax_element (x.begin(), x.end());
    const float deviation = std::max (centre - *lowest, *highest - centre);
    // A cycle must swing 8 percent of the largest deviation below the mean and then as far above
    // it, so small ripples around the mean do not count. Signals with almost no deviation are
    // dropped here.
    const float band = 0.08f * deviation;
    if (band <= 1.0e-6f)
        return {};

    // Accepts roughly 18 Hz to 4 kHz: at 44.1 kHz, periods from about 11 to 2450 samples.
    const double shortest = std::max (8.0, sampleRate / 4000.0),
                 longest = std::min (8192.0, sampleRate / 18.0);

    std::vector<AudioCycle> cycles;
    bool armed = x[0] <= centre - band;
    double crossing = -1.0, previous = -1.0;
    size_t candidates = 0;
    for (size_t i = 1; i < n; ++i)
    {
        const float a = x[i - 1], z = x[i];
        if (z <= centre - band)
        {
            // Falling below the band arms the detector and discards a crossing that was not
            // followed by a rise through the upper band.
            armed = true;
            crossing = -1.0;
        }
        else if (! armed)
        {
            continue;
        }

        // Interpolates the crossing between two samples: -0.2 followed by 0.6 around a mean of 0
        // lies a quarter of the way along. Since `a` is below the mean and `z` is not, the divisor
        // is positive. If the signal hovers at the mean, the latest crossing counts.
        if (a < centre && centre <= z)
            crossing = (double) (i - 1) + (double) (centre - a) / (double) (z - a);
        if (crossing < 0.0 || z < centre + band)
            continue;

        // Confirmed: the signal rose through the mean and on past the band above it.
        armed = false;
        if (previous >= 0.0)
        {
            // Counted before the range test, so intervals of unusable length weigh against the
            // signal in the final vote.
            ++candidates;
            const double period = crossing - previous;
            if (period >= shortest && period <= longest)
                cycles.push_back ({ previous, period });
        }
        // Updated even after a rejected period, so one long pause spoils a single interval and not
        // the next one.
        previous = crossing;
    }
    if (cycles.size() < 3)
        return {};

    // `nth_element` reorders its input, so it works on a copy of the lengths and `cycles` stays in
    // time order.
    std::vector<double> lengths;
    lengths.reserve (cycles.size());
    for (auto& c : cycles)
        lengths.push_back (c.length);
    std::nth_element (lengths.begin(), lengths.begin() + (std::ptrdiff_t) (lengths.size() / 2),
                      lengths.end());
    const double median = lengths[lengths.size() / 2];
    // Allows 3.5 samples either way at a median of 100, and one whole sample for medians below
    // about 29.
    const double tolerance = std::max (1.0, 0.035 * median);

    std::vector<AudioCycle> steady;
    for (auto& c : cycles)
        if (std::abs (c.length - median) <= tolerance)
            steady.push_back (c);
    // Needs at least three steady cycles that make up half of all measured intervals: with 10
    // candidates, 5 are enough and 4 are not.
    if (steady.size() > 2 && 2 * steady.size() >= candidates)
        return steady;
    return {};
}

std::vector<float> extractFramesFromAudio (const std::vector<float>& x, double sampleRate)
{
    const int n = (int) x.size();
    if (n < 32)
        return resampleFramesTo2048 (x, 1, n);

    const auto cycles = findAudioCycles (x, sampleRate);
    const int window = std::min (n, wavetableFrameSize);
    // Without cycles the window count is rounded up: 5000 samples give 3 windows, starting at 0,
    // 1476 and 2952, so they overlap and the last one ends with the signal. With more than 128
    // cycles or windows, the frames are spread evenly from first to last.
    const int frameCount = cycles.empty() ? std::min (maxAudioFrames, (n + window - 1) / window)
                                          : std::min (maxAudioFrames, (int) cycles.size());

    std::vector<float> out ((size_t) frameCount * wavetableFrameSize);
    for (int f = 0; f < frameCount; ++f)
    {
        const double e = frameCount < 2 ? 0.0 : (double) f / (double) (frameCount - 1);
        double start = (double) (n - window) * e, length = window;
        if (! cycles.empty())
        {
            const auto& c = cycles[(size_t) std::nearbyint ((double) (cycles.size() - 1) * e)];
            start = c.start;
            length = c.length;
        }

        float* frame = out.data() + (size_t) f * wavetableFrameSize;
        double sum = 0.0;
        for (int j = 0; j < wavetableFrameSize; ++j)
        {
            frame[j] = readClamped (x, start + (double) j / wavetableFrameSize * length);
            sum += frame[j];
        }
        const float mean = (float) (sum / wavetableFrameSize);
        for (int j = 0; j < wavetableFrameSize; ++j)
        {
            if (! cycles.empty())
            {
                // A detected cycle starts and ends where the signal rises through its mean, so its
                // ends already nearly meet and it gets no fade.
                frame[j] -= mean;
                continue;
            }
            // A 256-sample smooth fade at both ends keeps the window's cut out of the cycle.
            const float w = std::min ((float) std::min (j, wavetableFrameSize - 1 - j) / 256.0f, 1.0f);
            // The mean goes first so that the fade runs to 0 and both ends meet there. The curve
            // is smooth: halfway through the fade, at sample 128, the weight is 0.5.
            frame[j] = (frame[j] - mean) * w * w * (3.0f - 2.0f * w);
        }
    }
    return out;
}

bool expandStaticWavetable (std::vector<float>& samples)
{
    const int frameCount = (int) (samples.size() / wavetableFrameSize);
    if (frameCount < 1)
        return false;
    const std::vector<float> middle (samples.begin() + (std::ptrdiff_t) (frameCount / 2) * wavetableFrameSize,
                                     samples.begin()
                                         + (std::ptrdiff_t) (frameCount / 2 + 1) * wavetableFrameSize);

    if (frameCount > 1)
    {
        double energy = 0.0;
        for (auto v : middle)
            energy += (double) v * v;
        for (int f = 0; f < frameCount; ++f)
        {
            double difference = 0.0;
            for (int j = 0; j < wavetableFrameSize; ++j)
            {
                const double d = samples[(size_t) f * wavetableFrameSize + (size_t) j] - middle[(size_t) j];
                difference += d * d;
            }
            // 0.0036 is 0.06 squared: a frame may differ from the middle one by 6 percent of its
            // RMS level. A single larger difference means the table already moves, and `samples`
            // stays untouched.
            if (difference > 0.0036 * energy)
                return false;
        }
    }

    std::vector<float> expanded ((size_t) 3 * wavetableFrameSize);
    for (int j = 0; j < wavetableFrameSize; ++j)
    {
        // The shift peaks at 3.5 percent of a cycle and is 0 at samples 0 and 1024. At sample 512
        // the first frame reads near 440.3 and the third near 583.7. The warp changes by at most
        // about 0.22 per sample, so reading does not run backwards.
        const double warp = 71.68 * std::sin (2.0 * pi * j / wavetableFrameSize);
        expanded[(size_t) j] = readWrapped (middle.data(), j - warp);
        expanded[(size_t) (wavetableFrameSize + j)] = middle[(size_t) j];
        expanded[(size_t) (2 * wavetableFrameSize + j)] = readWrapped (middle.data(), j + warp);
    }
    samples = std::move (expanded);
    return true;
}
} // namespace nodewharf
