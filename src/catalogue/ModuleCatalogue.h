#pragma once

#include "catalogue/ModuleDescriptor.h"

#include <vector>

namespace nodewharf
{
// The catalogue of every built-in module type. Each table is built once, on its first use from any thread
// (the others wait), and never changes afterwards: every look-up is a lock-free read that allocates nothing,
// safe on the audio thread, and every pointer handed out stays valid until the program exits.

/** The 105 built-in descriptors in catalogue order; the first is the fallback of `findModuleDescriptor`. */
const std::vector<ModuleDescriptor>& getModuleCatalogue();

/** The descriptor of a type code; never null. The input count (channels, inputs or steps) picks the counted
    form of the mixers, the CV mixer (with its submix outputs when asked), the passive mixer and the
    sequential switch; other kinds ignore both. Kind 89 gives the External Module descriptor; a code without
    an entry gives the first catalogue entry. */
const ModuleDescriptor* findModuleDescriptor (Kind kind, int inputCount = 2, bool withSubmixOutputs = false);

/** The catalogue entry with exactly this id (case-sensitive), or null. The earlier id "eddy-filter" finds
    the wake filter. The External Module has no id and is never found. */
const ModuleDescriptor* findModuleDescriptorById (juce::StringRef id);

/** The static descriptor of Kind 89: "External Module", no sockets or parameters. A module record of that
    kind normally takes its descriptor from its own saved state. */
const ModuleDescriptor& getExternalModuleDescriptor();

/** ARGB colour of a signal kind: audio, control, and every other value as gate. */
uint32_t signalColour (int signalKind);
} // namespace nodewharf
