/*
 * Turns whole 2048-sample frames into the data that playback reads, and converts playback
 * positions into table indices. Construction transforms each frame once, and that one spectrum
 * feeds both the band-limited cycles and the filter kernel. The scaling throughout relies on a
 * forward FFT that leaves its sums unscaled and an inverse that divides by its size. On the
 * reading side, a phase increment becomes a level position, positions are clamped and split into
 * an index and a fraction, and the inline readers in the header interpolate between samples,
 * frames and levels.
 */
#include "assets/Wavetable.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstring>

namespace nodewharf
{
namespace
{
using Complex = std::complex<float>;

// Levels 1 to 6 have four samples per period of their highest harmonic: level 3 keeps 128
// harmonics in 512 samples. After that the length stays at 64 while the harmonics go on halving,
// down to the fundamental alone at level 10.
constexpr int levelLengths[wavetableLevelCount] = { 2048, 2048, 1024, 512, 256, 128, 64, 64, 64, 64, 64 };
constexpr int kernelBands = 32;
constexpr int logSpectrumSize = 256;

// Highest harmonic a level keeps: level 0 drops only DC and Nyquist, each further level halves the band.
int highestHarmonic (int level) noexcept
{
    return level == 0 ? wavetableFrameSize / 2 - 1 : (wavetableFrameSize / 2) >> level;
}

// The transforms of one construction, made once and shared by every frame.
struct Transforms
{
    Transforms()
    {
        // Orders 6 to 11 give sizes 64 to 2048, which covers the level lengths, the 256-point
        // cepstrum and the source frame. A new length outside this range needs its order added
        // here.
        for (int order = 6; order <= 11; ++order)
            bySize.push_back (std::make_unique<juce::dsp::FFT> (order));
    }

    const juce::dsp::FFT& ofSize (int size) const
    {
        for (auto& fft : bySize)
            if (fft->getSize() == size)
                return *fft;
        jassertfalse;
        return *bySize.back();
    }

