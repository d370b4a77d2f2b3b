/*
 * Paints the modulators' faces and works out which parts a new snapshot makes stale. The Random,
 * Advanced LFO and CV Shaper faces pair their painters with a region function that compares the
 * previous snapshot with the current one, so a value that is drawn but not compared would leave
 * old pixels standing. The CV Shaper also edits its curve: a press builds the curve from the
 * module's values, finds or inserts a point and passes both on in a `CurvePointEdit`, which later
 * drags change in place while the record stays untouched. Painting, hit tests and the live marker
 * share `getCvShaperCurveBounds`, so they agree on where a value lies.
 */
#include "faces/ModulatorFaces.h"

#include "catalogue/ModuleSizes.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "document/ShapeTable.h"
#include "dsp/CvShaper.h"
#include "faces/AdvancedLfoDisplay.h"
#include "faces/EffectTraces.h"
#include "faces/FaceCaches.h"
#include "faces/FaceContext.h"
#include "faces/FaceRepaint.h"
#include "faces/ModulePaintState.h"
#include "faces/RandomFace.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/PanelGeometry.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

/** The snapshot a face draws from: the live one, or the shared empty one while nothing is live. */
const ModuleDisplaySnapshot& shownSnapshot (const FaceContext& face)
{
    return face.hasLiveData() ? face.snapshot : emptyModuleDisplaySnapshot();
}

void paintRandomBody (juce::Graphics& g, const FaceContext& face)
{
    paintRandomFace (g, getDisplayBounds (kind::random).reduced (7.0f, 6.0f), face.module,
                     shownSnapshot (face));
}

bool randomShows (const ModuleDisplaySnapshot& a, const ModuleDisplaySnapshot& b)
{
    // Equal here means that no repaint is asked for, so a further snapshot field drawn by the
    // Random face has to be compared here too.
    return a.historyA == b.historyA && a.historyB == b.historyB && a.randomA == b.randomA
           && a.randomB == b.randomB && a.randomFlagA == b.randomFlagA && a.randomFlagB == b.randomFlagB;
}

bool addRandomRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                       const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    // A change of the live state repaints even with equal values, because the painter then
    // switches between the snapshot and the empty one. While nothing is live the values are not
    // compared, since they are not drawn.
    if (liveStateChanged (prev, cur, c) || (c.live && ! randomShows (prev, cur)))
        out.add (getDisplayBounds (m.kind));
    return true;
}

void paintAdvancedLfoBody (juce::Graphics& g, const FaceContext& face)
{
    const bool live = face.hasLiveData();
    auto* cache = face.caches != nullptr ? &face.caches->of<AdvancedLfoDisplay> (face.module.id) : nullptr;
    // Without live data the patched inputs count as none, in step with the empty snapshot that is
    // drawn then.
    paintAdvancedLfoFace (g, face.module, shownSnapshot (face), cache, live ? face.patchedInputs : 0u,
                          face.curveBeingDrawn);
}

/** What the playheads and the curve show of a snapshot. */
bool advancedLfoShows (const ModuleRecord& m, const ModuleDisplaySnapshot& a, const ModuleDisplaySnapshot& b)
{
    using namespace advancedLfoModule;
    // Limits the count before it serves as an iterator offset. Only the voices of `a` are
    // compared, which is enough because a different count in `b` already fails the comparison
    // below.
    const auto voices = (size_t) std::clamp (a.voiceCount, 0, 16);
    const auto sameVoices =
        std::equal (a.voicePosition.begin(), a.voicePosition.begin() + (ptrdiff_t) voices,
                    b.voicePosition.begin())
        && std::equal (a.voiceValue.begin(), a.voiceValue.begin() + (ptrdiff_t) voices, b.voiceValue.begin())
        && std::equal (a.voiceState.begin(), a.voiceState.begin() + (ptrdiff_t) voices, b.voiceState.begin());
    // The snapshot's curve matters only for the random steps preset; with another preset a change
    // in it alone asks for no repaint.
    return a.voiceCount == b.voiceCount && a.position == b.position && a.curveValue == b.curveValue
           && a.stepValues[amountShown] == b.stepValues[amountShown]
           && a.stepValues[offsetShown] == b.stepValues[offsetShown] && sameVoices
           && (m.lfoPreset != (int) shape::randomSteps || a.curve == b.curve);
}

bool addAdvancedLfoRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                            const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    if (liveStateChanged (prev, cur, c) || (c.live && ! advancedLfoShows (m, prev, cur)))
        out.add (getAdvancedLfoDrawBounds());
    return true;
}

