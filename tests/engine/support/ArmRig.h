#pragma once

#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "engine/graph/CompiledGraph.h"
#include "engine/graph/GraphEngine.h"
#include "engine/runtime/CableReads.h"
#include "engine/runtime/ModuleRuntime.h"
#include "engine/support/EngineProbe.h"
#include "engine/support/RenderHarness.h"
#include "engine/support/TestPatches.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace nodewharf::test
{
/** MIDI events by the sample at which they arrive. */
using TimedMidi = std::vector<std::pair<int, juce::MidiMessage>>;

/** One engine and its block records, for tests that listen to a small patch: what reaches the main bus,
    or what one module's output holds after every sample. A patch built in `patch` plays from `start`; one
    given whole plays from `prepare`. */
struct ArmRig
{
    TestPatch patch;
    GraphEngine engine;
    RenderHarness harness;
    double rate = 48000.0;

    void prepare (const Patch& whole, double sampleRate = 48000.0)
    {
        rate = sampleRate;
        engine.prepareLocked (sampleRate, whole);
    }

    /** Compiles `patch` at `rate` into a fresh engine state. */
    void start() { engine.prepareLocked (rate, patch.patch); }

    /** Compiles the edited `patch`; the next sample takes it, keeping the states of unchanged modules. */
    void apply() { engine.applyPatch (patch.patch, std::nullopt); }

    /** A Signal Math module in `patch` that outputs `value` (Add with nothing at A), as a steady source. */
    int32_t addConstant (float value)
    {
        const auto id = patch.add (kind::signalMath);
        patch.module (id).values[signalMathModule::operation] = 1.0f;
        patch.module (id).values[signalMathModule::constant] = value;
        return id;
    }

    /** An LFO in `patch` at `hz` playing `wave` (0 sine .. 3 square) between -1 and 1, as a test signal. */
    int32_t addLfo (float hz, float wave = 0.0f)
    {
        const auto id = patch.add (kind::lfo);
        patch.module (id).values[lfoModule::rate] = hz;
        patch.module (id).values[lfoModule::wave] = wave;
        return id;
    }

    /** Renders one sample. */
    void step() { harness.render (engine, 1); }

    /** Renders `samples` samples, one block per sample. */
    void run (int samples)
    {
        for (int i = 0; i < samples; ++i)
            step();
    }

    /** The record of module `id`, voice `voice`, in the program being played. */
    const RuntimeModule& entry (int32_t id, int voice = 0) const
    {
        const auto* record = findEntry (engine.getCurrentGraph(), id, voice);
        EXPECT_NE (record, nullptr);
        return *record;
    }

    GraphEngine::Runtime& state (int32_t id, int voice = 0) const
    {
        return *entry (id, voice).processingState;
    }

    /** Output `port` of voice `voice` of module `id` as the last sample left it. */
    float value (int32_t id, int port = 0, int voice = 0) const
    {
        return entry (id, voice).outputValue[(size_t) port];
    }

    /** The main bus (channel 0 left, 1 right) over `samples` samples, rendered in blocks of `block`. */
    std::vector<float> bus (int channel, int samples, const TimedMidi& midi = {}, int block = 256)
    {
        std::vector<float> out;
        for (int start = 0; start < samples; start += block)
        {
            const auto length = std::min (block, samples - start);
            addMidi (midi, start, length);
            harness.render (engine, length);
            out.insert (out.end(), harness.main.getReadPointer (channel),
                        harness.main.getReadPointer (channel) + length);
        }
        return out;
    }

    /** Output `port` of voice `voice` of module `id` after each of `samples` samples, one block per sample. */
    std::vector<float> output (int32_t id, int port, int samples, const TimedMidi& midi = {}, int voice = 0)
    {
        std::vector<float> out;
        for (int i = 0; i < samples; ++i)
        {
            addMidi (midi, i, 1);
            harness.render (engine, 1);
            out.push_back (value (id, port, voice));
        }
        return out;
    }

private:
    void addMidi (const TimedMidi& midi, int start, int length)
    {
        harness.midiIn.clear();
        for (const auto& [at, message] : midi)
            if (at >= start && at < start + length)
                harness.midiIn.addEvent (message, at - start);
    }
};
} // namespace nodewharf::test
