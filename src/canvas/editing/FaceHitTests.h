#pragma once

#include "canvas/ControlAvailability.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// Which module and which of its controls lie under a point, from the same face geometry the drawing uses,
// so that what is drawn is what is hit. Pure; message thread.

/** The id of the topmost module (the last in the list) whose body, its corners rounded by 8 units
    (`moduleContainsCanvasPoint`), holds the canvas point; 0 for none. */
int32_t moduleIdContaining (const Patch& patch, juce::Point<float> canvasPoint);

/** The index of the control under a module-local point, -1 for none; bypassed and minimised modules have
    none. Piano keys turn with the Quantizer's root, a synced module's first knob is its division, pads
    answer only on their note labels while the notes are unlocked, and a discrete choice is hit only on its
    widget. */
int controlIndexAt (const DocumentState& state, const ModuleRecord& module, juce::Point<float> local,
                    const ControlConditions& conditions);
} // namespace nodewharf
