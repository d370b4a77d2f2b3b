#pragma once

#include "document/DocumentState.h"

#include <set>

namespace nodewharf
{
/** What the reader of one "GRAPH" noted about modules read in an older form, by module id. Lives only for
    that read and drives the conversions that run after all modules are read. */
struct LegacyNotes
{
    std::set<int32_t> mixerWithoutInputs;
    std::set<int32_t> wideQuadMixerWithoutMaster;
    /** Amplifier to its old boost factor. */
    std::map<int32_t, float> amplifierFactor;
    std::set<int32_t> eqWithoutBand4;
    std::set<int32_t> eqWithoutBypass1;
    std::set<int32_t> brevoOldMode;
    std::set<int32_t> eddyFilter;
    std::set<int32_t> pitchShifterTwoModes;
    std::set<int32_t> pitchShifterFormantMode;
    /** Frequency shifter to whether its old fine shift was not 0. */
    std::map<int32_t, bool> frequencyShifterFine;
    /** Multi-out to its old destination, rounded. */
    std::map<int32_t, int32_t> multiOutDestination;
    std::set<int32_t> geigerOneStyle;
    std::set<int32_t> trioTuning;
    std::set<int32_t> sequencerTempo;
    std::set<int32_t> midiRetrigger;
    std::set<int32_t> midiPriority;
    std::set<int32_t> midiGlide;
    std::set<int32_t> chorusMode;
    std::set<int32_t> visualizerMinimized;
    /** Host module to its old width. */
    std::map<int32_t, float> hostOldWidth;
    std::set<int32_t> padsWithVelocity;
    /** Effect edition only. */
    std::set<int32_t> outputWithoutMix;
};

/** Any thread. Converts the older forms of one module that depend only on its element, after its parameter
    values are read; notes what later steps need. "" or the refusal message. */
juce::String convertLegacyModule (const juce::XmlElement& element, ModuleRecord& module, bool isEddyFilter,
                                  LegacyNotes& notes);

/** Any thread. The MIDI In's older articulation attributes, after locks and MIDI CCs are read. */
juce::String convertLegacyMidiArticulation (const juce::XmlElement& element, ModuleRecord& module,
                                            LegacyNotes& notes);

/** Any thread. The pitch shifter's older "formants" attribute, after locks and MIDI CCs are read. */
juce::String convertLegacyFormants (const juce::XmlElement& element, ModuleRecord& module,
                                    LegacyNotes& notes);

/** Any thread. The chorus's older "mode" attribute, after "bypassed" is read. */
juce::String convertLegacyChorus (const juce::XmlElement& element, ModuleRecord& module, LegacyNotes& notes);

/** Any thread. Moves a cable into a noted multi-out from the older input to the current one; the cable's
    input is already in module numbering. "" or the refusal message. */
juce::String convertLegacyMultiOutInput (CableRecord& cable, const LegacyNotes& notes);

/** Any thread. Widens and lengthens each group so that it still holds the members that fitted it while they
    were drawn at their older sizes. Runs for every read patch. */
void growGroupsForOlderSizes (Patch& patch, const LegacyNotes& notes);

/** Any thread. Removes the cables and macro targets that conversions made obsolete and converts the rest of
    the macro targets from the file's numbering and older forms. "" or the refusal message. */
juce::String convertMacroTargets (Patch& patch, const LegacyNotes& notes, int snapshotMorphMaxMs);

/** Any thread; allocates. Stores the values of the modules of an older snapshot graph under the keys of the
    matching modules of `patch`, giving modules without a key a fresh random one. */
void captureLegacySnapshot (const Patch& snapshotGraph, Patch& patch, SnapshotParameters& snapshot);

/** Any thread. Replaces the older "formants" value that a snapshot holds for a pitch shifter by the current
    "formantMode". "" or the refusal message. */
juce::String convertLegacySnapshotFormants (const Patch& patch, SnapshotParameters& snapshot);
} // namespace nodewharf
