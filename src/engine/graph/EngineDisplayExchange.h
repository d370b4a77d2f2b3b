#pragma once

#include "engine/graph/CompensationStatus.h"
#include "engine/graph/DisplaySlot.h"
#include "engine/graph/RelaxedAtomic.h"
#include "engine/graph/ScopeBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace nodewharf
{
/** The step values that a sequencer module (kinds 10, 11, 101) produced in the engine, for the document to
    take over when the pattern id matches and the version is newer. 152 bytes. */
struct ValueReport
{
    /** 0 = empty entry. */
    RelaxedAtomic<int32_t> moduleId = 0;
    RelaxedAtomic<uint64_t> patternId = 0;
    RelaxedAtomic<uint64_t> patternVersion = 0;
    RelaxedAtomic<float> values[32] {};
};

/** What the canvas shows of one module, so the renderer can skip display work for the rest. 16 bytes. */
struct VisibleModule
{
    RelaxedAtomic<int32_t> moduleId = 0;
    /** 1 body, 2 display area, 0x100 and 0x200 graph areas, bits 2 to 7 the visualizer inputs. */
    RelaxedAtomic<int32_t> visibleParts = 0;
    /** Bit n for each visible socket n; bit 63 asks for the meters of an audio output. */
    RelaxedAtomic<uint64_t> socketMask = 0;

    bool operator== (const VisibleModule& o) const
    {
        return moduleId.load() == o.moduleId.load() && visibleParts.load() == o.visibleParts.load()
               && socketMask.load() == o.socketMask.load();
    }
};

/** The one block of memory through which the audio thread shows the user interface what the patch is doing,
    and through which the canvas tells the audio thread which modules are on screen. Owned by the processor.

    Every region has one writer thread and is read by the other without locks: through sequence counters
    (odd while written; a reader keeps a copy only when the counter was even and unchanged across it, see
    `readSequenced`) over fields that are relaxed atomics (`RelaxedAtomic`), so a copy racing a write is
    well defined and merely discarded, or through single atomic words. The only lock is `compensationLock`,
    held just to copy the compensation status. All arrays are allocated once by the constructor; nothing
    here allocates afterwards. */
class EngineDisplayExchange
{
public:
    /** Display slots, one per module position of the current program. */
    static constexpr int slotCount = 128;
    /** Visualizer inputs A to F per slot. */
    static constexpr int scopeInputsPerSlot = 6;

    /** Constructing thread; allocates about 8 MB, all zeroed. */
    EngineDisplayExchange();

    /** Audio thread. Brackets the block's display data: `sampleRate`, the transport bytes and the display
        part of every used slot. */
    void beginFrameWrite() noexcept;
    /** Audio thread. Closes the frame bracket. */
    void endFrameWrite() noexcept;

    /** Audio thread. Brackets the value reports of a block in which the program changed. */
    void beginValueReportWrite() noexcept;
    /** Audio thread. Closes the value-report bracket. */
    void endValueReportWrite() noexcept;

    /** Audio thread. Shows a running snapshot morph: its identity (low 35 bits kept), the snapshot it comes
        from (-1 none) and goes to (0..63), and its progress 0..1. */
    void publishTransition (uint64_t morphIdentity, int firstIndex, int secondIndex, float progress) noexcept;

    /** Audio thread. Shows that no morph runs. */
    void clearTransition() noexcept;

    /** Message thread (the canvas). Publishes the 128 visible-module entries in one bracket. */
    void writeVisibleModules (const std::array<VisibleModule, slotCount>& entries) noexcept;

    /** Audio thread, once per block; never waits. Copies the visible-module table into `destination` when the
        canvas published a new one since `lastSequence`, which it then updates; true on a fresh copy. */
    bool copyVisibleModules (std::array<VisibleModule, slotCount>& destination,
                             int32_t& lastSequence) noexcept;

    /** Message thread; never waits. Copies the value reports into `destination` (entries with module id 0
        read as zero) and returns true; false after two tries that met a write, leaving `destination` as it
        was. */
    bool readValueReports (std::array<ValueReport, slotCount>& destination) const noexcept;

    /** Audio thread, after rendering a block. While `metersEnabled`, moves `peak` and `rms` towards the
        levels of the first two channels of `output` (attack 18 ms, release 100 ms, peak fall 180 ms); once
        disabled, zeroes them. An empty block or an invalid rate changes nothing. */
    void updateOutputMeters (const juce::AudioBuffer<float>& output, double rate) noexcept;

    /** Audio thread. Zeroes the output meters. */
    void resetOutputMeters() noexcept;

    /** Any thread. Stores a new modulation wheel value, 0..1, and counts a change in `modWheelChanges`. */
    void storeModWheel (float value) noexcept;

    /** Message thread (the canvas); never waits. Copies the display part of slot `slot` (0..127) into
        `destination` and returns true when no frame was written meanwhile; false leaves a copy that may mix
        two frames, which the caller drops. */
    bool readFrame (int slot, DisplayFrame& destination) const noexcept;

    /** Message thread (the canvas); never waits. As `readFrame`, for the grain part of slot `slot`. */
    bool readGrainPart (int slot, GrainPart& destination) const noexcept;

    /** Message thread. Replaces the compensation status under `compensationLock`. */
    void storeCompensationStatus (const CompensationStatus& status);

    /** Message thread. A copy of the compensation status, taken under `compensationLock`. */
    CompensationStatus copyCompensationStatus() const;

    /** Display slots; written by the renderer, read by the canvas. */
    const std::unique_ptr<DisplaySlot[]> slots;
    /** Value reports, one per sequencer module of the program in order; read by the processor's timer. */
    const std::unique_ptr<ValueReport[]> valueReports;
    /** One analysis ring per display slot (filter scopes). */
    const std::unique_ptr<ScopeBuffer[]> analysisRings;
    /** Inputs A to F of each slot's visualizer, or a spectrum module's signals. */
    const std::unique_ptr<std::array<ScopeBuffer, scopeInputsPerSlot>[]> scopeInputs;

    /** Set while an editor exists; the renderer publishes display data only then. */
    std::atomic<bool> displayEnabled { true };
    /** Set while an editor is open; otherwise the renderer treats every module as visible. */
    std::atomic<bool> editorOpen { false };
    /** Guards the slots' display parts, `sampleRate` and the transport bytes. */
    std::atomic<int32_t> frameSequence { 0 };
    /** Guards `valueReports`. */
    std::atomic<int32_t> valueReportSequence { 0 };
    /** Set after every rendered block. */
    std::atomic<bool> blockRendered { false };
    /** Follow-host and is-playing of the block's transport, written inside a frame. */
    std::array<std::atomic<uint8_t>, 2> transportFlags {};
    /** The bypass ramp's value of the block. */
    std::atomic<float> outputGain { 1.0f };
    /** Set by the user interface's meters while they want levels. */
    std::atomic<bool> metersEnabled { false };
    /** Output meters, left and right: held peak and smoothed RMS, linear, at most 4. */
    std::array<std::atomic<float>, 2> peak {};
    std::array<std::atomic<float>, 2> rms {};
    /** Block processing only: the meters hold levels. */
    std::atomic<bool> metersActive { false };
    /** Engine sample rate, written inside a frame. */
    std::atomic<double> sampleRate { 48000.0 };
    /** Note of the last note-on of the keyboard state. */
    std::atomic<int32_t> lastNote { 60 };
    /** Keys held on the keyboard state. */
    std::atomic<int32_t> heldNoteCount { 0 };
    /** Velocity of the last note-on, 0..1. */
    std::atomic<float> lastVelocity { 0.0f };
    /** Pitch wheel -1..1, written by MIDI input and the on-screen wheel. */
    std::atomic<float> pitchWheel { 0.0f };
    /** Modulation wheel 0..1, written through `storeModWheel`. */
    std::atomic<float> modWheel { 0.0f };
    /** Tempo of the block in beats per minute. */
    std::atomic<float> tempo { 0.0f };
    /** Counts the changes of `modWheel`. */
    std::atomic<int32_t> modWheelChanges { 0 };
    /** The running morph (`publishTransition`); 0 = none. */
    std::atomic<uint64_t> transitionWord { 0 };
    /** Low 7 bits the note of the last live note-on, the bits above a count that grows by 128 per note-on. */
    std::atomic<int32_t> lastNoteWord { 0 };
    /** Held only to copy `compensationStatus`. */
    juce::CriticalSection compensationLock;
    /** Use `storeCompensationStatus` and `copyCompensationStatus`. */
    CompensationStatus compensationStatus;
    /** The modules on screen, written by the canvas through `writeVisibleModules`; zero entries for the
        rest. */
    std::array<VisibleModule, slotCount> visibleModules {};
    /** Guards `visibleModules`. */
    std::atomic<int32_t> visibleSequence { 0 };

private:
    JUCE_DECLARE_NON_COPYABLE (EngineDisplayExchange)
};
} // namespace nodewharf
