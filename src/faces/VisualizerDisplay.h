#pragma once

#include "faces/KindFace.h"

namespace nodewharf
{
// The Visualizer's face as far as it is drawn yet: the coloured dots over its input sockets, in the colours
// its traces take. Panel units; message thread.
namespace visualizerFaces
{
extern const KindFace visualizer;
} // namespace visualizerFaces

/** The opaque colour of input `input` (0 for "A" .. 5 for "F") in palette `palette` (0 "Default", 1 "Prism",
    2 "Ember", 3 "Ice"; others are limited to that range). */
juce::Colour getVisualizerInputColour (int input, int palette);

/** A dot of each input's colour over its socket; nothing for a minimized module. */
void paintVisualizerInputDots (juce::Graphics& g, const ModuleRecord& module);
} // namespace nodewharf
