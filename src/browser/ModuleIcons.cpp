/*
 * Draws small pictograms from fixed vector coordinates laid out around the middle of a 36-unit
 * square. The painters in the icons namespace share one signature, a pen and a site, so a caller
 * can treat them alike; motifs with variants, such as a keyboard, pad grid or fader bank, come
 * from helpers in the unnamed namespace. Order of calls is depth: later shapes cover earlier ones.
 * randomIcon and vintageScopeIcon change the transform or clip region of the shared context, and
 * do so under a scoped save. The functions after that namespace build a waveform, a notch curve
 * and a magnifier.
 */
#include "browser/ModuleIcons.h"

#include "browser/IconPainters.h"
#include "faces/FaceDrawingKit.h"
#include "faces/model/WavePaths.h"
#include "kit/painting/EditorPalette.h"

#include <cmath>

namespace nodewharf::ui
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
const juce::Colour& textColour = palette::brightText;
const juce::Colour& darkFill = palette::controlBase;

// Draws a keyboard 26 wide and 19 high with its top edge at d. midiIcon passes 9, filling y 9 to
// 28; midiOutIcon passes 4, which ends the board at 23 and leaves room for an arrow below.
void keyboard (const IconPen& p, float d)
{
    p.rounded (5, d, 26, 19, 2, p.c.withMultipliedAlpha (0.12f));
    p.outline (5, d, 26, 19, 2, 1.3f, p.c);
    for (const auto x : { 10.0f, 15.0f, 21.0f, 26.0f })
        p.rect (x, d + 1, 1, 17, p.c);
    // Three black keys for four dividers: the one at 21 gets none, and that gap makes the row read
    // as piano keys.
    for (const auto x : { 9.0f, 14.2f, 24.6f })
        p.rounded (x, d, 2.8f, 10, 0.6f, p.c);
}

void responseBaseline (const IconPen& p)
{
    p.rect (5, 27, 26, 1, p.c.withMultipliedAlpha (0.2f));
}

// Lays out count pads in a centred grid, two columns for 4 and otherwise four. The row count is an
// integer division, so count has to be a multiple of the column count or the last row is left out
// of the vertical centring.
void padGrid (const IconPen& p, int count)
{
    const auto columns = count == 4 ? 2 : 4;
    const auto pitch = count == 4 ? 12.0f : 7.5f;
    // The last pad has no gap of 2 after it, hence the subtraction before halving. For 16 pads the
    // grid is 4 * 7.5 - 2 = 28 wide and starts at 18 - 14 = 4.
    const auto hx = 18.0f - ((float) columns * pitch - 2.0f) / 2.0f;
    const auto hy = 18.0f - ((float) (count / columns) * pitch - 2.0f) / 2.0f;
    // One pad stands out, at index count / 3: 1 of 4 is top right, 2 of 8 the third in the top
    // row, 5 of 16 the second in the second row.
    for (int i = 0; i < count; ++i)
        p.rounded (hx + (float) (i % columns) * pitch, hy + (float) (i / columns) * pitch, pitch - 2,
                   pitch - 2, 1, p.at (i == count / 3 ? 0.9f : 0.4f));
}

void roundMeter (const IconPen& p)
{
    p.dot (5, 6, 26, 26, p.c.withMultipliedAlpha (0.08f));
    p.ring (5, 6, 26, 26, 1.3f, p.c.withMultipliedAlpha (0.65f));
    p.ring (7, 8, 22, 22, 0.8f, p.c.withMultipliedAlpha (0.35f));
    for (int e = 0; e <= 16; ++e)
    {
        // Angles run clockwise from straight up, so x adds the sine and y subtracts the cosine.
        // The 17 ticks span 1.65 pi, from -148.5 to 148.5 degrees, which leaves a gap at the
        // bottom; e = 8 points straight up.
        const auto a = ((float) e / 16.0f - 0.5f) * 1.65f * pi;
        const auto major = e % 4 == 0;
        const auto inner = major ? 8.5f : 9.5f;
        p.line (18 + inner * std::sin (a), 19 - inner * std::cos (a), 18 + 11.5f * std::sin (a),
                19 - 11.5f * std::cos (a), major ? 1.1f : 0.8f, p.at (major ? 0.9f : 0.5f));
    }
    juce::Path flower;
    for (int i = 0; i < 80; ++i)
    {
        const auto t = 2.0f * pi * (float) i / 80.0f;
        // The cosine completes ten periods per turn, giving ten lobes with radii between 5.05 and
        // 5.75. The 80 points leave 8 for a lobe, so more lobes would need more points.
        const auto r = 5.4f + 0.35f * std::cos (10.0f * t);
        const juce::Point<float> point (18 + r * std::sin (t), 19 - r * std::cos (t));
        if (i == 0)
            flower.startNewSubPath (point);
        else
            flower.lineTo (point);
    }
    // The loop ends one step short of a full turn; closing the path adds the last edge without a
    // duplicate point.
    flower.closeSubPath();
    p.fill (flower, p.atByte (38));
    p.stroke (flower, 1.3f);
    p.ring (14.5f, 15.5f, 7, 7, 0.8f, p.atByte (115));
    p.outline (16, 3, 4, 9, 1, 1, p.atByte (191));
    p.line (18, 5, 18, 10, 1.2f);
}

