#pragma once

#include "browser/model/ModuleHelpSteps.h"
#include "document/Patch.h"

#include <optional>

namespace nodewharf
{
/** One end of a help connection in the patch: the module chosen for it (0 when none of its kind qualifies). */
struct HelpSocketEnd
{
    Kind kind = 0;
    int32_t moduleId = 0;
    int32_t port = 0;
    uint64_t instanceToken = 0;
};

/** A help step's connection turned into sockets of the patch around the module whose help is open. */
struct ResolvedHelpConnection
{
    HelpSocketEnd source, target;
    int32_t helpModuleId = 0;
    uint64_t helpModuleToken = 0;
    int64_t generation = 0;
    struct PortPair
    {
        int32_t output = 0, input = 0;
    };
    std::optional<PortPair> secondPorts;
    bool valid = false;
};

/** Resolves `connection` for the help module `helpModuleId` of `patch`: the help module on its own side, and
    on the other the module of that kind already linked to it, else the one with a free input, not bypassed,
    already sharing a cable with it, nearest, lowest id, in that order. An oscillator's partner more than 512
    units away counts only when it is linked. Not valid when the help module is gone, is of neither kind, or a
    port is not found. */
ResolvedHelpConnection resolveHelpConnection (const Patch& patch, int32_t helpModuleId, int64_t generation,
                                              const ui::HelpConnection& connection);

/** True when the patch holds the resolved cable, and its second cable when it has one. */
bool isHelpConnectionPresent (const ResolvedHelpConnection& resolved, const Patch& patch);
} // namespace nodewharf
