#pragma once

#include "engine/kinds/ModulatorArms.h"
#include "engine/kinds/SpanFrames.h"

#include <algorithm>

// The modulators' block arms (the ADSR's and the LFO's are in ModulatorArms.h): free-running, with their
// rate inputs unpatched so that one rate holds for the span; gates and inputs row by row as the per-sample
// arms read them. A synced modulator takes each sample's musical position and stays with its per-sample arm;
// the DAHD has no block form and steps one sample at a time.

namespace nodewharf
{
/** The conditions the modulators' block arms share: playing, no face open, no morph. */
inline bool takesModulatorSpan (const ModuleSpan& s) noexcept
{
    return ! s.module.bypassed && s.isUnseen() && s.module.morphCount == 0;
}

/** Audio thread. Random over a span, free-running with RATE unpatched. */
[[gnu::noinline]] inline bool renderRandomSpan (ModuleSpan& s) noexcept
{
    using namespace randomModule;
    auto& module = s.module;
    const auto& v = module.values;
    if (! takesModulatorSpan (s) || v[sync] > 0.5f || ! s.areInputsFree ({ rateCv }))
        return false;

    const auto& pushed = module.modulators.randomSettings;
    RandomModuleSettings settings { pushed.rate,   pushed.glide, pushed.amount,   pushed.offset,
                                    pushed.motion, pushed.loop,  pushed.mutation, pushed.seed };
    if (module.voiceCount > 1)
        settings.seed = randomModuleVoiceSeed (pushed.seed, module.voiceIndex);
    settings.rate = (float) randomRateHz (module.memo[0], v[randomModule::rate], 0.0f,
                                          { false, v[division], module.tempo });
    std::array<float, subBlockCapacity> clocks, resets, holds, stepScratch, flowScratch, triggerScratch;
    const auto* clockRows = s.inputRows (clock, 0.0f, clocks.data());
    const auto* resetRows = s.inputRows (reset, 0.0f, resets.data());
    const auto* holdRows = s.inputRows (hold, 0.0f, holds.data());
    auto* steps = s.rowsOf (step, stepScratch.data());
    auto* flows = s.rowsOf (flow, flowScratch.data());
    auto* triggers = s.rowsOf (trigger, triggerScratch.data());
    randomModuleProcessBlock (s.state.modulators.random, s.state.sampleRate, settings,
                              isModuleInputPatched (module, clock), clockRows, resetRows, holdRows, steps,
                              flows, triggers, s.length);
    s.storeFiniteRows (step, steps);
    s.storeFiniteRows (flow, flows);
    s.storeRows (trigger, triggers);
    s.finishSpan();
    return true;
}

/** Audio thread. Advanced LFO over a span, free-running with RATE, AMT and OFFSET unpatched. */
[[gnu::noinline]] inline bool renderAdvancedLfoSpan (ModuleSpan& s) noexcept
{
    using namespace advancedLfoModule;
    auto& module = s.module;
    const auto& v = module.values;
    if (! takesModulatorSpan (s) || v[sync] > 0.5f || ! s.areInputsFree ({ rateCv, amountCv, offsetCv }))
        return false;

    const auto settings = advancedLfoSettings (module, s.state.sampleRate, 0.0f, 0.0f, 0.0f);
    const bool held = module.voiceCount > 1 && s.pass.engine.voices()[(size_t) module.voiceIndex].active;
    std::array<float, subBlockCapacity> gates, resets, mixScratch, positiveScratch, negativeScratch;
    const auto* gateRows = s.inputRows (gate, held ? 1.0f : 0.0f, gates.data());
    const auto* resetRows = s.inputRows (reset, 0.0f, resets.data());
    auto* out = s.rowsOf (mix, mixScratch.data());
    advancedLfoProcessBlock (s.state.modulators.advancedLfo, settings, gateRows, resetRows, out, s.length);
    // As the common tail of a single value: finite, and its positive and negative parts.
    auto* positives = s.rowsOf (positive, positiveScratch.data());
    auto* negatives = s.rowsOf (negative, negativeScratch.data());
    for (int i = 0; i < s.length; ++i)
    {
        const auto value = finiteOrZero (out[i]);
        out[i] = value;
        positives[i] = std::max (0.0f, value);
        negatives[i] = std::min (0.0f, value);
    }
    s.storeRows (mix, out);
    s.storeRows (positive, positives);
    s.storeRows (negative, negatives);
    s.finishSpan();
    return true;
}

/** Audio thread. Slope pair over a span, unless it cycles on the tempo, with SPEED unpatched. */
[[gnu::noinline]] inline bool renderSlopePairSpan (ModuleSpan& s) noexcept
{
    using namespace slopePairModule;
    auto& module = s.module;
    const auto& v = module.values;
    if (! takesModulatorSpan (s) || v[sync] > 0.5f || ! s.areInputsFree ({ speed }))
        return false;

    auto& slopes = s.state.modulators.slopePair;
    if (takeNewNote (s.state))
        clearSlopePairTriggers (slopes);
    std::array<float, paramCount> parameters;
    std::copy_n (v.begin(), paramCount, parameters.begin());
    parameters[rate] =
        (float) slopePairRateHz (module.memo[0], v[rate], 0.0f, { false, v[division], module.tempo });
    const bool held = module.voiceCount > 1 && s.pass.engine.voices()[(size_t) module.voiceIndex].active;
    const auto gateDefault = held ? 1.0f : 0.0f;
    std::array<CableSample, subBlockCapacity> inputsA, inputsB;
    std::array<float, subBlockCapacity> triggersA, triggersB, holds;
    s.cableRows (inA, inputsA.data());
    s.cableRows (inB, inputsB.data());
    const auto* triggerRowsA = s.inputRows (triggerA, gateDefault, triggersA.data());
    const auto* triggerRowsB = s.inputRows (triggerB, gateDefault, triggersB.data());
    const auto* holdRows = s.inputRows (hold, 0.0f, holds.data());
    std::array<SlopePairOutputs, subBlockCapacity> out;
    slopePairProcessBlock (slopes, parameters.data(), inputsA.data(), inputsB.data(), triggerRowsA,
                           triggerRowsB, holdRows, nullptr, out.data(), s.length);
    std::array<CableSample, subBlockCapacity> as, bs, combs;
    std::array<float, subBlockCapacity> endScratch;
    auto* ends = s.rowsOf (endB, endScratch.data());
    for (int i = 0; i < s.length; ++i)
    {
        auto& o = out[(size_t) i];
        as[(size_t) i] = { finiteOrZero (o.a.left), o.a.right, o.a.stereo };
        bs[(size_t) i] = { finiteOrZero (o.b.left), o.b.right, o.b.stereo };
        combs[(size_t) i] = { finiteOrZero (o.comb.left), o.comb.right, o.comb.stereo };
        ends[i] = o.endB;
    }
    s.storeCableRows (a, as.data());
    s.storeCableRows (b, bs.data());
    s.storeCableRows (comb, combs.data());
    s.storeRows (endB, ends);
    s.finishSpan();
    return true;
}

/** Audio thread. Slew over a span of mono rows (a pair slews its second value at its own speed) with UP and
    DOWN unpatched. */
[[gnu::noinline]] inline bool renderSlewSpan (ModuleSpan& s) noexcept
{
    using namespace slewModule;
    auto& module = s.module;
    if (! takesModulatorSpan (s) || ! s.areInputsFree ({ upCv, downCv })
        || inputCableList (module, input).directPair != nullptr || ! s.isInputDirectOrFree (input))
        return false;

    const auto& v = module.values;
    const bool unlinked = v[timing] > 0.5f;
    const auto rise = v[(size_t) (unlinked ? up : time)];
    const auto fall = v[(size_t) (unlinked ? down : time)];
    auto& sides = s.state.modulators.slew;
    if (sides.stereo)
    {
        slewInit (sides.left, s.state.sampleRate);
        slewInit (sides.right, s.state.sampleRate);
        sides.stereo = false;
    }
    std::array<float, subBlockCapacity> inScratch, outScratch;
    const auto* in = s.plainRows (input, 0.0f, inScratch.data());
    auto* rows = s.rowsOf (out, outScratch.data());
    slewProcessBlock (sides.left, in, rise, fall, rows, s.length);
    s.storeRows (out, rows);
    s.finishSpan();
    return true;
}

/** Audio thread. CV shaper over a span whose IN has one plain cable (of mono rows). */
[[gnu::noinline]] inline bool renderCvShaperSpan (ModuleSpan& s) noexcept
{
    using namespace cvShaperModule;
    auto& module = s.module;
    if (! takesModulatorSpan (s) || ! isModuleInputPatched (module, input)
        || inputCableList (module, input).directCount != 1)
        return false;
    std::array<float, subBlockCapacity> outScratch;
    const auto* in = s.plainRows (input, 0.0f, outScratch.data());
    auto* rows = s.rowsOf (out, outScratch.data());
    const auto& fields = module.modulators;
    cvShaperProcessBlock (fields.cvShaperCurve, fields.cvShaperIsLinear, fields.cvShaperBipolar, in, rows,
                          s.length);
    s.storeFiniteRows (out, rows);
    s.finishSpan();
    return true;
}
} // namespace nodewharf
