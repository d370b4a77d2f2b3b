/*
 * Compares the curves the filter faces draw with what the filter itself does to a signal, then
 * checks the caching of curves and the repaint rules. measuredGainDb runs a sine through a real
 * MultimodeFilter, PaintedFace records one paint of a module's body, and outlineYAt turns the
 * recorded outline back into a height that can be read as decibels. Set and live curves are told
 * apart by colour alone, so the two line colours here must match what the painters use. The last
 * tests call the magnitude function, the response painter and the repaint rules directly.
 */
#include "faces/FilterFaces.h"

#include "catalogue/entries/ToneIndexes.h"
#include "document/DefaultPatches.h"
#include "dsp/MultimodeFilter.h"
#include "faces/FaceContext.h"
#include "faces/FaceDispatch.h"
#include "faces/FaceRepaint.h"
#include "faces/FilterResponsePainters.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/PanelGeometry.h"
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
const juce::Colour setLine { 0xF072D2F0 };
const juce::Colour liveLine { 0x3DD78A4A };

/** The choice of the Mode control that selects each response. */
enum ModeChoice
{
    lowPass12 = 0,
    bandPass12 = 1,
    highPass12 = 2,
    lowPass24 = 3,
    highPass24 = 4,
    notch12 = 6,
    formant1 = 8
};

/** The level in dB that the multimode filter gives a sine of `frequency`, measured on its output. */
double measuredGainDb (int choice, float cutoff, float resonance, double frequency)
{
    auto module = makeModuleRecord (kind::filter, 1, {});
    module.values[multimodeFilterModule::cutoff] = cutoff;
    module.values[multimodeFilterModule::resonance] = resonance;
    module.values[multimodeFilterModule::mode] = (float) choice;
    const auto settings = MultimodeFilter::settingsFromModule (module.values.data(), module.formants);
    auto filter = std::make_unique<MultimodeFilter>();
    multimodeFilterPrepare (*filter, rate);
    return test::sineGainDb (rate, frequency, 1.0f,
                             [&] (float x) { return multimodeFilterTick (*filter, x, settings); });
}

/** The middle of the band a filled outline covers in the column at `x`; NaN when it misses the column. */
float outlineYAt (const juce::Path& outline, float x, Rect area)
{
    float first = NAN, last = NAN;
    // Walks down the column in steps of 0.05, from 2 above the area to 2 below it, so a line lying
    // on the edge is still covered. Hits from 49.0 to 50.8 give 49.9. With no hit both ends stay
    // NaN, and so does the result.
    for (float y = area.getY() - 2.0f; y <= area.getBottom() + 2.0f; y += 0.05f)
        if (outline.contains (x, y))
        {
            if (std::isnan (first))
                first = y;
            last = y;
        }
    return (first + last) / 2.0f;
}

struct PaintedFace
{
    // Painting happens in the constructor, so the recorder can be read as soon as the object
    // exists. The face refers to the stored copy of the module, while the snapshot is needed just
    // for this one paint.
    explicit PaintedFace (const ModuleRecord& m,
                          const ModuleDisplaySnapshot& s = emptyModuleDisplaySnapshot(), uint32_t patched = 0)
        : module (m)
    {
        juce::Graphics g (recorder);
        FaceContext face { module, s, true, -1.0f, 1.0f, patched };
        face.sampleRate = rate;
        EXPECT_TRUE (paintFaceBody (g, face));
    }

    ModuleRecord module;
    Recorder recorder { 1200, 1200 };
};

ModuleRecord multimodeFilter (int choice, float cutoff, float resonance = 0.0f)
{
    auto module = makeModuleRecord (kind::filter, 7, {});
    module.values[multimodeFilterModule::cutoff] = cutoff;
    module.values[multimodeFilterModule::resonance] = resonance;
    module.values[multimodeFilterModule::mode] = (float) choice;
    return module;
}

