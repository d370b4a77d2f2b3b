/*
 * Moves macros and writes the result into the parameters they drive, and edits their target lists,
 * names, order and slots. Changes to the target list are made on a copy that setMacroTargets
 * validates, syncs and stores. Where a selected value list decides the parameter,
 * replaceMacroTarget is used instead, because the module's values then change in the same edit.
 * After writing values, edits call syncMacrosFromModule with the previous ones so that macros on
 * the same parameters can follow. Requests that are refused or change nothing make no edit.
 */
#include "catalogue/entries/SourceIndexes.h"
#include "document/MacroSync.h"
#include "document/ModuleXml.h"
#include "document/PatchDocument.h"
#include "document/PatchValidation.h"
#include "document/edits/ParameterWrites.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace nodewharf
{
namespace
{
// Guards access to the value array, as resolving a target or looking up its switch can yield an
// index outside it.
bool isParameterIndex (int index)
{
    return index >= 0 && index < maxParameterValues;
}

const MacroTarget* findTarget (const Macro& macro, int32_t moduleId, int parameterIndex)
{
    for (auto& target : macro.targets)
        if (target.moduleId == moduleId && target.parameterIndex == parameterIndex)
            return &target;
    return nullptr;
}

MacroTarget* findTarget (Macro& macro, int32_t moduleId, int parameterIndex)
{
    const auto* found = findTarget (static_cast<const Macro&> (macro), moduleId, parameterIndex);
    // Casting const away is allowed here because the macro passed in is itself not const.
    return const_cast<MacroTarget*> (found);
}

// Shared by the two edits that can move the driven parameter along with the target: a list with a
// selection decides the value, so the module follows the new target at once.
void replaceMacroTarget (PatchDocument& document, const DocumentState& live, int32_t slot,
                         const ModuleRecord& module, const MacroTarget& oldTarget,
                         const MacroTarget& newTarget)
{
    // Needs the document lock held by the caller, since it reads the live state by reference and
    // decides from it. The module must be the one both targets refer to.
    const auto& macro = live.patch.macros[(size_t) slot];
    const auto oldResolved = macroTargetsResolvedCopy (macro, oldTarget, module);
    const auto newResolved = macroTargetsResolvedCopy (macro, newTarget, module);

    auto values = module.values;
    // The old target counts too: when its selection is removed, the value falls back from the list
    // to the range and has to be worked out again. Without a selection on either side the
    // parameter stays where it is.
    if ((oldResolved.values.hasSelection() || newResolved.values.hasSelection())
        && isParameterIndex (oldResolved.parameterIndex))
    {
        const int index = oldResolved.parameterIndex;
        // The macro's position is left alone and only the parameter moves, to what the new target
        // gives at that position, within the sample bounds.
        const float v =
            limitSampleBounds (module.kind, values, index, newResolved.valueAt (module, macro.value));
        applyParameterValue (module.kind, values, index, v);
    }

    const bool valuesChanged = values != module.values;
    // oldTarget refers into the live macro list, so the lambda captures it by copy, along with the
    // finished values.
    document.edit (
        [slot, moduleId = module.id, oldTarget, newTarget, values] (DocumentState& s)
        {
            auto& m = s.patch.macros[(size_t) slot];
            if (auto* target = findTarget (m, oldTarget.moduleId, oldTarget.parameterIndex))
                *target = newTarget;

            auto* changed = findModuleById (s.patch, moduleId);
            // Taken before the new values are written; afterwards the sync could not tell which
            // parameters moved.
            const auto previous = changed->values;
            changed->values = values;
            syncMacrosFromModule (s.patch, *changed, previous);

            // With a single target the macro shows its parameter, so the position is read back
            // once target and value are both in place.
            if (m.targets.size() == 1)
                if (const auto* single = findModuleById (s.patch, m.targets.front().moduleId))
                    syncMacroFromParameter (m, *single, std::nullopt);
        },
        valuesChanged ? 1 : 0, 0);
}
} // namespace

// Works out all new values on copies first and then makes one edit. The position is clamped to 0
// to 1, while NaN and infinity are refused before the clamp. A macro without targets does not
// move.
void PatchDocument::setMacroValue (int32_t slot, float position)
{
    const juce::ScopedLock sl (lock);
    if (! isMacroSlot (slot) || ! std::isfinite (position))
        return;

    const auto& macro = state.patch.macros[(size_t) slot];
    if (macro.targets.empty())
        return;

    float x = std::clamp (position, 0.0f, 1.0f);

    struct Write
    {
        int32_t moduleId;
        int index;
        float value;
    };
    std::map<int32_t, ParameterValues> copies;
    std::vector<Write> writes;

    for (auto& target : macro.targets)
    {
        const auto* module = findModuleById (state.patch, target.moduleId);
        if (module == nullptr)
            continue;
        // try_emplace keeps a copy that is already there, so several targets on one module build
        // on each other instead of starting again from the live values.
        auto& values = copies.try_emplace (module->id, module->values).first->second;

        // The switch between free and synced rate moves first, so the rate below resolves against it.
        const int switchIndex = target.switchParameterIndex (module->kind);
        // The switch can stand after the rate in the target list, so it is looked up ahead of its
        // turn. Otherwise the rate would resolve against the old mode and move the wrong one of
        // the two parameters.
        if (isParameterIndex (switchIndex))
            if (const auto* switchTarget = findTarget (macro, module->id, switchIndex))
                values[(size_t) switchIndex] = switchTarget->valueAt (*module, x);

        const auto resolved = macroTargetsResolvedCopy (macro, target, module->kind, values);
        if (! isParameterIndex (resolved.parameterIndex))
            continue;
        const float v = resolved.valueAt (*module, x);
        applyParameterValue (module->kind, values, resolved.parameterIndex, v);
        // Remembered so the loop below can put it back if applying a later target changes it as a
        // side effect.
        writes.push_back ({ module->id, resolved.parameterIndex, v });
    }

    // Side effects of a later target must not overwrite an earlier target's own value.
    for (auto& write : writes)
        copies[write.moduleId][(size_t) write.index] = write.value;

    for (auto& [id, values] : copies)
    {
        // Cannot be null: copies holds only ids found above, and the lock has been held since.
        const auto* module = findModuleById (state.patch, id);
        if (module->kind != kind::samplePlayer)
            continue;
        // Writing the values back skipped the limits, and an earlier bound was limited before a
        // later target moved the other one. Only bounds this macro drives are corrected; the other
        // keeps its value.
        for (const int bound : { samplePlayerModule::start, samplePlayerModule::end })
            if (findTarget (macro, id, bound) != nullptr)
                values[(size_t) bound] =
                    limitSampleBounds (module->kind, values, bound, values[(size_t) bound]);
    }

    // A single full-range target shows where its parameter ended up (a stepped value snaps).
    if (macro.targets.size() == 1 && ! writes.empty())
    {
        const auto& write = writes.front();
        const auto* module = findModuleById (state.patch, write.moduleId);
        const auto resolved = macroTargetsResolvedCopy (macro, macro.targets.front(), *module);
        // Limited to the full range because only there do macro position and parameter position
        // coincide. On a linear parameter from 0 to 4 in whole steps, position 0.6 asks for 2.4;
        // if that snaps to 2, the macro rests at 0.5.
        if (resolved.isFullRange())
            if (const auto* spec = resolved.getParameterSpec (*module))
                x = spec->convertTo0to1 (copies[write.moduleId][(size_t) write.index]);
    }

    // An unchanged position can still need an edit, for example when a driven parameter was moved
    // on its own since.
    const bool valuesChange = std::any_of (
        copies.begin(), copies.end(),
        [this] (auto& entry) { return findModuleById (state.patch, entry.first)->values != entry.second; });
    if (x == macro.value && ! valuesChange)
        return;

    edit (
        [slot, x, copies = std::move (copies)] (DocumentState& s)
        {
            for (auto& [id, values] : copies)
            {
                auto* module = findModuleById (s.patch, id);
                const auto previous = module->values;
                module->values = values;
                syncMacrosFromModule (s.patch, *module, previous);
            }
            // Written after the syncs, so x stands whatever they did to this macro.
            s.patch.macros[(size_t) slot].value = x;
        },
        1, 0);
}

void PatchDocument::setMacroValueFromHost (int32_t slot, float position)
{
    // Lives until the function returns, so the whole setMacroValue call runs under it.
    const HistorySuppression suppression (*this);
    setMacroValue (slot, position);
}

// False means either refused or nothing to change. The position is settled here: an unchanged list
// keeps the live one, an emptied list rests at 0, and otherwise a single target sets it from its
// parameter.
bool PatchDocument::setMacroTargets (int32_t slot, Macro macro)
{
    const juce::ScopedLock sl (lock);
    if (! isMacroSlot (slot) || validateMacroTargets (state.patch, macro).isNotEmpty())
        return false;

    macro.name = sanitiseSingleLine (macro.name);
    const auto& current = state.patch.macros[(size_t) slot];
    const bool listChanged = macro.targets != current.targets;

    if (! listChanged)
    {
        if (macro.name == current.name)
            return false;
        macro.value = current.value;
    }
    else if (macro.targets.empty())
    {
        macro.value = 0.0f;
    }
    else
    {
        syncMacroOfSingleTarget (macro, state.patch.modules);
    }

    edit (
        [slot, listChanged, macro = std::move (macro)] (DocumentState& s)
        {
            // Renaming alone leaves the marker in place; only a changed target list ends the
            // slot's role as the initial empty macro.
            if (listChanged && s.patch.initialEmptyMacro == slot)
                s.patch.initialEmptyMacro = -1;
            s.patch.macros[(size_t) slot] = macro;
        },
        0, 0);
    return true;
}

bool PatchDocument::assignParameterToMacro (int32_t slot, int32_t moduleId, int32_t parameterIndex,
                                            std::optional<uint64_t> instanceToken)
{
    const juce::ScopedLock sl (lock);
    if (! isMacroSlot (slot))
        return false;

    const auto* module = findModuleById (state.patch, moduleId);
    // With a token the module must exist and match. Without one, a missing module gets as far as
    // setMacroTargets, where validateMacroTargets decides.
    if (instanceToken.has_value() && (module == nullptr || module->instanceToken != *instanceToken))
        return false;

    auto macro = state.patch.macros[(size_t) slot];
    if (findTarget (macro, moduleId, parameterIndex) != nullptr)
        return false;

    MacroTarget target;
    target.moduleId = moduleId;
    target.parameterIndex = parameterIndex;

    // The free and the synced rate are one control to the user: one target serves both.
    if (module != nullptr)
        if (const int twin = target.alternateParameterIndex (module->kind);
            twin >= 0 && findTarget (macro, moduleId, twin) != nullptr)
            return false;

    macro.targets.push_back (target);
    return setMacroTargets (slot, std::move (macro));
}

void PatchDocument::removeMacroTarget (int32_t slot, int32_t moduleId, int32_t parameterIndex)
{
    const juce::ScopedLock sl (lock);
    if (! isMacroSlot (slot))
        return;

    // Changed on a copy, so the live macro is altered only through setMacroTargets, which also
    // settles the position for the targets that remain.
    auto macro = state.patch.macros[(size_t) slot];
    auto& targets = macro.targets;
    const auto found =
        std::find_if (targets.begin(), targets.end(),
                      [&] (auto& t) { return t.moduleId == moduleId && t.parameterIndex == parameterIndex; });
    if (found == targets.end())
        return;

    targets.erase (found);
    setMacroTargets (slot, std::move (macro));
}

void PatchDocument::setMacroTargetRange (int32_t slot, int32_t moduleId, int32_t parameterIndex, float start,
                                         float end)
{
    const juce::ScopedLock sl (lock);
    // Comparisons with NaN are false, so NaN is refused too. Start and end are not compared with
    // each other, so a start above the end is accepted.
    const auto inUnitRange = [] (float v) { return v >= 0.0f && v <= 1.0f; };
    if (! isMacroSlot (slot) || ! inUnitRange (start) || ! inUnitRange (end))
        return;

    auto macro = state.patch.macros[(size_t) slot];
    auto* target = findTarget (macro, moduleId, parameterIndex);
    if (target == nullptr)
        return;

    // A list with a selection decides the values; the range is not shown then.
    if (const auto* module = findModuleById (state.patch, moduleId))
        if (macroTargetsResolvedCopy (macro, *target, *module).values.hasSelection())
            return;

    target->start = start;
    target->end = end;
    setMacroTargets (slot, std::move (macro));
}

void PatchDocument::setMacroTargetValueList (int32_t slot, int32_t moduleId, int32_t parameterIndex,
                                             MacroValueList list, std::optional<uint64_t> instanceToken)
{
    const juce::ScopedLock sl (lock);
    if (! isMacroSlot (slot))
        return;

    const auto& macro = state.patch.macros[(size_t) slot];
    const auto* target = findTarget (macro, moduleId, parameterIndex);
    const auto* module = findModuleById (state.patch, moduleId);
    if (target == nullptr || module == nullptr
        || (instanceToken.has_value() && *instanceToken != module->instanceToken))
        return;

    // Resolving picks the free or the synced rate, whichever is in force, so the list is compared
    // and validated against the parameter the macro drives right now.
    const auto resolved = macroTargetsResolvedCopy (macro, *target, *module);
    const auto* spec = resolved.getParameterSpec (*module);
    if (resolved.values == list || spec == nullptr || ! list.isValidFor (*spec))
        return;

    auto changed = *target;
    // A differing index means the alternate rate is in force, and the list belongs to that one.
    // The list of the other rate stays as it was.
    if (resolved.parameterIndex != target->parameterIndex)
        changed.alternateRateValues = std::move (list);
    else
        changed.values = std::move (list);

    replaceMacroTarget (*this, state, slot, *module, *target, changed);
}

void PatchDocument::toggleMacroTargetInverted (int32_t slot, int32_t moduleId, int32_t parameterIndex)
{
    const juce::ScopedLock sl (lock);
    if (! isMacroSlot (slot))
        return;

    const auto& macro = state.patch.macros[(size_t) slot];
    const auto* target = findTarget (macro, moduleId, parameterIndex);
    if (target == nullptr)
        return;

    const auto* module = findModuleById (state.patch, moduleId);
    // With a selection in force, inverting picks another value for the parameter, so target and
    // module have to change in one edit.
    if (module != nullptr && macroTargetsResolvedCopy (macro, *target, *module).values.hasSelection())
    {
        auto inverted = *target;
        inverted.inverted = ! inverted.inverted;
        replaceMacroTarget (*this, state, slot, *module, *target, inverted);
        return;
    }

    // Here only the target is stored and the parameter stays put; setMacroTargets then syncs a
    // single target's position to the flipped direction.
    auto copy = macro;
    auto* toggled = findTarget (copy, moduleId, parameterIndex);
    toggled->inverted = ! toggled->inverted;
    setMacroTargets (slot, std::move (copy));
}

void PatchDocument::clearMacro (int32_t slot)
{
    const juce::ScopedLock sl (lock);
    if (! isMacroSlot (slot))
        return;

    const auto& patch = state.patch;
    const auto& macro = patch.macros[(size_t) slot];
    const bool empty = macro.targets.empty() && macro.name.isEmpty() && patch.macroMidiCC[(size_t) slot] < 0
                       && ! patch.macroPerformancePositions[(size_t) slot].placed
                       && patch.macroAppearances[(size_t) slot] == PerformanceAppearance {};
    // An empty slot still goes through while it is the initial empty macro, because clearing is
    // then what removes that marker.
    if (empty && slot != patch.initialEmptyMacro)
        return;

    edit (
        [slot] (DocumentState& s)
        {
            auto& p = s.patch;
            if (p.initialEmptyMacro == slot)
                p.initialEmptyMacro = -1;
            // The slot keeps its place in macroOrder, and the driven parameters keep their values.
            p.macros[(size_t) slot] = {};
            p.macroMidiCC[(size_t) slot] = -1;
            p.macroPerformancePositions[(size_t) slot].placed = false;
            p.macroAppearances[(size_t) slot] = {};
        },
        0, 0);
}

bool PatchDocument::moveMacro (int32_t movedSlot, int32_t referenceSlot, bool after,
                               int64_t requestGeneration)
{
    const juce::ScopedLock sl (lock);
    // A request made under another document generation is refused, since its slots may refer to
    // different content.
    if (movedSlot == referenceSlot || requestGeneration != generation.load())
        return false;

    std::vector<int32_t> order (state.patch.macroOrder.begin(), state.patch.macroOrder.end());
    const auto moved = std::find (order.begin(), order.end(), movedSlot);
    // Both slots must be present; without the reference there would be no position to insert at.
    if (moved == order.end() || std::find (order.begin(), order.end(), referenceSlot) == order.end())
        return false;

    order.erase (moved);
    // Looked up only after the erase, which shifts elements and invalidates iterators. With the
    // order 0, 1, 2, 3, moving 0 after 2 gives 1, 2, 0, 3.
    auto reference = std::find (order.begin(), order.end(), referenceSlot);
    order.insert (after ? std::next (reference) : reference, movedSlot);

    // Catches moves that end where they began, such as moving 1 after 0 in the order 0, 1, 2.
    if (std::equal (order.begin(), order.end(), state.patch.macroOrder.begin()))
        return false;

    // One slot was erased and one inserted, so the length is unchanged and the copy fits
    // macroOrder.
    edit ([order] (DocumentState& s) { std::copy (order.begin(), order.end(), s.patch.macroOrder.begin()); },
          0, 0);
    return true;
}

bool PatchDocument::renameMacro (int32_t slot, const juce::String& name, int64_t requestGeneration)
{
    const juce::ScopedLock sl (lock);
    if (! isMacroSlot (slot) || requestGeneration != generation.load())
        return false;

    const auto cleaned = sanitiseSingleLine (name);
    // Compared after cleaning, so a name that differs only in what the cleaning alters makes no
    // edit and returns false.
    if (cleaned == state.patch.macros[(size_t) slot].name)
        return false;

    edit ([slot, cleaned] (DocumentState& s) { s.patch.macros[(size_t) slot].name = cleaned; }, 0, 0);
    return true;
}
} // namespace nodewharf
