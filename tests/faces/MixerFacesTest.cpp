#include "faces/MixerFaces.h"

#include "document/DefaultPatches.h"
#include "faces/FaceRepaint.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
using Recorder = test::RecordingGraphicsContext;

const juce::Colour green { 0xFF91CDBB };

float fromDb (float db)
{
    return std::pow (10.0f, db / 20.0f);
}

TEST (MixerMeters, SegmentsLightOnePerSixDecibels)
{
    struct Case
    {
        float level;
        int segments;
    };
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
    a.channelMeters[2] = 0.4f;
    b.channelMeters[2] = 0.45f;
    rule (module, a, b, playing, out);
    EXPECT_EQ (out.count, 0) << "a level within its segment repaints nothing";
    b.channelMeters[2] = 0.1f;
    rule (module, a, b, playing, out);
    ASSERT_EQ (out.count, 1);
    EXPECT_EQ (out.areas[0], getMixerMeterAreaBounds (module, 1, false, false));
}
} // namespace
} // namespace nodewharf