TEST (MultimodeFilterFace, TheDrawnCurveReadsTheLevelTheFilterGives)
{
    struct Case
    {
        ModeChoice mode;
        float cutoff, resonance;
        double frequency;
    };
    const Case cases[] = {
        { lowPass12, 1000.0f, 0.0f, 1000.0 },  { lowPass12, 1000.0f, 0.0f, 3000.0 },
        { lowPass24, 1000.0f, 0.0f, 1000.0 },  { lowPass24, 1000.0f, 0.0f, 1600.0 },
        { highPass12, 1000.0f, 0.0f, 400.0 },  { highPass24, 2000.0f, 0.0f, 1000.0 },
        { bandPass12, 1000.0f, 0.5f, 1000.0 }, { bandPass12, 1000.0f, 0.5f, 300.0 },
        { notch12, 1000.0f, 0.0f, 500.0 },     { lowPass12, 1000.0f, 0.6f, 1000.0 },
    };
    const auto area = getFilterResponseBounds (kind::filter);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << " at " << c.frequency << " Hz");
        const PaintedFace painted (multimodeFilter (c.mode, c.cutoff, c.resonance));
        const auto lines = painted.recorder.fillsOfColour (setLine);
        ASSERT_EQ (lines.size(), 1u);
        const float x = frequencyToX (area, (float) c.frequency);
        const float y = outlineYAt (lines[0]->path, x, area);
        ASSERT_FALSE (std::isnan (y));
        const float drawnDb = 24.0f - (y - area.getY()) * 48.0f / area.getHeight();
        EXPECT_NEAR (drawnDb, measuredGainDb (c.mode, c.cutoff, c.resonance, c.frequency), 1.0);
    }
}

TEST (MultimodeFilterFace, ALowPassCrossesMinusThreeDecibelsAtItsCutoff)
{
    const auto area = getFilterResponseBounds (kind::filter);
    const PaintedFace painted (multimodeFilter (lowPass12, 1000.0f));
    const auto line = painted.recorder.fillsOfColour (setLine);
    ASSERT_EQ (line.size(), 1u);
    // From +24 down to 0 and 3 further makes 27 of the 48 dB shown, so the level lies at 27 / 48 =
    // 0.5625 of the height.
    const float minusThree = area.getY() + area.getHeight() * (24.0f + 3.0f) / 48.0f;
    // Halve the span until the column where the falling curve passes -3 dB.
    float below = area.getRight(), above = area.getX();
    // This relies on the low-pass curve falling from left to right and on y growing downwards: a
    // column at or under the -3 dB height becomes the right end, any other the left end. Sixteen
    // halvings shrink the span to 1 / 65536 of the width.
    for (int step = 0; step < 16; ++step)
    {
        const float x = (above + below) / 2.0f;
        (outlineYAt (line[0]->path, x, area) >= minusThree ? below : above) = x;
    }
    const float crossing = (above + below) / 2.0f;
    EXPECT_NEAR (crossing, frequencyToX (area, 1000.0f), 1.5f);
    // The cutoff's handle sits on that point.
    const auto handle = painted.recorder.fillsOfColour (juce::Colour (0xFF72D2F0).withAlpha (0.96f));
    ASSERT_EQ (handle.size(), 1u);
    EXPECT_NEAR (handle[0]->bounds.getCentreX(), frequencyToX (area, 1000.0f), 0.1f);
    EXPECT_NEAR (handle[0]->bounds.getCentreY(), minusThree, 0.5f);
    EXPECT_NE (painted.recorder.findText ("20 Hz"), nullptr);
    EXPECT_NE (painted.recorder.findText ("20 kHz"), nullptr);
}

