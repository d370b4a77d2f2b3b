#pragma once

namespace nodewharf::fastmath
{
/** The block forms on one kind of lanes. */
struct BlockFunctions
{
    void (*tanh) (const float*, float*, int) noexcept;
    void (*exp2) (const float*, float*, int) noexcept;
    void (*exp2Double) (const double*, double*, int) noexcept;
    void (*log2) (const float*, float*, int) noexcept;
    void (*sin) (const double*, double*, int) noexcept;
    void (*tan) (const double*, double*, int) noexcept;
};

/** On SSE2 lanes, which every x86-64 processor has. */
extern const BlockFunctions sse2Blocks;

/** On AVX2 lanes: call them only where `processorHasAvx2` says so. */
extern const BlockFunctions avx2Blocks;

/** Whether this processor (and its operating system) runs AVX2 code; looked up once at start-up. */
bool processorHasAvx2() noexcept;
} // namespace nodewharf::fastmath
