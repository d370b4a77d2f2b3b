#pragma once

#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "dsp/AdvancedLfo.h"
#include "dsp/ClockRatios.h"
#include "dsp/CvShaper.h"
#include "dsp/Phase.h"
#include "dsp/RandomModule.h"
#include "dsp/Rounding.h"
#include "dsp/Slew.h"
#include "dsp/SlopePair.h"
#include "dsp/Waveforms.h"
#include "engine/kinds/EffectClock.h"
#include "engine/midi/ParameterConversions.h"
#include "engine/render/BlockRenderPass.h"
#include "engine/render/SpanRows.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
/** Which of a voice's note flags (cleared by every new note on the voice) each kind keeps. */
namespace noteFlag
{
/** Envelopes: the arm has seen the voice's current note. */
constexpr size_t noteSeen = 0;
/** LFO: the RESET input was above 0.5 on the previous sample. */
constexpr size_t resetWasHigh = 0;
} // namespace noteFlag

/** Audio thread. True once per note of a polyphonic voice: on the first sample after the voice began a
    new note (and on the first sample of a new processing state). */
inline bool takeNewNote (GraphEngine::Runtime& state) noexcept
{
    auto& seen = state.render.noteFlags[noteFlag::noteSeen];
    const bool fresh = ! seen;
    seen = true;
    return fresh;
}

inline bool takeNewNote (ModuleContext& c) noexcept
{
    return takeNewNote (c.state);
}

/** The value an unpatched gate or reset input reads in a polyphonic module: 1 while the module's voice
    holds its note, else 0; always 0 with one voice. */
inline float polyGateDefault (const ModuleContext& c) noexcept
{
    const bool held = c.module.voiceCount > 1 && c.pass.engine.voices()[(size_t) c.module.voiceIndex].active;
    return held ? 1.0f : 0.0f;
}

/** ADSR (kind 4). The gate's edges open and close the envelope; Amount and its CV scale ENV. */
forcedinline void renderAdsr (ModuleContext& c) noexcept
{
    using namespace adsrModule;
    auto& module = c.module;
    auto& adsr = c.state.modulators.adsr;
    const auto gateLevel = c.readInput (gate, 0.0f);
    if (module.bypassed)
    {
        c.finishSingleValue (gateLevel);
        return;
    }

    // A new note on a voice whose gate is still high opens the envelope again.
    if (takeNewNote (c))
        adsr.gateWasHigh = false;
    const bool high = gateLevel > 0.5f;
    if (high && ! adsr.gateWasHigh)
        adsrGateOn (adsr);
    else if (! high && adsr.gateWasHigh)
        adsrGateOff (adsr);
    adsr.gateWasHigh = high;

    const auto gain = std::clamp (c.smoothedParameter (level) + c.readInput (amount, 0.0f), 0.0f, 1.0f);
    c.setDisplayValue (amountShown, gain);

    // While a snapshot morph moves the curve parameters the segments follow them, not the tables.
    const float* bends = module.morphCount != 0 ? &module.values[attackCurve] : nullptr;
    const auto shaped = adsrTick (adsr, module.modulators.envelopeCurves.get(), bends);

    c.state.render.stageWord = adsrStage (adsr);
    c.state.render.displayPosition = adsrStageProgress (adsr);
    c.finishSingleValue (gain * shaped);
}

/** Audio thread. ADSR over a span, when GATE and AMOUNT have one plain or gate cable or none and no display
    is open: the gates through the envelope's block entry point, then each row's amount. A new note can only
    be seen on the span's first sample. */
