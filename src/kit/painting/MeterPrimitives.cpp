/*
 * Draws needle meters and seven-segment characters. A needle meter is split in two: the costly
 * face is rendered once into an image and kept in a process-wide cache of eight slots, while the
 * needle and its cap are drawn over it on each call. Both halves take their geometry from the same
 * helpers, `scaleRadius`, `scaleAngle` and `onScale`, which is what keeps the needle tip aligned
 * with the ticks. The cache is shared, unlocked state, so calls have to stay on one thread.
 */
#include "kit/painting/MeterPrimitives.h"

#include "catalogue/ValueTexts.h"
#include "faces/model/SubdividedLine.h"
#include "kit/painting/MeterPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf::ui
{
namespace
{
using namespace ui::meterPalette;

/** The face is rendered at this many pixels per unit, with this margin around the dial for the bezel. */
constexpr float faceOversampling = 2.0f;
constexpr float faceMargin = 6.0f;
// Must stay below `faceMargin`: the bezel reaches 5 units out of the 6 available, which leaves one
// transparent unit for its smoothed edge. A larger outset would be cut off by the image.
constexpr float bezelOutset = 5.0f;
constexpr float pivotAboveBottom = 13.0f;
/** The scale spans this fraction of a half turn either side of straight up. */
constexpr float scaleHalfSpan = 0.34f;
/** A scale from -90 dB counts in fives of 45 steps, every other in tens of 40. */
constexpr float fineScaleMinimum = -90.0f;
// A scale of -90..0 moves 2 per fine step and gets a label every 10. A scale of -20..20 moves 1
// per coarse step and also gets a label every 10.
constexpr int fineSteps = 45, fineMajorEvery = 5, coarseSteps = 40, coarseMajorEvery = 10;
constexpr float majorTick = 9.0f, minorTick = 4.0f, labelInset = 19.0f, needleInset = 2.0f;
/** The size that `drawFittedLabel` turns into the face's 11.2-unit texts. */
constexpr float faceTextSize = 8.0f;
/** Dimming of an unlit full stop. */
constexpr float unlitDotBrightness = 1.0f / 1.7f;
constexpr float segmentInset = 2.0f;

struct MeterFaceCache
{
    std::array<MeterFaceCacheEntry, meterFaceCacheSize> entries;
    // Counts every fill since the start, not the slots in use; its remainder by the cache size
    // picks the next slot.
    uint64_t filled = 0;
};

MeterFaceCache& faceCache()
{
    static MeterFaceCache cache;
    return cache;
}

juce::Point<float> onScale (juce::Point<float> pivot, float radius, float angle)
{
    // Angles run clockwise from straight up. The cosine is subtracted because y grows downwards.
    return { pivot.x + radius * std::sin (angle), pivot.y - radius * std::cos (angle) };
}

float scaleRadius (float width, float height)
{
    // The first limit leaves 8 units above the arc, since the pivot is already 13 above the
    // bottom. The second keeps the arc's ends about 0.46 of the width from the centre, inside the
    // dial. For 100 x 60 the radius is min (39, 52) = 39.
    return juce::jmin (height - 21.0f, width * 0.52f);
}

float scaleAngle (float position)
{
    // Position 0 gives -0.34 pi (about -61 degrees), 0.5 gives straight up and 1 gives about +61
    // degrees.
    return (position * 2.0f * scaleHalfSpan - scaleHalfSpan) * juce::MathConstants<float>::pi;
}

juce::Image renderFace (const MeterFaceCacheEntry& key)
{
    const auto w = key.width, h = key.height;
    // The image is created cleared, so the area around the rounded bezel stays transparent when it
    // is drawn over other content.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (faceOversampling * (w + 2.0f * faceMargin)),
                       juce::roundToInt (faceOversampling * (h + 2.0f * faceMargin)), true);
    juce::Graphics g (image);
    // Puts the dial's corner at pixel (12, 12). Everything below can then use plain dial units,
    // with the bezel at negative coordinates.
    g.addTransform (juce::AffineTransform::scale (faceOversampling)
                        .translated (faceOversampling * faceMargin, faceOversampling * faceMargin));

    g.setColour (bezel);
    g.fillRoundedRectangle (-bezelOutset, -bezelOutset, w + 2.0f * bezelOutset, h + 2.0f * bezelOutset, 5.0f);
    g.setGradientFill (juce::ColourGradient (dialTop, 0.0f, 0.0f, dialBottom, w, h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);

    const juce::Point<float> pivot (w * 0.5f, h - pivotAboveBottom);
    const auto r = scaleRadius (w, h);
    // An exact comparison: only a minimum of precisely -90 selects the fine scale.
    const bool fine = key.scaleMin == fineScaleMinimum;
    const int steps = fine ? fineSteps : coarseSteps;
    const int majorEvery = fine ? fineMajorEvery : coarseMajorEvery;
    juce::Path arc;
    for (int i = 0; i <= steps; ++i)
    {
        const auto a = scaleAngle ((float) i / (float) steps);
        const auto outer = onScale (pivot, r, a);
        if (i == 0)
            arc.startNewSubPath (outer);
        else
            arc.lineTo (outer);
        const bool major = i % majorEvery == 0;
        g.setColour (scaleInk);
        g.drawLine ({ outer, onScale (pivot, r - (major ? majorTick : minorTick), a) }, 0.8f);
        if (major)
        {
            const auto value = key.scaleMin + (key.scaleMax - key.scaleMin) * (float) i / (float) steps;
            const auto at = onScale (pivot, r - labelInset, a);
            drawFittedLabel (g, formatCompactNumber (value), { at.x - 16.0f, at.y - 6.0f, 32.0f, 12.0f },
                             faceTextSize, scaleInk, juce::Justification::centred, juce::Font::plain);
        }
    }
    g.setColour (scaleInk);
    g.strokePath (arc, juce::PathStrokeType (0.65f));
    drawFittedLabel (g, key.caption, { 0.0f, h - 35.0f, w, 12.0f }, faceTextSize, captionInk,
                     juce::Justification::centred, juce::Font::bold);
    return image;
}

// The returned reference is good only until its slot is filled again, so use it at once and do not
// keep it.
MeterFaceCacheEntry& faceFor (float w, float h, float scaleMin, float scaleMax, const juce::String& caption,
                              bool styleKey)
{
    auto& cache = faceCache();
    // All key fields must match exactly, so a meter whose size changes by a fraction gets a new
    // face. The validity test skips slots that have never been filled. Nine different faces drawn
    // in turn would miss every time, because each fill evicts the one needed soonest.
    for (auto& entry : cache.entries)
        if (entry.face.isValid() && entry.width == w && entry.height == h && entry.scaleMin == scaleMin
            && entry.scaleMax == scaleMax && entry.caption == caption && entry.styleKey == styleKey)
            return entry;

    auto& entry = cache.entries[(size_t) (cache.filled++ % meterFaceCacheSize)];
    // The key goes in first because `renderFace` reads its size, scale and caption from the entry
    // itself.
    entry = { w, h, scaleMin, scaleMax, caption, styleKey, {} };
    entry.face = renderFace (entry);
    return entry;
}
} // namespace

const std::array<MeterFaceCacheEntry, meterFaceCacheSize>& meterFaceCacheEntries()
{
    return faceCache().entries;
}

void drawMeterFaceCached (juce::Graphics& g, juce::Rectangle<float> bounds, float value, float scaleMin,
                          float scaleMax, const juce::String& caption, bool styleKey, juce::Colour needle)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const auto& entry = faceFor (w, h, scaleMin, scaleMax, caption, styleKey);
    if (! g.isClipEmpty())
        g.drawImageTransformed (entry.face, juce::AffineTransform::scale (1.0f / faceOversampling)
                                                .translated (x - faceMargin, y - faceMargin));

    // A scale of zero length rests the needle at its left end instead of dividing by zero. On
    // -90..0 a value of -45 gives 0.5, straight up.
    const auto span = scaleMax - scaleMin;
    const auto position = span != 0.0f ? juce::jlimit (0.0f, 1.0f, (value - scaleMin) / span) : 0.0f;
    // The same pivot as in `renderFace`, moved by the bounds' origin. If the two differ, the
    // needle no longer points at the ticks.
    const juce::Point<float> pivot (x + w * 0.5f, y + h - pivotAboveBottom);
    juce::Path path;
    path.startNewSubPath (pivot);
    addSubdividedLineTo (path, onScale (pivot, scaleRadius (w, h) - needleInset, scaleAngle (position)));
    g.setColour (needle);
    g.strokePath (path, juce::PathStrokeType (1.1f));
    // Drawn after the needle so that the cap covers its foot.
    g.setColour (pivotCap);
    g.fillEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre (pivot));
}

