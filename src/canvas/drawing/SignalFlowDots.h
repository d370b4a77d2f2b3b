#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace nodewharf
{
// The signal flow overlay's moving dots: one row per cable, travelling from the output end to the input end
// by one dot spacing every 466.67 ms. The cable layer flattens the visible part of each cable and hands its
// path here. Message thread.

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

/** The dot centres along `path` (output end first), `spacing` apart and shifted by `phase` x spacing. */
std::vector<juce::Point<float>> placeFlowDots (const juce::Path& path, float spacing, float phase);

/** The dots of one cable. */
void paintSignalFlowDots (juce::Graphics& g, const juce::Path& path, float spacing, float phase,
                          const FlowDotAppearance& appearance);
} // namespace nodewharf