forcedinline bool renderAdsrSpan (ModuleSpan& s) noexcept
{
    using namespace adsrModule;
    auto& module = s.module;
    if (module.bypassed || module.displayRequested || module.grainDisplay || ! s.isInputPlainOrFree (gate)
        || ! s.isInputPlainOrFree (amount))
        return false;

    auto& adsr = s.state.modulators.adsr;
    if (takeNewNote (s.state))
        adsr.gateWasHigh = false;
    std::array<float, subBlockCapacity> gateScratch, amountScratch, shapedScratch;
    const auto* gates = spanRows::plainRows (module.inputs[gate], isModuleInputPatched (module, gate),
                                             s.length, 0.0f, gateScratch.data());
    const float* bends = module.morphCount != 0 ? &module.values[attackCurve] : nullptr;
    auto* shaped = s.rowsOf (0, shapedScratch.data());
    adsrProcessBlock (adsr, module.modulators.envelopeCurves.get(), bends, gates, shaped, s.length);

    const auto* amounts = spanRows::plainRows (module.inputs[amount], isModuleInputPatched (module, amount),
                                               s.length, 0.0f, amountScratch.data());
    if (s.isRampAtRest (level, module.values[level]))
    {
        // The level holds still: the rows in lanes.
        using spanRows::F32x4;
        const auto current = s.state.render.parameterRamps[level].current;
        const F32x4 held (current);
        int i = 0;
        for (; i + 4 <= s.length; i += 4)
            fastmath::store (shaped + i,
                             spanRows::finiteOrZeroLanes (
                                 spanRows::clampLanes (held + F32x4::load (amounts + i), 0.0f, 1.0f)
                                 * F32x4::load (shaped + i)));
        for (; i < s.length; ++i)
            shaped[i] = finiteOrZero (std::clamp (current + amounts[i], 0.0f, 1.0f) * shaped[i]);
    }
    else
    {
        auto& ramp = s.state.render.parameterRamps[level];
        const bool morphing = module.morphingMask.test (level);
        for (int i = 0; i < s.length; ++i)
        {
            const auto gain = std::clamp (
                smoothedParameter (ramp, module.values[level], s.state.render.rampLength, morphing)
                    + amounts[i],
                0.0f, 1.0f);
            shaped[i] = finiteOrZero (gain * shaped[i]);
        }
    }
    s.storeRows (0, shaped);
    s.finishSpan();
    s.state.render.stageWord = adsrStage (adsr);
    s.state.render.displayPosition = adsrStageProgress (adsr);
    return true;
}

/** DAHD envelope (kind 33). A rising trigger, or a new note on a voice whose trigger is high, starts it. */
forcedinline void renderDahd (ModuleContext& c) noexcept
{
    using namespace dahdModule;
    auto& module = c.module;
    auto& dahd = c.state.modulators.dahd;
    const auto triggerLevel = c.readInput (trigger, 0.0f);
    if (module.bypassed)
    {
        c.finishSingleValue (triggerLevel);
        return;
    }

    const bool retrigger = takeNewNote (c);
    const float* bends = module.morphCount != 0 ? &module.values[attackCurve] : nullptr;
    const auto level =
        dahdTick (dahd, triggerLevel > 0.5f, retrigger, module.modulators.envelopeCurves.get(), bends);

    c.state.render.stageWord = dahdStage (dahd);
    c.state.render.displayPosition = dahdProgress (dahd);
    c.finishSingleValue (level);
}

