/*
 * Paints a reel-to-reel tape machine in fixed design units and fits it into a face with one
 * uniform scale. The still picture depends on nothing but the accent colour and the size, so it
 * can be kept as an image; the flanges are drawn over it at each paint, turned by the reel phase.
 * One table of circles drives the geometry: the tape is threaded through them in order, and heads
 * and guides take their places from it. The constant paths are built at first use and then shared.
 */
#include "faces/TapeMachinePicture.h"

#include "faces/FacePalette.h"
#include "faces/PictureCache.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

constexpr float twoPi = juce::MathConstants<float>::twoPi;
using namespace ui::facePalette::tapeMachinePicture;

struct Circle
{
    float x, y, r;
};

/** The tape's way from the left reel over the guides, heads and tension roller to the right reel. */
constexpr std::array<Circle, 10> tapeCircles { { { 78.0f, 76.0f, 60.0f },
                                                 { 35.0f, 148.0f, 9.0f },
                                                 { 96.0f, 157.0f, 7.0f },
                                                 { 120.0f, 158.3f, 8.0f },
                                                 { 146.0f, 157.0f, 11.0f },
                                                 { 172.0f, 157.8f, 11.0f },
                                                 { 193.0f, 165.5f, 3.0f },
                                                 { 215.0f, 160.0f, 7.0f },
                                                 { 277.0f, 149.0f, 9.0f },
                                                 { 234.0f, 76.0f, 45.0f } } };
// Indexes into tapeCircles. armEnd takes the tape's turn at the roller from the circles just
// before and after it, so the three must stay neighbours.
constexpr size_t lastHead = 5, roller = 6;
constexpr std::array<Circle, 3> heads { { tapeCircles[3], tapeCircles[4], tapeCircles[5] } };
constexpr std::array<Circle, 4> guides { { tapeCircles[1], tapeCircles[2], tapeCircles[7], tapeCircles[8] } };
/** The guide whose cap shows a screw slot rather than a dot. */
constexpr size_t slottedGuide = 2;
// The same radii as the first and last tape circles, so the tape leaves and meets the packs at
// their surface.
constexpr std::array<float, 2> packRadius { 60.0f, 45.0f };
// Flange shapes are drawn small and scaled up: a radius of 39 becomes 39 * 1.73 = 67.47. reelReach
// has to exceed both that and backingRadius, because it bounds the clip tests and the repaint
// area.
constexpr float flangeScale = 1.73f, reelReach = 72.66f, backingRadius = 70.065f;
/** The right reel starts a little turned, so the two flanges do not line up. */
constexpr float rightReelOffset = 0.14f;
/** The tape wraps each reel all but this much of a turn. */
constexpr float reelWrapGap = 0.025f;
// Distance from the roller circle's centre to the centre of the arm's disc: the circle's radius 3
// plus the disc's radius 6.6, so the two touch.
constexpr float armLength = 9.6f;

// Angles run clockwise from straight up, as in addCentredArc: 0 is the top of the circle and a
// quarter turn its right side.
Point onCircle (const Circle& c, float angle)
{
    return { c.x + c.r * std::sin (angle), c.y - c.r * std::cos (angle) };
}

/** The normal angle of the outer tangent from circle `a` to circle `b`, the same on both. */
float tangentAngle (const Circle& a, const Circle& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float d = std::sqrt (dx * dx + dy * dy);
    const float ux = dx / d, uy = dy / d;
    // g is the cosine between the normal and the line of centres, q the matching sine. With equal
    // radii and b straight to the right, g = 0, q = 1 and the result is a half turn, so the tape
    // runs along the undersides. Neither circle may contain the other, or the root is taken of a
    // negative number.
    const float g = (a.r - b.r) / d;
    const float q = std::sqrt (1.0f - g * g);
    return std::atan2 (-uy * q + ux * g, -(ux * q + uy * g));
}

// Threads the tape through tapeCircles in order. A tangent touches both its circles at the same
// angle, so current serves for the point left on one circle and the point met on the next.
const juce::Path& tapePath()
{
    static const juce::Path path = []
    {
        juce::Path p;
        const auto& first = tapeCircles[0];
        float current = tangentAngle (first, tapeCircles[1]);
        // Winds anticlockwise and ends where the tape leaves the reel, so the first straight run
        // continues from there.
        p.addCentredArc (first.x, first.y, first.r, first.r, 0.0f, current + twoPi - reelWrapGap, current,
                         true);
        // The last circle has no next one to head for and is handled after the loop. The remainder
        // below stays within half a turn either way: from 3.0 to -3.1 it gives about +0.18, not
        // -6.1.
        for (size_t i = 1; i + 1 < tapeCircles.size(); ++i)
        {
            const auto& c = tapeCircles[i];
            p.lineTo (onCircle (c, current));
            // The tape turns the short way round each guide and head: a turn taken modulo a whole one
            // alone would wind it once round a head whose angle crosses the half turn.
            const float end =
                current + std::remainder (tangentAngle (c, tapeCircles[i + 1]) - current, twoPi);
            p.addCentredArc (c.x, c.y, c.r, c.r, 0.0f, current, end);
            current = std::fmod (end, twoPi);
        }
        const auto& last = tapeCircles.back();
        p.lineTo (onCircle (last, current));
        p.addCentredArc (last.x, last.y, last.r, last.r, 0.0f, current, current - (twoPi - reelWrapGap));
        return p;
    }();
    return path;
}

