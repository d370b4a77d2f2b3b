#pragma once

#include "document/Patch.h"

#include <optional>

namespace nodewharf
{
// The single-target macro follow-up: after a module's values change, a macro whose only target drives one
// of them moves to the position that shows the new value. Any thread; each changes only macro values of the
// macro or patch it is given.

/** Moves `macro` when its only target is on `module`: a full-range target takes the normalised value of the
    driven parameter; a target with a value list takes the list position of the value, but only when the
    driven parameter switched (free and synced rate) since `previousValues`. With `previousValues` nothing
    happens while the driven parameter kept its value. */
void syncMacroFromParameter (Macro& macro, const ModuleRecord& module,
                             const std::optional<ParameterValues>& previousValues);

/** `syncMacroFromParameter` for each of the patch's 64 macros, in slot order. */
void syncMacrosFromModule (Patch& patch, const ModuleRecord& module,
                           const std::optional<ParameterValues>& previousValues);

/** `syncMacroFromParameter` without previous values, for the module of the macro's single target when the
    list holds it. */
void syncMacroOfSingleTarget (Macro& macro, const std::vector<ModuleRecord>& modules);
} // namespace nodewharf