/** LFO (kind 5): a band-limited sine, triangle, saw or square, free or locked to the tempo. */
forcedinline void renderLfo (ModuleContext& c) noexcept
{
    using namespace lfoModule;
    auto& module = c.module;
    auto& lfo = c.state.modulators.lfo;
    auto& render = c.state.render;
    const auto& v = module.values;
    if (module.bypassed)
    {
        c.finishSingleValue (0.0f);
        return;
    }

    const bool resetHigh = c.readInput (reset, polyGateDefault (c)) > 0.5f;
    const bool restart = resetHigh && ! render.noteFlags[noteFlag::resetWasHigh];
    render.noteFlags[noteFlag::resetWasHigh] = resetHigh;

    // A rate CV of exactly 0 keeps the rate and division worked out at block start.
    const bool synced = v[sync] > 0.5f;
    const auto cv = c.readInput (rateCv, 0.0f);
    double rate = module.syncedRate;
    double ratio = module.syncRatio;
    if (cv != 0.0f)
    {
        if (synced)
            ratio = memoised (module.memo[1], cv,
                              [&] { return clockRatioForIndex (clockRatioIndex (v[division], cv, false)); });
        rate = synced ? memoised (module.memo[0], cv, [&] { return module.tempo / (60.0 * ratio); })
                      : lfoRateHz (module.memo[0], v[lfoModule::rate], cv);
    }
    const auto fs = c.state.sampleRate;
    rate = std::min (rate, 0.45 * fs);

    const auto amount = std::clamp (v[depth] + c.readInput (amountCv, 0.0f), -1.0f, 1.0f);
    const auto shift = std::clamp (v[offset] + c.readInput (offsetCv, 0.0f), -1.0f, 1.0f);
    if (c.publishes)
    {
        const auto index = cv != 0.0f ? clockRatioIndex (v[division], cv, false)
                                      : roundHalfEvenInRange (v[division], 0, clockRatioCount - 1);
        c.setDisplayValue (rateShown, synced ? (float) index : (float) rate);
        c.setDisplayValue (amountShown, amount);
        c.setDisplayValue (offsetShown, shift);
    }

    if (synced)
    {
        const auto& t = c.timing;
        const bool followsHost = t.hostPositionValid && t.hostPlaying;
        const auto cycles = (followsHost ? t.samplePosition : t.beatClock) / ratio;
        if (followsHost && t.jumped && t.sampleIndex == 0)
            lfo.syncOffset = 0.0;
        if (restart)
            lfo.syncOffset = -cycles;
        lfo.phase = phaseFraction (cycles + lfo.syncOffset);
    }
    else if (restart)
        lfo.phase = 0.0;

    auto& step = module.modulators.lfoStep;
    if (step.rate != rate)
        step = { rate, rate / fs };
    const auto increment = step.increment;
    const auto shapingIncrement = std::max (increment, std::min (rate * 0.0015, 0.02));
    const auto shape =
        memoisedChoice (module.choices[0], v[wave], [&] { return roundHalfEvenInRange (v[wave], 0, 3); });
    const auto out =
        std::clamp (lfoWaveSample (lfo.phase, shape, shapingIncrement, 0.5f) * amount + shift, -1.0f, 1.0f);
    if (! synced)
        lfo.phase = wrapPhase (lfo.phase + increment, 1.0);

    // Above 6 Hz the face's dot would blur, so it circles at 6 Hz on its own, while the face shows it.
    if (module.displayRequested)
        render.displayPhase = rate <= 6.0 ? lfo.phase
                              : restart   ? 0.0
                                          : wrapPhase (render.displayPhase + 6.0 / fs, 1.0);
    c.finishSingleValue (out);
}

/** Audio thread. LFO over a span, when it runs free (not synced), RESET has no cable, RATE, AMT and OFFSET one
    plain cable or none and no display is open: each row's rate, amount and offset as the per-sample arm
    works them out, then the span's wave through the block form of the wave shapes. RESET's level holds for
    the span, so it can only restart the wave on the span's first sample. */