const juce::Colour& mutedText = ui::palette::dimText;
/** The CV Shaper's axis numbers and captions, as font heights 14 and 10. */
constexpr float axisSize = 14.0f / 1.4f, captionSize = 10.0f / 1.4f;

juce::Colour accentOf (const ModuleRecord& module)
{
    const auto* d = getModuleDescriptor (module);
    return d != nullptr ? juce::Colour (d->colour) : ui::palette::unknownModule;
}

/** Below the display: the knob row and the socket band. */
constexpr float shaperDisplayLess = 212.0f + 26.0f;
/** The display's corner; the range and preset switches are cells of this height. */
constexpr float shaperDisplayX = 12.0f, shaperDisplayY = 48.0f, shaperSwitchHeight = 62.0f;
/** A switch's caption and value strips, down from its top. */
constexpr float captionDrop = 10.0f, captionHeight = 18.0f, valueDrop = 36.0f, valueHeight = 24.0f;

Rect shaperDisplay (Kind k, int, int)
{
    // The knob row and socket band take 238 units off the height, so a panel 400 high has a
    // display 162 high.
    return getStandardDisplayBounds (k, (float) getModulePanelSize (k).height - shaperDisplayLess);
}

bool shaperControlBounds (Kind k, int n, int, Rect& out)
{
    using namespace cvShaperModule;
    // Only the range and preset switches get bounds of their own, a grid cell cut or stretched to
    // 62 high; another parameter gets an empty rectangle.
    out = n == range || n == preset ? getKnobCellBounds (k, n).withHeight (shaperSwitchHeight) : Rect();
    return true;
}

Rect shaperSurface (const ModuleRecord& module)
{
    // The same rule as `shaperDisplay`, but from the module's stored size: 300 x 400 gives a
    // surface of 276 x 162 at (12, 48).
    return { shaperDisplayX, shaperDisplayY, module.shaperWidth - 2.0f * shaperDisplayX,
             module.shaperHeight - shaperDisplayLess };
}

Rect shaperControl (const ModuleRecord& module, int control, Rect r)
{
    // The switches keep the bottom of the panel and share its added width.
    const auto panel = getModulePanelSize (module.kind);
    // Each of the two switches takes half of the added width. With 40 units added, control 0 stays
    // in place and grows by 20, while control 1 moves right by 20 and grows by 20, so its right
    // edge follows the panel's. On a narrower panel `dw` is negative, hence the lower limit of 0
    // on the width.
    const auto dw = (module.shaperWidth - panel.width) / 2.0f;
    return { r.getX() + (float) control * dw, r.getY() + module.shaperHeight - panel.height,
             juce::jmax (r.getWidth() + dw, 0.0f), r.getHeight() };
}

Rect shaperCaption (Rect c)
{
    // The caption covers 10 to 28 and the value 36 to 60 below the cell's top, so both fit the
    // switch height of 62 without touching.
    return { c.getX(), c.getY() + captionDrop, juce::jmax (c.getWidth(), 0.0f), captionHeight };
}

Rect shaperValue (Rect c)
{
    return { c.getX(), c.getY() + valueDrop, juce::jmax (c.getWidth(), 0.0f), valueHeight };
}

void paintShaperCurve (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState&)
{
    paintCvShaperFace (g, module);
}

void paintShaperMarker (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    // The marker needs a signal to follow, so it is left out without live data or without a cable
    // in the input. `addShaperRegions` tests the same input, and the two conditions have to stay
    // in step.
    if (module.minimized || ! state.hasLiveData (module) || ! state.isPatched (cvShaperModule::input))
        return;
    const auto marker = getCvShaperMarkerBounds (module, *state.snapshot);
    if (! g.clipRegionIntersects (marker.getSmallestIntegerContainer()))
        return;
    const auto* d = getModuleDescriptor (module);
    // A translucent disc in the module's colour (76 of 255, about 0.3) lies under a white core of
    // 0.375 of its size, 6 units across for the 16-unit marker.
    g.setColour ((d != nullptr ? juce::Colour (d->colour) : ui::palette::unknownModule)
                     .withAlpha ((juce::uint8) 0x4C));
    g.fillEllipse (marker);
    g.setColour (juce::Colours::white);
    g.fillEllipse (marker.withSizeKeepingCentre (marker.getWidth() * 0.375f, marker.getHeight() * 0.375f));
}

