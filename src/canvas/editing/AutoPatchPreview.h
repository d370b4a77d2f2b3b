#pragma once

#include "canvas/CableGeometry.h"
#include "document/CablePlans.h"

namespace nodewharf
{
// How a module dragged over the canvas would be patched if it were released there, and the words that say
// so. Pure; message thread.

/** The plan for `module` at its position: split the nearest cable under it (its body less a 10-unit margin)
    whose nearest point to the module's centre is visible and whose insertion plans, else the plan that joins
    its neighbours. `geometries` are the cables of `patch` in order. */
std::vector<PlannedCable> planAutoPatchAt (const Patch& patch, const std::vector<CableGeometry>& geometries,
                                           const ModuleRecord& module);

/** The module's name as the canvas shows it under the label style. */
juce::String plannedModuleName (const ModuleRecord& module, int labelStyle);

/** The status sentence for a non-empty plan: "Drop to insert" or "Drop to connect", the name, for a split the
    ports it passes through, and how to move without patching. */
juce::String autoPatchStatusText (const std::vector<PlannedCable>& plan, const ModuleRecord& module,
                                  int labelStyle);

/** The insertion badge's second line for a non-empty plan. */
juce::String insertionBadgeCaption (const std::vector<PlannedCable>& plan, const ModuleRecord& module,
                                    int labelStyle);
} // namespace nodewharf