forcedinline bool renderLfoSpan (ModuleSpan& s) noexcept
{
    using namespace lfoModule;
    auto& module = s.module;
    const auto& v = module.values;
    if (module.bypassed || module.displayRequested || module.grainDisplay || v[sync] > 0.5f
        || isModuleInputPatched (module, reset) || ! s.isInputPlainOrFree (rateCv)
        || ! s.isInputPlainOrFree (amountCv) || ! s.isInputPlainOrFree (offsetCv))
        return false;

    auto& lfo = s.state.modulators.lfo;
    auto& render = s.state.render;
    const bool held = module.voiceCount > 1 && s.pass.engine.voices()[(size_t) module.voiceIndex].active;
    const bool resetHigh = (held ? 1.0f : 0.0f) > 0.5f;
    if (resetHigh && ! render.noteFlags[noteFlag::resetWasHigh])
        lfo.phase = 0.0;
    render.noteFlags[noteFlag::resetWasHigh] = resetHigh;

    const auto fs = s.state.sampleRate;
    const auto& inputs = module.inputs;
    auto& step = module.modulators.lfoStep;
    const auto shape =
        memoisedChoice (module.choices[0], v[wave], [&] { return roundHalfEvenInRange (v[wave], 0, 3); });
    std::array<double, subBlockCapacity> phases, increments;
    std::array<float, subBlockCapacity> amountScratch, shiftScratch, widths, outScratch, positiveScratch,
        negativeScratch;
    if (! isModuleInputPatched (module, rateCv))
    {
        // A rate CV of 0 on every row: one rate, one increment for the span.
        const auto rate = std::min (module.syncedRate, 0.45 * fs);
        if (step.rate != rate)
            step = { rate, rate / fs };
        const auto increment = step.increment;
        spanRows::fillPadded (increments.data(), s.length,
                              std::max (increment, std::min (rate * 0.0015, 0.02)));
        auto phase = lfo.phase;
        for (int i = 0; i < s.length; ++i)
        {
            phases[(size_t) i] = phase;
            phase = wrapPhase (phase + increment, 1.0);
        }
        lfo.phase = phase;
    }
    else
        for (int i = 0; i < s.length; ++i)
        {
            const auto n = (size_t) i;
            const auto cv = ModuleSpan::readPlain (inputs[rateCv], i, 0.0f);
            double rate = module.syncedRate;
            if (cv != 0.0f)
                rate = lfoRateHz (module.memo[0], v[lfoModule::rate], cv);
            rate = std::min (rate, 0.45 * fs);
            if (step.rate != rate)
                step = { rate, rate / fs };
            const auto increment = step.increment;
            increments[n] = std::max (increment, std::min (rate * 0.0015, 0.02));
            phases[n] = lfo.phase;
            lfo.phase = wrapPhase (lfo.phase + increment, 1.0);
        }
    spanRows::fillPadded (widths.data(), s.length, 0.5f);
    using spanRows::F32x4;
    const auto padded = spanRows::paddedLength (s.length);
    // An unpatched AMT or OFFSET reads 0 on every row: the knob plus 0, clamped, holds for the span.
    const bool amountPatched = isModuleInputPatched (module, amountCv);
    const bool shiftPatched = isModuleInputPatched (module, offsetCv);
    const auto* amounts =
        amountPatched ? spanRows::plainRows (inputs[amountCv], true, s.length, 0.0f, amountScratch.data())
                      : nullptr;
    const auto* shifts =
        shiftPatched ? spanRows::plainRows (inputs[offsetCv], true, s.length, 0.0f, shiftScratch.data())
                     : nullptr;
    const F32x4 depthKnob (v[depth]), offsetKnob (v[offset]);
    const auto heldAmount = spanRows::clampLanes (depthKnob + F32x4 (0.0f), -1.0f, 1.0f);
    const auto heldShift = spanRows::clampLanes (offsetKnob + F32x4 (0.0f), -1.0f, 1.0f);

    auto* out = s.rowsOf (mix, outScratch.data());
    auto* positives = s.rowsOf (positive, positiveScratch.data());
    auto* negatives = s.rowsOf (negative, negativeScratch.data());
    lfoWaveBlock (phases.data(), shape, increments.data(), widths.data(), out, s.length);
    std::fill (out + s.length, out + padded, 0.0f);
    for (int i = 0; i < padded; i += 4)
    {
        const auto amount = amountPatched
                                ? spanRows::clampLanes (depthKnob + F32x4::load (amounts + i), -1.0f, 1.0f)
                                : heldAmount;
        const auto shift = shiftPatched
                               ? spanRows::clampLanes (offsetKnob + F32x4::load (shifts + i), -1.0f, 1.0f)
                               : heldShift;
        const auto value = spanRows::finiteOrZeroLanes (
            spanRows::clampLanes (F32x4::load (out + i) * amount + shift, -1.0f, 1.0f));
        fastmath::store (out + i, value);
        // As std::max (0, value) and std::min (0, value): the instructions keep their first operand only
        // when it is strictly beyond the second.
        fastmath::store (positives + i, fastmath::maxLanes (value, F32x4 (0.0f)));
        fastmath::store (negatives + i, fastmath::minLanes (value, F32x4 (0.0f)));
    }
    s.storeRows (mix, out);
    s.storeRows (positive, positives);
    s.storeRows (negative, negatives);
    s.finishSpan();
    return true;
}

/** Random (kind 18): stepped random values (STEP), their glide (FLOW) and a trigger per step, free,
    clocked by CLK or locked to the tempo. */
