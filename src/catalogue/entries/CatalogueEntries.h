#pragma once

#include "catalogue/ModuleDescriptor.h"

#include <vector>

namespace nodewharf
{
// The catalogue entries by family, one file each. Every family answers its descriptors in any order; the
// catalogue puts them in catalogue order. Message or any thread; allocates (called once, to build the list).

/** The base forms of the counted types: mixers, CV mixer, passive mixer, sequential switch, gate buttons. */
std::vector<ModuleDescriptor> makeCountedBaseEntries();

/** MIDI In, Audio Output (which differs by edition), Audio Input, Sidechain Input, Multi Out, MIDI Out. */
std::vector<ModuleDescriptor> makeInputOutputEntries();

/** VCA, clock utilities, logic, sample and hold, MIDI Transpose, signal math, rectifier, arpeggiator. */
std::vector<ModuleDescriptor> makeSignalToolEntries();

/** The filters and equalisers of category "Tone". */
std::vector<ModuleDescriptor> makeToneEntries();
} // namespace nodewharf
