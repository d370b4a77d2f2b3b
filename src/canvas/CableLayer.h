#pragma once

#include "canvas/CableDrawing.h"

#include <functional>
#include <vector>

namespace nodewharf
{
/** The patch's cables drawn into an image of the visible area at device resolution. A frame with the same
    area, scale, selected cable and selection costs one draw of the image's drawn pieces; a new hover rectangle redraws only the
    bands around the cables whose opacity it changes. Message thread. */
class CableLayer
{
public:
    /** What the image was drawn with. */
    struct Key
    {
        juce::Rectangle<float> area;
        float scale = 1.0f;
        int highlighted = -1;
        std::set<int32_t> selection;
    };

    /** Draws every cable (or those meeting the list) into a graphics context in canvas units. */
    using DrawCables = std::function<void (juce::Graphics&, const juce::RectangleList<float>*)>;
    /** Whether a cable's opacity differs between the layer's hover rectangle and the new one, and its
        bounds in canvas units. */
    using HoverChange =
        std::function<bool (size_t, const std::optional<juce::Rectangle<float>>&,
                            const std::optional<juce::Rectangle<float>>&, juce::Rectangle<float>&)>;

    static constexpr int maximumPixels = 16777216, maximumFlatPixels = 4194304;

    /** Draws the layer into `g` (in canvas units), redrawing what changed. False, drawing nothing, when the
        area is empty or too large for an image: the caller then draws the cables directly. */
    bool paint (juce::Graphics& g, Key key, const std::optional<juce::Rectangle<float>>& hover,
                size_t cableCount, bool flat, const DrawCables& draw, const HoverChange& hoverChange);

    void drop() { image = {}; }
    bool hasImage() const noexcept { return image.isValid(); }
    int fullRedraws() const noexcept { return fullCount; }
    int bandRedraws() const noexcept { return bandCount; }
    /** The canvas-unit areas the last band redraw covered. */
    const juce::RectangleList<float>& lastBands() const noexcept { return bands; }

private:
    juce::Image image;
    Key drawn;
    std::optional<juce::Rectangle<float>> drawnHover;
    juce::RectangleList<float> bands;
    /** The pieces of the image that hold a drawn pixel, in image pixels. */
    std::vector<juce::Rectangle<int>> runs;
    int fullCount = 0, bandCount = 0;
};
} // namespace nodewharf
