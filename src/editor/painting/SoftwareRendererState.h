#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf::ui
{
using SoftwareRendererState = juce::RenderingHelpers::SoftwareRendererSavedState;
using SoftwareRendererStack = juce::RenderingHelpers::SavedStateStack<SoftwareRendererState>;

/** The stack of drawing states of `context` when it is JUCE's software renderer, else null. Its top is the
    state drawing goes through now; it changes when a state is restored. */
SoftwareRendererStack* softwareRendererStack (juce::LowLevelGraphicsContext& context);

/** The rectangles of `state`'s clip when it is a list of them (the renderer's usual clip), else null: an edge
    table, or no clip left. */
const juce::RectangleList<int>* clipRectangles (const SoftwareRendererState& state);

/** Device pixels. JUCE blits an image without resampling only when its place's fraction of a pixel,
    truncated, is under 1/8: a place snapped to a device pixel may come out a rounding error short of it
    through a transform, so images meant for whole pixels are nudged forward by this much, less than the
    rounding to the nearest pixel takes back. */
constexpr float wholePixelNudge = 1.0f / 64.0f;
} // namespace nodewharf::ui
