#pragma once

#include "dsp/Arpeggiator.h"
#include "dsp/MidiRange.h"
#include "dsp/Quantizer.h"
#include "dsp/RandomNotes.h"

#include <cstdint>
#include <memory>

namespace nodewharf
{
/** MIDI In (kind 0): what its gate and trigger logic remembers between samples. */
struct MidiInRenderState
{
    /** Key, channel and note serial of the note last seen held; -1 and 0 before the first. */
    int32_t seenNote = -1;
    int32_t seenChannel = -1;
    uint64_t seenOrder = 0;
    /** A trigger is owed: the output was still high when a new one was wanted. */
    bool triggerPending = false;
};

/** What the compile step works out for the MIDI and note modules, kept in their records
    (`RuntimeModule::notes`). */
struct NoteRecordFields
{
    /** MIDI In: channel 0 (omni) .. 16 and key priority 0 Last, 1 Lowest, 2 Highest. */
    int32_t midiChannel = 0;
    int32_t midiKeyPriority = 0;
    /** Quantizer, MIDI range and random notes: 12-bit note mask. */
    uint32_t scaleMask = 0xFFF;
    /** Random notes: the notes its voices draw from, worked out again when its range moves. */
    NoteRangeList noteRange;
};

/** What a voice of a MIDI or note module keeps in its processing state (`GraphEngine::Runtime::notes`);
    the note it plays is the engine's (`GraphEngine::Runtime::midi`). */
struct NoteStateFields
{
    /** MIDI In. */
    MidiInRenderState midiIn;
    /** Quantizer (kind 48), and the settings its cached note was worked out with. */
    QuantizerState quantizer;
    QuantizerSettings quantizerSettings;
    /** Arpeggiator (kind 44): its held notes and slots, in voice 0 only (null elsewhere and while bypassed),
        and that voice's settings for the block. */
    std::unique_ptr<ArpeggiatorState> arpeggiator;
    ArpeggiatorSettings arpeggiatorSettings;
    /** MIDI range (kind 53). */
    MidiRangeState midiRange;
    /** Random notes (kind 54). */
    RandomNotesState randomNotes;
};
} // namespace nodewharf
