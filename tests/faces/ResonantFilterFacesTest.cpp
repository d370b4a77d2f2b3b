/*
 * Holds the filter faces to the sound of their filters and to their own geometry. The model tests
 * run a quiet sine through the real ladder and quad peak filters and compare the measured gain
 * with the magnitude that the face's curve is computed from. The face tests paint into a recorder,
 * or into an image where pixels matter, and look for markers, labels and curves. Cache tests paint
 * repeatedly with one cache, so the order of the calls in them is part of the test.
 */
#include "faces/FilterResponsePainters.h"

#include "catalogue/entries/ToneIndexes.h"
#include "dsp/LadderFilter.h"
#include "dsp/QuadPeakFilter.h"
#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"
#include "support/SineGain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

constexpr double rate = 48000.0;
/** Quiet enough that the saturating stages stay linear. */
constexpr float probeLevel = 0.01f;
const Rect display { 10.0f, 10.0f, 420.0f, 160.0f };

/** The left output's level in dB of a quiet sine of `frequency` through `tick`. */
template <typename Tick>
double measuredGainDb (double frequency, Tick&& tick)
{
    return test::sineGainDb (rate, frequency, probeLevel, tick);
}

// Turns an amplitude ratio into decibels so it can be set against the measured gain: 0.5 gives
// about -6.02. The magnitude must be above zero, since zero gives minus infinity.
double drawnDb (double magnitude)
{
    return 20.0 * std::log10 (magnitude);
}

TEST (ResonantFilterModel, TheLadderCurveFollowsTheLadderFilter)
{
    struct Case
    {
        float cutoff, resonance;
        double frequency;
    };
    // The cases without resonance lie below, at and above the cutoff, and the last two add
    // resonance at the cutoff and well above it.
    const Case cases[] = { { 1000.0f, 0.0f, 300.0 },
                           { 1000.0f, 0.0f, 1000.0 },
                           { 1000.0f, 0.0f, 3000.0 },
                           { 1000.0f, 0.7f, 1000.0 },
                           { 2000.0f, 0.5f, 6000.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message()
                      << c.cutoff << " Hz, resonance " << c.resonance << ", at " << c.frequency);
        // Each case gets a newly prepared filter, so nothing still ringing from the previous sine
        // enters the measurement.
        auto filter = std::make_unique<LadderFilter>();
        ladderFilterPrepare (*filter, rate);
        const LadderFilterSettings settings { c.cutoff, c.resonance, 0.0f };
        // The filter keeps its state between samples, so the lambda refers to one instance instead
        // of copying it. Both inputs get the same sample and only the left output is measured.
        const auto sound = measuredGainDb (c.frequency, [&] (float x)
                                           { return ladderFilterTick (*filter, x, x, settings).left; });
        const ResonantFilterValues values { c.cutoff, c.resonance, 0.0f };
        EXPECT_NEAR (drawnDb (resonantFilterMagnitude (kind::ladderFilter, values, rate, c.frequency, 0)),
                     sound, 1.5);
    }
    // Full resonance peaks sharply near the cutoff without an infinite level.
    const ResonantFilterValues full { 1000.0f, 1.0f, 0.0f };
    const auto peak = resonantFilterMagnitude (kind::ladderFilter, full, rate, 1000.0, 0);
    EXPECT_TRUE (std::isfinite (peak));
    // A factor of 10 in magnitude is 20 dB, so the peak must stand more than 20 dB above the level
    // one octave below the cutoff.
    EXPECT_GT (peak, 10.0 * resonantFilterMagnitude (kind::ladderFilter, full, rate, 500.0, 0));
}

