#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The Room Reverb's display: its room in oblique projection, scaled from Size, Shape and Height, with two
// reflection paths from the source to the listener and the room's dimensions in metres. Panel units; message
// thread.

/** The room's width, depth and height in metres from its settings. */
juce::Point<float> roomFloorMetres (const ModuleRecord& module);

/** The whole display in `area`. */
void paintRoomReverbFace (juce::Graphics& g, juce::Rectangle<float> area, const ModuleRecord& module);

/** One face of the room, a vertical gradient from `top` at its highest corner to `bottom` at its lowest. */
void fillRoomFace (juce::Graphics& g, juce::Point<float> p1, juce::Point<float> p2, juce::Point<float> p3,
                   juce::Point<float> p4, juce::Colour top, juce::Colour bottom);
} // namespace nodewharf
