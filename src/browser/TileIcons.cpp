/*
 * Paints small vector icons for module tiles, from waveforms and envelopes to sequencer grids and
 * tape reels. The functions in the icons namespace take a pen and a site, turn the site's corner
 * into the offset a drawing needs, and either paint directly or hand over to a helper in the
 * unnamed namespace. The pen supplies the colour and the graphics context, and nothing is kept
 * between calls. Shapes are laid out in fixed units around a centre 18 in from the corner, so they
 * don't adapt to another box size.
 */
#include "browser/IconPainters.h"
#include "faces/EnvelopeFaces.h"
#include "faces/FaceDrawingKit.h"
#include "faces/model/WavePaths.h"
#include "kit/painting/EditorPalette.h"

#include <cmath>

// The tiles' miniatures of the live displays.

namespace nodewharf::ui
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
const juce::Colour& textColour = palette::brightText;
const juce::Colour& darkFill = palette::controlBase;

// Positions in the descriptor's parameter list, so they must follow its order. Index 2 has no
// entry because adsr() passes a fixed 0.4 as the graph's third value.
enum AdsrParam
{
    attack = 0,
    decay = 1,
    release = 3
};

// Rows are 5 high at a pitch of 7, which leaves a gap of 2; the last spans y0 + 25 to y0 + 30.
// Opacity climbs from 0.6 to 0.96, so a fifth row would pass 1.
void simpleOscillatorRows (const IconPen& p, float x0, float y0)
{
    for (int k = 0; k < 4; ++k)
        p.stroke (iconWave ({ x0 + 5, y0 + 4 + 7.0f * (float) k, 26, 5 }, k), 1,
                  p.at (0.6f + 0.12f * (float) k));
}

void advancedLfo (const IconPen& p, float x, float y)
{
    juce::Path curve;
    curve.startNewSubPath (x, y + 14);
    curve.cubicTo (x + 4, y + 14, x + 3, y + 3, x + 8, y + 3);
    curve.cubicTo (x + 15, y + 3, x + 11, y + 19, x + 18, y + 19);
    curve.cubicTo (x + 23, y + 19, x + 22, y + 8, x + 26, y + 8);
    fillUnderCurve (p.g, curve, { x, y, 26, 22 }, y + 11, p.c, 1.6f);
}

void dahd (const IconPen& p, float x, float y)
{
    // The x offsets are fractions of the 26 width: 4.16 is 0.16 of it and 15.08 is 0.58. Flat ends
    // at y + 20 keep the outline on the fill's base line.
    const auto curve = polyline ({ { x, y + 20 },
                                   { x + 4.16f, y + 20 },
                                   { x + 9.36f, y },
                                   { x + 15.08f, y },
                                   { x + 24.44f, y + 20 },
                                   { x + 26, y + 20 } });
    fillUnderCurve (p.g, curve, { x, y, 26, 20 }, y + 20, p.c, 1.7f);
}

void adsr (const IconPen& p, const ModuleDescriptor& descriptor, float x0, float y0)
{
    // A descriptor with fewer parameters yields 0 here instead of an out-of-range read.
    const auto value = [&descriptor] (int index)
    {
        return index < (int) descriptor.parameters.size() ? descriptor.parameters[(size_t) index].defaultValue
                                                          : 0.0f;
    };
    paintAdsrGraph (p.g, { x0 + 5, y0 + 8, 26, 20 }, { value (attack), value (decay), 0.4f, value (release) },
                    p.c, 1.5f, 2.5f, -1.0f, { 0.0f, 0.0f, 0.0f });
}

void stepSequencer (const IconPen& p, float x0, float y0)
{
    // Marker offsets counted downwards: 0 puts the mark at y + 2, the highest place, and 2 puts it
    // at y + 5, still inside the cell of height 8.
    const int levels[] = { 2, 1, 0, 1, 0, 2, 1, 2 };
    for (int i = 0; i < 8; ++i)
    {
        // Four cells to a row: i = 5 gives column 1, row 1, so x0 + 12 and y0 + 20.
        const auto x = x0 + 5 + 7.0f * (float) (i % 4), y = y0 + 8 + 12.0f * (float) (i / 4);
        const auto lit = i == 2;
        p.rounded (x, y, 5, 8, 1, p.at (lit ? 0.38f : 0.08f));
        p.outline (x, y, 5, 8, 1, 0.8f, p.at (lit ? 1.0f : 0.45f));
        p.rounded (x + 1, y + 2 + 1.5f * (float) levels[i], 3, 1, 0.4f, lit ? textColour : p.atByte (204));
    }
}

void patternBuilder (const IconPen& p, float x0, float y0)
{
    const auto x = x0 + 6, zero = y0 + 18;
    p.rect (x, zero - 0.5f, 24, 1, p.c.withMultipliedAlpha (0.4f));
    // Screen y grows downwards, so negative heights rise above the zero line and positive ones
    // hang below it.
    const float heights[] = { -5.4f, 8.4f, -10.8f, 4.2f, -7.8f };
    for (int k = 0; k < 5; ++k)
    {
        const auto h = heights[k];
        // A rectangle needs a positive height, so a rising bar starts at its top: -5.4 begins at
        // zero - 5.4 and is 5.4 tall.
        p.rect (x + 5.0f * (float) k, h < 0 ? zero + h : zero, 3, std::abs (h), p.c);
    }
}