bool addShaperRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                       const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    // A snapshot that is not present gives an empty rectangle, so a marker that appears or
    // vanishes differs from the other one and is repainted just as a moved one is.
    const auto markerOf = [&m] (const ModuleDisplaySnapshot& s, bool present)
    { return present ? getCvShaperMarkerBounds (m, s) : Rect(); };
    const auto before = markerOf (prev, isLivePresent (prev, c, true));
    const auto now = markerOf (cur, isLivePresent (cur, c, false));
    if (c.isPatched (cvShaperModule::input) && before != now)
    {
        // The old place has to be repainted to erase the marker and the new one to draw it.
        out.add (before);
        out.add (now);
    }
    return false;
}

/** The curve's points keep this much room from their neighbours in x. */
constexpr float shaperGap = 0.005f;
/** A press this near the curve area still reaches a point on its edge. */
constexpr float shaperReach = 9.0f;
/** Where the pointer shows that a press draws: from (39, 57), the panel less these margins. */
constexpr float shaperCursorX = 39.0f, shaperCursorY = 57.0f, shaperCursorWidthLess = 60.0f,
                shaperCursorHeightLess = 274.0f, shaperCursorMinimum = 18.0f;

CvShaperPoints pointsOf (const CvShaperCurve& curve)
{
    CvShaperPoints points;
    points.count = curve.count;
    // Copies every slot, also those from `count` on; readers have to stop at `count`.
    for (int i = 0; i < CvShaperCurve::maxPoints; ++i)
        points.points[(size_t) i] = { curve.points[(size_t) i].x, curve.points[(size_t) i].y };
    return points;
}

/** A press on a point drags it; a press on the area between points adds one there and drags it. */
bool pressShaperCurve (const ModuleRecord& module, juce::Point<float> local, CurvePointEdit& edit)
{
    const auto area = getCvShaperCurveBounds (module);
    // The margin equals the reach of `hitTestCvShaperPoint`. Without it a handle on the edge, such
    // as an end point at x = 0, could be grabbed only from its inner side.
    if (module.locked[cvShaperModule::preset] || ! area.expanded (shaperReach).contains (local))
        return false;
    auto curve = buildCvShaperCurve (module.values.data());
    auto index = hitTestCvShaperPoint (area, curve, local);
    edit = {};
    if (index < 0)
    {
        const auto value = cvShaperValueAt (area, local);
        // A press that cannot add a point is still taken: it returns true with `edit` at its
        // defaults. The count test also keeps the insertion below from writing past the array, and
        // `contains` keeps the outer margin for grabbing existing points.
        if (curve.count >= CvShaperCurve::maxPoints || ! area.contains (local) || ! value)
            return true;
        const auto x = juce::jlimit (0.0f, 1.0f, value->x), y = juce::jlimit (0.0f, 1.0f, value->y);
        // The search runs from 1 to the last index, so a new point never lands before the first or
        // after the last. With points at 0, 0.5 and 1, a press at 0.7 passes 0.5 and stops at
        // index 2.
        auto at = 1;
        while (at < curve.count - 1 && curve.points[(size_t) at].x < x)
            ++at;
        // Too close to a neighbour adds nothing: beside a point at 0.5, a press at x = 0.503 is
        // only 0.003 away and is refused. The room left on both sides lets `dragShaperPoint` form
        // a valid range for the new point.
        if (x - curve.points[(size_t) at - 1].x <= shaperGap || curve.points[(size_t) at].x - x <= shaperGap)
            return true;
        // Shifts from the end downwards, so that no point is overwritten before it has been
        // copied.
        for (auto i = curve.count; i > at; --i)
            curve.points[(size_t) i] = curve.points[(size_t) i - 1];
        curve.points[(size_t) at] = { x, y };
        ++curve.count;
        index = at;
        edit.changed = true;
    }
    // Set for a grabbed point and a new one alike, but `changed` is set here only when the press
    // added a point to the curve.
    edit.curve = pointsOf (curve);
    edit.point = index;
    return true;
}

/** The ends stay: only an inner point goes. */
bool removeShaperPoint (const ModuleRecord& module, juce::Point<float> local, CvShaperPoints& out)
{
    auto curve = buildCvShaperCurve (module.values.data());
    const auto index = hitTestCvShaperPoint (getCvShaperCurveBounds (module), curve, local);
    // A miss (-1), the first point and the last point all fail this test, so a curve of two points
    // cannot lose one; `out` is left as it was.
    if (index <= 0 || index >= curve.count - 1)
        return false;
    for (auto i = index; i < curve.count - 1; ++i)
        curve.points[(size_t) i] = curve.points[(size_t) i + 1];
    --curve.count;
    out = pointsOf (curve);
    return true;
}