// Puts the arm's disc on the bisector of the tape's turn round the roller. The two angles are
// about 3.13 and 3.07, so the midpoint of 3.10 lies on the underside. This relies on both being on
// the same side of the half turn, where tangentAngle jumps from pi to -pi.
Point armEnd()
{
    static const Point end = []
    {
        const auto& r = tapeCircles[roller];
        const float arrive = tangentAngle (tapeCircles[lastHead], r);
        const float leave = tangentAngle (r, tapeCircles[roller + 1]);
        return onCircle ({ r.x, r.y, armLength }, arrive + std::fmod (leave - arrive, twoPi) / 2.0f);
    }();
    return end;
}

// Drawn round the origin, so that it can be turned before it is moved to its reel.
const juce::Path& reelFlangePath()
{
    static const juce::Path path = []
    {
        juce::Path p;
        p.addEllipse (-39.0f, -39.0f, 78.0f, 78.0f);
        juce::Path window;
        window.startNewSubPath (-7.5f, -16.3f);
        window.quadraticTo (-9.1f, -15.6f, -10.0f, -17.2f);
        window.lineTo (-16.4f, -28.1f);
        window.quadraticTo (-17.3f, -29.8f, -15.3f, -30.8f);
        window.cubicTo (-6.0f, -35.6f, 6.0f, -35.6f, 15.3f, -30.8f);
        window.quadraticTo (17.3f, -29.8f, 16.4f, -28.1f);
        window.lineTo (10.0f, -17.2f);
        window.quadraticTo (9.1f, -15.6f, 7.5f, -16.3f);
        window.quadraticTo (0.0f, -19.3f, -7.5f, -16.3f);
        window.closeSubPath();
        window.addEllipse (-0.9f, 14.1f, 1.8f, 1.8f);
        for (int k = 0; k < 3; ++k)
            p.addPath (window, juce::AffineTransform::rotation ((float) k * twoPi / 3.0f));
        // Even-odd filling makes the windows and small holes openings in the disc, through which
        // the pack shows.
        p.setUsingNonZeroWinding (false);
        return p;
    }();
    return path;
}

// Keeps the default non-zero winding, so the keys merge with the disc they overlap instead of
// cutting into it.
const juce::Path& spindlePath()
{
    static const juce::Path path = []
    {
        juce::Path p;
        p.addEllipse (-5.0f, -5.0f, 10.0f, 10.0f);
        juce::Path key;
        key.addRoundedRectangle (-2.0f, -8.0f, 4.0f, 6.0f, 1.3f);
        for (int k = 0; k < 3; ++k)
            p.addPath (key, juce::AffineTransform::rotation ((float) k * twoPi / 3.0f));
        return p;
    }();
    return path;
}

// Takes a diameter, so callers that hold a radius pass twice that.
void fillDisc (juce::Graphics& g, Point centre, float diameter, juce::Colour colour)
{
    g.setColour (colour);
    g.fillEllipse (Rect (diameter, diameter).withCentre (centre));
}

void strokeCircle (juce::Graphics& g, Point centre, float diameter, float width, juce::Colour colour)
{
    g.setColour (colour);
    g.drawEllipse (Rect (diameter, diameter).withCentre (centre), width);
}

// Works in the context's current coordinates: face units before the machine's transform is added,
// design units after.
bool meetsClip (juce::Graphics& g, Rect area)
{
    return g.clipRegionIntersects (area.getSmallestIntegerContainer());
}

Rect reelSquare (Point c)
{
    return { c.x - reelReach, c.y - reelReach, 2.0f * reelReach, 2.0f * reelReach };
}

