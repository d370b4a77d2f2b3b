/*
 * Carries gliding parameters from one program's record to the next, then interpolates them along
 * the list built by the marking step.
 */
#include "engine/runtime/RuntimeModule.h"

namespace nodewharf
{
void RuntimeModule::markSnapshotTargets (RuntimeModule& next, const RuntimeModule& previous,
                                         bool restart) noexcept
{
    for (int i = 0; i < maxParameterValues; ++i)
    {
        const auto p = (size_t) i;
        if (! next.morphMask.test (p))
            continue;
        // Float equality on purpose: a NaN on either side counts as a difference.
        if (next.targetValues[p] == previous.values[p])
            continue;
        if (! restart
            && ! (previous.targetValues[p] == next.targetValues[p] && previous.morphingMask.test (p)))
            continue;

        next.morphingMask.set (p);
        // Progress keeps running across a swap without `restart`, so the first start value must
        // stay. Gliding 0 to 1 at x = 0.5, a start reset to 0.5 would jump to 0.75.
        next.morphStartValues[p] = restart ? previous.values[p] : previous.morphStartValues[p];
        next.values[p] = previous.values[p];
        next.morphList[(size_t) next.morphCount++] = (uint8_t) i;
    }
}

void RuntimeModule::applySnapshotMorph (double x) noexcept
{
    for (uint64_t n = 0; n < morphCount; ++n)
    {
        const auto i = (size_t) morphList[(size_t) n];
        // The float difference is rounded, so the formula could miss the target slightly at x = 1.
        if (x == 1.0)
        {
            values[i] = targetValues[i];
            continue;
        }
        const float start = morphStartValues[i];
        const float distance = targetValues[i] - start;
        values[i] = (float) ((double) start + (double) distance * x);
    }
}
} // namespace nodewharf