/** The ends move only up and down; an inner point stays between its neighbours. */
bool dragShaperPoint (const ModuleRecord& module, CurvePointEdit& edit, juce::Point<float> delta)
{
    const auto area = getCvShaperCurveBounds (module);
    // A curve area of no size gives no movement, never an infinite one.
    if (! (area.getWidth() > 0.0f && area.getHeight() > 0.0f) || edit.point < 0
        || edit.point >= edit.curve.count)
        return false;
    auto& curve = edit.curve;
    auto& point = curve.points[(size_t) edit.point];
    // Kept for the return value. The movement is added to the point as `edit` holds it, so
    // repeated calls on one edit accumulate, and a drag against a limit reports no change.
    const auto before = point;
    // Movement is scaled by the area's size: 20 units across a width of 200 change x by 0.1. The
    // neighbours' x less the gap bound the result, which keeps the points in order.
    if (edit.point > 0 && edit.point < curve.count - 1)
        point.x = juce::jlimit (curve.points[(size_t) edit.point - 1].x + shaperGap,
                                curve.points[(size_t) edit.point + 1].x - shaperGap,
                                point.x + delta.x / area.getWidth());
    // Subtracted because y grows downwards on the panel while the curve's value grows upwards.
    point.y = juce::jlimit (0.0f, 1.0f, point.y - delta.y / area.getHeight());
    return point.x != before.x || point.y != before.y;
}

bool isOnShaperCurve (const ModuleRecord& module, juce::Point<float> local)
{
    const auto size = getModuleSize (module);
    // On a 300 x 400 panel this is (39, 57) with 240 x 126, which is the curve area of 222 x 108
    // widened by the press reach of 9 on each side. The minimum of 18 is that same reach around an
    // area shrunk to nothing.
    const Rect area { shaperCursorX, shaperCursorY,
                      std::max (size.width - shaperCursorWidthLess, shaperCursorMinimum),
                      std::max (size.height - shaperCursorHeightLess, shaperCursorMinimum) };
    return ! module.locked[cvShaperModule::preset] && area.contains (local);
}
} // namespace

void paintCvShaperFace (juce::Graphics& g, const ModuleRecord& module)
{
    const auto c = accentOf (module);
    const auto area = getCvShaperCurveBounds (module);
    const auto left = area.getX(), top = area.getY(), wc = area.getWidth(), hc = area.getHeight();
    const auto bottom = area.getBottom(), right = area.getRight();
    const bool bipolar = module.values[cvShaperModule::range] >= 0.5f;
    for (int i = 0; i <= 4; ++i)
    {
        const auto m = (float) i / 4.0f;
        // The outer lines are strong, and with a bipolar range the middle one too, because it
        // marks zero there.
        const bool strong = i == 0 || i == 4 || (i == 2 && bipolar);
        g.setColour (mutedText.withAlpha (strong ? 0.45f : 0.19f));
        if (bottom > top)
            g.fillRect (Rect (std::floor (left + wc * m), top, 1.0f, bottom - top));
        if (right > left)
            g.fillRect (Rect (left, std::floor (bottom - hc * m), right - left, 1.0f));
        if (i % 2 != 0)
            continue;
        const auto text = ui::formatCompactNumber (bipolar ? 2.0f * m - 1.0f : m);
        ui::drawFittedLabel (g, text, { 20.0f, bottom - hc * m - 7.0f, 22.0f, 14.0f }, axisSize, mutedText,
                             juce::Justification::centredRight, juce::Font::plain);
        ui::drawFittedLabel (g, text, { left + wc * m - 15.0f, bottom + 4.0f, 30.0f, 14.0f }, axisSize,
                             mutedText, juce::Justification::centred, juce::Font::plain);
    }
    ui::drawFittedLabel (g, "Output", { 52.0f, 50.0f, 48.0f, 14.0f }, captionSize, mutedText,
                         juce::Justification::centredLeft, juce::Font::plain);
    ui::drawFittedLabel (g, "Input", { right - 30.0f, bottom + 18.0f, 30.0f, 14.0f }, captionSize, mutedText,
                         juce::Justification::centredRight, juce::Font::plain);

    const auto curve = buildCvShaperCurve (module.values.data());
    // Limits the count before it indexes the fixed array, and `cvShaperPointPosition` places line
    // and handles alike, so the handles sit on the corners of the line.
    const auto count = std::clamp ((int) curve.count, 0, CvShaperCurve::maxPoints);
    juce::Path line;
    for (int i = 0; i < count; ++i)
    {
        const auto p = cvShaperPointPosition (area, curve.points[(size_t) i].x, curve.points[(size_t) i].y);
        if (i == 0)
            line.startNewSubPath (p);
        else
            line.lineTo (p);
    }
    g.setColour (c);
    g.strokePath (line, juce::PathStrokeType (2.0f));
    for (int i = 0; i < count; ++i)
        g.fillEllipse (Rect (8.0f, 8.0f)
                           .withCentre (cvShaperPointPosition (area, curve.points[(size_t) i].x,
                                                               curve.points[(size_t) i].y)));
}

