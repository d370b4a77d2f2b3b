/*
 * Draws rotary knobs as layers of vector shapes, each painted over the one before, so the order of
 * the calls decides what stays visible. `drawKnob` limits the value, turns it into an angle with
 * `knobAngle` and hands both to the painter of the chosen style; the painters place nearly
 * everything that turns through `knobPoint`, which fixes the direction of angles for all of them.
 * `drawKnobFace` can also be called directly, with its own bounds and scale, while the other
 * styles work in a fixed 72 x 72 box. The one state kept between calls is the spun-metal image,
 * built on first use.
 */
#include "kit/painting/KnobPainters.h"

#include "kit/painting/EditorPalette.h"
#include "kit/painting/LevelOfDetail.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf::ui
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// Three quarters of a turn, 270 degrees, centred on straight up, which leaves the gap at the
// bottom.
constexpr float sweep = 1.5f * pi;
// Middle of the 72 x 72 box in which the fixed coordinates of the styles are given. `drawKnobFace`
// takes its centre from `bounds` instead.
const juce::Point<float> boxCentre { 36.0f, 36.0f };

const juce::PathStrokeType rounded (float width)
{
    return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

const juce::PathStrokeType plain (float width)
{
    return { width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}

juce::Colour black (float alpha)
{
    return juce::Colours::black.withAlpha (alpha);
}

juce::Colour white (float alpha)
{
    return juce::Colours::white.withAlpha (alpha);
}

// Takes from `stroke` only its width and whether its ends are rounded; the joint style has no
// effect here.
void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to,
                const juce::PathStrokeType& stroke)
{
    fillArcStroke (g, centre, radius, from, to, stroke.getStrokeThickness(),
                   stroke.getEndStyle() == juce::PathStrokeType::rounded);
}

void strokeRadial (juce::Graphics& g, juce::Point<float> centre, float inner, float outer, float angle,
                   const juce::PathStrokeType& stroke)
{
    juce::Path line;
    line.startNewSubPath (knobPoint (centre, inner, angle));
    line.lineTo (knobPoint (centre, outer, angle));
    g.strokePath (line, stroke);
}

void fillGradientEllipse (juce::Graphics& g, juce::Colour from, juce::Point<float> a, juce::Colour to,
                          juce::Point<float> b, juce::Rectangle<float> ellipse)
{
    // The last argument makes the gradient linear, running from `a` to `b`; these are points in
    // the drawing's units, not relative to the ellipse.
    g.setGradientFill ({ from, a, to, b, false });
    g.fillEllipse (ellipse);
}

void outlineEllipse (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> ellipse, float width)
{
    g.setColour (colour);
    fillCircleOutline (g, ellipse, width);
}

/** Each channel moved towards 255 by `amount` of its distance, truncated; alpha kept. */
juce::Colour brightenedTowardsWhite (juce::Colour c, float amount)
{
    // With an amount of 0.2 a channel of 101 becomes 255 - 154 * 0.8 = 131.8, stored as 131.
    const auto lift = [amount] (juce::uint8 v)
    { return (juce::uint8) (255.0f - (255.0f - v) * (1.0f - amount)); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}

void drawMinimal (juce::Graphics& g, float m, float a, juce::Colour accent, bool bipolar)
{
    // The accent arc grows from here: from straight up when bipolar, else from the lower left end
    // of the track.
    const float start = bipolar ? 0.0f : -0.75f * pi;
    g.setColour (palette::tabFill);
    strokeArc (g, boxCentre, 29.0f, -0.75f * pi, 0.75f * pi, plain (3.0f));
    // `knobAngle` gives exactly `start` for a value of 0, or 0.5 when bipolar, and then there is
    // no arc to draw. Below, min and max keep the arc running clockwise when a bipolar value lies
    // left of the centre.
    if (a != start)
    {
        g.setColour (accent);
        strokeArc (g, boxCentre, 29.0f, std::min (a, start), std::max (a, start), plain (3.0f));
    }
    if (bipolar)
    {
        g.setColour (accent.withAlpha (0.6f));
        g.drawLine (36.0f, 4.0f, 36.0f, 8.0f, 1.0f);
    }
    g.setColour (palette::minimalKnobCap);
    g.fillEllipse (14.0f, 14.0f, 44.0f, 44.0f);
    g.setColour (accent);
    g.drawLine ({ knobPoint (boxCentre, 8.0f, a), knobPoint (boxCentre, 20.0f, a) }, 2.0f);
    juce::ignoreUnused (m);
}

void drawVintage (juce::Graphics& g, float a, juce::Colour accent, bool highlighted, bool bipolar)
{
    g.setColour (black (0.28f));
    g.fillEllipse (3.0f, 5.0f, 66.0f, 66.0f);
    fillGradientEllipse (g, palette::vintageKnobTop, { 20, 4 }, palette::vintageKnobBottom, { 48, 68 },
                         { 4, 4, 64, 64 });
    outlineEllipse (g, black (0.8f), { 4, 4, 64, 64 }, 0.8f);

    juce::Path knurl;
    constexpr int points = 384;
    for (int i = 0; i < points; ++i)
    {
        const float t = 2.0f * pi * (float) i / (float) points;
        // Eight lobes round the rim, the radius swinging between 27.2 and 31.2. Subtracting `a`
        // puts a crest at the pointer's angle, so the whole outline turns with the value. The 384
        // points give each lobe 48.
        const auto p = knobPoint (boxCentre, 29.2f + 2.0f * std::cos (8.0f * (t - a)), t);
        if (i == 0)
            knurl.startNewSubPath (p);
        else
            knurl.lineTo (p);
    }
    // The loop stops one step short of a full turn, so this joins the last point to the first.
    knurl.closeSubPath();
    g.setGradientFill ({ palette::knurlTop, { 24, 7 }, palette::knurlBottom, { 45, 64 }, false });
    g.fillPath (knurl);
    g.setColour (palette::knurlEdge);
    g.strokePath (knurl, rounded (1.0f));

    auto sheen = knurl;
    // Shrunk about the box centre, not the origin, so that the copy stays concentric and lies just
    // inside the edge: a crest at 31.2 moves to about 30.1.
    sheen.applyTransform (juce::AffineTransform::scale (0.965f, 0.965f, boxCentre.x, boxCentre.y));
    // The cast further down matters: `withAlpha` reads a `uint8` as 0 to 255 and a float as 0 to
    // 1, so 4 there means 4/255, nearly clear.
    g.setGradientFill ({ white (highlighted ? 0.26f : 0.19f),
                         { 30, 5 },
                         juce::Colours::white.withAlpha ((juce::uint8) 4),
                         { 40, 62 },
                         false });
    g.strokePath (sheen, plain (0.65f));

    g.setColour (black (0.4f));
    for (int j = 0; j < 8; ++j)
    {
        // The half step puts each groove midway between two crests, where the knurl is at its
        // smallest radius, and adding `a` keeps it there as the knob turns.
        const float t = ((float) j + 0.5f) * 2.0f * pi / 8.0f + a;
        juce::Path grip;
        grip.startNewSubPath (knobPoint (boxCentre, 30.0f, t - 0.26f));
        // The middle point only pulls the curve inwards: with ends at radius 30 and the control
        // point at 23.8, the groove reaches in to about 26.4.
        grip.quadraticTo (knobPoint (boxCentre, 23.8f, t), knobPoint (boxCentre, 30.0f, t + 0.26f));
        g.strokePath (grip, rounded (0.7f));
    }

    g.setColour (palette::vintageKnobCapEdge);
    g.fillEllipse (14.5f, 14.5f, 43.0f, 43.0f);
    // Drawn without `a`, so the metal's reflections stand still while the rim and pointer turn
    // round it.
    g.drawImage (spunMetalImage(), { 15.5f, 15.5f, 41.0f, 41.0f }, juce::RectanglePlacement::stretchToFit);
    outlineEllipse (g, white (0.25f), { 15.5f, 15.5f, 41.0f, 41.0f }, 0.5f);

    juce::Path pointer;
    pointer.startNewSubPath (knobPoint (boxCentre, 22.5f, a));
    pointer.lineTo (knobPoint (boxCentre, 30.2f, a));
    // The same line is stroked twice, dark and wide, then light and narrow, which leaves a dark
    // edge of about 0.7 units on either side of the pointer.
    g.setColour (black (0.7f));
    g.strokePath (pointer, rounded (2.8f));
    g.setColour (palette::vintagePointer);
    g.strokePath (pointer, rounded (1.45f));

    if (bipolar)
    {
        g.setColour (accent);
        g.fillRect (36.0f, 2.0f, 1.0f, 3.0f);
    }
}

void drawDialShadow (juce::Graphics& g)
{
    g.setColour (black (0.22f));
    g.fillEllipse (9.0f, 12.0f, 54.0f, 54.0f);
    g.setColour (black (0.35f));
    g.fillEllipse (11.0f, 12.0f, 50.0f, 50.0f);
}

void drawVintageDial (juce::Graphics& g, float a, juce::Colour accent)
{
    drawDialShadow (g);
    for (int i = 0; i <= 10; ++i)
    {
        const bool major = i == 0 || i == 5 || i == 10;
        // Eleven marks, 27 degrees apart, from -135 to +135. Marks 0, 5 and 10 are the long ones,
        // at the two ends and straight up.
        const float t = (float) i * sweep / 10.0f - 0.75f * pi;
        g.setColour (accent.withAlpha (major ? 0.8f : 0.36f));
        g.drawLine ({ knobPoint (boxCentre, major ? 29.5f : 31.0f, t), knobPoint (boxCentre, 33.0f, t) },
                    major ? 1.2f : 0.8f);
    }
    fillGradientEllipse (g, palette::dialSkirtTop, { 16, 10 }, palette::dialSkirtBottom, { 54, 63 },
                         { 9, 9, 54, 54 });
    outlineEllipse (g, palette::dialSkirtEdge, { 9, 9, 54, 54 }, 1.0f);
    outlineEllipse (g, white (0.45f), { 11, 11, 50, 50 }, 0.7f);
    // A fixed ring of alternating light and dark lines, 5 degrees apart, on the part of the skirt
    // that the body leaves uncovered. The count must stay even for the colours to alternate across
    // the point where the ring closes.
    for (int i = 0; i < 72; ++i)
    {
        const float t = 2.0f * pi * (float) i / 72.0f;
        g.setColour ((i % 2 == 0 ? juce::Colours::white : juce::Colours::black).withAlpha ((juce::uint8) 17));
        g.drawLine ({ knobPoint (boxCentre, 21.0f, t), knobPoint (boxCentre, 25.0f, t) }, 0.5f);
    }
    fillGradientEllipse (g, palette::dialBodyTop, { 20, 15 }, palette::dialBodyBottom, { 49, 55 },
                         { 16, 16, 40, 40 });
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 115));
    for (int i = 0; i < 32; ++i)
    {
        // Unlike the skirt's lines, these include `a` and so turn with the value.
        const float t = (float) i * 2.0f * pi / 32.0f + a;
        g.drawLine ({ knobPoint (boxCentre, 17.0f, t), knobPoint (boxCentre, 19.5f, t) }, 1.0f);
    }
    fillGradientEllipse (g, palette::dialCapTop, { 25, 21 }, palette::dialCapBottom, { 47, 52 },
                         { 21, 21, 30, 30 });
    outlineEllipse (g, juce::Colours::white.withAlpha ((juce::uint8) 31), { 21, 21, 30, 30 }, 0.7f);
    g.setColour (palette::dialPointer);
    // The tip lies beyond the body's radius of 20, on the skirt; the pointer must therefore be
    // drawn after both.
    const auto tip = knobPoint (boxCentre, 24.0f, a);
    g.drawLine ({ knobPoint (boxCentre, 8.0f, a), tip }, 2.0f);
    g.setColour (accent);
    g.fillEllipse (juce::Rectangle<float> (2.0f, 2.0f).withCentre (tip));
}

