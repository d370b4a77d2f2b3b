/*
 * Finds the peaks of a spectrum and moves the bins around each one, to shift pitch, formants or
 * both. For each frame, `unpackStereoSpectrum` fills both channels, `analyseChannel` measures
 * power, peaks, frequencies and phases, `linkStereoPeaks` may align the two sides, and
 * `synthesiseChannel` writes the result. Peaks and bins of the previous frame feed the phase
 * tracking, so frames must come in order. The envelopes read running power sums, which the
 * analysis refreshes only when formants are preserved or moved.
 */
#include "dsp/SpectralPeaks.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

/** Peaks fade out over this many bins below half. */
constexpr float edgeFadeBins = 4.0f;

// Expects x within 0..1; the slope is flat at both ends. 0.25 gives 0.15625 and 0.5 gives 0.5.
float smoothstep (float x) noexcept
{
    return (3.0f - 2.0f * x) * x * x;
}

/** Mean power of [lo, hi). */
float averagePower (const SpectralChannel& c, const SpectralGeometry& g, float lo, float hi) noexcept
{
    return (float) ((cumulativePowerAt (c, g, hi) - cumulativePowerAt (c, g, lo))
                    / ((double) hi - (double) lo));
}

// Bin i covers i to i + 1, so the extra 1 centres the range on bin x: x = 10 with width 2 averages
// bins 8 to 12. At the ends of the spectrum the range is cut and the mean taken over what is left.
float widthAverage (const SpectralChannel& c, const SpectralGeometry& g, float x, float width) noexcept
{
    return averagePower (c, g, std::max (x - width, 0.0f), std::min (x + width + 1.0f, (float) (g.half + 1)));
}

// No bounds test: `prepare` gives the list one entry per bin, and the analysis adds at most one
// peak per bin, in ascending order.
void appendPeak (SpectralChannel& c, int bin, float frequency, float phase) noexcept
{
    c.peaks[(size_t) c.peakCount++] = { bin, frequency, phase };
}

/** A candidate is rejected when some stronger bin's sidelobe at this distance outweighs it. */
bool isSidelobe (const SpectralChannel& c, const SpectralGeometry& g, int i, float power) noexcept
{
    // The mask made by `spectralSidelobeMask` is 0 at distance 0, so a bin never rejects itself.
    // The powers of the whole frame must be in place, as bins above i are read too.
    const int reach = g.sidelobeMaskSize - 1;
    for (int k = std::max (i - reach, 0); k <= std::min (i + reach, g.half); ++k)
        if (g.sidelobeMask[std::abs (k - i)] * c.bins[(size_t) k].power > power)
            return true;
    return false;
}

// Fits a parabola through the log powers of three bins and returns its top. Logs of 0, 2 and 1
// give a curvature of 6 and an offset of 1/6 bin. It needs a neighbour on both sides; a flat top
// gives the bin itself.
float freshFrequency (const SpectralChannel& c, int i) noexcept
{
    const float below = std::log (c.bins[(size_t) i - 1].power + 1e-20f);
    const float above = std::log (c.bins[(size_t) i + 1].power + 1e-20f);
    const float centre = std::log (c.bins[(size_t) i].power + 1e-20f);
    const float curvature = 2.0f * (2.0f * centre - below - above);
    return curvature > 0.0f ? (float) i + (above - below) / curvature : (float) i;
}

// Estimates the fundamental from the spacing of neighbouring peaks, each weighted by the weaker
// peak's amplitude. Peaks at 200, 400 and 600 Hz have a mean spacing of 200, which gives 220 after
// the factor 1.1. Without a usable spacing it stays at 255 Hz.
void estimateFundamental (SpectralChannel& c, const SpectralGeometry& g) noexcept
{
    double fundamental = 255.0;
    if (c.peakCount >= 2)
    {
        double weighted = 0.0, weights = 0.0;
        for (int k = 1; k < c.peakCount; ++k)
        {
            const auto& p = c.peaks[(size_t) k];
            const auto& q = c.peaks[(size_t) k - 1];
            // Peaks are stored in bin order, so the search stops at the first one above the limit.
            if (p.frequency * g.binHz > 5000.0f)
                break;
            const float spacing = (p.frequency - q.frequency) * g.binHz;
            if (spacing < 60.0f || spacing > 480.0f)
                continue;
            const double w =
                std::sqrt (std::min (c.bins[(size_t) p.bin].power, c.bins[(size_t) q.bin].power));
            weighted += w * spacing;
            weights += w;
        }
        if (weights > 0.0)
            fundamental = std::clamp (1.1 * weighted / weights, 110.0, 380.0);
    }
    c.fundamentalBins = (float) (fundamental / g.binHz);
}

