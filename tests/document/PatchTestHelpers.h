#pragma once

#include "document/DefaultPatches.h"

namespace nodewharf
{
/** Appends a new module of a kind with its default values. */
inline ModuleRecord& addModule (Patch& patch, Kind kind, int32_t id)
{
    patch.modules.push_back (makeModuleRecord (kind, id, { 0.0f, 0.0f }));
    return patch.modules.back();
}

/** Appends a cable from an output to an input. */
inline void connect (Patch& patch, int32_t fromId, int32_t output, int32_t toId, int32_t input,
                     bool feedback = false)
{
    patch.cables.push_back ({ { fromId, output, true }, { toId, input, false }, feedback });
}
} // namespace nodewharf
