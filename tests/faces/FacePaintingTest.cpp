/*
 * Paints envelope, wave, jack, socket panel and header pieces into a recording graphics context
 * and checks the recorded shapes instead of comparing images. A typical test makes a Recording,
 * calls a painter on its Graphics, then picks fills out by exact colour and, for handles and
 * glows, by diameter as well. Many expected positions come from the geometry and layout functions,
 * so they follow a change of layout. The lookup by colour does not: after a change of tint or
 * alpha in a painter, its shape is no longer found here even though it is still drawn.
 */
#include "model/FaceStates.h"
#include "support/PathPieces.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/KindIndexes.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "dsp/CurveControlPoints.h"
#include "faces/EnvelopeFaces.h"
#include "faces/FaceDispatch.h"
#include "faces/FaceDrawingKit.h"
#include "faces/PanelPainters.h"
#include "faces/WaveFaces.h"
#include "faces/model/EnvelopeGeometry.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/ResizableModules.h"
#include "faces/model/SocketLayout.h"
#include "support/GeometryPrinters.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Point = juce::Point<float>;
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

const juce::Colour accent { 0xff6fc3df };

struct Recording
{
    Recorder context { 1400, 1400 };
    juce::Graphics g { context };
};

// Fills of exactly this colour whose bounds are a disc of `diameter`.
std::vector<Point> discsOf (const Recorder& r, juce::Colour colour, float diameter)
{
    std::vector<Point> centres;
    // Width and height must both match within 0.05, which tells a round handle from other fills of
    // the same colour.
    for (const auto* fill : r.fillsOfColour (colour))
        if (std::abs (fill->bounds.getWidth() - diameter) < 0.05f
            && std::abs (fill->bounds.getHeight() - diameter) < 0.05f)
            centres.push_back (fill->bounds.getCentre());
    return centres;
}

bool hasPointNear (const std::vector<Point>& points, Point p)
{
    return std::any_of (points.begin(), points.end(),
                        [p] (Point q) { return q.getDistanceFrom (p) < 0.05f; });
}

// The straight pieces of a filled area, less the two closing lines down to its baseline.
float steepestCurvePiece (const juce::Path& fill)
{
    auto pieces = test::piecesOf (fill);
    // The two closing lines drop to the baseline and would otherwise count as part of the curve.
    // The size check keeps the unsigned subtraction from wrapping when there are fewer than two
    // lines.
    if (pieces.lines.size() >= 2)
        pieces.lines.resize (pieces.lines.size() - 2);
    return pieces.steepestRise();
}

const Recorder::Entry* areaFill (const Recorder& r, juce::Colour colour)
{
    // The area under a curve is found by its line colour at alpha 0x1a, which is 26 of 255 or
    // about a tenth. The first match is returned, or nullptr when nothing was filled that way.
    const auto faint = r.fillsOfColour (colour.withAlpha ((juce::uint8) 0x1a));
    return faint.empty() ? nullptr : faint.front();
}

TEST (FacePainting, CurvedSegmentsCarryTheirControlPoints)
{
    const auto area = getEnvelopeInnerBounds (kind::adsr);
    for (auto c : { 0.5f, -0.5f, 1.0f })
    {
        SCOPED_TRACE (c);
        Recording rec;
        paintAdsrGraph (rec.g, area, { 0.3f, 0.4f, 0.5f, 1.0f }, accent, 1.8f, 12.0f, -1.0f, { c, c, c });
        const auto* fill = areaFill (rec.context, accent);
        ASSERT_NE (fill, nullptr);
        const auto segments = test::piecesOf (fill->path).cubicSegments;
        ASSERT_EQ (segments.size(), 3u);

        const auto points = getCurveControlPoints (c);
        // Negating the curvature reflects the curve, and the two control points change places. If
        // the second point for c has x = 0.7, the first point for -c has x = 1 - 0.7 = 0.3.
        const auto mirrored = getCurveControlPoints (-c);
        for (const auto& s : segments)
        {
            // Control points are given as fractions of the segment's extent. With d = (50, -100)
            // and a point (0.5, 0.2), the control point lies at the segment's start plus (25,
            // -20).
            const auto d = s.to - s.from;
            EXPECT_LT (s.control1.getDistanceFrom (s.from + Point (d.x * points.x1, d.y * points.y1)),
                       1.0e-3f);
            EXPECT_LT (s.control2.getDistanceFrom (s.from + Point (d.x * points.x2, d.y * points.y2)),
                       1.0e-3f);
            // The opposite curvature's points are these, reflected through the segment's centre.
            EXPECT_NEAR (mirrored.x1, 1.0f - points.x2, 1.0e-6f);
            EXPECT_NEAR (mirrored.y2, 1.0f - points.y1, 1.0e-6f);
        }
    }
}