// The cover comes last, as it hides the tops of the heads. The clip rectangle has to enclose every
// part: the lowest head reaches 157.8 + 11 = 168.8, inside its lower edge of 172.
void paintHeadBlock (juce::Graphics& g, juce::Colour accent)
{
    if (! meetsClip (g, { 102.0f, 132.0f, 87.0f, 40.0f }))
        return;
    g.setColour (dark);
    g.fillRoundedRectangle (103.0f, 134.0f, 84.0f, 31.0f, 3.0f);
    for (const auto& h : heads)
    {
        juce::ColourGradient body (headLeft, h.x - h.r, 0.0f, headRight, h.x + h.r, 0.0f, false);
        body.addColour (0.45, headShine);
        g.setGradientFill (body);
        // The body ends at h.y + h.r, the lowest point of the tape's circle, so the tape passes
        // along its rounded underside.
        g.fillRoundedRectangle (h.x - h.r, h.y - 16.0f, 2.0f * h.r, h.r + 16.0f, h.r);
        g.setColour (dark);
        g.fillRoundedRectangle (h.x - h.r + 1.0f, h.y - 12.0f, 2.0f * h.r - 2.0f, 3.0f, 1.0f);
        g.setColour (accent.darker (0.65f));
        g.fillRect (Rect (h.x - 0.6f, h.y + 2.0f, 1.2f, h.r - 2.0f));
    }
    juce::ColourGradient cover (headCoverTop, 0.0f, 134.0f, headCoverBottom, 0.0f, 157.0f, false);
    cover.addColour (0.18, headCoverShine);
    g.setGradientFill (cover);
    g.fillRoundedRectangle (108.0f, 132.0f, 74.0f, 26.0f, 3.0f);
    g.setColour (headCoverEdge);
    g.drawRoundedRectangle (109.0f, 133.0f, 72.0f, 24.0f, 2.0f, 0.65f);
}

void paintReelPacks (juce::Graphics& g)
{
    for (size_t i = 0; i < packRadius.size(); ++i)
    {
        const auto c = i == 0 ? leftReelCentre : rightReelCentre;
        if (! meetsClip (g, reelSquare (c)))
            continue;
        fillDisc (g, c, 2.0f * backingRadius, dark);
        fillDisc (g, c, 2.0f * packRadius[i], tapeBrown);
        // The wound layers of the pack.
        for (float e = 2.5f; e < packRadius[i] - 11.0f; e += 3.0f)
            strokeCircle (g, c, 2.0f * (packRadius[i] - e), 0.55f, packLayers);
    }
}

// The disc follows armEnd, but the other places are fixed numbers. The last ellipse is the roller
// circle, centre (193, 165.5) and radius 3, so moving that circle in the table means changing it
// here too.
void paintTensionArm (juce::Graphics& g)
{
    const auto end = armEnd();
    g.setColour (tensionArm);
    g.drawLine (212.0f, 178.0f, end.x, end.y, 4.0f);
    g.setColour (dark);
    g.fillEllipse (209.8f, 175.8f, 4.4f, 4.4f);
    fillDisc (g, end, 13.2f, dark);
    fillDisc (g, end, 4.8f, steel);
    g.setColour (steel);
    g.fillEllipse (190.0f, 162.5f, 6.0f, 6.0f);
}