TEST (ResonantFilterModel, TheQuadPeakCurvesFollowTheQuadPeakFilter)
{
    using namespace quadPeakFilterModule;
    struct Case
    {
        float mode;
        double frequency;
    };
    const Case cases[] = {
        { 1.0f, 700.0 }, { 1.0f, 1100.0 }, { 1.0f, 4000.0 }, { 0.0f, 200.0 }, { 2.0f, 8000.0 }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << " at " << c.frequency);
        QuadPeakSettings settings;
        settings.cutoff = 1100.0f;
        settings.resonance = 0.3f;
        settings.spreadL = 0.4f;
        settings.spreadR = 0.4f;
        settings.mode = c.mode;
        settings.drive = 0.0f;
        auto filter = std::make_unique<QuadPeakState>();
        quadPeakFilterPrepare (*filter, rate);
        const auto sound = measuredGainDb (c.frequency, [&] (float x)
                                           { return quadPeakFilterTick (*filter, x, x, settings).left; });
        // These values are read by position: cutoff, resonance, left and right spread, mode,
        // drive. They must repeat the settings above, or the curve and the sound would describe
        // different filters.
        const ResonantFilterValues values { 1100.0f, 0.3f, 0.4f, 0.4f, c.mode, 0.0f };
        EXPECT_NEAR (drawnDb (resonantFilterMagnitude (kind::quadPeakFilter, values, rate, c.frequency, 0)),
                     sound, 1.5);
    }
}

TEST (ResonantFilterFace, TheQuadPeakMarksItsFourPeaksOnTheirCurves)
{
    using namespace quadPeakFilterModule;
    // The left side is spread and the right is not, so the two sides give different pictures and a
    // mix-up of their dots would show.
    const ResonantFilterValues values { 1000.0f, 0.6f, 0.5f, 0.0f, 3.0f, 0.0f };
    Recorder recorder (600, 300);
    {
        juce::Graphics g (recorder);
        paintResonantFilterFace (g, display, kind::quadPeakFilter, values, rate, juce::Colours::white,
                                 nullptr);
    }
    // The bottom 14 units of the display lie outside the plot, which therefore ends at y = 156.
    // Positions computed from the full display would be wrong.
    const auto plot = trimBottom14 (display);
    const auto peaks = quadPeakFrequencies (values, rate);
    const juce::Colour sides[] = { juce::Colour (0xFF87DDD7), juce::Colour (0xFFF0B588) };
    for (int side = 0; side < 2; ++side)
    {
        // Other shapes can share a side's colour, so a peak dot is recognised by its size of 5 by
        // 5.
        std::vector<const Recorder::Entry*> dots;
        for (const auto* fill : recorder.fillsOfColour (sides[side]))
            if (std::abs (fill->bounds.getWidth() - 5.0f) < 0.1f
                && std::abs (fill->bounds.getHeight() - 5.0f) < 0.1f)
                dots.push_back (fill);
        ASSERT_EQ (dots.size(), 2u);
        // The four frequencies are stored as left pair, then right pair: side 1 with k = 0 reads
        // entry 2. The comparison also needs each side's dots to be painted in that order.
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR (dots[(size_t) k]->bounds.getCentreX(),
                         frequencyToX (plot, (float) peaks[(size_t) (2 * side + k)]), 0.1f);
    }
    // Notch with no right spread: both right notches sit at the cutoff, on the floor.
    const auto rightDots = recorder.fillsOfColour (sides[1]);
    // The count of two asserted for each side above guarantees that this loop has right-hand dots
    // to check.
    for (const auto* dot : rightDots)
        if (dot->bounds.getWidth() < 5.1f)
        {
            EXPECT_NEAR (dot->bounds.getCentreY(), plot.getBottom(), 0.1f);
        }
    EXPECT_NE (recorder.findText ("L"), nullptr);
    EXPECT_NE (recorder.findText ("R"), nullptr);
}

