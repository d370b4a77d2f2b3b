/*
 * Checks the geometry and live values of the pad, motion, tilt and CV shaper faces. Values are
 * mapped to places on a face and, for the pad and the shaper, points are mapped back to values,
 * with y growing downwards on screen and upwards in value. The motion tests read six sensor values
 * from a snapshot or the module and measure the silhouette and bars painted from them. Expected
 * coordinates are written out as numbers, so a changed margin or size in a layout shows up here.
 */
#include "faces/ControllerFaces.h"

#include "catalogue/entries/PadsMotionIndexes.h"
#include "document/DefaultPatches.h"
#include "document/RecordHelpers.h"
#include "faces/ModulatorFaces.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <limits>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

// Empty braces set all six values to 0, which stands for a sensor at rest.
constexpr std::array<float, 6> atRest {};

/** The silhouette's outer plate: the first fill that does not come from the still face. */
Rect silhouetteOf (Kind k, const std::array<float, 6>& values)
{
    Recorder recorder (1000, 1000);
    {
        juce::Graphics g (recorder);
        paintOrientationGauge (g, { 200.0f, 200.0f }, k == kind::tilt, juce::Colours::white, values);
    }
    // The outer plate is the last fill but one. With fewer than two fills the result is an empty
    // rectangle, which fails the size and position checks instead of reading outside the list.
    const auto fills = recorder.fills();
    // Motion draws its lean line first and, turned, its arc: the plates are the last two fills.
    return fills.size() >= 2 ? fills[fills.size() - 2]->bounds : Rect();
}

