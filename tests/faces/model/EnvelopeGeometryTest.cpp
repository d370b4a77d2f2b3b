/*
 * Checks the geometry of the ADSR and DAHD envelope graphs in both directions. Parameter values
 * become points, and points become the drawn path and the live marker; a pointer position is
 * turned back into the nearest breakpoint, a dragged value or the curve parameter to bend. Later
 * tests take their expected positions from the computed points, so they build on what the
 * breakpoint tests establish. Here y grows downwards, so a rising line has falling y values. The
 * tests share no state, and the helpers build a fresh record for each call.
 */
#include "../support/PathPieces.h"

#include "catalogue/entries/ModulationIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/EnvelopeGeometry.h"
#include "faces/model/FaceValues.h"
#include "faces/model/PanelGeometry.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace nodewharf
{
namespace
{
using Point = juce::Point<float>;
using Rect = juce::Rectangle<float>;

constexpr auto unlimited = std::numeric_limits<float>::max();

// An empty optional ends the helper before it is dereferenced; the calling test goes on, since
// ASSERT returns from this function alone.
void expectAt (std::optional<Point> actual, Point expected)
{
    ASSERT_TRUE (actual.has_value());
    EXPECT_LT (actual->getDistanceFrom (expected), 1.0e-3f)
        << actual->toString() << " " << expected.toString();
}

ModuleRecord adsrWith (float attack, float decay, float sustain, float release)
{
    auto m = makeModuleRecord (kind::adsr, 1, {});
    using namespace adsrModule;
    // The parameters hide the index names of the same spelling, so the indexes need their
    // namespace even after the using directive.
    m.values[adsrModule::attack] = attack;
    m.values[adsrModule::decay] = decay;
    m.values[adsrModule::sustain] = sustain;
    m.values[adsrModule::release] = release;
    return m;
}

ModuleRecord dahdWith (float delay, float attack, float hold, float decay)
{
    auto m = makeModuleRecord (kind::ahd, 2, {});
    m.values[dahdModule::delay] = delay;
    m.values[dahdModule::attack] = attack;
    m.values[dahdModule::hold] = hold;
    m.values[dahdModule::decay] = decay;
    return m;
}

float minOf (Kind k, int p)
{
    return getParameterSpec (k, p).min;
}
float maxOf (Kind k, int p)
{
    return getParameterSpec (k, p).max;
}

TEST (EnvelopeGeometry, AdsrBreakpoints)
{
    using namespace adsrModule;
    const auto area = getEnvelopeInnerBounds (kind::adsr);
    EXPECT_EQ (area, Rect (20, 56, 472, 94));

    // 0.012 * 472 is 5.66, so the cap of 4 applies and the shortest attack peaks at x = 24, not on
    // the left edge.
    const auto pad = std::min (0.012f * area.getWidth(), 4.0f);
    const auto quick = computeAdsrPoints (area, minOf (kind::adsr, attack), 0.5f, 0.5f, 1.0f);
    EXPECT_EQ (quick[0], area.getBottomLeft());
    EXPECT_FLOAT_EQ (quick[1].x, area.getX() + pad);
    EXPECT_EQ (quick[1].y, area.getY());
    EXPECT_FLOAT_EQ (quick[2].y, area.getCentreY());
    EXPECT_EQ (quick[4], area.getBottomRight());

    // With every time at its maximum the release still starts 0.08 of the width after the decay ends, and never
    // closer than 2 to the right edge.
    const auto slow = computeAdsrPoints (area, maxOf (kind::adsr, attack), maxOf (kind::adsr, decay), 1.0f,
                                         maxOf (kind::adsr, release));
    // The gap is 0.08 * 472 = 37.76, and the right edge at 492 limits the point to 490; the small
    // tolerance absorbs float rounding.
    EXPECT_GE (slow[3].x, slow[2].x + 0.08f * area.getWidth() - 1.0e-3f);
    EXPECT_LE (slow[3].x, area.getRight() - 2.0f);
    EXPECT_EQ (slow[3].y, slow[2].y);
}

TEST (EnvelopeGeometry, DahdBreakpoints)
{
    const auto area = getEnvelopeInnerBounds (kind::ahd);
    const auto noDelay = computeDahdPoints (area, { 0.0f, 0.5f, 0.0f, 1.0f });
    // Times go in as delay, attack, hold, decay. A zero time makes its two points coincide
    // exactly: no delay joins points 0 and 1, no hold joins 2 and 3.
    EXPECT_EQ (noDelay[1], noDelay[0]);
    EXPECT_EQ (noDelay[2], noDelay[3]);
    const auto longest = computeDahdPoints (area, { 10.0f, 10.0f, 2.0f, 20.0f });
    EXPECT_NEAR (longest[4].x - longest[0].x, 0.97f * area.getWidth(), 1.0e-3f);

    // Without a delay no delay line is drawn; with one the path starts along the bottom.
    const auto rising = test::piecesOf (buildDahdPath (area, noDelay, 0.0f, { 0.0f, 0.0f }));
    EXPECT_LT (rising.points[1].y, rising.points[0].y);
    const auto delayed = computeDahdPoints (area, { 1.0f, 0.5f, 0.5f, 1.0f });
    EXPECT_EQ (test::piecesOf (buildDahdPath (area, delayed, 1.0f, { 0.0f, 0.0f })).points[1], delayed[1]);
}

TEST (EnvelopeGeometry, GraphPathsHaveNoSteepStraightPieces)
{
    const auto adsrArea = getEnvelopeInnerBounds (kind::adsr);
    // Sustain 1 makes the decay level and sustain 0 the release. Curvature 0 gives straight
    // segments that must be subdivided, while the other two give curved ones.
    for (auto sustain : { 0.0f, 0.4f, 1.0f })
        for (auto curvature : { 0.0f, 0.7f, -1.0f })
        {
            const auto points = computeAdsrPoints (adsrArea, 0.2f, 0.3f, sustain, 2.0f);
            const auto pieces = test::piecesOf (buildAdsrPath (points, { curvature, curvature, curvature }));
            EXPECT_LE (pieces.steepestRise(), 4.0f + 1.0e-4f);
            EXPECT_EQ (pieces.points.front(), points[0]);
            EXPECT_EQ (pieces.points.back(), points[4]);
        }
    const auto dahdArea = getEnvelopeInnerBounds (kind::ahd);
    const auto points = computeDahdPoints (dahdArea, { 0.5f, 0.2f, 0.3f, 1.0f });
    const auto pieces = test::piecesOf (buildDahdPath (dahdArea, points, 0.5f, { 0.0f, 0.0f }));
    EXPECT_LE (pieces.steepestRise(), 4.0f + 1.0e-4f);
    // The path ends in the corner of the area, although the breakpoints span just 0.97 of its
    // width with the longest times.
    EXPECT_EQ (pieces.points.back(), dahdArea.getBottomRight());
}

TEST (EnvelopeGeometry, LiveMarkers)
{
    const auto area = getEnvelopeInnerBounds (kind::adsr);
    const auto p = computeAdsrPoints (area, 0.2f, 0.3f, 0.6f, 1.0f);
    const std::array<float, 3> curves { 0.3f, -0.4f, 0.5f };
    // Up to 0.5 the position covers attack and decay, a quarter each whatever their times, and the
    // rest belongs to the release. A negative position means no marker, and one above 1 stays at
    // the end.
    EXPECT_FALSE (adsrLivePoint (p, 1.0f, curves, -0.1f).has_value());
    expectAt (adsrLivePoint (p, 1.0f, curves, 0.0f), p[0]);
    expectAt (adsrLivePoint (p, 1.0f, curves, 0.25f), p[1]);
    expectAt (adsrLivePoint (p, 1.0f, curves, 0.5f), p[2]);
    expectAt (adsrLivePoint (p, 1.0f, curves, 1.0f), p[4]);
    expectAt (adsrLivePoint (p, 1.0f, curves, 3.0f), p[4]);
    // A short stretch of the release half rides the sustain line: a tenth for a release of a second.
    EXPECT_EQ (adsrLivePoint (p, 1.0f, curves, 0.525f)->y, p[2].y);
    EXPECT_NEAR (adsrLivePoint (p, 1.0f, curves, 0.525f)->x, (p[2].x + p[3].x) / 2.0f, 1.0e-3f);
    expectAt (adsrLivePoint (p, 1.0f, curves, 0.55f), p[3]);

    const auto d = computeDahdPoints (getEnvelopeInnerBounds (kind::ahd), { 1.0f, 0.5f, 0.5f, 1.0f });
    const std::array<float, 2> dahdCurves { 0.0f, 0.0f };
    // Stage 1 is the attack and 3 the decay, while the delay is 4 although it comes first on the
    // graph; 0 and 5 give no marker.
    EXPECT_FALSE (dahdLivePoint (d, 0, 0.5f, dahdCurves).has_value());
    EXPECT_FALSE (dahdLivePoint (d, 5, 0.5f, dahdCurves).has_value());
    expectAt (dahdLivePoint (d, 4, 0.5f, dahdCurves), (d[0] + d[1]) / 2.0f);
    expectAt (dahdLivePoint (d, 1, 1.0f, dahdCurves), d[2]);
    expectAt (dahdLivePoint (d, 3, 0.0f, dahdCurves), d[3]);
}

TEST (EnvelopeGeometry, NearestBreakpointAndTies)
{
    const auto adsr = adsrWith (0.2f, 0.3f, 0.6f, 1.0f);
    const auto points = getEnvelopeBreakpoints (adsr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (nearestEnvelopeBreakpoint (adsr, points[(size_t) i] + Point (1, 1), unlimited), i);
    EXPECT_EQ (nearestEnvelopeBreakpoint (adsr, points[0] + Point (20, 0), 14.0f), -1);

    // With no hold the hold breakpoint sits on the attack peak: right of it grabs the hold, left of it or
    // straight above the attack.
    const auto dahd = dahdWith (0.5f, 0.5f, 0.0f, 1.0f);
    // Index 1 is the attack peak and 2 the end of the hold, one lower than in computeDahdPoints,
    // which also counts the start.
    const auto shared = getEnvelopeBreakpoints (dahd)[1];
    // Checks the premise: if the two points differed, distance would decide and the tie rule would
    // not be reached.
    ASSERT_EQ (shared, getEnvelopeBreakpoints (dahd)[2]);
    EXPECT_EQ (nearestEnvelopeBreakpoint (dahd, shared + Point (3, 2), unlimited), 2);
    EXPECT_EQ (nearestEnvelopeBreakpoint (dahd, shared + Point (-3, 2), unlimited), 1);
    EXPECT_EQ (nearestEnvelopeBreakpoint (dahd, shared + Point (0, 5), unlimited), 1);
}

TEST (EnvelopeGeometry, DragsStayInTheirRanges)
{
    using namespace adsrModule;
    const auto adsr = adsrWith (0.2f, 0.3f, 0.6f, 1.0f);
    const auto area = getEnvelopeInnerBounds (kind::adsr);
    const auto points = getEnvelopeBreakpoints (adsr);

    // Breakpoint 1 carries two values: its height sets the sustain and its x the decay. Above the
    // area the sustain stops at 1, and attack and release come back unchanged.
    auto v = envelopeDragValue (adsr, 1, { points[1].x, area.getY() - 50 });
    EXPECT_EQ (v[sustain], 1.0f);
    EXPECT_EQ (v[attack], 0.2f);
    EXPECT_EQ (v[release], 1.0f);
    v = envelopeDragValue (adsr, 1, { points[1].x - 100, area.getBottom() + 50 });
    EXPECT_EQ (v[sustain], 0.0f);
    EXPECT_EQ (v[decay], minOf (kind::adsr, decay));
    EXPECT_FLOAT_EQ (envelopeDragValue (adsr, 0, { area.getRight() + 400, 0 })[attack],
                     maxOf (kind::adsr, attack));
    EXPECT_FLOAT_EQ (envelopeDragValue (adsr, 0, { area.getX() - 400, 0 })[attack],
                     minOf (kind::adsr, attack));
    // The release runs from its breakpoint to the right edge, so the direction is reversed: the
    // left edge gives the longest release and the right edge the shortest.
    EXPECT_FLOAT_EQ (envelopeDragValue (adsr, 2, { area.getX(), 0 })[release], maxOf (kind::adsr, release));
    EXPECT_FLOAT_EQ (envelopeDragValue (adsr, 2, { area.getRight(), 0 })[release],
                     minOf (kind::adsr, release));
    // Dragging a breakpoint onto itself keeps its value.
    EXPECT_NEAR (envelopeDragValue (adsr, 0, points[0])[attack], 0.2f, 1.0e-4f);
    EXPECT_NEAR (envelopeDragValue (adsr, 2, points[2])[release], 1.0f, 1.0e-3f);

    const auto dahd = dahdWith (0.5f, 0.5f, 0.3f, 1.0f);
    const auto times = getDahdTimes (dahd);
    const auto dahdPoints = getEnvelopeBreakpoints (dahd);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        // The 30 in y must not matter, since DAHD breakpoints carry times alone.
        const auto same = envelopeDragValue (dahd, i, dahdPoints[(size_t) i] + Point (0, 30));
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR (same[(size_t) j], times[(size_t) j], 1.0e-3f * std::max (times[(size_t) j], 1.0f));
        const std::array<float, 4> longest { 10.0f, 10.0f, 2.0f, 20.0f };
        EXPECT_FLOAT_EQ (envelopeDragValue (dahd, i, { 5000, 0 })[(size_t) i], longest[(size_t) i]);
    }
}

TEST (EnvelopeGeometry, BendParameterUnderThePointer)
{
    using namespace adsrModule;
    auto adsr = adsrWith (0.2f, 0.3f, 0.6f, 1.0f);
    const auto p = computeAdsrPoints (getEnvelopeInnerBounds (kind::adsr), 0.2f, 0.3f, 0.6f, 1.0f);
    // Over a control the answer is the curve that belongs to it; sustain has none and gives -1.
    EXPECT_EQ (envelopeBendParameterAt (adsr, getControlBounds (kind::adsr, attack).getCentre()),
               attackCurve);
    EXPECT_EQ (envelopeBendParameterAt (adsr, getControlBounds (kind::adsr, release).getCentre()),
               releaseCurve);
    EXPECT_EQ (envelopeBendParameterAt (adsr, getControlBounds (kind::adsr, sustain).getCentre()), -1);
    // At equal height x picks the segment: before point 1 the attack, then up to 2 the decay, and
    // from 3 the release; the sustain line between 2 and 3 has no bend.
    EXPECT_EQ (envelopeBendParameterAt (adsr, { p[1].x - 2, p[1].y + 10 }), attackCurve);
    EXPECT_EQ (envelopeBendParameterAt (adsr, { p[2].x - 2, p[1].y + 10 }), decayCurve);
    EXPECT_EQ (envelopeBendParameterAt (adsr, { (p[2].x + p[3].x) / 2, p[1].y + 10 }), -1);
    EXPECT_EQ (envelopeBendParameterAt (adsr, { p[3].x + 2, p[1].y + 10 }), releaseCurve);
    EXPECT_EQ (envelopeBendParameterAt (adsr, { 5, 5 }), -1);

    adsr.bypassed = true;
    EXPECT_EQ (envelopeBendParameterAt (adsr, getControlBounds (kind::adsr, attack).getCentre()), -1);
    adsr.bypassed = false;
    adsr.minimized = true;
    EXPECT_EQ (envelopeBendParameterAt (adsr, getControlBounds (kind::adsr, attack).getCentre()), -1);

    const auto dahd = dahdWith (0.5f, 0.5f, 0.3f, 1.0f);
    const auto d = computeDahdPoints (getEnvelopeInnerBounds (kind::ahd), getDahdTimes (dahd));
    EXPECT_EQ (envelopeBendParameterAt (dahd, getControlBounds (kind::ahd, dahdModule::decay).getCentre()),
               dahdModule::decayCurve);
    // The attack lies between points 1 and 2; the hold between 2 and 3 is level and has no curve
    // parameter.
    EXPECT_EQ (envelopeBendParameterAt (dahd, { (d[1].x + d[2].x) / 2, d[2].y + 5 }),
               dahdModule::attackCurve);
    EXPECT_EQ (envelopeBendParameterAt (dahd, { (d[2].x + d[3].x) / 2, d[2].y + 5 }), -1);
    EXPECT_EQ (envelopeBendParameterAt (dahd, { d[3].x + 1, d[2].y + 5 }), dahdModule::decayCurve);
    // An LFO record has no envelope to bend, so a position gives -1.
    EXPECT_EQ (envelopeBendParameterAt (makeModuleRecord (kind::lfo, 3, {}), { 100, 100 }), -1);
}
} // namespace
} // namespace nodewharf
