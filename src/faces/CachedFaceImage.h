#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** An image a face draws only when the value it shows changes, kept by the canvas for each module; the value
    starts where no value lies, so the first paint always draws. Message thread. */
struct CachedFaceImage
{
    juce::Image image;
    float cachedValue = -100.0f;
};

/** The side in pixels of the image `makeDisplayImage480` makes. */
constexpr int displayImageSide = 480;

/** A holder of a cleared square ARGB image of `displayImageSide` pixels that shows no value yet. */
inline CachedFaceImage makeDisplayImage480()
{
    return { juce::Image (juce::Image::ARGB, displayImageSide, displayImageSide, true,
                          juce::SoftwareImageType()) };
}
} // namespace nodewharf