void paintTape (juce::Graphics& g)
{
    g.setColour (tapeBrown);
    g.strokePath (tapePath(),
                  juce::PathStrokeType (2.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setGradientFill (juce::ColourGradient (tapeSheen.withAlpha ((juce::uint8) 31), 0.0f, 90.0f,
                                             tapeSheen.withAlpha ((juce::uint8) 110), 0.0f, 170.0f, false));
    g.strokePath (tapePath(),
                  juce::PathStrokeType (0.7f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                  juce::AffineTransform::translation (0.0f, 0.65f));
}

// The dark rim reaches 1 past the guide's radius and the tape, 2.6 wide, reaches 1.3, so a thin
// edge of tape stays visible where it turns.
void paintGuideCaps (juce::Graphics& g)
{
    for (size_t i = 0; i < guides.size(); ++i)
    {
        const auto& c = guides[i];
        const Point centre { c.x, c.y };
        fillDisc (g, centre, 2.0f * (c.r + 1.0f), dark);
        juce::ColourGradient cap (guideCapLight, c.x - 5.0f, c.y - 4.0f, guideCapDark, c.x + 6.0f, c.y + 5.0f,
                                  false);
        cap.addColour (0.55, guideCapShine);
        g.setGradientFill (cap);
        g.fillEllipse (Rect (2.0f * (c.r - 0.7f), 2.0f * (c.r - 0.7f)).withCentre (centre));
        fillDisc (g, centre, 2.0f * 0.29f * c.r, dark);
        g.setColour (steel);
        if (i == slottedGuide)
            g.drawLine (c.x - 1.4f, c.y + 0.8f, c.x + 1.4f, c.y - 0.8f, 0.7f);
        else
            g.fillRect (Rect (2.0f, 2.0f).withCentre (centre));
    }
}

/** The still parts of the machine, in design units. */
void paintTapeMachine (juce::Graphics& g, juce::Colour accent)
{
    // Later parts cover earlier ones: the tape has to pass over heads, packs and guide posts but
    // under the guide caps.
    paintHeadBlock (g, accent);
    paintReelPacks (g);
    paintTensionArm (g);
    for (const auto& c : guides)
    {
        fillDisc (g, { c.x, c.y }, 2.0f * (c.r + 1.8f), dark);
        fillDisc (g, { c.x, c.y }, 2.0f * c.r, guidePost);
    }
    paintTape (g);
    paintGuideCaps (g);
}

/** The two flanges at reel phase `phase`, in design units. */
void paintTapeMachineReels (juce::Graphics& g, float phase)
{
    for (int i = 0; i < 2; ++i)
    {
        const auto c = i == 0 ? leftReelCentre : rightReelCentre;
        if (! meetsClip (g, reelSquare (c)))
            continue;
        // Scale and turn act about the origin, the flange's own centre, so the move to the reel
        // comes last.
        const auto turn = juce::AffineTransform::scale (flangeScale)
                              .rotated (tapeReelAngle (i, phase))
                              .translated (c.x, c.y);
        // The gradient is set in design units and does not take the path's turn, so the shine
        // stays still while the windows rotate.
        juce::ColourGradient metal (flangeLight, c.x - 45.0f, c.y - 54.0f, flangeDark, c.x + 45.0f,
                                    c.y + 54.0f, false);
        metal.addColour (0.27, flangeShine);
        metal.addColour (0.48, flangeMid);
        metal.addColour (0.76, flangeSheen);
        g.setGradientFill (metal);
        g.fillPath (reelFlangePath(), turn);
        strokeCircle (g, c, 133.21f, 0.65f, flangeRim);
        strokeCircle (g, c, 129.75f, 0.4f, flangeShadow);
        fillDisc (g, c, 45.672f, dark);
        strokeCircle (g, c, 43.25f, 0.7f, hubRing);
        fillDisc (g, c, 31.832f, hub);
        g.setColour (spindle);
        g.fillPath (spindlePath(), turn);
        fillDisc (g, c, 5.6f, spindleCap);
    }
}
} // namespace

juce::AffineTransform tapeMachineTransform (Rect area)
{
    // The smaller ratio makes the whole design fit: an area of 624 by 186 gives min (1, 2) = 1 and
    // leaves 156 free on each side.
    const float s = std::min (area.getHeight() / tapeMachineHeight, area.getWidth() / tapeMachineWidth);
    return juce::AffineTransform::scale (s).translated (area.getCentreX() - tapeMachineWidth / 2.0f * s,
                                                        area.getCentreY() - tapeMachineHeight / 2.0f * s);
}

// Uses the same square the reel painters test against the clip, so a repaint of it reaches the
// whole reel.
Rect getTapeMachineReelBounds (Rect area, Point centre)
{
    return reelSquare (centre).transformedBy (tapeMachineTransform (area));
}

float tapeReelAngle (int reel, float phase)
{
    const size_t i = reel == 0 ? 0 : 1;
    // A rising phase turns both reels anticlockwise. The smaller pack turns 60 / 45 times as fast
    // to pass the same length of tape: at phase 1 the left has made one turn and the right 1.33.
    // The sum is in turns, so the offset of 0.14 is about 50 degrees.
    return ((i == 1 ? rightReelOffset : 0.0f) - packRadius[0] / packRadius[i] * phase) * twoPi;
}

// Colour and size suffice as the key because paintTapeMachine takes no other input; a new one
// would have to join the match. The reference points into the cache, so it should be used before
// the next lookup.
const TapeMachineImageCache::Entry& TapeMachineImageCache::lookup (juce::Colour accent, float pixelScale)
{
    const auto colour = accent.getARGB();
    return pictureCache::lookup (
        entries, useCounter, { tapeMachineWidth, tapeMachineHeight }, pixelScale,
        [colour] (const Entry& e) { return e.colour == colour; }, [colour] (Entry& e) { e.colour = colour; },
        [accent] (juce::Graphics& target) { paintTapeMachine (target, accent); });
}

void paintTapeEchoFace (juce::Graphics& g, Rect area, juce::Colour accent, float phase,
                        TapeMachineImageCache* cache)
{
    // The clip is tested before the transform is added, while area is still in the context's
    // units.
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f || ! meetsClip (g, area))
        return;
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (tapeMachineTransform (area));
    if (cache == nullptr)
    {
        paintTapeMachine (g, accent);
    }
    else
    {
        const float s = std::min (area.getHeight() / tapeMachineHeight, area.getWidth() / tapeMachineWidth);
        pictureCache::drawPicture (
            g, cache->lookup (accent, g.getInternalContext().getPhysicalPixelScaleFactor() * s),
            { tapeMachineWidth, tapeMachineHeight });
    }
    // Drawn under the same transform as either form of the still picture, so the flanges line up
    // with their packs.
    paintTapeMachineReels (g, phase);
}
} // namespace nodewharf
