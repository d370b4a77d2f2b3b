#pragma once

#include "engine/runtime/RuntimeModule.h"

namespace nodewharf
{
// What the kinds' pairing rules share: they tell, at the compile step, which outputs of a module carry a
// pair when the inputs in a mask (bit p: input port p) receive one.

/** Bit `bit` of `mask`; false outside 0..63. */
inline bool hasBit (uint64_t mask, int bit) noexcept
{
    return bit >= 0 && bit < 64 && ((mask >> bit) & 1u) != 0;
}

/** The mask bit of socket `index`. */
constexpr uint64_t bitOf (int index) noexcept
{
    return 1ull << index;
}

/** Input `port` of `module` exists and has at least one cable. */
inline bool hasCables (const RuntimeModule& module, int port) noexcept
{
    return port >= 0 && (uint64_t) port < module.inputCount && ! inputCableList (module, port).cables.empty();
}
} // namespace nodewharf
