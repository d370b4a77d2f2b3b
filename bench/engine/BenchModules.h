#pragma once

#include "document/DefaultPatches.h"

namespace nodewharf
{
/** A module of kind `k` at its default values, placed on a 16-wide grid by its id, with a token of its own
    so that the compile step keeps it across renders. */
inline ModuleRecord makeBenchModule (Kind k, int32_t id)
{
    auto module = makeModuleRecord (k, id, { 400.0f * (float) (id % 16), 600.0f * (float) (id / 16) });
    module.instanceToken = 7000 + (uint64_t) id;
    return module;
}
} // namespace nodewharf
