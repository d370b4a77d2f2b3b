#pragma once

#include "document/DocumentState.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// Control geometry as the canvas shows it: the faces lay controls out from the kind alone, while on the
// canvas the Quantizer's keys turn with its root, Tap Echo's bars follow its routing, the Bounce Pad and CV
// Shaper stretch their controls with their size and some controls stand in for one another. Drawing, hit
// tests and editing share these. Module-local units; pure; message thread.

/** The control is on the module's face in its present state. */
bool isControlShown (const DocumentState& state, const ModuleRecord& module, int control);

/** The same from the module's patched inputs (bit n set while input n has a cable), as the painters know
    them. */
bool isControlShown (const ModuleRecord& module, int control, uint32_t patchedInputs);

/** A Signal Math shows its B constant only while input B has no cable, and its attenuator only while it
    has one; every other control and kind is active. */
bool isSignalMathControlActive (const DocumentState& state, const ModuleRecord& module, int control);

/** The control's rectangle; empty when the face has none for it. */
juce::Rectangle<float> controlBounds (const ModuleRecord& module, int control);

/** The rectangle a press on the control lands in: the control with its option captions. */
juce::Rectangle<float> controlHitBounds (const ModuleRecord& module, int control);

/** The control's caption strip. */
juce::Rectangle<float> controlLabelBounds (const ModuleRecord& module, int control);

/** The rectangle the control's widget and value text take. */
juce::Rectangle<float> controlValueBounds (const ModuleRecord& module, int control);

/** Where the badge of a locked parameter sits on the control: next to its knob, under a selector's value or
    in the control's corner; empty where the control has no room for one. */
juce::Rectangle<float> lockBadgeBounds (const ModuleRecord& module, int control);

/** The surface a drag on the module's face acts on: the pad, the snapshot list, the curve area or the
    kind's display. */
juce::Rectangle<float> moduleSurfaceBounds (const ModuleRecord& module);

/** The area a kind's analyser plot fills: the equalisers' own graphs, else the display less its caption
    strip and margins. */
juce::Rectangle<float> analyserPlotArea (Kind kind);
} // namespace nodewharf
