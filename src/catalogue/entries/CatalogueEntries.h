#pragma once

#include "catalogue/ModuleDescriptor.h"
#include "catalogue/ModuleSizes.h"

#include <vector>

namespace nodewharf
{
// The catalogue entries by family, one file each. Every family answers its descriptors in any order; the
// catalogue puts them in catalogue order. Message or any thread; allocates (called once, to build the list).

/** The base forms of the counted types: mixers, CV mixer, passive mixer, sequential switch, gate buttons. */
std::vector<ModuleDescriptor> makeCountedBaseEntries();

/** MIDI In, Audio Output, Audio Input, Sidechain Input, Multi Out, MIDI Out. */
std::vector<ModuleDescriptor> makeInputOutputEntries();

/** The Audio Output, the one entry that differs by edition (the effect edition's has a Mix); each edition
    library defines it, with its body size. */
ModuleDescriptor makeAudioOutputEntry();

/** The Audio Output's body: 384 x 304 in the effect edition, 272 x 304 in the instrument edition. */
PanelSize audioOutputBodySize();

/** VCA, clock utilities, logic, sample and hold, MIDI Transpose, signal math, rectifier, arpeggiator. */
std::vector<ModuleDescriptor> makeSignalToolEntries();

/** The filters and equalisers of category "Tone". */
std::vector<ModuleDescriptor> makeToneEntries();

/** Step Sequencer, Euclidean Sequencer, Random Notes, Pattern and the pin sequencer. */
std::vector<ModuleDescriptor> makeSequencerEntries();

/** Quantizer and MIDI Range. */
std::vector<ModuleDescriptor> makeNoteUtilityEntries();

/** MIDI Range alone: Random Notes starts from a copy of it. */
ModuleDescriptor makeMidiRangeDescriptor();

/** The three pad types, Tilt, Motion and the CV Shaper. */
std::vector<ModuleDescriptor> makePadsMotionEntries();

/** The Tap Echo. */
std::vector<ModuleDescriptor> makeTapEchoEntries();

/** The delays and echoes of category "Effects". */
std::vector<ModuleDescriptor> makeDelayEntries();

/** The reverbs, the resonator and the stereo tools. */
std::vector<ModuleDescriptor> makeReverbEntries();

/** The modulation, pitch, distortion and dynamics effects. */
std::vector<ModuleDescriptor> makeEffectEntries();

/** The percussion voices. */
std::vector<ModuleDescriptor> makePercussionEntries();

/** The oscillators, noise and sample sources. */
std::vector<ModuleDescriptor> makeSourceEntries();

/** Envelopes, LFOs, random, slew and the other modulation sources. */
std::vector<ModuleDescriptor> makeModulationEntries();

/** XY mixer, visualizer, host, text, MPE controls, bounce pad and snapshot switch. */
std::vector<ModuleDescriptor> makeControllerEntries();

/** The modules modelled on vintage test instruments. */
std::vector<ModuleDescriptor> makeTestEquipmentEntries();
} // namespace nodewharf
