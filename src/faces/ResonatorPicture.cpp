/*
 * Draws a small picture of the resonator's material, shaped by its size and density and tinted by
 * its brightness, with the material's name below. paintResonatorMaterial reads the four values
 * from the engine's snapshot or the module's settings, turns the first into a table index and
 * calls the painter stored there. The painters share one signature: the area, the ink, then size
 * and density. Size mostly scales the shape, while density mostly sets how many parts it has. The
 * example counts in this file take both as 0..1.
 */
#include "faces/ResonatorPicture.h"

#include "catalogue/entries/ReverbIndexes.h"
#include "faces/FacePalette.h"
#include "kit/painting/SharedPainters.h"

#include <array>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using C = juce::Colour;
using namespace ui::facePalette::resonatorPicture;

// The order is a contract: baseColours, names and painters are indexed by these values, and the
// parameter's rounded value is cast straight into this numbering. A new material needs an entry at
// the same place in all three tables.
enum Material
{
    pipes,
    plate,
    glass,
    wood,
    stone,
    gong,
    springs,
    membrane,
    ceramic,
    materialCount
};

const std::array<C, materialCount> baseColours { pipesBase, plateBase,   glassBase,    woodBase,   stoneBase,
                                                 gongBase,  springsBase, membraneBase, ceramicBase };
const std::array<const char*, materialCount> names { "PIPES", "PLATE",   "GLASS",    "WOOD",   "STONE",
                                                     "GONG",  "SPRINGS", "MEMBRANE", "CERAMIC" };
const C &white = juce::Colours::white, &black = juce::Colours::black;
constexpr float captionHeight = 15.0f, sideInset = 12.0f, captionSize = 9.0f;

/** Halves to the even neighbour. */
int roundEven (float v)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4, where juce-free rounding by
    // std::round would give 3 and 4. The painters' part counts depend on it: density 0.5 yields 2
    // extra plates from 1.5, but 2 from 2.5 for stone.
    return (int) std::nearbyint (v);
}

/** The picture's colour at alpha fraction `f` of its own alpha. */
struct Ink
{
    // Carries the material colour with its brightness-dependent alpha, which the painters scale
    // further.
    C colour;

    C at (float f) const
    {
        // Alpha 200 at f 0.62 becomes 124. The limit of 255 keeps a fraction above 1 from wrapping
        // in the 8-bit cast.
        return colour.withAlpha (
            (juce::uint8) std::min (juce::roundToInt (f * (float) colour.getAlpha()), 255));
    }
};

