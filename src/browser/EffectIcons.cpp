/*
 * Draws the effect modules' icons as fixed shapes, in coordinates that fit a square of 36 units
 * with its middle at 18. The icon functions share one signature, draw through the pen they are
 * given and leave the site argument unused. They keep no state, so the order of calls within a
 * function matters only for what lies on top. Curves are mostly built from cubic segments whose
 * control points set the direction at each joint, so a joint and its neighbours have to be moved
 * together.
 */
#include "browser/IconPainters.h"
#include "browser/ModuleIcons.h"
#include "kit/painting/EditorPalette.h"

#include <cmath>

namespace nodewharf::ui
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

void echoTaps (const IconPen& p, bool tape)
{
    const auto lineY = tape ? 18.0f : 24.0f;
    p.rect (5, lineY, 26, 1, p.c.withMultipliedAlpha (0.2f));
    const float heights[] = { 16, 13, 10, 7, 4 };
    for (int i = 0; i < 5; ++i)
    {
        const auto x = 7.0f + 5.5f * (float) i, height = heights[i];
        const auto top = tape ? 18.0f - (i % 2 == 0 ? 0.65f : 0.35f) * height : 24.0f - height;
        const auto colour = p.at (1.0f - 0.14f * (float) i);
        p.rounded (x - 0.8f, top, 1.6f, height, 0.8f, colour);
        p.dot (x - 1.5f, top - 1.5f, 3, 3, colour);
    }
}

} // namespace

