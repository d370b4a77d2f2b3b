#pragma once

#include "catalogue/entries/SourceIndexes.h"
#include "dsp/NoteIncrement.h"
#include "dsp/Phase.h"
#include "dsp/Rounding.h"
#include "dsp/VoicePhases.h"
#include "dsp/Waveforms.h"
#include "engine/midi/ParameterConversions.h"
#include "engine/render/BlockRenderPass.h"
#include "engine/render/SpanRows.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
/** What every waveform leaves the 0.4 of headroom below full scale. */
constexpr float oscillatorAmplitude = 0.4f;

/** The increments of `pitch` (semitones, already limited): carrier cycles per sample, and the face's slower
    display phase step; recomputed only when the pitch moves (a morph clears the keys). */
forcedinline void oscillatorIncrements (RuntimeModule& module, float pitch, double sampleRate,
                                        double& increment, double& displayIncrement) noexcept
{
    auto& main = module.memo[0];
    auto& display = module.memo[1];
    if (main.key != pitch || display.key != pitch)
    {
        main = { pitch, carrierIncrement (pitch, sampleRate) };
        const auto speed = std::clamp (0.3125 * std::exp2 (((double) pitch - 60.0) / 24.0), 0.0625, 1.0);
        display = { pitch, speed / sampleRate };
    }
    increment = main.value;
    displayIncrement = display.value;
}

/** Where a plain oscillator voice reads this sample and how fast: the phase after a hard-sync edge on
    `syncInput`, moved by the PM input when it has a cable. */
forcedinline PhaseModulation oscillatorReadPosition (ModuleContext& c, int syncInput,
                                                     double increment) noexcept
{
    auto& voice = c.state.oscillators.oscillator;
    const bool rising =
        oscillatorSyncRises (voice.syncHigh, c.isInputPatched (syncInput), c.readInput (syncInput, 0.0f));
    if (rising)
        voice.phase = 0.0;
    if (c.module.phaseModPatched)
        return phaseModulate (voice.phaseModulator, voice.phase, increment,
                              c.readInput (c.module.phaseModInput, 0.0f), rising);
    return { voice.phase, increment };
}

/** The stored phase moves on by the unmodulated increment, the face's phase by its own while the face
    shows it. */
forcedinline void advanceOscillatorPhases (ModuleContext& c, double increment,
                                           double displayIncrement) noexcept
{
    c.state.oscillators.oscillator.phase = wrapPhase (c.state.oscillators.oscillator.phase + increment, 1.0);
    if (! c.module.displayRequested)
        return;
    auto& displayPhase = c.state.render.displayPhase;
    displayPhase = wrapPhase (displayPhase + displayIncrement, 1.0);
}

/** Audio thread, at block start. A fresh phase-modulation memory for an oscillator whose PM input has no
    cable, so a cable patched later starts without a step. */
inline void prepareOscillatorBlock (RuntimeModule& module) noexcept
{
    if (module.phaseModInput >= 0 && ! module.phaseModPatched && module.processingState != nullptr)
        resetPhaseModulator (module.processingState->oscillators.oscillator.phaseModulator);
}

/** Audio thread, at block start. The simple and complex oscillators: as `prepareOscillatorBlock`, and the
    outputs they compute this block (their cables, OUT while shown, and the outputs the editor meters). */
inline void prepareOscillatorOutputs (RuntimeModule& module) noexcept
{
    module.oscillators.activeOutputMask = module.oscillators.patchedOutputMask
                                          | (int32_t) module.meteredOutputMask
                                          | (module.displayRequested ? 1 : 0);
    prepareOscillatorBlock (module);
}

/** Audio thread. Oscillator: sine, triangle, saw or square (pulse width with PWM) at PITCH + Tune + Fine
    + 12 x FM, hard sync and phase modulation; silent while bypassed. */
