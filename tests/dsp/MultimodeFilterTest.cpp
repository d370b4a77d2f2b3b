/*
 * Measures the multimode filter against independent models of its responses and checks how it
 * behaves while settings change. The helpers pair a sine measurement through multimodeFilterTick
 * with the gain computed from the analog prototype, both driven by the same mode, cutoff and
 * resonance. Further tests cover the shared cutoff limits in scalar and vector form, the glides
 * and crossfades, recovery from bad input and invalid rates, and the stereo pair. The last one
 * requires blocks to give exactly what single ticks give.
 */
#include "dsp/FastMath.h"
#include "dsp/FilterCutoff.h"
#include "dsp/MultimodeFilter.h"
#include "dsp/ResonantSvf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <utility>
#include <vector>

using namespace nodewharf;
using namespace nodewharf::multimodeResponse;

namespace
{
constexpr double pi = 3.14159265358979323846;

// The formants stay at the defaults of MultimodeFilterSettings, which expectedFormantGain takes to
// be 800, 3000 and 10000 Hz.
MultimodeFilterSettings settingsFor (int mode, float cutoff, float resonance)
{
    MultimodeFilterSettings s;
    s.mode = mode;
    s.cutoff = cutoff;
    s.resonance = resonance;
    return s;
}

/** Amplitude of a unit sine at hz after the filter has settled, from a one-bin DFT over whole periods. */
double measureGain (const MultimodeFilterSettings& settings, double hz, double sampleRate)
{
    MultimodeFilter filter;
    multimodeFilterPrepare (filter, sampleRate);

    // A quarter of a second lets the start-up transient die away before anything is summed.
    const int settle = (int) (0.25 * sampleRate);
    // About a quarter of a second of sine, but at least 20 periods: 200 Hz gets 50 periods, while
    // 40 Hz would get 10 and is raised to 20.
    const int periods = std::max (20, (int) (0.25 * hz));
    // Over whole periods the sine and cosine sums stay independent of each other. Rounding to
    // whole samples leaves an error of at most half a sample.
    const int window = (int) std::lround (periods * sampleRate / hz);
    double re = 0.0, im = 0.0;
    for (int i = 0; i < settle + window; ++i)
    {
        const double phase = 2.0 * pi * hz * i / sampleRate;
        const float y = multimodeFilterTick (filter, (float) std::sin (phase), settings);
        if (i >= settle)
        {
            // The two sums catch the output whatever its phase shift, since a filter delays the
            // sine as well as scaling it.
            re += y * std::sin (phase);
            im += y * std::cos (phase);
        }
    }
    // A unit sine squared sums to half the window, hence the factor 2: an unchanged sine gives re
    // = window / 2 and a gain of 1.
    return 2.0 * std::sqrt (re * re + im * im) / window;
}

double toDb (double gain)
{
    // A gain of 0 gives minus infinity, which still satisfies an upper bound such as the one on
    // the notch.
    return 20.0 * std::log10 (gain);
}

/** The analog two-pole prototype at the bilinear-warped frequency: what a stage must measure. */
std::complex<double> stageResponse (int outputKind, double hz, double cutoff, double quality,
                                    double sampleRate)
{
    // The bilinear transform bends the frequency axis by a tangent, and dividing by the bent
    // cutoff puts the cutoff at s = j. There the denominator shrinks to j / quality, so a low-pass
    // has a gain equal to its quality and a band-pass has a gain of 1.
    const std::complex<double> s (0.0, std::tan (pi * hz / sampleRate) / std::tan (pi * cutoff / sampleRate));
    const auto denominator = s * s + s / quality + 1.0;
    // clang-format off
    switch (outputKind)
    {
        // The numbering follows the pairs of responses that expectedGain halves: low-pass,
        // high-pass, band-pass, and notch as the rest.
        case 0:  return 1.0 / denominator;
        case 1:  return s * s / denominator;
        case 2:  return s / quality / denominator;
        default: return (s * s + 1.0) / denominator;
    }
    // clang-format on
}

/** Formant filter n: three band-pass stages at the default formants scaled by cutoff / 20000, weighted and
    raised by 12 dB. */
double expectedFormantGain (int n, double hz, double cutoff, float resonance, double sampleRate)
{
    const double formants[] = { 800.0, 3000.0, 10000.0 };
    // The two formant filters share their bands and mirror the weights: the first favours the
    // lowest band, the second the highest.
    const double weights[2][3] = { { 1.0, 0.78, 0.52 }, { 0.52, 0.78, 1.0 } };
    // Resonance 0.28 gives 2.5 x 2^0.7, about 4.1.
    const double quality = 2.5 * std::pow (2.0, 2.5 * resonance);
    std::complex<double> sum = 0.0;
    for (int band = 0; band < 3; ++band)
    {
        // The scaled centre passes through the same limit as a cutoff, since a band close to half
        // the sample rate could not be modelled as it stands.
        const double centre = clampFilterCutoff ((float) (cutoff / 20000.0 * formants[band]), sampleRate);
        // The bands are summed as complex values because their phases differ between the formants;
        // adding magnitudes would hide the partial cancellation there.
        sum += weights[n][band] * stageResponse (2, hz, centre, quality, sampleRate);
    }
    // 2.3 is the sum of the weights, 1 + 0.78 + 0.52, and 3.9810717 is 12 dB as a factor.
    return std::abs (sum) / 2.3 * 3.9810717;
}

double expectedGain (int response, double hz, double cutoff, float resonance, double sampleRate)
{
    // This relies on the formant responses coming last in the numbering.
    if (response >= formant1)
        return expectedFormantGain (response - formant1, hz, cutoff, resonance, sampleRate);
    const double q = filterResonanceGain (resonance);
    // The other responses come in pairs, the 12 dB form even and the 24 dB form odd, so halving
    // gives the kind and the lowest bit the slope. Reordering the responses breaks this
    // arithmetic.
    const int outputKind = response / 2;
    if ((response & 1) == 0)
        return std::abs (stageResponse (outputKind, hz, cutoff, std::min (8.0, 0.70710677 * q), sampleRate));
    // A 24 dB response is two stages in a row. Their qualities at resonance 0 are those of a
    // four-pole Butterworth, and 0.5411961 x 1.306563 = 0.7071 keeps the gain at the cutoff at -3
    // dB.
    return std::abs (stageResponse (outputKind, hz, cutoff, std::min (8.0, 0.5411961 * q), sampleRate)
                     * stageResponse (outputKind, hz, cutoff, std::min (8.0, 1.306563 * q), sampleRate));
}

std::vector<float> seededNoise (int length, float amplitude, unsigned seed)
{
    // A fixed seed repeats the noise from run to run. The mapping to floats is up to the standard
    // library, so the tests compare filters fed with the same vector, or use wide bounds, and
    // never expect particular samples.
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> values (-amplitude, amplitude);
    std::vector<float> noise ((size_t) length);
    for (auto& v : noise)
        v = values (random);
    return noise;
}
} // namespace

