// Compiled for AVX2 (nodewharf_core_avx2_sources); nothing here runs unless `processorHasAvx2`. It calls
// only code of its own lane types, never the scalar or SSE2 inline functions, whose copies from this file
// the linker could otherwise pick for the whole program.
#include "dsp/Avx2Lanes.h"
#include "dsp/FastExp2.h"
#include "dsp/FastLog2.h"
#include "dsp/FastMathBlocks.h"
#include "dsp/FastSinTan.h"
#include "dsp/FastTanh.h"
#include "dsp/LaneBlocks.h"

namespace nodewharf::fastmath
{
namespace
{
void tanhAvx2 (const float* in, float* out, int count) noexcept
{
    runBlock<F32x8> (in, out, count, [] (F32x8 x) { return tanhLanes (x); });
}

void exp2Avx2 (const float* in, float* out, int count) noexcept
{
    runBlock<F32x8> (in, out, count, [] (F32x8 x) { return exp2Lanes (x); });
}

void exp2DoubleAvx2 (const double* in, double* out, int count) noexcept
{
    runBlock<F64x4> (in, out, count, [] (F64x4 x) { return exp2Lanes64 (x); });
}

void log2Avx2 (const float* in, float* out, int count) noexcept
{
    runBlock<F32x8> (in, out, count, [] (F32x8 x) { return log2Lanes (x); });
}

void sinAvx2 (const double* in, double* out, int count) noexcept
{
    runBlock<F64x4> (in, out, count, [] (F64x4 x) { return sinLanes (x); });
}

void tanAvx2 (const double* in, double* out, int count) noexcept
{
    runBlock<F64x4> (in, out, count, [] (F64x4 x) { return tanLanes (x); });
}
} // namespace

const BlockFunctions avx2Blocks { tanhAvx2, exp2Avx2, exp2DoubleAvx2, log2Avx2, sinAvx2, tanAvx2 };
} // namespace nodewharf::fastmath
