#pragma once

#include <juce_graphics/juce_graphics.h>

/** How much of a drawing is worth its cost at the scale it is drawn at. Below `detailScale` device pixels per
    unit (a zoom of a quarter, a canvas fitted round a large patch at an eighth) a unit is a small fraction of
    a pixel: a caption of 13 units is two or three pixels of grey, a knob's shadow, its 0.8-unit rim or a
    cable's highlight a tenth of a pixel. There the painters leave out what cannot be seen, or draw it
    plainly; at and above it they draw everything, so a face at 40 % and larger looks as it always did.
    Message thread. */
namespace nodewharf::ui::levelOfDetail
{
/** Device pixels per unit below which fine detail is left out. */
constexpr float detailScale = 0.35f;
/** Below `detailScale`, text shorter than this many device pixels is left out: it would not be read. */
constexpr float smallestReadableTextPixels = 4.0f;

/** Device pixels per unit of `g`, whose transform holds the zoom and the display's scale. */
inline float deviceScaleOf (const juce::Graphics& g)
{
    return g.getInternalContext().getPhysicalPixelScaleFactor();
}

/** Fine detail (shadows, rims, highlights) is drawn. */
inline bool showsFineDetail (const juce::Graphics& g)
{
    return deviceScaleOf (g) >= detailScale;
}

/** Text of `fontHeight` units is drawn. */
inline bool showsText (const juce::Graphics& g, float fontHeight)
{
    const auto scale = deviceScaleOf (g);
    return scale >= detailScale || fontHeight * scale >= smallestReadableTextPixels;
}
} // namespace nodewharf::ui::levelOfDetail