forcedinline void renderRandom (ModuleContext& c) noexcept
{
    using namespace randomModule;
    auto& module = c.module;
    if (module.bypassed)
        return;
    auto& random = c.state.modulators.random;
    auto& render = c.state.render;
    const auto& v = module.values;
    const auto& pushed = module.modulators.randomSettings;
    RandomModuleSettings settings { pushed.rate,   pushed.glide, pushed.amount,   pushed.offset,
                                    pushed.motion, pushed.loop,  pushed.mutation, pushed.seed };
    if (module.voiceCount > 1)
        settings.seed = randomModuleVoiceSeed (pushed.seed, module.voiceIndex);

    const bool synced = v[sync] > 0.5f;
    const auto cv = c.readInput (rateCv, 0.0f);
    const SyncSource source { synced, v[division], module.tempo };
    settings.rate = (float) randomRateHz (module.memo[0], v[randomModule::rate], cv, source);
    if (c.publishes)
    {
        const auto index = cv != 0.0f ? clockRatioIndex (v[division], cv, false)
                                      : roundHalfEvenInRange (v[division], 0, clockRatioCount - 1);
        c.setDisplayValue (rateShown, synced ? (float) index : settings.rate);
    }

    ClockPosition position;
    if (synced)
    {
        const auto ratio =
            cv != 0.0f
                ? memoised (module.memo[1], cv,
                            [&] { return clockRatioForIndex (clockRatioIndex (v[division], cv, false)); })
                : module.syncRatio;
        const auto& t = c.timing;
        const bool followsHost = t.hostPositionValid && t.hostPlaying;
        position = clockPositionAt (followsHost ? t.samplePosition : t.beatClock, ratio, ! followsHost,
                                    followsHost && t.jumped && t.sampleIndex == 0);
    }
    const auto out = randomModuleTick (random, c.state.sampleRate, settings, c.isInputPatched (clock),
                                       c.readInput (clock, 0.0f) > 0.5f, c.readInput (reset, 0.0f) > 0.5f,
                                       c.readInput (hold, 0.0f) > 0.5f, synced ? &position : nullptr);
    module.outputValue[step] = finiteOrZero (out.step);
    module.outputValue[flow] = finiteOrZero (out.flow);
    module.outputValue[trigger] = out.trigger;

    if (! module.displayRequested || ! c.isRepresentativeVoice())
        return;
    module.peakLeft = std::max (module.peakLeft, std::abs (out.step));
    render.displayPosition = randomModuleDisplayPhase (random, c.state.sampleRate, settings.rate);
    if (++render.historySamples < c.pass.historyPeriod)
        return;
    render.historyA[(size_t) render.historyPosition] = module.outputValue[step];
    render.historyB[(size_t) render.historyPosition] = module.outputValue[flow];
    render.historyPosition = (render.historyPosition + 1) % (int32_t) render.historyA.size();
    render.historySamples = 0;
}

/** Audio thread. The advanced LFO's settings for one sample: its rate moved by RATE's `cv`, its amount and
    offset by `amountCv` and `offsetCv`, and its curve. */
forcedinline AdvancedLfoVoiceSettings advancedLfoSettings (RuntimeModule& module, double sampleRate, float cv,
                                                           float amountCv, float offsetCv) noexcept
{
    using namespace advancedLfoModule;
    const auto& v = module.values;
    const auto& curve = module.modulators.lfoCurve;
    AdvancedLfoVoiceSettings settings;
    settings.synced = v[sync] > 0.5f;
    settings.ratio = module.syncRatio;
    const SyncSource source { settings.synced, v[division], module.tempo };
    settings.rateHz = advancedLfoRateHz (module.memo[0], v[advancedLfoModule::rate], cv, sampleRate,
                                         settings.ratio, source);
    settings.amount = std::clamp (v[amount] + amountCv, -1.0f, 1.0f);
    settings.offset = std::clamp (v[offset] + offsetCv, -1.0f, 1.0f);
    settings.delaySeconds = v[delay];
    settings.keyReset = v[keyReset] > 0.5f;
    settings.randomShape = curve.shape == lfoRandomShape;
    settings.points = curve.points.data();
    settings.loopStart = curve.loopStart;
    settings.loopEnd = curve.loopEnd;
    settings.restartSeed = advancedLfoRestartSeed (module.moduleId, module.voiceIndex);
    return settings;
}

/** Advanced LFO (kind 19): the module's drawn curve (or a random shape each cycle) between its loop points,
    free or locked to the tempo, restarted by RESET or by GATE with Key Reset, silent for Delay after a
    restart. */
