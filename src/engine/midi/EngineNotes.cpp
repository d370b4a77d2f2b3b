/*
 * Holds the note model that both MIDI paths share. A note on writes a record with a rising order
 * number, sets the key's held bit and claims a voice if the program is polyphonic. The refresh
 * then derives the module states from those records: one-voice modules take a winner by key
 * priority, the others follow their voice. Events from the MPE voice table enter through the
 * routing method, which changes records, modules and voices but leaves the refresh to its caller.
 */
#include "engine/midi/EngineNoteState.h"

#include "engine/graph/CompiledGraph.h"
#include "engine/runtime/ModuleRuntime.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
bool validChannel (int channel) noexcept
{
    return channel >= 1 && channel <= 16;
}
bool validKey (int key) noexcept
{
    return key >= 0 && key <= 127;
}
} // namespace

// Needs an installed program and an index below the note module count; neither is checked.
MidiModuleState& EngineNoteState::noteModuleState (int i) const noexcept
{
    return program->entries[(size_t) noteModuleEntries[(size_t) i]].processingState->midi;
}

bool EngineNoteState::startNote (int channel, int note, float velocity,
                                 const NoteExpression& expression) noexcept
{
    // All checks come before the first write, so a refused note leaves no trace.
    if (! validChannel (channel) || ! validKey (note) || ! isNotePlayable ((float) note, channel))
        return false;

    auto& record = noteTable[(size_t) channel - 1][(size_t) note];
    record.level = velocity;
    // Counting starts at 1, which leaves order 0 to mean never used.
    record.order = ++noteOrderCounter;
    record.keyHeld = true;
    record.expression = expression;
    heldNotes[(size_t) channel - 1].set (note);
    // Comes after the record is complete, because the voice copies its order and expression.
    assignVoice (channel, note);
    return true;
}

void EngineNoteState::assignVoice (int channel, int note) noexcept
{
    if (program == nullptr)
        return;
    const auto n = std::clamp (program->voices, 1, maxVoices);
    // A one-voice program uses no voices; its modules get their note from the priority winners
    // instead.
    if (n == 1)
        return;

    int chosen = -1;
    for (int i = 0; i < n && chosen < 0; ++i)
        if (voices[(size_t) i].active && voices[(size_t) i].channel == channel
            && voices[(size_t) i].note == note)
            chosen = i;

    if (chosen < 0)
    {
        // The oldest free voice, else the oldest busy one; never-used voices (order 0) are the oldest.
        chosen = 0;
        for (int i = 1; i < n; ++i)
        {
            const auto& choice = voices[(size_t) chosen];
            const auto& voice = voices[(size_t) i];
            // A free voice beats a busy one, and the lower order wins between equals. With voice 0
            // busy at order 5 and voices 1 and 2 free at orders 3 and 2, the choice moves from 0
            // to 1 to 2.
            if ((choice.active && ! voice.active)
                || (choice.active == voice.active && voice.order < choice.order))
                chosen = i;
        }
    }

    const auto& record = noteTable[(size_t) channel - 1][(size_t) note];
    auto& voice = voices[(size_t) chosen];
    voice.note = note;
    voice.channel = channel;
    // This copy ties the voice to one strike of the key. When the key is struck again its record
    // gets a new order, and a voice still carrying the old one counts as inactive at the next
    // refresh.
    voice.order = record.order;
    voice.active = true;
    voice.expression = record.expression;
    voice.killed = false;
}

void EngineNoteState::reassignVoices() noexcept
{
    voices.fill (EngineVoice {});
    if (program == nullptr)
        return;
    const auto n = (size_t) std::clamp (program->voices, 1, maxVoices);

    // The n newest held notes, newest first.
    struct Held
    {
        uint64_t order;
        int channel, note;
    };
    std::array<Held, maxVoices> newest {};
    size_t count = 0;
    for (int c = 1; c <= 16; ++c)
        heldNotes[(size_t) c - 1].forEach (
            [&] (int key)
            {
                const Held held { noteTable[(size_t) c - 1][(size_t) key].order, c, key };
                // The list is full and this note is no newer than the oldest one kept.
                if (count == n && held.order <= newest[n - 1].order)
                    return;
                // Insertion from the back; on a full list the oldest entry is overwritten. With
                // room for three, orders 9, 6, 4 and a new 7 become 9, 7, 6.
                auto at = std::min (count, n - 1);
                while (at > 0 && newest[at - 1].order < held.order)
                {
                    newest[at] = newest[at - 1];
                    --at;
                }
                newest[at] = held;
                count = std::min (count + 1, n);
            });

    // Assigned from oldest to newest. All voices are empty here, so the oldest kept note lands in
    // voice 0 and newer ones follow in index order.
    for (size_t i = count; i-- > 0;)
        assignVoice (newest[i].channel, newest[i].note);
}

