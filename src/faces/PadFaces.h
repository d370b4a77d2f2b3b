#pragma once

#include "document/ModuleRecord.h"
#include "faces/KindFace.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The faces of the pads modules and Gate Buttons, which the pointer plays: coloured pads with their numbers
// and note labels, lit buttons, and the pads' output captions. Panel units; message thread.
namespace padFaces
{
extern const KindFace pads;
extern const KindFace gateButtons;
} // namespace padFaces

/** The pads' output captions: "MIX OUT" over the output row, "NOTE OUTPUTS" and "TRIGGER OUTPUTS" with their
    rules. */
void paintOutputGroupCaptions (juce::Graphics& g, const ModuleRecord& module);

/** The pads; bit n of `heldPads` set while pad n is held, `hoveredPad` -1 for none. */
void paintPadsFace (juce::Graphics& g, const ModuleRecord& module, uint32_t heldPads, int hoveredPad);

/** Gate Buttons' buttons, lit while held or, with a live snapshot (null for none), while their output is
    high or their decaying value above 0.3. */
void paintGateButtonsFace (juce::Graphics& g, const ModuleRecord& module, uint32_t heldButtons,
                           int hoveredButton, const ModuleDisplaySnapshot* live);

/** Gate button `button` of `count`: 88 square, 100 apart, the row centred in a panel at least 176 wide. */
juce::Rectangle<float> getGateButtonBounds (int button, int count);
} // namespace nodewharf
