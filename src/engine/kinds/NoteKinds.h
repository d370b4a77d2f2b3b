#pragma once

#include "engine/kinds/KindSetup.h"
#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The MIDI and note modules' code beside their render arms (in NoteArms.h): compile-step set-up, rate and
// block pushes, resets and display publishing, as far as they need any. Compile-step functions run on the
// message thread and may allocate where they say so; the others run on the audio thread and never allocate.

/** Compile step: MIDI In's channel and key priority. */
void applyMidiInSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: the quantizer's scale mask from its scale and note switches. */
void applyQuantizerSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: MIDI range's and random notes' scale mask from their note controls, and the notes random
    notes draws from. */
void applyNoteRangeSettings (RuntimeModule& module, const KindSetup& setup);

/** Compile step, new processing state: an arpeggiator that plays gets its table of held notes in its first
    voice. Allocates. */
void setUpArpeggiatorState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Compile step, pairs: a bypassed quantizer, MIDI range or MIDI transpose passes the pair of its note input
    to its note output. */
uint64_t notePassPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;

/** Display: the voice a polyphonic MIDI In's face shows. Among the voices in use on its channel an active
    one before one that is not, and then the most recent note; the newest voice while the face is hidden. */
int midiInShownVoice (const GraphEngine& engine, const RuntimeModule& first) noexcept;
/** Display: the arpeggiator plays in voice 0 only, so its face shows voice 0. */
int arpeggiatorShownVoice (const GraphEngine& engine, const RuntimeModule& first) noexcept;

/** Display: MIDI In's note and velocity while its gate is on, and the gate of a single voice. */
void publishMidiInSlot (SlotPublisher& p) noexcept;
/** Display: MPE Controls' note as it came, and the gate of a single voice. */
void publishMpeControlsSlot (SlotPublisher& p) noexcept;
/** Display: the arpeggiator's note as it plays it, the count of its held notes and its slot note, and per
    voice the note of its slot and a row lit while that voice's gate is on. */
void publishArpeggiatorSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