int sevenSegmentMask (juce::juce_wchar character)
{
    static constexpr int digits[] = { 0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f };
    if (character >= '0' && character <= '9')
        return digits[character - '0'];
    // 0x40 is bit 6 alone, the middle bar. Any other character, a space included, gives 0 and so
    // shows seven unlit bars.
    return character == '-' ? 0x40 : 0;
}

void drawSevenSegmentChar (juce::Graphics& g, juce::Rectangle<float> bounds, juce::juce_wchar character,
                           bool lit, juce::Colour colour, float thickness)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const auto t = thickness;
    if (character == '.')
    {
        // Only the colour channels are scaled, to about 0.59; the alpha is kept.
        const auto dim = juce::Colour::fromFloatRGBA (
            colour.getFloatRed() * unlitDotBrightness, colour.getFloatGreen() * unlitDotBrightness,
            colour.getFloatBlue() * unlitDotBrightness, colour.getFloatAlpha());
        g.setColour (lit ? colour : dim);
        g.fillEllipse (x + w * 0.25f, y + h - t, t, t);
        return;
    }

    // Pulls both ends of each bar in by 2 units so that neighbouring bars do not run into each
    // other at the corners.
    const auto m = y + h / 2.0f, e = segmentInset;
    const juce::Line<float> segments[] = {
        { x + e, y, x + w - e, y },         // a
        { x + w, y + e, x + w, m - e },     // b
        { x + w, m + e, x + w, y + h - e }, // c
        { x + e, y + h, x + w - e, y + h }, // d
        { x, m + e, x, y + h - e },         // e
        { x, y + e, x, m - e },             // f
        { x + e, m, x + w - e, m },         // g
    };
    // Bit n switches `segments[n]`, so the order of the array above is tied to the masks. With
    // `lit` false the mask has no effect and every bar takes the unlit colour.
    const auto mask = sevenSegmentMask (character);
    for (int bit = 0; bit < (int) std::size (segments); ++bit)
    {
        g.setColour (lit && (mask & (1 << bit)) != 0 ? colour : unlitSegment);
        g.drawLine (segments[bit], t);
    }
}
} // namespace nodewharf::ui
