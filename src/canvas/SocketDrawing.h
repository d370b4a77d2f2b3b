#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace nodewharf
{
/** A patched socket at `centre` (canvas units) in its own signal's colour with its level glow at
    `levelStep` (0..32), a 25-unit ring in the cable's signal colour when that differs, and a white ring
    around both when `selected`. */
void paintCanvasSocket (juce::Graphics& g, juce::Point<float> centre, juce::uint32 colour, bool selected,
                        std::optional<int32_t> cableSignal, int levelStep);

/** The level glow of a socket: a soft disc 13.4 units across whose strength follows `levelStep` (0..32);
    nothing at step 0. */
void paintSocketLevel (juce::Graphics& g, juce::Point<float> centre, juce::uint32 colour, int levelStep);
} // namespace nodewharf
