/*
 * Paints the small shared pieces of the interface: backgrounds, frames, labels, brackets, arcs and
 * knob rings. Colours come from the editor palette or the caller, and most painters leave their
 * colour or font set in the graphics context. Labels first ask `levelOfDetail` whether text of
 * their height is worth drawing, then set the font, then draw. Outlines and arcs are built as
 * closed shapes and filled: `addArcCurve` makes the curves, `addArcStroke` joins them into a band,
 * `fillArcStroke` fills it and `drawModulationRing` uses that for its arc.
 */
#include "kit/painting/SharedPainters.h"

#include "framework/lookandfeel/ColourMaths.h"
#include "framework/lookandfeel/TorvelTypefaces.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/FittedTextArrangements.h"
#include "kit/painting/LevelOfDetail.h"

#include <cmath>

namespace nodewharf::ui
{
namespace
{
constexpr float modulationRadius = 27.0f;
/** Values nearer than this draw no modulation arc. */
constexpr float modulationEpsilon = 0.0005f;

void fillDisc (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour colour)
{
    g.setColour (colour);
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
}

/** The grip mark's outline on its own 16-unit grid, made once. */
const juce::Path& gripMarkOutline()
{
    // The stroke is turned into a fillable outline here, so its thickness scales with the mark
    // when `drawResizeGripMark` fits it to a size.
    static const juce::Path outline = []
    {
        juce::Path stroke;
        stroke.startNewSubPath (2.0f, 14.0f);
        stroke.cubicTo (11.0f, 14.0f, 14.0f, 11.0f, 14.0f, 2.0f);
        juce::Path result;
        juce::PathStrokeType (3.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (result, stroke);
        return result;
    }();
    return outline;
}
} // namespace

juce::Font makeLookAndFeelFont (juce::LookAndFeel& lookAndFeel, float height, int styleFlags)
{
    // The height is set again at the end because a font built from a typeface alone starts at a
    // default height. The first font only tells the look-and-feel which style is wanted.
    return juce::Font (lookAndFeel.getTypefaceForFont (juce::Font (height, styleFlags))).withHeight (height);
}

juce::Colour actionButtonColour (bool down, bool highlighted)
{
    // Being down wins over being highlighted. The tint goes 9 % of the way to the accent.
    if (down)
        return palette::controlBase.interpolatedWith (palette::accent, 0.09f);
    return palette::controlBase.brighter (highlighted ? 0.14f : 0.065f);
}

void drawSidePanelBackground (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (palette::sidePanelBackground);
    // The clamps stop a small area from giving a negative size: a width of 10 becomes 0, not -6.
    g.fillRoundedRectangle (area.getX() + 8.0f, area.getY() + 3.0f,
                            juce::jmax (area.getWidth() - 16.0f, 0.0f),
                            juce::jmax (area.getHeight() - 6.0f, 0.0f), 6.0f);
}

void drawRowBackground (juce::Graphics& g, juce::Rectangle<float> area, float amount, bool hovered,
                        bool focused, juce::Colour target)
{
    const juce::Rectangle<float> inner (area.getX() + 1.0f, area.getY() + 2.0f,
                                        juce::jmax (area.getWidth() - 2.0f, 0.0f),
                                        juce::jmax (area.getHeight() - 4.0f, 0.0f));
    // The hover fill goes underneath, so during a fade the selected fill below appears over it. At
    // full selection it is left out.
    if (hovered && amount < 1.0f)
    {
        g.setColour (palette::sidePanelBackground);
        g.fillRoundedRectangle (inner, 7.0f);
    }
    if (amount > 0.0f)
    {
        g.setColour (
            torvel::withAlphaScaled (palette::controlBase.interpolatedWith (palette::tabFill, 0.4f), amount));
        g.fillRoundedRectangle (inner, 7.0f);
    }

    // Without focus the resting colour is fully transparent, so at `amount` 0 the outline has
    // alpha 0 and is skipped. With focus it starts at alpha 166 of 255 and moves towards `target`
    // as `amount` rises.
    const auto resting = focused ? palette::dimText.withAlpha ((juce::uint8) 0xA6) : juce::Colour();
    const auto outline = resting.interpolatedWith (target, amount);
    if (outline.getAlpha() != 0)
    {
        g.setColour (outline);
        // Moving in by half the line's width keeps the 1-unit stroke inside `inner`. The corner
        // shrinks by the same half, from 7 to 6.5, to stay parallel to the fill.
        g.drawRoundedRectangle (inner.getX() + 0.5f, inner.getY() + 0.5f, inner.getWidth() - 1.0f,
                                inner.getHeight() - 1.0f, 6.5f, 1.0f);
    }
}

void drawRowTitle (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area)
{
    g.setColour (palette::brightText);
    g.setFont (torvel::makeEmbeddedFont (12.5f, juce::Font::bold));
    g.drawText (text, area, juce::Justification::centredLeft, true);
}

void drawValueBoxFrame (juce::Graphics& g, juce::Rectangle<float> area, bool highlighted)
{
    g.setColour (palette::valueBoxFill);
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (palette::white.withAlpha (highlighted ? 0.58f : 0.24f));
    // The ring is centred on an edge half a unit inside `area`, so its outer side meets the edge
    // of the fill exactly.
    fillRoundedRectangleOutline (g,
                                 { area.getX() + 0.5f, area.getY() + 0.5f,
                                   juce::jmax (area.getWidth() - 1.0f, 0.0f),
                                   juce::jmax (area.getHeight() - 1.0f, 0.0f) },
                                 4.0f, 1.0f);
}

void drawLabelText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                    float fontHeight, juce::Colour colour, juce::Justification justification, int styleFlags)
{
    // Tested before the font is made, so that text too small to show costs next to nothing.
    if (! levelOfDetail::showsText (g, fontHeight))
        return;
    g.setColour (colour);
    g.setFont (torvel::makeEmbeddedFont (fontHeight, styleFlags));
    g.drawText (text, area, justification, false);
}

void drawFittedLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float size,
                      juce::Colour colour, juce::Justification justification, int styleFlags)
{
    const auto fontHeight = 1.4f * size;
    if (! levelOfDetail::showsText (g, fontHeight))
        return;
    // With `size` 8 the font is 11.2 high: an area 12 high stays as it is, one 10 high grows by
    // 0.6 at the top and bottom.
    const auto box = area.withSizeKeepingCentre (area.getWidth(), juce::jmax (fontHeight, area.getHeight()));
    g.setColour (colour);
    g.setFont (torvel::makeEmbeddedFont (fontHeight, styleFlags));
    // The box is rounded outwards to whole units, so rounding never takes room from the text.
    drawFittedTextArranged (g, text, box.getSmallestIntegerContainer(), justification, 1, 0.75f);
}

