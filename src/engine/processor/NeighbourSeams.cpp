#include "engine/processor/NeighbourSeams.h"

namespace nodewharf
{
void renderEngineBlock (GraphEngine& engine, juce::AudioBuffer<float>& mainBuffer, const juce::MidiBuffer&,
                        int, EngineDisplayExchange*, const RenderTransport&, const RenderIo&,
                        const AuxiliaryOutputs&, juce::MidiBuffer* midiOut, bool, SnapshotSwitchIo&) noexcept
{
    static juce::MidiBuffer unused;
    engine.renderBlock (mainBuffer, midiOut != nullptr ? *midiOut : unused);
}

bool takeHostedPluginStateChanges (const Patch&) { return false; }
} // namespace nodewharf
