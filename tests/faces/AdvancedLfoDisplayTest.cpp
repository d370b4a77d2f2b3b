/*
 * Checks the advanced LFO's face in three ways: by painting it into a recording graphics context
 * and reading the fills back, by building the curve path directly, and by hit testing the loop
 * handles. Painted runs the painter once in its constructor, and playheadDots and fillsOfColour
 * then pick shapes out of the recorder by colour and size. Heights share one scale: level 0 lies
 * 55 below the top of the drawing area and one unit of level is 49.5, so level 1 is at 5.5 and
 * level -1 at 104.5. The last test plays the module through the engine and compares the painted
 * dot with the sound.
 */
#include "faces/AdvancedLfoDisplay.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "document/DefaultPatches.h"
#include "document/ShapeTable.h"
#include "faces/model/DisplayAreas.h"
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

// Shades are looked up by this exact colour, alpha included, so it has to follow the colour the
// painter uses.
const juce::Colour loopShade { 0xB8090A0D };

/** The playhead dots: white fills 5 across, with their alpha bytes. */
std::vector<std::pair<juce::Point<float>, int>> playheadDots (const Recorder& r)
{
    // Forcing the alpha to opaque before comparing matches white at any strength, so bright and
    // dim dots are both found. Dots keep the order in which they were painted, and positions and
    // alphas are copied, so the result outlives the recorder.
    std::vector<std::pair<juce::Point<float>, int>> dots;
    for (const auto* e : r.fills())
        if (e->colour.withAlpha ((juce::uint8) 255) == juce::Colours::white
            && std::abs (e->bounds.getWidth() - 5.0f) < 0.01f)
            dots.push_back ({ e->bounds.getCentre(), e->colour.getAlpha() });
    return dots;
}

// One painting of the face, finished when the constructor returns. By default it gets the empty
// snapshot, which stands for a module without live data.
struct Painted
{
    Painted (const ModuleRecord& module, const ModuleDisplaySnapshot& s = emptyModuleDisplaySnapshot(),
             uint32_t patched = 0, bool drawn = false)
    {
        juce::Graphics g (recorder);
        paintAdvancedLfoFace (g, module, s, nullptr, patched, drawn);
    }

    Recorder recorder { 700, 400 };
};

TEST (AdvancedLfoDisplay, AFreshModuleDrawsOneSinePeriodWithoutShade)
{
    const auto module = makeModuleRecord (kind::advancedLfo, 3, {});
    const Painted painted (module);
    for (const auto* shade : painted.recorder.fillsOfColour (loopShade))
        EXPECT_TRUE (shade->bounds.isEmpty()) << "a loop over the whole curve shades nothing";

    // The path is built without painting, so its bounds carry no stroke thickness and can be held
    // to the level scale directly.
    AdvancedLfoDisplay display;
    const auto a = getAdvancedLfoDrawBounds();
    display.updatePath (module.lfoPoints, a, 1.0f, 1.0f, 0.0f);
    const auto bounds = display.curvePath.getBounds();
    EXPECT_NEAR (bounds.getY(), a.getY() + 55.0f - 49.5f, 0.05f);
    EXPECT_NEAR (bounds.getBottom(), a.getY() + 55.0f + 49.5f, 0.05f);
    EXPECT_NEAR (bounds.getWidth(), a.getWidth(), 0.01f);
}

/** The points of a path, in order. */
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> out;
    // Reads x1 and y1, which are the end point of a move or a line but a control point of a curve
    // segment, so this suits paths made of straight lines.
    for (juce::Path::Iterator i (path); i.next();)
        out.push_back ({ i.x1, i.y1 });
    return out;
}

