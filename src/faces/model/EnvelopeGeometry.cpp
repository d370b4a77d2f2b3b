/*
 * Maps envelope times and levels to points on a graph and back. The compute functions turn values
 * into five breakpoints; the paths, the live marker and the bend test work from those points. The
 * drag code solves the same equations for the value, so forward and inverse share their constants
 * and must keep the same form. Curvatures arrive apart from the points and shape segments without
 * moving a breakpoint. Nothing is kept between calls: functions that take a module read its values
 * anew, so a drag is measured from the breakpoints those values give at that moment.
 */
#include "faces/model/EnvelopeGeometry.h"

#include "catalogue/entries/ModulationIndexes.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/CurveGeometry.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SubdividedLine.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
using Point = juce::Point<float>;
using Rect = juce::Rectangle<float>;

namespace
{
// Skews of the ADSR's time scales, in seconds.
constexpr float attackSkew = 0.08f, decaySkew = 0.15f, releaseSkew = 0.25f;
// The attack and release spans take 0.3 of the width; the decay 0.08 plus up to 0.24.
constexpr float timeSpan = 0.3f, decayBase = 0.08f, decayRange = 0.24f, releaseGap = 0.08f;
// In panel units, unlike the shares of the width above.
constexpr float releaseEdge = 2.0f;

// The DAHD's four stages: delay, attack, hold, decay, each (o + k n) of the width, on skew 0.08.
constexpr float dahdSkew = 0.08f;
// With every position at 1, scales and offsets add up to 0.72 + 0.25 = 0.97 of the width, so P4
// stays inside the right edge.
constexpr std::array<float, 4> dahdScale { 0.17f, 0.15f, 0.24f, 0.16f };
// The offsets keep the attack and decay segments visible at position 0, whereas delay and hold
// shrink to nothing there.
constexpr std::array<float, 4> dahdOffset { 0.0f, 0.08f, 0.0f, 0.17f };
constexpr std::array<int, 4> dahdParams { dahdModule::delay, dahdModule::attack, dahdModule::hold,
                                          dahdModule::decay };

// Indexes the stage widths, so the order must match dahdScale, dahdOffset, dahdParams and the
// array from getDahdTimes.
enum DahdStage
{
    delayStage,
    attackStage,
    holdStage,
    decayStage
};

// The live stages the DAHD publishes.
enum DahdLiveStage
{
    // The numbering starts at the attack and puts the delay last, so these values cannot index the
    // stage arrays.
    liveAttack = 1,
    liveHold,
    liveDecay,
    liveDelay
};

// The breakpoint that starts the next stage wins a tie when it lies left of the point.
constexpr int adsrTieBreakpoint = 1, dahdTieBreakpoint = 2;

// Side margin of the ADSR graph: 3.6 at a width of 300, and fixed at 4 from a width of about 333.
float pad (const Rect& a)
{
    return std::min (0.012f * a.getWidth(), 4.0f);
}
// Travel of the attack and release points. The margin is taken off so that margin plus full travel
// is exactly 0.3 of the width: at 300, 3.6 + 86.4 = 90.
float span (const Rect& a)
{
    return timeSpan * a.getWidth() - pad (a);
}

EnvelopePoints adsrPointsOf (const ModuleRecord& m)
{
    using namespace adsrModule;
    return computeAdsrPoints (getEnvelopeInnerBounds (kind::adsr), m.values[attack], m.values[decay],
                              m.values[sustain], m.values[release]);
}

EnvelopePoints dahdPointsOf (const ModuleRecord& m)
{
    return computeDahdPoints (getEnvelopeInnerBounds (kind::ahd), getDahdTimes (m));
}
} // namespace

Rect getEnvelopeInnerBounds (Kind k)
{
    const auto r = getFilterResponseBounds (k);
    // The size is held at 0 or more, because a small face area less its insets would otherwise
    // give a negative rectangle.
    return { r.getX() + 1.0f, r.getY() + 2.0f, std::max (r.getWidth() - 2.0f, 0.0f),
             std::max (r.getHeight() - 4.0f, 0.0f) };
}

std::array<float, 4> getDahdTimes (const ModuleRecord& m)
{
    return { m.values[dahdModule::delay], m.values[dahdModule::attack], m.values[dahdModule::hold],
             m.values[dahdModule::decay] };
}

EnvelopePoints computeAdsrPoints (Rect a, float attack, float decay, float sustain, float release)
{
    using namespace adsrModule;
    const auto x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight();
    // The arguments hide the parameter indexes of the same names, which is why the indexes are
    // written with adsrModule:: in the calls below.
    const auto n = [] (int param, float v, float skew)
    { return normalisedParamPosition (kind::adsr, param, v, skew); };

    const Point p0 { x, y + h };
    const Point p1 { x + pad (a) + n (adsrModule::attack, attack, attackSkew) * span (a), y };
    // P2 carries two values: decay sets its distance from P1, and sustain its height, 1 at the top
    // and 0 at the bottom.
    const Point p2 { p1.x + (decayBase + decayRange * n (adsrModule::decay, decay, decaySkew)) * w,
                     y + h - h * sustain };
    // Release is measured back from the right edge, so a longer one moves P3 left. At full attack,
    // decay and release P2 is at 0.62 of the width and both inner limits meet at 0.70. The edge
    // limit is applied last and wins: at a width of 100 the margin is 1.2, so a release at
    // position 0 would give 98.8 and is held at 98.
    const auto releaseX =
        std::min (std::max (x + w - pad (a) - n (adsrModule::release, release, releaseSkew) * span (a),
                            p2.x + releaseGap * w),
                  x + w - releaseEdge);
    return { p0, p1, p2, Point { releaseX, p2.y }, Point { x + w, y + h } };
}

