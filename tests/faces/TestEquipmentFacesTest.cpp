/*
 * Paints the instrument panels into a recording graphics context, then finds needles, lamps,
 * digits and traces again by their exact fill colour, and words by their text. Some tests fill a
 * ModuleDisplaySnapshot by hand, so the expected reading follows from known numbers. The others
 * wire a small patch, render it through the engine and take the snapshot from the display exchange
 * by way of DisplayUpdate, so they also cover how the data reaches the panel. In those, the cables
 * and values are set before showAndRender, which starts the engine, and the snapshot is read after
 * it.
 */
#include "faces/TestEquipmentFaces.h"

#include "canvas/display/DisplayUpdate.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "document/DefaultPatches.h"
#include "engine/support/ArmRig.h"
#include "faces/InstrumentLivePanels.h"
#include "faces/model/PanelGeometry.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

// The lookups match these colours exactly, alpha included. A colour changed in the painter has to
// be changed here too, or the lookup comes back empty and the size check fails.
const juce::Colour counterDigits { 0xffef573b };
const juce::Colour unlitSegment { 0xff462720 };
const juce::Colour traceCore { 0xffc0ff9e };
const juce::Colour lockInNeedle { 0xff23232a };
const juce::Colour analyzerNeedle { 0xff8f765a };
const juce::Colour meterNeedle { 0xff8c4934 };
const juce::Colour lampLit { 0xfff05a30 };

/** The middle of the band that `outline` covers in the column at `x`, searched over `from`..`to`; NaN when it
    misses the column. */
float bandMiddleAt (const juce::Path& outline, float x, float from, float to)
{
    // Both start as NaN and stay so when no sample hits the outline; the sum is then NaN as well,
    // and a comparison with EXPECT_NEAR fails instead of passing by chance.
    float first = NAN, last = NAN;
    // The step of 0.05 limits how finely the middle is known. Gaps inside the outline do not
    // matter, since the first and the last hit alone count.
    for (float y = from; y <= to; y += 0.05f)
        if (outline.contains (x, y))
        {
            if (std::isnan (first))
                first = y;
            last = y;
        }
    return (first + last) / 2.0f;
}

/** The angle from straight up of a line drawn from `pivot`, from the far end of its bounds. */
float angleFrom (juce::Point<float> pivot, Rect line)
{
    // The bounds of a thin straight line have their centre on the line, halfway along, so the
    // centre gives the same angle as the tip would. Screen y grows downwards, hence pivot minus
    // centre: a centre 10 right of the pivot and 10 above it gives atan2 (10, 10), a quarter of pi
    // to the right.
    const auto centre = line.getCentre();
    return std::atan2 (centre.x - pivot.x, pivot.y - centre.y);
}

/** An instrument in a small patch rendered by the engine, its face shown, with the canvas's reading of the
    display exchange. */
struct ShownInstrument : test::ArmRig
{
    int32_t module = 0;
    // A reference to the harness's exchange; the harness belongs to the base class, so it exists
    // before this member is set up.
    EngineDisplayExchange& exchange = harness.withExchange();
    // The time that DisplayUpdate sees. It moves when a test adds to it, so the results do not
    // depend on how fast the test runs.
    double now = 1000.0;
    // The lambda holds this object's address: a copied or moved ShownInstrument would go on
    // reading the clock of the one it came from.
    DisplayUpdate update { [this] { return now; } };

    explicit ShownInstrument (Kind k) { module = patch.add (k); }

    // Call it once, when the patch is complete. Further blocks are rendered by hand, as the
    // settling needle test does, because a second call would run start again.
    void showAndRender (int blocks, int samples = 256)
    {
        exchange.editorOpen.store (true);
        std::array<VisibleModule, EngineDisplayExchange::slotCount> visible {};
        // The instrument takes the first slot; the other slots keep their zeroed values.
        visible[0] = { module, 0x3FF, 0 };
        exchange.writeVisibleModules (visible);
        start();
        for (int b = 0; b < blocks; ++b)
        {
            harness.render (engine, samples);
            now += 16.0;
            // One tick follows each rendered block, so the display side has had its turn after the
            // last block before a test reads the snapshot.
            update.tick (exchange, patch.patch.modules);
        }
    }

