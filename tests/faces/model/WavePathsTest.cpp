/*
 * Checks the drawn waveforms by taking the built paths apart into points and straight lines and
 * measuring those. The checks cover how steep a piece may be, where lines begin and end, how many
 * points are spent, and how phase, clipping and out of range choices act. Since y grows downwards,
 * the top of a wave is the smaller y throughout.
 */
#include "../support/PathPieces.h"

#include "faces/model/WavePaths.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Point = juce::Point<float>;
using Rect = juce::Rectangle<float>;

// The area spans x 10 to 310 and y 20 to 120, with its centre line at y 70. The origin is not
// zero, so a builder that ignores it fails.
const Rect area { 10, 20, 300, 100 };

// Compares point by point within a thousandth of a unit, so paths of the same look but with
// different point counts are unequal.
bool samePath (const juce::Path& a, const juce::Path& b)
{
    const auto pa = test::piecesOf (a).points, pb = test::piecesOf (b).points;
    if (pa.size() != pb.size())
        return false;
    for (size_t i = 0; i < pa.size(); ++i)
        if (pa[i].getDistanceFrom (pb[i]) > 1.0e-3f)
            return false;
    return true;
}

TEST (WavePaths, NoStraightPieceRisesMoreThanFourUnits)
{
    // An amount of 1.6 drives the wave past full scale, so clipped drawing is covered too. A
    // vertical edge over the full height of 100 has to be split into at least 25 pieces to keep to
    // the limit of 4.
    for (int shape = -1; shape <= 4; ++shape)
        for (auto amount : { 1.0f, 1.6f })
        {
            SCOPED_TRACE (shape);
            const auto pieces =
                test::piecesOf (buildLfoWavePath (area, shape, 2, 0.3f, 0.1f, amount, 0.45f, 0.0f, 2.0f));
            EXPECT_LE (pieces.steepestRise(), 4.0f + 1.0e-4f);
            EXPECT_EQ (pieces.points.front().x, area.getX());
            EXPECT_NEAR (pieces.points.back().x, area.getRight(), 1.0e-3f);
        }
    for (int colour = 0; colour < 3; ++colour)
        EXPECT_LE (test::piecesOf (buildRandomWavePath (area, colour, 1.0f, 0.3f, 1.0f)).steepestRise(),
                   4.0f + 1.0e-4f);
    EXPECT_LE (test::piecesOf (buildComplexOscillatorWavePath (area, 1.0f, 0.4f, 0.5f)).steepestRise(),
               4.0f + 1.0e-4f);
    for (const auto& line : buildAllPassLines (area, 0.5f, 0.9f))
        EXPECT_LE (test::piecesOf (line).steepestRise(), 4.0f + 1.0e-4f);
}

TEST (WavePaths, StraightShapesAreDrawnFromTheirEnds)
{
    // A square of pulse width 0.25 over one cycle of 128 samples: the flat runs end on the last sample before
    // each break, and the edges join that sample to the first one after it.
    const auto square =
        test::piecesOf (buildLfoWavePath (area, LfoShape::square, 1, 0.25f, 0.0f, 1.0f, 0.5f, 0.0f, 0.0f));
    const auto top = area.getCentreY() - area.getHeight() * 0.5f,
               bottom = area.getCentreY() + area.getHeight() * 0.5f;
    // The break at 0.25 falls on sample 32, so the high run ends on sample 31, at x 10 + 300 * 31
    // / 128 = 82.66. The low run ends on sample 127.
    const auto sampleX = [] (int i) { return area.getX() + area.getWidth() * (float) i / 128.0f; };
    std::vector<Point> flatEnds;
    for (const auto& line : square.lines)
        if (line.from.y == line.to.y)
            flatEnds.push_back (line.to);
    // Stops here if the runs are missing, before the searches below report less clearly.
    ASSERT_GE (flatEnds.size(), 2u);
    EXPECT_TRUE (std::any_of (flatEnds.begin(), flatEnds.end(),
                              [&] (Point p)
                              { return p.y == top && std::abs (p.x - sampleX (31)) < 1.0e-3f; }));
    EXPECT_TRUE (std::any_of (flatEnds.begin(), flatEnds.end(),
                              [&] (Point p)
                              { return p.y == bottom && std::abs (p.x - sampleX (127)) < 1.0e-3f; }));
    // Far fewer points than samples: the runs between breaks add nothing.
    EXPECT_LT (square.points.size(), 60u);

    // Clipped, a triangle is drawn sample by sample and flattened at the top.
    const auto clipped =
        test::piecesOf (buildLfoWavePath (area, LfoShape::triangle, 1, 0.5f, 0.0f, 1.5f, 0.5f, 0.0f, 0.0f));
    // 128 samples make 129 points, so more than 128 shows that no sample was skipped.
    EXPECT_GT (clipped.points.size(), 128u);
    for (const auto& p : clipped.points)
        EXPECT_GE (p.y, top - 1.0e-3f);
    EXPECT_TRUE (
        std::any_of (clipped.points.begin(), clipped.points.end(), [&] (Point p) { return p.y == top; }));
}

