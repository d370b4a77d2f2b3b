#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace nodewharf
{
// The modules sized by an element count: the mixers by channels, the Sequential Switch and the Passive Mixer
// by inputs, Gate Buttons by buttons and the pads by pads, with the resize corner the canvas drags. Panel
// units; pure; any thread.

/** The module's current count; 0 for a kind that is not resizable. */
int getResizeCount (const ModuleRecord& module);

/** The counts a kind may take, in increasing order; empty for the others. */
const std::vector<int>& getAllowedCounts (Kind kind);

/** The panel size for a count: the count's width at the kind's design height, or for the pads the whole
    size of the pads kind with that many pads. */
juce::Point<float> getPanelSizeForCount (Kind kind, int count);

/** The count whose bottom-right corner lies nearest to the point (module-local panel units); on equal
    distances the current count wins, then the smaller count. */
int countForResizeDrag (const ModuleRecord& module, juce::Point<float> point);

/** "3 channels", "6 inputs", "1 button", "4 × 2"; empty for a kind that is not resizable. Allocates. */
juce::String describeElementCount (Kind kind, int count);

/** The 20 x 20 hit rectangle of the resize corner at the bottom right of the current size. */
juce::Rectangle<float> getResizeCornerBounds (const ModuleRecord& module);

/** True for the kinds that resize freely and show the smaller corner. */
bool isFreelyResizedKind (Kind kind);
} // namespace nodewharf