TEST (MultimodeFilter, ModeChoicesRunTheirInternalResponses)
{
    struct Case
    {
        const char* what;
        float choice;
        int response;
    };
    // The order of the choices is not that of the internal responses: choice 1 is a band-pass and
    // choice 2 a high-pass. Ties round to even, so 2.5 becomes 2 and 3.5 becomes 4. Choices
    // outside the list take its ends, and NaN takes the first.
    const Case cases[] = {
        { "LOW PASS 12", 0.0f, lowPass12 },
        { "BAND PASS 12", 1.0f, bandPass12 },
        { "HIGH PASS 12", 2.0f, highPass12 },
        { "LOW PASS 24", 3.0f, lowPass24 },
        { "HIGH PASS 24", 4.0f, highPass24 },
        { "BAND PASS 24", 5.0f, bandPass24 },
        { "NOTCH 24", 7.0f, notch24 },
        { "FORMANT FILTER 2", 9.0f, formant2 },
        { "2.5 ties to even", 2.5f, highPass12 },
        { "3.5 ties to even", 3.5f, highPass24 },
        { "below the list", -4.0f, lowPass12 },
        { "above the list", 14.0f, formant2 },
        { "NaN", std::numeric_limits<float>::quiet_NaN(), lowPass12 },
    };
    // Values other than the defaults show that the triples given here, not the built-in ones,
    // reach the settings.
    const FormantTriples formants { { { 500.0f, 1500.0f, 2500.0f }, { 300.0f, 2200.0f, 3000.0f } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The module's values arrive in the order cutoff, resonance, mode.
        const float values[] = { 900.0f, 0.4f, c.choice };
        const auto s = MultimodeFilter::settingsFromModule (values, formants);
        EXPECT_EQ (s.mode, c.response);
        EXPECT_EQ (s.cutoff, 900.0f);
        EXPECT_EQ (s.resonance, 0.4f);
        EXPECT_EQ (s.formants, formants);
    }
}

TEST (MultimodeFilter, CutoffAndResonanceLimitsSharedWithTheFace)
{
    // The ceiling is 0.45 of the sample rate but at most 20000 Hz: 48000 would allow 21600 and is
    // cut, while 32000 gives 14400. A rate of 1 would give 0.45 and is raised to 1.
    EXPECT_EQ (maxFilterCutoff (48000.0), 20000.0f);
    EXPECT_EQ (maxFilterCutoff (32000.0), 14400.0f);
    EXPECT_EQ (maxFilterCutoff (0.0), 19845.0f) << "an invalid rate counts as 44100";
    EXPECT_EQ (maxFilterCutoff (std::numeric_limits<double>::quiet_NaN()), 19845.0f);
    EXPECT_EQ (maxFilterCutoff (1.0), 1.0f);

    EXPECT_EQ (clampFilterCutoff (6.25f, 48000.0), 20.0f) << "Cutoff 100 with FREQ -1";
    EXPECT_EQ (clampFilterCutoff (30000.0f, 32000.0), 14400.0f);
    // A value that is not finite goes to 20000 here, even minus infinity, instead of down to the
    // floor as a large negative number would.
    EXPECT_EQ (clampFilterCutoff (std::numeric_limits<float>::quiet_NaN(), 48000.0), 20000.0f);
    EXPECT_EQ (clampFilterCutoff (-std::numeric_limits<float>::infinity(), 96000.0), 20000.0f);
    // At a rate of 20 the ceiling is 9 Hz, below the usual floor of 20, and the ceiling wins.
    EXPECT_EQ (clampFilterCutoff (5.0f, 20.0), 9.0f) << "the floor never passes the ceiling";

    // The lanes' form, with every kind of value in every lane position and a tail.
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // Thirteen values are 8 + 4 + 1, so lanes of four or eight leave a remainder. The last one is
    // a subnormal float, too small for the normal exponent range.
    const std::vector<float> hz { 6.25f,     30000.0f, std::numeric_limits<float>::quiet_NaN(),
                                  -infinity, infinity, -0.0f,
                                  0.0f,      20.0f,    14400.0f,
                                  1000.5f,   -300.0f,  19999.0f,
                                  0x1p-140f };
    for (const double rate : { 48000.0, 32000.0, 20.0 })
    {
        std::vector<float> limited (hz.size());
        clampFilterCutoffs (hz.data(), filterCutoffRange (rate), limited.data(), (int) hz.size());
        for (size_t i = 0; i < hz.size(); ++i)
            EXPECT_EQ (limited[i], clampFilterCutoff (hz[i], rate)) << hz[i] << " Hz at " << rate;

        // And their log2 in one pass, in each form; counts that leave every tail.
        using Log2s = void (*) (const float*, FilterCutoffRange, float*, int) noexcept;
        // The SSE2 form is called directly and the chosen form through its usual entry point, so
        // the SSE2 form is tested even where another is preferred.
        std::vector<std::pair<const char*, Log2s>> forms = { { "SSE2", clampedCutoffLog2sSse2 },
                                                             { "chosen", clampedCutoffLog2s } };
        // Calling the AVX2 form on a processor without those instructions would crash the test, so
        // it joins the list after the check.
        if (fastmath::processorHasAvx2())
            forms.emplace_back ("AVX2", clampedCutoffLog2sAvx2);
        for (const auto& [form, log2s] : forms)
            for (int count = 1; count <= (int) hz.size(); ++count)
            {
                // The -1 marks rows that must stay unwritten. No real result can equal it, since
                // the lowest limited cutoff at these rates is 9 Hz, with a log2 of about 3.2.
                std::vector<float> out (hz.size(), -1.0f);
                log2s (hz.data(), filterCutoffRange (rate), out.data(), count);
                // An exact comparison: the lanes have to reproduce the scalar fastmath::log2 to
                // the last bit, or a cutoff would depend on its position in a block.
                for (size_t i = 0; i < hz.size(); ++i)
                    EXPECT_EQ (out[i], (int) i < count ? fastmath::log2 (limited[i]) : -1.0f)
                        << form << ", " << hz[i] << " Hz at " << rate << ", " << count << " rows";
            }
    }

    EXPECT_EQ (filterResonanceGain (0.0f), 1.0f);
    // The gain runs from 1 to 4. Resonance above 1 is limited, and NaN counts as 0.
    EXPECT_EQ (filterResonanceGain (1.0f), 4.0f);
    EXPECT_EQ (filterResonanceGain (3.0f), 4.0f);
    EXPECT_EQ (filterResonanceGain (std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

TEST (MultimodeFilter, RefreshesOnLanesGiveTheScalarHzAndG)
{
    // Glide positions of every kind, a sweep over the cutoffs' range, and counts that leave every tail.
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // 4.321928 and 14.287712 are the log2 of 20 and 20000 Hz, the limits at 48 kHz, and 14.3 lies
    // just above. 2^200 is too large for a float and 2^-200 too small, so both have to end at a
    // limit.
    std::vector<float> log2s { std::numeric_limits<float>::quiet_NaN(),
                               -infinity,
                               infinity,
                               -200.0f,
                               0.0f,
                               4.321928f,
                               14.287712f,
                               14.3f,
                               200.0f,
                               -0.0f };
    // The sweep runs from 4.0 to 14.5, or 16 Hz to about 23 kHz, and so passes both limits.
    for (int i = 0; i < 300; ++i)
        log2s.push_back (4.0f + 10.5f * (float) i / 299.0f);

    using Refreshes = void (*) (const float*, FilterCutoffRange, double, float*, float*, int) noexcept;
    std::vector<std::pair<const char*, Refreshes>> forms = { { "SSE2", cutoffHzAndGsSse2 },
                                                             { "chosen", cutoffHzAndGs } };
    if (fastmath::processorHasAvx2())
        forms.emplace_back ("AVX2", cutoffHzAndGsAvx2);
    // The slowest rates put the highest cutoffs past the rational tan's range, where the library gives g.
    for (const double rate : { 48000.0, 44100.0, 96000.0, 8000.0, 20.0, 1.0 })
        for (const auto& [form, refreshes] : forms)
            for (const int count : { 1, 3, 5, 8, 13, (int) log2s.size() })
            {
                std::vector<float> hz (log2s.size(), -1.0f), g (log2s.size(), -1.0f);
                const auto range = filterCutoffRange (rate);
                refreshes (log2s.data(), range, rate, hz.data(), g.data(), count);
                for (size_t i = 0; i < log2s.size(); ++i)
                {
                    // The scalar order is exp2 first, then the limit, then g from the limited
                    // value. A g taken from the unlimited frequency would disagree with the Hz
                    // beside it.
                    const float expectedHz = clampFilterCutoff (fastmath::exp2 (log2s[i]), range);
                    const bool done = (int) i < count;
                    EXPECT_EQ (hz[i], done ? expectedHz : -1.0f)
                        << form << ", " << log2s[i] << " at " << rate;
                    // g must match exactly too, and rows past the count must keep their -1.
                    EXPECT_EQ (g[i], done ? resonantSvfG (rate, expectedHz) : -1.0f)
                        << form << ", " << log2s[i] << " at " << rate;
                }
            }
}

TEST (MultimodeFilter, ResponsesMatchTheirAnalogPrototypes)
{
    struct Case
    {
        const char* what;
        int response;
        float resonance;
        double hz;
    };
    // At its cutoff a 12 dB low-pass has a gain equal to its quality: resonance 0.9 gives 0.7071 x
    // 2^1.62, about 2.17 or 6.7 dB. Points below and above the cutoff check the slopes.
    const Case cases[] = {
        { "low-pass 12 below", lowPass12, 0.0f, 200.0 },
        { "low-pass 12 at cutoff", lowPass12, 0.0f, 1000.0 },
        { "low-pass 12 above", lowPass12, 0.5f, 4000.0 },
        { "high-pass 12 below", highPass12, 0.28f, 250.0 },
        { "high-pass 12 above", highPass12, 0.0f, 5000.0 },
        { "band-pass 12 centre", bandPass12, 0.7f, 1000.0 },
        { "band-pass 12 off", bandPass12, 0.0f, 3000.0 },
        { "notch 12 beside", notch12, 0.3f, 700.0 },
        { "low-pass 24 at cutoff", lowPass24, 0.0f, 1000.0 },
        { "low-pass 24 above", lowPass24, 0.6f, 3000.0 },
        { "high-pass 24 below", highPass24, 0.0f, 400.0 },
        { "band-pass 24 centre", bandPass24, 0.28f, 1000.0 },
        { "band-pass 24 off", bandPass24, 0.0f, 300.0 },
        { "notch 24 beside", notch24, 0.0f, 1500.0 },
        { "low-pass 12 at resonance 0.9", lowPass12, 0.9f, 1000.0 },
        // At Cutoff 1000 Hz the formants sit at 40, 150 and 500 Hz.
        { "formant 1 lowest formant", formant1, 0.28f, 40.0 },
        { "formant 1 highest formant", formant1, 0.28f, 500.0 },
        { "formant 1 between", formant1, 0.6f, 90.0 },
        { "formant 2 lowest formant", formant2, 0.28f, 40.0 },
        { "formant 2 highest formant", formant2, 0.28f, 500.0 },
    };
    const double rate = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const double measured = measureGain (settingsFor (c.response, 1000.0f, c.resonance), c.hz, rate);
        // Comparing in dB makes the tolerance relative, so a strongly damped point is held as
        // tightly as one near the peak.
        EXPECT_NEAR (toDb (measured), toDb (expectedGain (c.response, c.hz, 1000.0, c.resonance, rate)), 0.1);
    }

    // These expectations are fixed numbers, independent of the model above, so an error shared by
    // the model and the filter would still show.
    EXPECT_NEAR (toDb (measureGain (settingsFor (lowPass12, 1000.0f, 0.0f), 1000.0, rate)), -3.0, 0.1);
    EXPECT_NEAR (toDb (measureGain (settingsFor (lowPass24, 1000.0f, 0.0f), 1000.0, rate)), -3.0, 0.1)
        << "a Butterworth cascade at resonance 0";
    // The ideal notch has a gain of 0 at its centre, which has no finite dB value to compare with,
    // so a bound takes its place.
    EXPECT_LT (toDb (measureGain (settingsFor (notch12, 1000.0f, 0.0f), 1000.0, rate)), -30.0);
}

TEST (MultimodeFilter, FormantFiltersPeakAtTheirFormantsScaledByCutoff)
{
    struct Case
    {
        const char* what;
        int response;
        float cutoff;
        double rate, peaks[3], dips[2];
    };
    // The peaks are the default formants times cutoff / 20000: 2400 Hz gives a factor of 0.12,
    // hence 96, 360 and 1200 Hz. The dips are probe points between neighbouring peaks.
    const Case cases[] = {
        { "formant 1 at full cutoff", formant1, 20000.0f, 48000.0, { 800, 3000, 10000 }, { 1600, 5500 } },
        { "formant 2 at full cutoff", formant2, 20000.0f, 48000.0, { 800, 3000, 10000 }, { 1600, 5500 } },
        { "formant 1 at 2400 Hz", formant1, 2400.0f, 48000.0, { 96.0, 360.0, 1200.0 }, { 190.0, 660.0 } },
        // The cutoff itself is limited to 0.45 x 16000 = 7200 Hz, and the formants follow it.
        { "formant 1 at 16 kHz", formant1, 20000.0f, 16000.0, { 288.0, 1080.0, 3600.0 }, { 580.0, 2000.0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto settings = settingsFor (c.response, c.cutoff, 0.28f);
        const double lowerDip = toDb (measureGain (settings, c.dips[0], c.rate));
        const double upperDip = toDb (measureGain (settings, c.dips[1], c.rate));
        EXPECT_GT (toDb (measureGain (settings, c.peaks[0], c.rate)), lowerDip + 3.0);
        // The middle formant has a dip on both sides and must stand 3 dB above the higher of them.
        EXPECT_GT (toDb (measureGain (settings, c.peaks[1], c.rate)), std::max (lowerDip, upperDip) + 3.0);
        EXPECT_GT (toDb (measureGain (settings, c.peaks[2], c.rate)), upperDip + 3.0);
    }
}

TEST (MultimodeFilter, FullResonanceRingsOnSilenceAndStaysBounded)
{
    struct Case
    {
        const char* what;
        int response;
        float resonance;
        bool rings;
    };
    // Ringing is expected at resonance 1 and exact silence at 0.9 and 0.85, so self-oscillation
    // has to begin between those settings.
    const Case cases[] = {
        { "12 dB at full resonance", lowPass12, 1.0f, true },
        { "24 dB at full resonance", lowPass24, 1.0f, true },
        { "12 dB at 0.9", lowPass12, 0.9f, false },
        { "24 dB at 0.85", highPass24, 0.85f, false },
    };
    const double rate = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MultimodeFilter filter;
        multimodeFilterPrepare (filter, rate);
        const auto settings = settingsFor (c.response, 1000.0f, c.resonance);

        double peak = 0.0;
        int crossings = 0;
        float previous = 0.0f;
        for (int i = 0; i < (int) rate; ++i)
        {
            // The input is zero from the first sample and the filter starts at rest, so whatever
            // sounds here comes from the filter itself.
            const float y = multimodeFilterTick (filter, 0.0f, settings);
            ASSERT_TRUE (std::isfinite (y));
            peak = std::max (peak, (double) std::abs (y));
            // Crossings are counted in the second half of the second, once the oscillation has had
            // time to build up. A zero sample counts as positive.
            if (i >= (int) rate / 2 && ((previous < 0.0f) != (y < 0.0f)))
                ++crossings;
            previous = y;
        }

        if (c.rings)
        {
            EXPECT_GT (peak, 0.05);
            EXPECT_LT (peak, 4.0);
            // A cycle has two crossings and the count covers half a second, so 1000 crossings mean
            // 1000 Hz.
            EXPECT_NEAR (crossings / 2.0 / 0.5, 1000.0, 100.0) << "rings near the cutoff";
        }
        else
        {
            // Exactly zero: below self-oscillation not even a tiny residue may appear.
            EXPECT_EQ (peak, 0.0);
        }
    }
}

TEST (MultimodeFilter, ResponseChangesCrossfadeOverTwelveMilliseconds)
{
    const double rate = 48000.0;
    const auto noise = seededNoise (4000, 0.5f, 7);
    // Both settings share cutoff and resonance, so no glide runs during the switch and the
    // crossfade is the one thing measured.
    const auto lowPass = settingsFor (lowPass12, 1500.0f, 0.3f);
    const auto highPass = settingsFor (highPass24, 1500.0f, 0.3f);

    MultimodeFilter switching, staying, fresh;
    multimodeFilterPrepare (switching, rate);
    multimodeFilterPrepare (staying, rate);
    multimodeFilterPrepare (fresh, rate);

    const int switchAt = 1000;
    // 12 ms at 48 kHz.
    const int fade = 576;
    for (int i = 0; i < switchAt; ++i)
    {
        multimodeFilterTick (switching, noise[(size_t) i], lowPass);
        // This filter never changes its response and so supplies the old half of the mix.
        multimodeFilterTick (staying, noise[(size_t) i], lowPass);
    }

    // Both responses run side by side; the new one starts from rest, mixed in linearly.
    for (int i = switchAt; i < (int) noise.size(); ++i)
    {
        const float x = noise[(size_t) i];
        const float mixed = multimodeFilterTick (switching, x, highPass);
        const float oldResponse = multimodeFilterTick (staying, x, lowPass);
        // The fresh filter hears its first sample at the switch, just as the new response inside
        // the switching filter does.
        const float newResponse = multimodeFilterTick (fresh, x, highPass);
        // The first sample after the switch already carries 1/576 of the new response, and the
        // 576th carries it whole. Without the + 1 the fade would end a sample late.
        const float w = std::min (1.0f, (float) (i - switchAt + 1) / fade);
        ASSERT_NEAR (mixed, (1.0f - w) * oldResponse + w * newResponse, 1e-4) << "sample " << i - switchAt;
    }
}

TEST (MultimodeFilter, ANonFiniteInputGivesSilenceAndRestartsFromRest)
{
    const auto noise = seededNoise (3000, 0.5f, 11);
    const auto settings = settingsFor (bandPass24, 700.0f, 0.6f);

    for (const float bad :
         { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        MultimodeFilter filter, fromRest;
        // Neither filter has anything to glide from later: the settings stay the same throughout,
        // so the filter's memory is the one thing that can differ.
        multimodeFilterPrepare (filter, 44100.0);
        multimodeFilterPrepare (fromRest, 44100.0);
        for (int i = 0; i < 1500; ++i)
            multimodeFilterTick (filter, noise[(size_t) i], settings);

        // The bad sample itself must yield 0, not NaN, and must leave nothing behind: from the
        // next sample on, the filter has to match one that has not run yet.
        EXPECT_EQ (multimodeFilterTick (filter, bad, settings), 0.0f);
        for (int i = 1500; i < 3000; ++i)
            ASSERT_FLOAT_EQ (multimodeFilterTick (filter, noise[(size_t) i], settings),
                             multimodeFilterTick (fromRest, noise[(size_t) i], settings));
    }
}

TEST (MultimodeFilter, CutoffAndResonanceGlideOverFifteenMilliseconds)
{
    // A probe sine's level rises as the setting glides; the sample where it crosses a threshold tells how far
    // the glide has come. Both glides are linear over 720 samples at 48 kHz: the cutoff in log2 of Hz, the
    // resonance in itself. The filter's own response lags by a few periods of the probe.
    const double rate = 48000.0;
    const double glideSamples = 0.015 * rate;
    const double probeWarped = std::tan (pi * 2000.0 / rate);

    // Low-pass 12 at resonance 0 is a Butterworth: 2 kHz reaches half its level once tan(pi fc / rate) is
    // tan(pi 2000 / rate) / 3^(1/4).
    const double halfLevelCutoff = std::atan (probeWarped / std::pow (3.0, 0.25)) * rate / pi;
    // The half level needs about 1523 Hz. On a log scale that is about 63 % of the way from 200 to
    // 5000 Hz, or sample 454 of 720.
    const double cutoffCrossing =
        glideSamples * std::log (halfLevelCutoff / 200.0) / std::log (5000.0 / 200.0);

    // At its cutoff the 12 dB stage's gain is its Q, 0.70710677 x 2^(2 r^2): 1.2 at this r.
    const double crossingResonance = std::sqrt (std::log2 (1.2 / 0.70710677) / 2.0);
    // A gain of 1.2 needs a resonance of about 0.62, which a linear glide to 0.85 reaches near
    // sample 523.
    const double resonanceCrossing = glideSamples * crossingResonance / 0.85;

    struct Case
    {
        const char* what;
        MultimodeFilterSettings before, after;
        double probeHz, level, expectedSample;
    };
    const Case cases[] = {
        { "cutoff 200 to 5000 Hz", settingsFor (lowPass12, 200.0f, 0.0f),
          settingsFor (lowPass12, 5000.0f, 0.0f), 2000.0, 0.5, cutoffCrossing },
        { "resonance 0 to 0.85", settingsFor (lowPass12, 1000.0f, 0.0f),
          settingsFor (lowPass12, 1000.0f, 0.85f), 1000.0, 1.2, resonanceCrossing },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MultimodeFilter filter;
        multimodeFilterPrepare (filter, rate);
        const auto probe = [&] (int i) { return (float) std::sin (2.0 * pi * c.probeHz * i / rate); };
        int i = 0;
        // 200 ms on the old settings bring the probe to a steady level. The counter i runs on into
        // the next loop, so the sine continues without a jump in phase.
        for (; i < (int) (0.2 * rate); ++i)
            multimodeFilterTick (filter, probe (i), c.before);

        // The peak over the last period of the probe.
        const int period = (int) std::lround (rate / c.probeHz);
        // A ring of absolute values, 24 samples at 2000 Hz and 48 at 1000 Hz. Its maximum follows
        // the level of the sine, where a single sample would swing through zero.
        std::vector<float> recent ((size_t) period, 0.0f);
        // -1 means that the level was never reached; it also fails the check below, since the
        // expected samples lie in the hundreds.
        int crossedAt = -1;
        for (int n = 0; n < (int) (0.1 * rate) && crossedAt < 0; ++n, ++i)
        {
            recent[(size_t) (n % period)] = std::abs (multimodeFilterTick (filter, probe (i), c.after));
            if (*std::max_element (recent.begin(), recent.end()) > c.level)
                crossedAt = n;
        }
        // The tolerance of 48 samples, or 1 ms, leaves room for the filter's own lag.
        EXPECT_NEAR (crossedAt, c.expectedSample, 0.001 * rate);
    }
}

TEST (MultimodeFilter, InvalidRatesRunAt44100)
{
    const auto noise = seededNoise (2000, 0.5f, 3);
    const auto settings = settingsFor (notch24, 3000.0f, 0.5f);
    // Zero, negative and NaN have to be caught separately, as NaN fails ordinary comparisons.
    for (const double rate : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN() })
    {
        MultimodeFilter invalid, reference;
        multimodeFilterPrepare (invalid, rate);
        multimodeFilterPrepare (reference, 44100.0);
        for (const float x : noise)
            ASSERT_EQ (multimodeFilterTick (invalid, x, settings),
                       multimodeFilterTick (reference, x, settings));
    }
}

TEST (MultimodeFilter, LoudModulatedNoiseStaysFiniteAndBoundedInEveryResponse)
{
    // The noise reaches 8, far above the 0.5 used elsewhere, so that the fast sweeps meet large
    // values in the filter's memory.
    const auto noise = seededNoise (24000, 8.0f, 5);
    for (int response = 0; response < count; ++response)
    {
        SCOPED_TRACE (response);
        MultimodeFilter filter;
        multimodeFilterPrepare (filter, 96000.0);
        double peak = 0.0;
        for (size_t i = 0; i < noise.size(); ++i)
        {
            // Sweep the cutoff across its whole range and the resonance up to self-oscillation.
            const double t = (double) i / (double) noise.size();
            // The cutoff climbs from 20 toward 40000 Hz seven times, past the ceiling of 20000,
            // and drops back at once after each climb. The resonance swings between 0.6 and 1.
            auto settings =
                settingsFor (response, (float) (20.0 * std::pow (2000.0, std::fmod (7.0 * t, 1.0))),
                             (float) (0.8 + 0.2 * std::sin (2.0 * pi * 3.0 * t)));
            const float y = multimodeFilterTick (filter, noise[i], settings);
            ASSERT_TRUE (std::isfinite (y));
            peak = std::max (peak, (double) std::abs (y));
        }
        // 200 is 25 times the input's peak: wide enough for resonance, yet it catches a filter
        // that runs away while still finite.
        EXPECT_LT (peak, 200.0);
    }
}

TEST (MultimodeFilter, PatchingTheRightInputContinuesFromTheLeftChannel)
{
    MultimodeFilterPair pair;
    multimodeFilterPairPrepare (pair, 48000.0);
    const auto settings = settingsFor (lowPass24, 800.0f, 0.5f);
    const auto noise = seededNoise (3000, 0.5f, 9);

    float outL = 0.0f, outR = 0.0f;
    for (int i = 0; i < 1000; ++i)
    {
        // The 0.25 on the unpatched right input differs from the left one, so the equality below
        // shows that it is ignored.
        multimodeFilterPairTick (pair, noise[(size_t) i], 0.25f, false, settings, outL, outR);
        ASSERT_EQ (outR, outL) << "an unpatched R copies the left output";
    }

    // The same signal on both sides: a right channel that started from rest would differ at once.
    for (int i = 1000; i < 2000; ++i)
    {
        // The equality holds only if the right channel takes over the left channel's memory at the
        // moment it is patched.
        multimodeFilterPairTick (pair, noise[(size_t) i], noise[(size_t) i], true, settings, outL, outR);
        ASSERT_EQ (outR, outL);
    }
    EXPECT_TRUE (pair.stereo);

    multimodeFilterPairTick (pair, 0.5f, -0.5f, true, settings, outL, outR);
    EXPECT_NE (outR, outL) << "the channels run apart once their inputs differ";
    // The unequal sample above gave the channels different memories, so a pair that fell back to
    // copying the left output would now give equal values.
    multimodeFilterPairTick (pair, 0.5f, -0.5f, false, settings, outL, outR);
    EXPECT_NE (outR, outL) << "and stay stereo when R is unpatched again";
}

TEST (MultimodeFilter, BlocksGiveWhatTicksGive)
{
    struct BlockCase
    {
        const char* what;
        int firstMode, secondMode;
        double rate;
        int blockLength;
        /** The sample whose input is NaN, or -1. */
        int nanAt;
        /** Cutoff and resonance step now and then and hold between the steps. */
        bool held;
        /** The resonance stays at 0.95 (ringing) while the cutoff moves. */
        bool steadyResonance = false;
        /** The cutoff creeps up by about an ulp a row, so that most moves leave the glide's target where it
            is, and jumps now and then. */
        bool creeping = false;
    };
    // The cases pair responses of different kinds with block lengths that do and do not divide the
    // 6000 frames, down to single samples. NaN positions fall before and after the right input is
    // patched.
    const BlockCase cases[] = {
        { "low pass 12 into band pass 24, swept", lowPass12, bandPass24, 44100.0, 64, -1, false },
        { "high pass 24 into formant 1, odd blocks", highPass24, formant1, 48000.0, 37, -1, false },
        { "notch into formant 2, long blocks", notch12, formant2, 96000.0, 500, -1, false },
        { "a non-finite input mid-block", lowPass24, lowPass24, 48000.0, 64, 2500, false },
        { "one-sample blocks", formant2, notch24, 44100.0, 1, -1, false },
        { "held controls, a non-finite input", lowPass12, highPass24, 48000.0, 64, 1100, true },
        { "held controls into formant 1, odd blocks", bandPass24, formant1, 44100.0, 29, -1, true },
        { "held controls from formant 2, long blocks", formant2, notch12, 96000.0, 500, -1, true },
        { "only the cutoff moves: low passes", lowPass12, lowPass24, 44100.0, 64, 1800, false, true },
        { "only the cutoff moves: high passes, odd blocks", highPass24, highPass12, 48000.0, 37, -1, false,
          true },
        { "only the cutoff moves: band passes, long blocks", bandPass12, bandPass24, 96000.0, 500, 4100,
          false, true },
        { "only the cutoff moves: notches, one-sample blocks", notch24, notch12, 44100.0, 1, -1, false,
          true },
        { "only the cutoff creeps: low passes", lowPass12, lowPass24, 48000.0, 64, -1, false, true, true },
        { "only the cutoff creeps: band passes, odd blocks", bandPass24, bandPass12, 44100.0, 45, -1, false,
          true, true },
    };
    constexpr int frames = 6000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto inL = seededNoise (frames, 0.7f, 5);
        const auto inR = seededNoise (frames, 0.7f, 6);
        // NaN goes into the left input alone. The results can match only if both forms answer it
        // with a number, since NaN equals nothing.
        if (c.nanAt >= 0)
            inL[(size_t) c.nanAt] = std::numeric_limits<float>::quiet_NaN();
        std::vector<float> cutoff (frames), resonance (frames);
        for (int n = 0; n < frames; ++n)
        {
            // An LFO on the cutoff beyond both limits (or steps, held between them), resonance stepping into
            // self-oscillation.
            cutoff[(size_t) n] = c.held ? (n % 2000 < 1200 ? 700.0f : 3000.0f)
                                 : c.creeping
                                     ? 1000.0f + 0.0001f * (float) (n % 900) + (n % 300 < 20 ? 1.0f : 0.0f)
                                     : 1000.0f * std::exp2 (6.0f * (float) std::sin (2.0 * pi * n / 1500.0));
            // The condition groups as a whole before the question mark, so steadyResonance always
            // selects 0.95. Otherwise the first half of each stretch of 1000 or 3000 rows has 0.3
            // and the second half 0.95.
            resonance[(size_t) n] =
                ! c.steadyResonance && n % (c.held ? 3000 : 1000) < (c.held ? 1500 : 500) ? 0.3f : 0.95f;
        }

        // Both pairs live through the whole run, so a difference in memory or glide position left
        // by one block shows up in a later one.
        MultimodeFilterPair ticked, blocked;
        multimodeFilterPairPrepare (ticked, c.rate);
        multimodeFilterPairPrepare (blocked, c.rate);
        std::vector<float> outL (frames), outR (frames);
        for (int start = 0; start < frames; start += c.blockLength)
        {
            // The last block may be shorter: with 64 frames a block, the final one has 48.
            const int length = std::min (c.blockLength, frames - start);
            const auto at = (size_t) start;
            // The response changes and R is patched partway through.
            const auto settings = settingsFor (start < frames / 2 ? c.firstMode : c.secondMode, 0.0f, 0.0f);
            multimodeFilterPairProcessBlock (blocked, inL.data() + at, inR.data() + at, start >= frames / 3,
                                             cutoff.data() + at, resonance.data() + at, settings,
                                             outL.data() + at, outR.data() + at, length);
            for (int n = start; n < start + length; ++n)
            {
                const auto i = (size_t) n;
                auto s = settings;
                // The ticks take the same row of cutoff and resonance that the block read from its
                // arrays.
                s.cutoff = cutoff[i];
                s.resonance = resonance[i];
                float left = 0.0f, right = 0.0f;
                multimodeFilterPairTick (ticked, inL[i], inR[i], start >= frames / 3, s, left, right);
                // Equality is exact, so a faster path through the block code may not even round
                // differently from the tick.
                ASSERT_EQ (left, outL[i]) << "sample " << n;
                ASSERT_EQ (right, outR[i]) << "sample " << n;
            }
        }
    }
}
