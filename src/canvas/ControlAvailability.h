#pragma once

#include "document/DocumentState.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// Which controls of a module are active in its present state, and where a control's value can be typed.
// Faces dim inactive controls and the pointer handlers ignore them. Module-local units; pure; message
// thread.

/** What control availability reads from the canvas besides the state and the module. */
struct ControlConditions
{
    /** The canvas's render quality, 0..2. */
    int renderQuality = 1;
    /** The module's display data while the engine publishes live data for it; null otherwise. */
    const ModuleDisplaySnapshot* liveBlock = nullptr;
    /** Bit n set when input n of the module has a cable. */
    uint32_t patchedInputs = 0;
};

/** False for a control that the module's present settings leave without effect. */
bool isControlEnabled (const DocumentState& state, const ModuleRecord& module, int control,
                       const ControlConditions& conditions);

/** The rectangle in which the control's value can be typed; empty for a control that takes no typed value
    (choices, notes, transport and note-key controls, hidden or inactive ones, a bypassed or minimised
    module). */
juce::Rectangle<float> parameterValueBoxBounds (const DocumentState& state, const ModuleRecord& module,
                                                int control, const ControlConditions& conditions);
} // namespace nodewharf
