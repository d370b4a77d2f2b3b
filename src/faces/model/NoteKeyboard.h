#pragma once

#include "catalogue/Kind.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The one-octave note keyboard of Quantizer, MIDI Range and Random Notes. Panel units; pure; any thread.

/** Key 0..11 (C to B) of the keyboard: seven white keys, the five black keys over their joins. */
juce::Rectangle<float> getPianoKeyBounds (int key);

/** The key under the point, black keys first, or -1. */
int hitTestPianoKey (juce::Point<float> point);

/** True for the twelve note-key parameters of Quantizer, MIDI Range and Random Notes. */
bool isNoteKeyParam (Kind kind, int param);

/** The same test, for MIDI Range and Random Notes only. */
bool isRandomNotesExtraParam (Kind kind, int param);

/** The key a note-key parameter sits on: relative to the root note on the Quantizer, fixed on the others. */
int noteKeyParamToSemitone (Kind kind, int param, int root);
} // namespace nodewharf
