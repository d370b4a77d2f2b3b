#pragma once

#include "engine/graph/EngineDisplayExchange.h"
#include "engine/graph/GraphEngine.h"

#include <memory>

namespace nodewharf::test
{
/** The buffers and records a block of `GraphEngine::renderBlock` takes, as block processing hands them
    over, with a display exchange the tests can switch on. */
struct RenderHarness
{
    juce::AudioBuffer<float> main { 2, 512 };
    juce::AudioBuffer<float> input { 2, 512 };
    juce::MidiBuffer midiIn;
    juce::MidiBuffer midiOut;
    RenderTransport transport;
    RenderIo io;
    AuxiliaryOutputs auxiliary {};
    SnapshotSwitchIo snapshots;
    std::unique_ptr<EngineDisplayExchange> exchange;
    int channelFilter = -1;

    RenderHarness()
    {
        midiIn.ensureSize (4096);
        midiOut.ensureSize (4096);
        input.clear();
    }

    /** Message thread. Gives the renderer a display exchange (allocates about 8 MB). */
    EngineDisplayExchange& withExchange()
    {
        exchange = std::make_unique<EngineDisplayExchange>();
        return *exchange;
    }

    /** Feeds `input` to the renderer as the host's main input. */
    void useInput() { io.mainInput = { input.getReadPointer (0), input.getReadPointer (1) }; }

    /** Renders one block of `samples` (at most 512) into `main`. */
    void render (GraphEngine& engine, int samples)
    {
        main.setSize (main.getNumChannels(), samples, false, false, true);
        midiOut.clear();
        engine.renderBlock (main, midiIn, channelFilter, exchange.get(), transport, io, auxiliary, &midiOut,
                            true, snapshots);
    }
};
} // namespace nodewharf::test