bool EngineNoteState::pickByPriority (const NoteCandidate& current, const NoteCandidate& candidate,
                                      int mode) noexcept
{
    // An empty current loses to any candidate; the candidate itself must have a record.
    if (current.record == nullptr)
        return true;
    if (mode == 1 && candidate.note != current.note)
        return candidate.note < current.note;
    if (mode == 2 && candidate.note != current.note)
        return candidate.note > current.note;
    // Decides mode 0, and also equal keys on different channels in the other modes.
    return candidate.record->order > current.record->order;
}

void EngineNoteState::pickMonoWinners (std::array<std::array<NoteCandidate, 17>, 3>& winners) const noexcept
{
    // One mask per key priority, with bit c - 1 set for channel c. Channels that no mask names are
    // skipped without visiting their keys.
    const auto& masks = program->channelMasks;
    const auto wanted = masks[0] | masks[1] | masks[2];
    const bool mpeOn = voiceTable.zoneLayout().enabled;

    for (int c = 1; c <= 16; ++c)
    {
        const int32_t bit = 1 << (c - 1);
        const auto& held = heldNotes[(size_t) c - 1];
        if ((wanted & bit) == 0 || ! held.any() || ! (mpeOn || channelFilter < 1 || c == channelFilter))
            continue;

        held.forEach (
            [&] (int key)
            {
                // A held key without a frequency is passed over but stays held, so it can win
                // again once the tuning gives it one.
                if (! isNotePlayable ((float) key, c))
                    return;
                const NoteCandidate candidate { &noteTable[(size_t) c - 1][(size_t) key], c, key };
                for (int mode = 0; mode < 3; ++mode)
                    if ((masks[(size_t) mode] & bit) != 0
                        && pickByPriority (winners[(size_t) mode][(size_t) c], candidate, mode))
                        winners[(size_t) mode][(size_t) c] = candidate;
            });

        // Slot 0 compares only the channel winners, which is enough because each already beats the
        // other keys of its channel.
        for (int mode = 0; mode < 3; ++mode)
        {
            const auto& best = winners[(size_t) mode][(size_t) c];
            if (best.record != nullptr && pickByPriority (winners[(size_t) mode][0], best, mode))
                winners[(size_t) mode][0] = best;
        }
    }
}

void EngineNoteState::refreshMidiModules() noexcept
{
    if (program == nullptr)
        return;
    const auto n = std::clamp (program->voices, 1, maxVoices);

    // The order test must come first: a voice of order 0 has no channel and key to look up. The
    // others stay active while their key is held and its record still has the same order.
    for (auto& voice : voices)
        voice.active = voice.order != 0
                       && noteTable[(size_t) voice.channel - 1][(size_t) voice.note].order == voice.order
                       && heldNotes[(size_t) voice.channel - 1].test (voice.note);

    int newest = 0;
    for (int i = 1; i < n; ++i)
    {
        const auto& choice = voices[(size_t) newest];
        const auto& voice = voices[(size_t) i];
        const bool newer = voice.order > choice.order;
        // An active voice beats an inactive one, and the higher order wins between equals. With
        // voice 0 inactive at order 9, voice 1 active at 4 and voice 2 inactive at 12, the result
        // is voice 1.
        if (choice.active ? voice.active && newer : voice.active || newer)
            newest = i;
    }
    newestVoice = newest;

    std::array<std::array<NoteCandidate, 17>, 3> winners {};
    pickMonoWinners (winners);

    const bool mpeOn = voiceTable.zoneLayout().enabled;
    for (int i = 0; i < noteModuleCount; ++i)
    {
        const auto& entry = program->entries[(size_t) noteModuleEntries[(size_t) i]];
        auto& m = entry.processingState->midi;
        const bool wasGated = m.midiGate;

        if (entry.voiceCount == 1)
        {
            const auto& winner = winners[(size_t) std::clamp (entry.notes.midiKeyPriority, 0, 2)]
                                        [(size_t) std::clamp (entry.notes.midiChannel, 0, 16)];
            m.midiGate = winner.record != nullptr;
            // Without a winner only the gate closes; note, level and expression keep their last
            // values.
            if (m.midiGate)
            {
                m.midiNote = winner.note;
                m.midiChannel = winner.channel;
                m.midiLevel = winner.record->level;
                m.midiOrder = winner.record->order;
                m.midiExpression = winner.record->expression;
            }
        }
        else
        {
            const auto& voice = voices[(size_t) std::clamp (entry.voiceIndex, 0, maxVoices - 1)];
            const bool accepted =
                (mpeOn || channelFilter < 1 || voice.channel == channelFilter)
                && (entry.notes.midiChannel == 0 || entry.notes.midiChannel == voice.channel);
            m.midiNote = voice.note;
            if (accepted)
            {
                // When the gate closes on a voice that has been used, its level is kept; only a
                // voice of order 0 gets level 0.
                m.midiGate = voice.active && isNotePlayable ((float) voice.note, voice.channel);
                if (m.midiGate)
                    m.midiLevel = noteTable[(size_t) voice.channel - 1][(size_t) voice.note].level;
                else if (voice.order == 0)
                    m.midiLevel = 0.0f;
                m.midiExpression = voice.expression;
            }
            else
            {
                m.midiGate = false;
                m.midiLevel = 0.0f;
                m.midiExpression = NoteExpression {};
            }
            m.midiChannel = voice.channel;
            m.midiOrder = voice.order;
        }

        // Full bend in plain MIDI is an offset of 2, so a channel bend of 0.5 gives 1. With MPE
        // on, the offset comes from the note's own expression.
        m.midiPitchOffset = mpeOn ? m.midiExpression.pitchOffset
                                  : channelBend[(size_t) std::clamp (m.midiChannel, 1, 16) - 1] * 2.0f;
        // Set only when the gate opens. A different note taking over an open gate does not set it.
        if (m.midiGate && ! wasGated)
            m.midiTrigger = true;
    }
}