void drawLedRing (juce::Graphics& g, float m, float a, juce::Colour accent, bool highlighted, bool bipolar)
{
    drawDialShadow (g);
    const auto lit = ledRingSegments (m, bipolar);
    const juce::Colour unlitBase = palette::sidePanelBackground;
    for (int i = 0; i < LedRingSegments::count; ++i)
    {
        // 31 segments have 30 gaps between them, so each step is 9 degrees and segment 15 points
        // straight up.
        const float t = (float) i * sweep / 30.0f - 0.75f * pi;
        juce::Path segment;
        segment.startNewSubPath (knobPoint (boxCentre, 29.0f, t));
        segment.lineTo (knobPoint (boxCentre, 32.0f, t));
        if (lit.isLit (i))
        {
            // The glow: two wide, faint strokes under the solid one that follows the branch.
            // Neighbouring glows overlap, since segments are drawn in turn.
            g.setColour (accent.withAlpha (0.08f));
            g.strokePath (segment, rounded (6.0f));
            g.setColour (accent.withAlpha (0.15f));
            g.strokePath (segment, rounded (4.0f));
            g.setColour (accent);
        }
        else
        {
            // An unlit segment keeps 16 % of the accent. The centre one of a bipolar ring keeps 45
            // %, so the middle can still be found when nothing is lit.
            g.setColour (accent.interpolatedWith (unlitBase, bipolar && i == lit.centre ? 0.55f : 0.84f));
        }
        g.strokePath (segment, rounded (2.0f));
    }
    fillGradientEllipse (g, palette::ledKnobTop, { 20, 12 }, palette::ledKnobBottom, { 50, 60 },
                         { 12, 12, 48, 48 });
    outlineEllipse (g, palette::ledKnobEdge, { 12, 12, 48, 48 }, 1.0f);
    fillGradientEllipse (g, palette::ledKnobCapTop, { 24, 18 }, palette::ledKnobCapBottom, { 43, 55 },
                         { 17, 17, 38, 38 });
    outlineEllipse (g, white (highlighted ? 0.18f : 0.09f), { 17, 17, 38, 38 }, 0.7f);

    juce::Path pointer;
    pointer.startNewSubPath (knobPoint (boxCentre, 12.0f, a));
    pointer.lineTo (knobPoint (boxCentre, 20.0f, a));
    g.setColour (accent.withAlpha ((juce::uint8) 31));
    g.strokePath (pointer, rounded (5.0f));
    g.setColour (brightenedTowardsWhite (accent, 0.2f));
    g.strokePath (pointer, rounded (2.0f));
}
} // namespace

