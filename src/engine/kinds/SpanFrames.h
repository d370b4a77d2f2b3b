#pragma once

#include "engine/render/BlockRenderPass.h"

#include <array>

namespace nodewharf
{
/** Audio thread. A block arm's L and R input rows: L's (0 while unpatched) and R's (L's rows while R is
    unpatched, as the per-sample arms read R with L as its fallback), where plain cables' sources wrote
    them. */
struct StereoInputRows
{
    StereoInputRows (const ModuleSpan& s, int leftInput, int rightInput) noexcept
        : left (s.plainRows (leftInput, 0.0f, leftScratch.data()))
        , rightPatched (isModuleInputPatched (s.module, rightInput))
        , right (rightPatched ? s.plainRows (rightInput, 0.0f, rightScratch.data()) : left)
    {
    }

    std::array<float, subBlockCapacity> leftScratch, rightScratch;
    const float* left;
    bool rightPatched;
    const float* right;
};

/** Audio thread. Where a block arm writes a pair of outputs: in place in their columns, or in scratch rows. */
struct StereoOutputRows
{
    StereoOutputRows (ModuleSpan& s, int leftPort, int rightPort) noexcept
        : left (s.rowsOf (leftPort, leftScratch.data()))
        , right (s.rowsOf (rightPort, rightScratch.data()))
    {
    }

    /** Both outputs' rows into their columns, values that are not finite as 0 (as `writeStereoFrame`). */
    void store (ModuleSpan& s, int leftPort, int rightPort) noexcept
    {
        s.storeFiniteRows (leftPort, left);
        s.storeFiniteRows (rightPort, right);
    }

    std::array<float, subBlockCapacity> leftScratch, rightScratch;
    float* left;
    float* right;
};

/** Audio thread. The conditions every effect's block arm shares: the module plays (not bypassed), with a
    kernel state; no face asks for the per-sample arm; no morph moves its values; `plain` inputs have one
    plain cable or none and `free` inputs none, so that the controls they move hold for the span. */
inline bool takesEffectSpan (const ModuleSpan& s, const void* kernel, std::initializer_list<int> plain,
                             std::initializer_list<int> free) noexcept
{
    return ! s.module.bypassed && kernel != nullptr && s.isUnseen() && s.module.morphCount == 0
           && s.areInputsPlainOrFree (plain) && s.areInputsFree (free);
}
} // namespace nodewharf