// Two level columns and an arrow out to the right. j counts from the bottom, so y falls from 26 to
// 10; four segments are lit in the first column and three in the second.
void meters (const IconPen& p)
{
    for (int column = 0; column < 2; ++column)
        for (int j = 0; j < 5; ++j)
            p.rounded (column == 0 ? 6.0f : 13.0f, 26.0f - 4.0f * (float) j, 4.5f, 2.8f, 0.6f,
                       p.at (j < (column == 0 ? 4 : 3) ? 0.9f : 0.15f));
    auto arrow = polyline ({ { 23, 18 }, { 31, 18 } });
    arrow.addPath (polyline ({ { 27, 14 }, { 31, 18 }, { 27, 22 } }));
    p.stroke (arrow, 1.5f);
}

// A needle instrument with its pivot at (18, 25). Arc, ticks, needle and hub are placed from that
// point, so they have to be moved together.
void panelMeter (const IconPen& p)
{
    p.rounded (5, 8, 26, 21, 3, p.c.withMultipliedAlpha (0.1f));
    p.outline (5, 8, 26, 21, 3, 1.1f, p.c.withMultipliedAlpha (0.65f));
    juce::Path arc;
    // JUCE measures arc angles in radians clockwise from the top, the same convention as the sine
    // and cosine of the ticks below, so ticks at -0.8 and 0.8 fall just inside the arc's ends.
    arc.addCentredArc (18, 25, 10, 10, 0, -1.0f, 1.0f, true);
    p.stroke (arc, 0.8f, p.at (0.4f));
    for (const auto a : { -0.8f, 0.0f, 0.8f })
        p.line (18 + 8 * std::sin (a), 25 - 8 * std::cos (a), 18 + 10 * std::sin (a), 25 - 10 * std::cos (a),
                0.8f, p.at (0.4f));
    p.line (18, 25, 23, 14, 1.5f);
    p.dot (16.5f, 23.5f, 3, 3, p.c);
}

void mixerPicture (const IconPen& p)
{
    juce::Path inputs;
    inputs.startNewSubPath (5, 10);
    inputs.quadraticTo (12, 10, 16, 16);
    inputs.startNewSubPath (5, 26);
    inputs.quadraticTo (12, 26, 16, 20);
    p.stroke (inputs, 1.5f, p.at (0.65f));
    p.ring (15, 12, 12, 12, 1.3f, p.c);
    p.line (18, 18, 24, 18, 1.3f);
    p.line (21, 15, 21, 21, 1.3f);
    p.line (27, 18, 32, 18, 1.4f);
}

// Stereo replaces the single track of a fader by two, 1.4 to either side of its centre. The cap is
// 4.4 wide, so it spans both and, drawn after them, hides the part beneath.
void faders (const IconPen& p, bool stereo)
{
    const float xs[] = { 7.5f, 14.5f, 21.5f, 28.5f }, caps[] = { 13, 21, 16, 10 };
    for (int i = 0; i < 4; ++i)
    {
        if (stereo)
        {
            p.line (xs[i] - 1.4f, 7, xs[i] - 1.4f, 29, 0.8f, p.atByte (89));
            p.line (xs[i] + 1.4f, 7, xs[i] + 1.4f, 29, 0.8f, p.atByte (89));
        }
        else
            p.line (xs[i], 7, xs[i], 29, 1, p.atByte (89));
        p.rounded (xs[i] - 2.2f, caps[i], 4.4f, 3.5f, 1, p.c);
    }
}

// The drums share the two ovals. The snare adds three slanted lines and returns early, so the foot
// below belongs to the other drum.
void drum (const IconPen& p, bool snare)
{
    p.ring (6, 7, 24, 22, 1.5f, p.c);
    p.ring (10, 11, 16, 14, 1, p.c.withMultipliedAlpha (0.5f));
    if (snare)
    {
        p.line (13, 12, 15, 24, 1);
        p.line (17, 12, 19, 24, 1);
        p.line (21, 12, 23, 24, 1);
        return;
    }
    p.line (18, 23, 18, 31, 1.5f, p.c.withMultipliedAlpha (0.5f));
    p.line (14, 31, 22, 31, 1.5f, p.c.withMultipliedAlpha (0.5f));
}

// Fills an ellipse tilted about its own centre, so (cx, cy) stays the middle at any angle and
// callers can place stems from it. With y pointing down, a negative angle lifts the right-hand
// end.
void noteHead (const IconPen& p, float cx, float cy, float w, float h, float angle)
{
    juce::Path head;
    head.addEllipse (cx - w / 2, cy - h / 2, w, h);
    head.applyTransform (juce::AffineTransform::rotation (angle, cx, cy));
    p.fill (head, p.c);
}

void gateButtons (const IconPen& p)
{
    for (int i = 0; i < 4; ++i)
    {
        const auto colour = i == 1 ? p.c : p.atByte (89);
        p.rounded (3.0f + 8.0f * (float) i, 10, 6, 10, 1.5f, colour);
        p.rect (6.0f + 8.0f * (float) i, 23, 1, 4, colour);
    }
}

// Three bells climbing to the right. A bell is 14 wide but the step is 7, so the next one starts
// below the peak of the one before; the strength grows from 0.55 to 0.95 towards the front.
void grains (const IconPen& p)
{
    for (int i = 0; i < 3; ++i)
    {
        const auto x = 7.0f * (float) i + 3.0f, y = 25.0f - 2.5f * (float) i;
        juce::Path bell;
        bell.startNewSubPath (x, y);
        bell.cubicTo (x + 4, y, x + 4, y - 12, x + 7, y - 12);
        bell.cubicTo (x + 10, y - 12, x + 10, y, x + 14, y);
        p.stroke (bell, 1.5f, p.at (0.55f + 0.2f * (float) i));
    }
}