void euclidean (const IconPen& p, float x0, float y0)
{
    const auto cx = x0 + 18, cy = y0 + 18;
    p.ring (cx - 11, cy - 11, 22, 22, 1, p.c.withMultipliedAlpha (0.25f));
    for (int i = 0; i < 8; ++i)
    {
        // Sine for x and negated cosine for y start the steps at twelve o'clock and run clockwise;
        // i = 2 lands at cx + 11, cy.
        const auto a = 2 * pi * (float) i / 8.0f;
        const auto x = cx + 11 * std::sin (a), y = cy - 11 * std::cos (a);
        // Three hits over eight steps, with gaps of 3, 3 and 2.
        const auto hit = i == 0 || i == 3 || i == 6;
        p.dot (x - 1.75f, y - 1.75f, 3.5f, 3.5f, hit ? p.c : darkFill);
        p.ring (x - 1.75f, y - 1.75f, 3.5f, 3.5f, 0.9f, hit ? p.c : p.at (0.45f));
        if (i == 0)
        {
            p.ring (x - 3.25f, y - 3.25f, 6.5f, 6.5f, 0.7f, p.atByte (102));
            p.dot (x - 0.65f, y - 0.65f, 1.3f, 1.3f, textColour);
        }
    }
}

void tapeEcho (const IconPen& p, float x0, float y0)
{
    juce::Path reels;
    for (const auto cx : { x0 + 10, x0 + 26 })
    {
        const auto cy = y0 + 18;
        reels.addEllipse (cx - 7, cy - 7, 14, 14);
        for (int h = 0; h < 3; ++h)
        {
            const auto a = 2 * pi * (float) h / 3.0f;
            reels.addEllipse (cx + 3.4f * std::sin (a) - 1.8f, cy - 3.4f * std::cos (a) - 1.8f, 3.6f, 3.6f);
        }
    }
    // Even-odd filling turns the small circles into holes. They reach 3.4 + 1.8 = 5.2 from the
    // centre, inside the radius of 7, and don't touch each other; an overlap would be filled
    // again.
    reels.setUsingNonZeroWinding (false);
    p.fill (reels, p.c);
}

/** A cassette of the given size, its tape wound 0.29 of the way from the left reel. */
void cassette (const IconPen& p, juce::Rectangle<float> area)
{
    // Only the width sets the body's size: an area 32 wide gives a height of about 20.1, centred
    // in the area.
    const auto body = area.withSizeKeepingCentre (area.getWidth(), area.getWidth() * 151.0f / 240.0f);
    p.rounded (body.getX(), body.getY(), body.getWidth(), body.getHeight(), 2.5f,
               p.c.withMultipliedAlpha (0.15f));
    p.outline (body.getX(), body.getY(), body.getWidth(), body.getHeight(), 2.5f, 1.2f, p.c);
    const auto window = body.reduced (body.getWidth() * 0.18f, body.getHeight() * 0.3f).translated (0, -1.5f);
    p.outline (window.getX(), window.getY(), window.getWidth(), window.getHeight(), 1.5f, 1, p.at (0.7f));
    const auto cy = window.getCentreY();
    // Hubs sit half a window height in from each end, so they keep their distance from the frame
    // when the size changes.
    const auto left = window.getX() + window.getHeight() * 0.5f,
               right = window.getRight() - window.getHeight() * 0.5f;
    p.ring (left - 2.2f, cy - 2.2f, 4.4f, 4.4f, 1.1f, p.c);
    p.ring (right - 2.2f, cy - 2.2f, 4.4f, 4.4f, 1.1f, p.c);
    p.line (body.getX() + body.getWidth() * 0.3f, body.getBottom() - 1.5f,
            body.getRight() - body.getWidth() * 0.3f, body.getBottom() - 1.5f, 1, p.at (0.6f));
}

} // namespace

// The miniatures draw at the tile's coordinates, from the icon box's corner.
namespace icons
{
void simpleOscillatorIcon (const IconPen& p, const IconSite& at)
{
    simpleOscillatorRows (p, at.x, at.y);
}

void oscillatorIcon (const IconPen& p, const IconSite& at)
{
    const juce::Rectangle<float> area { at.x + 4, at.y + 6, 28, 24 };
    fillUnderCurve (p.g, iconWave (area), area, at.y + 18, p.c, 1.6f);
}

void noiseIcon (const IconPen& p, const IconSite& at)
{
    const juce::Rectangle<float> area { at.x + 4, at.y + 6, 28, 24 };
    fillUnderCurve (p.g, buildRandomWavePath (area, 0, 1.0f, 0.0f, 1.0f), area, at.y + 18, p.c, 1.6f);
}

void advancedLfoIcon (const IconPen& p, const IconSite& at)
{
    advancedLfo (p, at.x + 5, at.y + 7);
}

void stepSequencerIcon (const IconPen& p, const IconSite& at)
{
    stepSequencer (p, at.x, at.y);
}

void patternBuilderIcon (const IconPen& p, const IconSite& at)
{
    patternBuilder (p, at.x, at.y);
}

void euclideanIcon (const IconPen& p, const IconSite& at)
{
    euclidean (p, at.x, at.y);
}

void ahdIcon (const IconPen& p, const IconSite& at)
{
    dahd (p, at.x + 5, at.y + 8);
}

void adsrIcon (const IconPen& p, const IconSite& at)
{
    adsr (p, at.descriptor, at.x, at.y);
}

void echoIcon (const IconPen& p, const IconSite& at)
{
    tapeEcho (p, at.x, at.y);
}

void cassetteIcon (const IconPen& p, const IconSite& at)
{
    cassette (p, { at.x + 2, at.y + 2, 32, 32 });
}
} // namespace icons
} // namespace nodewharf::ui
