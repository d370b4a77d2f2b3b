/*
 * Pins the rectangles of the special areas on module faces and the hit tests that turn a point
 * back into an index or a value. Many expectations are built from the display bounds or the panel
 * size, so they fix a relation such as a margin and follow when the display moves; others are
 * plain numbers worked out for one face. Hit tests are also tried beside and beyond their areas,
 * where some return -1 and others clamp to the nearest end. The tests share no state and can run
 * in any order.
 */
#include "catalogue/ModuleSizes.h"
#include "catalogue/entries/KindIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SequencerAreas.h"
#include "hosting/HostedPlugin.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

TEST (FaceAreas, PadGridsAndButtonRows)
{
    const auto pad0 = getPadGridCellBounds (kind::pads, 0);
    // Pad 5 is one column right and one row down in a grid four wide (5 = 1 * 4 + 1), and the
    // pitch is 118 both ways.
    EXPECT_EQ (getPadGridCellBounds (kind::pads, 5), pad0.translated (118, 118));
    // This grid is two wide, so cell 2 starts the second row: the same x as cell 0 and one pitch
    // lower.
    EXPECT_EQ (getPadGridCellBounds (kind::pads4, 2).getY(),
               getPadGridCellBounds (kind::pads4, 0).getY() + 118);
    EXPECT_EQ (getPadGridCellBounds (kind::pads4, 2).getX(), getPadGridCellBounds (kind::pads4, 0).getX());
    EXPECT_EQ (getPadNoteLabelBounds (kind::pads, 0), Rect (pad0.getX() + 22, pad0.getY() + 77, 66, 25));
    // A Gate Buttons cell is 4 wider on each side than its pad.
    const auto display = getDisplayBounds (kind::gateButtons, 2, 3);
    // The 2 in the display call is the channel count and the 3 the button count, which must match
    // the count given to the cells for the edges to line up.
    EXPECT_EQ (getButtonRowCellBounds (0, 3).getX(), display.getX() - 4);
    EXPECT_EQ (getButtonRowCellBounds (2, 3).getRight(), display.getRight() + 4);
}

// The left and top edges belong to a pad, the right and bottom edges do not, so a point on a
// border shared by two pads could not hit both.
TEST (FaceAreas, DrumPadsHitHalfOpenAndNotBetween)
{
    const auto top = getDisplayBounds (kind::tinware).getY();
    const auto pad0 = getDrumPadBounds (kind::tinware, 0);
    const auto pad1 = getDrumPadBounds (kind::tinware, 1);
    EXPECT_EQ (hitTestDrumPad (kind::tinware, pad0.getCentre()), 0);
    EXPECT_EQ (hitTestDrumPad (kind::tinware, pad1.getCentre()), 1);
    // The display is 110 high, so this is its middle, where pad 0's column has no pad.
    EXPECT_EQ (hitTestDrumPad (kind::tinware, { pad0.getCentreX(), top + 55 }), -1);
    EXPECT_EQ (hitTestDrumPad (kind::tinware, pad0.getTopLeft()), 0);
    EXPECT_EQ (hitTestDrumPad (kind::tinware, { pad0.getRight(), pad0.getCentreY() }), -1);
    EXPECT_EQ (hitTestDrumPad (kind::tinware, { pad0.getCentreX(), pad0.getBottom() }), -1);
    EXPECT_EQ (hitTestDrumPad (kind::kick, getDrumPadBounds (kind::kick, 0).getCentre()), 0);
    EXPECT_EQ (getDrumPadBounds (kind::kick, 0).getWidth(), 104.0f);
    // The point is a valid pad centre on the kick, but this kind has no pads, so the kind decides
    // before the position does.
    EXPECT_EQ (hitTestDrumPad (kind::adsr, getDrumPadBounds (kind::kick, 0).getCentre()), -1);
    EXPECT_TRUE (getDrumPadBounds (kind::adsr, 0).isEmpty());
}