TEST (WavePaths, ShapeEvaluation)
{
    const LfoShape square { LfoShape::square, 0.25f, 1.0f, 0.0f };
    // The pulse width of 0.25 is the switching point: 0.2 is still high and 0.3 already low.
    EXPECT_EQ (square.evaluate (0.2f), 1.0f);
    EXPECT_EQ (square.evaluate (0.3f), -1.0f);
    const LfoShape triangle { LfoShape::triangle, 0.5f, 1.0f, 0.0f };
    EXPECT_EQ (triangle.evaluate (0.0f), -1.0f);
    EXPECT_EQ (triangle.evaluate (0.5f), 1.0f);
    const LfoShape saw { LfoShape::saw, 0.5f, 2.0f, 0.5f };
    // The result is held at full scale, so the overdriven saw reads exactly 1 before its cycle
    // ends.
    EXPECT_EQ (saw.evaluate (0.9f), 1.0f);
    // Any other shape draws a sine.
    EXPECT_TRUE (samePath (buildLfoWavePath (area, 7, 2, 0.5f, 0.0f, 1.0f, 0.4f, 0.0f, 1.0f),
                           buildLfoWavePath (area, LfoShape::sine, 2, 0.5f, 0.0f, 1.0f, 0.4f, 0.0f, 1.0f)));
    // The sample count follows the drawn width at the pixel scale, at least 128.
    EXPECT_EQ (test::piecesOf (buildLfoWavePath (area, LfoShape::sine, 1, 0.5f, 0.0f, 0.0f, 0.4f, 0.0f, 1.0f))
                   .points.size(),
               601u);
    // At scale 1 a width of 300 gives 600 samples, two per pixel, and so 601 points. At scale 0.1
    // it would be 60, and the minimum of 128 takes over.
    EXPECT_EQ (test::piecesOf (buildLfoWavePath (area, LfoShape::sine, 1, 0.5f, 0.0f, 0.0f, 0.4f, 0.0f, 0.1f))
                   .points.size(),
               129u);
}

TEST (WavePaths, NoiseLineRepeatsWithItsPhase)
{
    EXPECT_TRUE (samePath (buildRandomWavePath (area, 1, 0.8f, 0.25f, 1.0f),
                           buildRandomWavePath (area, 1, 0.8f, 0.25f, 1.0f)));
    // Whole cycles drop out of the phase, so 1.25 draws the same line as 0.25 and the animation
    // can loop without a jump.
    EXPECT_TRUE (samePath (buildRandomWavePath (area, 1, 0.8f, 1.25f, 1.0f),
                           buildRandomWavePath (area, 1, 0.8f, 0.25f, 1.0f)));
    EXPECT_FALSE (samePath (buildRandomWavePath (area, 1, 0.8f, 0.5f, 1.0f),
                            buildRandomWavePath (area, 1, 0.8f, 0.25f, 1.0f)));
    // Colours outside 0 to 2 are taken as the nearest valid one, here -3 as 0 and below 9 as 2.
    EXPECT_TRUE (samePath (buildRandomWavePath (area, -3, 0.8f, 0.0f, 1.0f),
                           buildRandomWavePath (area, 0, 0.8f, 0.0f, 1.0f)));
    EXPECT_TRUE (samePath (buildRandomWavePath (area, 9, 0.8f, 0.0f, 1.0f),
                           buildRandomWavePath (area, 2, 0.8f, 0.0f, 1.0f)));
    for (const auto& p : test::piecesOf (buildRandomWavePath (area, 0, 1.0f, 0.7f, 1.0f)).points)
        EXPECT_TRUE (area.expanded (1).contains (p));
    // Silent noise is the centre line.
    for (const auto& p : test::piecesOf (buildRandomWavePath (area, 2, 0.0f, 0.7f, 1.0f)).points)
        EXPECT_EQ (p.y, area.getCentreY());
}

TEST (WavePaths, ComplexOscillatorFillsTheHeight)
{
    EXPECT_EQ (wavefolderTransfer (0.5), 0.5);
    EXPECT_EQ (wavefolderTransfer (1.0), 1.0);
    // Up to 1 the signal passes unchanged; beyond that it is folded back and reaches -1 at an
    // input of 3. Negative input mirrors this.
    EXPECT_NEAR (wavefolderTransfer (3.0), -1.0, 1.0e-9);
    EXPECT_EQ (wavefolderTransfer (-2.0), -wavefolderTransfer (2.0));

    for (auto fold : { 0.0f, 0.5f, 1.0f })
    {
        const auto points = test::piecesOf (buildComplexOscillatorWavePath (area, fold, 0.3f, 0.4f)).points;
        // Each extreme starts at the opposite edge, so that the first point replaces it.
        float top = area.getBottom(), bottom = area.getY();
        for (const auto& p : points)
        {
            top = std::min (top, p.y);
            bottom = std::max (bottom, p.y);
        }
        // The larger swing from the centre must be half the height, 50, at each fold amount. The
        // smaller side may fall short, as the wave need not be symmetrical.
        EXPECT_NEAR (std::max (area.getCentreY() - top, bottom - area.getCentreY()), area.getHeight() / 2,
                     1.0e-3f);
        EXPECT_EQ (points.front().x, area.getX());
        EXPECT_EQ (points.back().x, area.getRight());
    }
}

TEST (WavePaths, AllPassLines)
{
    const auto lines = buildAllPassLines (area, 0.5f, 0.0f);
    for (size_t k = 0; k < lines.size(); ++k)
    {
        const auto points = test::piecesOf (lines[k]).points;
        EXPECT_EQ (
            points.front(),
            Point (area.getX(), area.getY() + area.getHeight() * (33.0f + 9.75f * (float) k) / 145.0f));
        EXPECT_NEAR (points.back().x, area.getRight(), 1.0e-3f);
    }
    // Even at coefficient 0 a packet bends the lines; the sign of the coefficient moves its phase.
    const auto middle = test::piecesOf (lines[4]).points;
    // The left end serves as the undisturbed height from which the bend is measured.
    const auto rest = middle.front().y;
    EXPECT_TRUE (std::any_of (middle.begin(), middle.end(),
                              [rest] (Point p) { return std::abs (p.y - rest) > 1.0f; }));
    EXPECT_FALSE (
        samePath (buildAllPassLines (area, 0.5f, 0.6f)[4], buildAllPassLines (area, 0.5f, -0.6f)[4]));
}
} // namespace
} // namespace nodewharf