// Mitred joints keep the corners of the glass panes and stones sharp.
juce::PathStrokeType outline (float width)
{
    return { width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}

void paintPipes (juce::Graphics& g, Rect r, Ink c, float s, float d)
{
    // Two pipes at density 0, six at 1.
    const int n = roundEven (4.0f * d) + 2;
    const float span = (0.53f + 0.22f * s) * r.getWidth();
    // The width left after gaps of 2 between the pipes. In an area 100 wide, size and density 0.5
    // give 4 pipes over 64 units, each (64 - 6) / 4 = 14.5 wide.
    const float pw = (span - 2.0f * (float) (n - 1)) / (float) n;
    const float left = r.getCentreX() - span / 2.0f;
    const float usable = std::max (r.getHeight() - 2.0f, 0.0f), bottom = r.getY() + 2.0f + usable;
    const float longest = (0.55f + 0.36f * s) * usable;
    const float ch = std::max (0.32f * pw, 2.4f), corner = std::min (0.18f * pw, 2.0f);
    for (int i = 0; i < n; ++i)
    {
        // Pipes stand on a common floor and lose 8.5 % of the longest one's length per step, so a
        // sixth pipe still has 57.5 %.
        const float top = bottom - (1.0f - 0.085f * (float) i) * longest;
        const float px = left + (float) i * (pw + 2.0f);
        juce::Path body;
        // The body starts halfway down the cap, whose ellipse then forms the rounded top.
        body.startNewSubPath (px, top + ch / 2.0f);
        body.lineTo (px + pw, top + ch / 2.0f);
        body.lineTo (px + pw, bottom - corner);
        body.quadraticTo (px + pw, bottom, px + pw - corner, bottom);
        body.lineTo (px + corner, bottom);
        body.quadraticTo (px, bottom, px, bottom - corner);
        body.closeSubPath();
        g.setColour (c.at (0.62f + 0.06f * (float) i));
        g.fillPath (body);
        g.fillEllipse (px, top, pw, ch);
        const float from = top + 0.65f * ch, to = bottom - 2.0f;
        // A pipe too short for the highlight goes without it, as the height would be zero or
        // negative.
        if (to > from)
        {
            g.setColour (white.withAlpha ((juce::uint8) 0x29));
            g.fillRect (Rect (std::floor (px + 0.28f * pw), from, 1.0f, to - from));
        }
        // Drawn last and slightly smaller than the cap, so a rim of the pipe's colour stays around
        // the opening.
        g.setColour (pipeMouth);
        g.fillEllipse (px + 1.1f, top + 0.8f, pw - 2.2f, 0.62f * ch);
    }
}

void paintPlate (juce::Graphics& g, Rect r, Ink c, float s, float d)
{
    const int k = roundEven (3.0f * d);
    const float pw = (0.66f + 0.3f * s) * r.getWidth(), ph = (0.56f + 0.22f * s) * r.getHeight();
    const float left = r.getX() + (r.getWidth() - pw) / 2.0f, top = r.getY() + (r.getHeight() - ph) / 2.0f;
    // Back to front: the highest j is furthest right and down and is painted first. Opacity grows
    // towards the front; with four plates the fractions are 0.42, 0.54, 0.66 and 0.78.
    for (int j = k; j >= 0; --j)
    {
        const float e = (float) (k - j + 1);
        const Rect plateArea (left + 1.8f * (float) j, top + 1.4f * (float) j, pw, ph);
        g.setColour (c.at (0.3f + 0.12f * e));
        g.fillRoundedRectangle (plateArea, 2.5f);
        g.setColour (white.withAlpha ((juce::uint8) 0x21));
        // Inset by half a unit so that the 0.8 wide stroke stays within the plate's fill.
        g.drawRoundedRectangle (plateArea.getX() + 0.5f, plateArea.getY() + 0.5f, std::max (pw - 1.0f, 0.0f),
                                std::max (ph - 1.0f, 0.0f), 2.5f, 0.8f);
    }
}

void paintGlass (juce::Graphics& g, Rect r, Ink c, float s, float d)
{
    // Between two and four panes.
    const int k = roundEven (2.0f * d) + 1;
    const float gw = (0.58f + 0.25f * s) * r.getWidth(), gh = (0.53f + 0.3f * s) * r.getHeight();
    for (int j = k; j >= 0; --j)
    {
        const float e = (float) (k - j + 1);
        // Spreads the panes evenly about the centre: with k = 2 the offsets are 3, 0 and -3.
        // Painting runs from the right, slightly raised pane to the left, lowered one in front.
        const float o = ((float) j - (float) k / 2.0f) * 3.0f;
        const float left = r.getCentreX() - gw / 2.0f + o, top = r.getCentreY() - gh / 2.0f - 0.35f * o;
        juce::Path pane;
        pane.startNewSubPath (left + 0.12f * gw, top);
        pane.lineTo (left + gw, top + 0.08f * gh);
        pane.lineTo (left + 0.88f * gw, top + gh);
        pane.lineTo (left, top + 0.91f * gh);
        pane.closeSubPath();
        g.setColour (c.at (0.18f + 0.12f * e));
        g.fillPath (pane);
        g.setColour (white.withAlpha ((juce::uint8) 0x33));
        g.strokePath (pane, outline (0.8f));
    }
}

void paintWood (juce::Graphics& g, Rect r, Ink c, float s, float d)
{
    const int k = roundEven (2.0f * d);
    const float ph = (0.19f + 0.07f * s) * r.getHeight(), pw = (0.62f + 0.23f * s) * r.getWidth();
    // Boards advance by 0.62 of their height, so each covers part of the one before. The stack is
    // centred by its full height: with k = 1 and ph = 10 it is 12.4 + 10 = 22.4 high and starts
    // 11.2 above the centre.
    const float top0 = r.getCentreY() - ((float) (k + 1) * ph * 0.62f + ph) / 2.0f;
    for (int i = 0; i <= k + 1; ++i)
    {
        // A board is 0.93 of the width; shifting the odd ones by the other 0.07 makes them flush
        // right and the even ones flush left.
        const float left = r.getCentreX() - pw / 2.0f + (i % 2 == 1 ? 0.07f * pw : 0.0f);
        const float top = top0 + 0.62f * (float) i * ph;
        g.setColour (c.at (0.62f + 0.07f * (float) i));
        g.fillRoundedRectangle (left, top, 0.93f * pw, ph, 2.0f);
        g.setColour (woodGrain);
        for (int j = 1; j <= 2; ++j)
            if (0.93f * pw - 8.0f > 0.0f)
                g.fillRect (
                    Rect (left + 4.0f, std::floor (top + (float) j * ph / 3.0f), 0.93f * pw - 8.0f, 1.0f));
    }
}

void paintStone (juce::Graphics& g, Rect r, Ink c, float s, float d)
{
    const int k = roundEven (5.0f * d), n = k + 1;
    const float rw = (0.58f + 0.31f * s) * r.getWidth(), left0 = r.getCentreX() - rw / 2.0f;
    // One to six stones share the row after k gaps of 1.6.
    const float sw = (rw - 1.6f * (float) k) / (float) n;
    const float base = r.getBottom() - 0.08f * r.getHeight(), hs = (0.47f + 0.32f * s) * r.getHeight();
    for (int i = 0; i < n; ++i)
    {
        const float u = left0 + (float) i * (sw + 1.6f);
        // The remainder runs 1, 0, 2 and repeats, giving heights of 0.85, 0.72 and 0.98 of hs:
        // uneven to the eye, yet the same on every repaint.
        const float v = (0.72f + 0.13f * (float) ((2 * i + 1) % 3)) * hs;
        // Odd stones are lifted by 1.2 so the feet don't form a straight line.
        const float t = base - v - 1.2f * (float) (i % 2);
        juce::Path stoneShape;
        stoneShape.startNewSubPath (u, t + 0.72f * v);
        stoneShape.lineTo (u + 0.17f * sw, t + 0.25f * v);
        stoneShape.lineTo (u + (0.52f + 0.04f * (float) (i % 2)) * sw, t);
        stoneShape.lineTo (u + 0.88f * sw, t + 0.3f * v);
        stoneShape.lineTo (u + sw, t + 0.76f * v);
        stoneShape.lineTo (u + 0.73f * sw, t + v);
        stoneShape.lineTo (u + 0.2f * sw, t + 0.94f * v);
        stoneShape.closeSubPath();
        g.setColour (c.at (0.58f + 0.06f * (float) i));
        g.fillPath (stoneShape);
        g.setColour (white.withAlpha ((juce::uint8) 0x1F));
        g.strokePath (stoneShape, outline (0.8f));
    }
}

void paintGong (juce::Graphics& g, Rect r, Ink c, float s, float d)
{
    // The smaller of the two limits, so the disc stays round and fits both ways.
    const float diameter = std::min ((0.66f + 0.24f * s) * r.getHeight(), (0.52f + 0.28f * s) * r.getWidth());
    const auto gongArea = Rect (diameter, diameter).withCentre (r.getCentre());
    g.setColour (c.at (0.88f));
    g.fillEllipse (gongArea);
    g.setColour (black.withAlpha ((juce::uint8) 0x33));
    // Shrunk by the stroke's width, which puts the stroke's outer edge on the disc's rim.
    g.drawEllipse (gongArea.reduced (0.6f).withSizeKeepingCentre (std::max (diameter - 1.2f, 0.0f),
                                                                  std::max (diameter - 1.2f, 0.0f)),
                   1.2f);
    const int rings = roundEven (6.0f * d);
    g.setColour (white.withAlpha (d * 0.1f + 0.14f));
    for (int i = 1; i <= rings; ++i)
    {
        // Dividing by rings + 2 keeps the innermost ring clear of the boss: with six rings its
        // radius is 0.175 of the diameter, against 0.1 for the boss at density 1.
        const float inset = (0.07f + 0.34f * (float) i / (float) (rings + 2)) * diameter;
        const float side = std::max (diameter - 2.0f * inset, 0.0f);
        g.drawEllipse (gongArea.getX() + inset, gongArea.getY() + inset, side, side, 0.7f + 0.45f * d);
    }
    const int dots = roundEven (12.0f * d);
    g.setColour (black.withAlpha (0.12f + 0.1f * d));
    for (int i = 0; i < dots; ++i)
    {
        const float a = juce::MathConstants<float>::twoPi * (float) i / (float) dots;
        // The dots alternate between two circles, at 0.25 and 0.34 of the diameter.
        const float radius = (0.25f + 0.09f * (float) (i % 2)) * diameter;
        const float size = 1.2f + 0.8f * d;
        g.fillEllipse (Rect (size, size)
                           .withCentre ({ r.getCentreX() + radius * std::cos (a),
                                          r.getCentreY() + radius * std::sin (a) }));
    }
    const float boss = (0.14f + 0.06f * d) * diameter;
    const auto bossArea = Rect (boss, boss).withCentre (r.getCentre());
    // Brightens the colour but takes 94 % of the ink's own alpha, so the boss follows the
    // brightness setting like the rest.
    g.setColour (c.colour.brighter (0.28f).withAlpha (0.94f * c.colour.getFloatAlpha()));
    g.fillEllipse (bossArea);
    g.setColour (white.withAlpha ((juce::uint8) 0x40));
    g.drawEllipse (bossArea, 0.8f);
}

void paintSprings (juce::Graphics& g, Rect r, Ink c, float s, float d)
{
    const int k = roundEven (2.0f * d), n = k + 1;
    const float sl = (0.62f + 0.27f * s) * r.getWidth(), m = r.getCentreX() - sl / 2.0f;
    // Density widens the room for the coils as well as adding to their number, up to three.
    const float spacing = (0.38f + 0.25f * d) * r.getHeight() / (float) n;
    // From 12 to 22 segments, growing with size so that a longer spring keeps a similar pitch.
    const int zigs = 2 * roundEven (5.0f * s) + 12;
    for (int i = 0; i < n; ++i)
    {
        // Centres the rows: three coils lie at -1, 0 and 1 spacings from the middle.
        const float cy = r.getCentreY() + ((float) i - (float) k / 2.0f) * spacing;
        juce::Path coil;
        coil.startNewSubPath (m, cy);
        // The swing of 0.27 either way uses 0.54 of the spacing, which keeps neighbouring coils
        // apart.
        for (int j = 1; j <= zigs; ++j)
            coil.lineTo (m + (float) j / (float) zigs * sl, cy + (j % 2 == 1 ? 0.27f : -0.27f) * spacing);
        g.setColour (c.at (0.72f));
        g.strokePath (
            coil, juce::PathStrokeType (1.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (white.withAlpha ((juce::uint8) 0x33));
        // Short straight hooks reach 3 units beyond the coil at both ends.
        g.drawLine (m - 3.0f, cy, m + 1.0f, cy, 1.2f);
        g.drawLine (m + sl - 1.0f, cy, m + sl + 3.0f, cy, 1.2f);
    }
}

void paintMembrane (juce::Graphics& g, Rect r, Ink c, float s, float d)
{
    const float dw = (0.6f + 0.28f * s) * r.getWidth(), dh = (0.43f + 0.14f * s) * r.getHeight();
    // Moved down by 3 units from the centred position.
    const float l = r.getX() + (r.getWidth() - dw) / 2.0f, t = r.getY() + (r.getHeight() - dh) / 2.0f + 3.0f;
    g.setColour (c.at (0.64f));
    g.fillRoundedRectangle (l, t + 0.2f * dh, dw, 0.8f * dh, 3.0f);
    g.setColour (black.withAlpha ((juce::uint8) 0x33));
    // The dark ellipse sits lower than the head, which is painted over it next; what still shows
    // below reads as the head's shadow on the shell.
    g.fillEllipse (l, t + 0.11f * dh, dw, 0.37f * dh);
    g.setColour (c.colour.brighter (0.25f).withAlpha (0.88f * c.colour.getFloatAlpha()));
    g.fillEllipse (l, t, dw, 0.34f * dh);
    g.setColour (white.withAlpha ((juce::uint8) 0x38));
    g.drawEllipse (l, t, dw, 0.34f * dh, 1.0f);
    // Three to six rods, drawn in the rim's colour, which is still set from the ellipse above.
    // They stand in the middle of equal slots: a shell 90 wide with three rods has them at 15, 45
    // and 75.
    const int rods = roundEven (3.0f * d) + 3;
    for (int i = 0; i < rods; ++i)
    {
        const float x = l + ((float) i + 0.5f) * dw / (float) rods;
        g.drawLine (x, t + 0.26f * dh, x, t + dh - 2.0f, 0.8f);
    }
}

void paintCeramic (juce::Graphics& g, Rect r, Ink c, float s, float d)
{
    const float vw = (0.62f + 0.26f * s) * r.getWidth(), vh = (0.64f + 0.22f * s) * r.getHeight();
    const float o = r.getCentreX() - vw / 2.0f, t = r.getCentreY() - vh / 2.0f, b = t + vh;
    // q is where the body starts, behind the neck, which is painted later and hides the straight
    // upper edge.
    const float nh = 0.28f * vh, q = t + 0.44f * nh;
    juce::Path body;
    body.startNewSubPath (o + 0.13f * vw, q);
    body.lineTo (o + 0.87f * vw, q);
    body.cubicTo (o + 0.82f * vw, t + 0.55f * vh, o + 0.75f * vw, t + 0.83f * vh, o + 0.7f * vw,
                  b - 0.05f * vh);
    body.quadraticTo (o + vw / 2.0f, b, o + 0.3f * vw, b - 0.05f * vh);
    body.cubicTo (o + 0.25f * vw, t + 0.83f * vh, o + 0.18f * vw, t + 0.55f * vh, o + 0.13f * vw, q);
    body.closeSubPath();
    g.setColour (c.at (0.88f));
    g.fillPath (body);
    const int bands = roundEven (5.0f * d);
    for (int i = 0; i < bands; ++i)
    {
        // Spaces the bands between 0.18 and 0.84 of the body without touching either limit: two
        // bands lie at 0.40 and 0.62.
        const float u = 0.18f + 0.66f * (float) (i + 1) / (float) (bands + 1);
        // The inset follows the taper, from 0.13 of the width at the body's top to 0.30 at its
        // foot. At u = 0.4 and a width of 100 it is 19.8, which leaves a band of 60.4.
        const float v = (0.13f + 0.17f * u) * vw, y = std::floor (q + u * (b - q));
        if (vw - 2.0f * v > 0.0f)
        {
            g.setColour (ceramicBand.withAlpha (0.14f + 0.16f * d));
            g.fillRect (Rect (o + v, y, vw - 2.0f * v, 1.0f));
        }
        // The highlight sits one unit lower and is one unit shorter at both ends, so it needs its
        // own width test.
        if (vw - 2.0f * v - 2.0f > 0.0f)
        {
            g.setColour (white.withAlpha (0.05f + 0.07f * d));
            g.fillRect (Rect (o + v + 1.0f, y + 1.0f, vw - 2.0f * v - 2.0f, 1.0f));
        }
    }
    // Collar and lip go into one path and are filled once; separate fills of a translucent colour
    // would show a darker overlap.
    juce::Path neck;
    neck.addRoundedRectangle (o + 0.085f * vw, t + 0.24f * nh, 0.83f * vw, 0.68f * nh, 0.12f * nh);
    neck.addEllipse (o + 0.07f * vw, t, 0.86f * vw, 0.55f * nh);
    g.setColour (c.colour.brighter (0.025f).withAlpha (0.94f * c.colour.getFloatAlpha()));
    g.fillPath (neck);
    g.setColour (ceramicMouth);
    g.fillEllipse (o + 0.12f * vw, t + 0.055f * nh, 0.76f * vw, 0.36f * nh);
    g.setColour (white.withAlpha ((juce::uint8) 0x3D));
    g.drawEllipse (o + 0.07f * vw + 0.5f, t + 0.5f, std::max (0.86f * vw - 1.0f, 0.0f),
                   std::max (0.55f * nh - 1.0f, 0.0f), 0.9f);
}

using MaterialPainter = void (*) (juce::Graphics&, Rect, Ink, float, float);
// Same order as Material, as the index is used without a further check.
const std::array<MaterialPainter, materialCount> painters { paintPipes,   paintPlate,    paintGlass,
                                                            paintWood,    paintStone,    paintGong,
                                                            paintSprings, paintMembrane, paintCeramic };
} // namespace

int resonatorMaterial (float value)
{
    // NaN and infinities become material 0, since converting them to int has no defined result.
    return juce::jlimit (0, materialCount - 1, std::isfinite (value) ? roundEven (value) : 0);
}

juce::Colour resonatorMaterialColour (int material, float brightness)
{
    // Clamped again, because callers may pass an index that didn't come from resonatorMaterial.
    const auto base = baseColours[(size_t) juce::jlimit (0, materialCount - 1, material)];
    // Brightness 0.5 mixes in 20 % white and gives an alpha of 0.71, which is 181 of 255. The
    // limits keep the product within the 8-bit cast.
    return base.interpolatedWith (white, brightness * 0.24f + 0.08f)
        .withAlpha (
            (juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, brightness * 0.38f + 0.52f) * 255.0f));
}

void paintResonatorMaterial (juce::Graphics& g, Rect area, const ModuleRecord& module,
                             const ModuleDisplaySnapshot& snapshot, bool live)
{
    using namespace resonatorModule;
    // A snapshot with module id 0 holds no engine data, so the settings are used then even while
    // live.
    const bool fromEngine = live && snapshot.moduleId != 0;
    const auto value = [&] (int n)
    { return fromEngine ? snapshot.inputValues[(size_t) n] : module.values[(size_t) n]; };
    const int m = resonatorMaterial (value (material));
    const auto colour = resonatorMaterialColour (m, value (brightness));
    // In a low area the caption takes the whole height and the picture gets none, instead of a
    // negative one.
    const float c = std::min (area.getHeight(), captionHeight);
    const float w = std::max (area.getWidth() - 2.0f * sideInset, 0.0f);
    const Rect picture (area.getX() + sideInset, area.getY(), w, area.getHeight() - c);
    painters[(size_t) m](g, picture, Ink { colour }, value (size), value (density));
    ui::drawFittedLabel (g, names[(size_t) m], Rect (area.getX() + sideInset, area.getBottom() - c, w, c),
                         captionSize, colour, juce::Justification::centred, juce::Font::bold);
}
} // namespace nodewharf