    const ModuleRecord& record() { return patch.module (module); }
    // Looked up again at each call, so a reading taken after more ticks comes from the front as it
    // is then. A reference kept from an earlier call need not.
    const ModuleDisplaySnapshot& snapshot() { return findModuleDisplayBlock (update.front(), record()); }
};
} // namespace

TEST (InstrumentPanels, TheCounterShowsFiveDigitsLitUnlessBypassed)
{
    struct Case
    {
        int value;
        bool lit;
        int litSegments;
    };
    const Case cases[] = {
        // 00440: 6 + 6 + 4 + 4 + 6.
        { 440, true, 26 },
        { 20000, true, 5 + 4 * 6 },
        { 440, false, 0 },
        // Only the first five digits of a longer number.
        { 123456, true, 2 + 5 + 5 + 4 + 5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        Recorder context (400, 100);
        juce::Graphics g (context);
        paintSevenSegmentNumber (g, { 0, 0, 300, 48 }, c.value, c.lit);
        const auto lit = (int) context.fillsOfColour (counterDigits).size();
        EXPECT_EQ (lit, c.litSegments);
        // Each of the five digits is painted as seven segments, lit or not. For 440 that is 26 lit
        // and 9 unlit; when bypassed, all 35 are unlit.
        EXPECT_EQ (lit + (int) context.fillsOfColour (unlitSegment).size(), 5 * 7);
        EXPECT_NE (context.findText ("Hz"), nullptr);
    }
}

TEST (InstrumentPanels, WithoutLiveDataEveryMeterRestsAndEveryLampIsDark)
{
    // The same loud snapshot is painted in both rounds, so the live flag alone must bring the
    // meters to rest.
    ModuleDisplaySnapshot loud;
    loud.moduleId = 1;
    loud.inputValues = { 880.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f };
    loud.peakLeft = 2.0f;
    for (const bool live : { false, true })
    {
        SCOPED_TRACE (live ? "live" : "at rest");
        {
            auto lockIn = makeModuleRecord (kind::par124a, 1, {});
            const auto p = getDisplayBounds (kind::par124a);
            Recorder context (1000, 800);
            juce::Graphics g (context);
            paintInstrumentPanel (g, lockIn, loud, live, p);
            const auto needles = context.fillsOfColour (lockInNeedle);
            // Asserted, not just expected, because the next check reads needles[0].
            ASSERT_EQ (needles.size(), 1u);
            // Full scale of the detector is 0.88 rad right of straight up.
            EXPECT_NEAR (angleFrom ({ p.getCentreX(), p.getY() + 197.0f }, needles[0]->bounds),
                         live ? 0.88f : 0.0f, 0.01f);
        }
        {
            auto analyzer = makeModuleRecord (kind::bk2107, 1, {});
            const auto p = getDisplayBounds (kind::bk2107);
            Recorder context (1000, 800);
            juce::Graphics g (context);
            paintInstrumentPanel (g, analyzer, loud, live, p);
            const auto needles = context.fillsOfColour (analyzerNeedle);
            ASSERT_EQ (needles.size(), 1u);
            // This needle rests at the low end of its scale, 0.31 pi left of straight up, unlike
            // the lock-in's, which rests upright in the middle.
            const auto end = 0.31f * juce::MathConstants<float>::pi;
            EXPECT_NEAR (angleFrom ({ p.getCentreX(), p.getBottom() - 15.0f }, needles[0]->bounds),
                         live ? end : -end, 0.01f);
            EXPECT_EQ (context.fillsOfColour (lampLit).size(), live ? 1u : 0u);
        }
        {
            auto analyzer = makeModuleRecord (kind::hp3581a, 1, {});
            // The setting differs from the 880 in the snapshot, so the digits tell which of the
            // two the counter shows: the measured value when live, the setting at rest.
            analyzer.values[hp3581aModule::frequency] = 440.0f;
            Recorder context (1000, 800);
            juce::Graphics g (context);
            paintInstrumentPanel (g, analyzer, loud, live, getDisplayBounds (kind::hp3581a));
            EXPECT_NE (context.findText (live ? "SWEEP" : "READY"), nullptr);
            // 00880 lights 6 + 6 + 7 + 7 + 6 segments, 00440 6 + 6 + 4 + 4 + 6.
            EXPECT_EQ ((int) context.fillsOfColour (counterDigits).size(), live ? 32 : 26);
        }
    }
}

TEST (InstrumentPanels, TheScopeDrawsOnePeriodOfARenderedSineAcrossItsTenDivisions)
{
    ShownInstrument scope (kind::vintageScope);
    // The sine goes in before showAndRender starts the engine. The trace below is expected to
    // begin at a rising zero crossing, wherever in its period the sine happens to be.
    scope.patch.connect (scope.addLfo (100.0f), lfoModule::mix, scope.module, vintageScopeModule::y);
    scope.showAndRender (12);
    const auto& snapshot = scope.snapshot();
    ASSERT_TRUE (snapshot.hasTraces);

    const auto& record = scope.record();
    const auto p = getDisplayBounds (kind::vintageScope);
    Recorder context (1000, 800);
    juce::Graphics g (context);
    paintInstrumentPanel (g, record, snapshot, true, p);
    // The brilliance scales the alpha of the trace's core, so it has to go into the colour
    // searched for; the bare traceCore would not match.
    const auto brilliance = record.values[vintageScopeModule::brilliance];
    const auto cores = context.fillsOfColour (traceCore.withAlpha (0.9f * brilliance));
    ASSERT_EQ (cores.size(), 1u) << context.describe();

    // One cycle from the rising zero crossing spans the ten divisions of 22 units either side of the centre.
    const auto cx = p.getCentreX(), cy = p.getCentreY();
    // At a gain of 1 a full-scale sine reaches 88 units from the centre line, four divisions of
    // 22.
    const auto height = 88.0f * record.values[vintageScopeModule::gain];
    EXPECT_NEAR (cores[0]->bounds.getX(), cx - 110.0f, 1.0f);
    EXPECT_NEAR (cores[0]->bounds.getRight(), cx + 110.0f, 1.0f);
    // Samples every sixteenth point, which gives sixteen places along the curve. The 256 points
    // span 255 gaps across the screen but one whole period of 256 steps, so x divides by 255 and
    // the phase by 256. Point 8 lies 6.9 units from the left edge at 11.25 degrees.
    for (int j = 8; j < 256; j += 16)
    {
        const auto x = cx - 110.0f + 220.0f * (float) j / 255.0f;
        const auto expected =
            cy - height * std::sin (2.0f * juce::MathConstants<float>::pi * (float) j / 256.0f);
        EXPECT_NEAR (bandMiddleAt (cores[0]->path, x, cy - 120.0f, cy + 120.0f), expected, 0.05f * height)
            << "point " << j;
    }
}

TEST (InstrumentPanels, TheSineRandomMeterPointsAtTheRenderedOutputLevel)
{
    // A level of 0.1 is -20 dB, the middle of a scale from -40 to 0 dB, so the needle stands
    // upright. A level of 0 has no finite value in dB and must rest at the low end.
    struct Case
    {
        float level;
        /** Where the needle points along the -40..0 dB scale. */
        float position;
    };
    const Case cases[] = { { 1.0f, 1.0f }, { 0.1f, 0.5f }, { 0.0f, 0.0f } };
    const auto p = getDisplayBounds (kind::bk1024);
    const juce::Point<float> pivot (p.getCentreX(), p.getBottom() - 13.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        ModuleDisplaySnapshot s;
        s.moduleId = 1;
        s.inputValues[1] = c.level;
        Recorder context (1000, 800);
        juce::Graphics g (context);
        paintInstrumentPanel (g, makeModuleRecord (kind::bk1024, 1, {}), s, true, p);
        const auto needles = context.fillsOfColour (meterNeedle);
        ASSERT_EQ (needles.size(), 1u);
        // Maps the position 0..1 to -0.34 pi..0.34 pi: 0.5 gives 0.5 * 0.68 - 0.34 = 0.
        EXPECT_NEAR (angleFrom (pivot, needles[0]->bounds),
                     (c.position * 0.68f - 0.34f) * juce::MathConstants<float>::pi, 0.01f);
    }
}

// The Analyzer 2107's needle follows the RMS of its band through the meter's ballistics: a sine at the
// tuning whose RMS the meter gain brings to full scale swings the needle to 0 dB once it has settled, and not
// in the first block.
TEST (InstrumentPanels, TheAnalyzersNeedleSettlesAtFullScaleOnAFullScaleSine)
{
    using namespace bk2107Module;
    ShownInstrument analyzer (kind::bk2107);
    const auto sine = analyzer.addLfo (100.0f);
    analyzer.patch.connect (sine, lfoModule::mix, analyzer.module, input);
    auto& values = analyzer.patch.module (analyzer.module).values;
    values[Param::frequency] = 100.0f;
    // The sine's RMS is 1 / sqrt 2: 3.01 dB more is full scale.
    values[Param::meterGain] = 20.0f * std::log10 (std::sqrt (2.0f));
    const auto p = getDisplayBounds (kind::bk2107);
    const juce::Point<float> pivot (p.getCentreX(), p.getBottom() - 15.0f);
    // Paints the panel anew from the current snapshot at each call. It returns a value, so
    // ASSERT_EQ cannot be used here; with no needle found it returns NaN, which fails the
    // comparisons that follow.
    const auto needleAngle = [&]
    {
        Recorder context (1000, 800);
        juce::Graphics g (context);
        paintInstrumentPanel (g, analyzer.record(), analyzer.snapshot(), true, p);
        const auto needles = context.fillsOfColour (analyzerNeedle);
        EXPECT_EQ (needles.size(), 1u);
        return needles.empty() ? NAN : angleFrom (pivot, needles[0]->bounds);
    };
    const auto fullScale = 0.31f * juce::MathConstants<float>::pi;

    // Two blocks are 512 samples, a small part of the meter's time constant, so the needle must
    // still be short of full scale.
    analyzer.showAndRender (2);
    EXPECT_LT (needleAngle(), fullScale - 0.1f) << "still swinging";
    // Two seconds more: sixteen of the meter's 125 ms time constants.
    for (int b = 0; b < 375; ++b)
    {
        // The same three steps as in showAndRender, without starting the engine again: render,
        // move the clock, tick.
        analyzer.harness.render (analyzer.engine, 256);
        analyzer.now += 16.0;
        analyzer.update.tick (analyzer.exchange, analyzer.patch.patch.modules);
    }
    EXPECT_NEAR (needleAngle(), fullScale, 0.02f);
}

TEST (InstrumentPanels, TheWaveAnalyzersCounterShowsTheFrequencyTheTrioGeneratorPlays)
{
    ShownInstrument analyzer (kind::hp3581a);
    const auto trio = analyzer.patch.add (kind::trioAg203);
    analyzer.patch.connect (trio, 0, analyzer.module, hp3581aModule::input);
    // Tuned a little off the generator's 261.63 Hz: the AFC pulls the analysis onto it.
    analyzer.patch.module (analyzer.module).values[hp3581aModule::frequency] = 266.0f;
    // With the AFC off the tuning would stay at 266 Hz, and the counter would not be expected to
    // read the generator's frequency.
    analyzer.patch.module (analyzer.module).values[hp3581aModule::afc] = 1.0f;
    analyzer.showAndRender (400, 480);
    const auto& snapshot = analyzer.snapshot();
    // Makes sure that the snapshot found belongs to the analyzer before its values are trusted.
    ASSERT_EQ (snapshot.moduleId, analyzer.module);
    // Read from the generator's own state, so a wrong pitch there is reported as such and not as a
    // fault of the counter.
    const auto played = analyzer.state (trio).render.displayScalars[trioAg203Module::frequencyReadout];
    ASSERT_NEAR (played, 261.63f, 0.01f);

    Recorder context (1000, 800);
    juce::Graphics g (context);
    paintInstrumentPanel (g, analyzer.record(), snapshot, true, getDisplayBounds (kind::hp3581a));
    // 00262: 6 + 6 + 5 + 6 + 5 lit segments.
    EXPECT_EQ ((int) context.fillsOfColour (counterDigits).size(), 28) << snapshot.inputValues[0];
    // The AFC holds the tone, and its lamp says so.
    EXPECT_NE (context.findText ("LOCK"), nullptr);
    // LOCK is also the end of UNLOCK, so the opposite word is ruled out separately.
    EXPECT_EQ (context.findText ("UNLOCK"), nullptr);
    EXPECT_NE (context.findText ("AFC"), nullptr);
}
} // namespace nodewharf
