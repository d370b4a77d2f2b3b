#pragma once

#include "document/PatchLimits.h"
#include "engine/midi/MidiVoiceTable.h"
#include "engine/midi/NoteState.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace nodewharf
{
struct ArpeggiatorState;
struct CompiledGraph;

/** The five entry points of a tuning-source client; any of them may be null (no client on this platform). */
struct TuningClientOps
{
    void* (*create)() = nullptr;
    void (*destroy) (void* client) = nullptr;
    bool (*hasMaster) (void* client) = nullptr;
    bool (*shouldFilterNote) (void* client, int note, int channel) = nullptr;
    double (*noteToFrequency) (void* client, int note, int channel) = nullptr;
};

/** The audio thread's note input, owned by the engine: the MPE voice table, the plain-MIDI controllers of
    each channel, the note table with its held sets, the 16 voices, the per-channel tuning from the tuning
    source, and the routines that turn MIDI into the state of the note modules (MIDI In, MPE Controls) of
    the program being played. The engine reads the words the other threads post (zone and response words,
    on-screen wheels) and hands them to the block steps below; the renderer reads the voices, the channel
    arrays and each note module's `GraphEngine::Runtime::midi`.

    Audio thread; nothing here locks or allocates. The constructor, the destructor and `reset` run on the
    message thread while audio is stopped; `hasTuningSource` on any thread. */
class EngineNoteState final : public MpeNoteSink
{
public:
    /** A note that a mono note module may play: a record of the note table, or empty. */
    struct NoteCandidate
    {
        const ChannelNoteState* record = nullptr;
        int32_t channel = 0;
        int32_t note = 0;
    };

    /** Message thread. Calls the client's create operation when there is one. */
    explicit EngineNoteState (TuningClientOps tuningOps);

    /** Message thread, audio stopped. Destroys the tuning client. */
    ~EngineNoteState() override;

    /** Message thread, audio stopped (the engine's prepare): forgets the program, empties the note state
        and lays the voice table out from `zoneWord`. */
    void reset (uint64_t zoneWord) noexcept;

    /** Right after `program` became current (null: none): re-spreads the held notes when the voice count
        changed, leaves per-channel tuning unless the program wants it, and refreshes the modules. */
    void midiRuntimeInstalled (const CompiledGraph* program) noexcept;

    // The block steps, in the order the engine runs them before the first sample of a block.

    /** A new channel filter (1..16, or below 1 for every channel) empties the notes. */
    void applyChannelFilter (int blockChannelFilter) noexcept;
    /** Ends every sounding note under its old zones, then lays the voice table out from `word`. */
    void applyZoneWord (uint64_t word) noexcept;
    /** The packed response settings; the modules are refreshed when they changed. */
    void applyResponse (uint64_t responseWord) noexcept;
    /** Per-channel tuning from the tuning source while the program asks for it. */
    void refreshTuning() noexcept;
    /** The on-screen wheels' posts: a 14-bit pitch wheel and a 0..127 modulation wheel; -1 for none. */
    void applyOnScreenWheels (int pitchWheel, int modulationWheel) noexcept;

    /** One MIDI event of `size` bytes, in plain MIDI or MPE mode. True when an MPE configuration message
        changed the zones; `appliedMpeWord` then holds the new word. */
    bool handleMidiMessage (const uint8_t* data, int size, int blockChannelFilter) noexcept;

    /** Note on: false, changing nothing, when the tuning gives the key no frequency. */
    bool startNote (int channel, int note, float velocity, const NoteExpression& expression) noexcept;

    /** Gives the note a voice of a polyphonic program: its own when it sounds already, else the oldest free
        one, else the oldest busy one. */
    void assignVoice (int channel, int note) noexcept;

    /** After the voice count changed: the newest held notes get voices again. */
    void reassignVoices() noexcept;

    /** A note event from the MPE voice table. */
    void routeNote (NoteEventType type, const MpeNote& note) noexcept override;

    /** Recomputes which voices are active, the newest voice, the note each mono note module plays, and
        every note module's state. */
    void refreshMidiModules() noexcept;

    /** The tie-break of mono key priority `mode` (0 last, 1 lowest, 2 highest): whether `candidate` beats
        `current`. Any thread. */
    static bool pickByPriority (const NoteCandidate& current, const NoteCandidate& candidate,
                                int mode) noexcept;

    /** Whether a voice that is not killed, or a note module with one voice, holds the MPE note `id`. */
    bool isNoteStillSounding (uint64_t id) const noexcept override;

    /** Asks the tuning source for every key (per channel with MPE off, once with it on); false, touching
        nothing, without a source. */
    bool refreshTuningTable (bool mpeEnabled) noexcept;

    /** `note` (semitones) plus the detune of its nearest key (0..127) on `channel` (1..16, clamped) under
        the active tuning. */
    float tunedPitch (float note, int channel) const noexcept;

    /** Whether the active tuning gives the nearest key of `note` a frequency. */
    bool isNotePlayable (float note, int channel) const noexcept;

    /** Any thread; reads no table and takes no lock. Whether a tuning source is connected. */
    bool hasTuningSource() const noexcept;

    /** The zone word last applied to the voice table. */
    uint64_t appliedMpeWord = defaultMpeZoneWord;
    /** The MPE zone and note model. */
    MidiVoiceTable voiceTable;
    /** Plain-MIDI channel filter of the note state: 1..16, or below 1 for every channel. */
    int channelFilter = -1;
    /** Pitch bend per channel 1..16 at index channel - 1, -1..+1. */
    std::array<float, 16> channelBend {};
    /** CC 1 and channel pressure per channel 1..16 at that index, 0..1; index 0 the latest of any. */
    std::array<float, 17> modWheel {};
    std::array<float, 17> channelPressure {};
    /** Sustain pedal held, per channel at index channel - 1. */
    std::array<bool, 16> sustain {};

    /** Channel 1..16 at index channel - 1, key 0..127. */
    std::array<std::array<ChannelNoteState, 128>, 16> noteTable {};
    std::array<HeldNoteSet, 16> heldNotes {};
    std::array<EngineVoice, maxVoices> voices {};
    uint64_t noteOrderCounter = 0;
    /** The voice that user-interface triggers of polyphonic modules address. */
    int newestVoice = 0;

    /** Hz of each MIDI note in 12-tone equal temperament at A4 = 440 Hz. */
    std::array<double, 128> equalTemperedHz {};
    /** Last frequency from the tuning source per channel and key (0 = none) and its detune in semitones. */
    std::array<std::array<double, 128>, 16> channelHz {};
    std::array<std::array<float, 128>, 16> channelDetune {};
    /** The tuning look-ups use the per-channel tables instead of the program's. */
    bool perChannelTuningActive = false;

private:
    /** The program being played, as last installed; null before the first and after `reset`. */
    const CompiledGraph* program = nullptr;
    /** Voice count of the program the note state last saw; 0 before the first. */
    int midiVoiceCount = 0;
    /** Entries of the program that are note modules (MIDI In, MPE Controls), in program order. */
    std::array<int32_t, maxModules * maxVoices> noteModuleEntries {};
    int noteModuleCount = 0;
    /** The held-note tables of the program's arpeggiators that play (not bypassed), in program order. */
    std::array<ArpeggiatorState*, maxModules> arpeggiators {};
    int arpeggiatorCount = 0;

    TuningClientOps tuningClientOps;
    void* tuningClient = nullptr;

    /** Returns the note table, the held sets and the voices to their defaults. */
    void clearNotes() noexcept;
    /** The midi part of the module state of note-module entry `i` of `noteModuleEntries`. */
    MidiModuleState& noteModuleState (int i) const noexcept;
    void handlePlainMidi (int channel, const uint8_t* data, int size) noexcept;
    /** Every arpeggiator's table emptied, as the note state is. */
    void resetArpeggiators() noexcept;
    /** MPE: the arpeggiators forget the channels that message `data` from `channel` ended, by an all sound off
        or a change of the zones from `before`. */
    void releaseArpeggiatorChannels (const uint8_t* data, int size, int channel,
                                     const MpeZoneSettings& before) noexcept;
    /** The mono note module winners: [key priority][channel slot], slot 0 any channel. */
    void pickMonoWinners (std::array<std::array<NoteCandidate, 17>, 3>& winners) const noexcept;

    JUCE_DECLARE_NON_COPYABLE (EngineNoteState)
};
} // namespace nodewharf
