/*
 * Draws a compact cassette in a fixed space of 240 by 151 design units, which one uniform scale
 * fits into the area of the face. A tape position becomes pack radii and hub turns, and these feed
 * two layers: a still picture of shell, label or chrome window, packs and print, and over it the
 * turning hubs. With a cache the still picture is rendered from a rounded position step, while the
 * hubs follow the exact position. The functions that give the window and hub bounds use the same
 * fit and the same sizes as the drawing, so a change to either must keep them in agreement.
 */
#include "faces/CassettePicture.h"

#include "faces/FacePalette.h"
#include "faces/PictureCache.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;
using C = juce::Colour;
using namespace ui::facePalette::cassettePicture;

constexpr float designWidth = 240.0f, designHeight = 151.0f;
constexpr float twoPi = juce::MathConstants<float>::twoPi;
// These are the tape type values callers pass in, and paletteOf also uses them as indices into
// cassetteTapes, so their numbers cannot be changed here alone.
constexpr int chrome = 0, ferric = 1, worn = 2;
// Index 0 is the left side and 1 the right in both arrays, and the loops over the packs rely on
// that order. The two sides mirror each other about x = 120.
const std::array<Point, 2> packCentres { Point { 72.0f, 69.0f }, Point { 168.0f, 69.0f } };
const std::array<Point, 2> rollerCentres { Point { 29.0f, 109.0f }, Point { 211.0f, 109.0f } };
// emptyPack has to match the 169 (13 squared) in computeTapeReels, because the chrome packs are
// enlarged from this radius outwards.
constexpr float emptyPack = 13.0f, rollerRadius = 6.2f;
/** The right hub rests a little turned, so the two do not line up. */
constexpr double rightHubOffset = 0.065;
const Rect labelWindow { 89.0f, 56.0f, 62.0f, 26.0f }, chromeWindow { 8.0f, 20.0f, 224.0f, 95.0f };
/** The still picture follows the tape in steps of 1/512 of its travel. */
constexpr double positionSteps = 512.0;

struct Palette
{
    // For chrome, ink and band stay transparent: only paintLabel reads them, and chrome has no
    // label.
    C shell, paper, ink, band, pack, lines, hub;
};

// The value of t must already be a valid tape type, since it indexes cassetteTapes for the label
// tapes without a check.
Palette paletteOf (int t)
{
    if (t == chrome)
        return { chromeShell, labelPaper, C(), C(), chromePack, chromeLines, chromeHub };
    const C paper = t == worn ? wornPaper : labelPaper;
    return { t == worn ? wornShell : ferricShell, paper, t == worn ? wornInk : ferricInk,
             t == worn ? wornBand : ferricBand, tapePack, paper,
             // The hubs take a little of their tape's colour.
             hubBase.interpolatedWith (ui::palette::cassetteTapes[(size_t) t], 0.2f) };
}

// Takes the smaller of the two ratios so that the whole picture fits, then centres it. An area of
// 480 by 400 at the origin gives min(2.65, 2) = 2, so the picture is 480 by 302 with 49 units free
// above and below.
juce::AffineTransform fitting (Rect area)
{
    const float s = std::min (area.getHeight() / designHeight, area.getWidth() / designWidth);
    return juce::AffineTransform::scale (s).translated (area.getCentreX() - designWidth / 2.0f * s,
                                                        area.getCentreY() - designHeight / 2.0f * s);
}

// Takes a diameter, so callers that hold a radius double it first.
void disc (juce::Graphics& g, Point centre, float diameter, C colour)
{
    g.setColour (colour);
    g.fillEllipse (Rect (diameter, diameter).withCentre (centre));
}

void text (juce::Graphics& g, const juce::String& s, Rect area, float height, bool bold, C colour,
           juce::Justification justification)
{
    ui::drawLabelText (g, s, area, height, colour, justification,
                       bold ? juce::Font::bold : juce::Font::plain);
}

