#pragma once

#include "canvas/CableTrace.h"

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace nodewharf
{
// The signal flow overlay's moving dots: one row per cable, travelling from the output end to the input end
// by one dot spacing every 466.67 ms, along the visible pieces of the cable's trace. Message thread.

/** The time a dot takes to travel one spacing. */
constexpr double signalFlowPeriodMs = 466.6666666666667;

/** The overlay's phase 0..1 at `nowMs` for an overlay switched on at `startMs`. */
float signalFlowPhase (double nowMs, double startMs);

/** How a cable's dots look. */
struct FlowDotAppearance
{
    juce::Colour colour;
    /** In canvas units. */
    float diameter = 0.0f;
    float alpha = 1.0f;
};

/** The dots of a cable of `colour` and `thickness` drawn at `opacity` (the selection dims other cables), in a
    cable style of `styleOpacity`, at `zoom`: nearly white, 1 / zoom + 4.8 x thickness wide, at full style
    opacity for a cable at 0.66 or more and at its own opacity times the style's below. */
FlowDotAppearance signalFlowDotAppearance (juce::Colour colour, float thickness, float opacity,
                                           float styleOpacity, float zoom);

/** The dot pictures, one per colour and quarter device pixel of diameter, drawn at device resolution. One
    per canvas. */
class FlowDotCache
{
public:
    /** Canvas units per image pixel: the inverse of the device's pixels per canvas unit. */
    void setScale (float canvasUnitsPerPixel) noexcept { scale = canvasUnitsPerPixel; }
    float getScale() const noexcept { return scale; }

    /** The picture of a dot `diameter` canvas units wide in `colour`, made on first use: a filled circle
        round (4 x diameter / scale) / 4 pixels wide, centred in a square of whole pixels. */
    const juce::Image& getDotImage (juce::uint32 colour, float diameter);
    size_t size() const noexcept { return images.size(); }

private:
    float scale = 1.0f;
    std::map<std::pair<juce::uint32, int>, juce::Image> images;
};

/** Draws the dots of `trace`'s pieces that meet `clip` (canvas units, `g` drawing in canvas units): one every
    spacing from the first plug's end, shifted by `phase` x spacing, each a cached picture; a dot of a piece
    near a module drawn above it is clipped to what the module leaves showing. */
void paintFlowDots (const CableTrace& trace, juce::Graphics& g, juce::Rectangle<float> clip,
                    FlowDotCache& cache, juce::uint32 colour, float diameter, float opacity, float phase);
} // namespace nodewharf