// Draws a return path: down from (fromX, lineY), back along loopY and up to an arrow tip 2 below
// the line at arrowX. The corners take 4 at either end, so fromX must exceed arrowX by more than
// 8, and loopY must lie below lineY. ironFilterIcon leaves at (30, 14), follows y 27 from x 26 to
// 10 and ends at (6, 16).
void feedbackLoop (const IconPen& p, float fromX, float lineY, float loopY, float arrowX)
{
    juce::Path loop;
    loop.startNewSubPath (fromX, lineY);
    loop.quadraticTo (fromX, loopY, fromX - 4, loopY);
    loop.lineTo (arrowX + 4, loopY);
    loop.quadraticTo (arrowX, loopY, arrowX, lineY + 2);
    loop.startNewSubPath (arrowX - 2.5f, lineY + 4.5f);
    loop.lineTo (arrowX, lineY + 2);
    loop.lineTo (arrowX + 2.5f, lineY + 4.5f);
    p.stroke (loop, 1.4f, p.at (0.65f));
}

} // namespace

namespace icons
{
void midiIcon (const IconPen& p, const IconSite&)
{
    keyboard (p, 9);
}

void midiOutIcon (const IconPen& p, const IconSite&)
{
    keyboard (p, 4);
    auto arrow = polyline ({ { 9, 29 }, { 27, 29 } });
    arrow.addPath (polyline ({ { 23, 25 }, { 27, 29 }, { 23, 33 } }));
    p.stroke (arrow, 1.6f);
}

void filterIcon (const IconPen& p, const IconSite&)
{
    responseBaseline (p);
    juce::Path curve;
    curve.startNewSubPath (5, 15);
    curve.lineTo (13, 15);
    curve.cubicTo (17, 15, 16, 8, 20, 8);
    curve.cubicTo (24, 8, 23, 27, 31, 27);
    p.stroke (curve, 1.7f);
}

void padsIcon (const IconPen& p, const IconSite&)
{
    padGrid (p, 16);
}

void pads4Icon (const IconPen& p, const IconSite&)
{
    padGrid (p, 4);
}

void pads8Icon (const IconPen& p, const IconSite&)
{
    padGrid (p, 8);
}

void pinSequencer4030Icon (const IconPen& p, const IconSite&)
{
    p.outline (4, 6, 28, 24, 2, 1, p.c.withMultipliedAlpha (0.3f));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
        {
            const auto x = 8.0f + 4.0f * (float) c, y = 11.0f + 5.0f * (float) r;
            // Filled pins lie on diagonals, two per row and 8 of the 24. x and y are centres, so
            // both sizes subtract their own radius.
            if ((r + c) % 3 == 0)
                p.dot (x - 1.3f, y - 1.3f, 2.6f, 2.6f, p.c);
            else
                p.ring (x - 1, y - 1, 2, 2, 0.6f, p.atByte (82));
        }
}

void bk2107Icon (const IconPen& p, const IconSite&)
{
    roundMeter (p);
}

void outputIcon (const IconPen& p, const IconSite&)
{
    meters (p);
}

void vcaIcon (const IconPen& p, const IconSite&)
{
    p.stroke (polyline ({ { 8, 9 }, { 8, 27 }, { 28, 18 } }, true), 1.5f);
    p.line (4, 18, 8, 18, 1.4f, p.c.withMultipliedAlpha (0.6f));
    p.line (28, 18, 32, 18, 1.4f, p.c.withMultipliedAlpha (0.6f));
    p.line (17, 25, 17, 31, 1.3f, p.c.withMultipliedAlpha (0.6f));
    p.dot (15.5f, 29.5f, 3, 3, p.c.withMultipliedAlpha (0.6f));
}

void mixerIcon (const IconPen& p, const IconSite&)
{
    mixerPicture (p);
}

void samplePlayerIcon (const IconPen& p, const IconSite&)
{
    p.outline (5, 7, 26, 22, 2, 1, p.c.withMultipliedAlpha (0.5f));
    // Bars grow both ways from y 17. The last spans only 15.5 to 18.5, which leaves the corner
    // below it free for the triangle that starts at 21.
    const float heights[] = { 5, 10, 14, 9, 6, 3 };
    for (int i = 0; i < 6; ++i)
        p.rounded (8.0f + 3.0f * (float) i, 17 - heights[i] / 2, 1.5f, heights[i], 0.7f,
                   p.at (i < 4 ? 0.9f : 0.45f));
    p.fill (polyline ({ { 24, 21 }, { 24, 27 }, { 29, 24 } }, true), p.c);
}

void quadPeakFilterIcon (const IconPen& p, const IconSite&)
{
    responseBaseline (p);
    juce::Path curve;
    curve.startNewSubPath (5, 27);
    const float tops[] = { 13, 8, 11, 16 };
    for (int i = 0; i < 4; ++i)
    {
        // Peaks are 6.5 apart, so four fill x 5 to 31. They begin and end at y 27, which lets the
        // next one continue the path.
        const auto x = 5.0f + 6.5f * (float) i;
        curve.cubicTo (x + 2.5f, 27, x + 2.5f, tops[i], x + 3.25f, tops[i]);
        curve.cubicTo (x + 4, tops[i], x + 4, 27, x + 6.5f, 27);
    }
    p.stroke (curve, 1.5f);
}

void combResonatorIcon (const IconPen& p, const IconSite&)
{
    responseBaseline (p);
    juce::Path curve;
    curve.startNewSubPath (5, 10);
    for (int i = 0; i < 5; ++i)
    {
        // Five notches, 5.2 apart, with tips at x + 2.6. The control points stay at the top and
        // close to the tip, which keeps the shoulders flat and the dips narrow.
        const auto x = 5.0f + 5.2f * (float) i;
        curve.quadraticTo (x + 2.4f, 10, x + 2.6f, 27);
        curve.quadraticTo (x + 2.8f, 10, x + 5.2f, 10);
    }
    p.stroke (curve, 1.5f);
}

void randomIcon (const IconPen& p, const IconSite&)
{
    // The rotation acts on the shared graphics context, so it has to be undone on return or later
    // drawing would be tilted too. Frame and pips turn together about (18, 18).
    const juce::Graphics::ScopedSaveState state (p.g);
    p.g.addTransform (juce::AffineTransform::rotation (-0.16f, 18, 18));
    p.outline (9, 9, 18, 18, 3, 1.5f, p.c);
    for (const auto pip : { juce::Point<float> (13, 13), { 13, 23 }, { 23, 13 }, { 23, 23 }, { 18, 18 } })
        p.dot (pip.x - 1.2f, pip.y - 1.2f, 2.4f, 2.4f, p.c);
}

void envelopeFollowerIcon (const IconPen& p, const IconSite&)
{
    juce::Path signal, envelope;
    for (int i = 0; i <= 64; ++i)
    {
        const auto t = (float) i / 64.0f;
        // The attack is a quarter sine up to t = 0.2, the decay a squared ramp to 0 at t = 1. Both
        // give 1 at 0.2, so there is no jump; at t = 0.6 the decay is (0.4 / 0.8) squared, 0.25.
        const auto e = t < 0.2f ? std::sin (t * pi / 2 / 0.2f) : std::pow ((1 - t) / 0.8f, 2.0f);
        // The signal is three sine cycles scaled by the same e, so it stays under the envelope and
        // meets it where the sine is 1. The highest point is 20 - 11 = 9.
        const juce::Point<float> s (5 + 26 * t, 20 - 11 * e * std::sin (6 * pi * t)),
            v (5 + 26 * t, 20 - 11 * e);
        if (i == 0)
        {
            signal.startNewSubPath (s);
            envelope.startNewSubPath (v);
        }
        else
        {
            signal.lineTo (s);
            envelope.lineTo (v);
        }
    }
    p.stroke (signal, 1, p.at (0.45f));
    p.stroke (envelope, 1.7f);
}

void slopePairIcon (const IconPen& p, const IconSite&)
{
    juce::Path back, front;
    back.startNewSubPath (5, 27);
    back.lineTo (15, 27);
    back.quadraticTo (18, 15, 23, 13);
    back.lineTo (31, 27);
    p.stroke (back, 1.5f, p.at (0.45f));
    front.startNewSubPath (5, 23);
    front.lineTo (12, 9);
    front.quadraticTo (15, 10, 20, 23);
    front.lineTo (31, 23);
    p.stroke (front, 1.5f);
}

void ironFilterIcon (const IconPen& p, const IconSite&)
{
    p.outline (9, 9, 7, 10, 1.5f, 1.4f, p.c);
    p.outline (20, 9, 7, 10, 1.5f, 1.4f, p.c);
    p.line (4, 14, 9, 14, 1.4f);
    p.line (16, 14, 20, 14, 1.4f);
    p.line (27, 14, 32, 14, 1.4f);
    feedbackLoop (p, 30, 14, 27, 6);
}

void quadMixerIcon (const IconPen& p, const IconSite&)
{
    faders (p, false);
}

void stereoQuadMixerIcon (const IconPen& p, const IconSite&)
{
    faders (p, true);
}

void cvMixerIcon (const IconPen& p, const IconSite&)
{
    p.stroke (polyline ({ { 25, 9 }, { 14, 9 }, { 22, 18 }, { 14, 27 }, { 25, 27 } }), 1.7f);
    const auto faint = p.c.withMultipliedAlpha (0.65f);
    p.line (5, 12, 10, 12, 1.2f, faint);
    p.line (7.5f, 9.5f, 7.5f, 14.5f, 1.2f, faint);
    p.line (5, 24, 10, 24, 1.2f, faint);
    p.line (26, 18, 31, 18, 1.3f, faint);
}

void xyMixerIcon (const IconPen& p, const IconSite&)
{
    p.outline (6, 6, 24, 24, 2, 1, p.c.withMultipliedAlpha (0.4f));
    p.line (18, 7, 18, 29, 1, p.c.withMultipliedAlpha (0.18f));
    p.line (7, 18, 29, 18, 1, p.c.withMultipliedAlpha (0.18f));
    for (const auto x : { 8.5f, 27.5f })
        for (const auto y : { 8.5f, 27.5f })
            p.dot (x - 1, y - 1, 2, 2, p.atByte (153));
    p.ring (20.5f, 10.5f, 7, 7, 0.8f, p.c.withMultipliedAlpha (0.3f));
    p.dot (22, 12, 4, 4, p.c);
}

void trioAg203Icon (const IconPen& p, const IconSite&)
{
    p.ring (6, 10, 19, 19, 1.1f, p.c.withMultipliedAlpha (0.65f));
    for (int i = 0; i < 5; ++i)
    {
        const auto a = -0.75f * pi + 0.375f * pi * (float) i;
        p.line (15.5f + 7 * std::sin (a), 19.5f - 7 * std::cos (a), 15.5f + 8.5f * std::sin (a),
                19.5f - 8.5f * std::cos (a), 0.9f, p.c.withMultipliedAlpha (0.65f));
    }
    p.line (15.5f, 19.5f, 20, 15, 1.6f);
    p.dot (14.1f, 18.1f, 2.8f, 2.8f, p.c);
    for (int i = 0; i < 3; ++i)
        p.rounded (28, 10.0f + 7.0f * (float) i, 3, 4, 0.8f, p.c);
}

void krohnHite3550Icon (const IconPen& p, const IconSite&)
{
    p.stroke (polyline ({ { 5, 23 }, { 15, 10 }, { 21, 10 }, { 31, 23 } }), 1.6f);
    p.ring (8, 25, 6, 6, 1, p.at (0.6f));
    p.ring (22, 25, 6, 6, 1, p.at (0.6f));
    p.line (11, 28, 9.5f, 26.5f, 1, p.at (0.6f));
    p.line (25, 28, 26.5f, 26.5f, 1, p.at (0.6f));
}

void vintageScopeIcon (const IconPen& p, const IconSite&)
{
    // Drawn before the clip is set, because the rim spans 6 to 30 and the clipped circle 7 to 29,
    // which would cut it away.
    p.ring (6, 6, 24, 24, 1.4f, p.c.withMultipliedAlpha (0.6f));
    // Undoes the clip on return; without it, later drawing in the same context would be cut to
    // this circle.
    const juce::Graphics::ScopedSaveState state (p.g);
    juce::Path clip;
    clip.addEllipse (7, 7, 22, 22);
    p.g.reduceClipRegion (clip);
    p.line (18, 7, 18, 29, 1, p.c.withMultipliedAlpha (0.18f));
    p.line (7, 18, 29, 18, 1, p.c.withMultipliedAlpha (0.18f));
    p.stroke (iconWave ({ 7, 11, 22, 14 }), 1.5f);
}

void bk1405Icon (const IconPen& p, const IconSite&)
{
    panelMeter (p);
}

void slewIcon (const IconPen& p, const IconSite&)
{
    // The same rise twice: the faint line jumps at x 13, while the strong one leaves there and
    // arrives at 26.
    p.stroke (polyline ({ { 5, 27 }, { 13, 27 }, { 13, 9 }, { 31, 9 } }), 1.5f, p.at (0.35f));
    p.stroke (polyline ({ { 5, 27 }, { 13, 27 }, { 26, 9 }, { 31, 9 } }), 1.5f);
}

void visualizerIcon (const IconPen& p, const IconSite&)
{
    p.outline (3, 7, 30, 22, 3, 1, p.c);
    for (int k = 0; k < 3; ++k)
        p.stroke (iconWave ({ 5, 10.0f + 5.0f * (float) k, 26, 6 }, 0, k == 2 ? 2 : 1), 1, p.at (0.9f));
}

// Three notes rising by 6 per step of 10, joined by a beam with the same slope of 0.6. The beam
// reaches from 9.45 to 30.95, half a stem width beyond the outer stems at 10.2 and 30.2, and
// covers the stem tops. Changes to spacing, rise or stem offset have to be carried over to its
// corners.
void arpeggiatorIcon (const IconPen& p, const IconSite&)
{
    for (int k = 0; k < 3; ++k)
    {
        const auto x = 7.5f + 10.0f * (float) k, y = 28.0f - 6.0f * (float) k;
        noteHead (p, x, y, 6.4f, 4.4f, -0.35f);
        p.line (x + 2.7f, y, x + 2.7f, 18.5f - 6.0f * (float) k, 1.5f);
    }
    p.fill (polyline ({ { 9.45f, 17 }, { 30.95f, 4.1f }, { 30.95f, 7.2f }, { 9.45f, 20.1f } }, true), p.c);
}

void kickIcon (const IconPen& p, const IconSite&)
{
    drum (p, false);
}

void snareIcon (const IconPen& p, const IconSite&)
{
    drum (p, true);
}

void tinwareIcon (const IconPen& p, const IconSite&)
{
    juce::Path cymbal;
    cymbal.startNewSubPath (4, 17);
    cymbal.cubicTo (10, 15, 13, 9, 18, 9);
    cymbal.cubicTo (23, 9, 26, 15, 32, 17);
    cymbal.cubicTo (24, 18.5f, 12, 18.5f, 4, 17);
    cymbal.closeSubPath();
    p.fill (cymbal, p.c.withMultipliedAlpha (0.12f));
    p.stroke (cymbal, 1.6f);
    juce::Path lens;
    lens.startNewSubPath (5, 23);
    lens.quadraticTo (18, 17, 31, 23);
    lens.quadraticTo (18, 31, 5, 23);
    p.stroke (lens, 1.4f, p.at (0.75f));
    auto stand = polyline ({ { 18, 6 }, { 18, 9 } });
    stand.addPath (polyline ({ { 18, 26 }, { 18, 29 } }));
    stand.addPath (polyline ({ { 12, 32 }, { 18, 29 }, { 24, 32 } }));
    p.stroke (stand, 1.4f, p.at (0.75f));
}

void quantizerIcon (const IconPen& p, const IconSite&)
{
    p.outline (5, 15, 26, 16, 1.5f, 1.4f, p.c);
    // Four dividers make five keys of 5.2; the black keys below reuse these positions but leave
    // out 20.6.
    for (int i = 1; i <= 4; ++i)
        p.line (5 + 5.2f * (float) i, 15, 5 + 5.2f * (float) i, 31, 1);
    for (const auto x : { 10.2f, 15.4f, 25.8f })
        p.rounded (x - 1.6f, 15, 3.2f, 9, 0.6f, p.c);
    {
        auto arrow = polyline ({ { 18, 4 }, { 18, 11 } });
        arrow.addPath (polyline ({ { 14.5f, 7.5f }, { 18, 11 }, { 21.5f, 7.5f } }));
        p.stroke (arrow, 1.6f);
    }
}

void clockUtilityIcon (const IconPen& p, const IconSite&)
{
    p.ring (7, 7, 22, 22, 1.5f, p.c);
    p.line (18, 18, 18, 10, 1.5f);
    p.line (18, 18, 24, 22, 1.5f);
}

void logicComparatorIcon (const IconPen& p, const IconSite&)
{
    juce::Path gate;
    gate.startNewSubPath (10, 8);
    gate.lineTo (18, 8);
    // With both control points at x 34 the curve bulges only to (18 + 3 * 34 + 3 * 34 + 18) / 8 =
    // 30, so the output lead starting at 29 meets its edge.
    gate.cubicTo (34, 8, 34, 28, 18, 28);
    gate.lineTo (10, 28);
    gate.closeSubPath();
    p.stroke (gate, 1.5f);
    p.line (4, 13, 10, 13, 1);
    p.line (4, 23, 10, 23, 1);
    p.line (29, 18, 34, 18, 1);
}

// The level changes at x 13 and 23, exactly where the pulses in the lower trace end, and dots mark
// the start of the three levels. Moving a step means moving its pulse as well.
void sampleHoldIcon (const IconPen& p, const IconSite&)
{
    p.stroke (polyline ({ { 5, 11 }, { 13, 11 }, { 13, 22 }, { 23, 22 }, { 23, 15 }, { 31, 15 } }), 1.7f);
    for (const auto point : { juce::Point<float> (5, 11), { 13, 22 }, { 23, 15 } })
        p.dot (point.x - 1.8f, point.y - 1.8f, 3.6f, 3.6f, p.c);
    p.stroke (polyline ({ { 5, 31 },
                          { 11, 31 },
                          { 11, 27 },
                          { 13, 27 },
                          { 13, 31 },
                          { 21, 31 },
                          { 21, 27 },
                          { 23, 27 },
                          { 23, 31 },
                          { 31, 31 } }),
              1.1f, p.at (0.5f));
}

void sequentialSwitchIcon (const IconPen& p, const IconSite&)
{
    for (int i = 0; i < 4; ++i)
        p.dot (6.0f + 7.0f * (float) i, 7, 3, 3, p.c);
    p.line (18, 28, 14, 11, 1.5f);
    p.dot (16.5f, 27, 3, 3, p.c);
}

void midiRangeIcon (const IconPen& p, const IconSite&)
{
    p.stroke (polyline ({ { 7, 7 }, { 4, 7 }, { 4, 30 }, { 7, 30 } }), 1.5f);
    p.stroke (polyline ({ { 29, 7 }, { 32, 7 }, { 32, 30 }, { 29, 30 } }), 1.5f);
    p.rounded (8, 12, 20, 17, 1.5f, p.c.withMultipliedAlpha (0.1f));
    p.outline (8, 12, 20, 17, 1.5f, 1.2f, p.c);
    for (const auto x : { 12.0f, 16.0f, 20.0f, 24.0f })
        p.line (x, 13, x, 28, 0.9f, p.c.withMultipliedAlpha (0.65f));
    for (const auto x : { 12.0f, 16.0f, 24.0f })
        p.rounded (x - 1.2f, 12, 2.4f, 8.5f, 0.6f, p.c);
}

void randomNotesIcon (const IconPen& p, const IconSite&)
{
    const float xs[] = { 6.5f, 15.5f, 24.5f }, ys[] = { 25.5f, 19.5f, 28.5f };
    for (int i = 0; i < 3; ++i)
    {
        noteHead (p, xs[i], ys[i], 5, 3.4f, -0.3f);
        p.line (xs[i] + 2.1f, ys[i] - 0.3f, xs[i] + 2.1f, ys[i] - 11.0f, 1.5f);
    }
    p.ring (22, 4, 10, 10, 1.4f, p.c);
    p.stroke (polyline ({ { 27, 6.5f }, { 27, 9 }, { 29.5f, 10.5f } }), 1.3f);
}

void midiTransposeIcon (const IconPen& p, const IconSite&)
{
    p.dot (7, 24, 7, 5, p.c);
    p.dot (22, 8, 7, 5, p.c);
    p.line (14, 26, 14, 13, 1.5f);
    p.line (29, 10, 29, 3, 1.5f);
    p.line (16, 21, 23, 14, 1.5f);
    p.stroke (polyline ({ { 18, 14 }, { 23, 14 }, { 23, 19 } }), 1.5f);
}

void geigerCounterIcon (const IconPen& p, const IconSite&)
{
    p.stroke (polyline ({ { 12, 9 }, { 12, 4 }, { 24, 4 }, { 24, 9 } }), 1.4f, p.at (0.65f));
    p.outline (6, 9, 24, 23, 3, 1.4f, p.c.withMultipliedAlpha (0.65f));
    juce::Path arc;
    arc.addCentredArc (18, 24, 9, 9, 0, -1.0f, 1.0f, true);
    p.stroke (arc, 1, p.at (0.45f));
    for (const auto a : { -0.8f, 0.0f, 0.8f })
        p.line (18 + 7.5f * std::sin (a), 24 - 7.5f * std::cos (a), 18 + 9.5f * std::sin (a),
                24 - 9.5f * std::cos (a), 1, p.at (0.45f));
    p.line (18, 24, 21.5f, 16.5f, 1.5f);
    p.dot (16.8f, 22.8f, 2.4f, 2.4f, p.c);
    p.ring (10.5f, 26.5f, 3, 3, 1.1f, p.c.withMultipliedAlpha (0.65f));
    p.line (21, 27, 25, 27, 1, p.at (0.65f));
    p.line (21, 29.5f, 25, 29.5f, 1, p.at (0.65f));
}

void sidechainInputIcon (const IconPen& p, const IconSite&)
{
    p.rounded (18, 5, 10, 13, 2, p.c.withMultipliedAlpha (0.1f));
    p.outline (18, 5, 10, 13, 2, 1.3f, p.c.withMultipliedAlpha (0.55f));
    p.stroke (
        polyline ({ { 4, 11.5f }, { 7, 11.5f }, { 9, 8.5f }, { 12, 14.5f }, { 14, 11.5f }, { 18, 11.5f } }),
        1.4f, p.at (0.55f));
    p.line (28, 11.5f, 32, 11.5f, 1.4f, p.at (0.55f));
    {
        auto lower = polyline ({ { 4, 27 }, { 7, 27 }, { 9, 23 }, { 12, 31 }, { 14, 27 }, { 20, 27 } });
        // The curve and line go on from the open end at (20, 27), so they have to come before the
        // arrowhead, whose sub-path moves the current point.
        lower.quadraticTo (23, 27, 23, 24);
        lower.lineTo (23, 19);
        lower.addPath (polyline ({ { 20, 22 }, { 23, 19 }, { 26, 22 } }));
        p.stroke (lower, 1.7f);
    }
}

void clapperIcon (const IconPen& p, const IconSite&)
{
    juce::Path hand;
    hand.addRoundedRectangle (4, 6, 16, 20, 5);
    hand.addRoundedRectangle (1, 14, 6, 4, 2);
    // Shrinks and tilts about (12, 16), then shifts that pivot to (15, 21). The steps apply in the
    // order written, so the shift is neither scaled nor rotated.
    const auto front =
        juce::AffineTransform::scale (0.78f, 0.78f, 12, 16).rotated (-0.32f, 12, 16).translated (3, 5);
    // Copied before hand itself is transformed, since back gets the same transform plus an offset;
    // a later copy would be transformed twice.
    auto back = hand;
    back.applyTransform (front.translated (6, -3));
    p.fill (back, p.c.withMultipliedAlpha (0.09f));
    p.stroke (back, 1.3f, p.at (0.55f));
    hand.applyTransform (front);
    // The opaque panel colour goes down first to blot out the back hand's lines, which would show
    // through the faint tint that follows.
    p.fill (hand, palette::sidePanelBackground);
    p.fill (hand, p.c.withMultipliedAlpha (0.12f));
    p.stroke (hand, 1.5f);
    p.line (27, 6, 29, 3, 1.4f);
    p.line (30, 10, 33, 9, 1.4f);
}

void gateButtonsIcon (const IconPen& p, const IconSite&)
{
    gateButtons (p);
}

void granularOscillatorIcon (const IconPen& p, const IconSite&)
{
    grains (p);
}

void wavetableOscillatorIcon (const IconPen& p, const IconSite&)
{
    paintWavetableIcon (p.g, { 3, 3, 30, 30 }, p.c);
}

void textIcon (const IconPen& p, const IconSite&)
{
    p.outline (7, 4, 22, 28, 3, 1.5f, p.c);
    p.line (12, 12, 24, 12, 1.5f);
    p.line (12, 18, 24, 18, 1.5f);
    p.line (12, 24, 20, 24, 1.5f);
}

void feedbackDelayIcon (const IconPen& p, const IconSite&)
{
    p.outline (13, 8, 10, 10, 2, 1.5f, p.c);
    p.line (5, 13, 13, 13, 1.5f);
    juce::Path loop;
    loop.startNewSubPath (23, 13);
    loop.lineTo (27, 13);
    loop.quadraticTo (31, 13, 31, 20);
    loop.quadraticTo (31, 27, 24, 27);
    loop.lineTo (12, 27);
    loop.quadraticTo (6, 27, 6, 21);
    loop.lineTo (6, 17);
    loop.addPath (polyline ({ { 3.5f, 19.5f }, { 6, 17 }, { 8.5f, 19.5f } }));
    p.stroke (loop, 1.5f, p.at (0.85f));
}

void signalMathIcon (const IconPen& p, const IconSite&)
{
    p.line (9, 9, 27, 27, 1.9f);
    p.line (27, 9, 9, 27, 1.9f);
}

void rectifierIcon (const IconPen& p, const IconSite&)
{
    // A quadratic reaches halfway towards its control point: between ends at 24 and a control at 5
    // the humps peak at y 14.5.
    juce::Path humps;
    humps.startNewSubPath (4, 24);
    humps.quadraticTo (10, 5, 17, 24);
    humps.quadraticTo (24, 5, 32, 24);
    p.stroke (humps, 1.6f);
}

void ladderFilterIcon (const IconPen& p, const IconSite&)
{
    p.line (4, 12, 32, 12, 1.4f);
    for (int i = 0; i < 4; ++i)
        p.rounded (6.0f + 7.0f * (float) i, 8, 4, 8, 1, p.c);
    feedbackLoop (p, 31, 12, 26, 5);
}

void complexOscillatorIcon (const IconPen& p, const IconSite&)
{
    p.stroke (iconWave ({ 4, 7, 28, 22 }), 1, p.at (0.28f));
    p.stroke (buildComplexOscillatorWavePath ({ 4, 7, 28, 22 }, 0.7f, 0.0f, 0.15f), 1.5f);
}

void wakeFilterIcon (const IconPen& p, const IconSite&)
{
    juce::Path low, band, high;
    // low and high mirror each other about x 18 and band is symmetrical about it, so a change on
    // one side needs its counterpart.
    low.startNewSubPath (4, 11);
    low.lineTo (12, 11);
    low.quadraticTo (20, 11, 32, 26);
    band.startNewSubPath (4, 26);
    band.quadraticTo (14, 7, 18, 7);
    band.quadraticTo (22, 7, 32, 26);
    high.startNewSubPath (4, 26);
    high.quadraticTo (16, 11, 24, 11);
    high.lineTo (32, 11);
    p.stroke (low, 1.4f);
    p.stroke (band, 1.4f, p.at (0.73f));
    p.stroke (high, 1.4f, p.at (0.48f));
}

void tiltIcon (const IconPen& p, const IconSite&)
{
    juce::Path phone, button;
    phone.addRoundedRectangle (6, 9, 24, 14, 3);
    button.startNewSubPath (26, 14);
    button.lineTo (26, 18);
    // Phone and button are built level and turned by one transform about the body's centre, so the
    // button keeps its place. The line beneath stays level and shows the tilt.
    const auto turn = juce::AffineTransform::rotation (-0.48f, 18, 16);
    phone.applyTransform (turn);
    button.applyTransform (turn);
    p.stroke (phone, 1.8f);
    p.stroke (button, 1.5f, p.at (0.8f));
    p.line (5, 30, 31, 30, 1.5f, p.at (0.55f));
}

void motionIcon (const IconPen& p, const IconSite&)
{
    p.outline (11, 5, 14, 26, 3, 1.8f, p.c);
    p.line (16, 9, 20, 9, 1.5f, p.at (0.8f));
    juce::Path arrows;
    arrows.startNewSubPath (7, 11);
    arrows.quadraticTo (3, 18, 7, 25);
    arrows.addPath (polyline ({ { 4.5f, 23.5f }, { 7, 25 }, { 7.5f, 22 } }));
    arrows.startNewSubPath (29, 11);
    arrows.quadraticTo (33, 18, 29, 25);
    arrows.addPath (polyline ({ { 28.5f, 14 }, { 29, 11 }, { 31.5f, 12.5f } }));
    p.stroke (arrows, 1.5f, p.at (0.72f));
}

void bouncePadIcon (const IconPen& p, const IconSite&)
{
    p.outline (5, 5, 26, 26, 3, 1.5f, p.at (0.75f));
    p.stroke (polyline ({ { 9, 25 }, { 16, 9 }, { 22, 16 } }), 1.5f);
    p.ring (21.5f, 16, 6, 6, 1.5f, p.c);
}

void cvShaperIcon (const IconPen& p, const IconSite&)
{
    // The dots are centred on the two bends, (13, 26) and (23, 10), and have to move with them.
    p.stroke (polyline ({ { 6, 28 }, { 13, 26 }, { 23, 10 }, { 30, 8 } }), 1.5f);
    p.dot (11, 24, 4, 4, p.c);
    p.dot (21, 8, 4, 4, p.c);
}

void plainIcon (const IconPen& p, const IconSite&)
{
    p.outline (8, 8, 20, 20, 3, 1.5f, p.c);
    p.dot (15.5f, 15.5f, 5, 5, p.c);
}

// Unlike the painters above, it reads its site, passing the position on together with a dark
// colour besides the pen's.
void hostIcon (const IconPen& p, const IconSite& site)
{
    paintHostIcon (p.g, { site.x, site.y }, p.c, darkFill);
}
} // namespace icons