forcedinline void renderOscillator (ModuleContext& c) noexcept
{
    using namespace oscillatorModule;
    if (c.module.bypassed)
    {
        c.finishSingleValue (0.0f);
        return;
    }

    const auto& v = c.module.values;
    const auto patched = c.module.patchedInputMask;
    const auto fmOctaves = (patched & (1 << fm)) != 0 ? c.readInput (fm, 0.0f) * 12.0f : 0.0f;
    const auto note =
        std::clamp (c.readPitchInput (Input::pitch) + v[tune] + v[fine] / 100.0f + fmOctaves, -60.0f, 160.0f);
    c.setDisplayValue (pitchShown, note - 60.0f - v[fine] / 100.0f);
    c.setDisplayValue (fmShown, note - 60.0f - v[fine] / 100.0f);

    double increment = 0.0, displayIncrement = 0.0;
    oscillatorIncrements (c.module, note, c.state.sampleRate, increment, displayIncrement);
    const auto read = oscillatorReadPosition (c, sync, increment);

    const auto pwmOffset = (patched & (1 << pwm)) != 0 ? c.readInput (pwm, 0.0f) * v[pwmDepth] * 0.45f : 0.0f;
    const auto pulseWidth = std::clamp (v[width] + pwmOffset, 0.05f, 0.95f);
    c.setDisplayValue (widthShown, pulseWidth);

    const auto shape = memoisedChoice (c.module.choices[0], v[wave], [&] { return roundHalfEven (v[wave]); });
    const auto out = lfoWaveSample (read.phase, shape, read.increment, pulseWidth) * oscillatorAmplitude;
    advanceOscillatorPhases (c, increment, displayIncrement);
    c.finishSingleValue (out);
}

/** The span's rows of a PITCH input as `readInputAsNote` reads them (60 while unpatched), and defined values
    up to `spanRows::paddedLength`. */
forcedinline void readNoteRows (ModuleSpan& s, const CableList& list, bool patched, float* notes) noexcept
{
    using spanRows::F32x4;
    if (! patched)
        spanRows::fillPadded (notes, s.length, 60.0f);
    else if (list.directCount == 1)
        for (int i = 0; i < s.length; i += 4)
        {
            const auto cv = spanRows::loadLefts (*list.direct, i);
            fastmath::store (notes + i,
                             spanRows::clampLanes (cv, -octaveCvLimit, octaveCvLimit) * F32x4 (12.0f)
                                 + F32x4 (60.0f));
        }
    else if (list.directPair != nullptr)
        for (int i = 0; i < s.length; i += 4)
        {
            // A pair is a note as it is; a mono value a CV in octaves.
            const auto first = spanRows::loadLefts (*list.directPair, i);
            fastmath::store (
                notes + i,
                fastmath::select (spanRows::loadStereoFlags (*list.directPair, i, s.length - i), first,
                                  spanRows::clampLanes (first, -octaveCvLimit, octaveCvLimit) * F32x4 (12.0f)
                                      + F32x4 (60.0f)));
        }
    else
    {
        for (int i = 0; i < s.length; ++i)
        {
            s.graph.outputRow = i;
            notes[i] = readInputAsNote (s.graph, list, s.module.voiceIndex);
        }
        std::fill (notes + s.length, notes + spanRows::paddedLength (s.length), 60.0f);
    }
}

/** Audio thread. Whether an oscillator voice's span goes through its block form: SYNC and PM have no cable,
    FM and PWM one plain cable or none, and no display is open. Changes nothing. */
forcedinline bool oscillatorTakesSpan (const ModuleSpan& s) noexcept
{
    using namespace oscillatorModule;
    const auto& module = s.module;
    return ! module.bypassed && ! module.displayRequested && ! module.grainDisplay && ! module.phaseModPatched
           && ! isModuleInputPatched (module, sync) && s.isInputPlainOrFree (fm)
           && s.isInputPlainOrFree (pwm);
}

/** An oscillator voice's span between its controls and its wave: each row's carrier increment and pulse
    width, then its phase. */
struct OscillatorSpanRows
{
    std::array<double, subBlockCapacity> phases, increments;
    std::array<float, subBlockCapacity> widths;
    int shape = 0;
};

