#pragma once

#include "faces/KindFace.h"

#include <array>

namespace nodewharf
{
// The Visualizer's face: its display of the traces of inputs A to F and the coloured dots over its input
// sockets, in the colours its traces take. Panel units; message thread.

/** What the Visualizer's display keeps between frames, one per module, owned by the canvas's face caches:
    the frame drawn last and the stroke outlines made from it, remade only when the frame or what it is
    drawn with changed. */
struct VisualizerState
{
    static constexpr int inputs = 6, points = 128;

    std::array<juce::Path, inputs> tracePaths, softStrokes, lineStrokes;
    std::array<float, inputs * points> lastFrame {};
    juce::Rectangle<float> paintedBounds;
    float paintedGain = -1.0f, paintedScale = -1.0f, paintedGlow = -1.0f;
    int paintedMode = -1, paintedMask = 0;
    bool paintedLive = false;
};

namespace visualizerFaces
{
extern const KindFace visualizer;
} // namespace visualizerFaces

/** The opaque colour of input `input` (0 for "A" .. 5 for "F") in palette `palette` (0 "Default", 1 "Prism",
    2 "Ember", 3 "Ice"; others are limited to that range). */
juce::Colour getVisualizerInputColour (int input, int palette);

/** The display in `bounds` for the module's mode, from the snapshot's traces of the inputs in
    `patchedMask` (bits 0 to 5); `state` null paints with a temporary state. `detail` is the physical pixel
    scale; `labelMode` 1 descriptive, 2 hardware. */
void paintVisualizer (juce::Graphics& g, juce::Rectangle<float> bounds, const ModuleRecord& module,
                      const ModuleDisplaySnapshot& snapshot, bool live, int patchedMask,
                      VisualizerState* state, float detail, int labelMode);

/** The text asking for a signal, centred on `centre`. */
void paintVisualizerHint (juce::Graphics& g, juce::Point<float> centre, int labelMode);

/** A dot of each input's colour over its socket; nothing for a minimized module. */
void paintVisualizerInputDots (juce::Graphics& g, const ModuleRecord& module);
} // namespace nodewharf
