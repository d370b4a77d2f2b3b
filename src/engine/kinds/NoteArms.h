#pragma once

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "dsp/CableSample.h"
#include "dsp/Phase.h"
#include "dsp/Quantizer.h"
#include "dsp/Rounding.h"
#include "engine/graph/ControlMailbox.h"
#include "engine/kinds/OutputPairs.h"
#include "engine/render/BlockRenderPass.h"

#include <algorithm>

namespace nodewharf
{
/** Audio thread. MIDI In: the note the voice routines chose as NOTE (tuned, octave and bend added), its
    gate with the one-sample gap of a retrigger, a one-sample TRIG on attacks (a second one a sample later
    when two fall together), velocity and the expression values. Evaluated only when the MIDI state moved or
    a gate or trigger edge is due; otherwise, and while bypassed, the outputs keep their values. */
/** MIDI In leaves its outputs as they are on this sample: bypassed, or nothing moved and no edge is due. */
inline bool midiInHolds (const ModuleContext& c) noexcept
{
    using namespace midiInModule;
    const auto& out = c.module.outputValue;
    return c.module.bypassed
           || (! c.timing.midiChanged && c.state.midi.midiGate == (out[gate] > 0.5f)
               && ! (out[trigger] > 0.5f) && ! c.state.notes.midiIn.triggerPending);
}

forcedinline void renderMidiIn (ModuleContext& c) noexcept
{
    using namespace midiInModule;
    if (midiInHolds (c))
        return;

    auto& out = c.module.outputValue;
    const auto& midi = c.state.midi;
    auto& seen = c.state.notes.midiIn;
    const bool gateWas = out[gate] > 0.5f;
    const bool triggerWas = out[trigger] > 0.5f;

    const bool several = c.module.voiceCount > 1;
    const bool newSerial = midi.midiOrder != 0 && midi.midiOrder != seen.seenOrder;
    const bool changed = midi.midiNote != seen.seenNote || midi.midiChannel != seen.seenChannel || newSerial;
    const bool retrigger = ! several && (midi.midiTrigger || (c.module.values[legato] < 0.5f && changed));

    bool gateOn = false, wantTrigger = false;
    if (midi.midiGate)
    {
        gateOn = ! (gateWas && retrigger);
        wantTrigger = gateOn && (! gateWas || (several && newSerial));
    }

    bool triggerOn = false;
    if (! gateOn)
        seen.triggerPending = false;
    else if (wantTrigger || seen.triggerPending)
    {
        // A trigger still high from the last sample must fall first, so the next one follows a sample later.
        triggerOn = ! triggerWas;
        seen.triggerPending = triggerWas;
    }

    if (midi.midiGate)
    {
        seen.seenNote = midi.midiNote;
        seen.seenChannel = midi.midiChannel;
        seen.seenOrder = midi.midiOrder;
        c.state.midi.midiTrigger = false;
    }

    auto& engine = c.pass.engine;
    const auto& expression = midi.midiExpression;
    const auto ownChannel = c.module.notes.midiChannel;
    float pressureValue = 0.0f, modulationValue = 0.0f;
    if (c.pass.mpeOn)
    {
        pressureValue = expression.pressure;
        modulationValue = expression.zoneModulation;
    }
    else
    {
        const auto wheelChannel = ownChannel != 0 ? ownChannel : std::clamp (c.pass.filterInEffect, 0, 16);
        modulationValue = engine.modWheel()[(size_t) wheelChannel];
        const auto noteChannel = (size_t) std::clamp (midi.midiChannel, 0, 16);
        if (several)
            pressureValue = midi.midiGate && (ownChannel == 0 || ownChannel == midi.midiChannel)
                                ? engine.channelPressure()[noteChannel]
                                : 0.0f;
        else
            pressureValue = engine.channelPressure()[midi.midiGate ? noteChannel : (size_t) ownChannel];
    }

    out[gate] = gateOn ? 1.0f : 0.0f;
    out[velocity] = midi.midiLevel;
    out[pressure] = pressureValue;
    out[slide] = expression.slide;
    out[glide] = expression.noteBend;
    out[lift] = expression.liftVelocity;
    out[modulation] = modulationValue;
    out[trigger] = triggerOn ? 1.0f : 0.0f;
    c.state.render.note = midi.midiNote;
    c.finishSingleValue (engine.tunedPitch ((float) midi.midiNote, midi.midiChannel) + c.module.values[octave]
                         + midi.midiPitchOffset);
}

/** Audio thread. MIDI In over a span with no display open. The MIDI state moves only before a span's first
    sample (a MIDI event starts a span) and only the arm moves its outputs, so once a sample leaves them as
    they are every later one does: the rows from there on only store them. */
forcedinline bool renderMidiInSpan (ModuleSpan& s) noexcept
{
    if (s.module.displayRequested || s.module.grainDisplay)
        return false;

    auto& pass = s.pass;
    int i = 0;
    for (; i < s.length; ++i)
    {
        const auto n = (size_t) i;
        s.graph.outputRow = i;
        ModuleContext c { s.graph,
                          s.module,
                          s.state,
                          pass.hostFrames[n],
                          pass.sampleTiming (i),
                          pass.accumulators[n],
                          pass.meterGains[n],
                          false,
                          pass };
        if (midiInHolds (c))
            break;
        renderMidiIn (c);
        s.finishRow (i);
    }
    s.finishSpan (i);
    return true;
}

/** Audio thread. MPE Controls: on samples where the MIDI state moved, each output is its depth times the
    note's strike velocity, glide (the member channel's bend), slide, pressure or lift; 0 while bypassed or
    without a note. */
forcedinline void renderMpeControls (ModuleContext& c) noexcept
{
    using namespace mpeControlsModule;
    if (! c.timing.midiChanged)
        return;

    const auto& midi = c.state.midi;
    std::array<float, outputCount> values {};
    if (! c.module.bypassed && midi.midiGate)
    {
        const auto& v = c.module.values;
        const auto& e = midi.midiExpression;
        values[strike] = v[strikeDepth] * midi.midiLevel;
        values[glide] = v[glideDepth] * e.noteBend;
        values[slide] = v[slideDepth] * e.slide;
        values[press] = v[pressDepth] * e.pressure;
        values[lift] = v[liftDepth] * e.liftVelocity;
    }
    // STRIKE goes through the common tail; the outputs after it are written here.
    std::copy (values.begin() + strike + 1, values.end(), c.module.outputValue.begin() + strike + 1);
    c.finishSingleValue (values[strike]);
}

/** Audio thread. MIDI Transpose: NOTE moved by the whole semitones of Transpose, fractions kept, limited to
    notes 0..127; bypassed it passes NOTE (a cable sample as it came). The face shows the input note. */
forcedinline void renderMidiTranspose (ModuleContext& c) noexcept
{
    using namespace midiTransposeModule;
    const auto in = c.readPitchInput (note);
    c.setDisplayValue (noteShown, in);
    if (c.module.bypassed)
    {
        writeOutputValue (c.module, noteOut,
                          c.isInputPatched (note) ? c.readStereoInput (note) : monoCableSample (60.0f));
        return;
    }
    c.finishSingleValue (std::clamp (roundHalfEven (c.module.values[transpose]) + in, 0.0f, 127.0f));
}

/** Audio thread. The quantizer's settings from its values; settings that changed forget the cached pitch. */
forcedinline QuantizerSettings takeQuantizerSettings (const RuntimeModule& module,
                                                      GraphEngine::Runtime& state) noexcept
{
    using namespace quantizerModule;
    const auto& v = module.values;
    auto& notes = state.notes;
    const QuantizerSettings settings { state.sampleRate, roundHalfEvenInRange (v[root], 0, 11),
                                       module.notes.scaleMask, roundHalfEvenInRange (v[rounding], 0, 2),
                                       v[transpose] };
    const auto& held = notes.quantizerSettings;
    if (settings.root != held.root || settings.mask != held.mask || settings.rounding != held.rounding
        || settings.transpose != held.transpose || settings.sampleRate != held.sampleRate)
    {
        notes.quantizerSettings = settings;
        notes.quantizer.cachedPitch = floatQuietNaN();
    }
    return settings;
}

/** Quantizer (kind 48): the pitch at IN (a note, or in CV mode 60 + span x the value) on the scale's
    nearest note, tuned, with a one-millisecond TRIG on every new note. The tuning it reads changes only
    between sub-blocks. */
forcedinline void renderQuantizer (ModuleContext& c) noexcept
{
    using namespace quantizerModule;
    auto& module = c.module;
    const auto& v = module.values;
    const bool cvMode = v[inputMode] > 0.5f;
    const bool patched = c.isInputPatched (input);
    const auto in = patched ? c.readStereoInput (input) : monoCableSample (cvMode ? 0.0f : 60.0f);
    if (module.bypassed)
    {
        c.setDisplayValue (inputShown, in.left);
        writeOutputValue (module, note, in);
        module.outputValue[trigger] = 0.0f;
        return;
    }
    const auto pitch = cvMode ? 60.0f + v[span] * in.right : in.left;
    c.setDisplayValue (inputShown, pitch);

    auto& notes = c.state.notes;
    const auto settings = takeQuantizerSettings (module, c.state);
    const auto out = quantizerTick (notes.quantizer, settings, pitch, patched);
    const auto& engine = c.pass.engine;
    c.finishSingleValue (engine.tunedPitch (out.note, 1));
    module.outputValue[trigger] = engine.isNotePlayable (out.note, 1) ? out.trigger : 0.0f;
}

/** The face asked, for this block, to reset the module of this record. */
forcedinline bool noteModuleResetRequested (const ModuleContext& c) noexcept
{
    return c.timing.sampleIndex == 0 && matchesModule (c.pass.resetEvent, c.module);
}

/** The musical position of a synced clock at this sample: the host's while `followHost` and it gives one
    (restarting where it jumped), else the engine's beat clock; `stepBeats` beats per step. */
forcedinline ClockPosition noteClockPosition (const SampleTiming& t, bool followHost,
                                              double stepBeats) noexcept
{
    if (followHost && t.hostPositionValid)
        return clockPositionAt (t.samplePosition, stepBeats, false, t.jumped && t.sampleIndex == 0);
    return clockPositionAt (t.beatClock, stepBeats, true, false);
}

/** Block start, arpeggiator: its first voice takes the latch and the MIDI channel into its table and forms
    the tick's settings for the block. */
forcedinline void prepareArpeggiatorBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept
{
    using namespace arpeggiatorModule;
    auto* state = module.processingState.get();
    if (state == nullptr || state->notes.arpeggiator == nullptr)
        return;
    const auto& v = module.values;
    state->notes.arpeggiator->applySettings (v[hold] > 0.5f, roundHalfEvenInRange (v[channel], 0, 16));

    const bool synced = v[sync] > 0.5f && ! hasCables (module, clock);
    const bool followHost = v[host] > 0.5f;
    const auto bar = pass.transport.beatsPerBar;
    auto& settings = state->notes.arpeggiatorSettings;
    settings.sampleRate = state->sampleRate;
    settings.direction = roundHalfEvenInRange (v[direction], 0, 3);
    settings.octaves = roundHalfEvenInRange (v[octaves], 1, 4);
    settings.order = roundHalfEvenInRange (v[order], 0, 2);
    settings.velocityEach = v[velocity] < 0.5f;
    settings.gateWidth = v[width];
    settings.running =
        v[run] > 0.5f && (! followHost || hasCables (module, clock) || pass.transport.isPlaying);
    settings.voices = pass.graph != nullptr ? pass.graph->voices : 1;
    settings.external = hasCables (module, clock);
    settings.barReset = synced ? roundHalfEvenInRange (v[barReset], 0, 3) : 0;
    settings.barBeats = followHost && std::isfinite (bar) && bar > 0.0 ? bar : 4.0;
}

/** Arpeggiator (kind 44): the first voice steps the module's table of held notes on its clock (free,
    CLOCK's edges, or the tempo's grid with its bar reset); every voice plays its slot: NOTE tuned, GATE while
    the slot sounds, the step's gate is open and the tuning maps the note, VEL, and the step clock. Bypassed,
    all four are 0. */
// sample order: the later voices read the slots the first voice's tick fills on the same sample
forcedinline void renderArpeggiator (ModuleContext& c) noexcept
{
    using namespace arpeggiatorModule;
    auto& module = c.module;
    auto& out = module.outputValue;
    const auto& first = c.graph.entries[(size_t) module.firstRecordIndex];
    auto* firstState = first.processingState.get();
    auto* arpeggiator = firstState != nullptr ? firstState->notes.arpeggiator.get() : nullptr;
    if (module.bypassed || arpeggiator == nullptr)
    {
        out[note] = out[gate] = out[velocityOut] = out[clockOut] = 0.0f;
        return;
    }

    const auto& v = module.values;
    if (module.voiceIndex == 0)
    {
        auto& settings = c.state.notes.arpeggiatorSettings;
        settings.rateHz = module.syncedRate;
        const bool synced = v[sync] > 0.5f && ! settings.external;
        const bool followHost = v[host] > 0.5f;
        const auto& t = c.timing;
        ClockPosition position;
        if (synced)
            position = noteClockPosition (t, followHost, module.syncRatio);
        const auto beats = followHost && t.hostPositionValid ? t.samplePosition : t.beatClock;
        arpeggiatorTick (*arpeggiator, settings, c.readInput (clock, 0.0f) > 0.5f,
                         c.readInput (reset, 0.0f) > 0.5f || noteModuleResetRequested (c),
                         synced ? &position : nullptr, beats);
    }

    const auto& slot =
        arpeggiator->outputs[(size_t) std::min (module.voiceIndex, ArpeggiatorState::slotCount - 1)];
    const auto& engine = c.pass.engine;
    const auto& stepClock = arpeggiator->clock;
    out[gate] = slot.gate && stepClock.gate && engine.isNotePlayable (slot.note, slot.channel) ? 1.0f : 0.0f;
    out[velocityOut] = slot.velocity;
    out[clockOut] = stepClock.clockOut ? 1.0f : 0.0f;
    if (c.publishes)
    {
        auto& render = c.state.render;
        render.note = (int32_t) std::lround (slot.note);
        render.displayPosition = (float) phaseFraction (stepClock.phase);
        render.displayScalars[heldNotesShown] = (float) arpeggiator->heldCount;
        render.displayScalars[noteShown] = slot.note;
    }
    c.finishSingleValue (engine.tunedPitch (slot.note, slot.channel));
}

/** MIDI range (kind 53): the note stream at NOTE, GATE and VEL transposed and kept inside the note and
    velocity ranges and the selected keys; a rejected note holds the last accepted one with gate and velocity
    0. Bypassed, the three inputs pass. */
forcedinline void renderMidiRange (ModuleContext& c) noexcept
{
    using namespace midiRangeModule;
    auto& module = c.module;
    const bool notePatched = c.isInputPatched (note);
    const auto noteIn = notePatched ? c.readStereoInput (note) : monoCableSample (60.0f);
    const auto gateIn = c.readInput (gate, 0.0f);
    const auto velocityIn = c.readInput (velocity, 1.0f);
    c.setDisplayValue (0, noteIn.left);
    c.setDisplayValue (1, velocityIn);
    if (module.bypassed)
    {
        writeOutputValue (module, noteOut, noteIn);
        module.outputValue[gateOut] = gateIn;
        module.outputValue[velocityOut] = velocityIn;
        return;
    }
    const auto frame = midiRangeModuleTick (c.state.notes.midiRange, module.values.data(),
                                            module.notes.scaleMask, { noteIn.left, gateIn, velocityIn });
    module.outputValue[gateOut] = frame.gate;
    module.outputValue[velocityOut] = frame.velocity;
    c.finishSingleValue (frame.note);
}

/** Block start, random notes: the notes its voices draw from follow its range, key selection and transpose
    (they move only with a new program or a morph). */
forcedinline void prepareRandomNotesBlock (RuntimeModule& module) noexcept
{
    MidiRangeState::updateSettings (module.notes.noteRange, module.values.data(), module.notes.scaleMask);
}

/** Random notes (kind 54): a random note of its range and keys on every step of its clock (free, CLOCK's
    edges or the tempo's grid), from a stream of each voice's own that RESET and the seed restart; NOTE tuned,
    GATE only for a note the tuning maps. Bypassed, the outputs and the clock's state are cleared. */
forcedinline void renderRandomNotes (ModuleContext& c) noexcept
{
    using namespace randomNotesModule;
    auto& module = c.module;
    auto& state = c.state.notes.randomNotes;
    auto& out = module.outputValue;
    if (module.bypassed)
    {
        state.clock = SequencerClock {};
        out[note] = out[gate] = out[velocity] = out[clockOut] = 0.0f;
        return;
    }

    const auto& v = module.values;
    const bool clockPatched = c.isInputPatched (clock);
    const bool followHost = v[host] > 0.5f;
    const bool running = v[run] > 0.5f && (! followHost || clockPatched || c.timing.hostPlaying);
    const bool synced = v[sync] > 0.5f;
    ClockPosition position;
    if (synced)
        position = noteClockPosition (c.timing, followHost, module.syncRatio);
    const auto frame = randomNotesTick (
        state, c.state.sampleRate, module.syncedRate, v.data(), module.notes.scaleMask, clockPatched,
        c.readInput (clock, 0.0f) > 0.5f, c.readInput (reset, 0.0f) > 0.5f || noteModuleResetRequested (c),
        running, synced ? &position : nullptr, module.voiceIndex, &module.notes.noteRange);
    const auto& engine = c.pass.engine;
    out[gate] = engine.isNotePlayable (frame.note, 1) ? frame.gate : 0.0f;
    out[velocity] = frame.velocity;
    out[clockOut] = frame.clock;
    if (c.publishes)
    {
        c.setDisplayValue (0, state.drawnNote);
        c.setDisplayValue (1, state.drawnVelocity);
        c.state.render.displayPosition = (float) phaseFraction (state.clock.phase);
    }
    c.finishSingleValue (engine.tunedPitch (frame.note, 1));
}
} // namespace nodewharf
