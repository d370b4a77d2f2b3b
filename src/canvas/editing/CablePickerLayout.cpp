/*
 * Works out where the picker's plugs stand, in a strip of cells or in rings, and cuts the picker's
 * rounded shape out of an integer region. The functions keep no state. placePickerItems first lays
 * the items out from a corner at zero, then centres the result on the socket as far as the area
 * allows.
 */
#include "canvas/editing/CablePickerLayout.h"

#include <cmath>

namespace nodewharf
{
namespace
{
// As shares of a cell; a plug is 0.68 cells wide, which leaves 0.32 between neighbours in a strip.
constexpr float stripShrink = 0.85f, plugRadiusPerCell = 0.34f, stripCornerPerCell = 0.38f;
/** The ring's outer margin, in spacings past the last ring. */
constexpr float ringMargin = 0.48f;
constexpr int regionStripHeight = 4;

/** Centred on `centre` and kept inside `area`: pushed back from the far edge, never past the near one. */
float keptInside (float centre, float size, float start, float length)
{
    const auto from = centre - size / 2.0f;
    // In a span from 0 to 100, a size of 40 centred on 95 would start at 75 and is pushed back to
    // 60; centred on 10 it starts at 0. The near edge wins if the size exceeds the span.
    return from >= start ? juce::jmax (start, juce::jmin (from, start + length - size)) : start;
}
} // namespace

int pickerRingCount (size_t count)
{
    int rings = 1;
    // Ring r holds 8 * r items, so r rings hold 4 * r * (r + 1): 8, 24, 48. Nine items need two
    // rings; zero items still give one.
    while ((size_t) (4 * rings * (rings + 1)) < count)
        ++rings;
    return rings;
}

PickerPlacement placePickerItems (bool strip, size_t count, float cell, juce::Rectangle<float> area,
                                  juce::Point<float> socket)
{
    // The area must not be empty and the cell must be positive, as both layouts shrink the items
    // to fit it.
    PickerPlacement placement;
    const auto n = (int) count;
    if (strip)
    {
        int columns = 1, rows = 1;
        for (;;)
        {
            // Five items with a cell of 34 in an area of 120 by 60 make 3 columns and 2 rows, 68
            // high and too tall. At 28.9 there are 4 columns and 2 rows, 115.6 by 57.8, which
            // fits.
            columns = juce::jlimit (1, juce::jmax (n, 1), (int) std::floor (area.getWidth() / cell));
            rows = (n + columns - 1) / columns;
            if ((float) columns * cell <= area.getWidth() && (float) rows * cell <= area.getHeight())
                break;
            cell *= stripShrink;
        }
        placement.bounds = { (float) columns * cell, (float) rows * cell };
        placement.cornerRadius = stripCornerPerCell * cell;
        placement.itemRadius = plugRadiusPerCell * cell;
        for (int i = 0; i < n; ++i)
            placement.positions.push_back (
                { ((float) (i % columns) + 0.5f) * cell, ((float) (i / columns) + 0.5f) * cell });
    }
    else
    {
        const auto rings = pickerRingCount (count);
        // Dividing by 2 * rings + 1 makes room for the margin: two rings in a square of 100 get a
        // spacing of 20 and a diameter of 99.2.
        const auto spacing =
            juce::jmin (juce::jmin (area.getWidth(), area.getHeight()) / (float) (2 * rings + 1), cell);
        const auto d = 2.0f * ((float) rings + ringMargin) * spacing;
        placement.bounds = { d, d };
        placement.itemRadius = plugRadiusPerCell * spacing;
        auto remaining = n;
        for (int ring = 1; remaining > 0; ++ring)
        {
            // The last ring spreads what is left evenly over the full circle. Angle 0 is at the
            // top and the items run clockwise, as y points down.
            const auto m = juce::jmin (8 * ring, remaining);
            for (int j = 0; j < m; ++j)
            {
                const auto a = juce::MathConstants<float>::twoPi * (float) j / (float) m;
                placement.positions.push_back ({ d / 2.0f + std::sin (a) * (float) ring * spacing,
                                                 d / 2.0f - std::cos (a) * (float) ring * spacing });
            }
            remaining -= m;
        }
    }

    const auto width = juce::jmin (placement.bounds.getWidth(), area.getWidth());
    const auto height = juce::jmin (placement.bounds.getHeight(), area.getHeight());
    const juce::Point corner (keptInside (socket.x, width, area.getX(), area.getWidth()),
                              keptInside (socket.y, height, area.getY(), area.getHeight()));
    placement.bounds = { corner.x, corner.y, width, height };
    // Until here the positions were relative to the picker's own corner.
    for (auto& position : placement.positions)
        position += corner;
    return placement;
}

void cutRoundedShape (juce::RectangleList<int>& region, juce::Rectangle<float> shape, float rounding)
{
    const auto overlap = region.getBounds().toFloat().getIntersection (shape);
    if (overlap.isEmpty())
        return;
    const auto centre = shape.getCentre();
    const auto halfWidth = shape.getWidth() / 2.0f, halfHeight = shape.getHeight() / 2.0f;
    rounding = juce::jlimit (0.0f, halfHeight, rounding);
    const auto bottom = (int) std::ceil (overlap.getBottom());
    for (auto top = (int) std::floor (overlap.getY()); top < bottom; top += regionStripHeight)
    {
        const auto stripBottom = juce::jmin (top + regionStripHeight, bottom);
        // The strip's edge farther from the centre, within the shape, sets how wide the shape is there.
        const auto upper = juce::jmax ((float) top, shape.getY()),
                   lower = juce::jmin ((float) stripBottom, shape.getBottom());
        // Measuring at the narrower edge keeps the cut from spilling over the curve by more than
        // pixel rounding. For a circle of radius 50, a strip whose far edge is 30 from the centre
        // reaches 40 to each side.
        const auto dy = juce::jmax (std::abs (upper - centre.y), std::abs (lower - centre.y));
        const auto e = juce::jmax (dy - (halfHeight - rounding), 0.0f);
        // The shape has no width at this edge, so the strip is left in the region. With square
        // corners both numbers are 0, and the second test keeps such strips from being skipped.
        if (e >= rounding && rounding > 0.0f)
            continue;
        const auto reach =
            std::sqrt (juce::jmax (rounding * rounding - e * e, 0.0f)) + (halfWidth - rounding);
        const auto left = (int) std::floor (centre.x - reach), right = (int) std::ceil (centre.x + reach);
        region.subtract ({ left, top, right - left, stripBottom - top });
    }
}
} // namespace nodewharf
