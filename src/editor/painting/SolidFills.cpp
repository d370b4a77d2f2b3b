/*
 * Writes opaque colour straight into the software renderer's ARGB image, and hands the same fill
 * to `g` when that can't be done. Both fills first ask `directState` for the renderer's current
 * state; null sends them down the `juce::Graphics` route. Direct writes bypass the renderer's
 * clipping, so each fill applies the clip rectangles itself.
 */
#include "editor/painting/SolidFills.h"

#include "editor/painting/SoftwareRendererState.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nodewharf::ui
{
namespace
{
/** The state when its pixels can be set straight, else null. */
SoftwareRendererState* directState (juce::Graphics& g)
{
    auto* stack = softwareRendererStack (g.getInternalContext());
    if (stack == nullptr)
        return nullptr;
    auto& state = **stack;
    // A scaled or rotated transform is refused because callers map to device pixels by adding a
    // whole offset at most.
    if (clipRectangles (state) == nullptr || ! state.transform.isOnlyTranslated
        || state.image.getFormat() != juce::Image::ARGB)
        return nullptr;
    return &state;
}

// A width of 10 takes two stores of four and then two single pixels; zero or less writes nothing.
void setRun (juce::PixelARGB* pixels, int width, juce::PixelARGB colour) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    const auto four = _mm_set1_epi32 ((int) colour.getNativeARGB());
    for (; i + 4 <= width; i += 4)
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (pixels + i), four);
#endif
    for (; i < width; ++i)
        pixels[i] = colour;
}
} // namespace

void fillAllOpaque (juce::Graphics& g, juce::Colour colour)
{
    // A translucent colour has to blend with the pixels beneath, which overwriting would lose.
    auto* state = colour.isOpaque() ? directState (g) : nullptr;
    if (state == nullptr)
    {
        g.fillAll (colour);
        return;
    }
    const juce::Image::BitmapData pixels (state->image, juce::Image::BitmapData::readWrite);
    const auto argb = colour.getPixelARGB();
    for (const auto& rectangle : *clipRectangles (*state))
    {
        // Clip rectangles are already in device pixels, so no offset is added.
        const auto area = rectangle.getIntersection (state->image.getBounds());
        for (auto y = area.getY(); y < area.getBottom(); ++y)
            setRun (reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (area.getX(), y)),
                    area.getWidth(), argb);
    }
}

void fillPixelsOfRow (juce::Graphics& g, const std::vector<int>& xs, int y)
{
    auto* state = directState (g);
    if (state == nullptr || ! state->fillType.isColour() || ! state->fillType.colour.isOpaque())
    {
        for (const auto x : xs)
            g.fillRect (x, y, 1, 1);
        return;
    }
    const auto& clip = *clipRectangles (*state);
    const auto offset = state->transform.offset;
    const auto row = y + offset.y;
    // Checked before the line pointer is taken, as a row outside the image has no memory behind
    // it.
    if (row < 0 || row >= state->image.getHeight())
        return;
    const juce::Image::BitmapData pixels (state->image, juce::Image::BitmapData::readWrite);
    auto* line = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (row));
    const auto argb = state->fillType.colour.getPixelARGB();
    // With offset (10, 5), x = 3 and y = 2 set pixel 13 of row 7.
    for (const auto x : xs)
        if (clip.containsPoint (juce::Point<int> (x + offset.x, row)))
            line[x + offset.x] = argb;
}
} // namespace nodewharf::ui