/** Adds a contribution to target bin t, folding what lands at or below 0 back into the positive bins. */
void addFolded (ComplexFloat* out, int t, int half, float re, float im) noexcept
{
    // In the spectrum of a real signal bin -t is the conjugate of bin t, so a contribution at -3
    // goes to bin 3 with its imaginary part negated. At 0 it meets its own mirror image: the real
    // part doubles and the imaginary part cancels. Bins from `half` up are dropped.
    if (t > 0)
    {
        if (t < half)
        {
            out[t].re += re;
            out[t].im += im;
        }
    }
    else if (t == 0)
    {
        out[0].re += 2.0f * re;
    }
    else if (-t < half)
    {
        out[-t].re += re;
        out[-t].im -= im;
    }
}

/** Lagrange basis for the nodes -2 .. 3 at v. */
void lagrangeWeights (float v, float* l) noexcept
{
    // The six weights sum to 1. At v = 0 only `l[2]` is left, with value 1; at v = 0.5 the two
    // middle weights are about 0.586 each.
    const float a = v + 2.0f, b = v + 1.0f, c = v, d = v - 1.0f, e = v - 2.0f, f = v - 3.0f;
    l[0] = -b * c * d * e * f / 120.0f;
    l[1] = a * c * d * e * f / 24.0f;
    l[2] = -a * b * d * e * f / 12.0f;
    l[3] = a * b * c * e * f / 12.0f;
    l[4] = -a * b * c * d * f / 24.0f;
    l[5] = a * b * c * d * e / 120.0f;
}

/** Moves the bins [start, end) by s = whole + v bins, rotated and scaled by (re, im). */
void moveRegion (const SpectralChannel& c, int half, int start, int end, int whole, float v, float rhoRe,
                 float rhoIm, ComplexFloat* out) noexcept
{
    // For a shift by whole bins the weights would be a single 1, so each bin is copied to one
    // target.
    if (v == 0.0f)
    {
        for (int k = start; k < end; ++k)
        {
            const auto& x = c.bins[(size_t) k];
            addFolded (out, k + whole, half, rhoRe * x.re - rhoIm * x.im, rhoRe * x.im + rhoIm * x.re);
        }
        return;
    }

    // The weights depend only on the fraction, so one set serves the whole region.
    float l[6];
    lagrangeWeights (v, l);
    for (int k = start; k < end; ++k)
    {
        const auto& x = c.bins[(size_t) k];
        const float re = rhoRe * x.re - rhoIm * x.im;
        const float im = rhoRe * x.im + rhoIm * x.re;
        // Bin 100 moved by 7 and a fraction spreads over bins 105 to 110.
        const int first = k + whole - 2;
        if (first >= 1 && first + 5 < half)
        {
            // Every target inside 1 .. half - 1: no folding tests.
            for (int n = 0; n < 6; ++n)
            {
                out[first + n].re += l[n] * re;
                out[first + n].im += l[n] * im;
            }
        }
        else
        {
            for (int n = 0; n < 6; ++n)
                addFolded (out, first + n, half, l[n] * re, l[n] * im);
        }
    }
}

/** The bin of least power in [lo, hi), the first one on ties. */
int quietestBin (const SpectralChannel& c, int lo, int hi) noexcept
{
    // An empty range returns `lo`, which the caller rules out before calling.
    int best = lo;
    for (int k = lo + 1; k < hi; ++k)
        if (c.bins[(size_t) k].power < c.bins[(size_t) best].power)
            best = k;
    return best;
}
} // namespace

void SpectralChannel::prepare (int half)
{
    // Bins run from 0 to `half` inclusive. The power sums need one entry more, since entry i holds
    // the sum of the bins below i and the last one the total.
    bins.assign ((size_t) half + 1, SpectralBin {});
    peaks.assign ((size_t) half + 1, SpectralPeak {});
    previousPeaks.assign ((size_t) half + 1, SpectralPeak {});
    cumulativePower.assign ((size_t) half + 2, 0.0);
    reset();
}

void SpectralChannel::reset() noexcept
{
    // Zeroed bins and no peaks make the next frame start without history: its peaks count as
    // fresh. The power sums may keep old values, because the analysis rewrites them before an
    // envelope needs them.
    std::fill (bins.begin(), bins.end(), SpectralBin {});
    peakCount = previousPeakCount = 0;
    previousTotal = 0.0;
}