EnvelopePoints computeDahdPoints (Rect a, const std::array<float, 4>& times)
{
    std::array<float, 4> widths {};
    for (size_t i = 0; i < widths.size(); ++i)
        widths[i] = (dahdOffset[i]
                     + dahdScale[i] * normalisedParamPosition (kind::ahd, dahdParams[i], times[i], dahdSkew))
                    * a.getWidth();

    const Point p0 { a.getX(), a.getBottom() };
    // Each point starts from the one before it, so lengthening one stage shifts the later points
    // without changing their widths.
    const Point p1 { p0.x + widths[delayStage], a.getBottom() };
    const Point p2 { p1.x + widths[attackStage], a.getY() };
    const Point p3 { p2.x + widths[holdStage], a.getY() };
    const Point p4 { p3.x + widths[decayStage], a.getBottom() };
    return { p0, p1, p2, p3, p4 };
}

// Index n stands for P(n + 1), the numbering the hit test returns and the drag expects. The fixed
// P0 and the ADSR's P4 are left out; the ADSR's last entry just fills the array.
std::array<Point, 4> getEnvelopeBreakpoints (const ModuleRecord& m)
{
    if (m.kind == kind::ahd)
    {
        const auto p = dahdPointsOf (m);
        return { p[1], p[2], p[3], p[4] };
    }
    const auto p = adsrPointsOf (m);
    return { p[1], p[2], p[3], Point() };
}