/** Audio thread. The rows of an oscillator voice's span that `oscillatorTakesSpan` accepts: each row's note,
    carrier increment and pulse width as the per-sample arm works them out (the increments of a moving note in
    lanes; the face's display increment is left for when a display opens). */
forcedinline void prepareOscillatorRows (ModuleSpan& s, OscillatorSpanRows& rows) noexcept
{
    using namespace oscillatorModule;
    auto& module = s.module;
    const auto& v = module.values;
    const auto patched = module.patchedInputMask;
    auto& voice = s.state.oscillators.oscillator;
    oscillatorSyncRises (voice.syncHigh, false, 0.0f);
    rows.shape = memoisedChoice (module.choices[0], v[wave], [&] { return roundHalfEven (v[wave]); });
    const bool pitchPatched = isModuleInputPatched (module, Input::pitch);
    std::array<float, subBlockCapacity> notes, fmScratch;
    readNoteRows (s, module.inputs[Input::pitch], pitchPatched, notes.data());
    const auto* fmRows =
        spanRows::plainRows (module.inputs[fm], (patched & (1 << fm)) != 0, s.length, 0.0f, fmScratch.data());
    auto& carrier = module.memo[0];
    using spanRows::F32x4;
    const F32x4 tuneLanes (v[tune]), fineLanes (v[fine] / 100.0f), key (carrier.key);
    bool noteHolds = true;
    for (int i = 0; i < s.length; i += 4)
    {
        // An unpatched FM row is 0, and 0 x 12 the 0 the per-sample arm adds.
        const auto note = spanRows::clampLanes (F32x4::load (notes.data() + i) + tuneLanes + fineLanes
                                                    + F32x4::load (fmRows + i) * F32x4 (12.0f),
                                                -60.0f, 160.0f);
        fastmath::store (notes.data() + i, note);
        // Only the rows of the span count.
        const auto live = (1 << std::min (4, s.length - i)) - 1;
        noteHolds = noteHolds && (_mm_movemask_ps ((note == key).v) & live) == live;
    }
    auto& widths = rows.widths;
    if ((patched & (1 << pwm)) != 0)
    {
        const auto* pwmRows = spanRows::plainRows (module.inputs[pwm], true, s.length, 0.0f, widths.data());
        for (int i = 0; i < s.length; i += 4)
            fastmath::store (
                widths.data() + i,
                spanRows::clampLanes (F32x4 (v[width])
                                          + F32x4::load (pwmRows + i) * F32x4 (v[pwmDepth]) * F32x4 (0.45f),
                                      0.05f, 0.95f));
    }
    else
        spanRows::fillPadded (widths.data(), s.length, std::clamp (v[width] + 0.0f, 0.05f, 0.95f));

    // A note that moves during the span gets its increments in lanes, the same bits as one by one.
    const auto last = (size_t) s.length - 1;
    if (noteHolds)
        spanRows::fillPadded (rows.increments.data(), s.length, carrier.value);
    else
    {
        carrierIncrementBlock (notes.data(), s.state.sampleRate, rows.increments.data(), s.length);
        carrier = { notes[last], rows.increments[last] };
    }
}

/** Audio thread. After the phases of `prepareOscillatorRows`' rows: the span's wave through the block form of
    the wave shapes, at the oscillators' amplitude, into OUT. */
forcedinline void finishOscillatorRows (ModuleSpan& s, OscillatorSpanRows& rows) noexcept
{
    using spanRows::F32x4;
    std::array<float, subBlockCapacity> outScratch;
    auto* out = s.rowsOf (0, outScratch.data());
    lfoWaveBlock (rows.phases.data(), rows.shape, rows.increments.data(), rows.widths.data(), out, s.length);
    int i = 0;
    for (; i + 4 <= s.length; i += 4)
        fastmath::store (out + i,
                         spanRows::finiteOrZeroLanes (F32x4::load (out + i) * F32x4 (oscillatorAmplitude)));
    for (; i < s.length; ++i)
        out[i] = finiteOrZero (out[i] * oscillatorAmplitude);
    s.storeRows (0, out);
    s.finishSpan();
}

