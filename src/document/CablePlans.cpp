/*
 * Turns a wiring plan into edits of the cable list, one step after the other, so a later step
 * works on the cables that the earlier ones left.
 */
#include "document/CablePlans.h"

#include <algorithm>

namespace nodewharf
{
void applyCablePlan (Patch& patch, int32_t newModuleId, const std::vector<PlannedCable>& plan)
{
    auto& cables = patch.cables;
    for (auto& planned : plan)
    {
        if (planned.insertInput < 0)
        {
            cables.push_back (planned.cable);
            continue;
        }

        if (planned.replaceOriginal)
            cables.erase (std::remove (cables.begin(), cables.end(), planned.cable), cables.end());

        // The half into the new module is always plain; only the half out of it inherits the
        // feedback flag.
        cables.push_back ({ planned.cable.from, { newModuleId, planned.insertInput, false }, false });
        cables.push_back (
            { { newModuleId, planned.insertOutput, true }, planned.cable.to, planned.cable.feedback });
    }
}
} // namespace nodewharf
