// Compiled for AVX2; run only where `fastmath::processorHasAvx2`.
#include "NoteIncrementLanesCheck.h"
#include "dsp/Avx2Lanes.h"
#include "dsp/NoteIncrementLanes.h"

namespace nodewharf
{
// A remainder of one to three values is not computed, and its places in `y` and `sure` keep what
// they held before the call.
void libraryExp2Avx2 (const double* x, double* y, double* sure, int count) noexcept
{
    for (int i = 0; i + 4 <= count; i += 4)
    {
        const auto power = libraryExp2Lanes (fastmath::F64x4::load (x + i));
        fastmath::store (y + i, power.value);
        fastmath::store (sure + i, power.sure);
    }
}
} // namespace nodewharf