/** Audio thread. Oscillator over a span that `oscillatorTakesSpan` accepts: its rows, its phases, its wave. */
forcedinline bool renderOscillatorSpan (ModuleSpan& s) noexcept
{
    if (! oscillatorTakesSpan (s))
        return false;
    OscillatorSpanRows rows;
    prepareOscillatorRows (s, rows);
    auto phase = s.state.oscillators.oscillator.phase;
    for (int i = 0; i < s.length; ++i)
    {
        rows.phases[(size_t) i] = phase;
        phase = wrapPhase (phase + rows.increments[(size_t) i], 1.0);
    }
    s.state.oscillators.oscillator.phase = phase;
    finishOscillatorRows (s, rows);
    return true;
}

/** Audio thread. The sounding voices of a polyphonic oscillator over a span, steps `voices[0 .. count - 1]`
    of `steps`: each voice's rows alone, then every voice's phases side by side (the phase's recurrence is
    what a voice alone waits on), then each voice's wave. It takes them when every voice meets
    `oscillatorTakesSpan`; otherwise it returns false having changed nothing, and each voice runs alone. */
inline bool renderOscillatorVoices (BlockRenderPass& pass, const RenderStep* steps, const size_t* voices,
                                    size_t count, int length) noexcept
{
    if (count < 2 || count > (size_t) maxPhaseVoices)
        return false;
    const auto spanOf = [&] (size_t v)
    {
        const auto& step = steps[voices[v]];
        return ModuleSpan {
            *pass.graph, *step.record, *step.state,
            pass,        length,       step.record->meteredOutputCount > 0 && ! step.state->render.silenced
        };
    };
    for (size_t v = 0; v < count; ++v)
        if (! oscillatorTakesSpan (spanOf (v)))
            return false;

    std::array<OscillatorSpanRows, maxPhaseVoices> rows;
    std::array<double, maxPhaseVoices> phase {};
    std::array<const double*, maxPhaseVoices> increments {};
    std::array<double*, maxPhaseVoices> phases {};
    for (size_t v = 0; v < count; ++v)
    {
        auto span = spanOf (v);
        if (steps[voices[v]].hasPairs)
            beginEvaluation (span.module);
        prepareOscillatorRows (span, rows[v]);
        phase[v] = span.state.oscillators.oscillator.phase;
        increments[v] = rows[v].increments.data();
        phases[v] = rows[v].phases.data();
    }
    advanceVoicePhases (phase.data(), increments.data(), phases.data(), (int) count, length);
    for (size_t v = 0; v < count; ++v)
    {
        auto span = spanOf (v);
        span.state.oscillators.oscillator.phase = phase[v];
        finishOscillatorRows (span, rows[v]);
    }
    return true;
}

/** Audio thread. Simple Oscillator: one phase read as SIN, TRI, SAW and SQR, each computed only when it is
    read (or the face is published); the others keep their last values. Bypassed: all outputs, the phase and
    the PM memory cleared. */
forcedinline void renderSimpleOscillator (ModuleContext& c) noexcept
{
    using namespace simpleOscillatorModule;
    auto& out = c.module.outputValue;
    if (c.module.bypassed)
    {
        std::fill (out.begin(), out.begin() + shapeCount, 0.0f);
        c.state.oscillators.oscillator.phase = 0.0;
        resetPhaseModulator (c.state.oscillators.oscillator.phaseModulator);
        c.finishSingleValue (0.0f);
        return;
    }

    const auto& v = c.module.values;
    const auto note =
        std::clamp (c.readPitchInput (Input::pitch) + v[tune] + v[fine] / 100.0f, -60.0f, 160.0f);
    c.setDisplayValue (pitchShown, note - 60.0f - v[fine] / 100.0f);

    double increment = 0.0, displayIncrement = 0.0;
    oscillatorIncrements (c.module, note, c.state.sampleRate, increment, displayIncrement);
    const auto read = oscillatorReadPosition (c, sync, increment);

    // Output n plays shape n; SIN goes through the common tail.
    const auto needed = c.publishes ? (1 << shapeCount) - 1 : c.module.oscillators.activeOutputMask;
    for (int shape = triangle; shape < shapeCount; ++shape)
        if ((needed & (1 << shape)) != 0)
            out[(size_t) shape] =
                lfoWaveSample (read.phase, shape, read.increment, 0.5f) * oscillatorAmplitude;
    const auto sineOut =
        (needed & (1 << sine)) != 0
            ? lfoWaveSample (read.phase, lfoShape::sine, read.increment, 0.5f) * oscillatorAmplitude
            : out[sine];
    advanceOscillatorPhases (c, increment, displayIncrement);
    c.finishSingleValue (sineOut);
}