void paintWornStains (juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState saved (g);
    juce::Path label;
    label.addRoundedRectangle (20.0f, 17.0f, 200.0f, 92.0f, 3.0f);
    // The blot starts left of the label, reaching x = 18 where the label begins at 20, so the clip
    // keeps it off the shell. The saved state lifts the clip again on return.
    g.reduceClipRegion (label);
    juce::Path blot;
    blot.startNewSubPath (20.0f, 33.0f);
    blot.cubicTo (30.0f, 30.0f, 32.0f, 38.0f, 42.0f, 38.0f);
    blot.cubicTo (50.0f, 37.0f, 59.0f, 43.0f, 48.0f, 47.0f);
    blot.cubicTo (41.0f, 52.0f, 33.0f, 47.0f, 28.0f, 51.0f);
    blot.lineTo (18.0f, 54.0f);
    blot.closeSubPath();
    // The uint8 cast selects the withAlpha overload that counts from 0 to 255; a float argument is
    // read as 0 to 1 instead.
    g.setGradientFill (juce::ColourGradient (stain.withAlpha ((juce::uint8) 66), 24.0f, 44.0f,
                                             stain.withAlpha ((juce::uint8) 9), 57.0f, 39.0f, false));
    g.fillPath (blot);
    g.setColour (stain.withAlpha ((juce::uint8) 0x14));
    g.strokePath (blot,
                  juce::PathStrokeType (0.65f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    for (const auto& spot :
         { Rect (180, 22, 24, 12), Rect (191, 23, 11, 8), Rect (202, 30, 4, 3), Rect (178, 31, 3, 2),
           Rect (61, 93, 18, 9), Rect (66, 94, 8, 5), Rect (58, 97, 3, 2) })
    {
        // The radial fade reaches zero at the right end of the spot, but the spot is wider than
        // tall, so its upper and lower edges stay visible. For the 24 by 12 spot the top lies 6
        // from the centre of a fade 12 long, where about half the alpha is left.
        g.setGradientFill (juce::ColourGradient (stain.withAlpha ((juce::uint8) 61), spot.getCentre(),
                                                 stain.withAlpha ((juce::uint8) 0),
                                                 { spot.getRight(), spot.getCentreY() }, true));
        g.fillEllipse (spot);
    }
}

void paintLabel (juce::Graphics& g, int t, const Palette& p)
{
    g.setColour (p.paper);
    g.fillRoundedRectangle (20.0f, 17.0f, 200.0f, 92.0f, 3.0f);
    g.setColour (p.band);
    g.fillRect (20, 45, 200, 48);
    // The stains go on before the rules and the text, so the print stays on top of them.
    if (t == worn)
        paintWornStains (g);
    g.setColour (p.ink.withAlpha (0.24f));
    g.fillRect (Rect (27.0f, 31.0f, 186.0f, 1.0f));
    g.fillRect (Rect (27.0f, 40.0f, 186.0f, 1.0f));
    using J = juce::Justification;
    text (g, "INDEX", { 27, 18, 48, 12 }, 7.5f, false, p.ink, J::centredLeft);
    text (g, "A", { 22, 53, 23, 31 }, 18.0f, true, p.ink, J::centred);
    text (g, "60", { 195, 53, 24, 31 }, 16.0f, true, p.ink, J::centred);
    // Only ferric and worn reach this function, so the second text is the worn one.
    text (g, t == ferric ? "FERRIC" : "NORMAL BIAS", { 28, 93, 120, 15 }, 10.0f, true, p.ink, J::centredLeft);
    text (g, "TYPE I", { 154, 93, 58, 15 }, 8.0f, false, p.ink, J::centredRight);
    g.setColour (p.shell.darker (0.65f));
    // This dark recess spans x from 46 to 194, which leaves the "A" (ending at 45) and the "60"
    // (starting at 195) clear on either side.
    g.fillRoundedRectangle (46.0f, 49.0f, 148.0f, 40.0f, 2.2f);
    g.setColour (p.shell.brighter (0.12f));
    g.drawRoundedRectangle (46.0f, 49.0f, 148.0f, 40.0f, 2.2f, 0.8f);
    g.setColour (p.shell.darker (0.2f));
    // A surround slightly larger than labelWindow; renderCassettePicture fills the window itself
    // over it afterwards, leaving a thin frame.
    g.fillRoundedRectangle (87.3f, 54.3f, 65.4f, 29.4f, 2.0f);
    g.setColour (p.paper.withAlpha (0.2f));
    g.drawLine (89.0f, 82.7f, 151.0f, 82.7f, 0.8f);
}

/** The Chrome pack's tape, wound round the pack and out over its guide roller. */
void paintChromeTape (juce::Graphics& g, size_t i, float packRadius)
{
    const auto pack = packCentres[i], roller = rollerCentres[i];
    disc (g, roller, 2.0f * rollerRadius, chromeRoller);
    g.setColour (chromeRollerEdge);
    g.drawEllipse (Rect (11.2f, 11.2f).withCentre (roller), 0.7f);
    disc (g, roller, 3.4f, chromeRollerHub);

    const float r = packRadius - 0.6f;
    const float d = pack.getDistanceFrom (roller);
    const float ox = (roller.x - pack.x) / d, oy = (roller.y - pack.y) / d;
    // Finds the outer tangent shared by pack and roller. Its unit normal n has the component l
    // along the line from pack to roller and q across it, and the same n gives both contact
    // points. The root needs the radii to differ by less than d: the largest chrome pack gives
    // (42.4 - 6.2) / 58.7, about 0.62.
    const float l = (r - rollerRadius) / d, q = std::sqrt (1.0f - l * l);
    // Mirrors the geometry for the right side: sign picks the tangent on the outer, upper side of
    // each pack, and e sets the direction in which the arcs run.
    const float sign = i == 0 ? 1.0f : -1.0f, e = i == 0 ? -1.0f : 1.0f;
    const float nx = -sign * oy * q + ox * l, ny = sign * ox * q + oy * l;
    // JUCE measures arc angles clockwise from twelve o'clock, with x = sin a and y = -cos a, hence
    // the swapped arguments and the minus.
    const float a = std::atan2 (nx, -ny);
    juce::Path tape;
    // Nearly a whole turn round the pack.
    tape.addCentredArc (pack.x, pack.y, r, r, 0.0f, a - e * 6.2481856f, a, true);
    // Must be read here, while the path still ends at the pack's contact point; the gradient below
    // starts from it.
    const Point packPoint = tape.getCurrentPosition();
    const Point rollerPoint { roller.x + rollerRadius * std::sin (a),
                              roller.y - rollerRadius * std::cos (a) };
    tape.lineTo (rollerPoint);
    // Carries on from the contact point round the outside of the roller to its lowest point, which
    // is the angle -pi on the left and pi on the right.
    tape.addCentredArc (roller.x, roller.y, rollerRadius, rollerRadius, 0.0f, a,
                        e * juce::MathConstants<float>::pi);
    const juce::PathStrokeType flat (2.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    g.setColour (chromePack);
    g.strokePath (tape, flat);
    g.setGradientFill (juce::ColourGradient (chromeTapeSheen.withAlpha ((juce::uint8) 0x33), packPoint,
                                             chromeTapeSheen.withAlpha ((juce::uint8) 0x6B), rollerPoint,
                                             false));
    g.strokePath (tape,
                  juce::PathStrokeType (0.75f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void paintPacks (juce::Graphics& g, int t, const Palette& p, const TapeReels& reels)
{
    for (size_t i = 0; i < packCentres.size(); ++i)
    {
        float radius = i == 0 ? reels.leftRadius : reels.rightRadius;
        // The chrome window shows whole packs, so they are drawn larger: the part above the empty
        // radius grows by half. A full pack goes from 33 to 43, while an empty one stays at 13.
        if (t == chrome)
            radius = (radius - emptyPack) * 1.5f + emptyPack;
        const auto c = packCentres[i];
        disc (g, c, 2.0f * radius, p.pack);
        if (t == chrome)
        {
            paintChromeTape (g, i, radius);
        }
        else
        {
            g.setColour (p.paper.withAlpha (0.2f));
            g.drawEllipse (Rect (2.0f * radius - 0.9f, 2.0f * radius - 0.9f).withCentre (c), 0.7f);
        }
        // The wound layers.
        g.setColour (p.lines.withAlpha (0.1f));
        // The rings step inwards from the edge and stop before the hub. A full ferric pack of 33
        // gives e < 20, so six rings from 2.5 to 17.5; an empty pack gives a limit of 0 and no
        // ring.
        for (float e = 2.5f; e < radius - (t == chrome ? 21.0f : 13.0f); e += 3.0f)
            g.drawEllipse (Rect (2.0f * (radius - e), 2.0f * (radius - e)).withCentre (c), 0.55f);
    }
    juce::Path sheen;
    sheen.startNewSubPath (5.0f, 15.0f);
    sheen.lineTo (235.0f, 15.0f);
    sheen.lineTo (235.0f, 49.0f);
    sheen.quadraticTo (125.0f, 80.0f, 5.0f, 65.0f);
    sheen.closeSubPath();
    // Only the fill differs here; the same sheen shape is drawn for every tape, and the caller's
    // clip confines it to the window.
    if (t == chrome)
        g.setGradientFill (juce::ColourGradient (chromeInk.withAlpha (0.14f), 86.0f, 23.0f,
                                                 chromeInk.withAlpha (0.0f), 176.0f, 53.0f, false));
    else
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1B));
    g.fillPath (sheen);
}

void paintCounterScale (juce::Graphics& g, int t, const Palette& p)
{
    if (t != chrome)
    {
        g.setColour (p.paper.withAlpha ((juce::uint8) 0xA8));
        for (int k = 0; k < 5; ++k)
        {
            // The ticks share the lower end y = 80 and alternate between 4 and 2 units in height.
            const float top = k % 2 == 0 ? 76.0f : 78.0f;
            g.fillRect (Rect (108.0f + 6.0f * (float) k, top, 1.0f, 80.0f - top));
        }
        return;
    }
    using J = juce::Justification;
    // Chrome has no label, so its print goes straight over the window here, after the packs that
    // would otherwise cover it.
    text (g, "CHROME", { 38, 25, 164, 20 }, 18.0f, true, chromeInk, J::centred);
    text (g, "A", { 15, 54, 23, 30 }, 18.0f, true, chromeInk, J::centred);
    text (g, "60", { 192, 52, 33, 34 }, 23.0f, false, chromeText, J::centredRight);
    text (g, "TYPE II   /   HIGH BIAS", { 35, 96, 170, 15 }, 9.0f, false, chromeText, J::centred);
    g.setColour (chromeText.withAlpha ((juce::uint8) 0xB8));
    for (int k = 0; k < 7; ++k)
    {
        const float top = k % 3 == 0 ? 68.0f : 70.0f;
        g.fillRect (Rect (105.0f + 5.0f * (float) k, top, 1.0f, 73.0f - top));
    }
}

void paintShellDetails (juce::Graphics& g, const Palette& p)
{
    g.setColour (p.shell.darker (0.2f));
    for (float y = 116.0f; y <= 137.0f; y += 3.0f)
    {
        g.fillRect (Rect (20.0f, y, 22.0f, 1.0f));
        g.fillRect (Rect (198.0f, y, 22.0f, 1.0f));
    }
    juce::Path opening;
    opening.startNewSubPath (51.0f, 112.0f);
    opening.lineTo (189.0f, 112.0f);
    opening.lineTo (196.0f, 144.0f);
    opening.lineTo (44.0f, 144.0f);
    opening.closeSubPath();
    opening = opening.createPathWithRoundedCorners (1.6f);
    g.setColour (p.shell.darker (0.33f));
    g.fillPath (opening);
    g.setColour (p.shell.brighter (0.2f));
    g.strokePath (opening,
                  juce::PathStrokeType (0.85f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    {
        juce::Graphics::ScopedSaveState saved (g);
        // The lines are a fixed 150 wide while the opening narrows towards its top, so the clip
        // trims them to the slanted sides.
        g.reduceClipRegion (opening);
        g.setColour (p.paper.withAlpha ((juce::uint8) 0x17));
        for (float y = 116.0f; y <= 143.0f; y += 3.0f)
            g.fillRect (Rect (45.0f, y, 150.0f, 1.0f));
    }
    for (const auto& [x, y, d] :
         { std::array<float, 3> { 65.0f, 138.0f, 6.5f }, std::array<float, 3> { 175.0f, 138.0f, 6.5f },
           std::array<float, 3> { 88.0f, 134.0f, 9.0f }, std::array<float, 3> { 152.0f, 134.0f, 9.0f } })
    {
        g.setColour (p.shell.brighter (0.2f));
        // The light rim is centred 0.35 below the hole, so more of it shows at the lower edge than
        // at the upper one.
        g.fillEllipse (x - d / 2.0f - 0.8f, y - d / 2.0f - 0.45f, d + 1.6f, d + 1.6f);
        disc (g, { x, y }, d, holeColour);
    }
    for (const auto s :
         { Point (13, 12), Point (227, 12), Point (120, 122), Point (13, 137), Point (227, 137) })
    {
        disc (g, s, 7.0f, p.shell.darker (0.7f));
        disc (g, s, 4.8f, p.shell.brighter (0.2f));
        g.setColour (holeColour);
        g.drawLine (s.x - 1.4f, s.y + 1.3f, s.x + 1.4f, s.y - 1.3f, 0.8f);
        g.drawLine (s.x - 1.3f, s.y - 1.4f, s.x + 1.3f, s.y + 1.4f, 0.8f);
    }
}

/** The still picture in design units: everything but the hubs. */
void renderCassettePicture (juce::Graphics& g, int t, const TapeReels& reels)
{
    const auto p = paletteOf (t);
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.fillRoundedRectangle (4.0f, 6.0f, 232.0f, 144.0f, 9.0f);
    g.setColour (p.shell);
    g.fillRoundedRectangle (4.0f, 3.0f, 232.0f, 144.0f, 8.0f);
    g.setColour (p.shell.brighter (0.35f));
    g.drawRoundedRectangle (4.8f, 3.8f, 230.4f, 142.4f, 7.0f, 1.4f);
    g.setColour (p.shell.darker (0.45f));
    g.drawRoundedRectangle (6.6f, 5.6f, 226.8f, 138.8f, 6.0f, 0.9f);

    juce::Path window;
    if (t == chrome)
    {
        g.setColour (chromeWindowFill);
        g.fillRoundedRectangle (chromeWindow, 2.0f);
        window.addRoundedRectangle (9.4f, 21.4f, 221.2f, 92.2f, 1.4f);
        g.setGradientFill (
            juce::ColourGradient (chromeWindowTop, 0.0f, 24.0f, chromeWindowBottom, 0.0f, 114.0f, false));
    }
    else
    {
        paintLabel (g, t, p);
        window.addRoundedRectangle (labelWindow, 1.6f);
        // Each branch leaves its fill set for the fillPath below. Here it has to follow
        // paintLabel, which changes the colour many times.
        g.setColour (labelWindowFill);
    }
    g.fillPath (window);
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (window);
        paintPacks (g, t, p, reels);
    }
    // The outer disc has a radius of 16.2, so it hides the core of each pack, and an empty pack of
    // 13 disappears beneath it entirely. These discs are drawn after the window clip has been
    // lifted, as they extend beyond labelWindow.
    for (const auto c : packCentres)
    {
        disc (g, c, 32.4f, p.shell.darker (0.8f));
        disc (g, c, 30.0f, t == chrome ? chromeHubRing : p.paper);
        disc (g, c, 26.4f, holeColour);
        disc (g, c, 13.0f, p.shell.brighter (0.18f));
        disc (g, c, 6.2f, p.shell.darker (0.45f));
        disc (g, c, 4.1f, p.shell);
    }
    paintCounterScale (g, t, p);
    paintShellDetails (g, p);
}

// Built once and centred on the origin, so that the caller's transform can turn it and move it to
// either pack.
const juce::Path& perforatedRing()
{
    static const juce::Path ring = []
    {
        juce::Path p;
        p.addEllipse (-21.0f, -21.0f, 42.0f, 42.0f);
        p.addEllipse (-15.3f, -15.3f, 30.6f, 30.6f);
        for (int k = 0; k < 14; ++k)
        {
            const float a = twoPi * (float) k / 14.0f;
            p.addEllipse (Rect (2.8f, 2.8f).withCentre ({ 18.2f * std::cos (a), 18.2f * std::sin (a) }));
        }
        // With even-odd filling the inner circle and the 14 small ones become holes. Each small
        // one covers radii 16.8 to 19.6, inside the band from 15.3 to 21, so none breaks through
        // an edge.
        p.setUsingNonZeroWinding (false);
        return p;
    }();
    return ring;
}

const juce::Path& reelHubPath()
{
    static const juce::Path hub = []
    {
        juce::Path p;
        p.addEllipse (-12.4f, -12.4f, 24.8f, 24.8f);
        // Each pair is an angle, in sixths of a turn from the middle of a tooth, and a radius. The
        // inner outline rests at 11 and comes in to 8 for each tooth, which spans 12.6 degrees
        // either side of its middle at the tip.
        constexpr std::array<std::pair<float, float>, 4> tooth {
            { { -0.32f, 11.0f }, { -0.21f, 8.0f }, { 0.21f, 8.0f }, { 0.32f, 11.0f } }
        };
        bool first = true;
        for (int k = 0; k < 6; ++k)
            for (const auto& [f, radius] : tooth)
            {
                const float a = ((float) k + f) * twoPi / 6.0f;
                const Point q { std::cos (a) * radius, std::sin (a) * radius };
                if (first)
                    p.startNewSubPath (q);
                else
                    p.lineTo (q);
                first = false;
            }
        p.closeSubPath();
        // Even-odd filling cuts the toothed outline out of the disc, leaving a ring with six teeth
        // that point inwards.
        p.setUsingNonZeroWinding (false);
        return p;
    }();
    return hub;
}

// The side of a square that holds the hub at every angle: the chrome ring is 42 across and the
// plain hub 24.8. Both the clip test and the repaint bounds use it, so a larger hub needs a larger
// value here.
float hubSide (int t)
{
    return t == chrome ? 46.0f : 28.0f;
}

void paintCassetteReelHub (juce::Graphics& g, int t, const TapeReels& reels)
{
    const auto p = paletteOf (t);
    for (size_t i = 0; i < packCentres.size(); ++i)
    {
        const auto c = packCentres[i];
        // Skips a hub outside the region being repainted, so a repaint of one hub does not draw
        // the other.
        if (! g.clipRegionIntersects (
                Rect (hubSide (t), hubSide (t)).withCentre (c).getSmallestIntegerContainer()))
            continue;
        const double angle = (i == 0 ? reels.leftAngle : reels.rightAngle) + rightHubOffset * (double) i;
        // Angles are in turns and can exceed a thousand, so whole turns are dropped in double
        // precision before the cast to float. The minus makes a growing angle turn the hub
        // anticlockwise on screen.
        const auto turn =
            juce::AffineTransform::rotation ((float) (-twoPi * std::fmod (angle, 1.0))).translated (c.x, c.y);
        if (t == chrome)
        {
            g.setColour (chromePerforation);
            g.fillPath (perforatedRing(), turn);
        }
        g.setColour (p.hub);
        g.fillPath (reelHubPath(), turn);
    }
}
} // namespace

// Rounds to the nearest step: 0.29 * 512 = 148.48 gives 148, which the cache draws as 148 / 512 =
// 0.2891.
int cassettePositionKey (float position)
{
    return juce::roundToInt (juce::jlimit (0.0, 1.0, (double) position) * positionSteps);
}

TapeReels computeTapeReels (double position)
{
    // The limit keeps both square roots below at 169 or more, so the radii never fall under 13 and
    // the divisions never meet zero.
    const double c = juce::jlimit (0.0, 1.0, position);
    TapeReels r;
    // The area of wound tape grows evenly with its length, so the squared radius is linear in
    // position: from 169 when empty to 169 + 920 = 1089, which is 33 squared, when full.
    r.leftRadius = (float) std::sqrt ((1.0 - c) * 920.0 + 169.0);
    r.rightRadius = (float) std::sqrt (c * 920.0 + 169.0);
    // The squared radii at the rest position 0.29, where both turns are 0.
    const double pi = juce::MathConstants<double>::pi;
    // Turns are the length of tape passed divided by the mean circumference between rest and now,
    // pi * (rest radius + present radius). Position 1 gives the left hub 0.71 * 198000 / (41.67 *
    // pi), about 1074 turns. Positions before the rest give negative turns.
    r.leftAngle = (c - cassetteRestPosition) * 198000.0 / ((std::sqrt (822.2) + r.leftRadius) * pi);
    r.rightAngle = (c - cassetteRestPosition) * 198000.0 / ((std::sqrt (435.8) + r.rightRadius) * pi);
    return r;
}

const CassetteImageCache::Entry& CassetteImageCache::lookup (int tapeType, float position, float pixelScale)
{
    const int positionKey = cassettePositionKey (position);
    // The match and the stored key must cover whatever the rendered picture depends on besides its
    // size. A new input to renderCassettePicture has to join both, or an entry made for another
    // value would be shown.
    return pictureCache::lookup (
        entries, useCounter, { designWidth, designHeight }, pixelScale,
        [&] (const Entry& e) { return e.tapeType == tapeType && e.positionKey == positionKey; },
        [&] (Entry& e)
        {
            e.tapeType = tapeType;
            e.positionKey = positionKey;
        },
        [&] (juce::Graphics& target) {
            // Renders from the step and not from the exact position, so the picture does not
            // depend on which position within the step came first.
            renderCassettePicture (target, tapeType, computeTapeReels ((double) positionKey / positionSteps));
        });
}

void paintCassetteFace (juce::Graphics& g, Rect area, int tapeType, float position, CassetteImageCache* cache)
{
    // This test is in the caller's coordinates and so has to come before the transform is added.
    // An empty area leaves here too, before it could yield a scale of zero.
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f
        || ! g.clipRegionIntersects (area.getSmallestIntegerContainer()))
        return;
    juce::Graphics::ScopedSaveState saved (g);
    const auto fit = fitting (area);
    g.addTransform (fit);
    const auto reels = computeTapeReels (position);
    if (cache == nullptr)
    {
        // Without a cache the packs follow the exact position rather than the step.
        renderCassettePicture (g, tapeType, reels);
    }
    else
    {
        const float s = std::min (area.getHeight() / designHeight, area.getWidth() / designWidth);
        pictureCache::drawPicture (
            g, cache->lookup (tapeType, position, g.getInternalContext().getPhysicalPixelScaleFactor() * s),
            { designWidth, designHeight });
    }
    // Drawn last, still under the fitting transform, so that the hubs lie over the sockets of the
    // still picture.
    paintCassetteReelHub (g, tapeType, reels);
}

Rect getCassetteWindowBounds (Rect area, int tapeType)
{
    // The margin of 1 is added in design units, before scaling. In an area of 480 by 302 at the
    // origin the label window becomes 128 by 56 at (176, 110).
    return (tapeType == chrome ? chromeWindow : labelWindow).expanded (1.0f).transformedBy (fitting (area));
}

std::array<Rect, 2> getCassetteReelBounds (Rect area, int tapeType)
{
    // The same square paintCassetteReelHub tests against the clip, in face coordinates, the left
    // hub first.
    const auto side = hubSide (tapeType);
    return { Rect (side, side).withCentre (packCentres[0]).transformedBy (fitting (area)),
             Rect (side, side).withCentre (packCentres[1]).transformedBy (fitting (area)) };
}
} // namespace nodewharf