forcedinline void renderAdvancedLfo (ModuleContext& c) noexcept
{
    using namespace advancedLfoModule;
    auto& module = c.module;
    if (module.bypassed)
    {
        c.finishSingleValue (0.0f);
        return;
    }
    auto& voice = c.state.modulators.advancedLfo;
    const auto& v = module.values;
    const auto cv = c.readInput (rateCv, 0.0f);
    const auto amountIn = c.readInput (amountCv, 0.0f);
    const auto settings =
        advancedLfoSettings (module, c.state.sampleRate, cv, amountIn, c.readInput (offsetCv, 0.0f));

    ClockPosition position;
    if (settings.synced)
        position = makeClockPosition (c.timing, c.timing.hostPlaying, settings.ratio);
    const auto out = advancedLfoVoiceTick (voice, settings, c.readInput (gate, polyGateDefault (c)) > 0.5f,
                                           c.readInput (reset, 0.0f) > 0.5f,
                                           settings.synced ? &position : nullptr, c.pass.beatsPerSample);

    if (c.publishes)
    {
        c.setDisplayValue (rateShown, settings.synced
                                          ? (float) roundHalfEvenInRange (v[division], 0, clockRatioCount - 1)
                                          : (float) settings.rateHz);
        c.setDisplayValue (amountShown, settings.amount);
        c.setDisplayValue (offsetShown, settings.offset);
        auto& render = c.state.render;
        render.displayPhase = advancedLfoDisplayPhase (voice, settings.rateHz);
        render.displayPosition = advancedLfoPointIndex (voice.lfo, render.displayPhase);
        render.displayScalars[0] = advancedLfoDisplayValue (voice, settings);
    }
    c.finishSingleValue (out);
}

/** Slope pair (kind 24): two rise-and-fall slopes, cycling, triggered, gated or slewing their inputs, linked
    in parallel, in cascade or in turn, with their combination at COMB and a pulse at each end of B. */
forcedinline void renderSlopePair (ModuleContext& c) noexcept
{
    using namespace slopePairModule;
    auto& module = c.module;
    if (module.bypassed)
        return;
    auto& slopes = c.state.modulators.slopePair;
    auto& render = c.state.render;
    const auto& v = module.values;
    if (takeNewNote (c))
        clearSlopePairTriggers (slopes);

    // The kernel works its rates out again only when a value changes, so a copy per sample costs little.
    std::array<float, paramCount> parameters;
    std::copy_n (v.begin(), paramCount, parameters.begin());
    const bool synced = v[sync] > 0.5f;
    const auto cv = c.readInput (speed, 0.0f);
    const SyncSource source { synced, v[division], module.tempo };
    parameters[rate] = (float) slopePairRateHz (module.memo[0], v[rate], cv, source);
    const auto divisionIndex = [&]
    {
        return cv != 0.0f ? clockRatioIndex (v[division], cv, false)
                          : roundHalfEvenInRange (v[division], 0, clockRatioCount - 1);
    };
    if (c.publishes)
        c.setDisplayValue (rateShown, synced ? (float) divisionIndex() : parameters[rate]);

    ClockPosition position;
    const bool cycles =
        synced && ! c.isInputPatched (triggerA) && ! c.isInputPatched (triggerB) && module.voiceCount == 1;
    if (cycles)
    {
        const auto ratio =
            cv != 0.0f ? memoised (module.memo[1], cv, [&] { return clockRatioForIndex (divisionIndex()); })
                       : module.syncRatio;
        position = makeClockPosition (c.timing, c.timing.hostPlaying, ratio);
    }
    const auto gateDefault = polyGateDefault (c);
    const bool held = c.readInput (hold, 0.0f) > 0.5f;
    auto out = slopePairTick (slopes, parameters.data(), c.readStereoInput (inA), c.readStereoInput (inB),
                              c.readInput (triggerA, gateDefault) > 0.5f,
                              c.readInput (triggerB, gateDefault) > 0.5f, held, cycles ? &position : nullptr);
    out.a.left = finiteOrZero (out.a.left);
    out.b.left = finiteOrZero (out.b.left);
    out.comb.left = finiteOrZero (out.comb.left);
    writeOutputValue (module, a, out.a);
    writeOutputValue (module, b, out.b);
    writeOutputValue (module, comb, out.comb);
    module.outputValue[endB] = out.endB;

    if (! module.displayRequested || ! c.isRepresentativeVoice())
        return;
    const auto& shown = slopes.display;
    module.peakLeft = std::max (module.peakLeft, std::abs (out.a.left));
    module.peakRight = std::max (module.peakRight, std::abs (out.b.left));
    render.stageWord = shown.stageA | shown.stageB << 3 | (held ? 64 : 0);
    render.displayPosition = shown.phaseA;
    render.displayScalars[0] = shown.shownA;
    render.displayScalars[1] = shown.shownB;
    render.displayScalars[2] = shown.shownComb;
    if (++render.historySamples < c.pass.historyPeriod)
        return;
    render.historyA[(size_t) render.historyPosition] = shown.shownA;
    render.historyB[(size_t) render.historyPosition] = shown.shownB;
    render.historyPosition = (render.historyPosition + 1) % (int32_t) render.historyA.size();
    render.historySamples = 0;
}

