/*
 * Draws the shared pieces of the faces with plain JUCE fills and strokes, each painter building
 * its shapes from the rectangle or point it is given. Shapes are layered from back to front, so
 * the order of the calls decides what stays visible. The icons with a fixed design move or scale
 * the graphics context inside a saved state, which restores the caller's transform on return. The
 * other painters leave their last colour set in the context, so a caller sets its own before
 * drawing on.
 */
#include "faces/FaceDrawingKit.h"

#include "catalogue/ValueTexts.h"
#include "faces/ModulePaintState.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <array>

namespace nodewharf
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

namespace
{
juce::PathStrokeType roundStroke (float width)
{
    return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

// The three wave outlines of the wavetable icon in its 24 x 24 design, made once.
struct WavetableIconPaths
{
    std::array<juce::Path, 3> outlines;

    WavetableIconPaths()
    {
        juce::Path sine;
        sine.startNewSubPath (3.0f, 5.3f);
        sine.cubicTo (6.0f, 1.4f, 9.0f, 1.4f, 12.0f, 5.3f);
        sine.cubicTo (15.0f, 9.2f, 18.0f, 9.2f, 21.0f, 5.3f);

        juce::Path triangle;
        triangle.startNewSubPath (3.0f, 12.1f);
        for (auto p : { Point (7.5f, 8.8f), Point (16.5f, 15.4f), Point (21.0f, 12.1f) })
            triangle.lineTo (p);

        juce::Path square;
        square.startNewSubPath (3.0f, 21.0f);
        for (auto p : { Point (6, 21), Point (6, 17.4f), Point (12, 17.4f), Point (12, 21), Point (18, 21),
                        Point (18, 17.4f), Point (21, 17.4f) })
            square.lineTo (p);

        // Each line is turned into a closed outline here, so painting is a plain fill and the line
        // width scales with the icon: 1.45 at 24 units, 2.9 at 48.
        const juce::Path* lines[] = { &sine, &triangle, &square };
        for (size_t i = 0; i < outlines.size(); ++i)
            roundStroke (1.45f).createStrokedPath (outlines[i], *lines[i]);
    }
};

const WavetableIconPaths& wavetableIconPaths()
{
    static const WavetableIconPaths paths;
    return paths;
}

// Moves and closes alone leave nothing to draw, so a path counts only once it holds a line or a
// curve.
bool hasDrawingElement (const juce::Path& path)
{
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType != juce::Path::Iterator::startNewSubPath
            && it.elementType != juce::Path::Iterator::closePath)
            return true;
    return false;
}
} // namespace

void fillUnderCurve (juce::Graphics& g, const juce::Path& curve, Rect area, float baselineY,
                     juce::Colour colour, float strokeWidth)
{
    if (g.getClipBounds().isEmpty() || ! hasDrawingElement (curve))
        return;

    // The copy is led from the curve's end to the right and left ends of the baseline, so the
    // curve must run from left to right across `area` for the sides to stand upright. The original
    // stays open, which keeps the later stroke off the baseline.
    auto fill = curve;
    fill.lineTo (area.getRight(), baselineY);
    fill.lineTo (area.getX(), baselineY);
    fill.closeSubPath();
    g.setColour (colour.withAlpha ((juce::uint8) 0x1a));
    g.fillPath (fill);

    g.setColour (colour);
    g.strokePath (curve, roundStroke (strokeWidth));
}

void paintGlowDot (juce::Graphics& g, Point centre, juce::Colour colour)
{
    // The discs are 10, 5 and 2 units wide and go from largest to smallest, since each covers the
    // middle of the one before.
    g.setColour (colour.withAlpha ((juce::uint8) 0x26));
    g.fillEllipse (Rect (10.0f, 10.0f).withCentre (centre));
    g.setColour (colour);
    g.fillEllipse (Rect (5.0f, 5.0f).withCentre (centre));
    g.setColour (ui::palette::markerCore);
    g.fillEllipse (Rect (2.0f, 2.0f).withCentre (centre));
}

void paintNoteGlyph (juce::Graphics& g, Rect r, juce::Colour colour)
{
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    juce::Path glyph;

    // The head is tilted by 0.82 radians, about 47 degrees, around its own centre. It is a
    // separate path until then, so the turn leaves the stem upright.
    juce::Path head;
    head.addEllipse (Rect (0.27f * w, 0.34f * h).withCentre ({ x + 0.34f * w, y + 0.74f * h }));
    head.applyTransform (juce::AffineTransform::rotation (0.82f, x + 0.34f * w, y + 0.74f * h));
    glyph.addPath (head);
    glyph.addRoundedRectangle (x + 0.462f * w, y + 0.05f * h, 0.058f * w, 0.71f * h, 0.058f * w * 0.36f);

    // The flag starts at 0.5 of the width, inside the stem, which spans 0.462 to 0.52, so no gap
    // shows between them.
    glyph.startNewSubPath (x + 0.5f * w, y + 0.07f * h);
    glyph.cubicTo (x + 0.69f * w, y + 0.1f * h, x + 0.83f * w, y + 0.17f * h, x + 0.74f * w, y + 0.41f * h);
    glyph.cubicTo (x + 0.69f * w, y + 0.33f * h, x + 0.59f * w, y + 0.27f * h, x + 0.5f * w, y + 0.24f * h);
    glyph.closeSubPath();

    // The flag makes the glyph lopsided, so it is placed by its real bounds, 0.55 units right of
    // the middle. The vertical position stays as laid out.
    glyph.applyTransform (
        juce::AffineTransform::translation (r.getCentreX() + 0.55f - glyph.getBounds().getCentreX(), 0.0f));

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x1c));
    g.fillPath (glyph, juce::AffineTransform::translation (0.0f, 0.7f));
    g.setColour (colour);
    g.fillPath (glyph);
}

