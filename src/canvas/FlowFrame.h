#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace nodewharf
{
/** The canvas's layers under the signal-flow dots (background, modules, sockets, cables) kept as one picture
    while the dots are shown: a tick in which only the dots moved draws the picture under their bands instead
    of every module and cable again. Each area whose layers change is marked and drawn into the picture again
    before the picture is shown there. Never made above `maximumPixels` physical pixels nor for a vector
    device: those draw the layers directly. Message thread. */
class FlowFrame
{
public:
    static constexpr int64_t maximumPixels = 3840 * 2160;

    /** The layers of `area` (component pixels) changed. */
    void markChanged (juce::Rectangle<int> area);
    /** Frees the picture; the next paint draws it whole. */
    void drop();

    /** Draws into the picture with `paintLayers` the changed areas within the clip of `g`, then the picture
        into `g`. `bounds` is the canvas's, in component pixels. */
    void paint (juce::Graphics& g, juce::Rectangle<int> bounds,
                const std::function<void (juce::Graphics&)>& paintLayers);

    bool hasPicture() const noexcept { return image.isValid(); }
    /** The areas to be drawn again before the picture shows them. */
    const juce::RectangleList<int>& changedAreas() const noexcept { return changed; }

private:
    juce::Image image;
    juce::Rectangle<int> bounds;
    float scale = 0.0f;
    juce::RectangleList<int> changed;
};
} // namespace nodewharf