/** Audio thread. Complex Oscillator: the kernel's carrier with its modulator, fold, morph and AM, fed the
    module's inputs; OUT through the common tail, SIN, SQR, MOD and CV MOD beside it. Bypassed (no kernel
    state then): every output and the PM memory cleared. */
forcedinline void renderComplexOscillator (ModuleContext& c) noexcept
{
    namespace io = complexOscillatorModule;
    auto& out = c.module.outputValue;
    auto* voice = c.state.oscillators.complexOscillator.get();
    if (c.module.bypassed || voice == nullptr)
    {
        std::fill (out.begin(), out.begin() + io::outputCount, 0.0f);
        resetPhaseModulator (c.state.oscillators.oscillator.phaseModulator);
        c.finishSingleValue (0.0f);
        return;
    }

    const auto& v = c.module.values;
    ComplexOscillatorInputs inputs;
    inputs.patched = (uint32_t) c.module.patchedInputMask;
    inputs.values[io::pitch] = c.readPitchInput (io::pitch);
    inputs.values[io::modPitch] = c.readPitchInput (io::modPitch);
    for (int i = io::fm; i < io::inputCount; ++i)
        if ((inputs.patched & (1u << i)) != 0)
            inputs.values[(size_t) i] = c.readInput (i, 0.0f);
    inputs.tune = v[io::tune];
    inputs.modTune = v[io::modTune];
    inputs.externalFm = v[io::externalFm];
    inputs.neededOutputs = (uint32_t) c.module.oscillators.activeOutputMask;
    inputs.displayActive = c.publishes;

    auto& oscillator = c.state.oscillators.oscillator;
    const auto frame =
        complexOscillatorTick (voice->core, oscillator.phaseModulator, oscillator.syncHigh, voice->caches,
                               c.module.oscillators.complexOscSettings, inputs, c.state.sampleRate);
    // OUT goes through the common tail; the outputs after it are written here.
    std::copy (frame.outputs.begin() + io::out + 1, frame.outputs.end(), out.begin() + io::out + 1);

    c.setDisplayValue (io::pitchShown, frame.carrierSemitones);
    c.setDisplayValue (io::modPitchShown, frame.modulatorSemitones);
    c.setDisplayValue (io::foldShown, frame.fold);
    c.setDisplayValue (io::symmetryShown, frame.symmetry);
    c.setDisplayValue (io::orderShown, frame.order);
    c.setDisplayValue (io::indexShown, frame.index);
    c.finishSingleValue (frame.outputs[io::out]);
}

/** Audio thread. Wavetable Oscillator: the module's table at Position (+ POS), band-limited for the note
    of PITCH, Tune, Fine and FM or for PM's faster motion, with hard sync; silent while bypassed or without
    a table. */