int nearestEnvelopeBreakpoint (const ModuleRecord& m, Point point, float radius)
{
    const auto isDahd = m.kind == kind::ahd;
    const auto points = getEnvelopeBreakpoints (m);
    // Keeps the ADSR's filler entry at (0, 0) from being hit.
    const int count = isDahd ? 4 : 3;
    const int tie = isDahd ? dahdTieBreakpoint : adsrTieBreakpoint;

    int best = -1;
    auto bestDistance = radius;
    for (int i = 0; i < count; ++i)
    {
        const auto distance = points[(size_t) i].getDistanceFrom (point);
        // With a hold at position 0 the DAHD's P2 and P3 coincide. P2 is met first and keeps the
        // tie for a point on its left, which drags the attack; for a point on the right P3 takes
        // over, so the hold can be pulled open again.
        if (distance < bestDistance
            || (distance == bestDistance && i == tie && points[(size_t) i].x < point.x))
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::array<float, 4> envelopeDragValue (const ModuleRecord& m, int breakpoint, Point point)
{
    if (m.kind == kind::ahd)
    {
        auto times = getDahdTimes (m);
        if (breakpoint < 0 || breakpoint >= (int) times.size())
            return times;
        const auto a = getEnvelopeInnerBounds (kind::ahd);
        const auto points = dahdPointsOf (m);
        const auto i = (size_t) breakpoint;
        // Breakpoint i ends stage i, whose start is points[i]; the stage width is therefore
        // measured from there.
        const auto left = breakpoint == 0 ? a.getX() : points[i].x;
        // Inverts the width formula. In a graph 300 wide, an attack point 46.5 right of P1 gives
        // (0.155 - 0.08) / 0.15 = 0.5. The position is not limited here, so the range rests on
        // paramValueFromNormalised.
        const auto position =
            a.getWidth() > 0.0f ? ((point.x - left) / a.getWidth() - dahdOffset[i]) / dahdScale[i] : 0.0f;
        times[i] = paramValueFromNormalised (kind::ahd, dahdParams[i], position, dahdSkew);
        return times;
    }

    using namespace adsrModule;
    std::array<float, 4> values { m.values[attack], m.values[decay], m.values[sustain], m.values[release] };
    const auto a = getEnvelopeInnerBounds (kind::adsr);
    const auto w = a.getWidth(), h = a.getHeight();
    // The divisions below need a positive width and height; the negated test also turns away NaN.
    if (! (w > 0.0f && h > 0.0f))
        return values;

    const auto points = adsrPointsOf (m);
    switch (breakpoint)
    {
        case 0:
            values[attack] = paramValueFromNormalised (kind::adsr, attack,
                                                       (point.x - a.getX() - pad (a)) / span (a), attackSkew);
            break;
        case 1:
            // P2 moves both ways: its horizontal place sets the decay, measured from the current
            // P1, and its height the sustain.
            values[decay] = paramValueFromNormalised (
                kind::adsr, decay, (point.x - points[1].x - decayBase * w) / (decayRange * w), decaySkew);
            values[sustain] = std::clamp ((a.getBottom() - point.y) / h, 0.0f, 1.0f);
            break;
        case 2:
            // Measured leftwards from the margin, mirroring the attack. The height of P3 is
            // ignored, since it follows the sustain.
            values[release] = paramValueFromNormalised (
                kind::adsr, release, (a.getRight() - pad (a) - point.x) / span (a), releaseSkew);
            break;
        default:
            break;
    }
    return values;
}

int envelopeBendParameterAt (const ModuleRecord& m, Point point)
{
    if ((m.kind != kind::adsr && m.kind != kind::ahd) || m.bypassed || m.minimized)
        return -1;
    // Controls are tested before the display, so a point on both bends the curve belonging to the
    // control.
    const auto inControl = [&] (int param)
    { return containsHalfOpen (getControlBoundsWithLabels (m.kind, param), point); };
    const auto inDisplay = containsHalfOpen (getDisplayBounds (m.kind), point);

    if (m.kind == kind::ahd)
    {
        using namespace dahdModule;
        if (inControl (attack))
            return attackCurve;
        if (inControl (decay))
            return decayCurve;
        if (! inDisplay)
            return -1;
        const auto p = dahdPointsOf (m);
        // Inside the display just the horizontal place counts, not the distance to the curve. The
        // delay and hold stretches are straight and yield -1.
        if (point.x >= p[1].x && point.x <= p[2].x)
            return attackCurve;
        return point.x > p[3].x ? decayCurve : -1;
    }

    using namespace adsrModule;
    if (inControl (attack))
        return attackCurve;
    if (inControl (decay))
        return decayCurve;
    // Ends the search here, so the sustain control never falls through to the display's columns.
    if (inControl (sustain))
        return -1;
    if (inControl (release))
        return releaseCurve;
    if (! inDisplay)
        return -1;
    const auto p = adsrPointsOf (m);
    if (point.x <= p[1].x)
        return attackCurve;
    if (point.x <= p[2].x)
        return decayCurve;
    return point.x >= p[3].x ? releaseCurve : -1;
}

juce::Path buildAdsrPath (const EnvelopePoints& p, const std::array<float, 3>& c)
{
    juce::Path path;
    path.startNewSubPath (p[0]);
    // Each segment starts at the path's current point, so the order of these calls is the shape.
    // The curvatures come as attack, decay, release.
    addCurvedSegment (path, p[1], c[0]);
    addCurvedSegment (path, p[2], c[1]);
    addSubdividedLineTo (path, p[3]);
    addCurvedSegment (path, p[4], c[2]);
    return path;
}

juce::Path buildDahdPath (Rect area, const EnvelopePoints& p, float delay, const std::array<float, 2>& c)
{
    juce::Path path;
    path.startNewSubPath (p[0]);
    if (delay > 0.0f)
        path.lineTo (p[1]);
    addCurvedSegment (path, p[2], c[0]);
    addSubdividedLineTo (path, p[3]);
    addCurvedSegment (path, p[4], c[1]);
    addSubdividedLineTo (path, area.getBottomRight());
    return path;
}

std::optional<Point> adsrLivePoint (const EnvelopePoints& p, float release, const std::array<float, 3>& c,
                                    float phase)
{
    // Written as a negation so that a NaN phase gives no marker either.
    if (! (phase >= 0.0f))
        return std::nullopt;
    const auto d = std::min (phase, 1.0f);
    if (d < 0.25f)
        return pointOnCurveSegment (p[0], p[1], 4.0f * d, c[0]);
    if (d < 0.5f)
        return pointOnCurveSegment (p[1], p[2], 4.0f * (d - 0.25f), c[1]);

    // The sustain takes a short stretch of the release half, longer for short releases.
    const auto k = 2.0f * (d - 0.5f);
    // The stretch is 0.1 for releases up to 1 and shrinks beyond: a release of 2 gives 0.05. Phase
    // 0.6 then has k = 0.2 and sits (0.2 - 0.05) / 0.95, about 0.16, along the release. As s never
    // exceeds 0.1, the last divisor stays at 0.9 or more.
    const auto s = std::min (0.1f / std::max (release, 0.001f), 0.1f);
    if (s > k)
        return p[2] + (p[3] - p[2]) * (k / s);
    return pointOnCurveSegment (p[3], p[4], (k - s) / (1.0f - s), c[2]);
}

std::optional<Point> dahdLivePoint (const EnvelopePoints& p, int stage, float fraction,
                                    const std::array<float, 2>& c)
{
    switch (stage)
    {
        case liveAttack:
            return pointOnCurveSegment (p[1], p[2], fraction, c[0]);
        case liveHold:
            return pointOnCurveSegment (p[2], p[3], fraction, 0.0f);
        case liveDecay:
            return pointOnCurveSegment (p[3], p[4], fraction, c[1]);
        case liveDelay:
            return pointOnCurveSegment (p[0], p[1], fraction, 0.0f);
        default:
            return std::nullopt;
    }
}
} // namespace nodewharf
