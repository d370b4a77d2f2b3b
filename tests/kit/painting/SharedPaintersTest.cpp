/*
 * Tests the shared drawing helpers in two ways. Most tests record the drawing calls and compare
 * the fills or texts with geometry and colours worked out by hand. The helpers that fill an
 * outline directly instead of stroking it are painted to images beside JUCE's own stroke and
 * compared by pixel coverage. Text laid out by the helper is likewise compared with what JUCE's
 * fitted text records for the same arguments.
 */
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"
#include "support/GeometryPrinters.h"
#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using nodewharf::test::RecordingGraphicsContext;
namespace palette = nodewharf::ui::palette;

namespace
{
// The context lives on the heap, so the reference held by the Graphics object stays good while the
// pointer is moved out to the caller. Anything the paint function sets on the Graphics object ends
// with the call.
template <typename Paint>
std::unique_ptr<RecordingGraphicsContext> record (Paint&& paint)
{
    auto context = std::make_unique<RecordingGraphicsContext> (400, 300);
    juce::Graphics g (*context);
    paint (g);
    return context;
}

/** The pieces of one stroked path, as the recording splits them. */
std::vector<juce::Rectangle<float>> strokedPieces (const RecordingGraphicsContext& context)
{
    // Anything but exactly one fill yields no pieces, so a caller's check of the count fails
    // instead of measuring part of the drawing.
    const auto fills = context.fills();
    return fills.size() == 1 ? RecordingGraphicsContext::subPathBounds (fills[0]->path)
                             : std::vector<juce::Rectangle<float>> {};
}

/** Of a shape drawn two ways: the pixels the second covers, and those where the two disagree about coverage. */
std::pair<int, int> compareCoverage (const juce::Image& filled, const juce::Image& stroked)
{
    int covered = 0, differing = 0;
    for (int y = 0; y < filled.getHeight(); ++y)
        for (int x = 0; x < filled.getWidth(); ++x)
        {
            const int a = filled.getPixelAt (x, y).getAlpha(), b = stroked.getPixelAt (x, y).getAlpha();
            covered += b > 128 ? 1 : 0;
            // A pixel counts as different only when the alphas are more than half the range apart.
            // Slight differences in edge antialiasing are thus ignored, while a missing or surplus
            // area is counted.
            differing += std::abs (a - b) > 128 ? 1 : 0;
        }
    return { covered, differing };
}
} // namespace

TEST (DrawCornerBrackets, DashesRunGapToGapStretchedToEachEdge)
{
    // 200 x 100 at (10, 20), corner 8: straight parts 184 and 84 long. With dash 5 and gap 3 the top and
    // bottom take round(181 / 8) = 23 dashes stretched by 184 / 187, the sides round(81 / 8) = 10 by 84 / 83.
    const juce::Rectangle<float> area (10.0f, 20.0f, 200.0f, 100.0f);
    const float corner = 8.0f, dash = 5.0f, gap = 3.0f, width = 2.0f;
    const auto context = record (
        [&] (juce::Graphics& g)
        { nodewharf::ui::drawCornerBrackets (g, area, corner, dash, gap, juce::PathStrokeType (width)); });
    const auto pieces = strokedPieces (*context);
    // One piece for each corner, 23 dashes on both the top and the bottom, and 10 on both sides:
    // 70 in all.
    ASSERT_EQ (pieces.size(), 4u + 2u * 23u + 2u * 10u) << context->describe();

    struct Edge
    {
        const char* what;
        bool horizontal;
        // The coordinate of the edge's line, a y for horizontal edges and an x for vertical ones.
        // The length below is the straight part between the corners.
        float at;
        int count;
        float length;
    };
    const Edge edges[] = {
        { "top", true, area.getY(), 23, 184.0f },
        { "bottom", true, area.getBottom(), 23, 184.0f },
        { "left", false, area.getX(), 10, 84.0f },
        { "right", false, area.getRight(), 10, 84.0f },
    };
    for (const auto& edge : edges)
    {
        SCOPED_TRACE (edge.what);
        std::vector<juce::Range<float>> dashes;
        for (const auto& piece : pieces)
        {
            const auto across = edge.horizontal ? piece.getCentreY() : piece.getCentreX();
            const auto thickness = edge.horizontal ? piece.getHeight() : piece.getWidth();
            // Picks the dashes of this edge out of all the pieces: they are centred on its line
            // and exactly one stroke thick. Corner pieces bend away from the line and so fail both
            // tests.
            if (std::abs (across - edge.at) < 0.01f && std::abs (thickness - width) < 0.01f)
                dashes.push_back (edge.horizontal ? piece.getHorizontalRange() : piece.getVerticalRange());
        }
        // Sorting by position keeps the test independent of the direction and order in which the
        // outline is traced.
        std::sort (dashes.begin(), dashes.end(), [] (auto a, auto b) { return a.getStart() < b.getStart(); });
        ASSERT_EQ ((int) dashes.size(), edge.count);

        const auto start = (edge.horizontal ? area.getX() : area.getY()) + corner;
        // There is one gap more than there are dashes, since a gap stands at both ends. For the
        // top that is 23 * 8 + 3 = 187 units squeezed into 184.
        const auto stretch = edge.length / ((float) edge.count * (gap + dash) + gap);
        for (int i = 0; i < edge.count; ++i)
        {
            // The first dash starts one stretched gap after the corner: on the top edge 18 + 3 *
            // 184 / 187, about 20.95.
            const auto from = start + (gap + (gap + dash) * (float) i) * stretch;
            EXPECT_NEAR (dashes[(size_t) i].getStart(), from, 1.0e-3f) << i;
            EXPECT_NEAR (dashes[(size_t) i].getLength(), dash * stretch, 1.0e-3f) << i;
        }
        // The last gap ends exactly at the corner.
        EXPECT_NEAR (dashes.back().getEnd() + gap * stretch, start + edge.length, 1.0e-3f);
    }
}

