/*
 * Each tick settles which granular modules keep a state, reads the grains of those that are due
 * and erases the other states. `update` rebuilds the list that `changed` searches, so an answer
 * holds until the next `update` or `clear`.
 */
#include "faces/FaceGrains.h"

#include <algorithm>

namespace nodewharf
{
bool FaceGrains::hasGrains (Kind k)
{
    return k == kind::granularOscillator || k == kind::granularFx;
}

void FaceGrains::update (const EngineDisplayExchange& exchange, const std::vector<ModuleRecord>& modules,
                         bool live, bool fresh, const DisplayShown& displayShown)
{
    changedModules.clear();
    keptModules.clear();
    for (const auto& m : modules)
    {
        if (! hasGrains (m.kind) || m.bypassed || m.minimized || ! displayShown (m))
            continue;
        // The module is marked as kept before the live and due checks, so a tick without a read
        // leaves its last grains in place.
        keptModules.push_back (m.id);
        auto& state = states[m.id];
        auto& grains = state.grains;
        // The oscillator reads once at once when it has no grains yet, so a face shown mid-play fills in.
        const bool due = fresh || (m.kind == kind::granularOscillator && grains.moduleId != m.id);
        if (! live || ! due)
            continue;
        // Slot and sequence are copied first because the read updates `grains` in place.
        const auto slotBefore = grains.slotIndex;
        const auto sequenceBefore = grains.sequence;
        GrainSnapshotReader reader (exchange, m.id, m.instanceToken, grains);
        bool found = reader.read (slotBefore);
        for (int slot = 0; ! found && slot < EngineDisplayExchange::slotCount; ++slot)
            if (slot != slotBefore)
                found = reader.read (slot);
        if (found && (grains.slotIndex != slotBefore || grains.sequence != sequenceBefore))
            changedModules.push_back (m.id);
    }
    for (auto it = states.begin(); it != states.end();)
        it = std::find (keptModules.begin(), keptModules.end(), it->first) == keptModules.end()
                 ? states.erase (it)
                 : std::next (it);
}

bool FaceGrains::changed (int32_t moduleId) const
{
    return std::find (changedModules.begin(), changedModules.end(), moduleId) != changedModules.end();
}

// The pointer stays good while other modules are added, but not once `update` or `clear` erases
// this entry.
GranularFaceState* FaceGrains::stateOf (int32_t moduleId)
{
    const auto found = states.find (moduleId);
    return found != states.end() ? &found->second : nullptr;
}

void FaceGrains::clear()
{
    states.clear();
    changedModules.clear();
}
} // namespace nodewharf
