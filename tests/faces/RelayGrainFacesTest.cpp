/*
 * Checks the faces of the pitch relay, the granular effect and the room reverb by painting them
 * into a recorder and reading back bars, dots and captions. The relay is tested twice: first its
 * lane painter with chosen levels, then the whole face with a snapshot from a played sine, which
 * ties the drawing to the engine. The granular and room tests set module values by index and
 * compare the texts with results worked out by hand.
 */
#include "faces/RelayGrainFaces.h"

#include "catalogue/entries/DelayIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/RoomReverbPicture.h"
#include "faces/support/PlayedSnapshot.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

const juce::Colour relayIn { 0xFF91DFCF };
const Rect lane (10.0f, 10.0f, 232.0f, 40.0f);

// Picks fills by the red channel alone because a bar's opacity varies with its level, so an exact
// colour match would miss bars. Fills with an alpha of 46 or less are not counted as bars. The
// pointers refer to the recorder's entries, so the recorder must outlive the result.
std::vector<const Recorder::Entry*> barsOf (const Recorder& recorder)
{
    std::vector<const Recorder::Entry*> bars;
    for (const auto* f : recorder.fills())
        if (f->colour.getRed() == relayIn.getRed() && f->colour.getAlpha() > 46)
            bars.push_back (f);
    return bars;
}

TEST (PitchRelayFace, BarsStandForTheLevelsOnlyWhileLive)
{
    // The braces zero all 48 levels, so only the two set below could give a bar.
    std::array<float, 48> levels {};
    levels[10] = 0.25f;
    levels[11] = 0.00005f;
    for (const bool live : { false, true })
    {
        SCOPED_TRACE (live);
        Recorder recorder (300, 100);
        {
            juce::Graphics g (recorder);
            paintRelayEchoes (g, lane, "IN", levels, relayIn, live);
        }
        // The lane's name is expected in both states; only the bars depend on live data.
        EXPECT_NE (recorder.findText ("IN"), nullptr);
        const auto bars = barsOf (recorder);
        ASSERT_EQ (bars.size(), live ? 1u : 0u);
        if (live)
        {
            // 0.25 is half the lane high (its square root), at alpha 0.74; the level under 0.0001 leaves a gap.
            EXPECT_NEAR (bars.front()->bounds.getHeight(), lane.getHeight() / 2.0f, 0.01f);
            EXPECT_EQ (bars.front()->colour.getAlpha(), juce::roundToInt (0.74f * 255.0f));
            // The leftmost 32 units hold no bars, and the other 200 are split among 48 levels,
            // about 4.17 each. The bar of level 10 starts 0.12 of a step into its slot: 10 + 32 +
            // 10.12 * 4.17 = 84.17.
            const float step = (lane.getWidth() - 32.0f) / 48.0f;
            EXPECT_NEAR (bars.front()->bounds.getX(), lane.getX() + 32.0f + 10.12f * step, 0.01f);
        }
    }
}

TEST (PitchRelayFace, TheInputLaneShowsTheLevelTheEnginePlays)
{
    // A sine of amplitude 0.5 into the relay: its input lane's bars stand at the root of the measured level.
    test::EffectRig rig (kind::pitchRelay, 440.0f, 0.5f);
    const auto found = test::playedSnapshot (rig, 200);
    ASSERT_TRUE (found.has_value());
    // A sine's root mean square is its amplitude over the root of two, here about 0.354. Checking
    // the snapshot before painting separates a wrong measurement from a wrong drawing.
    const float rms = 0.5f / std::sqrt (2.0f);
    EXPECT_NEAR (found->historyA[47], rms, 0.02f);

    const Rect area (0.0f, 0.0f, 300.0f, 120.0f);
    Recorder recorder (320, 140);
    {
        juce::Graphics g (recorder);
        paintPitchRelayFace (g, area, *found, true);
    }
    const auto bars = barsOf (recorder);
    ASSERT_FALSE (bars.empty());
    // Two lanes share the height less 8 units, so each is 56 high. The last bar should reach sqrt
    // (0.354) = 0.595 of that, about 33.3 units, within 1.7.
    const float laneHeight = (area.getHeight() - 8.0f) / 2.0f;
    EXPECT_NEAR (bars.back()->bounds.getHeight(), std::sqrt (rms) * laneHeight, 0.03f * laneHeight);
}