std::vector<float> spectralSidelobeMask (int size, int frame)
{
    // The mask reaches 12 window bins: size 4096 with frame 2048 gives 24 entries. Entry 0 stays
    // 0.
    const auto count = (size_t) std::ceil (12.0 * size / frame);
    std::vector<float> mask (count, 0.0f);
    for (size_t i = 1; i < count; ++i)
    {
        // Distance in the window's own bins: frame / N transform bins make one.
        const float x = std::max (2.3f, ((float) i - 0.5f) * (float) frame / (float) size);
        // The lower limit of 2.3 keeps x away from 1, where the divisor is 0, and gives the
        // nearest distances one common level of about 0.00176.
        const float lobe = 0.41380283f / ((x * x - 1.0f) * x);
        mask[i] = lobe * lobe;
    }
    return mask;
}

// Separates two real signals transformed together, left as the real part and right as the
// imaginary part. The left spectrum is the conjugate-symmetric part of `z`, the right one the rest
// divided by the imaginary unit.
void unpackStereoSpectrum (const ComplexFloat* z, const SpectralGeometry& g, SpectralChannel& left,
                           SpectralChannel& right) noexcept
{
    for (int i = 0; i <= g.half; ++i)
    {
        const auto& zi = z[i];
        // The mask wraps index `size` to 0, so bin 0 is its own mirror; this needs a power of two.
        const auto& zm = z[(g.size - i) & (g.size - 1)];
        auto& l = left.bins[(size_t) i];
        auto& r = right.bins[(size_t) i];
        // Saved before being overwritten: the analysis compares the two frames to get each peak's
        // phase advance.
        l.prevRe = l.re;
        l.prevIm = l.im;
        r.prevRe = r.re;
        r.prevIm = r.im;
        l.re = (zi.re + zm.re) * 0.5f;
        l.im = (zi.im - zm.im) * 0.5f;
        r.re = (zi.im + zm.im) * 0.5f;
        r.im = (zm.re - zi.re) * 0.5f;
    }
}

void analyseChannel (SpectralChannel& c, const SpectralGeometry& g, const SpectralFrameParameters& p) noexcept
{
    const bool envelopes = p.preserveFormants || p.formantFactor != 1.0f;
    float largest = 0.0f;
    double total = 0.0, flux = 0.0;
    for (int i = 0; i <= g.half; ++i)
    {
        auto& bin = c.bins[(size_t) i];
        // The bin still holds the last frame's power here; the rises over it add up to the flux.
        const float old = bin.power;
        bin.power = bin.re * bin.re + bin.im * bin.im;
        largest = std::max (largest, bin.power);
        total += bin.power;
        if (envelopes)
            c.cumulativePower[(size_t) i + 1] = total;
        flux += std::max (bin.power - old, 0.0f);
    }
    // An onset needs the energy to more than double and over 60 % of it to be new. After a reset
    // the previous total is 0, so a first frame with sound in it is one.
    const bool onset = total > 2.0 * c.previousTotal && flux > 0.6 * total;
    c.previousTotal = total;

    // Swapping exchanges the buffers without allocating. The count must be copied before it is
    // cleared.
    std::swap (c.peaks, c.previousPeaks);
    c.previousPeakCount = c.peakCount;
    c.peakCount = 0;

    // The fixed lower bound keeps silence from producing peaks.
    const float threshold = std::max (largest * 1e-7f, 1e-16f);
    const auto power = [&c] (int i) { return c.bins[(size_t) i].power; };
    if (power (0) > threshold && power (0) > power (1))
        appendPeak (c, 0, 0.0f, 0.0f);

    int j = 0;
    // The largest power times the highest mask value bounds every sidelobe, so stronger candidates
    // skip the search in `isSidelobe`.
    const float strongestSidelobe = largest * (g.sidelobeMaskSize > 1 ? g.sidelobeMask[1] : 0.0f);
    for (int i = 1; i < g.half; ++i)
    {
        const float P = power (i);
        // Strict on the left and not on the right, so two equal neighbours give one peak, at the
        // lower bin. The negated test also turns away a NaN power.
        if (! (P >= threshold && P > power (i - 1) && P >= power (i + 1)))
            continue;
        if (strongestSidelobe > P && isSidelobe (c, g, i, P))
            continue;

        // The nearest previous peak; at an exact midpoint the higher one.
        while (j + 1 < c.previousPeakCount
               && c.previousPeaks[(size_t) j].bin + c.previousPeaks[(size_t) j + 1].bin <= 2 * i)
            ++j;
        // A peak continues an earlier one only if that lies within 3 bins. `j` moves only forward,
        // which works because both lists ascend. Fresh peaks keep phase 0 and so aren't rotated.
        const bool fresh = onset || c.previousPeakCount == 0 || c.previousPeaks[(size_t) j].bin == 0
                           || std::abs (c.previousPeaks[(size_t) j].bin - i) > 3;

        float frequency = (float) i, phase = 0.0f;
        if (fresh)
        {
            frequency = freshFrequency (c, i);
        }
        else
        {
            const auto& x = c.bins[(size_t) i];
            // The product with the conjugate of the previous frame has the phase advance over one
            // hop as its angle. Subtracting the advance expected of bin i leaves the offset: with
            // a `hopPhase` of pi/2, a remainder of 0.157 at bin 10 means about 10.1.
            const float qRe = x.re * x.prevRe + x.im * x.prevIm;
            const float qIm = x.im * x.prevRe - x.re * x.prevIm;
            if (qRe * qRe + qIm * qIm > 1e-30f)
            {
                const double advance =
                    std::remainder (std::atan2 ((double) qIm, (double) qRe) - i * g.hopPhase, twoPi);
                frequency = (float) (i + advance / g.hopPhase);
            }
            // The moved peak gains extra phase over the hop, using the mean of the old and new
            // ratio. With ratio 1.1 in both frames, frequency 10 and a `hopPhase` of pi/2, that is
            // another pi/2. Carrying it on from the previous peak keeps frames joined smoothly.
            if (p.shifting)
                phase = (float) std::remainder (c.previousPeaks[(size_t) j].phase
                                                    + ((p.previousRatio + p.ratio) / 2.0 - 1.0) * frequency
                                                          * g.hopPhase,
                                                twoPi);
        }
        appendPeak (c, i, std::clamp (frequency, 0.0f, (float) g.half), phase);
    }

    // Added to both envelopes, the floor keeps their quotients from dividing by 0.
    c.envelopeFloor = largest * 1e-6f + 1e-20f;
    if (p.formantFactor != 1.0f)
        estimateFundamental (c, g);

    // Flat spectrum and energy in a short burst: a transient, passed through dry.
    const double flatness = std::clamp ((total / (g.half * (largest + 1e-20)) - 0.025) / 0.1, 0.0, 1.0);
    // `timeConcentration` must be set before the call: 0.16 counts as no burst, 0.30 as half and
    // 0.44 as full. As a product, the amount is 0 unless the spectrum is flat as well.
    const double burst = std::clamp ((c.timeConcentration - 0.16) / 0.28, 0.0, 1.0);
    c.transientAmount = smoothstep ((float) (burst * flatness));
}

