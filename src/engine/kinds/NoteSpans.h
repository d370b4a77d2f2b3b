#pragma once

#include "engine/kinds/NoteArms.h"
#include "engine/kinds/SpanFrames.h"

#include <array>

// The note tools' block arms (MIDI In's is in NoteArms.h): inputs as rows, the ticks over the span with the
// kind chosen once, tuned by the block's tuning, which holds for the sub-block. The arpeggiator keeps its
// per-sample arm: its later voices play the slots its first voice fills, so the step table runs its voices
// samplewise together.

namespace nodewharf
{
/** Audio thread. MPE Controls over a span: its outputs move only where the MIDI state moved, which is on a
    span's first sample; the rows after it hold them. */
[[gnu::noinline]] inline bool renderMpeControlsSpan (ModuleSpan& s) noexcept
{
    if (! s.isUnseen())
        return false;
    auto& pass = s.pass;
    s.graph.outputRow = 0;
    ModuleContext c { s.graph,
                      s.module,
                      s.state,
                      pass.hostFrames[0],
                      pass.sampleTiming (0),
                      pass.accumulators[0],
                      pass.meterGains[0],
                      false,
                      pass };
    renderMpeControls (c);
    s.finishRow (0);
    s.finishSpan (1);
    return true;
}

/** Audio thread. MIDI Transpose over a span while it plays. */
[[gnu::noinline]] inline bool renderMidiTransposeSpan (ModuleSpan& s) noexcept
{
    using namespace midiTransposeModule;
    auto& module = s.module;
    if (! s.isUnseen() || module.bypassed || module.morphCount != 0)
        return false;
    const auto shift = roundHalfEven (module.values[transpose]);
    const bool patched = isModuleInputPatched (module, note);
    std::array<CableSample, subBlockCapacity> rows;
    for (int i = 0; i < s.length; ++i)
    {
        s.graph.outputRow = i;
        const auto in = patched ? readInputAsNote (s.graph, module.inputs[note], module.voiceIndex) : 60.0f;
        rows[(size_t) i] = monoCableSample (finiteOrZero (std::clamp (shift + in, 0.0f, 127.0f)));
    }
    s.storeCableRows (noteOut, rows.data());
    s.finishSpan();
    return true;
}

/** Audio thread. Quantizer over a span while it plays. */
[[gnu::noinline]] inline bool renderQuantizerSpan (ModuleSpan& s) noexcept
{
    using namespace quantizerModule;
    auto& module = s.module;
    if (! s.isUnseen() || module.bypassed || module.morphCount != 0)
        return false;
    const auto& v = module.values;
    const bool cvMode = v[inputMode] > 0.5f;
    const bool patched = isModuleInputPatched (module, input);
    auto& notes = s.state.notes;
    const auto settings = takeQuantizerSettings (module, s.state);
    std::array<CableSample, subBlockCapacity> ins;
    if (patched)
        s.cableRows (input, ins.data());
    std::array<CableSample, subBlockCapacity> out;
    std::array<float, subBlockCapacity> triggerScratch;
    auto* triggers = s.rowsOf (trigger, triggerScratch.data());
    const auto& engine = s.pass.engine;
    for (int i = 0; i < s.length; ++i)
    {
        const auto in = patched ? ins[(size_t) i] : monoCableSample (cvMode ? 0.0f : 60.0f);
        const auto pitch = cvMode ? 60.0f + v[span] * in.right : in.left;
        const auto result = quantizerTick (notes.quantizer, settings, pitch, patched);
        out[(size_t) i] = monoCableSample (finiteOrZero (engine.tunedPitch (result.note, 1)));
        triggers[i] = engine.isNotePlayable (result.note, 1) ? result.trigger : 0.0f;
    }
    s.storeCableRows (note, out.data());
    s.storeRows (trigger, triggers);
    s.finishSpan();
    return true;
}

/** Audio thread. MIDI range over a span while it plays. */
[[gnu::noinline]] inline bool renderMidiRangeSpan (ModuleSpan& s) noexcept
{
    using namespace midiRangeModule;
    auto& module = s.module;
    if (! s.isUnseen() || module.bypassed || module.morphCount != 0)
        return false;
    const bool notePatched = isModuleInputPatched (module, note);
    std::array<CableSample, subBlockCapacity> notesIn, notesOut;
    std::array<float, subBlockCapacity> gates, velocities, gateScratch, velocityScratch;
    if (notePatched)
        s.cableRows (note, notesIn.data());
    const auto* gateRows = s.inputRows (gate, 0.0f, gates.data());
    const auto* velocityRows = s.inputRows (velocity, 1.0f, velocities.data());
    auto* gateOuts = s.rowsOf (gateOut, gateScratch.data());
    auto* velocityOuts = s.rowsOf (velocityOut, velocityScratch.data());
    for (int i = 0; i < s.length; ++i)
    {
        const auto noteIn = notePatched ? notesIn[(size_t) i].left : 60.0f;
        const auto frame =
            midiRangeModuleTick (s.state.notes.midiRange, module.values.data(), module.notes.scaleMask,
                                 { noteIn, gateRows[i], velocityRows[i] });
        gateOuts[i] = frame.gate;
        velocityOuts[i] = frame.velocity;
        notesOut[(size_t) i] = monoCableSample (finiteOrZero (frame.note));
    }
    s.storeCableRows (noteOut, notesOut.data());
    s.storeRows (gateOut, gateOuts);
    s.storeRows (velocityOut, velocityOuts);
    s.finishSpan();
    return true;
}

/** Audio thread. Random notes over a span while it plays: each row's position while synced. */
[[gnu::noinline]] inline bool renderRandomNotesSpan (ModuleSpan& s) noexcept
{
    using namespace randomNotesModule;
    auto& module = s.module;
    if (! s.isUnseen() || module.bypassed || module.morphCount != 0)
        return false;
    auto& state = s.state.notes.randomNotes;
    const auto& v = module.values;
    const bool clockPatched = isModuleInputPatched (module, clock);
    const bool followHost = v[host] > 0.5f;
    const bool running = v[run] > 0.5f && (! followHost || clockPatched || s.pass.transport.isPlaying);
    const bool synced = v[sync] > 0.5f;
    if (synced)
        s.pass.fillSampleTimings (s.length);
    std::array<float, subBlockCapacity> clocks, resets;
    const auto* clockRows = s.inputRows (clock, 0.0f, clocks.data());
    const auto* resetRows = s.inputRows (reset, 0.0f, resets.data());
    std::array<CableSample, subBlockCapacity> notes;
    std::array<std::array<float, subBlockCapacity>, 3> scratch;
    auto* gates = s.rowsOf (gate, scratch[0].data());
    auto* velocities = s.rowsOf (velocity, scratch[1].data());
    auto* clocksOut = s.rowsOf (clockOut, scratch[2].data());
    const auto& engine = s.pass.engine;
    const bool requested = s.pass.subBlockStart == 0 && matchesModule (s.pass.resetEvent, module);
    for (int i = 0; i < s.length; ++i)
    {
        ClockPosition position;
        if (synced)
            position = noteClockPosition (s.pass.timings[(size_t) i], followHost, module.syncRatio);
        const auto frame = randomNotesTick (
            state, s.state.sampleRate, module.syncedRate, v.data(), module.notes.scaleMask, clockPatched,
            clockRows[i] > 0.5f, resetRows[i] > 0.5f || (requested && i == 0), running,
            synced ? &position : nullptr, module.voiceIndex, &module.notes.noteRange);
        gates[i] = engine.isNotePlayable (frame.note, 1) ? frame.gate : 0.0f;
        velocities[i] = frame.velocity;
        clocksOut[i] = frame.clock;
        notes[(size_t) i] = monoCableSample (finiteOrZero (engine.tunedPitch (frame.note, 1)));
    }
    s.storeCableRows (note, notes.data());
    s.storeRows (gate, gates);
    s.storeRows (velocity, velocities);
    s.storeRows (clockOut, clocksOut);
    s.finishSpan();
    return true;
}
} // namespace nodewharf