TEST (DrawCornerBrackets, ShortEdgesShowOnlyTheCorners)
{
    // 10 x 10 with corner 7: the corner shrinks to 5 and nothing is left for dashes.
    const auto context = record (
        [] (juce::Graphics& g)
        {
            nodewharf::ui::drawCornerBrackets (g, { 0.0f, 0.0f, 10.0f, 10.0f }, 7.0f, 2.0f, 2.0f,
                                               juce::PathStrokeType (1.0f));
        });
    const auto pieces = strokedPieces (*context);
    ASSERT_EQ (pieces.size(), 4u) << context->describe();
    // The stroke, 1 wide, reaches beyond the 5-unit arc by at least half its width on the outer
    // side, and the tolerance covers the rest.
    for (const auto& piece : pieces)
        EXPECT_NEAR (juce::jmax (piece.getWidth(), piece.getHeight()), 5.0f + 1.0f, 0.6f);

    const auto empty = record (
        [] (juce::Graphics& g)
        {
            // With no width there are no corners either, so not even an empty stroke may be
            // recorded.
            nodewharf::ui::drawCornerBrackets (g, { 0.0f, 0.0f, 0.0f, 10.0f }, 7.0f, 2.0f, 2.0f,
                                               juce::PathStrokeType (1.0f));
        });
    EXPECT_TRUE (empty->fills().empty());
}

TEST (DrawModulationRing, EqualValuesDrawOnlyTheIndicator)
{
    const juce::Point<float> centre (100.0f, 100.0f);
    const auto equal =
        record ([&] (juce::Graphics& g) { nodewharf::ui::drawModulationRing (g, centre, 0.5f, 0.5f); });
    // Equal values leave no arc to draw, and the three fills are the indicator alone.
    const auto fills = equal->fills();
    ASSERT_EQ (fills.size(), 3u) << equal->describe();
    // At 0.5 the indicator is straight up, 27 above the centre: three discs, largest first.
    const float diameters[] = { 3.75f, 3.0f, 1.4f };
    const juce::Colour colours[] = { juce::Colour (0x7A000000), juce::Colour (0xFFCAB8EF),
                                     juce::Colour (0xB8FFFFFF) };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR (fills[i]->bounds.getCentreX(), 100.0f, 1.0e-3f);
        EXPECT_NEAR (fills[i]->bounds.getCentreY(), 73.0f, 1.0e-3f);
        EXPECT_NEAR (fills[i]->bounds.getWidth(), diameters[i], 1.0e-3f);
        EXPECT_EQ (fills[i]->colour, colours[i]);
    }

    // The full span adds one arc to the three discs of the indicator, hence four fills.
    const auto apart =
        record ([&] (juce::Graphics& g) { nodewharf::ui::drawModulationRing (g, centre, 0.0f, 1.0f); });
    const auto arc = apart->fillsOfColour (juce::Colour (0x75BCA5EB));
    ASSERT_EQ (arc.size(), 1u) << apart->describe();
    // From -135 to +135 degrees: the arc reaches the top but not the bottom of its circle.
    EXPECT_NEAR (arc[0]->bounds.getY(), 73.0f - 0.8f, 0.05f);
    EXPECT_LT (arc[0]->bounds.getBottom(), 127.0f);
    EXPECT_EQ (apart->fills().size(), 4u);

    // -3 is limited to 0 before the values are compared. Comparing first would find them unequal
    // and add an arc.
    const auto clamped =
        record ([&] (juce::Graphics& g) { nodewharf::ui::drawModulationRing (g, centre, -3.0f, 0.0f); });
    EXPECT_EQ (clamped->fills().size(), 3u) << "both clamp to 0";
}

