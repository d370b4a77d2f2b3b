/*
 * Flattens a cable's curve once into straight segments, then cuts them for each view into the
 * pieces where dots show. rebuildCableGeometry stores each segment's unit direction, its
 * reciprocals and its distance along the cable, and updateVisiblePieces only clips with those
 * values: to the plug margins, then to the search area, then around the modules above. What is
 * left goes into the pieces and, in screen units, into the grid.
 */
#include "canvas/CableTrace.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float flattening = 0.6f;
/** Dots sit this many screen pixels apart when zoomed out, and the plugs' ends get none for 3 of them. */
constexpr float dotPixels = 21.0f, plugPixels = 3.0f;

bool positive (juce::Rectangle<float> r)
{
    return r.getWidth() > 0.0f && r.getHeight() > 0.0f;
}

/** Narrows [low, high] to where `from` + t x `step` lies in [edge0, edge1], `inverse` being 1 / step. */
bool clipSlab (float from, float inverse, float edge0, float edge1, float& low, float& high)
{
    // An inverse of 0 marks a segment parallel to this slab: it is inside for its whole length or
    // not at all, so the range stays as it is.
    if (inverse == 0.0f)
        return from >= edge0 && from <= edge1;
    auto a = (edge0 - from) * inverse, b = (edge1 - from) * inverse;
    // A negative direction meets the far edge first. From 10 with inverse -2, edges 0 and 4 give
    // 20 and 12, swapped to 12 and 20.
    if (a > b)
        std::swap (a, b);
    low = std::max (low, a);
    high = std::min (high, b);
    return true;
}
} // namespace

std::pair<float, float> clipSegmentRange (const TraceSegment& segment, float t0, float t1,
                                          juce::Rectangle<float> r)
{
    auto low = t0, high = t1;
    if (! clipSlab (segment.x, segment.inverseDx, r.getX(), r.getRight(), low, high)
        || ! clipSlab (segment.y, segment.inverseDy, r.getY(), r.getBottom(), low, high) || ! (high > low))
        return { 0.0f, 0.0f };
    return { low, high };
}

CableTrace rebuildCableGeometry (const juce::Path& cablePath, std::vector<TraceOccluder> occluders,
                                 std::optional<TraceConfine> confine)
{
    CableTrace trace;
    trace.occluders = std::move (occluders);
    trace.confine = std::move (confine);
    for (juce::PathFlatteningIterator it (cablePath, {}, flattening); it.next();)
    {
        const auto dx = it.x2 - it.x1, dy = it.y2 - it.y1;
        const auto length = std::hypot (dx, dy);
        // Lines without length are dropped, since the divisions below need a length above 0.
        if (! (length > 0.0f))
            continue;
        TraceSegment segment;
        segment.x = it.x1;
        segment.y = it.y1;
        segment.dx = dx / length;
        segment.dy = dy / length;
        segment.inverseDx = segment.dx != 0.0f ? 1.0f / segment.dx : 0.0f;
        segment.inverseDy = segment.dy != 0.0f ? 1.0f / segment.dy : 0.0f;
        segment.start = trace.totalLength;
        segment.length = length;
        trace.segments.push_back (segment);
        trace.totalLength += length;
    }
    return trace;
}

void CableTrace::updateVisiblePieces (juce::Rectangle<float> view, float zoom,
                                      juce::Point<float> screenOffset, DirtyBandGrid& grid,
                                      float marginPixels)
{
    pieces.clear();
    visibleBounds = {};
    if (segments.empty() || ! (zoom > 0.0f))
        return;

    // Below zoom 1 this turns screen pixels into canvas units, so sizes hold still on screen: at
    // 0.5, k is 2 and dots sit up to 42 units apart. From zoom 1 up it stays 1 and sizes grow with
    // the canvas.
    const auto k = 1.0f / std::min (zoom, 1.0f);
    widthMargin = k * marginPixels;
    const auto m = widthMargin + 2.0f / zoom;
    // A cable shorter than two dot spacings gives a third of its length to each plug and the
    // middle third becomes the spacing: at k 1, length 30 gives 10 and 10, length 100 gives 3 and
    // 21.
    endMargin = totalLength < 2.0f * dotPixels * k ? totalLength / 3.0f : plugPixels * k;
    spacing = std::min (totalLength - 2.0f * endMargin, dotPixels * k);

    auto search = view.expanded (m);
    if (confine)
        search = search.getIntersection (confine->bounds.expanded (m));
    if (search.isEmpty())
        return;

    std::vector<std::pair<float, float>> hidden;
    for (size_t i = 0; i < segments.size(); ++i)
    {
        const auto& segment = segments[i];
        // Both limits are measured from this segment's own start. With an endMargin of 3, a
        // segment starting 1 along the cable begins at 2.
        const auto lower = std::max (0.0f, endMargin - segment.start);
        const auto upper = juce::jlimit (lower, segment.length, totalLength - endMargin - segment.start);
        if (! (upper > lower))
            continue;
        const auto [from, to] = clipSegmentRange (segment, lower, upper, search);
        if (! (to > from))
            continue;

        // A module's area without its rounded corners, less the margin, as two crossed rectangles.
        hidden.clear();
        for (const auto& occluder : occluders)
        {
            const auto& b = occluder.bounds;
            const auto c = occluder.cornerSize;
            for (const auto& r : { b.reduced (c + m, m), b.reduced (m, c + m) })
                if (positive (r))
                    if (const auto [enter, exit] = clipSegmentRange (segment, from, to, r); exit > enter)
                        hidden.emplace_back (enter, exit);
        }
        // Ordered by entry so that the single pass below can step over overlapping spans: in 0 to
        // 10, hidden 2 to 5 and 4 to 7 leave 0 to 2 and 7 to 10.
        std::sort (hidden.begin(), hidden.end());

        const auto mark = [&] (float a, float b)
        {
            if (! (b > a))
                return;
            const auto pa = segment.pointAt (a), pb = segment.pointAt (b);
            const auto bounds = juce::Rectangle<float> (pa, pb).expanded (widthMargin);
            const auto occluded =
                confine.has_value()
                || std::any_of (occluders.begin(), occluders.end(),
                                [&bounds] (const TraceOccluder& o)
                                { return positive (o.bounds) && o.bounds.intersects (bounds); });
            pieces.push_back ({ (int64_t) i, a, b, bounds, occluded });
            visibleBounds = visibleBounds.isEmpty() ? bounds : visibleBounds.getUnion (bounds);
            grid.markSegmentTiles (pa * zoom + screenOffset, pb * zoom + screenOffset, zoom * widthMargin);
        };
        auto s = from;
        for (const auto& [enter, exit] : hidden)
        {
            if (enter > s)
                mark (s, enter);
            s = std::max (s, exit);
        }
        mark (s, to);
    }

    // The grid gets one region for the whole cable, rounded outwards to whole pixels.
    if (! visibleBounds.isEmpty())
        grid.addClippedRegion (
            (visibleBounds * zoom).translated (screenOffset.x, screenOffset.y).getSmallestIntegerContainer());
}
} // namespace nodewharf
