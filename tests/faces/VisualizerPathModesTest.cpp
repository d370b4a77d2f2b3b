/*
 * Checks the geometry of the modes that draw paths, mostly from the points left in VisualizerState
 * after a paint and not from the picture. SteadyVisualizer holds input A at a constant value,
 * which turns each curve into a plain shape whose position can be worked out by hand. Its state
 * lives on from paint to paint, and the terrain test relies on that to build up past frames.
 * Pixels are compared where the question is whether something is lit or moves at all.
 */
#include "faces/VisualizerPathModes.h"

#include "document/DefaultPatches.h"
#include "faces/support/PlayingVisualizer.h"

#include <cmath>
#include <functional>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

constexpr int tracePoints = VisualizerState::points;

/** A Visualizer in mode `mode` with `detail`, its input A steady at `value`. */
struct SteadyVisualizer
{
    SteadyVisualizer (int mode, float detail = 6.0f)
    {
        module.values[visualizerModule::mode] = (float) mode;
        module.values[visualizerModule::detail] = detail;
        snapshot.moduleId = module.id;
    }

    // Sets the part of traceA that input A is read from. Without a call the input stays silent, as
    // the layer shapes test needs.
    void set (float value)
    {
        for (int p = 0; p < tracePoints; ++p)
            snapshot.traceA[(size_t) p] = value;
    }

    void paint()
    {
        // The image is dropped; the paths and the history left in the state are what the tests
        // read. Each call counts as one more frame.
        test::paintImage (600, 600,
                          [&] (juce::Graphics& g) {
                              paintVisualizer (g, test::PlayingVisualizer::bounds(), module, snapshot, true,
                                               1, &state, false, 1);
                          });
    }

    // An input has room for a fixed number of layers, and those a mode does not draw stay empty.
    // Input A's come first in tracePaths.
    int drawnLayers() const
    {
        int count = 0;
        for (int j = 0; j < VisualizerState::layers; ++j)
            count += state.tracePaths[(size_t) j].isEmpty() ? 0 : 1;
        return count;
    }

    std::vector<Point> pointsOf (int layer) const
    {
        std::vector<Point> out;
        // For the start of a path and for straight lines, x1 and y1 are the point reached; for a
        // curve they would be a control point.
        for (juce::Path::Iterator it (state.tracePaths[(size_t) layer]); it.next();)
            out.push_back ({ it.x1, it.y1 });
        return out;
    }

    ModuleRecord module = makeModuleRecord (kind::visualizer, 4, {});
    ModuleDisplaySnapshot snapshot;
    VisualizerState state;
};

// Looks in a box of 5 by 5 pixels, so that rounding and the softened edge of a line do not decide
// the result.
bool litNear (const juce::Image& image, Point at, juce::Colour colour)
{
    return test::countPixels (image, Rect (5.0f, 5.0f).withCentre (at).toNearestInt(),
                              [&] (juce::Colour c) { return test::isNear (c, colour, 60); })
           > 0;
}
} // namespace

TEST (VisualizerOrbit, ASingleSineDrawnAgainstItselfAQuarterTraceLaterIsACircle)
{
    // Outside the Scope a 4 ms span is 127 steps of the trace, so 750 x 127 / 128 Hz repeats every 128 / 3
    // points: 32 points later is three quarters of a period, and over the 96 points drawn a full-scale sine
    // runs round a circle of 0.7 of the orbit's radius more than twice.
    test::PlayingVisualizer viz (750.0f * 127.0f / 128.0f);
    viz.param (visualizerModule::span) = 4.0f;
    viz.param (visualizerModule::mode) = 1.0f;
    viz.play (1);
    const auto image = viz.paint();
    const auto plot = getVisualizerPlot (1, viz.bounds());
    // The radius of the whole circle, so its bounds are 2 r wide and high, and each is checked to
    // within 0.06 r.
    const float r = 0.7f * plot.radius;

    const auto path = viz.state.tracePaths[0].getBounds();
    EXPECT_NEAR (path.getWidth(), 2.0f * r, 0.06f * r);
    EXPECT_NEAR (path.getHeight(), 2.0f * r, 0.06f * r);
    EXPECT_NEAR (path.getCentreX(), plot.centre.x, 0.06f * r);
    EXPECT_NEAR (path.getCentreY(), plot.centre.y, 0.06f * r);

    const auto colour = getVisualizerInputColour (0, 0);
    // Twelve directions, 30 degrees apart. The line must be lit at r and dark at half of r, which
    // a filled disc or a flattened loop would not satisfy.
    for (int step = 0; step < 12; ++step)
    {
        SCOPED_TRACE (step);
        const float a = juce::MathConstants<float>::twoPi * (float) step / 12.0f;
        EXPECT_TRUE (litNear (image, plot.centre + Point (std::cos (a), std::sin (a)) * r, colour));
        EXPECT_FALSE (litNear (image, plot.centre + Point (std::cos (a), std::sin (a)) * (0.5f * r), colour));
    }
}

