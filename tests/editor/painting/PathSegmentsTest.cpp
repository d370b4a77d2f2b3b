/*
 * Checks that forEachPathSegment cuts a path into the same straight pieces as
 * juce::PathFlatteningIterator, in the same order and with equal float values. Two collectors, one
 * for each way, turn a path and a transform into a list of pieces, and the test compares the lists
 * for each pairing of its paths and transforms. Nothing is drawn, so a difference here lies in the
 * geometry alone.
 */
#include "editor/painting/PathSegments.h"

#include <gtest/gtest.h>

#include <vector>

namespace nodewharf::ui
{
namespace
{
struct Piece
{
    float x1, y1, x2, y2;
    // Exact equality without a tolerance: a coordinate off by its last bit makes two lists differ.
    bool operator== (const Piece& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

std::vector<Piece> juceSegments (const juce::Path& path, const juce::AffineTransform& t)
{
    std::vector<Piece> pieces;
    // The iterator holds no piece until next() has returned true, so the loop calls it before each
    // read. An empty path ends the loop at once.
    for (juce::PathFlatteningIterator i (path, t); i.next();)
        pieces.push_back ({ i.x1, i.y1, i.x2, i.y2 });
    return pieces;
}

std::vector<Piece> ourSegments (const juce::Path& path, const juce::AffineTransform& t)
{
    std::vector<Piece> pieces;
    forEachPathSegment (path, t,
                        [&] (float x1, float y1, float x2, float y2) {
                            pieces.push_back ({ x1, y1, x2, y2 });
                        });
    return pieces;
}

TEST (PathSegments, AreJucesFlattenedPiecesFloatForFloat)
{
    juce::Path ellipse, rounded, ring, open, curves, stroked, empty;
    ellipse.addEllipse (30.3f, 29.6f, 22.0f, 22.0f);
    rounded.addRoundedRectangle (12.5f, 7.25f, 61.0f, 93.0f, 8.0f);
    ring.addEllipse (10.0f, 10.0f, 25.0f, 25.0f);
    ring.addEllipse (10.65f, 10.65f, 23.7f, 23.7f);
    // Open sub-paths, a close back onto the start point, and curves of each order.
    open.startNewSubPath (5.0f, 5.0f);
    open.lineTo (60.0f, 8.0f);
    open.quadraticTo (90.0f, 40.0f, 20.0f, 70.0f);
    open.startNewSubPath (100.0f, 100.0f);
    open.cubicTo (140.0f, 60.0f, 170.0f, 160.0f, 200.0f, 100.0f);
    curves.startNewSubPath (0.0f, 0.0f);
    curves.quadraticTo (50.0f, 120.0f, 100.0f, 0.0f);
    curves.lineTo (0.0f, 0.0f);
    curves.closeSubPath();
    juce::Path cable;
    cable.startNewSubPath (40.0f, 300.0f);
    cable.cubicTo (600.0f, 900.0f, 1400.0f, 900.0f, 2100.0f, 420.0f);
    juce::PathStrokeType (5.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (stroked, cable);

    // The iterator flattens curves after transforming them, so the scale changes how many pieces a
    // curve gives, not only where they lie.
    const juce::AffineTransform transforms[] = {
        {},
        juce::AffineTransform::scale (0.1219f).translated (3.37f, 4.81f),
        juce::AffineTransform::scale (3.7f).translated (-40.0f, -25.0f),
        juce::AffineTransform::rotation (0.4f).scaled (1.3f, 0.7f),
    };
    const struct
    {
        const char* name;
        const juce::Path& path;
    } cases[] = { { "ellipse", ellipse },     { "rounded rectangle", rounded }, { "ring", ring },
                  { "open sub-paths", open }, { "closed curves", curves },      { "stroked cable", stroked },
                  { "empty", empty } };
    for (const auto& c : cases)
        for (size_t i = 0; i < std::size (transforms); ++i)
        {
            const auto& t = transforms[i];
            SCOPED_TRACE (juce::String (c.name) + " under transform " + juce::String ((int) i));
            const auto theirs = juceSegments (c.path, t);
            EXPECT_TRUE (ourSegments (c.path, t) == theirs);
            // Two empty lists would compare equal, so this makes sure that pieces came out of each
            // path but the empty one.
            EXPECT_EQ (theirs.empty(), c.path.isEmpty());
        }
}
} // namespace
} // namespace nodewharf::ui
