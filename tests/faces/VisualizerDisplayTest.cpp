/*
 * Checks the Visualizer's display in two ways: by pixels, from images in which the trace is found
 * by its brightness, and by structure, from recorded drawing calls and the paths that painting
 * leaves in VisualizerState. Signals come from an engine rig by way of playedSnapshot where timing
 * matters, and from hand-filled traces where exact values do. The same state can be passed to
 * several paints and then carries cached strokes over, so tests that compare independent pictures
 * give each paint a fresh one. The input mask has one bit per patched input, with A as the lowest.
 */
#include "faces/VisualizerDisplay.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "faces/FaceContext.h"
#include "faces/FaceRepaint.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SocketLayout.h"
#include "faces/support/PlayedSnapshot.h"
#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

/** Asked when a test runs: the face table it reads is set up with the other globals, in no set order. */
Rect displayArea()
{
    return getDisplayBounds (kind::visualizer);
}

// The image runs from the origin to 10 pixels past the display, so coordinates within displayArea
// can be used on it unchanged. Without a state nothing is kept between paints.
juce::Image paintedVisualizer (const ModuleRecord& module, const ModuleDisplaySnapshot& snapshot, int mask,
                               VisualizerState* state = nullptr)
{
    return test::paintImage (
        (int) displayArea().getRight() + 10, (int) displayArea().getBottom() + 10,
        [&] (juce::Graphics& g)
        { paintVisualizer (g, displayArea(), module, snapshot, true, mask, state, false, 2); });
}

/** The topmost row of each plot column where the trace of input A is drawn; -1 where it is not. */
std::vector<int> traceTops (const juce::Image& image, Rect plot)
{
    // Entry i belongs to column plot.getX() + 2 + i, so crests must be given that same first x.
    std::vector<int> tops;
    for (int x = (int) plot.getX() + 2; x < (int) plot.getRight() - 2; ++x)
    {
        int top = -1;
        // The scan stops at the first row whose green is above 0x90. Input A's default colour has
        // a green of 0xe5, so its line passes, while darker parts of the display must stay below
        // the limit.
        for (int y = (int) plot.getY(); y < (int) plot.getBottom() && top < 0; ++y)
            if (image.getPixelAt (x, y).getGreen() > 0x90)
                top = y;
        tops.push_back (top);
    }
    return tops;
}

/** The x of each crest of the trace: the middle of every run of columns drawn above row `above`. */
std::vector<float> crests (const std::vector<int>& tops, float firstX, float above)
{
    std::vector<float> xs;
    int runStart = -1;
    // Goes one step past the last column, where inRun is false, so that a run reaching the right
    // edge is closed and counted too. The index test comes first in inRun and keeps that step from
    // reading beyond the vector.
    for (int i = 0; i <= (int) tops.size(); ++i)
    {
        // Rows count downwards, so being above the limit means a smaller number; the test for >= 0
        // keeps columns without a trace, marked -1, from passing as very high ones.
        const bool inRun = i < (int) tops.size() && tops[(size_t) i] >= 0 && (float) tops[(size_t) i] < above;
        if (inRun && runStart < 0)
            runStart = i;
        if (! inRun && runStart >= 0)
        {
            // The run covers runStart to i - 1, both included. Columns 10 to 14 close at i = 15
            // and give 12, counted from firstX.
            xs.push_back (firstX + 0.5f * (float) (runStart + i - 1));
            runStart = -1;
        }
    }
    return xs;
}
} // namespace

