#pragma once

#include "document/ModuleRecord.h"
#include "faces/VisualizerState.h"

namespace nodewharf
{
/** The canvas timer's step for one Visualizer that is neither bypassed nor minimized, has an input in
    `patchedMask` (bits 0 to 5, A to F) and whose display is on screen: advances the animation phase,
    analyses the patched inputs from the module's analysis rings (modes Spectrum and after) and writes a
    spectrogram column every 32 ms; a held Visualizer changes nothing. `live` is the canvas's display-live
    flag. True when something the display draws changed. Message thread. */
bool updateVisualizerState (VisualizerState& state, const EngineDisplayExchange& exchange,
                            const ModuleRecord& module, int patchedMask, double nowMs, bool live);

/** The spectrogram and the Terrain history start again (a new set of inputs or a restarted stream). */
void restartVisualizerHistory (VisualizerState& state);
} // namespace nodewharf
