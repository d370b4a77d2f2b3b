/*
 * Computes and draws the dots that move along cables. The clock gives a phase, the cable's style
 * gives colour, size and opacity, and paintFlowDots places cached dot pictures along the trace at
 * that phase. The cache's scale has to be set for the current device before painting, since it
 * decides both the picture's pixel size and how large it is drawn. Dots near occluding modules
 * take a slower path with their own clip.
 */
#include "canvas/drawing/SignalFlowDots.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
/** Cables drawn at least this opaque show their dots at the style's full opacity. */
constexpr float fullDotOpacity = 0.66f;
constexpr float towardsWhite = 0.92f;
/** Sizes are kept in quarter pixels. */
constexpr float quarters = 4.0f;

int sizeCode (float diameter, float scale)
{
    // A dot 5 units wide at 0.5 units per pixel is 10 pixels, code 40. The minimum of 1 keeps the
    // image from having no pixels.
    return std::max (1, (int) std::lround (quarters * diameter / scale));
}

void drawDot (juce::Graphics& g, const juce::Image& image, juce::Point<float> topLeft, float scale)
{
    g.drawImageTransformed (image, juce::AffineTransform::scale (scale).translated (topLeft));
}
} // namespace

float signalFlowPhase (double nowMs, double startMs)
{
    const double phase = std::fmod ((nowMs - startMs) / signalFlowPeriodMs, 1.0);
    // fmod keeps the sign of its first argument, so a time before the start gives a negative
    // remainder: -0.25 becomes 0.75.
    return (float) (phase < 0.0 ? phase + 1.0 : phase);
}

FlowDotAppearance signalFlowDotAppearance (juce::Colour colour, float thickness, float opacity,
                                           float styleOpacity, float zoom)
{
    FlowDotAppearance dots;
    dots.colour = colour.interpolatedWith (juce::Colours::white, towardsWhite);
    // The first term is one screen pixel at any zoom. At zoom 2 and thickness 2.5 the dot is 0.5 +
    // 12 = 12.5 units wide.
    dots.diameter = 1.0f / std::max (zoom, 0.001f) + 4.8f * thickness;
    dots.alpha = std::min ((opacity >= fullDotOpacity ? 1.0f : opacity) * styleOpacity, 1.0f);
    return dots;
}

const juce::Image& FlowDotCache::getDotImage (juce::uint32 colour, float diameter)
{
    const auto code = sizeCode (diameter, scale);
    // The key holds the size in pixels, so a change of scale picks other pictures and leaves the
    // old ones valid. Map references survive later insertions.
    auto& image = images[{ colour, code }];
    if (! image.isValid())
    {
        // Rounded up to whole pixels: code 41 is a circle 10.25 pixels wide in an image of 11.
        const auto side = (int) std::ceil ((float) code / quarters);
        image = juce::Image (juce::Image::ARGB, side, side, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.setColour (juce::Colour (colour));
        const auto dot = (float) code / quarters;
        g.fillEllipse (
            juce::Rectangle<float> (dot, dot).withCentre ({ (float) side / 2.0f, (float) side / 2.0f }));
    }
    return image;
}

void paintFlowDots (const CableTrace& trace, juce::Graphics& g, juce::Rectangle<float> clip,
                    FlowDotCache& cache, juce::uint32 colour, float diameter, float opacity, float phase)
{
    // Written as a negation so that NaN is rejected too; a spacing of zero would keep the loop
    // below from advancing.
    if (! (trace.spacing > 0.0f))
        return;
    const auto& image = cache.getDotImage (colour, diameter);
    const auto scale = cache.getScale();
    const auto drawn = (float) image.getWidth() * scale;
    const auto half = drawn / 2.0f;
    const auto reach = clip.expanded (scale + trace.widthMargin);

    g.setOpacity (opacity);
    for (const auto& piece : trace.pieces)
    {
        if (! piece.bounds.intersects (clip))
            continue;
        const auto& segment = trace.segments[(size_t) piece.segment];
        const auto [from, to] = clipSegmentRange (segment, piece.t0, piece.t1, reach);
        if (! (to > from))
            continue;
        const auto q = phase * trace.spacing + trace.endMargin - segment.start;
        // Starts at the first dot at or after `from`, measured along this segment. With spacing
        // 20, phase 0.5, end margin 4 and segment start 30, q is -16, so from 0 the first dot lies
        // at 4. Excluding `to` leaves a dot on that boundary to a piece starting there.
        for (auto r = std::ceil ((from - q) / trace.spacing) * trace.spacing + q; r < to; r += trace.spacing)
        {
            const auto topLeft = segment.pointAt (r) - juce::Point<float> (half, half);
            const auto area = juce::Rectangle<float> (topLeft.x, topLeft.y, drawn, drawn).expanded (scale);
            // A confined trace clips every dot of an occluded piece; otherwise an occluder's
            // bounds must touch the dot, grown by one pixel.
            const auto meetsOccluder =
                piece.occluded
                && (trace.confine.has_value()
                    || std::any_of (trace.occluders.begin(), trace.occluders.end(),
                                    [&area] (const TraceOccluder& o) { return o.bounds.intersects (area); }));
            if (! meetsOccluder)
            {
                drawDot (g, image, topLeft, scale);
                continue;
            }
            juce::Graphics::ScopedSaveState saved (g);
            juce::Path box;
            box.addRectangle (area);
            g.reduceClipRegion (box);
            if (g.isClipEmpty())
                continue;
            if (trace.confine)
                g.reduceClipRegion (trace.confine->outline);
            // Successive clips intersect, so what remains is the area common to the dot's box and
            // the outlines applied.
            for (const auto& occluder : trace.occluders)
            {
                if (g.isClipEmpty())
                    break;
                if (occluder.bounds.intersects (area))
                    g.reduceClipRegion (occluder.outline);
            }
            if (! g.isClipEmpty())
                drawDot (g, image, topLeft, scale);
        }
    }
}
} // namespace nodewharf