juce::String knobStyleName (int style)
{
    // An unknown number is named "Classic", which matches `drawKnob`, where it also falls back to
    // the standard knob.
    switch (style)
    {
        case knobStyles::minimal:
            return "Minimal";
        case knobStyles::vintage:
            return "Vintage";
        case knobStyles::vintageDial:
            return "Vintage dial";
        case knobStyles::ledRing:
            return "LED ring";
        default:
            return "Classic";
    }
}

float knobAngle (float value)
{
    // A value of 0.25 gives (0.25 - 0.5) * 270 = -67.5 degrees, returned in radians.
    return (juce::jlimit (0.0f, 1.0f, value) - 0.5f) * sweep;
}

juce::Point<float> knobPoint (juce::Point<float> centre, float radius, float angle)
{
    // Screen y grows downwards, hence the minus before the cosine. Round (36, 36) with radius 30,
    // angle 0 gives (36, 6) and a quarter turn gives (66, 36).
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

LedRingSegments ledRingSegments (float value, bool bipolar)
{
    const float m = juce::jlimit (0.0f, 1.0f, value);
    LedRingSegments ring;
    ring.centre = bipolar ? 15 : 0;
    // Nearest segment: 0.7 gives 21, so a bipolar ring lights 15 to 21 and a plain one 0 to 21.
    const int k = (int) std::lround (m * 30.0f);
    // The two cases differ near rest. A bipolar 0.51 rounds to segment 15 and stays dark, while a
    // plain 0.01 rounds to segment 0 and still lights it. When inactive, the default `last` of -1
    // makes `isLit` false for every segment.
    const bool active = bipolar ? k != 15 : m > 0.0f;
    if (active)
    {
        ring.first = std::min (k, ring.centre);
        ring.last = std::max (k, ring.centre);
    }
    return ring;
}

void drawKnobFace (juce::Graphics& g, juce::Rectangle<float> bounds, float value, juce::Colour accent,
                   bool highlighted, bool bipolar, bool showModulation, float modulatedValue, float scale)
{
    // Restores the transform and colours on return, so the scaling below does not reach the
    // caller's later drawing.
    juce::Graphics::ScopedSaveState saved (g);
    const auto c = bounds.getCentre();
    const float m = juce::jlimit (0.0f, 1.0f, value);
    const float a = knobAngle (m);
    const auto rim = highlighted ? accent.withAlpha (0.55f) : palette::knobFaceRim;

    if (scale != 1.0f)
        g.addTransform (juce::AffineTransform::scale (scale, scale, c.x, c.y));
    const juce::Rectangle<float> body (c.x - 24.0f, c.y - 24.0f, 48.0f, 48.0f);
    const juce::Colour bodyTop = palette::knobFaceTop, bodyBottom = palette::knobFaceBottom;
    // Asked after the transform is added, so `scale` counts too: at 0.6 device pixels per unit, a
    // knob scaled by 0.5 is drawn at 0.3 and takes the plain branch.
    if (levelOfDetail::showsFineDetail (g))
    {
        g.setColour (black (0.22f));
        g.fillEllipse (body.translated (0.0f, 1.5f));
        fillGradientEllipse (g, bodyTop, { c.x, c.y - 24.0f }, bodyBottom, { c.x, c.y + 24.0f }, body);
        outlineEllipse (g, rim, body.reduced (0.5f), 0.8f);
    }
    else
    {
        // No shadow or rim, the body in its middle colour.
        g.setColour (bodyTop.interpolatedWith (bodyBottom, 0.5f));
        g.fillEllipse (body);
    }
    g.setColour (accent.withAlpha (0.15f));
    strokeArc (g, c, 30.0f, -0.75f * pi, 0.75f * pi, rounded (1.6f));
    const float start = bipolar ? 0.5f : 0.0f;
    // Leaves out the arc when the value rests at its start, with a small tolerance for rounding.
    if (std::abs (m - start) > 0.0001f)
    {
        g.setColour (accent.withAlpha (highlighted ? 1.0f : 0.8f));
        strokeArc (g, c, 30.0f, knobAngle (std::min (m, start)), knobAngle (std::max (m, start)),
                   rounded (2.0f));
    }
    if (bipolar)
    {
        g.setColour (accent.withAlpha (0.35f));
        g.drawLine ({ knobPoint (c, 29.0f, 0.0f), knobPoint (c, 31.0f, 0.0f) }, 1.0f);
    }

    // The pointer takes its colour from `rim`, so highlighting still shows on it when the rim
    // itself is left out.
    g.setColour (rim.interpolatedWith (palette::brightText, 0.35f));
    strokeRadial (g, c, 6.0f, 18.0f, a, rounded (2.0f));

    if (showModulation)
        drawModulationRing (g, c, m, modulatedValue);
}

void drawKnob (juce::Graphics& g, int style, float value, juce::Colour accent, bool highlighted, bool bipolar)
{
    const float m = juce::jlimit (0.0f, 1.0f, value);
    const float a = knobAngle (m);
    switch (style)
    {
        case knobStyles::minimal:
            drawMinimal (g, m, a, accent, bipolar);
            break;
        case knobStyles::vintage:
            drawVintage (g, a, accent, highlighted, bipolar);
            break;
        case knobStyles::vintageDial:
            drawVintageDial (g, a, accent);
            break;
        case knobStyles::ledRing:
            drawLedRing (g, m, a, accent, highlighted, bipolar);
            break;
        // Also reached by `knobStyles::classic`. The box's centre is (36, 36), so the standard
        // knob lines up with the other styles.
        default:
            drawKnobFace (g, { 0.0f, 0.0f, 72.0f, 72.0f }, m, accent, highlighted, bipolar, false, 0.0f,
                          1.0f);
    }
}

const juce::Image& spunMetalImage()
{
    // Initialisation of a function's static runs once even if several threads arrive together;
    // later calls only return the reference.
    static const juce::Image image = []
    {
        constexpr int size = 192;
        // Cleared to transparent, which is why pixels outside the circle can simply be skipped.
        // The software image type keeps the pixels in ordinary memory rather than in a native
        // graphics image.
        juce::Image metal (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                // Measured from pixel centres, so -1 to 1 spans the image. With an even size no
                // pixel falls exactly on the centre.
                const float u = ((float) x + 0.5f - 96.0f) / 96.0f;
                const float v = ((float) y + 0.5f - 96.0f) / 96.0f;
                const float r = std::sqrt (u * u + v * v);
                if (r >= 1.0f)
                    continue;
                // Clockwise from straight up, as in `knobPoint`.
                const float t = std::atan2 (u, -v);
                // The cosines of even multiples of `t` shade opposite sides alike, like light on
                // turned metal. Their weight grows from the centre and is full from r = 1/18, as
                // all angles meet in the middle and would clash there. The sines depend on `r`
                // alone and add fine rings.
                const float s = juce::jlimit (
                    0.2f, 0.95f,
                    0.57f
                        + (0.19f * std::cos (2.0f * t - 0.12f) + 0.085f * std::cos (4.0f * t + 0.35f)
                           + 0.035f * std::cos (6.0f * t - 0.3f))
                              * std::min (18.0f * r, 1.0f)
                        + 0.006f * std::sin (1250.0f * r) + 0.012f * std::sin (740.0f * r) - 0.06f * r);
                // (1 - r) * 96 is the distance to the edge in pixels, so alpha falls from 1 to 0
                // over the last pixel and smooths the outline.
                metal.setPixelAt (
                    x, y,
                    juce::Colour::fromFloatRGBA (0.91f * s, 0.98f * s, std::min (1.025f * s, 1.0f),
                                                 juce::jlimit (0.0f, 1.0f, (1.0f - r) * 96.0f)));
            }
        return metal;
    }();
    return image;
}
} // namespace nodewharf::ui