TEST (FaceAreas, SampleMarkers)
{
    const auto v = getSampleWaveformBounds();
    // Markers 20 apart put the end handle at the bottom; a point where their columns overlap resolves by
    // its height.
    const float start = 0.5f, end = 0.5f + 20.0f / v.getWidth();
    EXPECT_EQ (getSampleMarkerBounds (start, end, true).getBottom(), v.getBottom());
    const auto between = (sampleWaveformX (start) + sampleWaveformX (end)) / 2.0f;
    // The point is 10 from either line at half height, where neither handle reaches.
    EXPECT_EQ (hitTestSampleWaveform ({ between, v.getCentreY() }, start, end), -1);
    // At 8 apart the midpoint is 4 from either line and falls in both handles' columns, so the two
    // checks below differ in height alone.
    const float near = 0.5f + 8.0f / v.getWidth();
    const auto overlap = (sampleWaveformX (start) + sampleWaveformX (near)) / 2.0f;
    EXPECT_EQ (hitTestSampleWaveform ({ overlap, v.getY() + 20 }, start, near), sampleMarker::start);
    EXPECT_EQ (hitTestSampleWaveform ({ overlap, v.getBottom() - 20 }, start, near), sampleMarker::end);
    EXPECT_EQ (hitTestSampleWaveform ({ sampleWaveformX (0.2f), v.getCentreY() }, start, end), -1);

    // Far apart, the end handle stays at the top.
    EXPECT_EQ (getSampleMarkerBounds (0.1f, 0.9f, true).getY(), v.getY());
    // Outside 0..1 the handles stay on the waveform while the line goes where the position says.
    EXPECT_EQ (getSampleMarkerBounds (-0.5f, 1.5f, false).getX(), v.getX());
    // A position of 1.5 would lie half a width past the end; the handle stops flush with the edge
    // so that it can still be grabbed.
    EXPECT_EQ (getSampleMarkerBounds (-0.5f, 1.5f, true).getRight(), v.getRight());
    // The start handle is held at this left edge, yet a point at half height misses it: being in
    // the handle's column is not enough.
    EXPECT_EQ (hitTestSampleWaveform ({ v.getX() + 2, v.getCentreY() }, -0.5f, 0.9f), -1);
    EXPECT_EQ (hitTestSampleWaveform (getSampleMarkerBounds (-0.5f, 0.9f, false).getCentre(), -0.5f, 0.9f),
               sampleMarker::start);
    // The line falls on a whole unit. nearbyint takes ties to the even neighbour in the default
    // rounding mode, so a width of 425 would give 212.5 and then 212.
    EXPECT_EQ (sampleWaveformX (0.5f), v.getX() + std::nearbyint (v.getWidth() / 2));
}

TEST (FaceAreas, FilterAndEqualiserGraphs)
{
    const auto brevo = getDisplayBounds (kind::brevo);
    // With the display from 12 to 372, the graph runs from 24 to 360, a margin of 12 on both
    // sides.
    EXPECT_EQ (getTiltEqGraphBounds(), Rect (24, 56, brevo.getWidth() - 24, 80));
    const auto ladder = getDisplayBounds (kind::ladderFilter);
    // For the display at 12, 48 with a size of 360 by 110 this comes to 19, 54, 346, 84.
    EXPECT_EQ (getFilterResponseBounds (kind::ladderFilter),
               Rect (ladder.getX() + 7, ladder.getY() + 6, ladder.getWidth() - 14, 84));
    EXPECT_EQ (getFilterResponseBounds (kind::quadPeakFilter).getHeight(), 98.0f);

    const auto g = getGraphicEqGraphBounds();
    // Dividing the logarithm by 3 spreads three decades over the width. log10 (50) is about 1.699,
    // so the centre of band 5 lies 56.6 % of the way across; the logarithm makes the result
    // fractional, hence the tolerance.
    EXPECT_NEAR (getGraphicEqBandColumnBounds (5).getCentreX(),
                 g.getX() + g.getWidth() * std::log10 (50.0f) / 3.0f, 1.0e-3f);
    // The two tabs share an edge, leaving no dead strip between them.
    EXPECT_EQ (getEqViewTabBounds (true).getX(), getEqViewTabBounds (false).getRight());
    EXPECT_GT (getParametricEqGraphBounds().getHeight(), 0.0f);
    EXPECT_EQ (getWavetableGraphBounds().getY(), getWavetableHeaderBounds().getBottom() + 8);
}

