#pragma once

#include "document/PatchDocument.h"
#include "engine/midi/MpeSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>

namespace nodewharf
{
/** Carries MIDI controller values from the audio thread to the patch document, and runs MIDI learn. The
    audio thread only records the newest value of each controller number, stamped with the document
    generation; every 20 ms the message thread turns the values of the current generation into document
    edits of the parameters and macros assigned to them. Learn arms one parameter or macro; the first
    qualifying controller that arrives is assigned to it. Owned by value by the processor, constructed after
    the document. */
class GraphMidiControl : private juce::Timer
{
public:
    /** The document edits that controller values and learn make; message thread, under the document lock.
        The processor binds them to the document's own operations. */
    struct DocumentEdits
    {
        /** Module id, parameter index, controller 0..127, instance token. */
        std::function<void (int32_t, int32_t, int32_t, uint64_t)> setParameterMidiCC;
        /** Macro slot 0..63, controller 0..127. */
        std::function<void (int32_t, int32_t)> setMacroMidiCC;
        /** Module id, parameter index, value in the parameter's own range. */
        std::function<void (int32_t, int32_t, double)> setParameterValue;
        /** Macro slot 0..63, position 0..1. */
        std::function<void (int32_t, float)> setMacroValue;
    };

    /** Message thread. `document` must outlive this object. Starts the 20 ms timer. */
    GraphMidiControl (PatchDocument& document, DocumentEdits edits);
    /** Message thread. Stops the timer. */
    ~GraphMidiControl() override;

    /** Audio thread, once per block before rendering; never locks or allocates. Records every controller
        message of `midi` that qualifies: with MPE on (it may update `zones` and `rpn` through the MPE
        configuration parser) only assignable controllers on a zone's manager channel that are neither the
        strike nor the lift controller; with MPE off those on `channelFilter` (-1 every channel). The first
        one is learnt when learn is armed. */
    void captureControlChanges (const juce::MidiBuffer& midi, int channelFilter, MpeZoneSettings& zones,
                                int strikeCc, int liftCc, RpnState& rpn) noexcept;

    /** Message thread (also the offline render before each block, and whoever stores state or snapshots
        first). Writes a learnt controller into its target, then the recorded values of the current
        generation into every parameter and macro assigned to their controllers, notifying the patch
        listener once. */
    void applyPendingControlChanges();

    /** Message thread. Arms learn for parameter `parameter` of module `moduleId`, or for macro slot
        `parameter` when `moduleId` is 0; nothing for a module that does not exist. */
    void startLearn (int32_t moduleId, int32_t parameter);

    /** Message thread. Disarms learn. */
    void cancelLearn();

    /** Message thread. Whether learn is armed (or has captured) for this target, and the target is valid. */
    bool isLearning (int32_t moduleId, int32_t parameter);

    /** Message thread, caller holds `lock`. Learn is armed or captured, in the generation it was armed in,
        and a module target still exists with the same instance token. */
    bool hasValidLearnTarget() const;

    /** Message thread (state restore, preset load). Disarms learn and drops every recorded value. */
    void reset();

    /** Guards the learn target and the message-thread side; taken before the document lock. */
    juce::CriticalSection lock;

private:
    void timerCallback() override;
    void cancelLearnLocked();

    PatchDocument& document;
    DocumentEdits edits;
    /** Newest value per controller: -1 empty, else ((generation << 8) & 0x7FFFFFFFFF) | value. */
    std::array<std::atomic<int64_t>, 128> ccSlots;
    int64_t learnGeneration = 0;
    uint64_t learnToken = 0;
    /** -1 idle, -2 armed and waiting, 0..127 the captured controller. */
    std::atomic<int32_t> learnState { -1 };
    /** Target module id; 0 for a macro slot. */
    int32_t learnModuleId = 0;
    /** Parameter index, or the macro slot 0..63 when the target is a macro. */
    int32_t learnParameter = -1;

    JUCE_DECLARE_NON_COPYABLE (GraphMidiControl)
};
} // namespace nodewharf