    std::vector<std::unique_ptr<juce::dsp::FFT>> bySize;
};

void buildLevelCycle (const Transforms& transforms, const std::vector<Complex>& spectrum, int level,
                      float* cycleWithGuards)
{
    const int length = levelLengths[level];
    const int keep = highestHarmonic (level);
    // Makes up for the different sizes of the two transforms. At level 2 a unit cosine has
    // magnitude 1024 in the source spectrum; scaled by 1024 / 2048 it becomes 512 in each of two
    // mirrored bins, and the 1024-point inverse brings it back to 1.
    const float scale = (float) length / (float) wavetableFrameSize;

    std::vector<Complex> bins ((size_t) length), cycle ((size_t) length);
    // Bin 0 stays zero, so the cycle has no DC. The conjugate mirror makes the result real, and
    // `keep` lies below length / 2, so the two halves do not collide.
    for (int k = 1; k <= keep; ++k)
    {
        bins[(size_t) k] = scale * spectrum[(size_t) k];
        bins[(size_t) (length - k)] = std::conj (bins[(size_t) k]);
    }
    transforms.ofSize (length).perform (bins.data(), cycle.data(), true);

    // Cycle sample j sits at index j + 1, so a 4-point read starting at index i interpolates
    // between cycle samples i and i + 1. The third guard at the end is what a phase of exactly 1
    // reaches.
    cycleWithGuards[0] = cycle[(size_t) length - 1].real();
    for (int j = 0; j < length; ++j)
        cycleWithGuards[j + 1] = cycle[(size_t) j].real();
    for (int j = 0; j < 3; ++j)
        cycleWithGuards[length + 1 + j] = cycle[(size_t) j].real();
}

// Bands 1 to 16 hold one harmonic each; above that, edges grow by 0.375 octave. Band 17 covers
// harmonics 17 to 21, band 24 ends at 128, and band 32 ends at 1024, which the caller cuts to
// 1023.
int bandUpperEdge (int band) noexcept
{
    return band <= 16 ? band : (int) std::lround (16.0 * std::pow (2.0, (band - 16) * 0.375));
}

// A minimum-phase kernel whose magnitude follows the square root of the frame's band spectrum: the folded
// cepstrum of the log magnitude gives the minimum-phase spectrum.
std::array<float, wavetableKernelSize> buildFilterKernel (const Transforms& transforms,
                                                          const std::vector<Complex>& spectrum)
{
    std::array<float, wavetableKernelSize> kernel {};

    std::array<double, kernelBands + 1> bands {};
    for (int b = 1; b <= kernelBands; ++b)
    {
        const int from = bandUpperEdge (b - 1) + 1,
                  to = std::min (bandUpperEdge (b), wavetableFrameSize / 2 - 1);
        for (int k = from; k <= to; ++k)
            bands[(size_t) b] = std::max (bands[(size_t) b], (double) std::abs (spectrum[(size_t) k]));
    }

    // A silent frame leaves here with an all-zero kernel, before the division by `peak`.
    const double peak = *std::max_element (bands.begin(), bands.end());
    if (peak < 1.0e-6)
        return kernel;
    for (auto& b : bands)
        b = std::sqrt (b / peak);

    const auto& fft = transforms.ofSize (logSpectrumSize);
    std::vector<Complex> logSpectrum ((size_t) logSpectrumSize), cepstrum ((size_t) logSpectrumSize);
    for (int j = 0; j <= logSpectrumSize / 2; ++j)
    {
        // Four bins per band stretch the 32 bands evenly over the kernel's range up to Nyquist:
        // bin 64, a quarter of the sample rate, takes band 16, and bin 6 lies halfway between
        // bands 1 and 2. At bin 128 the upper neighbour is capped to band 32.
        const double d = j / 4.0;
        const int i = (int) d;
        const double low = bands[(size_t) i], high = bands[(size_t) std::min (i + 1, kernelBands)];
        const double v = low + (high - low) * (d - i);
        // The floor keeps the logarithm finite for empty bands, band 0 among them, and limits the
        // curve to 40 dB below its peak.
        logSpectrum[(size_t) j] = (float) std::log (std::max (v, 0.01));
        if (j > 0 && j < logSpectrumSize / 2)
            logSpectrum[(size_t) (logSpectrumSize - j)] = logSpectrum[(size_t) j];
    }
    fft.perform (logSpectrum.data(), cepstrum.data(), true);

    // Folding the negative-time half onto the positive half keeps the log magnitude and adds the
    // matching minimum phase. Entries 0 and 128 are their own mirrors, so they are not doubled.
    for (int j = 1; j < logSpectrumSize / 2; ++j)
        cepstrum[(size_t) j] *= 2.0f;
    for (int j = logSpectrumSize / 2 + 1; j < logSpectrumSize; ++j)
        cepstrum[(size_t) j] = 0.0f;

    std::vector<Complex> response ((size_t) logSpectrumSize), impulse ((size_t) logSpectrumSize);
    fft.perform (cepstrum.data(), response.data(), false);
    for (auto& bin : response)
        bin = std::exp (bin);
    fft.perform (response.data(), impulse.data(), true);

    for (int k = 0; k < wavetableKernelSize; ++k)
    {
        constexpr double pi = juce::MathConstants<double>::pi;
        // Taps 0 to 48 pass unchanged, tap 56 is halved and tap 63 keeps about 1 percent, so
        // cutting the response to 64 taps leaves no hard edge.
        const float window = k < 48 ? 1.0f : (float) (0.5 + 0.5 * std::cos ((k - 48) * pi / 16.0));
        kernel[(size_t) k] = window * impulse[(size_t) k].real();
    }

    // Shortening and fading change the response, so the peak gain is measured on the finished
    // kernel, zero-padded to 256 points.
    std::vector<Complex> padded ((size_t) logSpectrumSize), gains ((size_t) logSpectrumSize);
    std::copy (kernel.begin(), kernel.end(), padded.begin());
    fft.perform (padded.data(), gains.data(), false);
    float largestGain = 0.0f;
    for (int j = 0; j <= logSpectrumSize / 2; ++j)
        largestGain = std::max (largestGain, std::abs (gains[(size_t) j]));
    if (largestGain > 0.0f)
        for (auto& k : kernel)
            k /= largestGain;
    return kernel;
}
} // namespace

Wavetable::Wavetable (juce::String tableName, std::vector<float> frames)
    : name (std::move (tableName))
    , samples (std::move (frames))
{
    const int frameCount = getFrameCount();
    const Transforms transforms;

    for (int level = 0; level < wavetableLevelCount; ++level)
    {
        levels[(size_t) level].length = levelLengths[level];
        levels[(size_t) level].samples.assign ((size_t) frameCount * (size_t) (levelLengths[level] + 4),
                                               0.0f);
    }
    filterKernels.resize ((size_t) frameCount);

    std::vector<Complex> frame ((size_t) wavetableFrameSize), spectrum ((size_t) wavetableFrameSize);
    for (int f = 0; f < frameCount; ++f)
    {
        const float* source = samples.data() + (size_t) f * wavetableFrameSize;
        std::copy (source, source + wavetableFrameSize, frame.begin());
        transforms.ofSize (wavetableFrameSize).perform (frame.data(), spectrum.data(), false);

        for (int level = 0; level < wavetableLevelCount; ++level)
        {
            auto& l = levels[(size_t) level];
            buildLevelCycle (transforms, spectrum, level,
                             l.samples.data() + (size_t) f * (size_t) (l.length + 4));
        }
        filterKernels[(size_t) f] = buildFilterKernel (transforms, spectrum);
    }
}

bool normalizePeak (std::vector<float>& samples) noexcept
{
    float peak = 0.0f;
    for (auto s : samples)
    {
        // All samples are checked before the first one is scaled, which is why a refusal leaves
        // the vector as it was.
        if (! std::isfinite (s))
            return false;
        peak = std::max (peak, std::abs (s));
    }
    if (peak > 1.0f)
        for (auto& s : samples)
            s /= peak;
    return true;
}

juce::MemoryBlock littleEndianFloatBytes (const std::vector<float>& samples)
{
    juce::MemoryBlock bytes (samples.size() * sizeof (float));
    auto* out = static_cast<char*> (bytes.getData());
    for (size_t i = 0; i < samples.size(); ++i)
    {
        uint32_t bits;
        std::memcpy (&bits, &samples[i], sizeof (bits));
        bits = juce::ByteOrder::swapIfBigEndian (bits);
        std::memcpy (out + i * sizeof (bits), &bits, sizeof (bits));
    }
    return bytes;
}

float readWavetable (const Wavetable& table, double phase, float position, float level) noexcept
{
    return readWavetableSample (table, phase, wavetableFramePosition (table, position),
                                splitLevelPosition (level));
}

float selectWavetableLevel (double increment) noexcept
{
    if (! (increment > 1.0 / 4096.0))
        return 0.0f;
    if (increment >= 0.25)
        return 10.0f;
    // With this choice the harmonics of both blended levels stay below half the sample rate. An
    // increment of 0.01 gives about 5.36: level 5 tops out at 32 * 0.01 = 0.32 cycles per sample.
    return (float) std::log2 (4096.0 * increment);
}

FractionalIndex wavetableFramePosition (const Wavetable& table, float position) noexcept
{
    // Written so that NaN fails both tests and lands on 0; truncating NaN would be undefined.
    const float p = position > 0.0f ? std::min (position, 1.0f) : 0.0f;
    // With five frames, position 0.6 gives 2.4: frame 2, fraction 0.4. Position 1 gives the last
    // frame with fraction 0, so the reader does not touch a frame beyond it.
    const float x = (float) (table.getFrameCount() - 1) * p;
    const int frame = (int) x;
    return { frame, x - (float) frame };
}

FractionalIndex splitLevelPosition (float level) noexcept
{
    // The cap at 10 yields fraction 0 there, so `readWavetableSample` does not ask for a level 11.
    const float x = level > 0.0f ? std::min (level, (float) (wavetableLevelCount - 1)) : 0.0f;
    const int index = (int) x;
    return { index, x - (float) index };
}
} // namespace nodewharf