TEST (FaceAreas, AdvancedLfoDrawing)
{
    // The drawing has 128 points, 0 to 127. The checks with 50 added or taken away show that a
    // drag past either side keeps writing the end point instead of an index out of range.
    const auto area = getAdvancedLfoDrawBounds();
    EXPECT_EQ (advancedLfoXToPoint (area.getX()), 0);
    EXPECT_EQ (advancedLfoXToPoint (area.getRight()), 127);
    EXPECT_EQ (advancedLfoXToPoint (area.getRight() + 50), 127);
    EXPECT_EQ (advancedLfoXToPoint (area.getX() - 50), 0);
    // Zero lies 55 below the top and 1 lies at 5.5, so one unit of value is 49.5 high and -1 falls
    // at 104.5. Anything lower clamps to -1.
    EXPECT_FLOAT_EQ (advancedLfoYToValue (area.getY() + 55), 0.0f);
    EXPECT_FLOAT_EQ (advancedLfoYToValue (area.getY() + 5.5f), 1.0f);
    EXPECT_FLOAT_EQ (advancedLfoYToValue (area.getBottom() + 100), -1.0f);
    EXPECT_EQ (getAdvancedLfoShapeButtonBounds (6).getRight(), area.getRight());
}

// Bars and footers must lie within their own step's column, so that the step found from x is the
// one drawn there.
TEST (FaceAreas, StepColumnsHitTheirStep)
{
    for (int i = 0; i < sixteenColumnCount; ++i)
    {
        const auto step = getPatternStepBounds (i);
        EXPECT_EQ (patternXToStep (step.getCentreX()), i);
        EXPECT_TRUE (step.contains (getPatternBarBounds (i)));
        EXPECT_TRUE (step.contains (getPatternFooterBounds (i)));
        EXPECT_FALSE (getPatternBarBounds (i).intersects (getPatternFooterBounds (i)));
        EXPECT_FALSE (getTapColumnBounds (i, true).intersects (getTapToggleBounds (i)));
        // Passing true shortens the column by 19, which is what keeps it clear of the toggle in
        // the check above.
        EXPECT_EQ (getTapColumnBounds (i, false).getHeight(), getTapColumnBounds (i, true).getHeight() + 19);
    }
    const auto d = getDisplayBounds (kind::patternBuilder);
    // Positions off either side clamp to the first and last step, unlike the drum pads, which
    // report a miss.
    EXPECT_EQ (patternXToStep (d.getX() - 100), 0);
    EXPECT_EQ (patternXToStep (d.getRight() + 100), 15);

    for (int n = 0; n < 32; ++n)
        EXPECT_FALSE (getStepCellBounds (n).intersects (getStepGateToggleBounds (n)));
    // The toggle may touch the top of its cell but not reach into it.
    EXPECT_LE (getStepGateToggleBounds (0).getBottom(), getStepCellBounds (0).getY());

    // Step 3 does not exist in a pattern of 2, so it gets no rectangle.
    EXPECT_TRUE (getEuclideanStepBounds (3, 2).isEmpty());
    // Both sizes are centred on the same point: 239 + 13 and 235 + 17 are 252, 110 + 8 and 108 +
    // 10 are 118. The cell shrinks from 34 by 20 to 26 by 16 as the steps go from 24 to 32.
    EXPECT_EQ (getEuclideanStepBounds (0, 32), Rect (239, 110, 26, 16));
    EXPECT_EQ (getEuclideanStepBounds (0, 24), Rect (235, 108, 34, 20));
}

