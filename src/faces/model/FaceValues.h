#pragma once

#include "catalogue/ModuleDescriptor.h"
#include "document/ModuleRecord.h"
#include "faces/model/DisplaySnapshot.h"

namespace nodewharf
{
// Small value helpers that the faces and the canvas share. Pure; any thread.

/** The patch label style, as the "PatchLabels" setting keeps it: texts that have two forms take the
    descriptive one for `descriptive` and the hardware one for every other value. */
namespace labelStyle
{
constexpr int notChosen = 0;
constexpr int descriptive = 1;
constexpr int hardware = 2;
} // namespace labelStyle

/** Parameter `param`'s spec as the faces see it: the mixers' from their 8-channel descriptor and Gate
    Buttons' from the 8-button one, so every channel's parameters exist; the others' from the kind's plain
    descriptor. An index outside the list gives an empty spec. */
const ParameterSpec& getParameterSpec (Kind kind, int param);

/** True when the catalogue marks the parameter with the `parameterFace` fact; false for no parameter. */
bool hasParameterFace (Kind kind, int param, uint32_t fact);

/** A parameter name or value text for the label style: "CV" reads "Control" in the descriptive style.
    Allocates. */
juce::String getParameterCaption (const juce::String& text, int style);

/** The Noise module's colour for its colour choice (0 white, 1 pink, 2 brown; limited to 0..2), ARGB. */
juce::uint32 getNoiseColour (int colourIndex);

/** The fractional MIDI note of a frequency in Hz (below 0.001 Hz counts as 0.001 Hz). */
double frequencyToMidiNote (double frequency);

/** "A4 +0c": the nearest note's name and octave (MIDI 60 is C4), a blank, the signed cents and "c". Empty
    for a frequency that is not finite or whose note lies outside 0..127. Allocates. */
juce::String formatNoteName (double frequency);

/** "C4" for MIDI note 60: the sharp name of the note and its octave. Empty outside 0..127. Allocates. */
juce::String formatMidiNoteName (int note);

/** A level as the VCA writes it: with `unitSwitch` below 0.5 in percent ("50%"), else in decibels ("-6.02 dB",
    "+6.02 dB" above unity, "-inf dB" with the infinity sign for silence). Allocates. */
juce::String formatLevelText (float level, float unitSwitch);

/** The level meter scale: 0 at -60 dB and below, 1 at 0 dB and above; 0 for a NaN. */
float meterFraction (float gain);

/** The step 0..31 whose pitch parameter `param` is (the Euclidean Sequencer's layout for Kind 11, the Step
    Sequencer's for every other kind), or -1. */
int stepIndexForParam (Kind kind, int param);

/** The Step Sequencer step whose gate parameter `param` is, or -1. */
int gateIndexForParam (int param);

/** The Spring Reverb's springs move: `live` (the display data is live and the block is the module's) and
    one of its first n spring excitations (n its spring count, 1 to 6) is not 0. */
bool springsExcited (const ModuleDisplaySnapshot& block, const ModuleRecord& module, bool live);

/** The Pitch Shifter's processing window in ms for its quality `mode` (0 live, 1 quality, 2 balanced): the
    engine's reported one while live and above 0, else 48 in mode 1, 24 in mode 2 and 0 in mode 0. */
float pitchShifterWindow (int mode, const ModuleDisplaySnapshot& block, bool live);
/** The quality mode `pitchShifterWindow` takes, from the Pitch Shifter's mode value. */
int pitchShifterWindowMode (float modeValue);
} // namespace nodewharf
