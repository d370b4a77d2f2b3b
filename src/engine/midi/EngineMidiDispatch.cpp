/*
 * Applies the audio thread's MIDI input to the note state. At the start of a block the engine
 * applies what other threads have posted: channel filter, zones, response, tuning and on-screen
 * wheels. Each event then takes one of two paths: with MPE off it edits the note table and
 * controllers directly, and with MPE on it goes through the voice table, which reports notes back
 * as the sink. Changes that affect what the note modules play end in a refresh of those modules.
 * Arpeggiators keep tables of their own, so they are fed and emptied alongside.
 */
#include "engine/midi/EngineNoteState.h"
#include "engine/midi/MidiControllers.h"

#include "engine/graph/CompiledGraph.h"
#include "engine/graph/GraphEngine.h"
#include "engine/runtime/ModuleRuntime.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
using midiController::allNotesOff;
using midiController::allSoundOff;
using midiController::modulationWheel;
using midiController::resetAllControllers;
using midiController::sustainPedal;

/** The zone manager channels (1 and/or 16) of a layout, 0 where a zone is missing. */
std::array<int, 2> managerChannels (const MpeZoneSettings& layout) noexcept
{
    // A member count of 0 means the zone is absent, so a lower zone alone gives { 1, 0 } and
    // callers skip the 0.
    return { layout.lowerMembers > 0 ? 1 : 0, layout.upperMembers > 0 ? 16 : 0 };
}
} // namespace

// The order counter keeps running, so notes started after a clear still rank as newer than any
// before it.
void EngineNoteState::clearNotes() noexcept
{
    for (auto& row : noteTable)
        row.fill (ChannelNoteState {});
    for (auto& held : heldNotes)
        held.clearAll();
    voices.fill (EngineVoice {});
}

void EngineNoteState::reset (uint64_t zoneWord) noexcept
{
    // The arpeggiator list points into the program's state, so its count has to drop to 0 along
    // with the program.
    program = nullptr;
    arpeggiatorCount = 0;
    appliedMpeWord = zoneWord;
    clearNotes();
    voiceTable.applyMpeLayout (appliedMpeWord);
    sustain.fill (false);
    channelBend.fill (0.0f);
    modWheel.fill (0.0f);
    channelPressure.fill (0.0f);
    for (auto& row : channelHz)
        row.fill (0.0);
    for (auto& row : channelDetune)
        row.fill (0.0f);
    perChannelTuningActive = false;
    newestVoice = 0;
    // A count of 0 differs from any real voice count, so the next installed program has its voices
    // assigned afresh.
    midiVoiceCount = 0;
    noteModuleCount = 0;
}

void EngineNoteState::midiRuntimeInstalled (const CompiledGraph* installed) noexcept
{
    program = installed;
    noteModuleCount = 0;
    arpeggiatorCount = 0;
    if (program == nullptr)
        return;

    // Both lists refer to this program alone, by index or by pointer, and are rebuilt at each
    // install before anything uses them. Entries beyond an array's size are left out.
    for (size_t i = 0; i < program->entries.size(); ++i)
    {
        const auto& entry = program->entries[i];
        const auto k = entry.kind;
        if ((k == kind::midi || k == kind::mpeControls) && noteModuleCount < (int) noteModuleEntries.size())
            noteModuleEntries[(size_t) noteModuleCount++] = (int32_t) i;
        // Only a playing arpeggiator has a table, in its first voice.
        if (k == kind::arpeggiator && entry.processingState != nullptr
            && entry.processingState->notes.arpeggiator != nullptr
            && arpeggiatorCount < (int) arpeggiators.size())
            arpeggiators[(size_t) arpeggiatorCount++] = entry.processingState->notes.arpeggiator.get();
    }

    if (! program->mtsEsp)
        perChannelTuningActive = false;
    // Voices are spread before the refresh below, which copies them into the modules.
    if (program->voices != midiVoiceCount)
        reassignVoices();
    midiVoiceCount = program->voices;
    refreshMidiModules();
}

void GraphEngine::beginMidiBlock (int blockChannelFilter) noexcept
{
    notes.applyChannelFilter (blockChannelFilter);
    // The word is compared with the one last applied, so an unchanged layout does not cut the
    // sounding notes at every block.
    if (const auto word = mpeWord.load(); word != notes.appliedMpeWord)
        notes.applyZoneWord (word);
    notes.applyResponse (mpeResponseWord.load());
    notes.refreshTuning();
    // Taking the value and leaving -1 applies each post once. If several arrive between two
    // blocks, the last one counts.
    notes.applyOnScreenWheels (pendingPitchWheel.exchange (-1), pendingModWheel.exchange (-1));
}

void GraphEngine::handleMidiMessage (const uint8_t* data, int size, int blockChannelFilter) noexcept
{
    // Read before the call, which overwrites the applied word when the message changes the zones.
    const auto applied = notes.appliedMpeWord;
    if (! notes.handleMidiMessage (data, size, blockChannelFilter))
        return;
    // Only replace the word this thread applied: a newer one from the user interface wins and is applied
    // at the next block.
    auto expected = applied;
    if (mpeWord.compare_exchange_strong (expected, notes.appliedMpeWord))
        mpeWordChangedByMidi.exchange (true);
}

