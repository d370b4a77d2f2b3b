#pragma once

#include "catalogue/Kind.h"
#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

/** What the faces of the test instruments share: their ink, cream push buttons, dark display windows, panel
    screws, grained panel backgrounds and the static front of each instrument. Panel units, origin at the
    panel's top-left corner; message thread. */
namespace nodewharf
{
/** The amber of selected options and choice readouts, at half alpha when `dimmed`. */
juce::Colour instrumentAmber (bool dimmed);

/** A cream push button filling `bounds`, outlined in teal while `highlighted`. */
void paintInstrumentButton (juce::Graphics& g, juce::Rectangle<float> bounds, bool highlighted);

/** A dark green recessed display window. */
void paintInstrumentWindow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius);

/** A panel screw of `kind`'s style centred on (`x`, `y`), its head turned by the angle of `index`; nothing
    when it lies outside the clip. */
void paintInstrumentScrew (juce::Graphics& g, Kind kind, float x, float y, int index);

/** The kind's grained panel below the 38-unit header, built on first use and kept for the process; the same
    grain on every run. */
const juce::Image& getInstrumentPanelBackground (Kind kind);

/** The static front of `module`'s instrument: background, printed legends and rails, screws and, while
    bypassed, the grey veil. */
void paintInstrumentLegends (juce::Graphics& g, const ModuleRecord& module);
} // namespace nodewharf