void paintNoteButton (juce::Graphics& g, Rect r, juce::Colour accent, bool lit, bool hovered, bool pressed,
                      bool envelopeIcon)
{
    // The inset leaves room for the outline, which at 1.4 wide reaches 0.7 past the edge. A
    // rectangle under 2 units gives a zero size, not a negative one.
    const Rect inner { r.getX() + 1.0f, r.getY() + 1.0f, std::max (r.getWidth() - 2.0f, 0.0f),
                       std::max (r.getHeight() - 2.0f, 0.0f) };

    // A lit button has alpha 224, or 158 while pressed, in place of the accent's own alpha.
    // Pressing doesn't change an unlit button.
    auto fill = lit ? accent.withAlpha ((juce::uint8) juce::roundToInt (255.0f * (pressed ? 0.62f : 0.88f)))
                    : ui::palette::faceButtonFill;
    if (hovered)
    {
        // Hovering takes each channel one eleventh of the way to white, so 90 becomes 105. The
        // alpha is kept, so a lit button stays as translucent as before.
        const auto brighten = [] (juce::uint8 v)
        { return (juce::uint8) (255.0f - (255.0f - (float) v) * 10.0f / 11.0f); };
        fill = juce::Colour (brighten (fill.getRed()), brighten (fill.getGreen()), brighten (fill.getBlue()),
                             fill.getAlpha());
    }
    g.setColour (fill);
    g.fillRoundedRectangle (inner, 6.0f);

    if (lit)
    {
        // The lit outline is the accent moved a fifth of the way to white: 155 becomes 175.
        const auto brighten = [] (juce::uint8 v)
        { return (juce::uint8) (255.0f - (255.0f - (float) v) * 0.8f); };
        g.setColour (juce::Colour (brighten (accent.getRed()), brighten (accent.getGreen()),
                                   brighten (accent.getBlue()), accent.getAlpha()));
        g.drawRoundedRectangle (inner, 6.0f, 1.4f);
    }
    else
    {
        g.setColour (ui::palette::faceButtonOutline);
        g.drawRoundedRectangle (inner, 6.0f, 1.0f);
    }

    // The symbol stops growing at 18 units. A 30 x 24 button has an inner area of 28 x 22, so the
    // symbol is 18 and the note in it 14 units wide.
    const auto s = std::min ({ inner.getWidth(), inner.getHeight(), 18.0f });
    const auto symbol = Rect (s, s).withCentre (inner.getCentre());
    const auto symbolColour = lit ? ui::palette::litSymbol : ui::palette::unlitSymbol;
    if (! envelopeIcon)
    {
        paintNoteGlyph (g, Rect (s * 7.0f / 9.0f, s * 7.0f / 9.0f).withCentre (symbol.getCentre()),
                        symbolColour);
        return;
    }

    // A margin of 3 units on each side leaves b = 12 for an 18 unit symbol. The peak is then at
    // 2.76, and the sustain runs at half height from 6 to 8.64.
    const auto b = std::max (s - 6.0f, 0.0f);
    const auto x0 = symbol.getX() + 3.0f, y0 = symbol.getY() + 3.0f;
    juce::Path outline;
    outline.startNewSubPath (x0, y0 + b);
    outline.lineTo (x0 + 0.23f * b, y0);
    outline.lineTo (x0 + 0.5f * b, y0 + 0.5f * b);
    outline.lineTo (x0 + 0.72f * b, y0 + 0.5f * b);
    outline.lineTo (x0 + b, y0 + b);
    g.setColour (symbolColour);
    g.strokePath (outline,
                  juce::PathStrokeType (1.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void paintWavetableIcon (juce::Graphics& g, Rect r, juce::Colour colour)
{
    const auto m = std::min (r.getWidth(), r.getHeight());
    const juce::Graphics::ScopedSaveState saved (g);
    // The 24 unit design is scaled first and then moved, so the offsets are in the caller's units.
    // An area of 36 x 24 gives scale 1 and moves the icon 6 units right.
    g.addTransform (juce::AffineTransform::scale (m / 24.0f).translated (
        (r.getWidth() - m) / 2.0f + r.getX(), (r.getHeight() - m) / 2.0f + r.getY()));
    const std::array<float, 3> strengths { 0.52f, 0.75f, 1.0f };
    const auto& paths = wavetableIconPaths().outlines;
    for (size_t i = 0; i < paths.size(); ++i)
    {
        // The strengths multiply the colour's own alpha, so a faded colour fades the whole icon:
        // alpha 200 gives 104, 150 and 200.
        g.setColour (
            colour.withAlpha ((juce::uint8) juce::roundToInt ((float) colour.getAlpha() * strengths[i])));
        g.fillPath (paths[i]);
    }
}

void paintHostIcon (juce::Graphics& g, Point topLeft, juce::Colour line, juce::Colour plugBody)
{
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::translation (topLeft));

    g.setColour (line.withAlpha ((juce::uint8) 0x1f));
    g.fillRoundedRectangle (4.0f, 4.0f, 28.0f, 24.0f, 3.0f);
    g.setColour (line);
    g.drawRoundedRectangle (4.0f, 4.0f, 28.0f, 24.0f, 3.0f, 1.5f);

    g.drawLine (5.0f, 10.0f, 31.0f, 10.0f, 1.1f);
    for (auto x : { 8.0f, 11.5f, 15.0f })
        g.fillEllipse (Rect (1.6f, 1.6f).withCentre ({ x, 7.0f }));

    // The knob's circle is centred on (14, 19), where its pointer line starts.
    g.drawEllipse (9.0f, 14.0f, 10.0f, 10.0f, 1.5f);
    g.drawLine (14.0f, 19.0f, 16.5f, 16.5f, 1.5f);

    g.setColour (line.withAlpha ((juce::uint8) 0x99));
    g.drawLine (23.0f, 15.0f, 27.0f, 15.0f, 1.4f);
    g.drawLine (23.0f, 19.0f, 27.0f, 19.0f, 1.4f);

    // The plug body comes after the window because it lies over the frame's bottom edge at y = 28.
    // Its outline and prongs follow, or the fill would cover them.
    g.setColour (plugBody);
    g.fillRoundedRectangle (20.0f, 23.0f, 10.0f, 8.0f, 2.0f);
    g.setColour (line);
    g.drawLine (23.0f, 22.0f, 23.0f, 25.0f, 1.5f);
    g.drawLine (27.0f, 22.0f, 27.0f, 25.0f, 1.5f);
    juce::Path plug;
    plug.startNewSubPath (21.0f, 25.0f);
    plug.lineTo (21.0f, 27.0f);
    plug.quadraticTo (21.0f, 30.0f, 25.0f, 30.0f);
    plug.quadraticTo (29.0f, 30.0f, 29.0f, 27.0f);
    plug.lineTo (29.0f, 25.0f);
    plug.closeSubPath();
    g.strokePath (plug, roundStroke (1.5f));
    g.drawLine (25.0f, 30.0f, 25.0f, 33.0f, 1.5f);
}

void paintSegmentButton (juce::Graphics& g, Rect area, const juce::String& text, juce::Colour colour,
                         bool horizontal, bool first, bool last, float selected, bool hovered, bool pressed,
                         bool enabled)
{
    // The inset is only across the run of segments, so neighbours still meet edge to edge.
    const auto shape = horizontal ? area.reduced (0.0f, 0.5f) : area.reduced (0.5f, 0.0f);
    juce::Path path;
    // The corner flags go top left, top right, bottom left, bottom right. A row rounds its left
    // corners on the first segment, a column its top ones, and a lone segment that is both first
    // and last rounds all four.
    path.addRoundedRectangle (shape.getX(), shape.getY(), shape.getWidth(), shape.getHeight(), 6.0f, 6.0f,
                              first, horizontal ? last : first, horizontal ? first : last, last);

    // Hovering only changes the unselected end of the blend, so its effect fades out as `selected`
    // nears 1.
    const auto fill = panelColour::text.withAlpha (hovered ? 0.08f : 0.025f)
                          .interpolatedWith (colour.withAlpha (enabled ? 0.3f : 0.08f), selected);
    g.setColour (fill);
    g.fillPath (path);
    g.setColour (panelColour::dimText.withAlpha (enabled ? 0.4f : 0.2f)
                     .interpolatedWith (colour.withAlpha (enabled ? 0.95f : 0.2f), selected));
    g.strokePath (path, juce::PathStrokeType (1.2f));
    // The shade goes on after the outline, so it darkens the outline's inner half too.
    if (pressed)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x1F));
        g.fillPath (path);
    }
    // Dividing the distance to white by 1.15 lightens the text against its fill: 140 becomes 155.
    const auto lift = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - v) / 1.15f); };
    const juce::Colour segmentText (lift (colour.getRed()), lift (colour.getGreen()),
                                    lift (colour.getBlue()));
    // The text box is grown to whole units: a segment at x = 10.5, 40 wide, gives 14.5 to 46.5 and
    // so 14 to 47.
    ui::drawFittedLabel (
        g, ui::tightenUnitSuffix (text),
        Rect (area.getX() + 4.0f, area.getY(), area.getWidth() - 8.0f, area.getHeight())
            .getSmallestIntegerContainer()
            .toFloat(),
        19.6f / 1.4f,
        panelColour::text.interpolatedWith (segmentText, selected).withAlpha (enabled ? 1.0f : 0.3f),
        juce::Justification::centred, juce::Font::plain);
}
} // namespace nodewharf
