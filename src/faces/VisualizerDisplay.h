#pragma once

#include "faces/KindFace.h"
#include "faces/VisualizerSettings.h"
#include "faces/VisualizerState.h"

namespace nodewharf
{
// The Visualizer's face: its display of inputs A to F in ten modes and the coloured dots over its input
// sockets, in the colours its traces take. Panel units; message thread.

namespace visualizerFaces
{
extern const KindFace visualizer;
} // namespace visualizerFaces

/** The entry the canvas paints through. With `cache` (render quality 0) the display is drawn in economy;
    then modes Aurora and after on a high-density display are drawn 1:1 into the image `cache` holds, which
    all Visualizers of a canvas share. `labelMode` 1 descriptive, 2 hardware. */
void paintVisualizerFace (juce::Graphics& g, juce::Rectangle<float> bounds, const ModuleRecord& module,
                          const ModuleDisplaySnapshot& snapshot, bool live, int patchedMask,
                          VisualizerState* state, juce::Image* cache, int labelMode);

/** The display in `bounds` for the module's mode, from the snapshot's traces of the inputs in
    `patchedMask` (bits 0 to 5); `state` null paints with a temporary state and caches nothing. `economy`
    draws fewer layers and particles and no soft strokes, nebula, trails or sprites. */
void paintVisualizer (juce::Graphics& g, juce::Rectangle<float> bounds, const ModuleRecord& module,
                      const ModuleDisplaySnapshot& snapshot, bool live, int patchedMask,
                      VisualizerState* state, bool economy, int labelMode);

/** The text asking for a signal, centred on `centre`, in the words of label mode `labelMode`. */
void paintVisualizerHint (juce::Graphics& g, juce::Point<float> centre, int labelMode);

/** A dot of each input's colour over its socket; nothing for a minimized module. */
void paintVisualizerInputDots (juce::Graphics& g, const ModuleRecord& module);

/** The soft white disc (48 x 48 ARGB) the dot matrix glows with, made once for all Visualizers. */
const juce::Image& getVisualizerGlowImage();
} // namespace nodewharf
