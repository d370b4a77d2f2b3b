/*
 * Moves a macro to the position that shows a parameter's new value, as long as the macro has
 * exactly one target. syncMacroFromParameter does the work: it finds the parameter driven now,
 * stops early when nothing relevant changed, then converts the value by range or by list. The two
 * other functions choose which macro and module to pass to it.
 */
#include "document/MacroSync.h"

#include "document/RecordHelpers.h"

namespace nodewharf
{
void syncMacroFromParameter (Macro& macro, const ModuleRecord& module,
                             const std::optional<ParameterValues>& previousValues)
{
    if (macro.targets.size() != 1 || macro.targets.front().moduleId != module.id)
        return;

    const auto& target = macro.targets.front();
    const int index = macroTargetsResolveIndex (macro, target, module.kind, module.values);
    if (index < 0 || (size_t) index >= module.values.size())
        return;

    bool switched = false;
    if (previousValues.has_value())
    {
        // The same target is resolved against old and new values; a different index means the sync
        // switch was flipped in between. This must be known before values are compared, since the
        // old value at `index` then belongs to a parameter that was not driven.
        switched = macroTargetsResolveIndex (macro, target, module.kind, *previousValues) != index;
        if (! switched && module.values[(size_t) index] == (*previousValues)[(size_t) index])
            return;
    }

    const auto resolved = macroTargetsResolvedCopy (macro, target, module);
    const float value = module.values[(size_t) index];

    if (resolved.isFullRange())
    {
        if (const auto* spec = resolved.getParameterSpec (module))
            macro.value = spec->convertTo0to1 (value);
        return;
    }

    // A list position is only re-derived when the rate switched: otherwise the macro drives the value, not
    // the other way round.
    if (switched && resolved.values.hasSelection())
        if (const auto position = resolved.findListPosition (value))
            macro.value = *position;
}

void syncMacrosFromModule (Patch& patch, const ModuleRecord& module,
                           const std::optional<ParameterValues>& previousValues)
{
    for (auto& macro : patch.macros)
        syncMacroFromParameter (macro, module, previousValues);
}

void syncMacroOfSingleTarget (Macro& macro, const std::vector<ModuleRecord>& modules)
{
    if (macro.targets.size() != 1)
        return;

    for (auto& module : modules)
        if (module.id == macro.targets.front().moduleId)
            return syncMacroFromParameter (macro, module, std::nullopt);
}
} // namespace nodewharf
