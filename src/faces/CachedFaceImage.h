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
} // namespace nodewharf