void drawFittedTextArranged (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                             juce::Justification justification, int maximumLines,
                             float minimumHorizontalScale)
{
    // Everything that would show nothing is rejected before the cache is asked, so it adds no
    // entry there. The height and the arrangement both come from the context's current font, so
    // the caller must set the font before calling.
    if (text.isEmpty() || area.isEmpty() || ! g.clipRegionIntersects (area)
        || ! levelOfDetail::showsText (g, g.getCurrentFont().getHeight()))
        return;
    fittedTextArrangement (g.getCurrentFont(), text, area, justification, maximumLines,
                           minimumHorizontalScale)
        ->draw (g);
}

void drawCornerBrackets (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float dash,
                         float gap, const juce::PathStrokeType& stroke)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    // Capping at half of each side keeps opposite corners from overlapping; the straight parts
    // then shrink to zero at worst.
    const auto k = juce::jmin (cornerRadius, area.getWidth() * 0.5f, area.getHeight() * 0.5f);
    juce::Path corner;
    corner.startNewSubPath (0.0f, k);
    // Control points 0.45 of the radius from the corner make the curve very nearly a quarter
    // circle.
    corner.cubicTo (0.0f, 0.45f * k, 0.45f * k, 0.0f, k, 0.0f);

    juce::Path brackets;
    // One corner serves all four: a factor of -1 mirrors it, and the translation then moves it to
    // the matching corner of `area`.
    for (const auto sx : { 1.0f, -1.0f })
        for (const auto sy : { 1.0f, -1.0f })
            brackets.addPath (corner, juce::AffineTransform::scale (sx, sy).translated (
                                          sx > 0.0f ? area.getX() : area.getRight(),
                                          sy > 0.0f ? area.getY() : area.getBottom()));

    // Each straight part runs gap, dash, gap, ..., dash, gap, stretched so that it ends exactly at the corner.
    const auto addDashes = [&] (float length, auto addDash)
    {
        // Guards the division below when both dash and gap are zero.
        if (gap + dash <= 0.0f)
            return;
        // Rounds to the nearest count, so the pattern may shrink as well as stretch. For length
        // 100, dash 6 and gap 4, 9.6 rounds to 10 dashes, and the stretch is 100 / 104. The first
        // dash runs from about 3.8 to 9.6, and the last ends at about 96.2, one gap before the
        // corner.
        const auto count = juce::roundToInt ((length - gap) / (gap + dash));
        if (count <= 0)
            return;
        const auto stretch = length / ((float) count * (gap + dash) + gap);
        for (int i = 0; i < count; ++i)
        {
            const auto from = (gap + (gap + dash) * (float) i) * stretch;
            addDash (from, from + dash * stretch);
        }
    };

    const auto left = area.getX() + k, top = area.getY() + k;
    addDashes (area.getWidth() - 2.0f * k,
               [&] (float from, float to)
               {
                   // Both opposite edges get the same dash, so the two sides always match.
                   for (const auto y : { area.getY(), area.getBottom() })
                   {
                       brackets.startNewSubPath (left + from, y);
                       brackets.lineTo (left + to, y);
                   }
               });
    addDashes (area.getHeight() - 2.0f * k,
               [&] (float from, float to)
               {
                   for (const auto x : { area.getX(), area.getRight() })
                   {
                       brackets.startNewSubPath (x, top + from);
                       brackets.lineTo (x, top + to);
                   }
               });

    g.strokePath (brackets, stroke);
}