TEST (VisualizerScope, ASinePlayedThroughTheEngineShowsItsPeriodAcrossTheTimeSpan)
{
    // 1 kHz into input A with a 4 ms span: four periods across the plot, the first starting at the trigger.
    test::EffectRig rig (kind::visualizer, 1000.0f);
    // Four milliseconds at 1 kHz hold four periods, hence the four crests expected below.
    rig.param (visualizerModule::span) = 4.0f;
    const auto played = test::playedSnapshot (rig, 12);
    ASSERT_TRUE (played.has_value());
    auto module = rig.patch.module (rig.effect);
    VisualizerState state;
    const auto image = paintedVisualizer (module, *played, 1, &state);
    const auto plot = displayArea().reduced (10.0f);
    // The limit lies 0.3 of the plot's height above the centre, under the crests at 0.42, so each
    // period gives one run of columns and the troughs give none.
    const auto xs =
        crests (traceTops (image, plot), plot.getX() + 2.0f, plot.getCentreY() - 0.3f * plot.getHeight());
    ASSERT_EQ (xs.size(), 4u);
    // A sine that starts at its rising zero has its crest a quarter of a period later, so crest c
    // is expected at c + 0.25 periods from the left edge.
    const float period = plot.getWidth() / 4.0f;
    for (size_t c = 0; c < xs.size(); ++c)
        EXPECT_NEAR (xs[c], plot.getX() + period * ((float) c + 0.25f), 4.0f) << c;
    // The crest of a full-scale sine swings 0.42 of the lane's height above its centre line.
    int top = 1 << 20;
    for (auto t : traceTops (image, plot))
        if (t >= 0)
            top = std::min (top, t);
    EXPECT_NEAR ((float) top, plot.getCentreY() - 0.42f * plot.getHeight(), 2.0f);

    // Drawn again from the same frame, the cached strokes give the same picture.
    EXPECT_EQ (test::differingPixels (paintedVisualizer (module, *played, 1, &state), image), 0);
}

TEST (VisualizerScope, LanesHintAndBadValues)
{
    auto module = makeModuleRecord (kind::visualizer, 4, {});
    ModuleDisplaySnapshot snapshot;
    snapshot.moduleId = module.id;
    // Input A silent but for a NaN and an infinity, input C at a steady 0.5.
    snapshot.traceA[10] = std::numeric_limits<float>::quiet_NaN();
    // Both bad values must be drawn as silence: the flat height checked below would not hold if
    // either got into the path.
    snapshot.traceA[20] = std::numeric_limits<float>::infinity();
    // Input C is read from the first 128 values of traceB, not from traceC.
    for (int p = 0; p < 128; ++p)
        snapshot.traceB[(size_t) p] = 0.5f;
    test::RecordingGraphicsContext recorder (900, 900);
    {
        juce::Graphics g (recorder);
        VisualizerState state;
        // The mask patches A and C but not B. Lanes go to patched inputs alone, so the plot is
        // split in two and B leaves no empty lane between them.
        paintVisualizer (g, displayArea(), module, snapshot, true, 0b101, &state, false, 2);
        const auto plot = displayArea().reduced (10.0f);
        // The paths of one input lie together, VisualizerState::layers of them, so input C, the
        // third, starts at 2 * layers.
        const auto a = state.tracePaths[0].getBounds(),
                   c = state.tracePaths[2 * VisualizerState::layers].getBounds();
        // Two lanes: A flat on the centre of the upper one, C 0.5 x 0.42 of a lane above the lower one's.
        EXPECT_NEAR (a.getY(), plot.getY() + plot.getHeight() / 4.0f, 0.01f);
        EXPECT_NEAR (a.getHeight(), 0.0f, 0.01f);
        EXPECT_NEAR (c.getY(), plot.getY() + (1.5f - 0.21f) * plot.getHeight() / 2.0f, 0.01f);
        EXPECT_NEAR (a.getWidth(), plot.getWidth(), 0.01f);
    }
    // With something patched the hint must be gone, even though input A is silent.
    EXPECT_TRUE (recorder.texts().empty());

    test::RecordingGraphicsContext unpatched (900, 900);
    {
        juce::Graphics g (unpatched);
        // An empty mask brings up the hint, here without a state, which may be null.
        paintVisualizer (g, displayArea(), module, snapshot, true, 0, nullptr, false, 2);
    }
    EXPECT_NE (unpatched.findText ("Patch audio or CV into inputs A-F"), nullptr) << unpatched.describe();
}

