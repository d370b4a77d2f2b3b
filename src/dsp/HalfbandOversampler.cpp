/*
 * Changes the sample rate by a factor of two with pairs of all-pass chains. The designs are
 * computed once into a shared table, whose entries are passed to halfbandUp and halfbandDown
 * together with a state for each stage and channel. Both run the even slots on one path and the
 * odd slots on the other, and carry their memories from block to block.
 */
#include "dsp/HalfbandOversampler.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
/** Below this a memory counts as silence: tails end in zeros instead of denormals. */
constexpr float snapThreshold = 1e-8f;

struct DesignSpec
{
    float transitionWidth, stopBandDb;
};

/** Steep first up and last down stages, where the images and aliases lie nearest the audio band; the
    stages at higher rates can be gentler. */
constexpr DesignSpec tableSpecs[halfbandDesignCount] = {
    { 0.05f, -90.0f }, { 0.1f, -80.0f },  { 0.1f, -70.0f },  { 0.1f, -60.0f },
    { 0.06f, -75.0f }, { 0.12f, -65.0f }, { 0.12f, -55.0f }, { 0.12f, -45.0f },
};

/** One first-order all-pass section on x, in place. */
inline void allPass (float c, float& s, float& x) noexcept
{
    // Gives (c + z^-1) / (1 + c z^-1) from a single memory. With c = 0.5 an impulse of 1 comes out
    // as 0.5, 0.75, -0.375 and so on.
    const float y = c * x + s;
    s = x - c * y;
    x = y;
}

void snapMemories (HalfbandStageState& state, int count) noexcept
{
    // Runs once per block, after the samples. The held slot of a down stage lies beyond `count`
    // and is left alone; it is not fed back, so it falls silent with the path that fills it.
    for (int i = 0; i < count; ++i)
        if (std::abs (state.memory[(size_t) i]) <= snapThreshold)
            state.memory[(size_t) i] = 0.0f;
}
} // namespace

HalfbandDesign designHalfband (float transitionWidth, float stopBandDb)
{
    const auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (
        transitionWidth, stopBandDb);

    HalfbandDesign design;
    const auto direct = structure.directPath.size();
    const auto delayed = structure.delayedPath.size();
    for (int i = 0; i < direct && 2 * i < HalfbandDesign::maxSections; ++i)
        design.coefficients[(size_t) (2 * i)] = structure.directPath.getObjectPointer (i)->coefficients[0];
    // The delayed path's element 0 is its pure delay, which the phase order of the stages provides.
    for (int i = 1; i < delayed && 2 * i - 1 < HalfbandDesign::maxSections; ++i)
        design.coefficients[(size_t) (2 * i - 1)] =
            structure.delayedPath.getObjectPointer (i)->coefficients[0];
    // Two direct coefficients and three delayed elements fill slots 0, 2 and 1, 3, giving a count
    // of 4.
    design.count = std::min (direct + delayed - 1, HalfbandDesign::maxSections);
    return design;
}

const HalfbandDesigns& halfbandDesigns()
{
    static const HalfbandDesigns designs = []
    {
        // Row i of tableSpecs becomes entry i, so the rows must keep the order the index functions
        // expect: up stages 0..3 first, then down octaves 1..4 at 4..7.
        HalfbandDesigns table;
        for (int i = 0; i < halfbandDesignCount; ++i)
            table[(size_t) i] = designHalfband (tableSpecs[i].transitionWidth, tableSpecs[i].stopBandDb);
        return table;
    }();
    return designs;
}

void halfbandUp (const HalfbandDesign& design, HalfbandStageState& state, const float* input, float* output,
                 int n) noexcept
{
    const int count = design.count;
    const float* c = design.coefficients.data();
    float* s = state.memory.data();
    for (int k = 0; k < n; ++k)
    {
        // Both paths filter the same sample. Output runs ahead of input, so the two buffers must
        // not overlap.
        float a = input[k];
        float b = input[k];
        int slot = 0;
        for (; slot + 1 < count; slot += 2)
        {
            allPass (c[slot], s[slot], a);
            allPass (c[slot + 1], s[slot + 1], b);
        }
        // An odd count leaves one direct section without a partner.
        if (slot < count)
            allPass (c[slot], s[slot], a);
        output[2 * k] = a;
        output[2 * k + 1] = b;
    }
    snapMemories (state, count);
}

void halfbandDown (const HalfbandDesign& design, HalfbandStageState& state, const float* input, float* output,
                   int n) noexcept
{
    const int count = design.count;
    const float* c = design.coefficients.data();
    float* s = state.memory.data();
    float& held = state.memory[(size_t) HalfbandStageState::heldSlot];
    for (int k = 0; k < n; ++k)
    {
        float a = input[2 * k];
        float b = input[2 * k + 1];
        int slot = 0;
        for (; slot + 1 < count; slot += 2)
        {
            allPass (c[slot], s[slot], a);
            allPass (c[slot + 1], s[slot + 1], b);
        }
        if (slot < count)
            allPass (c[slot], s[slot], a);
        // Low frequencies agree on the two paths and pass, while those near the upper Nyquist
        // cancel: a steady 1, -1 input settles at a = 1 and held = -1, whose mean is 0.
        output[k] = (a + held) * 0.5f;
        held = b;
    }
    snapMemories (state, count);
}
} // namespace nodewharf
