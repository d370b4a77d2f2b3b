#pragma once

#include "catalogue/ModuleDescriptor.h"
#include "faces/ModulePaintState.h"

namespace nodewharf
{
/** The parameter a patched input drives on the face: the division after the sync switch while synced. */
int drivenParameter (const ModuleRecord& module, const PortSpec& port);

/** The marks drawn over every module that is not culled: the marks of the kind's face and the Pattern's
    current step frame. Module units. */
void paintModuleMarks (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                       bool transportRunning);

/** The Digital Delay's and All-Pass Filter's rings from each patched modulation target's stored value to its
    live one. Module units. */
void paintLiveModulationRings (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state);
} // namespace nodewharf