// Builds an LFO wave with the other parameters pinned, so icon waves vary in area, shape, cycle
// count and phase alone.
juce::Path iconWave (juce::Rectangle<float> area, int shape, int cycles, float phase)
{
    return buildLfoWavePath (area, shape, cycles, 0.5f, phase, 1.0f, 0.42f, 0.0f, 1.0f);
}

// A notch takes 8 units, from v - 4 to v + 4, with its tip at v; offset 0 puts the two at 5 to 13
// and 19 to 27. The path runs left to right without doubling back for offsets from -1 to 5, where
// the shoulders stay between 4 and 32.
juce::Path buildNotchPath (float offset)
{
    juce::Path path;
    path.startNewSubPath (4, 10);
    for (const auto v : { offset + 9.0f, offset + 23.0f })
    {
        path.lineTo (v - 4, 10);
        path.cubicTo (v - 1.5f, 10, v - 2, 26, v, 26);
        path.cubicTo (v + 2, 26, v + 1.5f, 10, v + 4, 10);
    }
    path.lineTo (32, 10);
    return path;
}

void drawSearchGlyph (juce::Graphics& g, juce::Point<float> centre)
{
    juce::Path glyph;
    glyph.addEllipse (centre.x - 6, centre.y - 6, 9, 9);
    // The lens centre lies 1.5 up and left of centre and its radius is 4.5, so its rim at 45
    // degrees is at -1.5 + 4.5 * 0.7071 = 1.68, where the handle starts.
    glyph.startNewSubPath (centre.x + 1.68f, centre.y + 1.68f);
    glyph.lineTo (centre.x + 5.5f, centre.y + 5.5f);
    g.setColour (palette::dimText);
    g.strokePath (glyph,
                  juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace nodewharf::ui