namespace icons
{
void tapEchoIcon (const IconPen& p, const IconSite&)
{
    echoTaps (p, true);
}

void delayTapsIcon (const IconPen& p, const IconSite&)
{
    echoTaps (p, false);
}

void waveshaperIcon (const IconPen& p, const IconSite&)
{
    p.line (5, 18, 31, 18, 1, p.c.withMultipliedAlpha (0.18f));
    p.line (18, 7, 18, 29, 1, p.c.withMultipliedAlpha (0.18f));
    juce::Path curve;
    curve.startNewSubPath (5, 26);
    // The two segments mirror each other through (18, 18), where the axes cross. The control
    // points (13, 24) and (23, 12) lie on one line through it, which keeps the bend smooth.
    curve.cubicTo (14, 26, 13, 24, 18, 18);
    curve.cubicTo (23, 12, 22, 10, 31, 10);
    p.stroke (curve, 1.8f);
}

void phaserIcon (const IconPen& p, const IconSite&)
{
    // Stroked first so that the second wave stays on top where they cross.
    p.stroke (iconWave ({ 5, 9, 26, 18 }), 1.5f, p.atByte (102));
    p.stroke (iconWave ({ 5, 9, 26, 18 }, 0, 1, 0.25f), 1.5f);
}

void decimatorIcon (const IconPen& p, const IconSite&)
{
    p.stroke (iconWave ({ 5, 7, 26, 22 }), 1, p.c.withMultipliedAlpha (0.2f));
    const float levels[] = { -0.7f, 0.1f, 0.8f, 0.1f, -0.7f, -0.1f };
    juce::Path steps;
    const auto step = 26.0f / 6.0f;
    for (int i = 0; i < 6; ++i)
    {
        // Level 0.8 gives y = 10 and level -0.7 gives y = 25, since y grows downwards.
        const auto y = 18 - 10 * levels[i];
        if (i == 0)
            steps.startNewSubPath (5, y);
        else
            steps.lineTo (5 + step * (float) i, y);
        // Draws the flat part of a step; the lineTo at the start of the next round adds the
        // vertical edge, which is why the first round starts the path instead.
        steps.lineTo (5 + step * (float) (i + 1), y);
    }
    p.stroke (steps, 1.6f);
}

void diffuserIcon (const IconPen& p, const IconSite&)
{
    const juce::Point<float> ends[] = { { 28, 8 }, { 31, 18 }, { 28, 28 } };
    for (int i = 0; i < 3; ++i)
    {
        juce::Path curve;
        curve.startNewSubPath (7, 18);
        // The control points sit level with the start and the end, so each curve leaves and
        // arrives horizontally. It stops 3 units short of the end point, leaving a gap before the
        // dot of radius 1.6.
        curve.cubicTo (17, 18, 16, ends[i].y, ends[i].x - 3, ends[i].y);
        const auto colour = p.at (i == 1 ? 0.9f : 0.5f);
        p.stroke (curve, 1.4f, colour);
        p.dot (ends[i].x - 1.6f, ends[i].y - 1.6f, 3.2f, 3.2f, colour);
    }
    // Drawn last to cover the point where the three curves meet.
    p.dot (4.5f, 15.5f, 5, 5, p.c);
}

void ringModulatorIcon (const IconPen& p, const IconSite&)
{
    const auto faint = p.c.withMultipliedAlpha (0.5f);
    p.line (5, 18, 10, 18, 1.4f, faint);
    p.line (26, 18, 31, 18, 1.4f, faint);
    p.line (18, 26, 18, 31, 1.4f, faint);
    p.ring (10, 10, 16, 16, 1.5f, p.c);
    p.line (15, 15, 21, 21, 1.5f);
    p.line (15, 21, 21, 15, 1.5f);
    // The dots are centred on the outer ends of the left and lower lines, (5, 18) and (18, 31);
    // the right line has none.
    p.dot (3.7f, 16.7f, 2.6f, 2.6f, p.c);
    p.dot (16.7f, 29.7f, 2.6f, 2.6f, p.c);
}

void resonatorIcon (const IconPen& p, const IconSite&)
{
    juce::Path fork;
    fork.startNewSubPath (12, 7);
    fork.lineTo (12, 19);
    // With both control points at y = 27 the bend reaches 19 + 0.75 * 8 = 25 at x = 18, exactly
    // where the stem starts.
    fork.cubicTo (12, 27, 24, 27, 24, 19);
    fork.lineTo (24, 7);
    fork.startNewSubPath (18, 25);
    fork.lineTo (18, 31);
    p.stroke (fork, 1.7f);
    juce::Path arcs;
    arcs.startNewSubPath (7, 10);
    arcs.cubicTo (3, 13, 3, 18, 7, 21);
    // This arc mirrors the left one about x = 18.
    arcs.startNewSubPath (29, 10);
    arcs.cubicTo (33, 13, 33, 18, 29, 21);
    p.stroke (arcs, 1.2f, p.atByte (140));
}

void flangerIcon (const IconPen& p, const IconSite&)
{
    p.stroke (buildNotchPath (4), 1.3f, p.atByte (76));
    p.stroke (buildNotchPath (0), 1.7f);
}

void springReverbIcon (const IconPen& p, const IconSite&)
{
    const auto faint = p.atByte (115);
    p.outline (4, 8, 28, 20, 3, 1, faint);
    p.line (7, 11, 7, 25, 1.2f, faint);
    p.line (29, 11, 29, 25, 1.2f, faint);
    for (const auto y : { 13.0f, 23.0f })
    {
        juce::Path spring;
        spring.startNewSubPath (7, y);
        for (int j = 0; j <= 100; ++j)
        {
            const auto s = (float) j / 100.0f;
            // The angle runs through five turns with 20 steps each. The cosine term moves x
            // backwards for part of each turn, which makes loops rather than a plain wave. The
            // coil runs from x = 7.5 to 25.5, and the straight ends join it to the posts at 7 and
            // 29.
            spring.lineTo (9 + 18 * s - 1.5f * std::cos (10 * pi * s), y + 2.5f * std::sin (10 * pi * s));
        }
        spring.lineTo (29, y);
        p.stroke (spring, 1.2f);
    }
}

void diodeIcon (const IconPen& p, const IconSite&)
{
    // The triangle's tip at (24, 18) touches the bar and is where the right lead begins.
    p.stroke (polyline ({ { 13, 10 }, { 24, 18 }, { 13, 26 } }, true), 1.6f);
    p.line (24, 10, 24, 26, 1.6f);
    p.line (5, 18, 13, 18, 1.6f);
    p.line (24, 18, 31, 18, 1.6f);
}

void chorusIcon (const IconPen& p, const IconSite&)
{
    juce::Path back, front;
    back.startNewSubPath (5, 14);
    back.cubicTo (10, 14, 11, 26, 17, 26);
    back.cubicTo (23, 26, 24, 14, 31, 14);
    front.startNewSubPath (5, 22);
    front.cubicTo (10, 22, 11, 10, 17, 10);
    front.cubicTo (23, 10, 24, 22, 31, 22);
    // The two curves mirror each other about y = 18; the back one is fainter, thinner and drawn
    // first so the front one passes over it.
    p.stroke (back, 1.6f, p.c.withMultipliedAlpha (0.45f));
    p.stroke (front, 2.1f);
}

void roomReverbIcon (const IconPen& p, const IconSite&)
{
    // Floor, walls and rear edge go into one path that is stroked once, so edges they share are
    // not painted twice.
    auto room = polyline ({ { 5, 23 }, { 14, 29 }, { 31, 23 }, { 22, 17 } }, true);
    room.addPath (polyline ({ { 5, 23 }, { 5, 13 }, { 22, 7 }, { 31, 13 }, { 31, 23 } }));
    room.addPath (polyline ({ { 22, 7 }, { 22, 17 } }));
    p.stroke (room, 1.35f, p.atByte (217));
    p.dot (16, 19, 4, 4, p.c);
}

void frequencyShifterIcon (const IconPen& p, const IconSite&)
{
    juce::Path spectrum;
    spectrum.startNewSubPath (5, 21);
    const float tops[] = { 15, 7, 12 };
    for (int i = 0; i < 3; ++i)
    {
        // Each peak is 26 / 3 = 8.67 wide, so the first runs from 5 to 13.67 with its top at 9.33.
        const auto x = 5.0f + 26.0f / 3.0f * (float) i, w = 26.0f / 3.0f;
        spectrum.cubicTo (x + w * 0.3f, 21, x + w * 0.35f, tops[i], x + w * 0.5f, tops[i]);
        spectrum.cubicTo (x + w * 0.65f, tops[i], x + w * 0.7f, 21, x + w, 21);
    }
    // A copy is closed for the fill; the original stays open, so its stroke has no line along the
    // base.
    auto area = spectrum;
    area.closeSubPath();
    p.fill (area, p.c.withMultipliedAlpha (0.18f));
    p.stroke (spectrum, 1.8f);
    auto arrow = polyline ({ { 6, 28 }, { 30, 28 } });
    arrow.addPath (polyline ({ { 9.5f, 24.5f }, { 6, 28 }, { 9.5f, 31.5f } }));
    arrow.addPath (polyline ({ { 26.5f, 24.5f }, { 30, 28 }, { 26.5f, 31.5f } }));
    p.stroke (arrow, 1.6f, p.c.withMultipliedAlpha (0.85f));
}

void pitchShifterIcon (const IconPen& p, const IconSite&)
{
    juce::Path head;
    head.addEllipse (5.5f, 21, 11, 7.5f);
    // Rotates the ellipse about its own centre, (11, 24.75), so it tilts in place with its right
    // side raised towards the stem.
    head.applyTransform (juce::AffineTransform::rotation (-0.3f, 11, 24.75f));
    p.fill (head, p.c);
    juce::Path stem;
    stem.startNewSubPath (15.5f, 24);
    stem.lineTo (15.5f, 7.5f);
    stem.cubicTo (17.5f, 11, 22.5f, 10.5f, 22, 16);
    p.stroke (stem, 2);
    auto arrow = polyline ({ { 28, 8.5f }, { 28, 27.5f } });
    arrow.addPath (polyline ({ { 24.5f, 12 }, { 28, 8.5f }, { 31.5f, 12 } }));
    arrow.addPath (polyline ({ { 24.5f, 24 }, { 28, 27.5f }, { 31.5f, 24 } }));
    p.stroke (arrow, 1.6f, p.c.withMultipliedAlpha (0.85f));
}

void pitchRelayIcon (const IconPen& p, const IconSite&)
{
    const float heights[] = { 5, 11, 7, 3 };
    for (int k = 0; k < 4; ++k)
    {
        const auto u = heights[k];
        // The upper bars are centred on y = 12, the lower ones on 24 at 80 % of the height and 10
        // units further right. For height 11 they span 6.5 to 17.5 and 19.6 to 28.4.
        p.rounded (5.0f + 4.0f * (float) k, 12 - u / 2, 2.5f, u, 1, palette::relayInput);
        p.rounded (15.0f + 4.0f * (float) k, 24 - 0.4f * u, 2.5f, 0.8f * u, 1, p.c);
    }
}

void allPassFilterIcon (const IconPen& p, const IconSite&)
{
    p.rect (5, 18, 26, 1, p.atByte (89));
    juce::Path curve;
    curve.startNewSubPath (5, 8);
    // Falls as far below the line at 18 as it started above it, level at both ends.
    curve.cubicTo (15, 8, 21, 28, 31, 28);
    p.stroke (curve, 1.6f);
}

void graphicEqIcon (const IconPen& p, const IconSite&)
{
    p.rect (4, 18, 28, 1, p.atByte (71));
    juce::Path curve;
    curve.startNewSubPath (4, 18);
    curve.cubicTo (8, 18, 8, 10, 13, 10);
    curve.cubicTo (19, 10, 20, 24, 25, 24);
    curve.cubicTo (28, 24, 28, 18, 32, 18);
    p.stroke (curve, 1.6f);
    // The dots are centred on (13, 10) and (25, 24), the joints where the curve is level and
    // turns.
    p.dot (11, 8, 4, 4, p.c);
    p.dot (23, 22, 4, 4, p.c);
}

void limiterIcon (const IconPen& p, const IconSite&)
{
    p.rect (4, 12, 28, 1, p.atByte (76));
    juce::Path curve;
    curve.startNewSubPath (5, 28);
    curve.lineTo (19, 14);
    // The control point (21, 12) is where the 45-degree slope would meet the ceiling, so the knee
    // joins both without a kink.
    curve.quadraticTo (21, 12, 24, 12);
    curve.lineTo (32, 12);
    p.stroke (curve, 1.8f);
}

void imagerIcon (const IconPen& p, const IconSite&)
{
    p.rect (18, 8, 1, 20, p.atByte (76));
    juce::Path curve;
    curve.startNewSubPath (4, 27);
    curve.cubicTo (15, 27, 16, 25, 20, 16);
    curve.cubicTo (23, 9, 26, 9, 32, 9);
    p.stroke (curve, 1.8f);
}

void brevoIcon (const IconPen& p, const IconSite&)
{
    p.rect (5, 18, 26, 1, p.atByte (82));
    juce::Path curve;
    curve.startNewSubPath (5, 24);
    // Rises from 24 to 12, mirrored through (18, 18).
    curve.cubicTo (15, 24, 21, 12, 31, 12);
    p.stroke (curve, 1.6f);
}

void hallReverbIcon (const IconPen& p, const IconSite&)
{
    p.rect (4, 28, 29, 1, p.atByte (76));
    juce::Path curve;
    curve.startNewSubPath (4, 25);
    curve.cubicTo (12, 25, 16, 22, 23, 10);
    // Leaves the peak at (23, 10) in a new direction, so the tip stays sharp; the fall takes 10
    // units against 19 for the rise.
    curve.cubicTo (26, 15, 29, 21, 33, 23);
    p.stroke (curve, 1.7f);
}
} // namespace icons
} // namespace nodewharf::ui