TEST (FaceAreas, TransportRow)
{
    EXPECT_TRUE (getTransportButtonBounds (kind::adsr).isEmpty());
    EXPECT_TRUE (getResetButtonBounds (kind::adsr).isEmpty());
    EXPECT_TRUE (getClockSourceSelectorBounds (kind::adsr).isEmpty());
    // This sequencer has a transport button but no clock source, so the areas must be asked for
    // separately; one being there does not imply the other.
    EXPECT_TRUE (getClockSourceSelectorBounds (kind::pinSequencer4030).isEmpty());
    EXPECT_EQ (getTransportButtonBounds (kind::pinSequencer4030), Rect (64, 416, 84, 40));

    // A centred row of 248 on the Pattern, of 136 where there is no clock source.
    const auto w = (float) getModulePanelSize (kind::patternBuilder).width;
    // Half of what the row leaves free goes to either side: a panel 592 wide would put it from 172
    // to 420.
    EXPECT_EQ (getTransportButtonBounds (kind::patternBuilder).getX(), (w - 248) / 2);
    EXPECT_EQ (getClockSourceSelectorBounds (kind::patternBuilder).getRight(), (w + 248) / 2);
    EXPECT_EQ (getSequencerCornerButtonBounds (kind::euclidean).getRight(),
               (float) getModulePanelSize (kind::euclidean).width - 12);
    EXPECT_TRUE (getSequencerCornerButtonBounds (kind::patternBuilder).isEmpty());

    // The host parameter belongs to both groups, the run parameter to the transport alone. A
    // caller that treats the two differently has to test for the clock source first.
    EXPECT_TRUE (isTransportParam (kind::patternBuilder, patternBuilderModule::run));
    EXPECT_TRUE (isTransportParam (kind::patternBuilder, patternBuilderModule::host));
    EXPECT_TRUE (isClockSourceParam (kind::patternBuilder, patternBuilderModule::host));
    EXPECT_FALSE (isClockSourceParam (kind::patternBuilder, patternBuilderModule::run));
    // An index of -1, meaning no parameter, is accepted and belongs to no group.
    EXPECT_FALSE (isTransportParam (kind::adsr, -1));
}

TEST (FaceAreas, MiscellaneousAreas)
{
    // With a display 488 wide the pad is centred at 12 + (488 - 264) / 2 = 124.
    EXPECT_EQ (getXyPadBounds(),
               Rect (12 + (getDisplayBounds (kind::xyMixer).getWidth() - 264) / 2, 72, 264, 192));
    const auto mpe = getDisplayBounds (kind::mpeControls);
    // For the display at 12, 48 with a size of 488 by 55 this is 340, 57, 150, 37: inset by 10 on
    // the right and 9 above and below.
    EXPECT_EQ (getMpeCurveBounds(), Rect (mpe.getRight() - 160, mpe.getY() + 9, 150, mpe.getHeight() - 18));
    const auto bar = mpeBarBounds (1);
    // The bar follows its knob, so moving the control moves the bar with it.
    EXPECT_FLOAT_EQ (bar.getCentreX(), getControlBounds (kind::mpeControls, 1).getCentreX());
    EXPECT_FLOAT_EQ (bar.getY(), mpe.getCentreY() - 17.0f);
    EXPECT_EQ (bar.getWidth(), 80.0f);
    EXPECT_EQ (bar.getHeight(), 33.0f);
    // Rows follow each other without a gap, starting from the display at y 51: 51 + 2 * 34 = 119.
    EXPECT_EQ (getSnapshotRowBounds (2), Rect (16, 119, 284, 34));
}

TEST (FaceAreas, HostTabsAndButtons)
{
    auto host = makeModuleRecord (kind::host, 1, {});
    // The tabs share the width left by margins of 16. A third of 800 is about 266.7, so the
    // centres tried below are near 149.3, 416 and 682.7.
    const auto tabWidth = (832.0f - 32.0f) / 3.0f;
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_EQ (hitTestHostTab (host, { 16 + tabWidth * ((float) tab + 0.5f), 680 - 122 }), tab);
    // x 10 is in the left margin. The next point has an x within tab 1 but lies 12 lower than the
    // row that hit.
    EXPECT_EQ (hitTestHostTab (host, { 10, 680 - 122 }), -1);
    EXPECT_EQ (hitTestHostTab (host, { 400, 680 - 110 }), -1);

    EXPECT_TRUE (isHostButtonEnabled (host, 0));
    EXPECT_FALSE (isHostButtonEnabled (host, 2));
    // The record is changed step by step from here, so the order counts: the plugin is still set
    // when the bypass is tried. A plugin with a default description is enough to enable button 2.
    host.hostedPlugin = std::make_shared<HostedPlugin> (juce::PluginDescription());
    EXPECT_TRUE (isHostButtonEnabled (host, 2));
    EXPECT_FALSE (isHostButtonEnabled (host, 1));
    host.bypassed = true;
    EXPECT_FALSE (isHostButtonEnabled (host, 0));
}
} // namespace
} // namespace nodewharf