TEST (MultimodeFilterFace, ALiveCutoffDrawsASecondCurveWhereTheFilterIs)
{
    const auto area = getFilterResponseBounds (kind::filter);
    auto module = multimodeFilter (lowPass12, 1000.0f);
    ModuleDisplaySnapshot live;
    live.moduleId = module.id;
    // The live cutoff is 4000 Hz while the control stays at 1000 Hz. The live resonance of 0.9
    // likewise differs from the control's 0, so the height of the curve tells which of the two was
    // used.
    live.auxValue = 4000.0f;
    live.stepValues[multimodeFilterModule::resonanceShown] = 0.9f;

    const PaintedFace still (module, live);
    const auto curves = still.recorder.fillsOfColour (liveLine);
    ASSERT_EQ (curves.size(), 1u);
    // The resonance follows its input only while the input has a cable.
    const float minusThree = area.getY() + area.getHeight() * 27.0f / 48.0f;
    // No bit is set in the patched mask, so the live curve keeps the set resonance of 0 and passes
    // -3 dB at its cutoff, now 4000 Hz.
    EXPECT_NEAR (outlineYAt (curves[0]->path, frequencyToX (area, 4000.0f), area), minusThree, 0.5f);
    const PaintedFace patched (module, live, 1u << multimodeFilterModule::res);
    const auto resonant = patched.recorder.fillsOfColour (liveLine);
    ASSERT_EQ (resonant.size(), 1u);
    // Half the height is 0 dB. A smaller y than that means that the resonance of 0.9 has lifted
    // the curve above 0 dB at the cutoff, where it lay at -3 dB without the cable.
    EXPECT_LT (outlineYAt (resonant[0]->path, frequencyToX (area, 4000.0f), area),
               area.getY() + area.getHeight() / 2.0f);

    module.bypassed = true;
    EXPECT_TRUE (PaintedFace (module, live).recorder.fillsOfColour (liveLine).empty());
}

TEST (MultimodeFilterFace, FormantModesDrawAHandleOnEachPeak)
{
    // Choice 8 selects the first set of formants. The handles are expected at the three
    // frequencies in formants[0] and not at the cutoff of 20000 Hz.
    auto module = multimodeFilter (formant1, 20000.0f, 0.5f);
    const PaintedFace painted (module);
    const auto area = getFilterResponseBounds (kind::filter);
    const juce::Colour colours[] = { juce::Colour (0xFF72D2F0), juce::Colour (0xFFD4BD57),
                                     juce::Colour (0xFFD77CAA) };
    for (size_t i = 0; i < 3; ++i)
    {
        const auto dots = painted.recorder.fillsOfColour (colours[i].withAlpha (0.98f));
        ASSERT_EQ (dots.size(), 1u);
        EXPECT_NEAR (dots[0]->bounds.getCentreX(), frequencyToX (area, module.formants[0][i]), 0.1f);
    }
}

TEST (FilterMagnitude, EndsOfTheBand)
{
    struct Case
    {
        int mode;
        float atZero, atNyquist;
    };
    const Case cases[] = { { multimodeResponse::lowPass12, 1.0f, 0.0f },
                           { multimodeResponse::highPass24, 0.0f, 1.0f },
                           { multimodeResponse::notch12, 1.0f, 1.0f },
                           { multimodeResponse::bandPass24, 0.0f, 0.0f },
                           { 42, 1.0f, 0.0f } };
    for (const auto& c : cases)
        for (const double sampleRate : { rate, std::numeric_limits<double>::quiet_NaN() })
        {
            SCOPED_TRACE (testing::Message() << "mode " << c.mode << " rate " << sampleRate);
            // A rate that is not finite is treated as 44100 Hz, half of which is 22050. The
            // comparison after the loop confirms the same fallback at 5000 Hz, away from the ends
            // of the band.
            const double nyquist = std::isfinite (sampleRate) ? sampleRate / 2.0 : 22050.0;
            // Both ends are compared exactly, without a tolerance: the low-pass must give 1 at 0
            // Hz and 0 at half the rate. Mode 42, which is no listed response, has to give the
            // same pair as the low-pass.
            EXPECT_EQ (filterMagnitudeAt (c.mode, sampleRate, 0.0f, 1000.0f, 0.0f), c.atZero);
            EXPECT_EQ (filterMagnitudeAt (c.mode, sampleRate, (float) nyquist, 1000.0f, 0.0f), c.atNyquist);
        }
    EXPECT_EQ (filterMagnitudeAt (multimodeResponse::lowPass12, std::numeric_limits<double>::quiet_NaN(),
                                  5000.0f, 1000.0f, 0.3f),
               filterMagnitudeAt (multimodeResponse::lowPass12, 44100.0, 5000.0f, 1000.0f, 0.3f));
    // A path of three points however narrow the area.
    const auto path = buildFilterResponsePath ({ 0.0f, 0.0f, 2.0f, 40.0f }, FilterDisplayParams {}, rate);
    int points = 0;
    for (juce::Path::Iterator it (path); it.next();)
        ++points;
    EXPECT_EQ (points, 3);
}

