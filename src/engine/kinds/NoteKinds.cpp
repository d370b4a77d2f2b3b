/*
 * Turns the stored parameters of the MIDI and note modules into the fields their renderers read,
 * and turns rendered state back into what the module faces show. The apply functions fill
 * `RuntimeModule::notes` from the record, and the arpeggiator's setup allocates the table that its
 * render code only looks up. The shown-voice functions choose a voice, and the publish functions
 * fill the display slot, writing nothing when no face is published. The last function reports
 * which output carries a stereo pair through a bypassed module.
 */
#include "engine/kinds/NoteKinds.h"

#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "document/RecordHelpers.h"
#include "dsp/Rounding.h"
#include "engine/kinds/OutputPairs.h"
#include "engine/runtime/ModuleRuntime.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// Reads twelve consecutive values starting at `first`, so bit n stands for switch n. Switches 0, 4
// and 7 alone give 1 + 16 + 128 = 145.
uint32_t noteSwitchMask (const ParameterValues& v, int first)
{
    uint32_t mask = 0;
    for (int n = 0; n < 12; ++n)
        if (v[(size_t) (first + n)] > 0.5f)
            mask |= 1u << n;
    return mask;
}

/** A single-voice MIDI module shows the gate of the note it plays. */
void publishMidiGate (SlotPublisher& p) noexcept
{
    if (p.first.voiceCount != 1)
        return;
    const auto* voiceState = p.voice (0).processingState.get();
    p.slot.voiceStatus[0] = voiceState != nullptr && voiceState->midi.midiGate ? 3 : 0;
}
} // namespace

void applyMidiInSettings (RuntimeModule& module, const KindSetup& setup)
{
    const auto& v = setup.record.values;
    module.notes.midiChannel = roundedValue (v[midiInModule::channel]);
    module.notes.midiKeyPriority = roundedValue (v[midiInModule::keyPriority]);
}

void applyQuantizerSettings (RuntimeModule& module, const KindSetup& setup)
{
    const auto& v = setup.record.values;
    module.notes.scaleMask = scaleNoteMask (roundedValue (v[quantizerModule::scale]),
                                            noteSwitchMask (v, quantizerModule::firstNote));
}

void applyNoteRangeSettings (RuntimeModule& module, const KindSetup& setup)
{
    // Random Notes keeps MIDI Range's controls one place further on, behind its rate.
    const auto offset =
        setup.record.kind == kind::midiRange ? 0 : randomNotesModule::firstKey - midiRangeModule::firstKey;
    module.notes.scaleMask = scaleMaskFromControls (setup.record.values.data(), offset);
    // Only Random Notes draws from a list, which depends on the mask and so is built after it.
    if (setup.record.kind == kind::randomNotes)
        MidiRangeState::updateSettings (module.notes.noteRange, setup.record.values.data(),
                                        module.notes.scaleMask);
}

void setUpArpeggiatorState (GraphEngine::Runtime& state, const RuntimeModule& module, double)
{
    // Later voices reach the table through voice 0. While it is null, the renderer writes zeros to
    // the outputs.
    if (module.voiceIndex == 0 && ! module.bypassed)
        state.notes.arpeggiator = std::make_unique<ArpeggiatorState>();
}

int midiInShownVoice (const GraphEngine& engine, const RuntimeModule& first) noexcept
{
    const auto voices = first.voiceCount;
    auto chosen = newestShownVoice (engine, first);
    if (voices == 1 || ! first.displayRequested)
        return chosen;

    // A voice that is active beats one that is not, and order decides only between equals: active
    // with order 3 wins over inactive with order 9. If no voice qualifies, the choice made above
    // stands.
    const EngineVoice* best = nullptr;
    for (int v = 0; v < voices; ++v)
    {
        const auto& voice = engine.voices()[(size_t) v];
        if (voice.order == 0 || (first.notes.midiChannel != 0 && voice.channel != first.notes.midiChannel))
            continue;
        if (best == nullptr || (voice.active && ! best->active)
            || (voice.active == best->active && voice.order > best->order))
        {
            best = &voice;
            chosen = v;
        }
    }
    return chosen;
}

int arpeggiatorShownVoice (const GraphEngine&, const RuntimeModule&) noexcept
{
    // Voice 0 owns the table and the step clock the others follow.
    return 0;
}

void publishMidiInSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    publishStandardWords (p);
    publishMidiGate (p);
    const auto& midi = p.state->midi;
    p.slot.noteValue = midi.midiNote + (int32_t) std::nearbyint (p.first.values[0]);
    p.slot.levelValue = midi.midiGate && ! p.first.bypassed ? midi.midiLevel : 0.0f;
}

void publishMpeControlsSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    publishStandardWords (p);
    publishMidiGate (p);
    p.slot.noteValue = p.state->midi.midiNote;
}

void publishArpeggiatorSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    publishStandardWords (p);
    publishDisplayScalars (p);
    p.slot.noteValue = p.state->render.note;
    // Every voice plays its slot of the first voice's table; only the first voice keeps its note itself.
    const auto* arpeggiator = p.voice (0).processingState != nullptr
                                  ? p.voice (0).processingState->notes.arpeggiator.get()
                                  : nullptr;
    // The limit of 16 bounds the status writes. Voices past the table's slots still get a status,
    // but their `voiceNote` is left untouched.
    for (int v = 0; v < std::min (p.first.voiceCount, 16); ++v)
    {
        p.slot.voiceStatus[v] = p.voice (v).outputValue[arpeggiatorModule::gate] > 0.5f ? 3 : 0;
        if (arpeggiator != nullptr && v < ArpeggiatorState::slotCount)
            p.slot.voiceNote[v] = (int32_t) std::lround (arpeggiator->outputs[(size_t) v].note);
    }
}

uint64_t notePassPairs (const RuntimeModule& module, uint64_t paired) noexcept
{
    // A bypassed note module passes its note input to its note output.
    static_assert ((int) midiRangeModule::note == quantizerModule::input
                   && (int) midiTransposeModule::note == quantizerModule::input
                   && (int) midiRangeModule::noteOut == quantizerModule::note
                   && (int) midiTransposeModule::noteOut == quantizerModule::note);
    // Without a cable the bypassed renderers send a mono constant, and an active module computes a
    // single value, so neither case yields a pair.
    if (! module.bypassed || ! hasCables (module, quantizerModule::input))
        return 0;
    return hasBit (paired, quantizerModule::input) ? bitOf (quantizerModule::note) : 0;
}
} // namespace nodewharf
