#pragma once

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "dsp/GateButtonPulse.h"
#include "dsp/MidiOutNotes.h"
#include "engine/kinds/ControllerKinds.h"
#include "engine/render/BlockRenderPass.h"

#include <algorithm>

namespace nodewharf
{
/** Pads (kinds 58, 68, 69): the presses the face posted, taken one per pulse, on the shared NOTE, GATE and
    TRIG, and each pad's own note and trigger. A note the tuning does not map gives no gate or trigger. */
forcedinline void renderPads (ModuleContext& c) noexcept
{
    auto& module = c.module;
    auto& render = c.state.render;
    auto* ring = c.state.controllers.padRing.get();
    if (module.bypassed || ring == nullptr)
    {
        module.outputValue[padsLayout::note] = 0.0f;
        module.outputValue[padsLayout::gate] = 0.0f;
        module.outputValue[padsLayout::trigger] = 0.0f;
        render.stageWord = 0;
        return;
    }

    auto& fields = c.state.controllers;
    auto& pulses = fields.padPulses;
    const auto frame = padsTick<PadEvent> (pulses, *ring);
    const auto& engine = c.pass.engine;
    // The tuning moves only between blocks, the note only with a press.
    if (c.timing.sampleIndex == 0 || frame.note != fields.padNote)
    {
        fields.padNote = frame.note;
        fields.tunedPadNote = engine.tunedPitch (frame.note, 1);
        fields.padNoteMapped = engine.isNotePlayable (frame.note, 1);
    }
    const bool mapped = fields.padNoteMapped;
    module.outputValue[padsLayout::note] = fields.tunedPadNote;
    module.outputValue[padsLayout::gate] = mapped ? frame.gate : 0.0f;
    module.outputValue[padsLayout::trigger] = mapped ? frame.trigger : 0.0f;

    // The pad notes are looked up on a block's first sample (on every sample with several voices); between,
    // only the pads' triggers change.
    const bool notesRefresh = c.timing.sampleIndex == 0 || module.voiceCount > 1;
    if (notesRefresh || pulses.changed)
    {
        const auto pads = module.padCount;
        for (int p = 0; p < pads; ++p)
        {
            const auto bit = 1u << p;
            if (notesRefresh)
            {
                const auto padNote = module.values[(size_t) padsLayout::noteParam (p)];
                module.outputValue[(size_t) padsLayout::padNoteOutput (p)] = engine.tunedPitch (padNote, 1);
                fields.mappedPads =
                    engine.isNotePlayable (padNote, 1) ? fields.mappedPads | bit : fields.mappedPads & ~bit;
            }
            const auto padTrigger = pulses.padTriggers[(size_t) p];
            module.outputValue[(size_t) padsLayout::padTriggerOutput (p, pads)] =
                padTrigger > 0.0f && (fields.mappedPads & bit) != 0 ? padTrigger : 0.0f;
        }
    }
    render.note = juce::roundToInt (frame.note);
    render.stageWord = frame.gate > 0.5f ? 1 : 0;
}

/** Gate buttons (kind 71): each button's gate from the presses the face posted, by its mode; a bypassed
    module's buttons stay where they are and put out 0. */
forcedinline void renderGateButtons (ModuleContext& c) noexcept
{
    auto& module = c.module;
    for (int b = 0; b < module.padCount; ++b)
    {
        auto* button = module.gateButtons[(size_t) b].get();
        const bool on =
            ! module.bypassed && button != nullptr
            && gateButtonsTick (button->pulse, button->mode, button->holdLength,
                                button->gate.load (std::memory_order_acquire), button->pressCount);
        module.outputValue[(size_t) gateButtonsModule::buttonOutput (b)] = on ? 1.0f : 0.0f;
        // Held at 1 while the gate is high and decayed by the display publishing, so the face shows a short
        // trigger pulse as a fading light.
        if (on)
            c.state.render.displayPeaks[(size_t) b] = 1.0f;
    }
    c.state.render.displayPeakCount = module.padCount;
}

/** Bounce pad (kind 95): the puck pushed by X FORCE and Y FORCE, slowed by friction, bouncing off the walls;
    without its state (bypassed) nothing is written. */
forcedinline void renderBouncePad (ModuleContext& c) noexcept
{
    using namespace bouncePadModule;
    auto* pad = c.state.controllers.bouncePad.get();
    if (pad == nullptr)
        return;
    auto& module = c.module;
    const auto frame = pad->puck.tick (c.readInput (xForce, 0.0f), c.readInput (yForce, 0.0f),
                                       module.controllers.bounceDecay, module.values[bounce]);
    module.outputValue[xOut] = frame.x;
    module.outputValue[yOut] = frame.y;
    module.outputValue[bounceOut] = frame.bounce;
}

/** Tilt and motion (kinds 93, 94): each output glides towards the block's target; while inactive (bypassed,
    or reading a device that gives no live readings) the outputs stay as they are. */
forcedinline void renderMotion (ModuleContext& c) noexcept
{
    auto& module = c.module;
    const auto& fields = module.controllers;
    if (! fields.motionActive)
        return;
    auto& values = c.state.controllers.motionValues;
    motionSmoothingStep (values, fields.motionTargets, fields.motionOutputCount, fields.motionSmoothing);
    for (size_t o = 0; o < fields.motionOutputCount; ++o)
        module.outputValue[o] = (float) values[o];
}

// sample order: MIDI out declares its notes into the engine's MIDI output tracker, which the renderer clears
// before every sample and turns into messages after it; while the block gives MIDI output the renderer
// evaluates the whole program sample by sample, so every module declares into the same sample.
/** MIDI out (kind 79): each voice PITCH, GATE and VEL carry, gated above 0, as a note of the MIDI output, only
    while the block gives MIDI output, the module is not bypassed and GATE has a cable. */
forcedinline void renderMidiOut (ModuleContext& c) noexcept
{
    using namespace midiOutModule;
    auto& module = c.module;
    int declared = 0;
    if (c.pass.midiOutputEnabled && ! module.bypassed && c.isInputPatched (gate))
    {
        auto& gateCables = inputCableList (module, gate);
        auto& velocityCables = inputCableList (module, velocity);
        auto& pitchCables = inputCableList (module, pitch);
        const auto voices =
            std::min (maxVoices, std::max ({ gateCables.maxSourceVoices, velocityCables.maxSourceVoices,
                                             pitchCables.maxSourceVoices }));
        std::array<float, maxVoices> gates {}, velocities {}, notes {};
        if (voices == 1)
        {
            // One voice: the context's reads, with their fast paths for a single cable.
            gates[0] = c.readInput (gate, 0.0f);
            velocities[0] = c.readInput (velocity, 0.8f);
            notes[0] = c.readPitchInput (pitch);
        }
        else
            for (int v = 0; v < voices; ++v)
            {
                const auto i = (size_t) v;
                gates[i] = readInputWithDefault (c.graph, gateCables, v, 0.0f).left;
                velocities[i] = readInputWithDefault (c.graph, velocityCables, v, 0.8f).right;
                notes[i] = readInputAsNote (c.graph, pitchCables, v);
            }
        declared = midiOutTick (c.pass.engine.midiOutTracker, module.values[channel], gates.data(),
                                velocities.data(), notes.data(), voices);
    }
    c.setDisplayValue (noteCountShown, (float) declared);
}
} // namespace nodewharf