TEST (AdvancedLfoDisplay, AnOffsetCutsTheCurveAtExactCorners)
{
    const auto module = makeModuleRecord (kind::advancedLfo, 3, {});
    const auto a = getAdvancedLfoDrawBounds();
    const auto top = a.getY() + 55.0f - 49.5f;
    struct Case
    {
        const char* what;
        float offset;
        size_t points;
    };
    // The curve has 128 stored points. Raised by 0.5, a full sine passes level 1 where the sine
    // itself is above 0.5, which adds one corner on the way up and one on the way down: 128 + 2 =
    // 130.
    const Case cases[] = { { "no offset inserts no corner", 0.0f, 128u },
                           { "0.5 meets the upper limit twice", 0.5f, 130u } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        AdvancedLfoDisplay display;
        display.updatePath (module.lfoPoints, a, 1.0f, 1.0f, c.offset);
        const auto points = pointsOf (display.curvePath);
        EXPECT_EQ (points.size(), c.points);
        if (c.offset == 0.0f)
            continue;
        // Each corner lies on the limit where sin (2 pi x) = 0.5: a flat top between them.
        const auto step = a.getWidth() / 127.0f;
        // sin (2 pi x) is 0.5 at 30 and 150 degrees, so x is 1/12 and 5/12 of the width; 127 steps
        // make up that width.
        const float corners[] = { a.getX() + 127.0f * step / 12.0f, a.getX() + 127.0f * step * 5.0f / 12.0f };
        int found = 0;
        // The tight y tolerance takes only points on the limit itself, while x may be off by a
        // little over half a pixel.
        for (const auto& p : points)
            for (const auto x : corners)
                if (std::abs (p.y - top) < 0.001f && std::abs (p.x - x) < 0.6f)
                    ++found;
        EXPECT_EQ (found, 2);
    }
}