TEST (VisualizerPathModes, EachModeDrawsItsLayersInItsShape)
{
    // Input A silent: every mode's geometry without the signal's swing.
    const auto plot = getVisualizerPlot (0, test::PlayingVisualizer::bounds());
    const auto& a = plot.area;
    // Distances are taken as shares of the plot's width and height, so an ellipse fitted to the
    // plot has one value all the way round, and 0.5 is the plot's edge.
    const auto radial = [&] (Point p)
    { return std::hypot ((p.x - plot.centre.x) / a.getWidth(), (p.y - plot.centre.y) / a.getHeight()); };
    struct Case
    {
        const char* what;
        int mode;
        float detail;
        int layers;
        std::function<void (const SteadyVisualizer&)> check;
    };
    const Case cases[] = {
        { "kaleidoscope: one arc per layer at a fixed radius", 2, 5.0f, 5,
          [&] (const SteadyVisualizer& v)
          {
              // Each point of the arc must have the same value, (0.19 + 0.42) * 0.48 = 0.2928,
              // since silence adds no swing.
              for (const auto p : v.pointsOf (3))
                  EXPECT_NEAR (radial (p), (0.5f * 0.38f + 0.42f) * 0.48f, 1.0e-3f);
          } },
        { "terrain: twelve ridges stepping down the plot", 3, 6.0f, 12,
          [&] (const SteadyVisualizer& v)
          {
              // Ridge 0 lies at 0.16 of the plot's height and ridge 11 at 11 / 12 * 0.75 + 0.16,
              // about 0.85.
              for (int j = 0; j < 12; ++j)
                  EXPECT_NEAR (v.pointsOf (j).front().y,
                               a.getY() + a.getHeight() * ((float) j / 12.0f * 0.75f + 0.16f), 1.0e-3f)
                      << j;
          } },
        { "aurora: a curtain per 90 units of width", 6, 6.0f,
          juce::jlimit (3, 6, (int) (a.getWidth() / 90.0f)),
          [&] (const SteadyVisualizer& v)
          {
              // The curtains number one per 90 units but from 3 to 6, so a plot 400 wide has 4.
              // Each must reach both sides of the plot; the first stands for them here.
              const auto points = v.pointsOf (0);
              EXPECT_NEAR (points.front().x, a.getX(), 1.0e-3f);
              EXPECT_NEAR (points.back().x, a.getRight(), 1.0e-3f);
          } },
        { "tunnel: twelve rings, deeper ones wider", 7, 6.0f, 12,
          [&] (const SteadyVisualizer& v)
          {
              // Ring j has the share j / 12 of 0.48, so ring 6 lies at 0.24. One point per ring is
              // enough to show the order.
              for (int j = 1; j < 12; ++j)
                  EXPECT_NEAR (radial (v.pointsOf (j)[40]), (float) j / 12.0f * 0.48f, 1.0e-3f) << j;
          } },
        { "flower: as many petals as its detail", 8, 5.0f, juce::jlimit (3, 6, (int) (a.getWidth() / 90.0f)),
          [&] (const SteadyVisualizer& v)
          {
              const auto points = v.pointsOf (0);
              int crests = 0;
              // A crest is a rise followed by no further rise, so a flat top of equal points
              // counts once. The first and last points lack a neighbour and are left out.
              for (size_t p = 1; p + 1 < points.size(); ++p)
                  crests += radial (points[p]) > radial (points[p - 1])
                                    && radial (points[p]) >= radial (points[p + 1])
                                ? 1
                                : 0;
              EXPECT_EQ (crests, 5);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SteadyVisualizer v (c.mode, c.detail);
        v.paint();
        EXPECT_EQ (v.drawnLayers(), c.layers);
        c.check (v);
    }
}

TEST (VisualizerTerrain, RidgesGoBackTwoFramesEachAndRepeatTheOldestKept)
{
    const auto& a = getVisualizerPlot (3, test::PlayingVisualizer::bounds()).area;
    // Turns a ridge's height back into the value it shows. The value lifts the ridge by 0.13 of
    // the plot's height: on ridge 0, a value of 0.5 puts the line at 0.16 - 0.065 = 0.095, and
    // (0.16 - 0.095) / 0.13 gives 0.5 again.
    const auto ridgeValue = [&] (const SteadyVisualizer& v, int j)
    {
        const float base = (float) j / 12.0f * 0.75f + 0.16f;
        return (base - (v.pointsOf (j).front().y - a.getY()) / a.getHeight()) / 0.13f;
    };

    // Held from its first frame, nothing is kept: every ridge draws the frame itself.
    SteadyVisualizer first (3);
    first.module.values[visualizerModule::hold] = 1.0f;
    first.set (0.5f);
    first.paint();
    // Must be zero for the loop below to test the case without any past frames.
    ASSERT_EQ (first.state.historyCount, 0);
    for (int j = 0; j < 12; ++j)
        EXPECT_NEAR (ridgeValue (first, j), 0.5f, 1.0e-3f) << j;

    // Frames 0.1 .. 0.5, the first a new set of inputs, so not counted: ridge j shows the frame 2j back, the
    // oldest counted once it runs out.
    SteadyVisualizer kept (3);
    for (int f = 1; f <= 5; ++f)
    {
        kept.set (0.1f * (float) f);
        kept.paint();
    }
    // Five frames were painted and four counted, those with 0.2 to 0.5.
    EXPECT_EQ (kept.state.historyCount, 4);
    // Ridge 1 goes back two frames, to 0.3. Ridge 2 would go back four, to 0.1, but that frame was
    // not counted, so it and the ridges after it repeat 0.2.
    const float expected[] = { 0.5f, 0.3f, 0.2f, 0.2f, 0.2f };
    for (int j = 0; j < 5; ++j)
        EXPECT_NEAR (ridgeValue (kept, j), expected[j], 1.0e-3f) << j;
}

TEST (VisualizerPathModes, AnimatedModesMoveWithThePhaseAndOrbitDoesNot)
{
    struct Case
    {
        const char* what;
        int mode;
        bool moves;
    };
    const Case cases[] = { { "orbit", 1, false }, { "kaleidoscope", 2, true }, { "aurora", 6, true },
                           { "tunnel", 7, true }, { "flower", 8, true },       { "particles", 9, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SteadyVisualizer v (c.mode);
        v.set (0.4f);
        // One point departs from the steady value, so the trace is not a plain constant.
        v.snapshot.traceA[7] = -0.3f;
        const auto paint = [&]
        {
            return test::paintImage (600, 600,
                                     [&] (juce::Graphics& g)
                                     {
                                         paintVisualizer (g, test::PlayingVisualizer::bounds(), v.module,
                                                          v.snapshot, true, 1, &v.state, false, 1);
                                     });
        };
        const auto before = paint();
        // Changed by hand between two paints of the same snapshot. The orbit must come out
        // identical pixel for pixel, while the other modes must show some difference.
        v.state.phase += 0.75;
        EXPECT_EQ (test::differingPixels (before, paint()) > 0, c.moves);
    }
}
} // namespace nodewharf
