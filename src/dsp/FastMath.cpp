/*
 * Runs tanh, exp2, log2, sin and tan over whole buffers on the lanes the processor supports. Each
 * public block function gets a table from activeBlocks and makes one indirect call through it, so
 * the choice costs once per block, not per sample. That choice rests on a processor check made at
 * start-up. The SSE2 table is built here from wrappers that hand a lane function to runBlock.
 */
#include "dsp/FastMath.h"

#include "dsp/LaneBlocks.h"

namespace nodewharf::fastmath
{
namespace
{
void tanhSse2 (const float* in, float* out, int count) noexcept
{
    runBlock<F32x4> (in, out, count, [] (F32x4 x) { return tanhLanes (x); });
}

void exp2Sse2 (const float* in, float* out, int count) noexcept
{
    runBlock<F32x4> (in, out, count, [] (F32x4 x) { return exp2Lanes (x); });
}

void exp2DoubleSse2 (const double* in, double* out, int count) noexcept
{
    runBlock<F64x2> (in, out, count, [] (F64x2 x) { return exp2Lanes64 (x); });
}

void log2Sse2 (const float* in, float* out, int count) noexcept
{
    runBlock<F32x4> (in, out, count, [] (F32x4 x) { return log2Lanes (x); });
}

void sinSse2 (const double* in, double* out, int count) noexcept
{
    // This sin is the __m128d overload from FastMath.h, hence the unwrapping to x.v and back.
    runBlock<F64x2> (in, out, count, [] (F64x2 x) { return F64x2 (sin (x.v)); });
}

void tanSse2 (const double* in, double* out, int count) noexcept
{
    runBlock<F64x2> (in, out, count, [] (F64x2 x) { return F64x2 (tan (x.v)); });
}

bool detectAvx2() noexcept
{
    // Static initialisation may get here before the runtime has filled in the CPU data that the
    // next call reads.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

// Dynamic initialisation at start-up; a call before it (from another file's static initialiser) reads false
// and takes the SSE2 lanes, which give the same results.
const bool machineHasAvx2 = detectAvx2();

const BlockFunctions& activeBlocks() noexcept
{
    return machineHasAvx2 ? avx2Blocks : sse2Blocks;
}
} // namespace

// Filled by position in the order of BlockFunctions; exp2 and log2 share a signature, as do sin
// and tan, so swapping them would still compile.
const BlockFunctions sse2Blocks { tanhSse2, exp2Sse2, exp2DoubleSse2, log2Sse2, sinSse2, tanSse2 };

bool processorHasAvx2() noexcept
{
    return machineHasAvx2;
}

void tanhBlock (const float* in, float* out, int count) noexcept
{
    activeBlocks().tanh (in, out, count);
}
void exp2Block (const float* in, float* out, int count) noexcept
{
    activeBlocks().exp2 (in, out, count);
}
void exp2Block (const double* in, double* out, int count) noexcept
{
    activeBlocks().exp2Double (in, out, count);
}
void log2Block (const float* in, float* out, int count) noexcept
{
    activeBlocks().log2 (in, out, count);
}
void sinBlock (const double* in, double* out, int count) noexcept
{
    activeBlocks().sin (in, out, count);
}
void tanBlock (const double* in, double* out, int count) noexcept
{
    activeBlocks().tan (in, out, count);
}
} // namespace nodewharf::fastmath