TEST (AdvancedLfoDisplay, LoopHandlesAnswerNearTheirLines)
{
    auto module = makeModuleRecord (kind::advancedLfo, 3, {});
    const auto a = getAdvancedLfoDrawBounds();
    // Index 0 lies on the left edge and 127 on the right, so 127 gaps span the width.
    const auto xOf = [&a] (int i) { return a.getX() + (float) i * a.getWidth() / 127.0f; };
    module.lfoLoopStart = 60;
    module.lfoLoopEnd = 62;
    const auto middle = (xOf (60) + xOf (62)) / 2.0f;
    struct Case
    {
        const char* what;
        int start, end;
        juce::Point<float> at;
        // 0 for no handle, 1 for the loop start, 2 for the loop end.
        int handle;
    };
    const Case cases[] = {
        { "a point exactly between both picks the start", 60, 62, { middle, a.getY() + 4.0f }, 1 },
        { "nearer the end", 60, 62, { xOf (62) - 0.5f, a.getY() + 4.0f }, 2 },
        { "6 left of the area reaches index 0", 0, 127, { a.getX() - 6.0f, a.getY() + 4.0f }, 1 },
        { "below the strip", 0, 127, { a.getX(), a.getY() + 15.0f }, 0 },
        { "more than 7 away", 0, 127, { a.getX() + 7.5f, a.getY() + 4.0f }, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        module.lfoLoopStart = c.start;
        module.lfoLoopEnd = c.end;
        EXPECT_EQ (hitTestAdvancedLfoArea (module, c.at), c.handle);
    }
}

TEST (AdvancedLfoDisplay, VoicesShowTheirPlayheadsByTheirGates)
{
    const auto module = makeModuleRecord (kind::advancedLfo, 3, {});
    ModuleDisplaySnapshot s;
    s.moduleId = module.id;
    s.voiceCount = 3;
    // 3 is a held voice, 0 an idle one and 1 a released one. The idle voice in the middle is
    // skipped, so the second dot belongs to the third voice.
    s.voiceState = { 3, 0, 1 };
    s.voicePosition = { 0.25f, 0.5f, 0.75f };
    s.voiceValue = { 0.5f, 0.0f, -1.0f };
    const Painted painted (module, s);
    const auto dots = playheadDots (painted.recorder);
    ASSERT_EQ (dots.size(), 2u) << "an idle voice shows no playhead";
    const auto a = getAdvancedLfoDrawBounds();
    EXPECT_EQ (dots[0].second, 242) << "a held voice is bright";
    EXPECT_NEAR (dots[0].first.x, a.getX() + 0.25f * a.getWidth(), 0.01f);
    const auto amount = module.values[advancedLfoModule::amount];
    // The snapshot's voice value comes before the amount, so the expected height scales it: at an
    // amount of 1, a value of 0.5 stands 24.75 above the centre.
    EXPECT_NEAR (dots[0].first.y, a.getY() + 55.0f - amount * 0.5f * 49.5f, 0.01f);
    EXPECT_EQ (dots[1].second, 89) << "a released voice is dim";

    EXPECT_TRUE (playheadDots (Painted (module).recorder).empty()) << "no live data, no playhead";
}

TEST (AdvancedLfoDisplay, TheRandomPresetShowsTheEngineCurveWhileLive)
{
    auto module = makeModuleRecord (kind::advancedLfo, 3, {});
    module.lfoPreset = (int) shape::randomSteps;
    module.values[advancedLfoModule::amount] = 1.0f;
    ModuleDisplaySnapshot s;
    s.moduleId = module.id;
    // No voice is playing, so the curve has to come from the snapshot's own curve and not from a
    // voice.
    s.voiceCount = 0;
    s.curve.fill (1.0f);
    const auto a = getAdvancedLfoDrawBounds();
    // The curve's stroke is found by its colour, so this must be derived from the catalogue colour
    // just as the painter does it.
    const auto c = juce::Colour (findModuleDescriptor (kind::advancedLfo)->colour).brighter (0.18f);
    const auto strokeOf = [&c] (const Painted& p)
    {
        const auto strokes = p.recorder.fillsOfColour (c);
        return strokes.empty() ? Rect() : strokes.front()->bounds;
    };
    const auto engineCurve = strokeOf (Painted (module, s));
    // The stroke is 1.6 thick and centred on the line, so its top edge is 0.8 above level 1. The
    // stored sine would instead span 99 plus the stroke, which is why a height over 90 tells the
    // two apart.
    EXPECT_NEAR (engineCurve.getY(), a.getY() + 55.0f - 49.5f - 0.8f, 0.05f)
        << "the engine's flat curve at 1";
    EXPECT_NEAR (engineCurve.getHeight(), 1.6f, 0.05f);
    EXPECT_GT (strokeOf (Painted (module)).getHeight(), 90.0f)
        << "with only the empty snapshot, the stored sine";
}

TEST (AdvancedLfoDisplay, ThePlayheadLiesOnTheSoundPlayed)
{
    // A slow LFO through the engine: the dot stands at the output level, where the phase lies on the curve.
    test::EffectRig rig (kind::advancedLfo, 0.0f);
    // These write to the patch only, so they have to be set before the engine compiles it. The LFO
    // then swings between -0.7 and 0.9, inside the limits, so no clipping hides a wrong height.
    rig.param (advancedLfoModule::rate) = 0.7f;
    rig.param (advancedLfoModule::amount) = 0.8f;
    rig.param (advancedLfoModule::offset) = 0.1f;
    const auto found = test::playedSnapshot (rig, 20);
    ASSERT_TRUE (found.has_value());
    const auto& module = rig.patch.module (rig.effect);
    // Read after the playing is done, as it returns what the last rendered sample left at the
    // output.
    const auto out = rig.value (rig.effect, advancedLfoModule::mix);
    const Painted painted (module, *found);
    const auto dots = playheadDots (painted.recorder);
    ASSERT_EQ (dots.size(), 1u);
    const auto a = getAdvancedLfoDrawBounds();
    EXPECT_NEAR (dots[0].first.y, a.getY() + 55.0f - out * 49.5f, 0.6f);
    // About 10240 samples at 0.7 Hz and 48 kHz: the phase is 0.149 of the whole curve.
    const auto phase = std::fmod (20.0 * 512.0 * 0.7 / 48000.0, 1.0);
    EXPECT_NEAR (dots[0].first.x, a.getX() + a.getWidth() * (float) phase, 0.02f * a.getWidth());
    // Works out the height from the formula alone, independent of the engine's output: sin (2 pi
    // 0.149) is about 0.81, times 0.8 plus 0.1 gives about 0.75, or some 37 above the centre.
    const auto curveY =
        a.getY() + 55.0f
        - (0.8f * std::sin (2.0f * juce::MathConstants<float>::pi * (float) phase) + 0.1f) * 49.5f;
    EXPECT_NEAR (dots[0].first.y, curveY, 1.5f);
}
} // namespace
} // namespace nodewharf