TEST (GranularFxFace, WithoutGrainsItsSpanHoldsTheWindow)
{
    struct Case
    {
        float lookbackMs, spanMs;
    };
    // The span is a round figure that covers the lookback plus the 50 in the second value: 150
    // fits in 250, 450 in 500 and 1250 in 2000.
    for (const auto c : { Case { 100.0f, 250.0f }, Case { 400.0f, 500.0f }, Case { 1200.0f, 2000.0f } })
    {
        SCOPED_TRACE (c.lookbackMs);
        auto module = makeModuleRecord (kind::granularFx, 4, {});
        module.values[0] = c.lookbackMs;
        module.values[1] = 50.0f;
        module.values[3] = 0.0f;
        module.values[6] = 0.0f;
        EXPECT_EQ (granularFxSpanMs (module), c.spanMs);
        Recorder recorder (600, 400);
        {
            juce::Graphics g (recorder);
            // A null grain snapshot selects the idle look, with its own caption and a count of
            // zero.
            paintGranularFxFace (g, { 0.0f, 0.0f, 400.0f, 200.0f }, module, nullptr);
        }
        EXPECT_NE (recorder.findText ("-" + juce::String ((int) c.spanMs) + " ms"), nullptr);
        EXPECT_NE (recorder.findText ("Capture buffer"), nullptr);
        EXPECT_NE (recorder.findText ("0 grains"), nullptr);
    }
}

TEST (GranularFxFace, GrainsAreDrawnOnlyWhenTheyRunForwardInTime)
{
    auto module = makeModuleRecord (kind::granularFx, 4, {});
    GrainSnapshot grains;
    // The active count differs from the number of entries on purpose: the caption must read "1
    // grain" although two entries are supplied.
    grains.activeGrains = 1;
    grains.grainCount = 2;
    grains.windowStartMs = 100.0f;
    grains.windowLengthMs = 50.0f;
    grains.windowSpanMs = 250.0f;
    // The first three numbers are times that must fall for a grain to run forward: 150, 120, 100
    // does, while 50, 60, 80 rises.
    grains.grains[0] = { 150.0f, 120.0f, 100.0f, -1.0f, 1.0f };
    grains.grains[1] = { 50.0f, 60.0f, 80.0f, 1.0f, 1.0f };
    Recorder recorder (600, 400);
    {
        juce::Graphics g (recorder);
        paintGranularFxFace (g, { 0.0f, 0.0f, 400.0f, 200.0f }, module, &grains);
    }
    EXPECT_NE (recorder.findText ("Live buffer"), nullptr);
    EXPECT_NE (recorder.findText ("1 grain"), nullptr);
    // The first grain's dot is full amber (pan -1); the second runs backwards and is left out.
    EXPECT_EQ (recorder.fillsOfColour (juce::Colour (0xFFF0BD83)).size(), 1u);
    EXPECT_TRUE (recorder.fillsOfColour (juce::Colour (0xFF9EC6EE)).empty());
}

TEST (RoomReverbFace, TheRoomTakesItsSizeFromSizeAndShape)
{
    struct Case
    {
        float size, shape;
        const char *width, *depth;
    };
    // The sides are size * sqrt (shape) and size / sqrt (shape), which keeps the floor area at
    // size squared. For 14 and 1.65 the root is 1.2845, giving 17.98 and 10.9.
    for (const auto c : { Case { 8.0f, 1.0f, "8 m", "8 m" }, Case { 14.0f, 1.65f, "17.98 m", "10.9 m" } })
    {
        SCOPED_TRACE (c.width);
        auto module = makeModuleRecord (kind::roomReverb, 4, {});
        module.values[0] = c.size;
        module.values[1] = c.shape;
        module.values[2] = 3.0f;
        Recorder recorder (800, 400);
        {
            juce::Graphics g (recorder);
            paintRoomReverbFace (g, { 0.0f, 0.0f, 600.0f, 300.0f }, module);
        }
        auto texts = recorder.texts();
        // Ordering the texts by their left edge makes the check depend on where they stand, not on
        // the order of painting: width, depth, then the height of 3 m.
        std::sort (texts.begin(), texts.end(),
                   [] (const Recorder::Entry* a, const Recorder::Entry* b)
                   { return a->bounds.getX() < b->bounds.getX(); });
        juce::StringArray values;
        for (const auto* t : texts)
            if (t->text.endsWith (" m"))
                values.add (t->text);
        EXPECT_EQ (values.joinIntoString ("|"), juce::String (c.width) + "|" + c.depth + "|3 m");
    }
}
} // namespace
} // namespace nodewharf