TEST (FacePainting, EnvelopeGraphsDrawTheirBreakpointsAndSubdividedJoins)
{
    const auto area = getEnvelopeInnerBounds (kind::adsr);
    const std::array<float, 4> values { 0.3f, 0.4f, 0.5f, 1.0f };
    const auto p = computeAdsrPoints (area, values[0], values[1], values[2], values[3]);

    Recording rec;
    paintAdsrGraph (rec.g, area, values, accent, 1.8f, 12.0f, -1.0f, { 0.0f, 0.0f, 0.0f });
    const auto handles = discsOf (rec.context, accent, 12.0f);
    ASSERT_EQ (handles.size(), 3u) << rec.context.describe();
    // Handles belong to points 1 to 3. Exactly three discs were found, so none is left over for
    // point 0.
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE (hasPointNear (handles, p[(size_t) i])) << p[(size_t) i].toString();
    const auto* fill = areaFill (rec.context, accent);
    ASSERT_NE (fill, nullptr);
    EXPECT_LE (steepestCurvePiece (fill->path), 4.0f + 1.0e-3f);
    // The graph was painted with -1 in front of the curvatures, which asks for no live marker, so
    // the glow's alpha of 0x26 must not appear.
    EXPECT_TRUE (rec.context.fillsOfColour (accent.withAlpha ((juce::uint8) 0x26)).empty());

    // Without a hold the DAHD draws three handles.
    const auto dahdArea = getEnvelopeInnerBounds (kind::ahd);
    Recording dahd;
    paintDahdGraph (dahd.g, dahdArea, { 0.2f, 0.5f, 0.0f, 1.0f }, accent, 1.8f, 12.0f, 0, 0.0f,
                    { 0.0f, 0.0f });
    EXPECT_EQ (discsOf (dahd.context, accent, 12.0f).size(), 3u);
    EXPECT_LE (steepestCurvePiece (areaFill (dahd.context, accent)->path), 4.0f + 1.0e-3f);
}

TEST (FacePainting, LiveMarkersAndNoneWithoutLiveData)
{
    const auto area = getEnvelopeInnerBounds (kind::adsr);
    const std::array<float, 4> values { 0.3f, 0.4f, 0.5f, 1.0f };
    const auto p = computeAdsrPoints (area, values[0], values[1], values[2], values[3]);
    Recording rec;
    // Passing 0.5 where the graph tests above pass -1 turns the live marker on: a glow 10 wide and
    // a solid core 2 wide, both centred on p[2].
    paintAdsrGraph (rec.g, area, values, accent, 1.8f, 12.0f, 0.5f, { 0.0f, 0.0f, 0.0f });
    EXPECT_TRUE (hasPointNear (discsOf (rec.context, accent.withAlpha ((juce::uint8) 0x26), 10.0f), p[2]));
    EXPECT_TRUE (hasPointNear (discsOf (rec.context, juce::Colour (0xfffff4df), 2.0f), p[2]));

    // The DAHD face shows the snapshot's stage only while its data is live and its own.
    auto module = makeModuleRecord (kind::ahd, 7, {});
    ModuleDisplaySnapshot snapshot;
    snapshot.moduleId = 7;
    snapshot.state = 1;
    snapshot.progress = 0.5f;
    const auto dahdAccent = juce::Colour (findModuleDescriptor (kind::ahd)->colour);
    const auto glows = [&] (const FaceContext& face)
    {
        Recording r;
        paintDahdFace (r.g, face);
        return discsOf (r.context, dahdAccent.withAlpha ((juce::uint8) 0x26), 10.0f).size();
    };
    // This combination shows the marker: the live flag is set, the snapshot's id 7 equals the
    // module's, and the module is not bypassed. The checks after it take away one condition at a
    // time with the others restored, and each of them must lose the glow.
    EXPECT_EQ (glows ({ module, snapshot, true }), 1u);
    EXPECT_EQ (glows ({ module, snapshot, false }), 0u);
    EXPECT_EQ (glows ({ module, emptyModuleDisplaySnapshot(), true }), 0u);
    module.bypassed = true;
    EXPECT_EQ (glows ({ module, snapshot, true }), 0u);
}

