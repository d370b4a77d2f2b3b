#pragma once

#include "engine/kinds/SequencerArms.h"
#include "engine/kinds/SpanFrames.h"

#include <array>

// The step and euclidean sequencers' block arm. Their kernels' block form leaves the note untuned, for the
// arm to tune by the block's tuning; but a tick tunes only when it evaluates the note again, so a note held
// across a change of tuning keeps its old pitch until then, which the block form cannot tell. The arm runs the
// ticks itself over the span instead: the inputs, positions and timings read as rows, the kind chosen once.
// The pattern builder's voices read the first voice's pattern, so the step table gives them a samplewise
// segment; a single voice runs its ticks in the per-sample arm too.

namespace nodewharf
{
/** Audio thread. Step and euclidean sequencers over a span: every row as `renderStepSequencerVoice` gives
    it, from rows of its inputs and positions. */
[[gnu::noinline]] inline bool renderStepSequencerVoiceSpan (ModuleSpan& s,
                                                            const StepSequencerPorts& ports) noexcept
{
    using stepSequencerModule::clock, stepSequencerModule::reset, stepSequencerModule::random;
    auto& module = s.module;
    if (module.bypassed || ! s.isUnseen() || module.morphCount != 0)
        return false;

    auto& voice = s.state.sequencers.stepSequencer;
    const auto& settings = module.sequencers.stepSettings;
    const auto& fields = module.sequencers;
    std::array<float, subBlockCapacity> clocks, resets, randoms, hits, rotates, pitches;
    const auto* clockRows = settings.external ? s.inputRows (clock, 0.0f, clocks.data()) : nullptr;
    const auto* resetRows = s.inputRows (reset, 0.0f, resets.data());
    const auto* randomRows = settings.randomPatched ? s.inputRows (random, 0.0f, randoms.data()) : nullptr;
    const float* hitRows = nullptr;
    const float* rotateRows = nullptr;
    if (settings.hitsRotatePatched)
    {
        hitRows = s.inputRows (euclideanModule::hitsCv, 0.0f, hits.data());
        rotateRows = s.inputRows (euclideanModule::rotateCv, 0.0f, rotates.data());
    }
    const bool transposed = isModuleInputPatched (module, ports.pitch);
    if (transposed)
        for (int i = 0; i < s.length; ++i)
        {
            s.graph.outputRow = i;
            pitches[(size_t) i] =
                readInputAsNote (s.graph, module.inputs[(size_t) ports.pitch], module.voiceIndex);
        }

    std::array<std::array<float, subBlockCapacity>, 4> scratch;
    // NOTE reads as a note pair; the others are mono.
    std::array<CableSample, subBlockCapacity> notes;
    float* gates = s.rowsOf (ports.gate, scratch[1].data());
    float* clockOuts = s.rowsOf (ports.clockOut, scratch[2].data());
    float* cycles = ports.cycle >= 0 ? s.rowsOf (ports.cycle, scratch[3].data()) : scratch[3].data();
    const auto& engine = s.pass.engine;
    const auto serial = voice.pattern.randomSerial;
    if (fields.usePosition)
        s.pass.fillSampleTimings (s.length);
    for (int i = 0; i < s.length; ++i)
    {
        const auto& timing = s.pass.timings[(size_t) i];
        StepSequencerInputs in;
        in.clockHigh = clockRows != nullptr && clockRows[i] > 0.5f;
        in.resetHigh = resetRows[i] > 0.5f
                       || (s.pass.subBlockStart + i == 0 && matchesModule (s.pass.resetEvent, module));
        in.randomHigh = randomRows != nullptr && randomRows[i] > 0.5f;
        if (hitRows != nullptr)
        {
            in.hitsCv = hitRows[i];
            in.rotateCv = rotateRows[i];
        }
        ClockPosition position;
        if (fields.usePosition)
        {
            position = makeClockPosition (timing, fields.followHost, module.syncRatio);
            in.position = &position;
        }
        if (stepSequencerTick (voice, s.state.voiceSeed, settings, in))
        {
            voice.tunedPitch = engine.tunedPitch (voice.heldNote, 1);
            voice.mapped = engine.isNotePlayable (voice.heldNote, 1);
        }
        const auto out = stepSequencerOutputs (voice, transposed ? pitches[(size_t) i] - 60.0f : 0.0f);
        notes[(size_t) i] = monoCableSample (finiteOrZero (out.note));
        gates[i] = out.gate ? 1.0f : 0.0f;
        clockOuts[i] = out.clock ? 1.0f : 0.0f;
        cycles[i] = out.cycle ? 1.0f : 0.0f;
    }
    if (voice.pattern.randomSerial != serial)
        s.pass.state.stepPatternsDirty = true;

    s.storeCableRows (ports.note, notes.data());
    s.storeRows (ports.gate, gates);
    s.storeRows (ports.clockOut, clockOuts);
    if (ports.cycle >= 0)
        s.storeRows (ports.cycle, cycles);
    s.finishSpan();
    return true;
}

[[gnu::noinline]] inline bool renderStepSequencerSpan (ModuleSpan& s) noexcept
{
    return renderStepSequencerVoiceSpan (s, stepSequencerPorts);
}

[[gnu::noinline]] inline bool renderEuclideanSpan (ModuleSpan& s) noexcept
{
    return renderStepSequencerVoiceSpan (s, euclideanPorts);
}
} // namespace nodewharf
