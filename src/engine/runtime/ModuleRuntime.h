#pragma once

#include "document/PatchLimits.h"
#include "dsp/AdsrEnvelope.h"
#include "dsp/CvMixer.h"
#include "dsp/DahdEnvelope.h"
#include "dsp/DigitalDelay.h"
#include "dsp/FeedbackDelay.h"
#include "dsp/MixerChannel.h"
#include "dsp/MultimodeFilter.h"
#include "dsp/TapeEcho.h"
#include "dsp/XyMixer.h"
#include "engine/graph/GraphEngine.h"
#include "engine/midi/GrainScheduling.h"
#include "engine/midi/NoteState.h"
#include "engine/runtime/SourceVoiceState.h"
#include "engine/runtime/VoiceRenderState.h"

#include <array>
#include <memory>

namespace nodewharf
{
class HostedPlugin;
class HostedPluginAudio;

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
    /** Host module with a plug-in: the bridge between the per-sample engine and the plug-in's blocks. */
    std::unique_ptr<HostedPluginAudio> hostAudio;

    Runtime();
    /** Releases the hosted plug-in, outside the engine mutex (see `HostedStateList`). */
    ~Runtime();
    Runtime (const Runtime&) = delete;
    Runtime& operator= (const Runtime&) = delete;

    /** MIDI In and MPE Controls (kinds 0 and 88): the note this voice plays, written by the note state. */
    MidiModuleState midi;

    /** Filter (kind 2): the left and right channel kernels, made while not bypassed. */
    std::unique_ptr<MultimodeFilterPair> multimodeFilter;

    /** Two general-purpose 5 ms ramps, reset by the compile step in every new state. */
    std::array<juce::SmoothedValue<float>, 2> fadeRamps;

    /** The engine rate the state was made for, in Hz. */
    double sampleRate = 44100.0;

    /** Seed of the voice's random draws: 0x12345678 mixed with the module id and the voice index. */
    uint32_t voiceSeed = 0x12345678u;

    /** The engine's state counter when this state was made: equal serials mean the very same state. */
    uint64_t creationSerial = 0;

    /** ADSR (kind 4): its core, at the engine rate, with the module's times pushed once per block. */
    AdsrState adsr;
    /** DAHD (kind 33): stage lengths pushed once per block. */
    DahdState dahd;

    /** LFO (kind 5): the phase in cycles (0..1), and the offset that a reset gives a tempo-synced phase. */
    struct LfoPhase
    {
        double phase = 0.0;
        double syncOffset = 0.0;
    };
    LfoPhase lfo;

    /** VCA (kind 3): the input and output levels summed towards the face's next history entry. */
    struct VcaLevels
    {
        float input = 0.0f;
        float output = 0.0f;
    };
    VcaLevels vca;

    /** Mixers (kinds 7, 26, 59, 60), prepared while not bypassed. */
    MixerState mixer;
    /** CV mixer (kind 27), prepared while not bypassed. */
    CvMixerState cvMixer;
    /** XY mixer (kind 28), prepared while not bypassed. */
    XyMixerState xyMixer;

    /** Tape echo (kind 8), made while not bypassed. */
    std::unique_ptr<TapeEchoState> tapeEcho;
    /** Feedback delay (kind 76), made while not bypassed and input L or R has a cable. */
    std::unique_ptr<FeedbackDelayState> feedbackDelay;
    /** Digital delay (kind 90), made while not bypassed. */
    std::unique_ptr<DigitalDelayState> digitalDelay;

    /** Granular FX (kind 97), made while not bypassed. */
    std::unique_ptr<GranularFx> granularFx;
    /** Granular oscillator (kind 72), made while not bypassed and no sample is missing. */
    std::unique_ptr<GranularOscillator> granularOscillator;

    /** Oscillators (kinds 1, 34, 73, 84): phase, sync latch and phase-modulation memory. */
    OscillatorVoiceState oscillator;
    /** Complex oscillator (kind 84), made while not bypassed. */
    std::unique_ptr<ComplexOscillatorVoice> complexOscillator;
    /** Noise (kind 6). */
    NoiseState noise;
    /** MIDI In (kind 0): gate and trigger memory. */
    MidiInRenderState midiIn;

    /** The renderer's per-voice bookkeeping and display values. */
    VoiceRenderState render;

    /** Audio thread. Clears what a new note or a silenced voice must not inherit: the delays' histories and
        the note flags; settings and display values stay. Envelopes and filters run on, so that a new note on
        a sounding voice continues from where it stands instead of clicking. */
    void resetDspState() noexcept;

    /** Audio thread. A voice that fell silent (freed or killed): `resetDspState`, and the envelopes idle at
        level 0. */
    void silenceVoice() noexcept;
};
} // namespace nodewharf