void EngineNoteState::applyChannelFilter (int blockChannelFilter) noexcept
{
    if (blockChannelFilter == channelFilter)
        return;
    channelFilter = blockChannelFilter;
    clearNotes();
    sustain.fill (false);
    channelPressure.fill (0.0f);
    // The zones stay as they are: the table's own layout is packed and applied again. Bend and
    // modulation wheel values also survive a filter change.
    voiceTable.applyMpeLayout (MpeZoneSettings::pack (voiceTable.zoneLayout()));
    resetArpeggiators();
    refreshMidiModules();
}

void EngineNoteState::resetArpeggiators() noexcept
{
    for (int i = 0; i < arpeggiatorCount; ++i)
        arpeggiators[(size_t) i]->reset();
}

// Must run after the voice table has handled the message, with the layout saved beforehand as the
// old one. All sound off on a channel ends that channel if it lies in a zone, and also the
// channels whose master it is. A zone change ends the channels whose master was or is the sender,
// and those whose master differs.
void EngineNoteState::releaseArpeggiatorChannels (const uint8_t* data, int size, int channel,
                                                  const MpeZoneSettings& before) noexcept
{
    if (arpeggiatorCount == 0)
        return;
    const auto after = voiceTable.zoneLayout();
    const bool soundOff = size >= 3 && (data[0] & 0xF0) == 0xB0 && data[1] == allSoundOff;
    const bool zonesChanged = MpeZoneSettings::pack (before) != MpeZoneSettings::pack (after);
    for (int i = 1; i <= 16; ++i)
    {
        const auto zoneBefore = before.mpeMasterChannelFor (i);
        const auto zoneAfter = after.mpeMasterChannelFor (i);
        const bool ended =
            (soundOff && zoneAfter != 0 && (i == channel || zoneAfter == channel))
            || (zonesChanged && (zoneBefore == channel || zoneAfter == channel || zoneBefore != zoneAfter));
        if (ended)
            for (int a = 0; a < arpeggiatorCount; ++a)
                arpeggiators[(size_t) a]->releaseChannel (i);
    }
}

void EngineNoteState::applyResponse (uint64_t responseWord) noexcept
{
    if (voiceTable.applyResponse (MpeResponseSettings::unpack (responseWord), *this))
        refreshMidiModules();
}

void EngineNoteState::applyZoneWord (uint64_t word) noexcept
{
    // The messages must go out before the new layout is applied, while the table still knows which
    // zone each note belongs to.
    if (voiceTable.zoneLayout().enabled)
    {
        // End every sounding note under the zones it was played in.
        for (int c = 1; c <= 16; ++c)
        {
            const uint8_t message[3] = { uint8_t (0xB0 | (c - 1)), allSoundOff, 0 };
            voiceTable.handleMessage (message, 3, *this);
        }
    }

    appliedMpeWord = word;
    voiceTable.applyMpeLayout (word);
    clearNotes();
    sustain.fill (false);
    channelBend.fill (0.0f);
    modWheel.fill (0.0f);
    channelPressure.fill (0.0f);
    if (program != nullptr)
        for (int i = 0; i < noteModuleCount; ++i)
        {
            // A one-voice module without a winning note keeps its last expression through a
            // refresh, so it is cleared here by hand.
            auto& m = noteModuleState (i);
            m.midiExpression = NoteExpression {};
            m.midiPitchOffset = 0.0f;
        }
    resetArpeggiators();
    refreshMidiModules();
}

void EngineNoteState::refreshTuning() noexcept
{
    if (program == nullptr || ! program->mtsEsp)
        return;

    // While the source answers, the modules are refreshed each block, since a key may have gained
    // or lost its frequency.
    if (refreshTuningTable (voiceTable.zoneLayout().enabled))
    {
        perChannelTuningActive = true;
        refreshMidiModules();
    }
    else if (perChannelTuningActive)
    {
        // Runs once when the source goes away; later blocks find the flag already down.
        perChannelTuningActive = false;
        refreshMidiModules();
    }
}

void EngineNoteState::applyOnScreenWheels (int pitch, int mod) noexcept
{
    const auto layout = voiceTable.zoneLayout();

    if (pitch >= 0)
    {
        const auto value = std::min (pitch, 16383);
        if (layout.enabled)
        {
            for (const auto manager : managerChannels (layout))
                if (manager != 0)
                {
                    // The 14-bit value is split into 7-bit halves, low first: 8192, the centre,
                    // becomes 0 and 64.
                    const uint8_t message[3] = { uint8_t (0xE0 | (manager - 1)), uint8_t (value & 0x7F),
                                                 uint8_t (value >> 7) };
                    voiceTable.handleMessage (message, 3, *this);
                }
        }
        else
        {
            // 0 gives -1, 8192 gives 0 and 16383 gives just under +1.
            channelBend.fill ((float) (value - 8192) / 8192.0f);
        }
        refreshMidiModules();
    }

    if (mod >= 0)
    {
        const auto value = std::min (mod, 127);
        if (layout.enabled)
        {
            for (const auto manager : managerChannels (layout))
                if (manager != 0)
                {
                    const uint8_t message[3] = { uint8_t (0xB0 | (manager - 1)), modulationWheel,
                                                 uint8_t (value) };
                    voiceTable.handleMessage (message, 3, *this);
                }
            refreshMidiModules();
        }
        else
        {
            // No refresh is needed, as the modules' note state does not depend on the modulation
            // wheel.
            modWheel.fill ((float) value / 127.0f);
        }
    }
}

