#pragma once

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "dsp/CableSample.h"
#include "dsp/Quantizer.h"
#include "dsp/Rounding.h"
#include "engine/render/BlockRenderPass.h"

#include <algorithm>

namespace nodewharf
{
/** Audio thread. MIDI In: the note the voice routines chose as NOTE (tuned, octave and bend added), its
    gate with the one-sample gap of a retrigger, a one-sample TRIG on attacks (a second one a sample later
    when two fall together), velocity and the expression values. Evaluated only when the MIDI state moved or
    a gate or trigger edge is due; otherwise, and while bypassed, the outputs keep their values. */
forcedinline void renderMidiIn (ModuleContext& c) noexcept
{
    using namespace midiInModule;
    auto& out = c.module.outputValue;
    if (c.module.bypassed)
        return;

    const auto& midi = c.state.midi;
    auto& seen = c.state.notes.midiIn;
    const bool gateWas = out[gate] > 0.5f;
    const bool triggerWas = out[trigger] > 0.5f;
    if (! c.timing.midiChanged && midi.midiGate == gateWas && ! triggerWas && ! seen.triggerPending)
        return;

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
    const QuantizerSettings settings { c.state.sampleRate, roundHalfEvenInRange (v[root], 0, 11),
                                       module.notes.scaleMask, roundHalfEvenInRange (v[rounding], 0, 2),
                                       v[transpose] };
    const auto& held = notes.quantizerSettings;
    if (settings.root != held.root || settings.mask != held.mask || settings.rounding != held.rounding
        || settings.transpose != held.transpose || settings.sampleRate != held.sampleRate)
    {
        notes.quantizerSettings = settings;
        notes.quantizer.cachedPitch = floatQuietNaN();
    }
    const auto out = quantizerTick (notes.quantizer, settings, pitch, patched);
    const auto& engine = c.pass.engine;
    c.finishSingleValue (engine.tunedPitch (out.note, 1));
    module.outputValue[trigger] = engine.isNotePlayable (out.note, 1) ? out.trigger : 0.0f;
}
} // namespace nodewharf
