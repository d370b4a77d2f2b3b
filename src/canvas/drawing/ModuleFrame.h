#pragma once

#include "faces/ModulePaintState.h"

namespace nodewharf
{
// A module's panel around its face, in module units: the frame with its body, header band and outline, the
// header with the title and buttons, the footer with the socket band, and the selection outline. Message
// thread.

/** The frame: shadow, body gradient, header band, separator and outline in the module colour, stronger when
    selected or hovered. A repaint confined to the inside of the body refills only the body gradient. */
void paintModuleFrame (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state);

/** The title and the header buttons (help, minimise, power, remove, and the kinds' own). */
void paintModuleHeader (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state);

/** The footer of the kind (socket band captions, the footer of the kind's face, ...) and the resize
    corner. */
void paintModuleFooter (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state);

/** The accent outline two screen pixels wide and two outside the panel at any zoom. */
void paintSelectionOutline (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state);

/** A header button's background in the title colour; true when the hover point lies inside. */
bool paintHeaderButtonBack (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                            juce::Rectangle<float> button);

/** The header's text and icon colour: light on test instruments and bypassed modules, else the panel base. */
juce::Colour moduleTitleColour (const ModuleRecord& module);

/** The help button left of the header buttons; empty for the Text and External modules. */
juce::Rectangle<float> helpButtonBounds (const ModuleRecord& module);

/** The title the header shows: the custom label, or the kind's name. */
juce::String moduleTitleText (const ModuleRecord& module);
} // namespace nodewharf