TEST (FacePainting, DragsThatLeaveTheGraphDrawInsideIt)
{
    using namespace adsrModule;
    auto module = makeModuleRecord (kind::adsr, 1, {});
    const auto area = getEnvelopeInnerBounds (kind::adsr);
    // Drags handle 1 to a point 500 past the right edge and 300 above the top. The result is a set
    // of parameter values and not a position, so it has to be stored in the module and painted
    // before the limits can be seen.
    const auto dragged = envelopeDragValue (module, 1, { area.getRight() + 500, area.getY() - 300 });
    for (size_t i = 0; i < dragged.size(); ++i)
        module.values[i] = dragged[i];

    Recording rec;
    paintAdsrFace (rec.g, { module, emptyModuleDisplaySnapshot(), false });
    const auto handles =
        discsOf (rec.context, juce::Colour (findModuleDescriptor (kind::adsr)->colour), 12.0f);
    ASSERT_EQ (handles.size(), 3u);
    for (auto h : handles)
        EXPECT_TRUE (area.expanded (0.01f).contains (h)) << h.toString();
    EXPECT_NEAR (handles[1].y, area.getY(), 1.0e-3f);
}

TEST (FacePainting, ScaledTwoAndFourTimesThroughTransforms)
{
    auto module = makeModuleRecord (kind::adsr, 1, {});
    const auto colour = juce::Colour (findModuleDescriptor (kind::adsr)->colour);
    // Taken once in unscaled coordinates. The loop multiplies by the scale because the recorder
    // keeps bounds as they are after the transform: at scale 2 a handle 12 wide is recorded 24
    // wide and at twice its distance from the origin.
    const auto p = getEnvelopeBreakpoints (module);
    for (auto scale : { 2.0f, 4.0f })
    {
        SCOPED_TRACE (scale);
        Recording rec;
        rec.g.addTransform (juce::AffineTransform::scale (scale));
        EXPECT_FLOAT_EQ (rec.context.getPhysicalPixelScaleFactor(), scale);
        paintAdsrFace (rec.g, { module, emptyModuleDisplaySnapshot(), false, -1.0f, scale });
        const auto handles = discsOf (rec.context, colour, 12.0f * scale);
        ASSERT_EQ (handles.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE (hasPointNear (handles, p[(size_t) i] * scale));
    }
}

TEST (FacePainting, WaveFacesHaveNoSteepStraightPieces)
{
    for (int wave = 0; wave < 4; ++wave)
    {
        SCOPED_TRACE (wave);
        auto module = makeModuleRecord (kind::oscillator, 1, {});
        module.values[oscillatorModule::wave] = (float) wave;
        Recording rec;
        paintOscillatorFace (rec.g, { module, emptyModuleDisplaySnapshot(), false });
        const auto* fill =
            areaFill (rec.context, juce::Colour (findModuleDescriptor (kind::oscillator)->colour));
        ASSERT_NE (fill, nullptr);
        EXPECT_LE (steepestCurvePiece (fill->path), 4.0f + 1.0e-3f);
    }

    Recording noise;
    const Rect area { 20, 60, 260, 98 };
    paintNoiseFace (noise.g, area, 1, 0.8f, 0.4f);
    const auto gradients = noise.context.fills();
    ASSERT_FALSE (gradients.empty());
    // The gradient is looked up by position and not by colour, so this check and the next rely on
    // the noise face drawing it before its other fills.
    EXPECT_TRUE (gradients.front()->gradient);
    EXPECT_LE (steepestCurvePiece (gradients.front()->path), 4.0f + 1.0e-3f);
    const auto pink = juce::Colour (0xffe0a5bf);
    EXPECT_EQ (noise.context.fillsOfColour (pink.withAlpha ((juce::uint8) 0x1a)).size(), 1u);
    EXPECT_EQ (noise.context.fillsOfColour (pink.interpolatedWith (juce::Colours::white, 0.15f)).size(), 1u);

    Recording allPass;
    // The alpha looked for in the outermost lines is 0.45 * 255 = 114.75, rounded to 115, and
    // exactly two fills may have it.
    paintAllPassDisplay (allPass.g, area, 0.5f, 0.3f, accent);
    EXPECT_EQ (allPass.context.fillsOfColour (accent.withAlpha ((juce::uint8) 0x1a)).size(), 1u);
    // The outermost lines are the faintest.
    EXPECT_EQ (allPass.context.fillsOfColour (accent.withAlpha ((juce::uint8) juce::roundToInt (0.45f * 255)))
                   .size(),
               2u);
    for (const auto* fill : allPass.context.fills())
        EXPECT_TRUE (area.expanded (2.0f).contains (fill->bounds)) << fill->bounds.toString();
}

TEST (FacePainting, Jacks)
{
    const Point centre { 100, 100 };
    const juce::Colour colour { 0xff77aadd };
    Recording lit;
    paintSocketBase (lit.g, centre, colour, true, true);
    // A square of 27 around (100, 100) reaches 13.5 each way, from 86.5 to 113.5. Everything drawn
    // for the jack with both flags set must fit in it.
    EXPECT_TRUE (Rect (27, 27).withCentre (centre).contains (lit.context.markedArea()))
        << lit.context.markedArea().toString();
    EXPECT_EQ (discsOf (lit.context, colour.withAlpha ((juce::uint8) 89), 3.0f).size(), 1u);
    EXPECT_FALSE (
        lit.context.fillsOfColour (juce::Colour (0xffece8df).withAlpha ((juce::uint8) 230)).empty());
    EXPECT_TRUE (lit.context.fillsOfColour (juce::Colour (0xffd9dcd5)).empty());

    // With both flags off the tinted dot disappears and the two light colours change places:
    // 0xffd9dcd5 is now drawn, and 0xffece8df at alpha 230 is not.
    Recording plain;
    paintSocketBase (plain.g, centre, colour, false, false);
    EXPECT_TRUE (discsOf (plain.context, colour.withAlpha ((juce::uint8) 89), 3.0f).empty());
    EXPECT_TRUE (
        plain.context.fillsOfColour (juce::Colour (0xffece8df).withAlpha ((juce::uint8) 230)).empty());
    EXPECT_FALSE (plain.context.fillsOfColour (juce::Colour (0xffd9dcd5)).empty());
    EXPECT_EQ (discsOf (plain.context, juce::Colour (0xff090c10), 13.8f).size(), 1u);
}

TEST (FacePainting, SocketBandCaptionsAndDividers)
{
    SocketLayout filter;
    filter.kind = kind::filter;
    Recording rec;
    paintSocketPanel (rec.g, filter, false);
    const auto row = getSocketRowBounds (filter);
    const auto* inputs = rec.context.findText ("INPUTS");
    const auto* outputs = rec.context.findText ("OUTPUTS");
    ASSERT_NE (inputs, nullptr) << rec.context.describe();
    ASSERT_NE (outputs, nullptr);
    EXPECT_NEAR (inputs->bounds.getCentreX(), row.inputs.getCentreX(), 1.0f);
    EXPECT_NEAR (outputs->bounds.getCentreX(), row.outputs.getCentreX(), 1.0f);
    EXPECT_NEAR (inputs->font.getHeight(), 13.3f, 0.01f);
    EXPECT_TRUE (inputs->font.isBold());
    const auto ink = juce::Colour (224, 220, 227).withAlpha (0.22f);
    const auto dividers = rec.context.fillsOfColour (ink);
    ASSERT_EQ (dividers.size(), 2u);
    // The horizontal divider runs from x = 16 to 16 + 352 = 368 at the bottom of the panel
    // content. The second one stands midway between the sockets: with inputs ending at 180 and
    // outputs starting at 200, its x would be (180 + 200) / 2 = 190.
    EXPECT_EQ (dividers[0]->bounds, Rect (16, getPanelContentHeight (kind::filter, false), 352, 1));
    EXPECT_EQ (dividers[1]->bounds.getX(), (row.inputs.getRight() + row.outputs.getX()) / 2);

    SocketLayout output;
    output.kind = kind::output;
    Recording noOutputs;
    paintSocketPanel (noOutputs.g, output, false);
    EXPECT_EQ (noOutputs.context.findText ("OUTPUTS"), nullptr);
    // With no output caption to set apart, one divider is left of the two that the filter has.
    EXPECT_EQ (noOutputs.context.fillsOfColour (ink).size(), 1u);

    auto snapshots = makeModuleRecord (kind::snapshotSwitch, 1, {});
    Recording empty;
    paintTriggersCaption (empty.g, snapshots, false);
    EXPECT_EQ (empty.context.findText ("TRIGGERS"), nullptr);
    // Bit 0 of the mask and a count of one describe a single saved snapshot. That is enough for
    // the caption, which the untouched record above does not get.
    snapshots.snapshotSlotMask = 1;
    snapshots.snapshotSlotCount = 1;
    Recording saved;
    paintTriggersCaption (saved.g, snapshots, false);
    EXPECT_NE (saved.context.findText ("TRIGGERS"), nullptr);
}

TEST (FacePainting, HeaderAndCornerMarks)
{
    Recording box;
    for (auto [bypassed, hovered] :
         { std::pair { false, false }, std::pair { false, true }, std::pair { true, false } })
        fillHighlightBox (box.g, { 10, 7, 24, 23 }, 0x12345678, bypassed, hovered);
    const auto boxes = box.context.fills();
    ASSERT_EQ (boxes.size(), 3u);
    // The box keeps the given red, green and blue, 345678, and replaces the alpha 0x12: 0x14 at
    // rest, 0x2e hovered and 0x26 bypassed. Fills are recorded in paint order, so the indexes
    // follow the list of pairs.
    EXPECT_EQ (boxes[0]->colour, juce::Colour (0x14345678));
    EXPECT_EQ (boxes[1]->colour, juce::Colour (0x2e345678));
    EXPECT_EQ (boxes[2]->colour, juce::Colour (0x26345678));

    Recording dice;
    // The icon is drawn in the colour that is current on the context, so it has to be set first.
    // The five pips are then found as white discs.
    dice.g.setColour (juce::Colours::white);
    paintDiceIcon (dice.g, { 50, 50 });
    EXPECT_EQ (discsOf (dice.context, juce::Colours::white, 1.8f).size(), 5u);
    EXPECT_TRUE (Rect (16, 16).withCentre ({ 50, 50 }).contains (dice.context.markedArea()));

    const auto cornerOf = [] (const ModuleRecord& module)
    {
        Recording corner;
        paintResizeCorner (corner.g, module);
        return corner.context.markedArea();
    };
    auto mixer = makeModuleRecord (kind::mixer, 1, {});
    mixer.extraInputs = 3;
    // The size is asked for after the extra inputs are set, so the corner is checked against the
    // bottom right of this very record and not of a default mixer.
    const auto mixerSize = getModuleSize (mixer);
    EXPECT_TRUE (Rect (mixerSize.width - 20, mixerSize.height - 20, 20, 20).contains (cornerOf (mixer)));
    EXPECT_GT (cornerOf (mixer).getWidth(), cornerOf (makeModuleRecord (kind::text, 2, {})).getWidth());
}

TEST (FacePainting, EveryFacePaintsInsideItsPanel)
{
    for (const auto& module : test::everyFaceState())
    {
        SCOPED_TRACE (test::describeState (module));
        Recording rec;
        const auto layout = getSocketLayout (module);
        if (module.kind == kind::snapshotSwitch)
            paintTriggersCaption (rec.g, module, false);
        else
            paintSocketPanel (rec.g, layout, isTestEquipmentKind (module.kind));

        const auto& d = *getModuleDescriptor (module);
        for (int port = 0; port < (int) d.inputs.size(); ++port)
            paintSocketBase (rec.g, getSocketPosition (module, port, false), juce::Colours::grey, false,
                             true);
        for (int port = 0; port < (int) d.outputs.size(); ++port)
            paintSocketBase (rec.g, getSocketPosition (module, port, true), juce::Colours::grey, false, true);
        if (! module.minimized && (getResizeCount (module) != 0 || isFreelyResizedKind (module.kind)))
            paintResizeCorner (rec.g, module);
        if (! module.minimized)
        {
            // The clip must end with this block, or it would stay on the context. Inside it the
            // body can mark no more than the display area less 2 on each side, rounded to whole
            // pixels because clip regions are integer rectangles.
            const juce::Graphics::ScopedSaveState clipped (rec.g);
            rec.g.reduceClipRegion (getDisplayBounds (module.kind).reduced (2.0f).toNearestInt());
            paintFaceBody (rec.g, { module, emptyModuleDisplaySnapshot(), false });
        }

        // The marked area joins all that was painted for this state: caption or panel, sockets,
        // corner and body. Half a pixel of slack is allowed around the panel.
        const auto marked = rec.context.markedArea();
        EXPECT_TRUE (test::panelOf (module).expanded (0.5f).contains (marked)) << marked.toString();
    }
}
} // namespace
} // namespace nodewharf
