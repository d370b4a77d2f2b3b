#pragma once

#include "engine/graph/GraphEngine.h"

#include <vector>

namespace nodewharf
{
/** An engine prepared with a patch and what its blocks are rendered with: the buffers, no transport, no host
    inputs. Large: make it on the heap. */
struct BenchRender
{
    GraphEngine engine;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midiIn, midiOut;
    const RenderTransport transport;
    const RenderIo io;
    const AuxiliaryOutputs auxiliary {};
    SnapshotSwitchIo snapshots;

    BenchRender (double rate, const Patch& patch, int block)
        : audio (2, block)
    {
        engine.prepareLocked (rate, patch);
        midiOut.ensureSize (4096);
    }

    /** One block, the displays published into `exchange` when one is given. */
    void render (EngineDisplayExchange* exchange = nullptr)
    {
        engine.renderBlock (audio, midiIn, -1, exchange, transport, io, auxiliary, &midiOut, true, snapshots);
    }

    /** The first block, with `notes` held from its start (velocity 0.8, channel 1). */
    void startNotes (const std::vector<int>& notes)
    {
        for (const auto note : notes)
            midiIn.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        render();
        midiIn.clear();
    }
};
} // namespace nodewharf