bool EngineNoteState::handleMidiMessage (const uint8_t* data, int size, int blockChannelFilter) noexcept
{
    // Accepts channel messages only: a first byte below 0x80 is not a status byte, and 0xF0
    // upwards are system messages without a channel.
    if (data == nullptr || size < 1 || data[0] < 0x80 || data[0] >= 0xF0)
        return false;
    const int c = (data[0] & 15) + 1;

    if (! voiceTable.zoneLayout().enabled)
    {
        // The channel filter applies to plain MIDI only; with zones on, every channel reaches the
        // voice table. This path cannot change the zones, hence false.
        if (blockChannelFilter < 1 || c == blockChannelFilter)
            handlePlainMidi (c, data, size);
        return false;
    }

    const auto before = voiceTable.zoneLayout();
    voiceTable.handleMessage (data, size, *this);
    releaseArpeggiatorChannels (data, size, c, before);

    const auto word = MpeZoneSettings::pack (voiceTable.zoneLayout());
    const bool zonesChanged = word != appliedMpeWord;
    appliedMpeWord = word;
    refreshMidiModules();
    return zonesChanged;
}

void EngineNoteState::handlePlainMidi (int c, const uint8_t* data, int size) noexcept
{
    // Arpeggiators receive the raw message first, whether or not the note below is accepted.
    if (size >= 3)
        for (int a = 0; a < arpeggiatorCount; ++a)
            arpeggiators[(size_t) a]->handleMidi (data[0], data[1], data[2]);
    const auto type = data[0] & 0xF0;
    const int data1 = size > 1 ? data[1] & 0x7F : 0;
    const int data2 = size > 2 ? data[2] & 0x7F : 0;
    const auto ch = (size_t) c - 1;

    // A note on with velocity 0 falls through to the note-off branch, as MIDI defines it.
    if (type == 0x90 && size >= 3 && data2 > 0)
    {
        if (startNote (c, data1, (float) data2 / 127.0f, NoteExpression {}))
            refreshMidiModules();
        return;
    }

    if ((type == 0x80 || type == 0x90) && size >= 3)
    {
        auto& record = noteTable[ch][(size_t) data1];
        record.keyHeld = false;
        // With the pedal down only the key is marked as up. The held bit and level stay, so the
        // note sounds on until the pedal is released.
        if (! sustain[ch])
        {
            record.level = 0.0f;
            heldNotes[ch].clear (data1);
        }
        refreshMidiModules();
        return;
    }

    if (type == 0xE0 && size >= 3)
    {
        // Data bytes 0 and 96 make 12288, which gives (12288 - 8192) / 8192 = 0.5.
        channelBend[ch] = (float) ((data1 | data2 << 7) - 8192) / 8192.0f;
        refreshMidiModules();
        return;
    }

    if (type == 0xD0 && size >= 2)
    {
        // Slot 0 holds the latest value from any channel. The refresh does not read pressure, so
        // none is made.
        channelPressure[(size_t) c] = channelPressure[0] = (float) data1 / 127.0f;
        return;
    }

    if (type != 0xB0 || size < 3)
        return;

    switch (data1)
    {
        case modulationWheel:
            modWheel[(size_t) c] = modWheel[0] = (float) data2 / 127.0f;
            break;
        case resetAllControllers:
            // Pitch bend keeps its value.
            channelPressure[(size_t) c] = channelPressure[0] = 0.0f;
            modWheel[(size_t) c] = modWheel[0] = 0.0f;
            break;
        case sustainPedal:
            // Values from 64 up mean down. On release, the keys no longer held are dropped, while
            // those still pressed keep sounding.
            sustain[ch] = data2 >= 64;
            if (! sustain[ch])
                for (int key = 0; key < 128; ++key)
                    if (auto& record = noteTable[ch][(size_t) key]; ! record.keyHeld)
                    {
                        record.level = 0.0f;
                        heldNotes[ch].clear (key);
                    }
            refreshMidiModules();
            break;
        case allSoundOff:
        case allNotesOff:
            // The pedal is lifted too, so it cannot hold later notes. The voices need no edit,
            // because the refresh deactivates those whose key has left the held set.
            noteTable[ch].fill (ChannelNoteState {});
            heldNotes[ch].clearAll();
            sustain[ch] = false;
            refreshMidiModules();
            break;
        default:
            break;
    }
}
} // namespace nodewharf
