#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The bands of a module's panel and the display area of every kind, in panel units: origin at the panel's
// top-left corner, before the kind's drawing scale and the canvas zoom. An empty rectangle means the kind has
// no such area, and no hit test finds it. Pure; any thread; none allocates.

/** The title band's height; the header buttons sit in it. */
constexpr float titleBandHeight = 37.0f;

/** The panel height less the socket band and margins: `height` less 78 (less 150 for MIDI In). `height`
    above 0 is used as given; otherwise the minimised height when `minimised`, else the kind's design
    height. */
float getPanelContentHeight (Kind kind, bool minimised, float height = 0.0f);

/** The y at which the lowest control row ends: the design height less 78 and less 26 canvas units, that is
    26 / scale panel units (MIDI In: less 150 and 26). */
float getPanelBottomBand (Kind kind);

/** The minimise button of the title band, from the record's current width (Text: the corner position). */
juce::Rectangle<float> getHeaderButtonBounds (const ModuleRecord& module);

/** The bypass button in the title band's corner, from the record's current width. */
juce::Rectangle<float> getHeaderCornerButtonBounds (const ModuleRecord& module);

/** The randomise button of Tap Echo and Pattern, from the design width; empty for other kinds. */
juce::Rectangle<float> getPatternHeaderButtonBounds (Kind kind);

/** The display rectangle of a kind. `channelCount` is the record's extra inputs plus 2 (plus 4 for the
    Sequential Switch) and `buttonCount` its button count; only the mixers, the Passive Mixer, the
    Sequential Switch and Gate Buttons read them. Callers without a record pass (2, 4). */
juce::Rectangle<float> getDisplayBounds (Kind kind, int channelCount = 2, int buttonCount = 4);

/** A display 12 in from the left at y 48, `height` high, spanning the kind's design width less the margins:
    the display most kinds have. */
juce::Rectangle<float> getStandardDisplayBounds (Kind kind, float height);

/** True for the kinds whose picture is clipped to the display with rounded corners. */
bool hasRoundedDisplayClip (Kind kind);

/** Traces the wavetable painter overlays: 2 for the Wavetable Filter, else 1. */
int wavetableTraceCount (Kind kind);
} // namespace nodewharf
