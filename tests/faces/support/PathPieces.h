/*
 * Walks a juce::Path once and sorts its elements into lists and counts that a test can compare
 * with numbers. The walk carries the pen position along, because the iterator gives an element's
 * end and control points but not its start. Closing a sub-path moves the pen without recording a
 * line.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace nodewharf::test
{
/** The elements of a path as the faces build them: every straight piece with its ends, and the number of
    curved elements. */
struct PathPieces
{
    struct Line
    {
        juce::Point<float> from, to;
    };
    struct Cubic
    {
        juce::Point<float> from, control1, control2, to;
    };
    std::vector<Line> lines;
    std::vector<Cubic> cubicSegments;
    // Start of each sub-path and end of each drawn element, in path order, without control points.
    std::vector<juce::Point<float>> points;
    int cubics = 0, quadratics = 0, subPaths = 0;

    /** The largest vertical travel of one straight piece. */
    float steepestRise() const
    {
        // Travel counts without its sign, and a path with no straight piece gives 0.
        float steepest = 0.0f;
        for (const auto& line : lines)
            steepest = std::max (steepest, std::abs (line.to.y - line.from.y));
        return steepest;
    }
};

inline PathPieces piecesOf (const juce::Path& path)
{
    PathPieces pieces;
    juce::Point<float> current, start;
    for (juce::Path::Iterator it (path); it.next();)
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
                current = start = { it.x1, it.y1 };
                ++pieces.subPaths;
                pieces.points.push_back (current);
                break;
            case juce::Path::Iterator::lineTo:
                pieces.lines.push_back ({ current, { it.x1, it.y1 } });
                current = { it.x1, it.y1 };
                pieces.points.push_back (current);
                break;
            case juce::Path::Iterator::quadraticTo:
                ++pieces.quadratics;
                // For a quadratic, x1 and y1 are the control point; the end is x2 and y2.
                current = { it.x2, it.y2 };
                pieces.points.push_back (current);
                break;
            case juce::Path::Iterator::cubicTo:
                ++pieces.cubics;
                pieces.cubicSegments.push_back (
                    { current, { it.x1, it.y1 }, { it.x2, it.y2 }, { it.x3, it.y3 } });
                current = { it.x3, it.y3 };
                pieces.points.push_back (current);
                break;
            case juce::Path::Iterator::closePath:
                // An element that follows without a new sub-path starts here.
                current = start;
                break;
        }
    }
    return pieces;
}
} // namespace nodewharf::test
