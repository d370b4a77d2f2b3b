/*
 * Measures a noise-shaping filter from outside and checks the values it prepares. One test steps
 * through sample rates, looking at the section count and at whether the output stays finite; the
 * other compares RMS responses to sines at octave steps. Every measurement prepares its own
 * filter, so none inherits another's settled state.
 */
#include "dsp/PinkNoiseFilter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nodewharf;

namespace
{
/** RMS of the filter's answer to a unit sine at `hz`, after it settled. */
double sineResponse (double hz, double sampleRate)
{
    PinkNoiseFilter filter;
    filter.prepare (sampleRate);
    // One second each; at a whole number of hertz the measured second holds complete cycles, so no
    // partial cycle biases the RMS.
    const int settle = (int) sampleRate, measure = (int) sampleRate;
    double sum = 0.0;
    for (int i = 0; i < settle + measure; ++i)
    {
        const auto y = filter.process ((float) std::sin (2.0 * M_PI * hz * i / sampleRate));
        if (i >= settle)
            sum += (double) y * y;
    }
    return std::sqrt (sum / measure);
}
} // namespace

TEST (PinkNoiseFilter, OneSectionPerOctaveFromTwentyHertz)
{
    struct Case
    {
        const char* what;
        double rate;
        uint64_t sections;
    };
    // Frequencies double from 20 Hz and stay below the sample rate: 20 * 2^11 = 40960 fits under
    // 44100, while 20 * 2^12 = 81920 needs the 96 kHz case.
    const Case cases[] = {
        { "48 kHz: 20 Hz .. 40960 Hz", 48000.0, 12 },
        { "44.1 kHz: 20 Hz .. 40960 Hz", 44100.0, 12 },
        { "96 kHz adds an octave", 96000.0, 13 },
        { "at most sixteen", 1.0e7, 16 },
        { "below 20 Hz none: only smoothing and gain", 10.0, 0 },
        { "a rate that is not finite has none", std::nan (""), 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PinkNoiseFilter filter;
        filter.prepare (c.rate);
        EXPECT_EQ (filter.sectionCount, c.sections);
        EXPECT_TRUE (std::isfinite (filter.process (0.5f)));
    }

    PinkNoiseFilter filter;
    filter.prepare (48000.0);
    EXPECT_NEAR (filter.gain, 4.41f, 0.01f);
}

TEST (PinkNoiseFilter, FallsThreeDecibelsPerOctave)
{
    const double fs = 48000.0;
    const auto reference = sineResponse (200.0, fs);
    for (const double hz : { 400.0, 800.0, 1600.0, 3200.0 })
    {
        SCOPED_TRACE (hz);
        const auto octaves = std::log2 (hz / 200.0);
        const auto db = 20.0 * std::log10 (sineResponse (hz, fs) / reference);
        EXPECT_NEAR (db, -3.0 * octaves, 0.6);
    }
}