// Gives matching peaks of both sides one frequency and phase, so that they are rotated alike and
// keep their phase relation. It belongs after both analyses and before the synthesis. The walk
// through both lists relies on their ascending bins.
void linkStereoPeaks (SpectralChannel& left, SpectralChannel& right, const SpectralGeometry& g) noexcept
{
    const float tolerance = 0.12f / g.binHz;
    int a = 0, b = 0;
    while (a < left.peakCount && b < right.peakCount)
    {
        auto& p = left.peaks[(size_t) a];
        auto& q = right.peaks[(size_t) b];
        if (std::abs (p.frequency - q.frequency) < tolerance)
        {
            const auto d = (float) std::remainder ((double) q.phase - p.phase, twoPi);
            if (std::abs (d) < 0.05f)
            {
                const float pq = right.bins[(size_t) q.bin].power;
                const float pp = left.bins[(size_t) p.bin].power;
                // The stronger side counts for more: powers 3 on the left and 1 on the right move
                // the left a quarter of the way. Peaks lie above a positive threshold, so the sum
                // isn't 0.
                const float w = pq / (pq + pp);
                const float frequency = p.frequency + (q.frequency - p.frequency) * w;
                const float phase = p.phase + w * d;
                p.frequency = q.frequency = frequency;
                p.phase = q.phase = phase;
            }
            ++a;
            ++b;
        }
        else if (p.bin < q.bin)
        {
            ++a;
        }
        else
        {
            ++b;
        }
    }
}

double cumulativePowerAt (const SpectralChannel& c, const SpectralGeometry& g, float x) noexcept
{
    const auto i = (int) x;
    // A position of 5.25 gives bins 0 to 4 plus a quarter of bin 5. At `half` + 1 there is no bin
    // left to read, only the total.
    if (i < g.half + 1)
        return c.cumulativePower[(size_t) i] + (double) c.bins[(size_t) i].power * ((double) x - i);
    return c.cumulativePower[(size_t) i];
}

float narrowEnvelope (const SpectralChannel& c, const SpectralGeometry& g, float x) noexcept
{
    const float width = std::max (1.0f, 55.0f / g.binHz + 0.008f * x);
    return widthAverage (c, g, x, width) + c.envelopeFloor;
}