TEST (ResonantFilterFace, ThePlotEndsAtTheHighestFrequencyTheRateAllows)
{
    struct Case
    {
        double sampleRate;
        const char* label;
    };
    // The plot ends at 0.49 of the sample rate, but not above 20 kHz. At 22050 that is 10804.5 Hz;
    // 40817 is the lowest whole rate to reach the cap, as 0.49 * 40817 = 20000.33.
    const Case cases[] = { { 48000.0, "20 kHz" }, { 40817.0, "20 kHz" }, { 22050.0, "10.8045 kHz" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        Recorder recorder (600, 300);
        juce::Graphics g (recorder);
        paintResonantFilterFace (g, display, kind::ladderFilter, { 1000.0f, 0.3f, 0.0f }, c.sampleRate,
                                 juce::Colours::white, nullptr);
        EXPECT_NE (recorder.findText (c.label), nullptr);
        EXPECT_NE (recorder.findText ("20 Hz"), nullptr);
    }
}

TEST (ResonantFilterModel, ANegativeCombPutsItsPeaksBetweenThePositiveOnes)
{
    using namespace combResonatorModule;
    ResonantFilterValues positive { 500.0f, 0.9f, 18000.0f, 0.0f, 1.0f, 0.0f };
    // A copy that differs only in polarity, so any change in the peaks comes from that value.
    auto negative = positive;
    negative[polarity] = 1.0f;
    // Spacing 500 Hz: the positive comb peaks at multiples of 500 Hz, the negative one midway.
    for (const double f : { 1000.0, 1500.0 })
    {
        // Half a spacing further on, at 1250 and 1750 Hz, the positive comb is between its peaks
        // and the negative one is at a peak.
        const double between = f + 250.0;
        EXPECT_GT (resonantFilterMagnitude (kind::combResonator, positive, rate, f, 0),
                   resonantFilterMagnitude (kind::combResonator, positive, rate, between, 0));
        EXPECT_GT (resonantFilterMagnitude (kind::combResonator, negative, rate, between, 0),
                   resonantFilterMagnitude (kind::combResonator, negative, rate, f, 0));
    }
}

TEST (ResonantFilterFace, ACacheKeepsItsCurvesUntilAValueMoves)
{
    FilterFaceCache cache;
    Recorder recorder (600, 300);
    juce::Graphics g (recorder);
    const ResonantFilterValues values { 1000.0f, 0.3f, 0.0f };
    paintResonantFilterFace (g, display, kind::ladderFilter, values, rate, juce::Colours::white, &cache);
    ASSERT_TRUE (cache.valid);
    // Emptying the curve by hand makes a rebuild visible: if the next paint with equal values
    // computed the curves again, this path would be filled.
    cache.curves[0].clear();
    paintResonantFilterFace (g, display, kind::ladderFilter, values, rate, juce::Colours::white, &cache);
    EXPECT_TRUE (cache.curves[0].isEmpty());
    // Only the cutoff moves, from 1000 to 1200, and that alone must make the cache rebuild its
    // curves.
    paintResonantFilterFace (g, display, kind::ladderFilter, { 1200.0f, 0.3f, 0.0f }, rate,
                             juce::Colours::white, &cache);
    EXPECT_FALSE (cache.curves[0].isEmpty());
}

TEST (ResonantFilterFace, ThroughACacheTheCurvesAreOneImageDrawnWhereTheStrokesLie)
{
    // At two pixel scales, as the canvas draws a module at a zoom: the image of the strokes is drawn over
    // the same pixels the strokes fill without a cache.
    const ResonantFilterValues values { 1000.0f, 0.6f, 0.5f, 0.2f, 1.0f, 0.0f };
    for (const float scale : { 1.0f, 0.37f })
    {
        SCOPED_TRACE (scale);
        FilterFaceCache cache;
        const auto paint = [&] (FilterFaceCache* c)
        {
            return test::paintImage (
                600, 300,
                [&] (juce::Graphics& g)
                {
                    // The scale is set before the face is painted, so a cached image has to match
                    // the pixel scale of this context. At 0.37 the display covers only about 155
                    // by 59 pixels.
                    g.addTransform (juce::AffineTransform::scale (scale));
                    paintResonantFilterFace (g, display, kind::quadPeakFilter, values, rate,
                                             juce::Colours::white, c);
                },
                juce::Colours::black);
        };
        const auto direct = paint (nullptr), cached = paint (&cache);
        // Makes sure the second painting really went through an image; otherwise the comparison
        // would set strokes against strokes.
        ASSERT_TRUE (cache.image.isValid());
        int differing = 0, drawn = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 600; ++x)
            {
                // Pixels that the direct painting changed from black serve as the measure for the
                // number that may differ.
                drawn += direct.getPixelAt (x, y) != juce::Colours::black ? 1 : 0;
                differing += test::isNear (direct.getPixelAt (x, y), cached.getPixelAt (x, y), 48) ? 0 : 1;
            }
        // Guards the ratio below: two blank images would agree perfectly and prove nothing.
        EXPECT_GT (drawn, 1000);
        // Fewer than one in fifty may differ by more than the tolerance of 48; with 5000 pixels
        // drawn, that is at most 99.
        EXPECT_LT (differing, drawn / 50);
        // Painted again unchanged, the image is kept.
        const auto kept = cache.image;
        paint (&cache);
        // Comparing JUCE images tests whether they share the same pixel data, not whether they
        // look alike, so even an identical image built anew would fail.
        EXPECT_EQ (cache.image, kept);
    }
}

