/*
 * Paints a button as a hover fill with one glyph on top, chosen by the icon index given at
 * construction. paintButton() works out the colour and two nested boxes from the button's size,
 * and the helpers above it build shapes from fractions of such a box, so most glyphs scale with
 * the button. Path builders return outlines that the caller fills and may turn first, while the
 * draw helpers paint directly in the colour already set on the graphics context.
 */
#include "framework/widgets/PresetBrowserIconButton.h"

namespace torvel
{
namespace
{
constexpr float disabledAlpha = 0.35f;

// Returns the stroke as a fillable outline, so several lines can be joined into one path and
// painted with a single fill.
juce::Path strokedLine (juce::Point<float> from, juce::Point<float> to, float thickness)
{
    juce::Path line, outline;
    line.startNewSubPath (from);
    line.lineTo (to);
    juce::PathStrokeType (thickness).createStrokedPath (outline, line);
    return outline;
}

/** Drawing box for the tray glyphs, and a point at fractions of it. */
struct Box
{
    float x, y, w, h;
    // (0, 0) is the top left corner and (1, 1) the bottom right.
    juce::Point<float> at (float fx, float fy) const { return { x + fx * w, y + fy * h }; }
};

// Position and size are fractions of the box, but `radius` is in pixels; callers scale it by the
// box width themselves.
void addRounded (juce::Path& path, const Box& b, float fx, float fy, float fw, float fh, float radius)
{
    path.addRoundedRectangle (b.x + fx * b.w, b.y + fy * b.h, fw * b.w, fh * b.h, radius);
}

// An upward arrow without its tray, kept apart so that the import glyph can turn the arrow alone.
// It is centred on x = 0.5, so a half turn does not shift it sideways.
juce::Path exportStemAndHead (const Box& b)
{
    juce::Path path;
    addRounded (path, b, 0.42f, 0.2f, 0.16f, 0.42f, 0.072f * b.w);
    path.addTriangle (b.at (0.5f, 0.08f), b.at (0.74f, 0.3f), b.at (0.26f, 0.3f));
    return path;
}

juce::Path exportPath (const Box& b)
{
    auto path = exportStemAndHead (b);
    // The stem ends at 0.2 + 0.42 = 0.62 of the height and the tray starts at 0.68, which leaves a
    // narrow gap.
    addRounded (path, b, 0.1f, 0.68f, 0.8f, 0.2f, 0.12f * b.w);
    return path;
}

// One outline, clockwise from the left edge: the tab's top lies at 0.2, the body's at 0.34, and
// the quadratic curves round the corners. Closing the path draws the rest of the left edge, from
// 0.77 up to 0.4.
juce::Path folderPath (const Box& b)
{
    juce::Path path;
    path.startNewSubPath (b.at (0.1f, 0.4f));
    path.lineTo (b.at (0.1f, 0.29f));
    path.quadraticTo (b.at (0.1f, 0.2f), b.at (0.19f, 0.2f));
    path.lineTo (b.at (0.36f, 0.2f));
    path.quadraticTo (b.at (0.42f, 0.2f), b.at (0.45f, 0.25f));
    path.lineTo (b.at (0.51f, 0.34f));
    path.lineTo (b.at (0.81f, 0.34f));
    path.quadraticTo (b.at (0.9f, 0.34f), b.at (0.9f, 0.43f));
    path.lineTo (b.at (0.9f, 0.77f));
    path.quadraticTo (b.at (0.9f, 0.86f), b.at (0.81f, 0.86f));
    path.lineTo (b.at (0.19f, 0.86f));
    path.quadraticTo (b.at (0.1f, 0.86f), b.at (0.1f, 0.77f));
    path.closeSubPath();
    return path;
}

// Mixes fractions of the box with fixed pixel insets, so the strokes and the dot keep their size
// when the button grows.
void drawPicture (juce::Graphics& g, const Box& b)
{
    g.drawRoundedRectangle (b.x, b.y, b.w, b.h, 2.0f, 1.4f);
    g.fillEllipse (b.x + 0.64f * b.w, b.y + 0.18f * b.h, 2.5f, 2.5f);
    juce::Path hills;
    hills.startNewSubPath (b.x + 2.0f, b.y + b.h - 3.0f);
    hills.lineTo (b.x + 0.36f * b.w, b.y + 0.5f * b.h);
    hills.lineTo (b.x + 0.58f * b.w, b.y + b.h - 3.0f);
    hills.lineTo (b.x + b.w - 2.0f, b.y + 0.5f * b.h + 1.0f);
    g.strokePath (hills,
                  juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawSunOrMoon (juce::Graphics& g, const Box& b, bool sun)
{
    const auto mx = b.x + b.w * 0.5f, my = b.y + b.h * 0.5f;
    if (sun)
    {
        // Rays reach 1.22 * 0.42, about 0.51 of the shorter side from the centre, so they end just
        // outside the box. The gap between 0.58 r and 0.9 r separates them from the disc.
        const auto r = 0.42f * juce::jmin (b.w, b.h);
        juce::Path path;
        path.addEllipse (mx - 0.58f * r, my - 0.58f * r, 1.16f * r, 1.16f * r);
        for (int k = 0; k < 8; ++k)
        {
            // Eight steps of an eighth of a turn each.
            const auto angle = (float) k * juce::MathConstants<float>::twoPi / 8.0f;
            const juce::Point<float> direction (std::cos (angle), std::sin (angle));
            path.addPath (strokedLine ({ mx + direction.x * 0.9f * r, my + direction.y * 0.9f * r },
                                       { mx + direction.x * 1.22f * r, my + direction.y * 1.22f * r }, 1.3f));
        }
        g.fillPath (path);
        return;
    }

    // A crescent in a 90 x 90 design square: the outer circle's arc, back along a smaller offset arc.
    juce::Path moon;
    // JUCE measures these angles clockwise from the top, so this arc goes the long way round and
    // leaves a gap at the top. The second arc runs backwards, and its false joins it to the first
    // instead of starting a new sub-path.
    moon.addCentredArc (45.0f, 45.0f, 40.0f, 40.0f, 0.0f, 0.35f, juce::MathConstants<float>::twoPi - 0.35f,
                        true);
    moon.addCentredArc (58.0f, 38.0f, 30.0f, 30.0f, 0.0f, juce::MathConstants<float>::twoPi - 0.75f, 0.75f,
                        false);
    moon.closeSubPath();
    // An 11 by 11 box gives 9 / 90 = 0.1, so the outer radius of 40 becomes 4 pixels; jmax stops a
    // tiny box from mirroring the shape.
    const auto s = juce::jmax (juce::jmin (b.w, b.h) - 2.0f, 0.0f) / 90.0f;
    const auto inner = juce::Rectangle<float> (b.x, b.y, b.w, b.h).reduced (1.0f).getCentre();
    // The order matters: the square's centre moves to the origin, is scaled there, and then goes
    // to the middle of the box.
    g.fillPath (moon, juce::AffineTransform::translation (-45.0f, -45.0f).scaled (s).translated (inner));
}
} // namespace

// The index is not checked here; one that paintButton() does not know shows the hover fill without
// a glyph.
PresetBrowserIconButton::PresetBrowserIconButton (const juce::String& name, int index)
    : juce::Button (name)
    , iconIndex (index)
{
}

void PresetBrowserIconButton::setColours (juce::Colour hover, juce::Colour glyph, juce::Colour pressedGlyph)
{
    hoverColour = hover;
    glyphColour = glyph;
    pressedGlyphColour = pressedGlyph;
    // The colours are read while painting, so a change needs a repaint to show.
    repaint();
}

void PresetBrowserIconButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto d = (float) juce::jmax (getWidth() - 2, 0), e = (float) juce::jmax (getHeight() - 2, 0);
    if (isHighlighted || isDown)
    {
        // Replaces the alpha of hoverColour: 0.72 gives 184 and, when pressed, 0.95 gives 242.
        g.setColour (
            hoverColour.withAlpha ((juce::uint8) juce::roundToInt ((isDown ? 0.95f : 0.72f) * 255.0f)));
        g.fillRoundedRectangle (1.0f, 1.0f, d, e, 4.0f);
    }

    // Disabling scales the colour's own alpha instead of replacing it, so a translucent glyph gets
    // fainter still: 255 becomes 89, and 128 becomes 45.
    auto colour = isDown ? pressedGlyphColour : glyphColour;
    if (! isEnabled()) // false as well when a parent is disabled
        colour = colour.withAlpha (
            (juce::uint8) juce::jmin (255, juce::roundToInt ((float) colour.getAlpha() * disabledAlpha)));
    g.setColour (colour);

    const auto cx = d / 2.0f + 1.0f, cy = e / 2.0f + 1.0f;
    // For a 22-pixel button d is 20: this box spans 3.5 to 18.5 and the tray box 1.5 to 20.5, both
    // centred on 11 like cx.
    const Box glyphBox { 3.5f, 3.5f, juce::jmax (d - 5.0f, 0.0f), juce::jmax (e - 5.0f, 0.0f) };
    // Tested on the inner box, because the tray box is 4 pixels larger and would still have a size
    // on a button too small for a glyph.
    const auto glyphBoxEmpty = glyphBox.w <= 0.0f || glyphBox.h <= 0.0f;
    const Box trayBox { glyphBox.x - 2.0f, glyphBox.y - 2.0f, glyphBox.w + 4.0f, glyphBox.h + 4.0f };

    switch (iconIndex)
    {
        case plus:
        {
            // Plus and minus are 10 pixels long at any button size, unlike the glyphs drawn in a
            // box.
            auto path = strokedLine ({ cx - 5.0f, cy }, { cx + 5.0f, cy }, 1.8f);
            path.addPath (strokedLine ({ cx, cy - 5.0f }, { cx, cy + 5.0f }, 1.8f));
            g.fillPath (path);
            break;
        }
        case minus:
            g.fillPath (strokedLine ({ cx - 5.0f, cy }, { cx + 5.0f, cy }, 1.8f));
            break;
        // The export glyph turned a quarter clockwise about its centre: the arrow points right and
        // the tray stands on the left.
        case assign:
            if (! glyphBoxEmpty)
                g.fillPath (exportPath (trayBox),
                            juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi,
                                                             trayBox.x + trayBox.w * 0.5f,
                                                             trayBox.y + trayBox.h * 0.5f));
            break;
        case import:
            if (! glyphBoxEmpty)
            {
                juce::Path tray;
                addRounded (tray, trayBox, 0.1f, 0.68f, 0.8f, 0.2f, 0.12f * trayBox.w);
                g.fillPath (tray);
                // The half turn puts the arrow's tip at 0.92 of the height, inside the tray;
                // moving it up by 0.3 brings the tip to 0.62, just above the tray's top at 0.68.
                g.fillPath (exportStemAndHead (trayBox),
                            juce::AffineTransform::rotation (juce::MathConstants<float>::pi,
                                                             trayBox.x + 0.5f * trayBox.w,
                                                             trayBox.y + 0.5f * trayBox.h)
                                .translated (0.0f, -0.3f * trayBox.h));
            }
            break;
        case exportGlyph:
            if (! glyphBoxEmpty)
                g.fillPath (exportPath (trayBox));
            break;
        case wasteBin:
            if (! glyphBoxEmpty)
            {
                juce::Path bin;
                // Body, lid and handle from the bottom up; the lid ends at 0.3 and the body starts
                // at 0.28, so they overlap without a seam.
                addRounded (bin, trayBox, 0.18f, 0.28f, 0.64f, 0.62f, 0.12f * trayBox.w);
                addRounded (bin, trayBox, 0.12f, 0.16f, 0.76f, 0.14f, 0.08f * trayBox.w);
                addRounded (bin, trayBox, 0.38f, 0.06f, 0.24f, 0.1f, 0.08f * trayBox.w);
                g.fillPath (bin);
            }
            break;
        case folder:
            if (! glyphBoxEmpty)
                g.fillPath (folderPath (trayBox));
            break;
        case picture:
            // Drawn without the empty test; jmax keeps the height from going negative.
            drawPicture (g,
                         { glyphBox.x, glyphBox.y + 1.0f, glyphBox.w, juce::jmax (glyphBox.h - 2.0f, 0.0f) });
            break;
        case darkMode:
            if (! glyphBoxEmpty)
                drawSunOrMoon (g,
                               { glyphBox.x + 1.0f, glyphBox.y + 1.0f, juce::jmax (glyphBox.w - 2.0f, 0.0f),
                                 juce::jmax (glyphBox.h - 2.0f, 0.0f) },
                               getToggleState());
            break;
        default:
            break;
    }
}
} // namespace torvel
