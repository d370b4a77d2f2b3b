#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvel
{
/** Any thread. The embedded Open Sans Regular, made once on first use and kept for the life of the
    process. */
juce::Typeface::Ptr getRegularTypeface();

/** Any thread. The embedded Open Sans Bold, made once on first use and kept for the life of the process. */
juce::Typeface::Ptr getBoldTypeface();

/** Any thread. What a default sans-serif font of `height` and `styleFlags` becomes under the framework's
    look-and-feel: the bold typeface when the style is exactly bold, the regular one otherwise. Fonts built by
    name resolve through JUCE's default look-and-feel instead, so painters without a look-and-feel at hand
    use this to measure and draw with the embedded typefaces. */
juce::Font makeEmbeddedFont (float height, int styleFlags);
} // namespace torvel
