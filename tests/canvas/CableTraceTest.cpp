/*
 * Tests how a cable's path becomes segments measured by arc length, how one segment is clipped to
 * a rectangle, and which stretches of the cable stay visible. Each trace comes from
 * rebuildCableGeometry, which fills the segments at once. The pieces stay empty until
 * updateVisiblePieces is called with a view, and that call also marks the tiles the cable touches
 * in a dirty grid. Positions such as t0 and t1 are distances along the cable from its start.
 */
#include "canvas/CableTrace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
// Two points give a single segment, so the tests can use segments[0] and read a distance along the
// cable directly from the coordinates.
juce::Path line (juce::Point<float> a, juce::Point<float> b)
{
    juce::Path path;
    path.startNewSubPath (a);
    path.lineTo (b);
    return path;
}

TEST (CableTrace, TheFlattenedPathKeepsItsLengthAndDirections)
{
    juce::Path curve;
    curve.startNewSubPath (0.0f, 0.0f);
    curve.cubicTo (100.0f, 80.0f, 300.0f, 80.0f, 400.0f, 0.0f);
    curve.lineTo (400.0f, 0.0f); // a line of no length adds no segment
    const auto trace = rebuildCableGeometry (curve, {}, std::nullopt);
    ASSERT_GT (trace.segments.size(), 4u);
    EXPECT_NEAR (trace.totalLength, curve.getLength(), 1.0f);
    // Running sum of the lengths so far: every segment has to start exactly where the one before
    // it ends, or positions along the cable would drift.
    float start = 0.0f;
    for (const auto& s : trace.segments)
    {
        EXPECT_GT (s.length, 0.0f);
        EXPECT_FLOAT_EQ (s.start, start);
        EXPECT_NEAR (std::hypot (s.dx, s.dy), 1.0f, 1.0e-5f);
        start += s.length;
    }
    EXPECT_TRUE (trace.pieces.empty()) << "no pieces before the first view";

    // With dx = 0 a reciprocal would be infinite, so the trace stores 0 instead, and clipping has
    // to treat that axis separately.
    const auto vertical = rebuildCableGeometry (line ({ 5.0f, 0.0f }, { 5.0f, 50.0f }), {}, std::nullopt);
    ASSERT_EQ (vertical.segments.size(), 1u);
    EXPECT_EQ (vertical.segments[0].inverseDx, 0.0f);
    EXPECT_FLOAT_EQ (vertical.segments[0].inverseDy, 1.0f);
}

