#pragma once

#include "engine/midi/NoteExpression.h"

#include <array>

namespace nodewharf
{
/** One key of one MIDI channel in the engine's note table. */
struct ChannelNoteState
{
    /** Note-on velocity 0..1; 0 once the note is released and not sustained. */
    float level = 0.0f;
    /** The engine's note-order counter at note on; 0 = never played. */
    uint64_t order = 0;
    /** The key is down. */
    bool keyHeld = false;
    NoteExpression expression;
};

/** The keys of one channel that sound: from note on until released and no longer sustained (for MPE
    notes, until they end or are killed). */
class HeldNoteSet
{
public:
    bool test (int key) const noexcept { return (words[(size_t) key >> 6] >> (key & 63) & 1u) != 0; }
    void set (int key) noexcept { words[(size_t) key >> 6] |= uint64_t (1) << (key & 63); }
    void clear (int key) noexcept { words[(size_t) key >> 6] &= ~(uint64_t (1) << (key & 63)); }
    void clearAll() noexcept { words = {}; }
    bool any() const noexcept { return (words[0] | words[1]) != 0; }

    /** Calls `visit` (key) for each key in the set, ascending. */
    template <typename Visit>
    void forEach (Visit&& visit) const
    {
        for (size_t w = 0; w < words.size(); ++w)
            for (auto bits = words[w]; bits != 0; bits &= bits - 1)
                visit (int (w * 64) + __builtin_ctzll (bits));
    }

private:
    std::array<uint64_t, 2> words {};
};

/** One of the engine's 16 voices of a polyphonic patch. */
struct EngineVoice
{
    /** Key and MIDI channel of the note the voice plays. */
    int32_t note = 60;
    int32_t channel = 1;
    /** `order` of that note; 0 while the voice was never used. */
    uint64_t order = 0;
    /** Recomputed by every refresh of the note-driven modules. */
    bool active = false;
    NoteExpression expression;
    /** The note was killed (all sound off, a zone change): the renderer silences the voice. */
    bool killed = false;
};

/** What the note state writes into the processing state of a MIDI In or MPE Controls module voice, and
    the renderer reads. Audio thread. */
struct MidiModuleState
{
    /** A note is assigned. */
    bool midiGate = false;
    /** Set when `midiGate` rises; stays set until the renderer consumes it. */
    bool midiTrigger = false;
    /** Key and channel of the note; kept after the gate falls, so a releasing sound keeps its pitch. */
    int32_t midiNote = 60;
    int32_t midiChannel = 1;
    /** The note's velocity level, 0..1. */
    float midiLevel = 0.0f;
    /** The note's `order`. */
    uint64_t midiOrder = 0;
    NoteExpression midiExpression;
    /** Semitones: the expression's pitch offset with MPE on, the channel's pitch bend x 2 with it off. */
    float midiPitchOffset = 0.0f;
};
} // namespace nodewharf
