/*
 * Paints the mixer meters and the VCA's picture into a recording graphics context and checks the
 * recorded fills and texts against computed areas. The meter tests fill a ModuleDisplaySnapshot by
 * hand, while the first VCA test plays a patch and paints the snapshot it leaves. Repaint rules
 * are tested apart from painting: a rule gets an earlier and a later snapshot and adds regions to
 * a list. vcaAreas() restates the VCA's layout for both kinds of test, so a change to that layout
 * has to be made here too.
 */
#include "faces/MixerFaces.h"

#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/FaceRepaint.h"
#include "faces/support/ShownPatch.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

const juce::Colour green { 0xFF91CDBB };

float fromDb (float db)
{
    // A factor of ten is 20 dB: -20 dB gives 0.1, and -6 dB gives about 0.501, just above 0.5.
    return std::pow (10.0f, db / 20.0f);
}

TEST (MixerMeters, SegmentsLightOnePerSixDecibels)
{
    struct Case
    {
        float level;
        int segments;
    };
    // Eight segments of 6 dB reach down to -48 dB, and a segment that is only begun counts as lit.
    // So 0.5, at -6.02 dB, is 41.98 dB above that floor and lights 7, while -47 dB is 1 dB above
    // it and still lights one. Levels above 1 stay at 8; zero, negative and NaN levels give 0.
    const Case cases[] = { { 1.0f, 8 },
                           { 4.0f, 8 },
                           { fromDb (-3.0f), 8 },
                           { 0.5f, 7 },
                           { fromDb (-47.0f), 1 },
                           { fromDb (-60.0f), 0 },
                           { 0.0f, 0 },
                           { -0.5f, 0 },
                           { NAN, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (levelToMeterSegments (c.level), c.segments) << c.level;
}

/** The lit segments of the bar at `area`: the fills in a lit colour inside it. */
int litSegmentsIn (const Recorder& r, juce::Rectangle<float> area)
{
    // An opaque colour marks a lit segment here, so translucent fills are passed over. Testing a
    // fill's centre assigns it to one bar even where edges touch.
    int lit = 0;
    for (const auto& e : r.entries())
        if (e.kind == Recorder::Kind::fill && e.colour.getAlpha() == 255
            && area.contains (e.bounds.getCentre()))
            ++lit;
    return lit;
}

TEST (MixerMeters, EachBarLightsToItsLevel)
{
    auto module = makeModuleRecord (kind::stereoMixer, 5, {});
    ModuleDisplaySnapshot block;
    block.moduleId = module.id;
    block.channelMeters[0] = fromDb (-6.0f);
    block.channelMeters[1] = fromDb (-20.0f);
    block.channelMeters[3] = 1.0f;
    block.peakLeft = fromDb (-30.0f);
    block.peakRight = 0.0f;
    Recorder live (1600, 600), stopped (1600, 600);
    {
        juce::Graphics g (live);
        paintMixerMeters (g, module, block, true);
    }
    {
        juce::Graphics g (stopped);
        paintMixerMeters (g, module, block, false);
    }
    struct Bar
    {
        int channel;
        bool master, right;
        int lit;
    };
    // Channel meters lie in left and right pairs, at index channel * 2 + right, so
    // channelMeters[3] is the right bar of channel 1, and [2], never set, leaves its left bar
    // dark. Two bars reach the seventh segment, with 7 and 8 lit, hence the two amber fills
    // counted after the loop.
    const Bar bars[] = { { 0, false, false, 7 }, { 0, false, true, 5 }, { 1, false, false, 0 },
                         { 1, false, true, 8 },  { 0, true, false, 3 }, { 0, true, true, 0 } };
    for (const auto& b : bars)
    {
        SCOPED_TRACE (testing::Message()
                      << b.channel << (b.master ? " master" : "") << (b.right ? " right" : ""));
        const auto area = getMixerMeterAreaBounds (module, b.channel, b.master, b.right);
        EXPECT_EQ (area.getWidth(), 9.0f);
        EXPECT_EQ (litSegmentsIn (live, area), b.lit);
        EXPECT_EQ (litSegmentsIn (stopped, area), 0);
    }
    // -6 dB lights the green segments and the amber one above them.
    EXPECT_EQ (live.fillsOfColour (juce::Colour (0xFFF2CE7C)).size(), 2u);
    EXPECT_FALSE (live.fillsOfColour (green).empty());
}

TEST (MixerMeters, BarWidthsFollowTheKind)
{
    const auto mono = makeModuleRecord (kind::mixer, 1, {});
    EXPECT_EQ (getMixerMeterAreaBounds (mono, 0, true, false).getWidth(), 20.0f);
    const auto quad = makeModuleRecord (kind::quadMixer, 2, {});
    EXPECT_EQ (getMixerMeterAreaBounds (quad, 1, false, false).getWidth(), 20.0f);
    // The two master bars share the width of one mono bar: 9 + a gap of 2 + 9 = 20, so the right
    // one starts 11 after the left.
    EXPECT_EQ (getMixerMeterAreaBounds (quad, 0, true, false).getWidth(), 9.0f);
    EXPECT_EQ (getMixerMeterAreaBounds (quad, 0, true, true).getX(),
               getMixerMeterAreaBounds (quad, 0, true, false).getX() + 11.0f);
}

TEST (MixerMeters, OnlyABarWhoseSegmentsChangeRepaints)
{
    const auto module = makeModuleRecord (kind::mixer, 6, {});
    ModuleDisplaySnapshot a, b;
    a.moduleId = b.moduleId = module.id;
    RepaintContext playing;
    playing.live = playing.wasLive = true;
    const auto rule = faceOf (kind::mixer).addRepaintRegions;
    RepaintRegions out;
    rule (module, a, b, RepaintContext {}, out);
    EXPECT_EQ (out.count, 0) << "a stopped engine repaints nothing";
    // 0.4 is about -8 dB and 0.45 about -6.9 dB, both in the seventh segment; 0.1, at -20 dB,
    // lights five. The list is not cleared between calls, so the final count of one covers the
    // earlier calls too.
    a.channelMeters[2] = 0.4f;
    b.channelMeters[2] = 0.45f;
    rule (module, a, b, playing, out);
    EXPECT_EQ (out.count, 0) << "a level within its segment repaints nothing";
    b.channelMeters[2] = 0.1f;
    rule (module, a, b, playing, out);
    ASSERT_EQ (out.count, 1);
    EXPECT_EQ (out.areas[0], getMixerMeterAreaBounds (module, 1, false, false));
}
/** Where the VCA's picture lies: its level text, its trace and its gain meter. */
struct VcaAreas
{
    Rect text, trace, meter;
};

VcaAreas vcaAreas()
{
    // Inside the margins the trace leaves 38 on the left for the meter, which is centred there at
    // 19, and 14 at the top for the text, which is 13 high.
    const auto g = getDisplayBounds (kind::vca).reduced (7.0f, 6.0f);
    const auto trace = g.withTrimmedLeft (38.0f).withTrimmedTop (14.0f);
    return { g.withHeight (13.0f), trace,
             Rect (18.0f, trace.getHeight() - 4.0f).withCentre ({ g.getX() + 19.0f, trace.getCentreY() }) };
}

/** The two gain bars of the VCA's meter, top first. */
std::vector<Rect> gainBars (const Recorder& r)
{
    std::vector<Rect> bars;
    // A gain bar is known by its size of 12 by 2 alone; the sort below makes the result
    // independent of the order of painting.
    for (const auto& e : r.entries())
        if (e.kind == Recorder::Kind::fill && std::abs (e.bounds.getWidth() - 12.0f) < 0.01f
            && std::abs (e.bounds.getHeight() - 2.0f) < 0.01f)
            bars.push_back (e.bounds);
    std::sort (bars.begin(), bars.end(), [] (Rect a, Rect b) { return a.getY() < b.getY(); });
    return bars;
}

TEST (VcaFace, ItShowsTheGainItAppliesAndTracesWhatItPasses)
{
    using namespace vcaModule;
    test::ShownPatch shown;
    const auto vca = shown.patch.add (kind::vca);
    const auto lfo = shown.addLfo (200.0f);
    shown.patch.module (lfo).values[lfoModule::depth] = 0.4f;
    shown.patch.connect (lfo, lfoModule::mix, vca, left);
    auto& record = shown.patch.module (vca);
    record.values[gain] = 0.5f;
    record.values[gainUnit] = 0.0f;
    shown.start();
    shown.play (40);

    const auto& s = shown.snapshot (vca);
    ASSERT_EQ (s.moduleId, vca);
    const auto areas = vcaAreas();
    const auto accent = juce::Colour (findModuleDescriptor (kind::vca)->colour);
    const auto live = test::paintedFaceBody (record, s);
    const auto* text = live->findText ("50%");
    ASSERT_NE (text, nullptr) << live->describe();
    EXPECT_TRUE (areas.text.contains (text->bounds.getCentre()));
    // A sine of 0.4 at half gain: the trace of its output (a few samples to a point) peaks at 0.2.
    const auto underTrace = live->fillsOfColour (accent.withAlpha ((juce::uint8) 0x1a));
    // One fill must exist before [0] is read. A level is drawn upward from the middle line by
    // twice its value times 0.43 of the height, so a peak of 0.2 rises 0.172 of it.
    ASSERT_EQ (underTrace.size(), 1u);
    const auto* trace = underTrace[0];
    EXPECT_NEAR (trace->bounds.getHeight(), areas.trace.getHeight() * 2.0f * 0.2f * 0.43f, 0.3f);
    EXPECT_NEAR (trace->bounds.getBottom(), areas.trace.getCentreY(), 0.01f);
    EXPECT_FALSE (live->fillsOfColour (accent.withAlpha (0.4f)).empty()) << "the dot at the meter's middle";
    const auto bars = gainBars (*live);
    ASSERT_EQ (bars.size(), 2u);
    // Each bar moves out from the middle in proportion to the gain and would stop 3 short of the
    // meter's edge at gain 1, so a gain of 0.5 takes it half that way.
    const float reach = 0.5f * (areas.meter.getHeight() / 2.0f - 3.0f);
    EXPECT_NEAR (bars[0].getCentreY(), areas.meter.getCentreY() - reach, 0.01f);
    EXPECT_NEAR (bars[1].getCentreY(), areas.meter.getCentreY() + reach, 0.01f);

    // Stopped, it shows its Gain knob's value in decibels, the trace flat and the bars dim.
    record.values[gainUnit] = 1.0f;
    // The snapshot is the one painted live above, so what differs comes from the live flag and the
    // changed unit. The knob's 0.5 reads 20 * log10 (0.5) = -6.02 dB.
    const auto stopped = test::paintedFaceBody (record, s, false);
    EXPECT_NE (stopped->findText ("-6.02 dB"), nullptr) << stopped->describe();
    EXPECT_EQ (stopped->fillsOfColour (accent.withAlpha (0.8f)).size(), 0u);
    EXPECT_EQ (stopped->fillsOfColour (accent.withAlpha (0.25f)).size(), 2u);
    EXPECT_TRUE (stopped->fillsOfColour (accent.withAlpha (0.4f)).empty());
}

TEST (VcaFace, TracePointsFollowTheTraceBetweenItsLevels)
{
    std::array<float, 48> trace {};
    trace[10] = 0.25f;
    trace[11] = 0.5f;
    trace[47] = 2.0f;
    const Rect area (0.0f, 0.0f, 47.0f, 100.0f);
    struct Case
    {
        float x, expectedX, expectedY;
    };
    // 48 levels span a width of 47, so x equals the index. At 10.5 the level is the mean, 0.375,
    // and 0.375 * 2 * 43 = 32.25. The level of 2.0 stops at the full 43, and an x outside the area
    // is held to its nearest end.
    const Case cases[] = { { 10.0f, 10.0f, 50.0f - 21.5f },
                           { 10.5f, 10.5f, 50.0f - 32.25f },
                           { 11.0f, 11.0f, 50.0f - 43.0f },
                           { -3.0f, 0.0f, 50.0f },
                           { 60.0f, 47.0f, 50.0f - 43.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        const auto p = tracePointAt (area, trace, c.x);
        EXPECT_FLOAT_EQ (p.x, c.expectedX);
        EXPECT_FLOAT_EQ (p.y, c.expectedY);
    }
}

TEST (VcaFace, ItRepaintsTheTextTraceAndMeterOnlyWhenTheyChange)
{
    const auto vca = makeModuleRecord (kind::vca, 7, {});
    const auto areas = vcaAreas();
    RepaintContext live;
    live.live = live.wasLive = true;
    ModuleDisplaySnapshot still;
    still.moduleId = vca.id;
    still.progress = 1.0f;
    const auto rule = faceOf (kind::vca).addRepaintRegions;
    // The earlier snapshot is fixed to `still` here, which is why the playhead case at the end
    // calls the rule itself with `sounding` on both sides.
    const auto regions = [&] (const ModuleDisplaySnapshot& moved, const RepaintContext& c)
    {
        RepaintRegions out;
        rule (vca, still, moved, c, out);
        return std::vector<Rect> (out.areas.begin(), out.areas.begin() + out.count);
    };
    EXPECT_TRUE (regions (still, live).empty());
    auto moved = still;
    moved.historyB[20] = 0.3f;
    EXPECT_EQ (regions (moved, live), (std::vector<Rect> { areas.trace }));
    moved = still;
    moved.historyA[5] = 0.00005f;
    EXPECT_TRUE (regions (moved, live).empty()) << "too quiet to draw";
    moved = still;
    // The gain shown is carried by progress, so its text and its meter both go stale; the meter's
    // region has a margin of 1 around it.
    moved.progress = 0.5f;
    EXPECT_EQ (regions (moved, live), (std::vector<Rect> { areas.text, areas.meter.expanded (1.0f) }));
    // With sound passing, the playhead runs along the trace.
    auto sounding = still;
    sounding.peakLeft = 0.5f;
    moved = sounding;
    moved.position = 0.25f;
    RepaintRegions out;
    rule (vca, sounding, moved, live, out);
    ASSERT_EQ (out.count, 1);
    EXPECT_EQ (out.areas[0], areas.trace);
}
} // namespace
} // namespace nodewharf
