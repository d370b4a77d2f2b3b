#pragma once

#include "engine/graph/CompiledGraph.h"
#include "engine/graph/GraphEngine.h"
#include "engine/runtime/CableReads.h"
#include "engine/runtime/ModuleRuntime.h"
#include "engine/support/EngineProbe.h"
#include "engine/support/RenderHarness.h"
#include "engine/support/TestPatches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace nodewharf::test
{
/** A small patch played sample by sample, so that a test can follow any module's outputs: blocks of one
    sample make every sample a block end, where the records can be read. */
struct ArmRig
{
    TestPatch patch;
    GraphEngine engine;
    RenderHarness harness;
    double rate = 48000.0;

    /** A Signal Math module that outputs `value` (Add with nothing at A), as a steady source. */
    int32_t addConstant (float value)
    {
        const auto id = patch.add (kind::signalMath);
        patch.module (id).values[0] = 1.0f;
        patch.module (id).values[1] = value;
        return id;
    }

    /** An LFO at `hz` playing `wave` (0 sine .. 3 square) between -1 and 1, as a test signal. */
    int32_t addLfo (float hz, float wave = 0.0f)
    {
        const auto id = patch.add (kind::lfo);
        patch.module (id).values[0] = hz;
        patch.module (id).values[2] = wave;
        return id;
    }

    /** Compiles the patch at `rate` into a fresh engine state. */
    void start() { engine.prepareLocked (rate, patch.patch); }

    /** Compiles the edited patch; the next sample takes it, keeping the states of unchanged modules. */
    void apply() { engine.applyPatch (patch.patch, std::nullopt); }

    /** Renders one sample. */
    void step() { harness.render (engine, 1); }

    /** The record of module `id`, voice `voice`, in the program being played. */
    const RuntimeModule& entry (int32_t id, int voice = 0) const
    {
        const auto* record = findEntry (engine.getCurrentGraph(), id, voice);
        EXPECT_NE (record, nullptr);
        return *record;
    }

    GraphEngine::Runtime& state (int32_t id, int voice = 0) const { return *entry (id, voice).processingState; }

    float output (int32_t id, int port = 0, int voice = 0) const
    {
        return entry (id, voice).outputValue[(size_t) port];
    }

    /** Renders `samples` samples and returns output `port` of module `id` after each. */
    std::vector<float> record (int32_t id, int port, int samples, int voice = 0)
    {
        std::vector<float> values;
        values.reserve ((size_t) samples);
        for (int i = 0; i < samples; ++i)
        {
            step();
            values.push_back (output (id, port, voice));
        }
        return values;
    }

    /** Renders `samples` samples. */
    void run (int samples)
    {
        for (int i = 0; i < samples; ++i)
            step();
    }
};

/** The root mean square of `values` from `from` on. */
inline double rms (const std::vector<float>& values, size_t from = 0)
{
    double sum = 0.0;
    for (size_t i = from; i < values.size(); ++i)
        sum += (double) values[i] * values[i];
    return values.size() > from ? std::sqrt (sum / (double) (values.size() - from)) : 0.0;
}

/** Frequency in Hz from the rising zero crossings of `values` at `rate`, between the first and the last. */
inline double zeroCrossingHz (const std::vector<float>& values, double rate)
{
    int first = -1, last = -1, count = 0;
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i - 1] < 0.0f && values[i] >= 0.0f)
        {
            if (first < 0)
                first = (int) i;
            last = (int) i;
            ++count;
        }
    return count > 1 ? (count - 1) * rate / (double) (last - first) : 0.0;
}
} // namespace nodewharf::test