TEST (SurfaceFaces, ThePuckSitsOnItsValue15UnitsInsideThePad)
{
    const Rect pad (14.0f, 54.0f, 244.0f, 244.0f);
    struct Case
    {
        const char* what;
        juce::Point<float> value, centre;
    };
    // The centre travels over 244 - 2 * 15 = 214 units. A value of 0.5 therefore gives x = 29 +
    // 107 = 136 and y = 283 - 107 = 176, as y runs against the value.
    const Case cases[] = {
        { "lower left", { 0.0f, 0.0f }, { 29.0f, 283.0f } },
        { "upper right", { 1.0f, 1.0f }, { 243.0f, 69.0f } },
        { "centre", { 0.5f, 0.5f }, { 136.0f, 176.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto puck = getPuckBounds (pad, c.value);
        EXPECT_EQ (puck.getCentre(), c.centre);
        EXPECT_EQ (puck.getWidth(), 26.0f);
    }
    EXPECT_EQ (clampPointToUnit ({ -0.2f, 1.4f }), juce::Point<float> (0.0f, 1.0f));
}

TEST (SurfaceFaces, TiltCentresOneGaugeBoxAndMotionSplitsTheHeight)
{
    const Rect face (10.0f, 50.0f, 400.0f, 200.0f);
    const MotionFaceLayout tilt (kind::tilt, face), motion (kind::motion, face);
    // The face is inset by 14 at the sides and 7 at top and bottom, which leaves a height of 186.
    // Tilt centres its box of 88 in it, (186 - 88) / 2 = 49 down, while motion fills it with two
    // boxes of 90 and a gap of 6.
    EXPECT_EQ (tilt.orientation, Rect (24.0f, 57.0f, 140.0f, 186.0f));
    EXPECT_EQ (tilt.gaugesA, Rect (180.0f, 57.0f + 49.0f, 216.0f, 88.0f));
    EXPECT_TRUE (tilt.gaugesB.isEmpty());
    EXPECT_EQ (motion.gaugesA, Rect (180.0f, 57.0f, 216.0f, 90.0f));
    EXPECT_EQ (motion.gaugesB, Rect (180.0f, 57.0f + 96.0f, 216.0f, 90.0f));
    // Three bars per box under its 16-unit caption, each 5 high in the middle of its third.
    const auto bar = motion.getGaugeBounds (4);
    EXPECT_EQ (bar.getX(), 199.0f);
    // Gauge 4 is the middle bar of the second box, as each box holds three. Below the caption 90 -
    // 16 = 74 units remain, so the bar lies one third down and is centred in its own third, at y =
    // 203.5.
    EXPECT_NEAR (bar.getY(), 153.0f + 16.0f + 74.0f / 3.0f + (74.0f / 3.0f - 5.0f) / 2.0f, 1.0e-3f);
    EXPECT_EQ (bar.getWidth(), 197.0f);
    EXPECT_EQ (bar.getHeight(), 5.0f);
    EXPECT_EQ (tilt.getCaptionBounds(), tilt.orientation.expanded (5.0f, 0.0f));
}

TEST (SurfaceFaces, TheSilhouetteLeansAndShiftsWithTheValues)
{
    // Tilt lies it on its side, 72 wide and 44 high, about the centre.
    const auto tilt = silhouetteOf (kind::tilt, atRest);
    EXPECT_NEAR (tilt.getWidth(), 72.0f, 0.01f);
    EXPECT_NEAR (tilt.getHeight(), 44.0f, 0.01f);
    EXPECT_NEAR (tilt.getCentreX(), 200.0f, 0.01f);

    // A full value in slot 0 moves the plate 24 to the right, and one in slot 1 moves it 17 up, to
    // a smaller y. The array is cleared in between so that each shift is measured alone.
    std::array<float, 6> pushed {};
    pushed[0] = 1.0f;
    EXPECT_NEAR (silhouetteOf (kind::motion, pushed).getCentreX(), 224.0f, 0.01f);
    pushed = {};
    pushed[1] = 1.0f;
    EXPECT_NEAR (silhouetteOf (kind::motion, pushed).getCentreY(), 183.0f, 0.01f);
    EXPECT_NEAR (silhouetteOf (kind::motion, atRest).getWidth(), 44.0f, 0.01f);
}

TEST (SurfaceFaces, BarsGrowFromTheirCentreAndABypassedFaceShowsNone)
{
    const Rect face (10.0f, 50.0f, 400.0f, 200.0f);
    const auto bars = [&face] (const ModuleRecord& module, const std::array<float, 6>& values)
    {
        Recorder recorder (1000, 1000);
        {
            juce::Graphics g (recorder);
            paintMotionLiveValues (g, MotionFaceLayout (module.kind, face), module, values);
        }
        std::vector<Rect> out;
        // The bars are recognised by their height of 5, which separates them from the other fills
        // that the painter may leave.
        for (const auto* fill : recorder.fills())
            if (std::abs (fill->bounds.getHeight() - 5.0f) < 0.01f)
                out.push_back (fill->bounds);
        return out;
    };
    auto module = makeModuleRecord (kind::tilt, 1, {});
    const MotionFaceLayout layout (kind::tilt, face);
    std::array<float, 6> values {};
    // Half of full scale to the left covers half of one side, a quarter of the whole bar, and ends
    // at the centre. The five values at 0 draw no bar, hence the single result.
    values[1] = -0.5f;
    const auto shown = bars (module, values);
    ASSERT_EQ (shown.size(), 1u);
    const auto bar = layout.getGaugeBounds (1);
    EXPECT_NEAR (shown[0].getRight(), bar.getCentreX(), 0.01f);
    EXPECT_NEAR (shown[0].getWidth(), bar.getWidth() / 4.0f, 0.01f);

    module.bypassed = true;
    // Bypass wins over the live flag: the values read are all 0, and painting those leaves no bar.
    EXPECT_EQ (readMotionSensorValues (module, {}, true), atRest);
    EXPECT_TRUE (bars (module, readMotionSensorValues (module, {}, true)).empty());
}

TEST (SurfaceFaces, SensorValuesComeFromTheSnapshotOnlyWhileLive)
{
    auto module = makeModuleRecord (kind::motion, 1, {});
    ModuleDisplaySnapshot snapshot;
    snapshot.moduleId = 1;
    snapshot.outputValues[2] = 0.75f;
    EXPECT_EQ (readMotionSensorValues (module, snapshot, true)[2], 0.75f);
    // Without live data the module's own parameters decide: a new module's manual values.
    EXPECT_EQ (readMotionSensorValues (module, snapshot, false)[2], 0.0f);
    // The snapshot now carries a different id from the module's 1, so its 0.75 is ignored even
    // though live is on.
    snapshot.moduleId = 0;
    EXPECT_EQ (readMotionSensorValues (module, snapshot, true)[2], 0.0f);
}

TEST (SurfaceFaces, TheCvShaperMarkerFollowsInputAndOutputOnTheCurve)
{
    auto module = makeModuleRecord (kind::cvShaper, 1, {});
    module.shaperWidth = 400.0f;
    module.shaperHeight = 522.0f;
    const auto area = getCvShaperCurveBounds (module);
    EXPECT_EQ (area, Rect (48.0f, 66.0f, 322.0f, 230.0f));
    ModuleDisplaySnapshot s;
    s.stepValues[0] = 0.25f;
    s.outputValues[0] = 1.0f;
    // With range at 0 the input runs from 0 to 1: 0.25 * 322 = 80.5 from the left edge, and an
    // output of 1 lies on the top edge. The 8 taken off centres the marker of 16 on that point.
    module.values[cvShaperModule::range] = 0.0f;
    EXPECT_EQ (getCvShaperMarkerBounds (module, s), Rect (48.0f + 80.5f - 8.0f, 66.0f - 8.0f, 16.0f, 16.0f));
    // Bipolar: 0 lies in the middle.
    module.values[cvShaperModule::range] = 1.0f;
    // With range at 1 both axes run from -1 to 1, so an input of 0 lands 161 units in, and an
    // output of -1 on the bottom edge at 296.
    s.stepValues[0] = 0.0f;
    s.outputValues[0] = -1.0f;
    EXPECT_EQ (getCvShaperMarkerBounds (module, s),
               Rect (48.0f + 161.0f - 8.0f, 296.0f - 8.0f, 16.0f, 16.0f));
}
TEST (SurfaceFaces, PointsOnThePadAndTheShaperCurveAreFiniteValuesOrNone)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const Rect pad (14.0f, 54.0f, 244.0f, 244.0f), curve (48.0f, 66.0f, 322.0f, 230.0f);
    // Each row tests both mappings at once. An expected nullopt means that the area leaves no room
    // to map a point, as with a pad 30 wide whose two margins of 15 use it up. In the row with NaN
    // the finite coordinate is itself in the middle: y = 176 on the pad and x = 209 on the curve
    // both give 0.5.
    const struct
    {
        const char* what;
        Rect pad, curve;
        juce::Point<float> padPoint, curvePoint;
        std::optional<juce::Point<float>> padValue, curveValue;
    } cases[] = {
        { "the inner corners",
          pad,
          curve,
          { 29.0f, 283.0f },
          { 48.0f, 296.0f },
          juce::Point (0.0f, 0.0f),
          juce::Point (0.0f, 0.0f) },
        { "the far corners",
          pad,
          curve,
          { 243.0f, 69.0f },
          { 370.0f, 66.0f },
          juce::Point (1.0f, 1.0f),
          juce::Point (1.0f, 1.0f) },
        { "beyond the edges, not limited",
          pad,
          curve,
          { 14.0f, 298.0f },
          { 531.0f, 411.0f },
          juce::Point (-15.0f / 214.0f, -15.0f / 214.0f),
          juce::Point (1.5f, -0.5f) },
        { "a point that is not a number lies at the middle",
          pad,
          curve,
          { nan, 176.0f },
          { 209.0f, nan },
          juce::Point (0.5f, 0.5f),
          juce::Point (0.5f, 0.5f) },
        { "a pad too small for its margins and a curve of no height",
          { 14.0f, 54.0f, 30.0f, 200.0f },
          { 48.0f, 66.0f, 322.0f, 0.0f },
          { 20.0f, 60.0f },
          { 60.0f, 66.0f },
          std::nullopt,
          std::nullopt },
        { "a curve of no width",
          pad,
          { 48.0f, 66.0f, 0.0f, 230.0f },
          { 136.0f, 176.0f },
          { 48.0f, 100.0f },
          juce::Point (0.5f, 0.5f),
          std::nullopt },
    };
    // Neither mapping limits its result: on the curve, x = 531 gives (531 - 48) / 322 = 1.5. A
    // caller that needs 0 to 1 has to clamp the point, as clampPointToUnit does.
    for (const auto& c : cases)
    {
        EXPECT_EQ (xyPadValueAt (c.pad, c.padPoint), c.padValue) << c.what;
        EXPECT_EQ (cvShaperValueAt (c.curve, c.curvePoint), c.curveValue) << c.what;
    }
}

TEST (SurfaceFaces, TheNearestShaperPointWithinNineUnitsIsHitAndALaterOneWinsATie)
{
    const Rect area (48.0f, 66.0f, 322.0f, 230.0f);
    CvShaperCurve curve;
    curve.count = 4;
    curve.points[0] = { 0.0f, 0.0f };
    curve.points[1] = { 0.5f, 0.5f };
    curve.points[2] = { 0.5f, 0.5f };
    curve.points[3] = { 1.0f, 1.0f };
    // The doubled point in the middle sits at (209, 181); a fifth point past the count is never hit.
    curve.points[4] = { 0.0f, 1.0f };
    // A point lies at x = 48 + 322 * value and y = 296 - 230 * value. The click at (52, 290) is
    // about 7.2 units from the first point and hits it. A distance of exactly 9 still hits, as at
    // y = 190, while 10 misses. The last click is right on the fifth point, but with count at 4 it
    // finds nothing.
    const std::pair<juce::Point<float>, int> cases[] = {
        { { 48.0f, 296.0f }, 0 },  { { 52.0f, 290.0f }, 0 },   { { 209.0f, 181.0f }, 2 },
        { { 209.0f, 190.0f }, 2 }, { { 209.0f, 191.0f }, -1 }, { { 370.0f, 66.0f }, 3 },
        { { 48.0f, 66.0f }, -1 },
    };
    for (const auto& [point, expected] : cases)
        EXPECT_EQ (hitTestCvShaperPoint (area, curve, point), expected) << point.toString();
}
} // namespace
} // namespace nodewharf