TEST (VisualizerScope, RepaintsOnlyWhileTheTracesMove)
{
    // The rule is taken from the face table, so this also checks that the Visualizer is registered
    // with one.
    const auto rule = faceOf (kind::visualizer).addRepaintRegions;
    ASSERT_NE (rule, nullptr);
    auto module = makeModuleRecord (kind::visualizer, 4, {});
    ModuleDisplaySnapshot before;
    before.moduleId = module.id;
    before.traceA[3] = 0.25f;
    auto after = before;
    RepaintContext live;
    // Live both before and now, so a change of that flag cannot be a reason to repaint and the
    // traces alone decide.
    live.live = live.wasLive = true;
    RepaintRegions still, moved;
    rule (module, before, after, live, still);
    EXPECT_EQ (still.count, 0) << "a stopped engine publishes the same traces: nothing repaints";
    // One changed point in one trace is enough to repaint, and the single region has to cover the
    // whole display.
    after.traceC[7] = 0.5f;
    rule (module, before, after, live, moved);
    ASSERT_EQ (moved.count, 1);
    EXPECT_TRUE (moved.areas[0].contains (displayArea()));
}

TEST (VisualizerInputDots, EachInputShowsItsTraceColourOverItsSocket)
{
    struct Case
    {
        const char* what;
        int palette;
        bool bypassed;
    };
    // The bypassed case uses another palette than the default, so dimming is checked on colours
    // that also depend on the setting.
    const Case cases[] = { { "default", 0, false }, { "ice", 3, false }, { "bypassed", 1, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto module = makeModuleRecord (kind::visualizer, 4, {});
        module.values[visualizerModule::palette] = (float) c.palette;
        module.bypassed = c.bypassed;
        test::RecordingGraphicsContext recorder (900, 900);
        {
            juce::Graphics g (recorder);
            paintVisualizerInputDots (g, module);
        }
        const auto layout = getSocketLayout (module);
        // The dots sit in one row, 12 units above the bottom of the panel's content; their x comes
        // from the sockets, so they must follow when the layout moves.
        const float y =
            getPanelContentHeight (kind::visualizer, false, getModuleSize (module).height) - 12.0f;
        for (int i = 0; i < visualizerModule::channelCount; ++i)
        {
            SCOPED_TRACE (i);
            auto colour = getVisualizerInputColour (i, c.palette);
            // Bypassing dims the dots to 0.4 of their alpha. The search is by exact colour, so the
            // expected colour has to be dimmed the same way.
            if (c.bypassed)
                colour = colour.withMultipliedAlpha (0.4f);
            const auto dots = recorder.fillsOfColour (colour);
            // One dot per colour also means that no two inputs may share a colour within a
            // palette, since a shared one would be found twice.
            ASSERT_EQ (dots.size(), 1u);
            EXPECT_NEAR (
                dots.front()->bounds.getCentreX(),
                getSocketBoundsInRow (layout, visualizerModule::channelInput (i), false).getCentreX(), 0.01f);
            EXPECT_NEAR (dots.front()->bounds.getCentreY(), y, 0.01f);
            EXPECT_NEAR (dots.front()->bounds.getWidth(), 7.0f, 0.01f);
        }
    }
    // The palettes: the default's fixed colours, the others a turn of hue from their own start.
    EXPECT_EQ (getVisualizerInputColour (0, 0), juce::Colour (0xff80e5cf));
    EXPECT_EQ (getVisualizerInputColour (5, 0), juce::Colour (0xff70b6ff));
    // The four floats are hue, saturation, brightness and alpha, each from 0 to 1.
    EXPECT_EQ (getVisualizerInputColour (0, 3), juce::Colour (0.54f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ (getVisualizerInputColour (3, 2), juce::Colour (0.52f, 0.72f, 1.0f, 1.0f));

    // A minimized module must get no dots at all.
    auto minimized = makeModuleRecord (kind::visualizer, 4, {});
    minimized.minimized = true;
    test::RecordingGraphicsContext none (900, 900);
    {
        juce::Graphics g (none);
        paintVisualizerInputDots (g, minimized);
    }
    EXPECT_TRUE (none.fills().empty());
}
TEST (VisualizerHint, WithNothingPatchedTheLabelModeChoosesTheWords)
{
    struct Case
    {
        const char* what;
        int labelMode;
        float mode, style;
        const char* text;
    };
    // Label mode 1 asks for the descriptive words and 2 for the hardware ones. The choice must
    // hold in each display mode listed, since the hint is painted over different backgrounds.
    const Case cases[] = {
        { "descriptive scope", 1, 0.0f, 0.0f, "Patch a signal into inputs A-F" },
        { "hardware scope", 2, 0.0f, 0.0f, "Patch audio or CV into inputs A-F" },
        { "descriptive particles", 1, 9.0f, 0.0f, "Patch a signal into inputs A-F" },
        { "hardware dot matrix", 2, 4.0f, 1.0f, "Patch audio or CV into inputs A-F" },
        { "descriptive dot matrix", 1, 4.0f, 1.0f, "Patch a signal into inputs A-F" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto module = makeModuleRecord (kind::visualizer, 4, {});
        module.values[visualizerModule::mode] = c.mode;
        module.values[visualizerModule::spectrumStyle] = c.style;
        test::RecordingGraphicsContext recorder (900, 900);
        {
            // Through the face, as the canvas paints it with its label mode.
            juce::Graphics g (recorder);
            // The empty snapshot stands for a module with nothing patched, and the face works out
            // from it that the hint is due.
            FaceContext face { module, emptyModuleDisplaySnapshot(), true };
            face.labelMode = c.labelMode;
            faceOf (kind::visualizer).paintBody (g, face);
        }
        const auto* hint = recorder.findText (c.text);
        ASSERT_NE (hint, nullptr) << recorder.describe();
        EXPECT_LT (hint->bounds.getCentre().getDistanceFrom (displayArea().getCentre()), 2.0f);
        // Counts all texts, the hint included. In most of these cases it stands alone; in mode 4
        // the spectrum writes labels of its own, which makes four with the dot matrix style.
        EXPECT_EQ (recorder.texts().size(), c.mode == 4.0f ? (c.style == 1.0f ? 4u : 9u) : 1u);
    }
}

TEST (VisualizerDisplay, ABypassedVisualizerIsDrawnAsNotLive)
{
    test::EffectRig rig (kind::visualizer, 1000.0f);
    const auto played = test::playedSnapshot (rig, 12);
    ASSERT_TRUE (played.has_value());
    for (const float mode : { 0.0f, 1.0f, 3.0f, 8.0f })
    {
        SCOPED_TRACE (mode);
        auto module = rig.patch.module (rig.effect);
        module.values[visualizerModule::mode] = mode;
        // Each call starts from a fresh state, so the pictures differ by the module and the live
        // flag and not by what an earlier paint kept.
        const auto paint = [&] (const ModuleRecord& m, bool live)
        {
            VisualizerState state;
            return test::paintImage (
                (int) displayArea().getRight() + 10, (int) displayArea().getBottom() + 10,
                [&] (juce::Graphics& g)
                { paintVisualizer (g, displayArea(), m, *played, live, 1, &state, false, 1); });
        };
        const auto stopped = paint (module, false);
        // Shows first that the live flag changes the picture in this mode; without that, the
        // equality below would prove nothing.
        EXPECT_GT (test::differingPixels (paint (module, true), stopped), 0);
        module.bypassed = true;
        // Painted with live set to true, yet the bypassed module must match the stopped picture
        // exactly.
        EXPECT_EQ (test::differingPixels (paint (module, true), stopped), 0);
    }
}

TEST (VisualizerDisplay, TheGlowImageFadesFromAWhiteCentre)
{
    const auto& image = getVisualizerGlowImage();
    ASSERT_EQ (image.getWidth(), 48);
    ASSERT_EQ (image.getHeight(), 48);
    // Compares addresses, not contents: both calls must return the same image object.
    EXPECT_EQ (&image, &getVisualizerGlowImage()) << "made once";
    struct Case
    {
        float radius;
        int alpha;
    };
    for (const auto c : { Case { 0.0f, 255 }, Case { 0.45f, 168 }, Case { 0.75f, 61 }, Case { 1.0f, 0 } })
    {
        SCOPED_TRACE (c.radius);
        // The centre is column 24 and the radius 24 pixels. A radius of 0.75 reads column 42; 1.0
        // would read column 48, outside the image, so the offset is capped at 23.
        const auto pixel = image.getPixelAt (24 + std::min (juce::roundToInt (24.0f * c.radius), 23), 24);
        // The tolerance covers rounding to whole pixels, and the capped column 47, which lies just
        // inside the edge.
        EXPECT_NEAR (pixel.getAlpha(), c.alpha, 12);
    }
}
TEST (VisualizerEconomy, RenderQualityZeroDrawsLessAndRoutesTheMovingModesThroughTheScratchImage)
{
    struct Case
    {
        const char* what;
        float mode, scale;
        bool throughScratch;
        int layers;
    };
    // The tunnel and the particles are expected to go through the scratch image on a display of
    // scale 2, while terrain draws directly at either scale. Particles draw no trace paths, hence
    // 0 layers.
    const Case cases[] = {
        { "terrain on a plain display", 3.0f, 1.0f, false, 3 },
        { "terrain on a dense display", 3.0f, 2.0f, false, 3 },
        { "aurora on a plain display", 6.0f, 1.0f, false, 3 },
        { "tunnel on a dense display", 7.0f, 2.0f, true, 3 },
        { "particles on a dense display", 9.0f, 2.0f, true, 0 },
    };
    test::EffectRig rig (kind::visualizer, 220.0f);
    const auto played = test::playedSnapshot (rig, 12);
    ASSERT_TRUE (played.has_value());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto module = rig.patch.module (rig.effect);
        module.values[visualizerModule::mode] = c.mode;
        module.values[visualizerModule::detail] = 12.0f;
        VisualizerState state;
        // Passing this image is what asks for the economy drawing; the paint at the end of the
        // test passes nullptr instead and gets full quality.
        juce::Image scratch;
        const auto area = displayArea();
        // The recorder is sized in device pixels, so the area is multiplied by the scale before
        // the margin is added.
        test::RecordingGraphicsContext recorder ((int) (area.getRight() * c.scale) + 20,
                                                 (int) (area.getBottom() * c.scale) + 20);
        {
            juce::Graphics g (recorder);
            g.addTransform (juce::AffineTransform::scale (c.scale));
            paintVisualizerFace (g, area, module, *played, true, 1, &state, &scratch, 1);
        }
        // An image that was never allocated is invalid, so this tells whether the scratch was
        // used.
        EXPECT_EQ (scratch.isValid(), c.throughScratch);
        if (c.throughScratch)
        {
            // One unit more on each side than the display, and in units before scaling: at scale 2
            // the scratch holds a quarter of the device's pixels and is enlarged when it is drawn.
            const auto expected =
                Rect (area.getX() - 1.0f, area.getY() - 1.0f, area.getWidth() + 2.0f, area.getHeight() + 2.0f)
                    .getSmallestIntegerContainer();
            EXPECT_EQ (scratch.getBounds(), expected.withZeroOrigin());
            EXPECT_EQ (recorder.ofKind (test::RecordingGraphicsContext::Kind::image).size(), 1u);
        }
        int layers = 0;
        // Counts the non-empty paths of input A. The detail of 12 would ask for more, but the
        // economy holds it to three.
        for (int j = 0; j < VisualizerState::layers; ++j)
            layers += state.tracePaths[(size_t) j].isEmpty() ? 0 : 1;
        EXPECT_EQ (layers, c.layers);
        for (const auto& soft : state.softStrokes)
            EXPECT_TRUE (soft.isEmpty());
        EXPECT_LE (state.particleCounts[0], 56);
        // The same detail gives 152 particles at full quality, as checked below, and 56 here.
        EXPECT_EQ (state.particleCounts[0], c.mode == 9.0f ? 56 : 0);
        EXPECT_TRUE (state.trailPaths[0].isEmpty());
        EXPECT_FALSE (state.particleSprites[0].isValid());
    }

    // At full quality the same Particles keep every particle, their trails and sprites.
    auto module = rig.patch.module (rig.effect);
    module.values[visualizerModule::mode] = 9.0f;
    module.values[visualizerModule::detail] = 12.0f;
    VisualizerState state;
    // The picture itself is not needed; painting fills the state, which is then examined.
    test::paintImage (
        600, 600,
        [&] (juce::Graphics& g)
        { paintVisualizerFace (g, displayArea(), module, *played, true, 1, &state, nullptr, 1); });
    EXPECT_EQ (state.particleCounts[0], 152);
    EXPECT_FALSE (state.trailPaths[0].isEmpty());
    EXPECT_TRUE (state.particleSprites[0].isValid());
}
} // namespace nodewharf