float wideEnvelope (const SpectralChannel& c, const SpectralGeometry& g, float x) noexcept
{
    // The caller multiplies by the formant factor, which can lead past the last bin.
    // `fundamentalBins` is current, since this envelope is used only when that factor differs from
    // 1, as is the estimate.
    x = std::min (x, (float) g.half);
    const float width = std::max (1.0f, 0.012f * x + c.fundamentalBins);
    return 0.5f * widthAverage (c, g, x, width) + 0.25f * widthAverage (c, g, x, 0.7f * width)
           + 0.25f * widthAverage (c, g, x, 1.5f * width) + c.envelopeFloor;
}

// When shifting, regions are added to what `out` already holds, because moved neighbours can
// overlap. Otherwise only bins that need a correction are written. A full transient writes nothing
// at all.
void synthesiseChannel (const SpectralChannel& c, const SpectralGeometry& g, const SpectralFrameParameters& p,
                        ComplexFloat* out) noexcept
{
    const float a = 1.0f - c.transientAmount;
    if (a == 0.0f)
        return;
    if (p.shifting)
        out[0] = { a * c.bins[0].re, 0.0f };
    const bool moveFormants = p.formantFactor != 1.0f && c.peakCount >= 2;

    int start = 1;
    for (int k = 0; k < c.peakCount; ++k)
    {
        const auto& peak = c.peaks[(size_t) k];
        int end = g.half;
        if (k + 1 < c.peakCount)
        {
            // The region ends at the quietest bin between this peak and the next.
            const int next = c.peaks[(size_t) k + 1].bin;
            // Peaks at 20 and 31 with a half width of 2 give a middle of 25 and a search through
            // bins 23 to 27.
            const int mid = (peak.bin + next) / 2;
            const int lo = std::max (peak.bin + 1, mid - g.regionHalfWidth);
            const int hi = std::min (next, mid + g.regionHalfWidth + 1);
            end = lo < hi ? quietestBin (c, lo, hi) : lo;
        }
        // The next start is set before the region can be skipped, so a skipped region's bins don't
        // fall to the following peak.
        const int regionStart = start;
        start = end;

        const float f0 = peak.frequency;
        const auto f1 = (float) ((double) f0 * p.ratio);
        // With `half` 1024, a peak moved to 1022 is halved, and one at or past 1024 is left out.
        const float fade = std::clamp (((float) g.half - f1) * (1.0f / edgeFadeBins), 0.0f, 1.0f);
        if (fade == 0.0f || regionStart >= end)
            continue;

        float m = 1.0f;
        // The envelopes are powers, hence the root. It gives the moved peak the level the original
        // spectrum has at its new place.
        if (p.shifting && p.preserveFormants)
            m = std::clamp (std::sqrt (narrowEnvelope (c, g, f1) / narrowEnvelope (c, g, f0)), 0.05f, 5.0f);
        if (moveFormants)
        {
            // With formants preserved, the gain above already fits the new frequency, so the move
            // is measured from there; otherwise from the peak's old place. At 210 Hz u is 0.5, and
            // a ratio of 1.4 counts as 1.2.
            const float o = p.preserveFormants ? f1 : f0;
            float u = (o * g.binHz - 120.0f) / 180.0f;
            if (u > 0.0f)
            {
                // The formant move fades in between 120 and 300 Hz.
                u = std::min (u, 1.0f);
                const float ratio =
                    std::sqrt (wideEnvelope (c, g, o * p.formantFactor) / wideEnvelope (c, g, o));
                m = std::clamp (((ratio - 1.0f) * u + 1.0f) * m, 0.05f, 8.0f);
            }
        }

        if (p.shifting)
        {
            const float amplitude = fade * m * a;
            const auto s = (float) ((double) f0 * (p.ratio - 1.0));
            // Rounding down keeps the fraction within 0..1 for downward shifts too: -2.3 becomes
            // -3 and 0.7.
            const float whole = std::floor (s);
            moveRegion (c, g.half, regionStart, end, (int) whole, s - whole,
                        amplitude * std::cos (peak.phase), amplitude * std::sin (peak.phase), out);
        }
        else if (m != 1.0f)
        {
            // The correction that is added to the untouched signal.
            const float gain = (m - 1.0f) * fade * a;
            for (int bin = regionStart; bin < end; ++bin)
                out[bin] = { gain * c.bins[(size_t) bin].re, gain * c.bins[(size_t) bin].im };
        }
    }
}
} // namespace nodewharf
