#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf::ui
{
/** Small round things drawn many times alike (jacks, knob bodies) below one device pixel per unit, where each
    is a few pixels across and its dozen edge-table fills cost far more than its pixels: drawn once per look,
    device scale and quarter-pixel phase into a picture, then copied onto whole device pixels. The centre moves
    by at most an eighth of a device pixel. Message thread (each thread keeps its own pictures).

    Draws the thing centred at `centre` (in `g`'s units, reaching at most `radius` from it) through `paint`,
    which is given a context and the centre to draw at, and returns true; false, drawing nothing, where the
    picture would not come out as drawn directly: another renderer than JUCE's software one, a transform that
    rotates, shears, stretches or is at one device pixel per unit or more. `look` tells apart everything else
    `paint` depends on; each `paint` type keeps pictures of its own. */
template <typename Paint>
bool drawPhasePicture (juce::Graphics& g, juce::Point<float> centre, float radius, juce::uint64 look,
                       const Paint& paint);

/** A shape of one colour drawn many times alike (a knob's track) below one device pixel per unit: the coverage
    of its fill is kept per look, device scale and quarter-pixel phase and blended with `g`'s colour as the
    fill blends it, which gives that fill's pixels at the nearest phase whatever the colour. `shape` adds the
    shape, centred at the point it is given, to a path. True when drawn; false, drawing nothing, where a
    picture would not be drawn, or the fill is not a colour or the clip not a list of rectangles. */
template <typename Shape>
bool fillPhaseMask (juce::Graphics& g, juce::Point<float> centre, float radius, juce::uint64 look,
                    const Shape& shape);

/** The bits of `value`, for looks that hold a size or a scale exactly. */
juce::uint32 floatBits (float value);

/** Pictures and masks kept now on this thread. */
size_t phasePicturesKept();

namespace detail
{
using PaintPicture = void (*) (const void* paint, juce::Graphics& g, juce::Point<float> centre);
bool drawPhasePicture (juce::Graphics& g, juce::Point<float> centre, float radius, juce::uint64 look,
                       PaintPicture call, const void* paint);
using AddShape = void (*) (const void* shape, juce::Path& path, juce::Point<float> centre);
bool fillPhaseMask (juce::Graphics& g, juce::Point<float> centre, float radius, juce::uint64 look,
                    AddShape call, const void* shape);
} // namespace detail

template <typename Paint>
bool drawPhasePicture (juce::Graphics& g, juce::Point<float> centre, float radius, juce::uint64 look,
                       const Paint& paint)
{
    return detail::drawPhasePicture (
        g, centre, radius, look,
        [] (const void* p, juce::Graphics& pg, juce::Point<float> c)
        { (*static_cast<const Paint*> (p)) (pg, c); },
        &paint);
}

template <typename Shape>
bool fillPhaseMask (juce::Graphics& g, juce::Point<float> centre, float radius, juce::uint64 look,
                    const Shape& shape)
{
    return detail::fillPhaseMask (
        g, centre, radius, look,
        [] (const void* s, juce::Path& path, juce::Point<float> c)
        { (*static_cast<const Shape*> (s)) (path, c); },
        &shape);
}
} // namespace nodewharf::ui