void EngineNoteState::routeNote (NoteEventType type, const MpeNote& note) noexcept
{
    const auto c = note.channel;
    const auto k = note.note;
    if (! validChannel (c) || ! validKey (k))
        return;
    const NoteExpression& expression = note;

    if (type == NoteEventType::noteOn)
    {
        // A refused note returns here, so the arpeggiators do not hear of it either.
        if (! startNote (c, k, note.strikeVelocity, expression))
            return;
    }
    else if (auto& record = noteTable[(size_t) c - 1][(size_t) k]; record.expression.id == note.id)
    {
        // The id match above keeps a late event of an earlier note from altering a newer one on
        // the same key. A released key stays in the held set until the note ends or is killed.
        record.expression = expression;
        record.level = note.strikeVelocity;
        if (type == NoteEventType::keyReleased)
            record.keyHeld = false;
        if (type == NoteEventType::ended || type == NoteEventType::killed)
            heldNotes[(size_t) c - 1].clear (k);
    }

    // Arpeggiators are not told of a key release, only of the note's end, so a note sustained past
    // its key stays in their tables. A killed note is not passed on here.
    if (type == NoteEventType::noteOn)
        for (int a = 0; a < arpeggiatorCount; ++a)
            arpeggiators[(size_t) a]->noteOn (c, k, note.strikeVelocity);
    else if (type == NoteEventType::ended)
        for (int a = 0; a < arpeggiatorCount; ++a)
            arpeggiators[(size_t) a]->handleMidi ((uint8_t) (0x80 + c - 1), (uint8_t) k, 0);

    // An id of 0 belongs to no MPE note; matching on it would hit every module and voice without
    // one.
    if (note.id == 0)
        return;

    const bool killed = type == NoteEventType::killed;
    for (int i = 0; i < noteModuleCount; ++i)
        if (auto& m = noteModuleState (i); m.midiExpression.id == note.id)
        {
            // Written directly because a one-voice module whose gate has closed still shows its
            // last note, and a refresh would not update it.
            m.midiExpression = killed ? NoteExpression {} : expression;
            m.midiPitchOffset = killed ? 0.0f : expression.pitchOffset;
        }

    for (auto& voice : voices)
        if (voice.expression.id == note.id)
        {
            voice.expression = expression;
            // Once set, the flag stays until the voice is given another note.
            voice.killed = voice.killed || killed;
        }
    // The render arms silence killed voices through `EngineVoice::killed`.
}

bool EngineNoteState::isNoteStillSounding (uint64_t id) const noexcept
{
    if (id == 0)
        return false;
    // The id stays in a voice after its note ends, so the note counts as sounding until the voice
    // is killed, cleared or reused.
    for (const auto& voice : voices)
        if (! voice.killed && voice.expression.id == id)
            return true;
    if (program == nullptr)
        return false;
    // Modules with several voices are covered by the loop above.
    for (int i = 0; i < noteModuleCount; ++i)
        if (program->entries[(size_t) noteModuleEntries[(size_t) i]].voiceCount == 1
            && noteModuleState (i).midiExpression.id == id)
            return true;
    return false;
}
} // namespace nodewharf
