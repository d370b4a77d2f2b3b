/*
 * Turns a path into straight pieces passed to a callback, without storing them. The walk over the
 * path's elements transforms their points first and then feeds a splitter, which remembers the
 * current point and the sub-path's start and halves curves recursively until they are flat enough.
 * Curves are therefore measured after the transform, and the tolerance is in transformed units.
 * Each piece starts where the last one ended, unless a new sub-path began between them.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf::ui
{
namespace detail
{
/** Splits curves as `juce::PathFlatteningIterator` does, float for float and in its order, handing each
    straight piece to `segment (x1, y1, x2, y2)` as soon as it is found: the iterator keeps its pieces on a
    heap stack of markers and floats that every call of `next` reads back. */
template <typename Segment>
class PathSplitter
{
public:
    // Keeps a reference to the callback, which must outlive the splitter. The tolerance is squared
    // once so that the flatness tests need no square root.
    PathSplitter (Segment& s, float tolerance)
        : segment (s)
        , toleranceSquared (tolerance * tolerance)
    {
    }

    // Emits nothing: a sub-path left open stays open.
    void moveTo (float x2, float y2)
    {
        x = closeX = x2;
        y = closeY = y2;
    }

    // Passes on pieces of zero length as well, so the callback must cope with them.
    void lineTo (float x2, float y2)
    {
        segment (x, y, x2, y2);
        x = x2;
        y = y2;
    }

    // Adds nothing when the current point is exactly the start. Either way the next line begins
    // from there.
    void close()
    {
        if (x != closeX || y != closeY)
            lineTo (closeX, closeY);
    }

    void quadTo (float x2, float y2, float x3, float y3)
    {
        const auto m1x = (x + x2) * 0.5f, m1y = (y + y2) * 0.5f;
        const auto m2x = (x2 + x3) * 0.5f, m2y = (y2 + y3) * 0.5f;
        const auto m3x = (m1x + m2x) * 0.5f, m3y = (m1y + m2y) * 0.5f;
        // Distance from the curve's midpoint to its control point, which falls to a quarter with
        // each halving. From (0, 0) by (5, 10) to (10, 0) it is 5, then 1.25, then 0.3125: a
        // tolerance of 0.6 gives four parts of two lines each.
        const auto errorX = m3x - x2, errorY = m3y - y2;
        const auto outsideTolerance = errorX * errorX + errorY * errorY > toleranceSquared;
        // Ends the recursion once floats can no longer separate the midpoint from its neighbours,
        // however small the tolerance.
        const auto canBeSubdivided = (m3x != m1x && m3x != m2x) || (m3y != m1y && m3y != m2y);
        if (outsideTolerance && canBeSubdivided)
        {
            // The first half must come first: it leaves the current point at the midpoint, where
            // the second half starts.
            quadTo (m1x, m1y, m3x, m3y);
            quadTo (m2x, m2y, x3, y3);
        }
        else
        {
            lineTo (m3x, m3y);
            lineTo (x3, y3);
        }
    }

    void cubicTo (float x2, float y2, float x3, float y3, float x4, float y4)
    {
        const auto m1x = (x + x2) * 0.5f, m1y = (y + y2) * 0.5f;
        const auto m2x = (x3 + x2) * 0.5f, m2y = (y3 + y2) * 0.5f;
        const auto m3x = (x3 + x4) * 0.5f, m3y = (y3 + y4) * 0.5f;
        const auto m4x = (m1x + m2x) * 0.5f, m4y = (m1y + m2y) * 0.5f;
        const auto m5x = (m3x + m2x) * 0.5f, m5y = (m3y + m2y) * 0.5f;
        // Each control point is compared with the matching inner point of the halved curve, and
        // either one too far off causes a split. From (0, 0) by (0, 8) and (8, 8) to (8, 0), the
        // first inner point is (2, 6), a squared error of 8.
        const auto error1X = m4x - x2, error1Y = m4y - y2;
        const auto error2X = m5x - x3, error2Y = m5y - y3;
        const auto outsideTolerance = error1X * error1X + error1Y * error1Y > toleranceSquared
                                      || error2X * error2X + error2Y * error2Y > toleranceSquared;
        const auto canBeSubdivided = (m4x != m1x && m4x != m2x) || (m4y != m1y && m4y != m2y)
                                     || (m5x != m3x && m5x != m2x) || (m5y != m3y && m5y != m2y);
        if (outsideTolerance && canBeSubdivided)
        {
            // The middle of the two inner points lies on the curve; it ends the first half and, as
            // the current point, starts the second.
            cubicTo (m1x, m1y, m4x, m4y, (m4x + m5x) * 0.5f, (m4y + m5y) * 0.5f);
            cubicTo (m5x, m5y, m3x, m3y, x4, y4);
        }
        else
        {
            lineTo (m4x, m4y);
            lineTo (m5x, m5y);
            lineTo (x4, y4);
        }
    }

private:
    Segment& segment;
    const float toleranceSquared;
    /** The current point and where the sub-path started. */
    float x = 0.0f, y = 0.0f, closeX = 0.0f, closeY = 0.0f;
};
} // namespace detail

/** Calls `segment (x1, y1, x2, y2)` for each straight piece of `path` under `transform`: the pieces
    `juce::PathFlatteningIterator (path, transform, tolerance)` gives, in its order. */
template <typename Segment>
void forEachPathSegment (const juce::Path& path, const juce::AffineTransform& transform, Segment&& segment,
                         float tolerance = juce::Path::defaultToleranceForMeasurement)
{
    // An lvalue callback makes `Segment` a reference type, which is stripped here because the
    // splitter adds its own.
    detail::PathSplitter<std::remove_reference_t<Segment>> splitter (segment, tolerance);
    const auto moved = ! transform.isIdentity();
    for (juce::Path::Iterator i (path); i.next();)
    {
        using Element = juce::Path::Iterator;
        switch (i.elementType)
        {
            case Element::startNewSubPath:
            case Element::lineTo:
                // Changes the iterator's own coordinates in place; `next` loads new ones for the
                // following element.
                if (moved)
                    transform.transformPoint (i.x1, i.y1);
                if (i.elementType == Element::startNewSubPath)
                    splitter.moveTo (i.x1, i.y1);
                else
                    splitter.lineTo (i.x1, i.y1);
                break;
            case Element::quadraticTo:
                // Moving the control points of a curve moves the whole curve, as the transform is
                // affine.
                if (moved)
                    transform.transformPoints (i.x1, i.y1, i.x2, i.y2);
                splitter.quadTo (i.x1, i.y1, i.x2, i.y2);
                break;
            case Element::cubicTo:
                if (moved)
                    transform.transformPoints (i.x1, i.y1, i.x2, i.y2, i.x3, i.y3);
                splitter.cubicTo (i.x1, i.y1, i.x2, i.y2, i.x3, i.y3);
                break;
            case Element::closePath:
                splitter.close();
                break;
        }
    }
}
} // namespace nodewharf::ui