void drawResizeGripMark (juce::Graphics& g, juce::Rectangle<float> area)
{
    // The 5 units taken off are the distance to the corner: an area 12 wide and 30 high gives a
    // mark of 7, and one of 5 or less in either direction gives none.
    const auto size = juce::jmin (area.getWidth() - 5.0f, area.getHeight() - 5.0f, 14.0f);
    if (size <= 0.0f)
        return;

    const juce::Rectangle<float> mark (area.getRight() - size - 5.0f, area.getBottom() - size - 5.0f, size,
                                       size);
    const auto& outline = gripMarkOutline();
    const juce::Graphics::ScopedSaveState saved (g);
    g.setColour (palette::gripMark);
    g.fillPath (outline, outline.getTransformToScaleToFit (mark, true));
}

void addArcCurve (juce::Path& path, juce::Point<float> centre, float radius, float from, float to,
                  bool startNewSubPath)
{
    constexpr float quarter = juce::MathConstants<float>::halfPi;
    const auto at = [centre, radius] (float angle)
    { return centre + juce::Point<float> (radius * std::sin (angle), -radius * std::cos (angle)); };
    if (startNewSubPath)
        path.startNewSubPath (at (from));
    else
        path.lineTo (at (from));
    // One cubic per quadrant the arc crosses: the renderer flattens it for the scale it draws at, where
    // JUCE's own arcs are 126 lines per turn at any size. Pieces that end where the circle is widest keep
    // every control point inside the arc's own bounds, which a path's bounds include.
    const float direction = to >= from ? 1.0f : -1.0f;
    // `direction` lets one loop run either way. The small tolerance stops rounding from adding a
    // sliver of a curve at the end. With `from` equal to `to` only the starting point is added.
    for (float a = from; direction * (to - a) > 1.0e-6f;)
    {
        const float quadrants = a / quarter;
        // The next multiple of a quarter turn in the direction of travel. An arc from 45 to 200
        // degrees is cut at 90 and 180, giving three curves. The 1.0e-4 treats an angle that
        // rounding left just short of a boundary as being on it, so the step goes to the following
        // one.
        const float nextBoundary = quarter
                                   * (direction > 0.0f ? std::floor (quadrants + 1.0e-4f) + 1.0f
                                                       : std::ceil (quadrants - 1.0e-4f) - 1.0f);
        // The last piece ends on `to` itself, not on a computed boundary, so pieces joined to it
        // meet exactly.
        const float b = direction * (to - nextBoundary) > 1.0e-6f ? nextBoundary : to;
        // The usual handle length for approximating an arc with a cubic, about 0.55 of the radius
        // for a quarter turn. Going anticlockwise, `b - a` is negative and so is the handle, which
        // turns both tangents round without a separate case.
        const float handle = radius * 4.0f / 3.0f * std::tan ((b - a) / 4.0f);
        const auto tangent = [handle] (float angle)
        { return juce::Point<float> (handle * std::cos (angle), handle * std::sin (angle)); };
        path.cubicTo (at (a) + tangent (a), at (b) - tangent (b), at (b));
        a = b;
    }
}

