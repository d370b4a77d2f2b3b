#pragma once

#include "catalogue/ModuleCatalogue.h"
#include "document/Patch.h"
#include "document/RecordHelpers.h"

namespace nodewharf::test
{
/** Builds small patches for the engine tests: modules with their catalogue defaults, distinct ids and
    tokens, placed apart on the canvas. */
struct TestPatch
{
    Patch patch;

    /** Adds a module of `kind` and returns its id (ids count from 1). */
    int32_t add (Kind k)
    {
        ModuleRecord module;
        module.kind = k;
        module.id = (int32_t) patch.modules.size() + 1;
        module.instanceToken = 1000 + (uint64_t) module.id;
        module.x = 400.0f * (float) module.id;
        const auto& parameters = getModuleDescriptor (module)->parameters;
        for (size_t i = 0; i < parameters.size(); ++i)
            module.values[i] = parameters[i].defaultValue;
        patch.modules.push_back (module);
        return module.id;
    }

    /** Adds a cable from output `fromPort` of `from` to input `toPort` of `to`. */
    void connect (int32_t from, int fromPort, int32_t to, int toPort, bool feedback = false)
    {
        CableRecord cable;
        cable.from = { from, fromPort, true };
        cable.to = { to, toPort, false };
        cable.feedback = feedback;
        patch.cables.push_back (cable);
    }

    ModuleRecord& module (int32_t id) { return *findModuleById (patch, id); }
};
} // namespace nodewharf::test
