/*
 * Copies modules out of a patch, inserts such a copy under new ids, and removes modules along with
 * what refers to them. Insertion builds the merged patch beside the live one and replaces the
 * state only if the result validates, so a refusal leaves the document as it was. Duplicating is
 * an extraction followed by an insertion. Removal takes the modules out first and then tries the
 * planned reconnecting cables one by one.
 */
#include "document/AutoPatchPlanning.h"
#include "document/MacroSync.h"
#include "document/PatchDocument.h"
#include "document/PatchValidation.h"
#include "hosting/HostedPlugin.h"

#include <algorithm>
#include <set>

namespace nodewharf
{
namespace
{
const juce::Point<float> duplicateOffset { 32.0f, 32.0f };

// The lists of modules and macro slots stay empty, so a caller that looks only at the ids sees
// that nothing was inserted.
SubgraphInsertResult refusal (const juce::String& error, bool tooFewMacroSlots = false)
{
    SubgraphInsertResult result;
    result.error = error;
    result.tooFewMacroSlots = tooFewMacroSlots;
    return result;
}

juce::String tooManyText (size_t count, int limit, const char* what)
{
    return "This patch would contain " + juce::String ((int) count) + " " + what + ". The limit is "
           + juce::String (limit) + ".";
}

// The lowest id at or above `from` that is not in `used`; it joins `used`.
int32_t takeLowestFreeId (std::set<int32_t>& used, int32_t from)
{
    // With 1, 2 and 4 in use, a search from 1 gives 3, and the next one from 3 gives 5.
    while (used.count (from) > 0)
        ++from;
    used.insert (from);
    return from;
}

// Everything that refers to the removed modules goes with them.
void removeFromPatch (Patch& patch, const std::set<int32_t>& ids)
{
    const auto removed = [&ids] (int32_t id) { return ids.count (id) > 0; };

    auto& groups = patch.groups;
    for (auto& group : groups)
        group.members.erase (std::remove_if (group.members.begin(), group.members.end(), removed),
                             group.members.end());
    // Runs after the members are erased, so a group that lost its last member disappears while one
    // with members left keeps its frame.
    groups.erase (std::remove_if (groups.begin(), groups.end(),
                                  [] (const ModuleGroup& g) { return g.members.empty(); }),
                  groups.end());

    auto& modules = patch.modules;
    modules.erase (std::remove_if (modules.begin(), modules.end(),
                                   [&] (const ModuleRecord& m) { return removed (m.id); }),
                   modules.end());

    auto& cables = patch.cables;
    cables.erase (std::remove_if (cables.begin(), cables.end(),
                                  [&] (const CableRecord& c)
                                  { return removed (c.from.moduleId) || removed (c.to.moduleId); }),
                  cables.end());

    for (auto& macro : patch.macros)
    {
        auto& targets = macro.targets;
        // The size tells whether this macro lost a target. Macros that lost none keep their value,
        // one that lost its last target goes to 0, and the others are synced against the modules
        // that remain, which is why the modules are erased earlier.
        const auto before = targets.size();
        targets.erase (std::remove_if (targets.begin(), targets.end(),
                                       [&] (const MacroTarget& t) { return removed (t.moduleId); }),
                       targets.end());
        if (targets.size() == before)
            continue;

        if (targets.empty())
            macro.value = 0.0f;
        else
            syncMacroOfSingleTarget (macro, patch.modules);
    }

    // The element itself stays in the layout and only loses its source, with -1 in all three
    // fields.
    for (auto& element : patch.performanceElements)
    {
        if (! removed (element.sourceModule))
            continue;
        element.sourceModule = -1;
        element.sourcePort = -1;
        element.sourceRightPort = -1;
    }
}

// Each reconnecting cable stays only while the patch stays valid. A loop that was closed through a removed
// Feedback Delay stays closed by a one-sample feedback cable.
void reconnect (Patch& patch, const std::vector<CableRecord>& cables, bool removedFeedbackDelay)
{
    for (auto& cable : cables)
    {
        // The cable is added first and judged as part of the patch, together with those kept
        // before it, so the order of the list can decide which cables survive.
        patch.cables.push_back (cable);
        bool needsSampleDelay = false;
        auto verdict = validatePatch (patch, &needsSampleDelay);
        // The first verdict no longer applies once the cable is marked as feedback, so the patch
        // is validated again. If no Feedback Delay was removed, the first verdict stands and a
        // cable it rejects is taken out.
        if (removedFeedbackDelay && needsSampleDelay)
        {
            patch.cables.back().feedback = true;
            verdict = validatePatch (patch);
        }
        if (verdict.isNotEmpty())
            patch.cables.pop_back();
    }
}
} // namespace

// Ids and positions stay as they are. A cable comes along only if both ends are selected: with
// cables 1 to 2 and 2 to 3, selecting 1 and 2 keeps just the first. The modules of a partly
// selected group come without the group.
Patch Patch::extractSubgraph (const std::vector<int32_t>& moduleIds, bool withMacros) const
{
    const std::set<int32_t> ids (moduleIds.begin(), moduleIds.end());
    const auto selected = [&ids] (int32_t id) { return ids.count (id) > 0; };
    Patch subgraph;

    for (auto& module : modules)
        if (selected (module.id))
            subgraph.modules.push_back (module);

    for (auto& cable : cables)
        if (selected (cable.from.moduleId) && selected (cable.to.moduleId))
            subgraph.cables.push_back (cable);

    for (auto& group : groups)
        if (std::all_of (group.members.begin(), group.members.end(), selected))
            subgraph.groups.push_back (group);

    if (withMacros)
    {
        for (size_t slot = 0; slot < macros.size(); ++slot)
        {
            const auto& macro = macros[slot];
            // all_of is true for an empty list, so macros without targets need a test of their
            // own. A macro with even one target outside the selection is left out.
            if (macro.targets.empty()
                || ! std::all_of (macro.targets.begin(), macro.targets.end(),
                                  [&] (const MacroTarget& t) { return selected (t.moduleId); }))
                continue;

            auto& copy = subgraph.macros[slot];
            copy.targets = macro.targets;
            copy.value = macro.value;
            copy.name = macro.name;
        }
    }
    return subgraph;
}

Patch PatchDocument::extractSubgraph (const std::vector<int32_t>& moduleIds, bool withMacros) const
{
    const juce::ScopedLock sl (lock);
    return state.patch.extractSubgraph (moduleIds, withMacros);
}

// Returns the new module ids in the order of the subgraph's modules, plus the macro slots filled,
// or an error text. The limits and the subgraph itself are checked before any copying, and later
// steps touch only the working copy until the final edit.
SubgraphInsertResult PatchDocument::insertSubgraph (const Patch& subgraph, juce::Point<float> offset,
                                                    bool withMacros)
{
    const juce::ScopedLock sl (lock);

    if (subgraph.modules.empty())
        return refusal ("This selection contains no modules.");

    const auto moduleCount = state.patch.modules.size() + subgraph.modules.size();
    if (moduleCount > (size_t) maxModules)
        return refusal (tooManyText (moduleCount, maxModules, "modules"));

    const auto cableCount = state.patch.cables.size() + subgraph.cables.size();
    if (cableCount > (size_t) maxCables)
        return refusal (tooManyText (cableCount, maxCables, "cables"));

    // A valid subgraph names no module outside itself, so every id below can be mapped.
    if (const auto verdict = validatePatch (subgraph); verdict.isNotEmpty())
        return refusal (verdict);

    auto patch = std::make_shared<Patch> (state.patch);
    SubgraphInsertResult result;

    if (withMacros)
    {
        for (size_t slot = 0; slot < subgraph.macros.size(); ++slot)
        {
            const auto& macro = subgraph.macros[slot];
            if (macro.targets.empty())
                continue;

            // The search looks at the working copy, where macros placed in earlier rounds are
            // already present.
            const auto free = findFirstEmptyMacroSlot (*patch);
            if (free < 0)
                return refusal ("This patch has too few free macro slots.", true);

            auto& target = patch->macros[(size_t) free];
            // The targets still carry the subgraph's module ids at this point; they are translated
            // below, once the modules have their new ones.
            target.targets = macro.targets;
            target.value = macro.value;
            target.name = macro.name;
            if (patch->initialEmptyMacro == free)
                patch->initialEmptyMacro = -1;
            result.macroSlots.push_back (free);
        }
    }

    std::set<int32_t> usedModuleIds;
    for (auto& module : patch->modules)
        usedModuleIds.insert (module.id);

    std::map<int32_t, int32_t> newIds;
    int32_t nextId = 1;
    for (auto module : subgraph.modules)
    {
        // The search goes on from the last id given out instead of starting over. With 1, 2 and 5
        // taken, three modules receive 3, 4 and 6.
        nextId = takeLowestFreeId (usedModuleIds, nextId);
        newIds[module.id] = nextId;

        module.id = nextId;
        // The copy must not pass for the module it came from; setPerformanceElementSource, for
        // one, compares the token to tell modules apart.
        module.instanceToken = 0;
        module.snapshotKey = {};
        module.x += offset.x;
        module.y += offset.y;
        // A pasted Host module gets a plug-in of its own: two modules never share one.
        if (module.hostedPlugin != nullptr)
            module.hostedPlugin = module.hostedPlugin->cloneForDocument();
        // The same replacement as in addModule, made before the merged patch is validated.
        if (! effectEdition && module.kind == kind::audioInput)
            module.kind = kind::sidechainInput;

        patch->modules.push_back (std::move (module));
        result.moduleIds.push_back (nextId);
    }

    for (auto cable : subgraph.cables)
    {
        // at would throw for an unknown id, so this relies on the subgraph having passed
        // validation above.
        cable.from.moduleId = newIds.at (cable.from.moduleId);
        cable.to.moduleId = newIds.at (cable.to.moduleId);
        patch->cables.push_back (cable);
    }

    std::set<int32_t> usedGroupIds;
    for (auto& group : patch->groups)
        usedGroupIds.insert (group.id);

    int32_t nextGroupId = 1;
    for (auto group : subgraph.groups)
    {
        nextGroupId = takeLowestFreeId (usedGroupIds, nextGroupId);
        group.id = nextGroupId;
        // Members are translated to the new module ids, and the frame moves by the same offset as
        // the modules, so they keep their place inside it.
        for (auto& member : group.members)
            member = newIds.at (member);
        group.x += offset.x;
        group.y += offset.y;
        patch->groups.push_back (std::move (group));
    }

    for (auto slot : result.macroSlots)
        for (auto& target : patch->macros[(size_t) slot].targets)
            target.moduleId = newIds.at (target.moduleId);

    // Two patches that are valid apart may not be valid together, so the merged one is judged as a
    // whole before it reaches the state.
    if (const auto verdict = validatePatch (*patch); verdict.isNotEmpty())
        return refusal (verdict);

    // The patch is moved out of the shared pointer, so this lambda may run only once.
    edit ([patch] (DocumentState& s) { s.patch = std::move (*patch); }, 1, 0);
    return result;
}

// An empty list means that nothing was inserted; the reason is available only from insertSubgraph.
std::vector<int32_t> PatchDocument::insertSubgraphModules (const Patch& subgraph, juce::Point<float> offset)
{
    return insertSubgraph (subgraph, offset, false).moduleIds;
}

// Cables between the duplicated modules are copied, but not those to other modules, and macros do
// not take on the copies. The lock is held across both steps, so the patch cannot change between
// them.
std::vector<int32_t> PatchDocument::duplicateModules (const std::vector<int32_t>& moduleIds)
{
    const juce::ScopedLock sl (lock);
    return insertSubgraphModules (state.patch.extractSubgraph (moduleIds, false), duplicateOffset);
}

void PatchDocument::removeModules (const std::vector<int32_t>& moduleIds, bool autoPatch)
{
    const juce::ScopedLock sl (lock);

    const std::set<int32_t> ids (moduleIds.begin(), moduleIds.end());
    const auto& modules = state.patch.modules;
    if (std::none_of (modules.begin(), modules.end(),
                      [&ids] (const ModuleRecord& m) { return ids.count (m.id) > 0; }))
        return;

    // The removal is an undo step of its own.
    if (transactionOpen)
        endTransaction();

    std::vector<CableRecord> cables;
    bool removesFeedbackDelay = false;
    // Reconnecting is planned only for the removal of a single module. The set has already merged
    // repeated ids, so a list of 4 and 4 counts as one.
    if (ids.size() == 1)
    {
        if (autoPatch)
            cables = planReconnectAroundModule (state.patch, *ids.begin());
        const auto* module = findModuleById (state.patch, *ids.begin());
        removesFeedbackDelay = module != nullptr && module->kind == kind::feedbackDelay;
    }

    edit (
        [ids, cables, removesFeedbackDelay] (DocumentState& s)
        {
            // The module has to be gone before reconnecting, so that each cable is validated
            // against the patch that remains.
            removeFromPatch (s.patch, ids);
            reconnect (s.patch, cables, removesFeedbackDelay);
        },
        1, 0);
}

// Looks at the plan alone, without validating its cables, so true means that some would be tried
// and not that they would all be kept.
bool PatchDocument::hasAutoPatchCables (int32_t moduleId) const
{
    const juce::ScopedLock sl (lock);
    return ! planReconnectAroundModule (state.patch, moduleId).empty();
}
} // namespace nodewharf