/** Audio thread. A slew time: the knob `source` moved by `cv` in control position (+1 adds the whole knob
    range) and mapped back to seconds; the knob's own value while `cv` is 0. */
inline float slewTime (ModuleContext& c, MemoSlot& memo, int source, float cv) noexcept
{
    auto& module = c.module;
    if (cv == 0.0f)
        return module.values[(size_t) source];
    const auto* specs = module.modulators.slewSpecs;
    if (specs == nullptr || (size_t) source >= specs->size())
        return module.values[(size_t) source];
    // Time, Up and Down share one mapping, so the moved position alone decides the time.
    const auto position = module.modulators.slewPositions[(size_t) source] + cv;
    return (float) memoised (memo, position,
                             [&] { return (*specs)[(size_t) source].convertFrom0to1 (position); });
}

/** Slew (kind 38): IN moved toward at most twelve units per rise or fall time; a pair's second value (a
    note's n / 127) at the same note speed. */
forcedinline void renderSlew (ModuleContext& c) noexcept
{
    using namespace slewModule;
    auto& module = c.module;
    auto& sides = c.state.modulators.slew;
    const auto& v = module.values;
    const auto in = c.readStereoInput (input);

    float rise = 0.0f, fall = 0.0f;
    if (! module.bypassed)
    {
        const bool unlinked = v[timing] > 0.5f;
        rise = slewTime (c, module.memo[0], unlinked ? up : time, c.readInput (upCv, 0.0f));
        fall = slewTime (c, module.memo[1], unlinked ? down : time, c.readInput (downCv, 0.0f));
    }
    c.setDisplayValue (riseShown, rise);
    c.setDisplayValue (fallShown, fall);

    if (in.stereo != sides.stereo)
    {
        slewInit (sides.left, c.state.sampleRate);
        slewInit (sides.right, c.state.sampleRate);
        sides.stereo = in.stereo;
    }
    const auto first = slewTick (sides.left, in.left, rise, fall);
    const auto second = in.stereo ? slewTick (sides.right, in.right, rise * 127.0f, fall * 127.0f) : first;
    writeOutputValue (module, out, makeCableSample (first, second, in.stereo));

    if (! module.displayRequested || ! c.isRepresentativeVoice())
        return;
    module.peakLeft = std::max (module.peakLeft, std::abs (first));
    // The face draws the input and the output as they move, one value of each per history period.
    auto& render = c.state.render;
    if (++render.historySamples < c.pass.historyPeriod)
        return;
    render.historyA[(size_t) render.historyPosition] = finiteOrZero (in.left);
    render.historyB[(size_t) render.historyPosition] = first;
    render.historyPosition = (render.historyPosition + 1) % (int32_t) render.historyA.size();
    render.historySamples = 0;
}

/** CV shaper (kind 103): IN through the drawn curve, either over 0..1 or, bipolar, over -1..1. */
forcedinline void renderCvShaper (ModuleContext& c) noexcept
{
    using namespace cvShaperModule;
    auto& module = c.module;
    if (! c.isInputPatched (input))
    {
        c.finishSingleValue (0.0f);
        return;
    }
    const auto in = c.readStereoInput (input);
    if (module.bypassed)
    {
        writeOutputValue (module, out, in);
        return;
    }
    const auto x = finiteOrZero (in.left);
    const auto& fields = module.modulators;
    c.setDisplayValue (inputShown, x);
    c.finishSingleValue (
        cvShaperTick (fields.cvShaperCurve, fields.cvShaperIsLinear, fields.cvShaperBipolar, x));
}
} // namespace nodewharf