TEST (CableTrace, ASegmentIsClippedToARectangleBySlabs)
{
    const auto diagonal = rebuildCableGeometry (line ({ 0.0f, 0.0f }, { 100.0f, 100.0f }), {}, std::nullopt);
    const auto vertical = rebuildCableGeometry (line ({ 5.0f, 0.0f }, { 5.0f, 50.0f }), {}, std::nullopt);
    // On the diagonal x = t / √2, so a column edge at x = 20 is crossed at t = 20√2, about 28.3.
    const auto root2 = std::sqrt (2.0f);
    struct Case
    {
        const char* what;
        const CableTrace* trace;
        float t0, t1;
        juce::Rectangle<float> r;
        // The expected range; a miss, or a touch without length, is reported as 0 to 0.
        float from, to;
    };
    const Case cases[] = {
        { "inside",
          &diagonal,
          0.0f,
          100.0f * root2,
          { -10.0f, -10.0f, 200.0f, 200.0f },
          0.0f,
          100.0f * root2 },
        { "partly",
          &diagonal,
          0.0f,
          100.0f * root2,
          { 20.0f, 0.0f, 20.0f, 200.0f },
          20.0f * root2,
          40.0f * root2 },
        { "within the range given",
          &diagonal,
          25.0f * root2,
          30.0f * root2,
          { 20.0f, 0.0f, 20.0f, 200.0f },
          25.0f * root2,
          30.0f * root2 },
        { "outside", &diagonal, 0.0f, 100.0f * root2, { 200.0f, 0.0f, 20.0f, 20.0f }, 0.0f, 0.0f },
        { "touching at a corner only",
          &diagonal,
          0.0f,
          100.0f * root2,
          { 100.0f, 100.0f, 10.0f, 10.0f },
          0.0f,
          0.0f },
        { "vertical inside the columns",
          &vertical,
          0.0f,
          50.0f,
          { 0.0f, 10.0f, 10.0f, 10.0f },
          10.0f,
          20.0f },
        { "vertical beside the columns", &vertical, 0.0f, 50.0f, { 6.0f, 10.0f, 10.0f, 10.0f }, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto [from, to] = clipSegmentRange (c.trace->segments[0], c.t0, c.t1, c.r);
        EXPECT_NEAR (from, c.from, 1.0e-3f);
        EXPECT_NEAR (to, c.to, 1.0e-3f);
    }
}

TEST (CableTrace, PiecesLeaveOutThePlugsAndWhatModulesAboveHide)
{
    // A cable along y = 0 from x = 0 to 400 under a module from x = 150 to 250 (corner 8).
    TraceOccluder module;
    module.bounds = { 150.0f, -40.0f, 100.0f, 80.0f };
    module.cornerSize = 8.0f;
    auto trace = rebuildCableGeometry (line ({ 0.0f, 0.0f }, { 400.0f, 0.0f }), { module }, std::nullopt);
    auto grid = initDirtyTileGrid ({ 0, 0, 800, 400 });
    trace.updateVisiblePieces ({ 0.0f, -100.0f, 800.0f, 400.0f }, 1.0f, { 0.0f, 100.0f }, grid, 6.1f);

    // Hidden from the margin m = 6.1 + 2 inside each side: the corner only counts above and below.
    const auto m = 8.1f;
    // The plugs take 3 units off each end and the module hides 158.1 to 241.9, which leaves 3 to
    // 158.1 and 241.9 to 397.
    ASSERT_EQ (trace.pieces.size(), 2u);
    EXPECT_FLOAT_EQ (trace.pieces[0].t0, 3.0f);
    EXPECT_NEAR (trace.pieces[0].t1, 150.0f + m, 1.0e-3f);
    EXPECT_NEAR (trace.pieces[1].t0, 250.0f - m, 1.0e-3f);
    EXPECT_FLOAT_EQ (trace.pieces[1].t1, 397.0f);
    EXPECT_TRUE (trace.pieces[0].occluded && trace.pieces[1].occluded) << "their ends reach under the module";
    EXPECT_NEAR (trace.visibleBounds.getX(), 3.0f - 6.1f, 1.0e-3f);
    EXPECT_NEAR (trace.visibleBounds.getRight(), 397.0f + 6.1f, 1.0e-3f);
    EXPECT_NEAR (trace.visibleBounds.getHeight(), 2.0f * 6.1f, 1.0e-3f);

    // The screen band along the cable (pan y 100) is dirty, nothing far from it.
    juce::RectangleList<int> dirty;
    grid.mergeDirtyRegions (dirty);
    ASSERT_FALSE (dirty.isEmpty());
    // Canvas y = 0 lands on screen row 100, and a reach of 6.1 to each side covers at least rows
    // 94 to 106.
    EXPECT_TRUE (dirty.getBounds().contains (juce::Rectangle<int> (0, 94, 400, 12)));
    EXPECT_LE (dirty.getBounds().getHeight(), 16);

    // Out of the view: no pieces, nothing dirty.
    auto elsewhere = initDirtyTileGrid ({ 0, 0, 800, 400 });
    // The same trace is used again, so pieces and bounds from the earlier view must be cleared,
    // not kept.
    trace.updateVisiblePieces ({ 0.0f, 500.0f, 800.0f, 400.0f }, 1.0f, { 0.0f, -500.0f }, elsewhere, 6.1f);
    EXPECT_TRUE (trace.pieces.empty());
    EXPECT_TRUE (trace.visibleBounds.isEmpty());
    // `dirty` still holds the regions of the first grid: the merge has to replace them for the
    // list to end up empty.
    elsewhere.mergeDirtyRegions (dirty);
    EXPECT_TRUE (dirty.isEmpty());
}

TEST (CableTrace, ACableConfinedToAModuleShowsOnlyNearIt)
{
    TraceConfine confine;
    confine.bounds = { 0.0f, -30.0f, 100.0f, 60.0f };
    confine.outline.addRoundedRectangle (confine.bounds, 8.0f);
    auto trace = rebuildCableGeometry (line ({ 0.0f, 0.0f }, { 400.0f, 0.0f }), {}, confine);
    auto grid = initDirtyTileGrid ({ 0, 0, 800, 400 });
    trace.updateVisiblePieces ({ 0.0f, -100.0f, 800.0f, 400.0f }, 1.0f, {}, grid, 6.1f);
    ASSERT_EQ (trace.pieces.size(), 1u);
    // Here the margin of 6.1 + 2 lies outside the module's side, at 108.1, whereas under a
    // covering module it lies inside.
    EXPECT_NEAR (trace.pieces[0].t1, 100.0f + 8.1f, 1.0e-3f);
    EXPECT_TRUE (trace.pieces[0].occluded) << "its dots are clipped to the module";
}
} // namespace
} // namespace nodewharf
