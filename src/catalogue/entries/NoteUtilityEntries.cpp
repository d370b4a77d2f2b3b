/*
 * Builds the descriptors of two note processors, one that snaps pitch to a scale and one that
 * limits or filters notes by range. Both extend their fixed parameters with twelve pitch-class
 * switches from one shared helper. The helper appends to the list, so the point at which it is
 * called decides the switches' slots. makeNoteUtilityEntries returns both descriptors in one list.
 */
#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"
#include "catalogue/entries/NoteUtilityIndexes.h"

#include <iterator>

namespace nodewharf
{
namespace
{
// The index is the number of semitones above C, so D# is 3 and B is 11. The order gives the Root
// labels and the switch names alike.
const char* const pitchClassNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
constexpr int pitchClasses = (int) std::size (pitchClassNames);

/** One "Off"/"On" switch per pitch class, C first, ids numbered from 0 after `idPrefix`; all start on. */
void addPitchClassSwitches (std::vector<ParameterSpec>& parameters, const juce::String& idPrefix)
{
    // The id carries the number and the caption carries the name: with prefix "key", pitch class 3
    // gets the id "key3" and the caption "D#". The default of 1.0f selects "On".
    for (int pitchClass = 0; pitchClass < pitchClasses; ++pitchClass)
        parameters.push_back (spec::choice (idPrefix + juce::String (pitchClass), pitchClassNames[pitchClass],
                                            1.0f, { "Off", "On" }));
}

ModuleDescriptor makeQuantizer()
{
    ModuleDescriptor d;
    d.kind = kind::quantizer;
    d.id = "quantizer";
    d.name = "Quantizer";
    d.category = "Signal Tools";
    d.description =
        "Snap pitch to a scale. Note input uses MIDI semitones. For control signals, Span sets the "
        "pitch range around C4. Custom intervals are relative to Root. With no intervals selected, "
        "pitch passes through. The trigger output requires an input cable.";
    d.label = "QNT";
    d.colour = 0xFFD8C18C;
    d.inputs = { spec::control ("IN") };
    d.outputs = { makeControlPortSpec ("NOTE"), spec::gate ("TRIG") };
    // Root's 0 to 11 range matches the twelve names. Scale starts at 1, Major, not at Chromatic,
    // and its last value, 8, is Custom. Span cannot go below one semitone.
    d.parameters = {
        spec::choice ("root", "Root", 0.0f, 11.0f, 0.0f, juce::StringArray (pitchClassNames, pitchClasses)),
        spec::choice ("scale", "Scale", 1.0f,
                      { "Chromatic", "Major", "Minor", "Dorian", "Mixolydian", "Lydian", "Major Pent",
                        "Minor Pent", "Custom" }),
        spec::stepped ("transpose", "Transpose", "st", -24.0f, 24.0f, 0.0f),
        spec::choice ("rounding", "Rounding", 0.0f, { "Nearest", "Down", "Up" }),
        spec::choice ("input", "Input", 0.0f, { "Note", "CV" }),
        spec::stepped ("span", "Span", "st", 1.0f, 96.0f, 24.0f),
    };
    // Six parameters precede this call, so the switches take slots 6 to 17. A parameter inserted
    // above would move all twelve.
    addPitchClassSwitches (d.parameters, "note");
    markParameters (d, parameterFace::namedSwitch, { quantizerModule::rounding });
    // Has to follow the helper call, since the switches are not in the list before it. No far
    // bound is passed.
    markParametersFrom (d, parameterFace::noCaption, quantizerModule::firstNote);
    return d;
}
} // namespace

// Stands outside the unnamed namespace, so unlike makeQuantizer it has external linkage.
ModuleDescriptor makeMidiRangeDescriptor()
{
    ModuleDescriptor d;
    d.kind = kind::midiRange;
    d.id = "midi-range";
    d.name = "MIDI Range";
    d.category = "Signal Tools";
    d.description =
        "Transpose before inclusive note and velocity ranges. Rejected notes hold the last accepted "
        "NOTE pitch and suppress GATE/VEL. NOTE filtering works with only NOTE patched; route GATE too "
        "to silence rejected steps. The keyboard keeps or rejects pitch classes across all octaves, "
        "after range processing. Limit clamps ranges; Filter rejects them. NOTE starts at C4 until a "
        "note passes. Gold passes; slate blocks. VEL cables use 0..1; controls use 1..127.";
    d.label = "RANGE";
    d.colour = 0xFFE3C7A5;
    d.inputs = { spec::control ("NOTE"), spec::gate ("GATE"), spec::control ("VEL") };
    d.outputs = { makeControlPortSpec ("NOTE"), spec::gate ("GATE"), spec::control ("VEL") };
    // The defaults span the full note and velocity ranges with no transposition. Velocity starts
    // at 1 because MIDI treats a note-on with velocity 0 as a note-off.
    d.parameters = {
        spec::stepped ("noteMin", "Note Min", "note", 0.0f, 127.0f, 0.0f),
        spec::stepped ("noteMax", "Note Max", "note", 0.0f, 127.0f, 127.0f),
        spec::stepped ("transpose", "Transpose", "st", -48.0f, 48.0f, 0.0f),
        spec::stepped ("velocityMin", "Velocity Min", {}, 1.0f, 127.0f, 1.0f),
        spec::stepped ("velocityMax", "Velocity Max", {}, 1.0f, 127.0f, 127.0f),
        spec::choice ("mode", "Mode", 0.0f, { "Limit", "Filter" }),
    };
    addPitchClassSwitches (d.parameters, "key");
    // Pushed after the switches in slots 6 to 17, so it takes slot 18. With "Keep" as the default
    // and every switch on, all pitch classes are kept at first.
    d.parameters.push_back (spec::choice ("selection", "Selected Notes", 0.0f, { "Keep", "Reject" }));
    markParameters (d, parameterFace::button, { midiRangeModule::selection });
    markParameters (d, parameterFace::noCaption, { midiRangeModule::selection });
    return d;
}

std::vector<ModuleDescriptor> makeNoteUtilityEntries()
{
    return { makeQuantizer(), makeMidiRangeDescriptor() };
}
} // namespace nodewharf
