#pragma once

#include "editor/painting/SoftwareRendererState.h"

#include <optional>

namespace nodewharf::ui
{
/** Fills glyphs' edge tables into one drawing state of JUCE's software renderer, each placed at (`x`, `y`) in
    device pixels, as `state.fillEdgeTable (table, x, y)` does, pixel for pixel. JUCE copies the table for each
    glyph drawn (two allocations), walks it once to move it, once more to thicken a bright colour, then
    subtracts the clip from its bounds as a list (allocating again) before filling it. A glyph that lies wholly
    inside one rectangle of the clip needs none of that: here its lines are moved, thickened and filled in one
    walk of the shared table, with the clip, colour and pixels looked at once for all the glyphs. Other clips,
    fills and pixel formats take JUCE's way. Made for the state as it is: make another once its clip or fill
    changes or another state takes its place at the top of the stack. */
class GlyphFiller
{
public:
    explicit GlyphFiller (SoftwareRendererState& state);

    void fill (const juce::EdgeTable& table, float x, int y);

private:
    using Filler = juce::RenderingHelpers::EdgeTableFillers::SolidColour<juce::PixelARGB, false>;

    SoftwareRendererState& state;
    /** The clip's rectangles, when every glyph inside one of them can be filled here; else null. */
    const juce::RectangleList<int>* rectangles = nullptr;
    /** JUCE's thickening of the levels, in 256ths. */
    int multiplier = 256;
    std::optional<juce::Image::BitmapData> pixels;
    /** Writes into `pixels`. */
    std::optional<Filler> filler;

    JUCE_DECLARE_NON_COPYABLE (GlyphFiller)
};
} // namespace nodewharf::ui
