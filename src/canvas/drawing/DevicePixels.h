#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** Device pixels. JUCE draws an image without resampling only when its place's fraction of a pixel,
    truncated, is under 1/8: a place snapped to a device pixel may come out a rounding error short of it
    through a transform, so images meant for whole pixels are nudged forward by this much, less than the
    rounding to the nearest pixel takes back. */
constexpr float wholePixelNudge = 1.0f / 64.0f;

/** Draws `image`, whose pixels `toUser` places on whole device pixels of `g`, without resampling it. */
inline void drawImageOnWholePixels (juce::Graphics& g, const juce::Image& image,
                                    const juce::AffineTransform& toUser)
{
    g.drawImageTransformed (
        image, juce::AffineTransform::translation (wholePixelNudge, wholePixelNudge).followedBy (toUser));
}
} // namespace nodewharf