TEST (DropsFilterFace, TheMarkerAndCurvesMeetAtTheCutoff)
{
    using namespace wakeFilterModule;
    const DropsFilterValues values { 1000.0f, 0.2f, 0.0f, 0.0f, 1.0f, 0.0f };
    Recorder recorder (600, 300);
    {
        juce::Graphics g (recorder);
        paintDropsFilterFace (g, nullptr, display, values, rate);
    }
    // The frequency axis spans the graph without the 14 units beneath it, and the marker has to be
    // placed on that same axis.
    const auto graph = display.withTrimmedBottom (14.0f);
    const auto markers = recorder.fillsOfColour (juce::Colour (0x5283CFC8));
    ASSERT_EQ (markers.size(), 1u);
    EXPECT_NEAR (markers[0]->bounds.getX(), frequencyToX (graph, 1000.0f), 0.5f);
    for (const char* name : { "LP", "BP", "HP", "20 Hz", "20 kHz" })
        EXPECT_NE (recorder.findText (name), nullptr) << name;

    // Low-pass passes the lows and high-pass the highs.
    const DropsFilterResponse model (values, rate);
    EXPECT_NEAR (std::abs (model.evaluate (20.0)[0]), 1.0, 0.05);
    EXPECT_LT (std::abs (model.evaluate (20.0)[2]), 0.01);
    EXPECT_NEAR (std::abs (model.evaluate (20000.0)[2]), 1.0, 0.1);
    EXPECT_LT (std::abs (model.evaluate (20000.0)[0]), 0.01);
}

TEST (DropsFilterFace, EdgeCases)
{
    // No graph height: no marker, the legend and labels still drawn.
    Recorder flat (600, 300);
    {
        juce::Graphics g (flat);
        // A height of 14 is used up by the strip below the graph, which leaves the graph itself
        // with a height of zero.
        paintDropsFilterFace (g, nullptr, display.withHeight (14.0f), { 1000.0f }, rate);
    }
    EXPECT_TRUE (flat.fillsOfColour (juce::Colour (0x5283CFC8)).empty());
    EXPECT_NE (flat.findText ("LP"), nullptr);

    // A rate whose half is 20 Hz or less leaves the curves empty.
    DropsFilterFaceCache cache;
    Recorder slow (600, 300);
    juce::Graphics g (slow);
    // Half of 40 is exactly 20 Hz, the left end of the axis, so there is no range left to draw.
    paintDropsFilterFace (g, &cache, display, { 1000.0f }, 40.0);
    EXPECT_TRUE (cache.lowPassPath.isEmpty());
    // The same cache is used again at the normal rate: the empty curves must not be kept once the
    // rate has changed.
    paintDropsFilterFace (g, &cache, display, { 1000.0f }, rate);
    EXPECT_FALSE (cache.lowPassPath.isEmpty());
}
} // namespace
} // namespace nodewharf
