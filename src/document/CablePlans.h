#pragma once

#include "document/Patch.h"

namespace nodewharf
{
/** One step of the wiring planned for a newly placed or inserted module. */
struct PlannedCable
{
    CableRecord cable;
    /** -1: `cable` is added as it is. Otherwise the new module's input that the cable's source feeds. */
    int32_t insertInput = -1;
    /** The new module's output that feeds the cable's target. */
    int32_t insertOutput = 0;
    /** Cables equal to `cable` are removed first. */
    bool replaceOriginal = false;
};

/** Applies the plan in order to the patch's cables, with `newModuleId` as the inserted module. Nothing is
    checked: the caller validates the result. */
void applyCablePlan (Patch& patch, int32_t newModuleId, const std::vector<PlannedCable>& plan);
} // namespace nodewharf