void fillCircleOutline (juce::Graphics& g, juce::Rectangle<float> circle, float width)
{
    const float half = width / 2.0f;
    juce::Path ring;
    ring.addEllipse (circle.expanded (half));
    // Once the line is as wide as the circle there is no hole left, and the outer circle alone
    // gives a full disc.
    if (circle.getWidth() > width)
        ring.addEllipse (circle.reduced (half));
    // With even-odd filling the inner shape cuts a hole; under the non-zero rule two shapes wound
    // the same way would fill solid.
    ring.setUsingNonZeroWinding (false);
    g.fillPath (ring);
}

void fillRoundedRectangleOutline (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize,
                                  float width)
{
    const float half = width / 2.0f;
    juce::Path ring;
    ring.addRoundedRectangle (area.expanded (half), cornerSize + half);
    // Both sides must exceed the width for a hole to remain. With `cornerSize` 4 and `width` 1 the
    // corners are 4.5 outside and 3.5 inside, and the inner one stops at 0 for sharp corners.
    if (area.getWidth() > width && area.getHeight() > width)
        ring.addRoundedRectangle (area.reduced (half), std::max (cornerSize - half, 0.0f));
    ring.setUsingNonZeroWinding (false);
    g.fillPath (ring);
}

void addArcStroke (juce::Path& path, juce::Point<float> centre, float radius, float from, float to,
                   float width, bool roundEnds)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    const float half = width / 2.0f;
    const auto end = [&] (float angle)
    { return centre + juce::Point<float> (radius * std::sin (angle), -radius * std::cos (angle)); };
    // Walks round the band as one sub-path: along the outer edge, round the end at `to`, back
    // along the inner edge, round the end at `from`. The order matters, since each later piece
    // joins the last point with a line. For butt ends that line is the end itself.
    addArcCurve (path, centre, radius + half, from, to, true);
    if (roundEnds)
        addArcCurve (path, end (to), half, to, to + pi, false);
    addArcCurve (path, centre, radius - half, to, from, false);
    if (roundEnds)
        addArcCurve (path, end (from), half, from + pi, from + 2.0f * pi, false);
    path.closeSubPath();
}

void fillArcStroke (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to,
                    float width, bool roundEnds)
{
    juce::Path band;
    addArcStroke (band, centre, radius, from, to, width, roundEnds);
    g.fillPath (band);
}

void drawModulationRing (juce::Graphics& g, juce::Point<float> centre, float baseValue, float modulatedValue)
{
    const auto base = juce::jlimit (0.0f, 1.0f, baseValue);
    const auto modulated = juce::jlimit (0.0f, 1.0f, modulatedValue);
    // Spreads 0..1 over 270 degrees: 0 lies at -135, 0.5 straight up and 1 at +135.
    const auto angle = [] (float v) { return (v - 0.5f) * 1.5f * juce::MathConstants<float>::pi; };

    if (std::abs (modulated - base) > modulationEpsilon)
    {
        g.setColour (palette::modulationArc);
        // The values are put in order because modulation can go below the base, while
        // `fillArcStroke` needs its smaller angle first.
        fillArcStroke (g, centre, modulationRadius, angle (juce::jmin (base, modulated)),
                       angle (juce::jmax (base, modulated)), 1.6f, true);
    }

    const auto a = angle (modulated);
    const juce::Point<float> indicator (centre.x + modulationRadius * std::sin (a),
                                        centre.y - modulationRadius * std::cos (a));
    // Painted from the largest to the smallest, each disc leaving a rim of the one before. The
    // indicator appears even when no arc was drawn.
    fillDisc (g, indicator, 3.75f, palette::indicatorShadow);
    fillDisc (g, indicator, 3.0f, palette::indicatorBody);
    fillDisc (g, indicator, 1.4f, palette::indicatorHighlight);
}

juce::Path makeSearchClearCross()
{
    juce::Path lines;
    lines.startNewSubPath (0.0f, 0.0f);
    lines.lineTo (8.0f, 8.0f);
    lines.startNewSubPath (8.0f, 0.0f);
    lines.lineTo (0.0f, 8.0f);
    juce::Path cross;
    // The result is an outline to fill, not to stroke. Its round ends reach 0.75 past the 8-unit
    // square, which matters when it is fitted to a box by its bounds.
    juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (cross, lines);
    return cross;
}
} // namespace nodewharf::ui
