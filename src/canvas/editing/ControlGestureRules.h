#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The rules of the pointer's work on module controls and pads that need no canvas: how far a knob moves for
// a drag, which pad lies under a point and what a pressed pad says. Module-local units; pure; message
// thread.

/** Slider-position units a knob moves for a drag of `moved` screen pixels from its press: right and up
    increase; 220 pixels make the whole travel, 1500 with `fine`. */
float knobDragDelta (juce::Point<float> moved, bool fine);

/** The pad of a pads module, or the button of a Gate Buttons module, under a module-local point; -1 for
    none and for other kinds. */
int hitTestPad (const ModuleRecord& module, juce::Point<float> local);

/** "Pad " and the pad's number and note name, or "Button " and the button's number and value text. */
juce::String padAnnouncement (const ModuleRecord& module, int pad);

/** A MIDI note's name with sharps and its octave, middle C (60) being "C4". */
juce::String midiNoteName (int note);

/** A step note of the Step Sequencer or the Euclidean Sequencer. */
bool isSequencerStepNote (Kind kind, int control);

/** A Step Sequencer step gate. */
bool isStepSequencerGate (Kind kind, int control);

/** Tap Echo's tap levels and Pattern's step bars, which a drag sets from the pointer's height. */
bool isTapEchoLevel (Kind kind, int control);
bool isPatternStepBar (Kind kind, int control);

/** Where the Trio Generator's frequency dial stands as an unrounded MIDI note: its base frequency times
    the range factor. */
double trioDialNote (const ModuleRecord& module);

/** The base frequency of the Trio Generator that sounds `note` at the module's range factor. */
float trioDialValue (const ModuleRecord& module, double note);
} // namespace nodewharf
