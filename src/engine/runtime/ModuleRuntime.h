#pragma once

#include "document/PatchLimits.h"
#include "engine/graph/GraphEngine.h"
#include "engine/kinds/ControllerFields.h"
#include "engine/kinds/DelayFields.h"
#include "engine/kinds/DistortionFields.h"
#include "engine/kinds/FilterFields.h"
#include "engine/kinds/HostIoFields.h"
#include "engine/kinds/MixerFields.h"
#include "engine/kinds/ModulationEffectFields.h"
#include "engine/kinds/ModulatorFields.h"
#include "engine/kinds/NoteFields.h"
#include "engine/kinds/OscillatorFields.h"
#include "engine/kinds/PercussionFields.h"
#include "engine/kinds/PitchFields.h"
#include "engine/kinds/ReverbFields.h"
#include "engine/kinds/SampleFields.h"
#include "engine/kinds/SequencerFields.h"
#include "engine/kinds/SignalToolFields.h"
#include "engine/kinds/TestEquipmentFields.h"
#include "engine/midi/NoteState.h"
#include "engine/runtime/VoiceRenderState.h"

#include <array>
#include <memory>

namespace nodewharf
{
class HostedPlugin;

/** The processing state of one module voice: the kernel states its kind needs, held in place or owned
    through a pointer, and the fields every kind shares. Made by the compile step with `std::make_shared`
    (count and state in one allocation) and shared by every compiled program that reuses it, which is what
    lets filters, delays and phases run on through an edit. Filled on the message thread before the program
    is published; used only by the audio thread afterwards; freed with the last program that holds it. */
struct GraphEngine::Runtime
{
    /** The gate of one cable into a gate input, seen through hysteresis: one open flag per source voice.
        Shared between programs with the processing state it belongs to. Audio thread. */
    struct GateInput
    {
        std::array<bool, maxVoices> open {};
    };

    /** Host module: the attached plug-in, acquired by the compile step and released when the state goes;
        null for every other kind. Kept first so that a freed program can hand its hosted states over
        without looking further. */
    std::shared_ptr<HostedPlugin> hostedPlugin;

    Runtime();
    /** Releases the hosted plug-in, outside the engine mutex (see `HostedStateList`). */
    ~Runtime();
    Runtime (const Runtime&) = delete;
    Runtime& operator= (const Runtime&) = delete;

    /** MIDI In and MPE Controls (kinds 0 and 88): the note this voice plays, written by the note state. */
    MidiModuleState midi;

    /** Two general-purpose 5 ms ramps, reset by the compile step in every new state. */
    std::array<juce::SmoothedValue<float>, 2> fadeRamps;

    /** The engine rate the state was made for, in Hz. */
    double sampleRate = 44100.0;

    /** The engine was prepared when the state was made, so its long buffers are faulted in at once, not on
        the audio thread; the programs compiled before the first preparation (a processor loading its patch)
        never render and leave theirs untouched. */
    bool faultsInMemory = true;

    /** Seed of the voice's random draws: 0x12345678 mixed with the module id and the voice index. */
    uint32_t voiceSeed = 0x12345678u;

    /** The engine's state counter when this state was made: equal serials mean the very same state. */
    uint64_t creationSerial = 0;

    /** The kind of the module the state was made for; a state is only ever reused by the same kind. */
    Kind kind = 0;

    // The kernel states of the kinds, one member per family (engine/kinds/<Family>Fields.h)
    NoteStateFields notes;
    OscillatorStateFields oscillators;
    SampleStateFields samples;
    PercussionStateFields percussion;
    ModulatorStateFields modulators;
    SequencerStateFields sequencers;
    MixerStateFields mixers;
    FilterStateFields filters;
    DelayStateFields delays;
    ModulationEffectStateFields modulationEffects;
    DistortionStateFields distortion;
    ReverbStateFields reverbs;
    HostIoStateFields hostIo;
    PitchStateFields pitch;
    TestEquipmentStateFields testEquipment;
    SignalToolStateFields signalTools;
    ControllerStateFields controllers;

    /** The renderer's per-voice bookkeeping and display values. */
    VoiceRenderState render;

    /** Audio thread. Clears what a new note or a silenced voice must not inherit: the note flags and, one
        line per kind, the delays' histories; settings and display values stay. Envelopes and filters run on,
        so that a new note on a sounding voice continues from where it stands instead of clicking. */
    void resetDspState() noexcept;

    /** Audio thread. A voice that fell silent (freed or killed): `resetDspState`, and, one line per kind,
        the envelopes idle at level 0. */
    void silenceVoice() noexcept;
};
} // namespace nodewharf
