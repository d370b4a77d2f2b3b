#include "engine/processor/NeighbourSeams.h"

#include <cmath>

namespace nodewharf
{
void renderEngineBlock (GraphEngine& engine, juce::AudioBuffer<float>& mainBuffer, const juce::MidiBuffer&, int,
                        EngineDisplayExchange*, const RenderTransport&, const RenderIo&, const AuxiliaryOutputs&,
                        juce::MidiBuffer* midiOut, bool, SnapshotSwitchIo&) noexcept
{
    static juce::MidiBuffer unused;
    engine.renderBlock (mainBuffer, midiOut != nullptr ? *midiOut : unused);
}

void setDocumentMacroValue (PatchDocument& document, int slot, float position)
{
    if (slot < 0 || slot >= macroSlotCount || ! std::isfinite (position))
        return;
    const auto clamped = juce::jlimit (0.0f, 1.0f, position);
    const juce::ScopedLock sl (document.getLock());
    const auto state = document.copyState();
    const auto& macro = state.patch.macros[(size_t) slot];
    if (macro.targets.empty() || macro.value == clamped)
        return;
    document.edit ([slot, clamped] (DocumentState& live) { live.patch.macros[(size_t) slot].value = clamped; },
                   1, 0);
}

void applyDocumentStepValues (PatchDocument&, const ValueReport&) {}

bool takeHostedPluginStateChanges (const Patch&) { return false; }
} // namespace nodewharf