TEST (DrawResizeGripMark, SitsFiveInsideTheCornerAtMostFourteenSquare)
{
    struct Case
    {
        const char* what;
        juce::Rectangle<float> area;
        juce::Rectangle<float> mark;
    };
    // For the 40 x 30 grip the mark's far corner is (35, 25), and 14 back from it gives (21, 11).
    // The short grip has a height of 10 - 5 = 5 left, which also limits the width because the mark
    // stays square: it runs from (18, 10) to (23, 15).
    const Case cases[] = {
        { "the editor's 40 x 30 grip", { 0, 0, 40, 30 }, { 21, 11, 14, 14 } },
        { "a short grip", { 10, 10, 18, 10 }, { 18, 10, 5, 5 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto context =
            record ([&] (juce::Graphics& g) { nodewharf::ui::drawResizeGripMark (g, c.area); });
        const auto fills = context->fillsOfColour (juce::Colour (0xD9D2D2D2));
        ASSERT_EQ (fills.size(), 1u) << context->describe();
        EXPECT_TRUE (c.mark.expanded (0.01f).contains (fills[0]->bounds)) << fills[0]->bounds.toString();
        // Containment alone would accept a mark that is too small or shifted, so the right and top
        // edges must also touch the expected square.
        EXPECT_NEAR (fills[0]->bounds.getRight(), c.mark.getRight(), 0.01f);
        EXPECT_NEAR (fills[0]->bounds.getY(), c.mark.getY(), 0.01f);
    }
    const auto none = record (
        [] (juce::Graphics& g) {
            // A width of 5 is used up by the inset, which leaves a mark of no size.
            nodewharf::ui::drawResizeGripMark (g, { 0, 0, 5, 30 });
        });
    EXPECT_TRUE (none->fills().empty());
}

TEST (DrawRowBackground, SelectionFadesInTheFillAndTheOutlineTowardsTheTarget)
{
    const juce::Rectangle<float> row (0.0f, 0.0f, 200.0f, 30.0f);
    // The fill of a fully selected row. Partial selection changes only its alpha, not its mix of
    // colours.
    const auto selectedFill = palette::controlBase.interpolatedWith (palette::tabFill, 0.4f);

    struct Case
    {
        const char* what;
        float amount;
        bool hovered, focused;
        // The expected colours in drawing order, the fill before the outline, so that the outline
        // stays on top.
        std::vector<juce::Colour> fills;
    };
    // Hover and focus count only while the row is unselected in these cases: the selected row is
    // hovered as well, yet the panel colour is absent. At 0.5 the fill has alpha 128, and the
    // outline is halfway from transparent to the target colour.
    const Case cases[] = {
        { "hovered, unselected: the panel colour", 0.0f, true, false, { palette::sidePanelBackground } },
        { "resting: nothing", 0.0f, false, false, {} },
        { "focused, unselected: the focus outline",
          0.0f,
          false,
          true,
          { palette::dimText.withAlpha ((juce::uint8) 0xA6) } },
        { "selected: fill and target outline", 1.0f, true, false, { selectedFill, palette::accent } },
        { "half selected",
          0.5f,
          false,
          false,
          { selectedFill.withAlpha ((juce::uint8) 128),
            juce::Colour().interpolatedWith (palette::accent, 0.5f) } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto context = record (
            [&] (juce::Graphics& g)
            { nodewharf::ui::drawRowBackground (g, row, c.amount, c.hovered, c.focused, palette::accent); });
        const auto fills = context->fills();
        ASSERT_EQ (fills.size(), c.fills.size()) << context->describe();
        for (size_t i = 0; i < fills.size(); ++i)
        {
            EXPECT_EQ (fills[i]->colour, c.fills[i]) << context->describe();
            // The row's background is inset by 1 at the left and right and by 2 at the top and
            // bottom, outline included.
            EXPECT_TRUE (juce::Rectangle<float> (1.0f, 2.0f, 198.0f, 26.0f).contains (fills[i]->bounds));
        }
    }
}

TEST (DrawFittedLabel, GrowsTheBoxToTheFontAboutItsCentre)
{
    const auto context = record (
        [] (juce::Graphics& g)
        {
            // The box is only 4 high, too low for the text. It must grow equally up and down,
            // which keeps the text centred on 40 + 4 / 2 = 42.
            nodewharf::ui::drawFittedLabel (g, "CUTOFF", { 10.0f, 40.0f, 80.0f, 4.0f }, 10.0f, palette::text,
                                            juce::Justification::centred, juce::Font::bold);
        });
    const auto* text = context->findText ("CUTOFF");
    ASSERT_NE (text, nullptr) << context->describe();
    // The size passed in is 10, but the font actually set is 14 high.
    EXPECT_FLOAT_EQ (text->font.getHeight(), 14.0f);
    // Bold may be reported by the font's flag or by the name of its typeface style, so either is
    // accepted.
    EXPECT_TRUE (text->font.isBold() || text->font.getTypefaceStyle() == "Bold");
    EXPECT_NEAR (text->bounds.getCentreY(), 42.0f, 1.5f);
    EXPECT_EQ (text->colour, palette::text);
}

TEST (DrawValueBoxFrame, TheOutlineBrightensWhenHighlighted)
{
    for (const auto highlighted : { false, true })
    {
        const auto context = record (
            [&] (juce::Graphics& g) {
                nodewharf::ui::drawValueBoxFrame (g, { 0.0f, 0.0f, 60.0f, 20.0f }, highlighted);
            });
        const auto fills = context->fills();
        ASSERT_EQ (fills.size(), 2u);
        // The background is the same in both states; only the alpha of the white outline changes
        // with the highlight.
        EXPECT_EQ (fills[0]->colour, juce::Colour (0xD1111216));
        EXPECT_EQ (fills[1]->colour, palette::white.withAlpha (highlighted ? 0.58f : 0.24f));
    }
}

TEST (FillArcStroke, CoversWhatStrokingTheArcCovers)
{
    struct Case
    {
        float from, to, width;
        bool roundEnds;
    };
    // Angles are in radians, clockwise from straight up, so -0.75 pi to 0.75 pi is the usual
    // 270-degree knob sweep with its gap at the bottom.
    constexpr float pi = juce::MathConstants<float>::pi;
    // The knob's track and value arcs, a tiny arc whose ends overlap, and a modulation ring's width.
    const Case cases[] = { { -0.75f * pi, 0.75f * pi, 1.6f, true },
                           { -0.75f * pi, 0.1f, 2.0f, true },
                           { 0.0f, 0.02f, 2.0f, true },
                           { -0.75f * pi, 0.75f * pi, 3.0f, false },
                           { -0.3f, 1.2f, 1.6f, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " .. " + juce::String (c.to) + " width "
                      + juce::String (c.width));
        // Drawn eight times larger, so the shape's edges matter more than their antialiasing.
        const auto paint = [&c] (bool stroked)
        {
            // 520 pixels at scale 8 give 65 units. The widest arc reaches 30 + 1.5 from the centre
            // at 32.5, so nothing is cut off at the image's edge.
            return nodewharf::test::paintImage (
                520, 520,
                [&c, stroked] (juce::Graphics& g)
                {
                    g.addTransform (juce::AffineTransform::scale (8.0f));
                    g.setColour (juce::Colours::white);
                    if (! stroked)
                    {
                        nodewharf::ui::fillArcStroke (g, { 32.5f, 32.5f }, 30.0f, c.from, c.to, c.width,
                                                      c.roundEnds);
                        return;
                    }
                    juce::Path arc;
                    arc.addCentredArc (32.5f, 32.5f, 30.0f, 30.0f, 0.0f, c.from, c.to, true);
                    g.strokePath (
                        arc, { c.width, juce::PathStrokeType::curved,
                               c.roundEnds ? juce::PathStrokeType::rounded : juce::PathStrokeType::butt });
                });
        };
        // The stroked image goes second because coverage is counted there: JUCE's stroke is the
        // measure for the helper. The limit below allows differences of under 2 percent of that
        // area.
        const auto [covered, differing] = compareCoverage (paint (false), paint (true));
        ASSERT_GT (covered, 0);
        // A hole where the ends meet the band, or an end on the wrong side, would differ by whole areas.
        EXPECT_LT (differing, covered / 50) << differing << " of " << covered;
    }
}

TEST (FilledOutlines, CoverWhatStrokingTheOutlineCovers)
{
    struct Case
    {
        const char* name;
        juce::Rectangle<float> area;
        // A negative corner marks a circle, which is drawn by another pair of functions than the
        // rounded rectangles.
        float corner, width;
    };
    // A jack's rings, a knob's rim, a value box, a panel's outline, and a circle thinner than its outline.
    const Case cases[] = { { "jack ring", { 10.0f, 10.0f, 20.7f, 20.7f }, -1.0f, 0.75f },
                           { "knob rim", { 8.5f, 8.5f, 47.0f, 47.0f }, -1.0f, 0.8f },
                           { "tiny circle", { 30.0f, 30.0f, 1.0f, 1.0f }, -1.0f, 1.5f },
                           { "value box", { 4.5f, 20.5f, 55.0f, 19.0f }, 4.0f, 1.0f },
                           { "panel", { 1.0f, 1.0f, 60.0f, 58.0f }, 7.0f, 2.0f },
                           { "thin bar", { 5.0f, 30.0f, 50.0f, 1.0f }, 3.0f, 1.5f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const bool circle = c.corner < 0.0f;
        const auto paint = [&c, circle] (bool stroked)
        {
            return nodewharf::test::paintImage (
                520, 520,
                [&c, circle, stroked] (juce::Graphics& g)
                {
                    g.addTransform (juce::AffineTransform::scale (8.0f));
                    g.setColour (juce::Colours::white);
                    if (stroked)
                    {
                        // JUCE's own outline functions give the reference, and the helpers in the
                        // other branches must cover the same pixels.
                        if (circle)
                            g.drawEllipse (c.area, c.width);
                        else
                            g.drawRoundedRectangle (c.area, c.corner, c.width);
                    }
                    else if (circle)
                        nodewharf::ui::fillCircleOutline (g, c.area, c.width);
                    else
                        nodewharf::ui::fillRoundedRectangleOutline (g, c.area, c.corner, c.width);
                });
        };
        const auto [covered, differing] = compareCoverage (paint (false), paint (true));
        ASSERT_GT (covered, 0);
        // A filled middle or a ring off by half its width would differ by whole areas.
        EXPECT_LT (differing, covered / 50) << differing << " of " << covered;
    }
}

TEST (DrawFittedTextArranged, DrawsWhatJuceFittedTextDraws)
{
    struct Case
    {
        const char* text;
        juce::Rectangle<int> area;
        juce::Justification justification;
        int lines;
    };
    // Fitting at ease, squeezed towards the least scale, cut to one line, and a box outside the clip.
    const Case cases[] = {
        { "Cutoff", { 20, 20, 120, 20 }, juce::Justification::centred, 1 },
        { "Resonance amount", { 20, 60, 40, 20 }, juce::Justification::centredLeft, 1 },
        { "Two lines of caption text", { 20, 100, 60, 40 }, juce::Justification::centred, 2 },
        { "Hidden", { 500, 20, 60, 20 }, juce::Justification::centred, 1 }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // True selects JUCE's drawFittedText and false the helper. Font, box, lines and least
        // scale of 0.75 are the same for both, so any difference comes from the layout.
        const auto paint = [&c] (bool cached)
        {
            return record (
                [&c, cached] (juce::Graphics& g)
                {
                    g.setFont (juce::Font (14.0f));
                    if (cached)
                        g.drawFittedText (c.text, c.area, c.justification, c.lines, 0.75f);
                    else
                        nodewharf::ui::drawFittedTextArranged (g, c.text, c.area, c.justification, c.lines,
                                                               0.75f);
                });
        };
        const auto uncached = paint (false), cached = paint (true);
        const auto a = uncached->texts(), b = cached->texts();
        // The counts must agree before the loop below may index both lists together.
        ASSERT_EQ (a.size(), b.size()) << uncached->describe();
        // The recording is 400 wide, so the box at x = 500 lies wholly outside it. The other cases
        // must record some text, or two empty lists would compare as equal.
        EXPECT_EQ (a.empty(), c.area.getX() >= 400) << "only the box outside the clip draws nothing";
        for (size_t i = 0; i < a.size(); ++i)
        {
            EXPECT_EQ (a[i]->text, b[i]->text);
            EXPECT_EQ (a[i]->bounds, b[i]->bounds);
            // The horizontal scale shows whether both squeezed the text by the same amount, which
            // equal text alone would not reveal.
            EXPECT_EQ (a[i]->transform.mat00, b[i]->transform.mat00);
        }
    }
}
