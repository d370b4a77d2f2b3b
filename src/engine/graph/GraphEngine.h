#pragma once

#include "document/DocumentState.h"
#include "engine/graph/BouncePadGesture.h"
#include "engine/graph/CompensationStatus.h"
#include "engine/graph/EngineMailboxes.h"
#include "engine/graph/MidiNoteTracker.h"
#include "engine/midi/EngineNoteState.h"
#include "engine/midi/MpeSettings.h"
#include "engine/render/RenderRecords.h"
#include "engine/render/RendererState.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace nodewharf
{
struct CompiledGraph;
class EngineDisplayExchange;
struct BlockRenderPass;
struct RenderStepTable;

/** The audio engine: everything that outlives one compiled program, and the three places a program can be
    in. The message thread compiles each new patch into a `CompiledGraph` under the engine mutex and
    exchanges it into the pending slot; the audio thread takes it at its next block, retires the program it
    played onto a lock-free list, and never locks, waits or frees; the message thread frees retired programs
    later. Owned by value by the processor. */
class GraphEngine
{
public:
    /** The processing state of one module voice, shared between successive compiled programs while the
        module's processing is unchanged. Defined in engine/runtime/ModuleRuntime.h. */
    struct Runtime;

    /** Module states that hold plug-ins of other makers, gathered while the engine mutex is held and
        released by clearing the list after it is unlocked. */
    using HostedStateList = std::vector<std::shared_ptr<Runtime>>;

    /** The five entry points of a tuning-source client; any of them may be null (no client on this
        platform). */
    using TuningClientOps = nodewharf::TuningClientOps;

    /** Message thread. An engine without a tuning-source client. */
    GraphEngine();

    /** Message thread. Calls the client's create operation when there is one. */
    explicit GraphEngine (TuningClientOps tuningOps);

    /** Message thread, audio stopped. Frees the current, pending and retired programs, then the note state
        destroys the tuning client. */
    ~GraphEngine();

    /** Message thread, caller holds `mutex`, audio stopped. Drops every program, resets the engine's
        per-stream state, and compiles `patch` afresh at `sampleRate` (44100 when not finite and positive).
        States holding hosted plug-ins are moved into `hosted`. */
    void prepare (HostedStateList& hosted, double sampleRate, const Patch& patch, bool preparePlugins);

    /** Message thread, audio stopped. `prepare` under the mutex, releasing hosted states after it. */
    void prepareLocked (double sampleRate, const Patch& patch);

    /** Message thread (the document's patch listener, under the document lock). Compiles `patch` unless it
        compiles to the program already built and no morph comes with it. */
    void applyPatch (const Patch& patch, const std::optional<SnapshotMorph>& morph);

    /** Message thread, audio stopped. Frees the retired programs and keeps the others, gives every tap
        echo's delay history back (the echoes pass their input until the next compile); `reprepare` does
        nothing until the next `prepare`. */
    void releaseResources();

    /** Message thread, audio stopped (the processor's reset). Prepares the last compiled patch again, so
        every module restarts from its initial state. */
    void reprepare();

    /** Message thread, or the offline rendering thread with `finishLoading`. Recompiles when a hosted
        plug-in's latency changed, and returns the latest program's compensation status (all zero without
        a program). */
    CompensationStatus refreshHostedPlugins (bool finishLoading);

    /** Message thread (33 ms timer). Frees the retired programs unless the engine mutex is busy. */
    void collectRetiredRuntimes();

    /** Audio thread. Pushes a program that is no longer played onto the retired list; null does nothing.
        Lock-free; never allocates. */
    void retireRuntime (CompiledGraph* graph) noexcept;

    /** Audio thread. The newest compiled program not yet taken, or null; the slot is empty afterwards. */
    CompiledGraph* takePendingRuntime() noexcept;

    /** Message thread, caller holds `mutex`. Validates and compiles `patch` and publishes the program in
        the pending slot; an invalid or unorderable patch changes nothing. `preparePlugins` makes hosted
        plug-ins prepare again even at an unchanged rate. */
    void compileRuntime (HostedStateList& hosted, const Patch& patch, bool preparePlugins,
                         const std::optional<SnapshotMorph>& morph);

    /** Message thread, under `mutex`. The most recently published program (pending or current), or null. */
    const CompiledGraph* getLatestGraph() const noexcept { return latestGraph; }

    /** Audio thread, or any thread while audio is stopped. The program being played, or null. */
    const CompiledGraph* getCurrentGraph() const noexcept { return currentGraph; }

    /** Message thread, under `mutex`. The patch of the most recent successful compile. */
    const std::optional<Patch>& getPatchCopy() const noexcept { return patchCopy; }

    /** Message thread, under `mutex`. The rate of the current and next programs. */
    double getSampleRate() const noexcept { return sampleRate; }

    /** Requested MPE zone settings, packed; written by the processor and by MIDI dispatch. */
    std::atomic<uint64_t> mpeWord { defaultMpeZoneWord };
    /** Set when MIDI dispatch changed `mpeWord`; exchanged with false by the processor's timer. */
    std::atomic<bool> mpeWordChangedByMidi { false };
    /** MPE response settings, packed; published by block processing. */
    std::atomic<uint64_t> mpeResponseWord { defaultMpeResponseWord };
    /** Any thread: a 14-bit pitch wheel or a 0..127 modulation wheel from the on-screen keyboard; -1 none. */
    std::atomic<int> pendingPitchWheel { -1 };
    std::atomic<int> pendingModWheel { -1 };

    /** Guards the compile step, the patch copy, the latest-program pointer and every freeing of programs.
        The audio thread never takes it while rendering in real time. */
    std::mutex mutex;

    /** Notes that the patch sends to the MIDI output. Audio thread. */
    MidiNoteTracker midiOutTracker;

    /** One bit per output bus that has channels (bit 0 the main output); copied into each program. Message
        thread, under `mutex`. */
    int outputBusMask = 1;

    /** Live gestures from the user interface to the audio thread. */
    EngineMailboxes mailboxes;

    /** Message thread; locks `mutex`. A press (true) or release of pad `pad` of a pads module, or of button
        `pad` of a gate-buttons module, into every voice of the latest program's module with that id (and
        that instance token, when one is given) that is not bypassed and has that pad. A pad above 15 returns
        false at once. Returns whether any voice took it: a full press ring or 127 waiting presses refuse a
        press. */
    bool setPadGate (int32_t moduleId, int pad, bool pressed, std::optional<uint64_t> token);

    /** Message thread; locks `mutex`. The puck gesture into the gesture slot of the latest program's bounce
        pad with that id and instance token; false when there is none or it has no slot (bypassed). */
    bool postBouncePadGesture (int32_t moduleId, uint64_t token, const BouncePadGesture::Record& gesture);

    // MIDI input, MPE, notes, voices and tuning. The note state (`EngineNoteState`, engine/midi/) holds
    // them; these forward to it under the names the renderer, the processor and the tests use. The renderer
    // calls `midiRuntimeInstalled` right after it installs a program, `beginMidiBlock` before the first
    // sample of every block and `handleMidiMessage` for each event at its sample position (`MidiInputCursor`
    // walks the events), and reads the voices, the channel arrays and each note module's
    // `GraphEngine::Runtime::midi`. Audio thread unless a comment says otherwise; nothing here locks or
    // allocates.

    using NoteCandidate = EngineNoteState::NoteCandidate;

    /** Audio thread, right after a new program became current: re-spreads the held notes when the voice
        count changed, leaves per-channel tuning unless the program wants it, and refreshes the modules. */
    void midiRuntimeInstalled() noexcept { notes.midiRuntimeInstalled (currentGraph); }

    /** Audio thread, before the first sample of a block: applies a new channel filter (1..16, or below 1
        for every channel; -1 while MPE is on), zone word, response word, tuning and on-screen wheels. */
    void beginMidiBlock (int blockChannelFilter) noexcept;

    /** Audio thread. One MIDI event of `size` bytes into the note state, in plain MIDI or MPE mode; a zone
        change it brings is published to `mpeWord`. `blockChannelFilter` is the one given to
        `beginMidiBlock`. */
    void handleMidiMessage (const uint8_t* data, int size, int blockChannelFilter) noexcept;

    /** Audio thread. Note on: false, changing nothing, when the tuning gives the key no frequency. */
    bool startNote (int channel, int note, float velocity, const NoteExpression& expression) noexcept
    {
        return notes.startNote (channel, note, velocity, expression);
    }

    /** Audio thread. Gives the note a voice of a polyphonic program: its own when it sounds already, else
        the oldest free one, else the oldest busy one. */
    void assignVoice (int channel, int note) noexcept { notes.assignVoice (channel, note); }

    /** Audio thread. After the voice count changed: the newest held notes get voices again. */
    void reassignVoices() noexcept { notes.reassignVoices(); }

    /** Audio thread. A note event from the MPE voice table. */
    void routeNote (NoteEventType type, const MpeNote& note) noexcept { notes.routeNote (type, note); }

    /** Audio thread. Recomputes which voices are active, the newest voice, the note each mono note module
        plays, and every note module's state. */
    void refreshMidiModules() noexcept { notes.refreshMidiModules(); }

    /** The tie-break of mono key priority `mode` (0 last, 1 lowest, 2 highest): whether `candidate` beats
        `current`. */
    static bool pickByPriority (const NoteCandidate& current, const NoteCandidate& candidate,
                                int mode) noexcept
    {
        return EngineNoteState::pickByPriority (current, candidate, mode);
    }

    /** Audio thread. Whether a voice that is not killed, or a note module with one voice, holds the MPE
        note `id`. */
    bool isNoteStillSounding (uint64_t id) const noexcept { return notes.isNoteStillSounding (id); }

    /** Audio thread. Asks the tuning source for every key (per channel with MPE off, once with it on);
        false, touching nothing, without a source. */
    bool refreshTuningTable (bool mpeEnabled) noexcept { return notes.refreshTuningTable (mpeEnabled); }

    /** Audio thread. `note` (semitones) plus the detune of its nearest key (0..127) on `channel` (1..16,
        clamped) under the active tuning. */
    float tunedPitch (float note, int channel) const noexcept { return notes.tunedPitch (note, channel); }

    /** Audio thread. Whether the active tuning gives the nearest key of `note` a frequency. */
    bool isNotePlayable (float note, int channel) const noexcept
    {
        return notes.isNotePlayable (note, channel);
    }

    /** Any thread; reads no table and takes no lock. Whether a tuning source is connected. */
    bool hasTuningSource() const noexcept { return notes.hasTuningSource(); }

    // The note state, read-only; audio thread, or any thread while audio is stopped.

    /** The zone word last applied to the voice layout. */
    uint64_t appliedMpeWord() const noexcept { return notes.appliedMpeWord; }
    /** The MPE zone and note model. */
    const MidiVoiceTable& voiceTable() const noexcept { return notes.voiceTable; }
    /** Plain-MIDI channel filter of the note state: 1..16, or below 1 for every channel. */
    int channelFilter() const noexcept { return notes.channelFilter; }
    /** Pitch bend per channel 1..16 at index channel - 1, -1..+1. */
    const std::array<float, 16>& channelBend() const noexcept { return notes.channelBend; }
    /** CC 1 per channel 1..16 at that index, 0..1; index 0 the latest of any. */
    const std::array<float, 17>& modWheel() const noexcept { return notes.modWheel; }
    /** Channel pressure per channel 1..16 at that index, 0..1; index 0 the latest of any. */
    const std::array<float, 17>& channelPressure() const noexcept { return notes.channelPressure; }
    /** Sustain pedal held, per channel at index channel - 1. */
    const std::array<bool, 16>& sustain() const noexcept { return notes.sustain; }
    /** Channel 1..16 at index channel - 1, key 0..127. */
    const std::array<std::array<ChannelNoteState, 128>, 16>& noteTable() const noexcept
    {
        return notes.noteTable;
    }
    /** The sounding keys of each channel, at index channel - 1. */
    const std::array<HeldNoteSet, 16>& heldNotes() const noexcept { return notes.heldNotes; }
    /** The 16 voices of a polyphonic program. */
    const std::array<EngineVoice, maxVoices>& voices() const noexcept { return notes.voices; }
    /** Raised by every note on; 0 before the first. */
    uint64_t noteOrderCounter() const noexcept { return notes.noteOrderCounter; }
    /** The voice that user-interface triggers of polyphonic modules address. */
    int newestVoice() const noexcept { return notes.newestVoice; }
    /** Hz of each MIDI note in 12-tone equal temperament at A4 = 440 Hz. */
    const std::array<double, 128>& equalTemperedHz() const noexcept { return notes.equalTemperedHz; }
    /** Last frequency from the tuning source per channel and key (0 = none). */
    const std::array<std::array<double, 128>, 16>& channelHz() const noexcept { return notes.channelHz; }
    /** The detune of `channelHz` in semitones. */
    const std::array<std::array<float, 128>, 16>& channelDetune() const noexcept
    {
        return notes.channelDetune;
    }
    /** The tuning look-ups use the per-channel tables instead of the program's. */
    bool perChannelTuningActive() const noexcept { return notes.perChannelTuningActive; }

    // Block renderer (engine/render): the audio thread's side of the engine

    /** Audio thread; never locks, waits or frees, and allocates only when `midiOut` must grow (reserve room).
        Takes over a pending program, applies the block's MIDI sample by sample, evaluates every module voice
        for every sample in compiled order, writes `mainBuffer` (its first two channels are output bus 0)
        and the eight auxiliary buses, and publishes display data into `exchange` when one is given.
        `midiChannel` is the MIDI channel setting 1..16, or -1 for all. */
    void renderBlock (juce::AudioBuffer<float>& mainBuffer, const juce::MidiBuffer& midiIn, int midiChannel,
                      EngineDisplayExchange* exchange, const RenderTransport& transport, const RenderIo& io,
                      const AuxiliaryOutputs& auxiliary, juce::MidiBuffer* midiOut, bool midiOutputAllowed,
                      SnapshotSwitchIo& snapshotIo) noexcept;

    /** Audio thread. A block without MIDI input, display exchange or auxiliary buses, at the program's
        tempo, in the instrument edition's way of writing the host buses; generated MIDI goes to `midiOut`. */
    void renderBlock (juce::AudioBuffer<float>& mainBuffer, juce::MidiBuffer& midiOut) noexcept;

    /** The renderer's state between blocks. Audio thread; reset by `prepare`. */
    RendererState renderer;

private:
    /** The audio thread's note, voice and tuning state; owns the tuning client. */
    EngineNoteState notes;

    /** Audio thread: at the next block, note-offs for every sounding output note first. */
    bool releaseMidiOutNotes = true;
    /** Device motion values, written by the device's thread. */
    SensorFrame sensorFrame;
    /** The current program's records as the renderer walks them; made with the engine. Audio thread. */
    const std::unique_ptr<RenderStepTable> renderSteps;

    bool released = false;
    /** `prepare` has run: until then a compiled program leaves its long buffers unfaulted. */
    bool prepared = false;
    double sampleRate = 44100.0;
    /** Message side only; not owning. */
    CompiledGraph* latestGraph = nullptr;
    std::optional<Patch> patchCopy;
    /** Owning. */
    std::atomic<CompiledGraph*> pendingGraph { nullptr };
    /** Head of the retired list, linked through `CompiledGraph::nextRetired`; owning. */
    std::atomic<CompiledGraph*> retiredGraphs { nullptr };
    /** Owning; the audio thread's while rendering. */
    CompiledGraph* currentGraph = nullptr;

    /** Serial given to the next new processing state. */
    uint64_t stateSerialCounter = 0;
    /** Raised by each compile that carries a new snapshot morph. */
    uint64_t morphCounter = 0;
    /** Whether the latest program has a tilt or motion module that reads the device. */
    bool motionSensorsWanted = false;

    /** Caller holds `mutex`. Takes the whole retired list and frees each program into `hosted`. */
    void drainRetired (HostedStateList& hosted);

    /** Caller holds `mutex`. Whether the compiled program already plays `patch` with no morph. */
    bool compiledProgramStays (const Patch& patch, const std::optional<SnapshotMorph>& morph) const;

    friend struct BlockRenderPass;

    JUCE_DECLARE_NON_COPYABLE (GraphEngine)
};
} // namespace nodewharf