const KindFace modulatorFaces::random = faceWithBody (paintRandomBody, addRandomRegions);
const KindFace modulatorFaces::advancedLfo = faceWithBody (paintAdvancedLfoBody, addAdvancedLfoRegions);

// The curve and the live marker are separate painters: a moving signal only asks for the marker's
// old and new rectangles through `addShaperRegions`. The three curve edit functions work on one
// another's results, so they belong together here.
const KindFace modulatorFaces::cvShaper = []
{
    KindFace face;
    face.display = shaperDisplay;
    face.controlBounds = shaperControlBounds;
    face.surface = shaperSurface;
    face.freelyResized = true;
    face.socketsAcrossSize = true;
    face.resizedControl = shaperControl;
    face.resizedCaption = shaperCaption;
    face.resizedValue = shaperValue;
    face.pictureAmongElements = true;
    face.paintElements = paintShaperCurve;
    face.paintMarks = paintShaperMarker;
    face.addRepaintRegions = addShaperRegions;
    face.pressCurve = pressShaperCurve;
    face.removeCurvePoint = removeShaperPoint;
    face.dragCurvePoint = dragShaperPoint;
    face.curveCursorAt = isOnShaperCurve;
    return face;
}();

juce::Rectangle<float> getCvShaperCurveBounds (const ModuleRecord& module)
{
    // A 300 x 400 panel gives 222 x 108. The limits at 0 keep a small panel from a negative size;
    // `cvShaperValueAt` and `dragShaperPoint` then refuse the empty area instead of dividing by
    // it.
    return { 48.0f, 66.0f, std::max (std::max (module.shaperWidth - 60.0f, 0.0f) - 18.0f, 0.0f),
             std::max (std::max (module.shaperHeight - 256.0f, 0.0f) - 36.0f, 0.0f) };
}

juce::Rectangle<float> getCvShaperMarkerBounds (const ModuleRecord& module,
                                                const ModuleDisplaySnapshot& snapshot)
{
    const auto area = getCvShaperCurveBounds (module);
    const bool bipolar = module.values[cvShaperModule::range] >= 0.5f;
    // The output goes through the same mapping as the input, so both axes follow the range. With
    // both positions at 0.5 on an area of 222 x 108 at (48, 66), the centre is (159, 120) and the
    // corner lies 8 units up and left of it.
    const float in = cvShaperInputPosition (snapshot.stepValues[cvShaperModule::inputShown], bipolar);
    const float out = cvShaperInputPosition (snapshot.outputValues[0], bipolar);
    return { area.getX() + in * area.getWidth() - 8.0f, area.getBottom() - out * area.getHeight() - 8.0f,
             16.0f, 16.0f };
}

std::optional<juce::Point<float>> cvShaperValueAt (juce::Rectangle<float> area, juce::Point<float> point)
{
    // Written as a negated test so that a size that is not a number is refused as well.
    if (! (area.getWidth() > 0.0f && area.getHeight() > 0.0f))
        return std::nullopt;
    const auto unit = [] (float v) { return std::isfinite (v) ? v : 0.5f; };
    // The inverse of `cvShaperPointPosition`, with y measured up from the bottom. The result can
    // leave 0..1, which is why `pressShaperCurve` limits it before storing.
    return juce::Point<float> (unit ((point.x - area.getX()) / area.getWidth()),
                               unit ((area.getBottom() - point.y) / area.getHeight()));
}

juce::Point<float> cvShaperPointPosition (juce::Rectangle<float> area, float x, float y)
{
    return { area.getX() + x * area.getWidth(), area.getBottom() - y * area.getHeight() };
}

int hitTestCvShaperPoint (juce::Rectangle<float> area, const CvShaperCurve& curve, juce::Point<float> point)
{
    constexpr float reach = 9.0f;
    int best = -1;
    // Starting at the reach makes one comparison do both jobs: a point farther than 9 units never
    // qualifies, and each hit narrows the distance for the points after it.
    auto bestDistance = reach;
    const auto count = std::clamp ((int) curve.count, 0, CvShaperCurve::maxPoints);
    for (int i = 0; i < count; ++i)
    {
        const auto& p = curve.points[(size_t) i];
        const auto distance = cvShaperPointPosition (area, p.x, p.y).getDistanceFrom (point);
        if (distance <= bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

const KindFace modulatorFaces::envelopeFollower = makeEffectTraceFace (true);
} // namespace nodewharf
