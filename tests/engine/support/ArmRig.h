#pragma once

#include "engine/graph/GraphEngine.h"
#include "engine/support/EngineProbe.h"
#include "engine/support/RenderHarness.h"
#include "engine/support/TestPatches.h"

#include <utility>
#include <vector>

namespace nodewharf::test
{
/** MIDI events by the sample at which they arrive. */
using TimedMidi = std::vector<std::pair<int, juce::MidiMessage>>;

/** One engine and its block records, for tests that listen to a small patch: what reaches the main bus,
    or what one module's output holds after every sample. */
struct ArmRig
{
    GraphEngine engine;
    RenderHarness harness;
    double rate = 48000.0;

    void prepare (const Patch& patch, double sampleRate = 48000.0)
    {
        rate = sampleRate;
        engine.prepareLocked (sampleRate, patch);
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
            out.push_back (findEntry (engine.getCurrentGraph(), id, voice)->outputValue[(size_t) port]);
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