TEST (FilterResponse, ACacheDrawsWhatATemporaryOneDrawsAndKeepsItsCurve)
{
    const Rect area { 10.0f, 10.0f, 300.0f, 120.0f };
    FilterDisplayParams params;
    params.cutoff = 2000.0f;
    FilterResponseCache cache;
    Recorder cached (400, 200), uncached (400, 200);
    {
        juce::Graphics g (cached);
        paintFilterResponse (g, area, params, rate, false, &cache);
    }
    {
        juce::Graphics g (uncached);
        paintFilterResponse (g, area, params, rate, false, nullptr);
    }
    ASSERT_EQ (cached.entries().size(), uncached.entries().size());
    for (size_t i = 0; i < cached.entries().size(); ++i)
        EXPECT_EQ (cached.entries()[i].bounds, uncached.entries()[i].bounds);

    // The same key keeps the curve; another cutoff rebuilds it.
    cache.curve.clear();
    // The curve was emptied while the key stayed as it was. If it is still empty after the next
    // paint, the cache was reused; if it is filled after the change from 2000 to 3000 Hz, it was
    // rebuilt.
    Recorder again (400, 200);
    juce::Graphics g (again);
    paintFilterResponse (g, area, params, rate, false, &cache);
    EXPECT_TRUE (cache.curve.isEmpty());
    params.cutoff = 3000.0f;
    paintFilterResponse (g, area, params, rate, false, &cache);
    EXPECT_FALSE (cache.curve.isEmpty());
}

TEST (FilterFaceRepaint, RepaintsTheDisplayOnlyWhileTheLiveCurveMoves)
{
    auto module = multimodeFilter (lowPass12, 1000.0f);
    ModuleDisplaySnapshot a, b;
    a.moduleId = b.moduleId = module.id;
    a.auxValue = b.auxValue = 1000.0f;
    RepaintContext stopped;
    const auto rule = faceOf (kind::filter).addRepaintRegions;
    ASSERT_NE (rule, nullptr);
    RepaintRegions out;
    rule (module, a, b, stopped, out);
    EXPECT_EQ (out.count, 0) << "a stopped engine repaints nothing";

    RepaintContext playing;
    // With both flags set, playback neither starts nor stops between the two snapshots, which
    // leaves a difference in their values as the reason for a repaint.
    playing.live = playing.wasLive = true;
    rule (module, a, b, playing, out);
    EXPECT_EQ (out.count, 0) << "an unchanged cutoff repaints nothing";
    b.auxValue = 1200.0f;
    rule (module, a, b, playing, out);
    ASSERT_EQ (out.count, 1);
    EXPECT_EQ (out.areas[0], getDisplayBounds (kind::filter));

    for (const Kind k : { kind::quadPeakFilter, kind::combResonator, kind::ladderFilter, kind::wakeFilter })
    {
        SCOPED_TRACE (k);
        auto m = makeModuleRecord (k, 3, {});
        ModuleDisplaySnapshot p, q;
        p.moduleId = q.moduleId = m.id;
        RepaintRegions regions;
        faceOf (k).addRepaintRegions (m, p, q, playing, regions);
        EXPECT_EQ (regions.count, 0);
        // These kinds are tested through filterValues, where the multimode filter above is tested
        // through auxValue. Equal snapshots add no region, and a change to the first value adds
        // one.
        q.filterValues[0] = 500.0f;
        faceOf (k).addRepaintRegions (m, p, q, playing, regions);
        EXPECT_EQ (regions.count, 1);
    }
}
} // namespace
} // namespace nodewharf
