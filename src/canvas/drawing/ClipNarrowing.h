#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** Narrows the clip of `g` to the part of it that meets `area` (user units of `g`), so that what is drawn
    there after costs as little as the area is small. JUCE's software renderer sizes each filled path's edge
    table to the clip's bounds and cuts every rectangle the clip lacks out of it, line by line: under the
    many small rectangles of a live frame that is most of a fill's work. The narrowed clip keeps one pixel of
    the clip's last column, since a path reaching past the clip's right edge is cut at that column with a
    level a 256th short; each pixel inside the area then comes out as under the whole clip. Anything drawn
    outside the area after is lost, so the area must hold all of it. Only a software renderer's clip of more
    than one rectangle is narrowed; the caller saves the state first and restores it after. */
void narrowClipTo (juce::Graphics& g, juce::Rectangle<float> area);
} // namespace nodewharf