forcedinline void renderWavetableOscillator (ModuleContext& c) noexcept
{
    namespace io = wavetableOscillatorModule;
    const auto* table = c.module.wavetable.get();
    if (c.module.bypassed || table == nullptr)
    {
        c.finishSingleValue (0.0f);
        return;
    }

    const auto& v = c.module.values;
    WavetableOscillatorInputs inputs;
    inputs.patched = (uint32_t) c.module.patchedInputMask;
    inputs.values[io::pitch] = c.readPitchInput (io::pitch);
    for (int i = io::positionCv; i < io::inputCount; ++i)
        if ((inputs.patched & (1u << i)) != 0)
            inputs.values[(size_t) i] = c.readInput (i, 0.0f);
    inputs.position = c.smoothedParameter (io::position);
    inputs.tune = v[io::tune];
    inputs.fine = v[io::fine];
    inputs.parametersChanging = c.module.morphCount != 0;

    auto& oscillator = c.state.oscillators.oscillator;
    const auto frame =
        wavetableOscillatorTick (c.module.oscillators.wavetableOscillator, *table, oscillator.phase,
                                 oscillator.phaseModulator, oscillator.syncHigh, inputs, c.state.sampleRate);
    c.setDisplayValue (io::pitchShown, frame.semitones);
    c.setDisplayValue (io::positionShown, frame.position);
    c.setDisplayValue (io::fmShown, frame.semitones);
    c.finishSingleValue (frame.out);
}

/** Audio thread, at block start. The noise's face turns once in three seconds while it plays. */
inline void prepareNoiseBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept
{
    if (module.bypassed || module.processingState == nullptr)
        return;
    auto& phase = module.processingState->render.displayPhase;
    phase = std::fmod (phase + (double) pass.blockLength / (3.0 * pass.sampleRate), 1.0);
}

/** Audio thread. Noise: white from a 32-bit xorshift, pink through the module's filter (fed every sample,
    whatever the colour) or brown from a 20 Hz leaky integrator, at Level times the LEVEL input (0..1). */
forcedinline void renderNoise (ModuleContext& c) noexcept
{
    using namespace noiseModule;
    if (c.module.bypassed)
    {
        c.finishSingleValue (0.0f);
        return;
    }

    auto& noise = c.state.oscillators.noise;
    auto x = noise.generator;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    noise.generator = x;
    const auto white = (float) ((double) x * 0x1p-31 - 1.0);
    const auto pink = noise.pink.process (white);
    noise.brown = white * noise.gain + noise.leak * noise.brown;

    const auto gain = std::clamp (c.readInput (levelCv, 1.0f), 0.0f, 1.0f) * c.smoothedParameter (level);
    c.setDisplayValue (levelShown, gain);

    const auto choice = c.module.values[colour];
    const auto sample = choice < 0.5f ? white : choice < 1.5f ? pink : std::clamp (noise.brown, -1.0f, 1.0f);
    c.finishSingleValue (gain * sample);
}

/** Audio thread. Noise over a span with its level ramp at rest: the generators stepped row by row as the
    per-sample arm steps them (the pink filter on every row, whatever the colour), LEVEL's rows as it reads
    them. */
[[gnu::noinline]] inline bool renderNoiseSpan (ModuleSpan& s) noexcept
{
    using namespace noiseModule;
    auto& module = s.module;
    if (module.bypassed || ! s.isUnseen() || module.morphCount != 0
        || ! s.isRampAtRest (level, module.values[level]))
        return false;
    std::array<float, subBlockCapacity> levelScratch, outScratch;
    const auto* levels = s.inputRows (levelCv, 1.0f, levelScratch.data());
    auto* out = s.rowsOf (0, outScratch.data());
    auto& noise = s.state.oscillators.noise;
    const auto held = s.state.render.parameterRamps[level].current;
    const auto choice = module.values[colour];
    auto x = noise.generator;
    for (int i = 0; i < s.length; ++i)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const auto white = (float) ((double) x * 0x1p-31 - 1.0);
        const auto pink = noise.pink.process (white);
        noise.brown = white * noise.gain + noise.leak * noise.brown;
        const auto gain = std::clamp (levels[i], 0.0f, 1.0f) * held;
        const auto sample = choice < 0.5f   ? white
                            : choice < 1.5f ? pink
                                            : std::clamp (noise.brown, -1.0f, 1.0f);
        out[i] = finiteOrZero (gain * sample);
    }
    noise.generator = x;
    s.storeRows (0, out);
    s.finishSpan();
    return true;
}
} // namespace nodewharf
