#pragma once

#include "catalogue/entries/InputOutputIndexes.h"
#include "engine/graph/CompiledGraph.h"
#include "engine/graph/GraphEngine.h"
#include "engine/graph/GraphMidiControl.h"
#include "engine/runtime/ModuleRuntime.h"
#include "engine/support/EngineProbe.h"
#include "engine/support/TestPatches.h"

#include <gtest/gtest.h>

namespace nodewharf::test
{
/** An engine playing a patch of note modules, driven the way block processing drives the MIDI half: the
    controller capture sees each event, the program is installed, each block starts with `beginMidiBlock`
    and each event goes through `handleMidiMessage`. The document holds the same patch; the edits that
    controller values and learn ask of it are recorded as text. */
struct MidiRig
{
    std::unique_ptr<GraphEngine> engine;
    int channelFilter = -1;
    PatchDocument document;
    juce::StringArray edits;
    GraphMidiControl control { document, recordingEdits (edits) };
    /** The processor's copies that the controller capture keeps. */
    MpeZoneSettings captureZones;
    RpnState captureRpn;

    explicit MidiRig (GraphEngine::TuningClientOps tuning = {})
        : engine (std::make_unique<GraphEngine> (tuning))
    {
    }

    static GraphMidiControl::DocumentEdits recordingEdits (juce::StringArray& log)
    {
        return { [&log] (int32_t id, int32_t p, int32_t cc, uint64_t)
                 { log.add ("cc " + juce::String (id) + " " + juce::String (p) + " " + juce::String (cc)); },
                 [&log] (int32_t slot, int32_t cc)
                 { log.add ("macro cc " + juce::String (slot) + " " + juce::String (cc)); },
                 [&log] (int32_t id, int32_t p, double v) {
                     log.add ("value " + juce::String (id) + " " + juce::String (p) + " " + juce::String (v));
                 },
                 [&log] (int32_t slot, float v)
                 { log.add ("macro " + juce::String (slot) + " " + juce::String (v)); } };
    }

    /** Compiles `patch`, installs the program and starts a block; the document takes the patch too. */
    void load (const Patch& patch, double rate = 48000.0)
    {
        DocumentState state;
        state.patch = patch;
        document.replaceState (state, true);
        captureZones = MpeZoneSettings::unpack (engine->mpeWord);
        engine->prepareLocked (rate, patch);
        renderOneBlock (*engine);
        engine->midiRuntimeInstalled();
        nextBlock();
    }

    /** Compiles an edited patch while playing and installs it as the renderer would. */
    void edit (const Patch& patch)
    {
        engine->applyPatch (patch, std::nullopt);
        renderOneBlock (*engine);
        engine->midiRuntimeInstalled();
        engine->collectRetiredRuntimes();
    }

    void nextBlock() { engine->beginMidiBlock (channelFilter); }

    void send (const juce::MidiMessage& message)
    {
        juce::MidiBuffer block;
        block.addEvent (message, 0);
        const auto response = MpeResponseSettings::unpack (engine->mpeResponseWord);
        control.captureControlChanges (block, channelFilter, captureZones, response.strikeCc, response.liftCc,
                                       captureRpn);
        engine->handleMidiMessage (message.getRawData(), message.getRawDataSize(), channelFilter);
    }

    /** The note state of voice `voice` of module `id`. */
    const MidiModuleState& module (int32_t id, int voice = 0) const
    {
        const auto* entry = findEntry (engine->getCurrentGraph(), id, voice);
        EXPECT_NE (entry, nullptr);
        return entry->processingState->midi;
    }

    MidiModuleState& mutableModule (int32_t id, int voice = 0)
    {
        return const_cast<MidiModuleState&> (module (id, voice));
    }

    const EngineVoice& voice (int v) const { return engine->voices()[(size_t) v]; }

    /** The voice index playing `note` on `channel` and active, or -1. */
    int voiceOf (int note, int channel = 1) const
    {
        for (int v = 0; v < maxVoices; ++v)
            if (engine->voices()[(size_t) v].active && engine->voices()[(size_t) v].note == note
                && engine->voices()[(size_t) v].channel == channel)
                return v;
        return -1;
    }

    bool isHeld (int note, int channel = 1) const
    {
        return engine->heldNotes()[(size_t) channel - 1].test (note);
    }
};

/** A patch with one MIDI In module (id 1) and `voices` patch voices, its channel and key priority set. */
inline Patch midiInPatch (int voices, int channel = 0, int keyPriority = 0)
{
    TestPatch p;
    const auto id = p.add (kind::midi);
    p.module (id).values[midiInModule::channel] = (float) channel;
    p.module (id).values[midiInModule::keyPriority] = (float) keyPriority;
    p.patch.voices = voices;
    return p.patch;
}

/** The zone word with MPE on: a lower zone of `lower` members and an upper zone of `upper`. */
inline uint64_t mpeZoneWord (int lower, int upper = 0)
{
    MpeZoneSettings s;
    s.enabled = true;
    s.lowerMembers = lower;
    s.upperMembers = upper;
    return MpeZoneSettings::pack (s);
}

/** The controllers of an RPN: parameter `number` set to `value` on `channel`. */
inline std::vector<juce::MidiMessage> rpn (int channel, int number, int value)
{
    return { juce::MidiMessage::controllerEvent (channel, 101, number >> 7),
             juce::MidiMessage::controllerEvent (channel, 100, number & 127),
             juce::MidiMessage::controllerEvent (channel, 6, value) };
}
} // namespace nodewharf::test
