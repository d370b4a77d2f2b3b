#pragma once

#include "browser/model/ModuleHelpSteps.h"
#include "document/Suggestions.h"

#include <optional>

namespace nodewharf
{
/** Resolves `connection` for the help module `helpModuleId` of `patch` into the document's request: the help
    module on its own side, and on the other the module of that kind already linked to it, else the one with a
    free input, not bypassed, already sharing a cable with it, nearest, lowest id, in that order (module id 0
    when none qualifies). An oscillator's partner more than 512 units away counts only when it is linked. None
    when the help module is gone, is of neither kind, or a port is not found. */
std::optional<ConnectionSuggestion> resolveHelpConnection (const Patch& patch, int32_t helpModuleId,
                                                           int64_t generation,
                                                           const ui::HelpConnection& connection);

/** True when the patch holds the resolved cable, and its second cable when it has one. */
bool isHelpConnectionPresent (const ConnectionSuggestion& resolved, const Patch& patch);
} // namespace nodewharf
