#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf::ui
{
/** `PixelARGB::blend` of each of `width` source pixels onto the destination's, four at a time where SSE2 is
    at hand, with JUCE's arithmetic: blending an opaque pixel gives that pixel and an empty one leaves what is
    there, so every pixel of the run is blended alike. */
void blendRun (juce::PixelARGB* destination, const juce::PixelARGB* source, int width) noexcept;
} // namespace nodewharf::ui
