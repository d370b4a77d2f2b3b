/*
 * Renders one sample per call for five effects: phaser, ring modulator, envelope follower, flanger
 * and chorus. An unpatched right input takes the left's value, control inputs, where an effect has
 * them, are added to copies of the knob values, a DSP object from the voice's state runs one tick,
 * and the result goes to the module's outputs. Display values come last, because they report what
 * was applied. Bypassed, or without its DSP object, an effect passes its input through, except the
 * follower, which outputs zeros. Memo slot 0 serves the rate and slot 1 the synced cycle length,
 * so they must stay separate.
 */
#pragma once

#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "dsp/ClockRatios.h"
#include "dsp/Phase.h"
#include "dsp/Rounding.h"
#include "engine/kinds/DelayArms.h"
#include "engine/kinds/EffectClock.h"
#include "engine/kinds/LevelHistory.h"
#include "engine/midi/ParameterConversions.h"

#include <algorithm>

namespace nodewharf
{
/** The clock ratio (beats per cycle) of a synced effect's division moved by its RATE input, cached on the
    input in memo slot 1. */
forcedinline double syncedCycleBeats (RuntimeModule& module, float division, float rateIn) noexcept
{
    // Only `rateIn` is the key; `division` reaches just the lambda and is not compared on a
    // lookup. An unchanged input skips both ratio functions.
    return memoised (module.memo[1], rateIn,
                     [&] { return clockRatioForIndex (clockRatioIndex (division, rateIn, false)); });
}

/** Phaser (kind 17): up to sixteen all-pass stages swept by a free or tempo-synced LFO. */
forcedinline void renderPhaser (ModuleContext& c) noexcept
{
    using namespace phaserModule;
    auto& module = c.module;
    const auto& v = module.values;
    auto inL = c.readInput (left, 0.0f);
    auto inR = c.readInput (right, inL);
    auto& fields = c.state.modulationEffects;
    auto* phaser = fields.phaser.get();
    if (module.bypassed || phaser == nullptr)
    {
        // This early return leaves the display values, the peaks and the output gain as they were.
        writeStereoFrame (module, { inL, inR });
        return;
    }

    const bool synced = v[sync] > 0.5f;
    const auto rateIn = c.readInput (rateCv, 0.0f);
    // A copy, because rate, depth and feedback are replaced for this sample. The module's own
    // settings stay the base, so control offsets do not pile up.
    auto settings = module.modulationEffects.phaserSettings;
    settings.rate =
        (float) sweepRateHz (module.memo[0], v[Param::rate], rateIn, { synced, v[division], module.tempo });
    // Depth is held to 0 to 1 and feedback to -1 to 1: a depth of 0.8 with 0.5 on its input gives
    // 1.0, and a feedback of -0.7 with -0.6 gives -1.0.
    settings.depth = std::clamp (v[Param::depth] + c.readInput (depthCv, 0.0f), 0.0f, 1.0f);
    settings.feedback = std::clamp (v[Param::feedback] + c.readInput (feedbackCv, 0.0f), -1.0f, 1.0f);
    double syncedPhase = 0.0;
    if (synced)
    {
        const auto position =
            makeClockPosition (c.timing, true, syncedCycleBeats (module, v[division], rateIn));
        // The LFO is set before the tick so that this very sample follows the clock. It takes the
        // whole position, while the display needs just the fraction of a cycle.
        phaserSetLfoPhase (*phaser, position.position);
        syncedPhase = phaseFraction (position.position);
    }
    // The tick changes `inL` and `inR` in place, so from here on they hold the processed signal
    // and the gain acts on the effect's output.
    phaserTick (*phaser, inL, inR, settings);
    const auto gain = fields.outputGain.next (module.morphingMask.test (level), module.values[level]);
    writeStereoFrame (module, { inL * gain, inR * gain });

    auto& render = c.state.render;
    if (c.publishes)
    {
        render.displayScalars[rateReadout] = settings.rate;
        render.displayScalars[depthReadout] = settings.depth;
        render.displayScalars[feedbackReadout] = settings.feedback;
        // When synced, the value shown is a ratio index, already moved by the RATE input, and not
        // a rate.
        c.setDisplayValue (rateShown,
                           synced ? (float) clockRatioIndex (v[division], rateIn, false) : settings.rate);
        c.setDisplayValue (depthShown, settings.depth);
        c.setDisplayValue (feedbackShown, settings.feedback);
    }
    // This flag is separate from `publishes`, so the phase can be refreshed on samples that
    // publish nothing else.
    if (module.displayRequested)
        render.displayPhase = synced ? syncedPhase : (double) phaserLfoPhase (*phaser);
    c.trackPeaks (0.0f);
}

// sample order: the face's level history asks the engine's voice table which voice is newest (display only).
/** Ring modulator (kind 22): the input times an internal carrier (free or synced) or the CARRIER input. */
forcedinline void renderRingModulator (ModuleContext& c) noexcept
{
    using namespace ringModulatorModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (left, 0.0f);
    const auto inR = c.readInput (right, inL);
    auto* ring = c.state.modulationEffects.ringModulator.get();
    if (module.bypassed || ring == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    const bool synced = v[sync] > 0.5f;
    const bool carrierPatched = c.isInputPatched (carrier);
    const auto rateIn = c.readInput (rateCv, 0.0f);
    // The tick gets a working copy with the applied rate and bias. Writing them back to
    // `module.values` would add the inputs' offsets again on the next sample.
    WorkingParameters p;
    std::copy_n (v.begin(), p.size(), p.begin());
    p[Param::rate] =
        (float) modulatorFrequencyHz (module.memo[0], kind::ringModulator, v[Param::rate], rateIn,
                                      c.state.sampleRate, { synced, v[division], module.tempo });
    p[Param::bias] = std::clamp (v[Param::bias] + c.readInput (biasCv, 0.0f), 0.0f, 1.0f);
    // The clock steers the internal carrier only, so a patched CARRIER input leaves the phase
    // alone. Setting it anew before each tick keeps it from drifting: a position of 3.25 cycles
    // gives 0.25.
    if (synced && ! carrierPatched)
        ring->phase = phaseFraction (
            makeClockPosition (c.timing, false, syncedCycleBeats (module, v[division], rateIn)).position);
    writeStereoFrame (module,
                      ringModulatorTick (*ring, inL, inR, c.readInput (carrier, 0.0f), carrierPatched, p));

    auto& render = c.state.render;
    if (c.publishes)
    {
        std::copy_n (p.begin(), p.size(), render.displayScalars.begin());
        // Written after the copy, so that the copied parameters cannot replace the flag.
        render.displayScalars[carrierPatchedReadout] = carrierPatched ? 1.0f : 0.0f;
        c.setDisplayValue (rateCv,
                           synced ? (float) clockRatioIndex (v[division], rateIn, false) : p[Param::rate]);
        c.setDisplayValue (biasShown, p[Param::bias]);
    }
    if (module.displayRequested)
        render.displayPhase = ring->phase;
    // This has to follow the frame write, because it reads the left output of the current sample.
    feedLevelHistory (c, c.state.modulationEffects.levels, inL, module.outputValue[leftOut]);
    c.trackPeaks (0.0f);
}

// sample order: the face's level history asks the engine's voice table which voice is newest (display only).
/** Envelope follower (kind 23): the input's level as an envelope, its inverse, a gate and a trigger. */
forcedinline void renderEnvelopeFollower (ModuleContext& c) noexcept
{
    using namespace envelopeFollowerModule;
    auto& module = c.module;
    const auto inL = c.readInput (left, 0.0f);
    const auto inR = c.readInput (right, inL);
    auto* follower = c.state.modulationEffects.envelopeFollower.get();
    if (module.bypassed || follower == nullptr)
    {
        // `outputValue` would otherwise keep its last values, and a gate that was high when bypass
        // began would stay high.
        module.outputValue[envelope] = module.outputValue[inverted] = 0.0f;
        module.outputValue[gate] = module.outputValue[trigger] = 0.0f;
        return;
    }

    WorkingParameters p;
    std::copy_n (module.values.begin(), p.size(), p.begin());
    const auto out = envelopeFollowerTick (*follower, inL, inR, p);
    // A non-finite envelope becomes 0 here, before it can reach the outputs or the peak and
    // history below. Gate and trigger are passed on as they are.
    module.outputValue[envelope] = finiteOrZero (out.envelope);
    module.outputValue[inverted] = finiteOrZero (out.inverted);
    module.outputValue[gate] = out.gate;
    module.outputValue[trigger] = out.trigger;

    auto& render = c.state.render;
    if (c.publishes)
        std::copy_n (p.begin(), p.size(), render.displayScalars.begin());
    // Everything below serves the face alone, the peak included, so it is skipped while no display
    // is requested.
    if (! module.displayRequested)
        return;
    render.stageWord = follower->gate ? 1 : 0;
    render.levelWord = module.outputValue[envelope];
    module.peakLeft = std::max (module.peakLeft, module.outputValue[envelope]);
    // The history gets the louder side by magnitude: -0.6 on the left and 0.4 on the right give
    // 0.6.
    feedLevelHistory (c, c.state.modulationEffects.levels, std::max (std::abs (inL), std::abs (inR)),
                      module.outputValue[envelope]);
}

/** Flanger (kind 42): a bucket-brigade line whose clock a free or tempo-synced LFO sweeps, with
    regeneration. */
forcedinline void renderFlanger (ModuleContext& c) noexcept
{
    using namespace flangerModule;
    auto& module = c.module;
    const auto& v = module.values;
    auto inL = c.readInput (left, 0.0f);
    auto inR = c.readInput (right, inL);
    auto& fields = c.state.modulationEffects;
    auto* flanger = fields.flanger.get();
    if (module.bypassed || flanger == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    const bool synced = v[sync] > 0.5f;
    const auto rateIn = c.readInput (rateCv, 0.0f);
    FlangerSettings settings;
    settings.rate =
        (float) sweepRateHz (module.memo[0], v[Param::rate], rateIn, { synced, v[division], module.tempo });
    settings.depth = std::clamp (v[Param::depth] + c.readInput (depthCv, 0.0f), 0.0f, 1.0f);
    settings.regeneration = std::clamp (v[feedback] + c.readInput (regenCv, 0.0f), -1.0f, 1.0f);
    // These five come straight from the knob values; only rate, depth and regeneration have
    // control inputs.
    settings.mix = v[mix];
    settings.centre = v[center];
    settings.width = v[width];
    settings.tone = v[tone];
    settings.sweep = v[curve];
    // Synced, this is a fraction of a cycle. Free, it is -1, which lies outside that range, and
    // the display further down then asks the flanger for its own phase.
    const auto phase =
        synced ? phaseFraction (
            makeClockPosition (c.timing, true, syncedCycleBeats (module, v[division], rateIn)).position)
               : -1.0;
    // The two pointers and the count of 1 make a one-sample block that is processed in place, so
    // the level gain comes after it.
    flangerTick (*flanger, &inL, &inR, 1, settings, phase);
    const auto gain = fields.outputGain.next (module.morphingMask.test (level), module.values[level]);
    writeStereoFrame (module, { inL * gain, inR * gain });

    if (c.publishes)
    {
        // The face draws its sweeps from the applied depth.
        auto& scalars = c.state.render.displayScalars;
        // The destination sets the length here, so `values` must hold at least that many entries.
        // The applied depth has to be written after the copy: a knob at 0.5 with 0.2 on its input
        // shows 0.7, not 0.5.
        std::copy_n (v.begin(), scalars.size(), scalars.begin());
        scalars[Param::depth] = settings.depth;
        c.setDisplayValue (rateShown,
                           synced ? (float) clockRatioIndex (v[division], rateIn, false) : settings.rate);
        c.setDisplayValue (depthShown, settings.depth);
        c.setDisplayValue (regenShown, settings.regeneration);
    }
    if (module.displayRequested)
        c.state.render.displayPhase = synced ? phase : (double) flangerDisplayPhase (*flanger);
    c.trackPeaks (0.0f);
}

/** Chorus (kind 67): two modulated bucket-brigade voices in one of three modes, with the lines' hiss. */
forcedinline void renderChorus (ModuleContext& c) noexcept
{
    using namespace chorusModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (left, 0.0f);
    const auto inR = c.readInput (right, inL);
    auto* chorus = c.state.modulationEffects.chorus.get();
    if (module.bypassed || chorus == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    // The rounding is cached on the knob value, so it is redone only when that changes; a value of
    // 1.6 on the way between modes picks mode 2.
    const auto modeIndex =
        memoisedChoice (module.choices[0], v[Param::mode], [&] { return roundedValue (v[Param::mode]); });
    // There is no tempo sync here: the speed depends on the knob and the RATE input alone, and
    // memo slot 1 stays unused.
    const auto speed = (float) chorusRate (module.memo[0], v[Param::rate], c.readInput (rateCv, 0.0f));
    // A mix of 0.9 with 0.3 on its input is held at 1.0.
    const auto wet = std::clamp (v[Param::mix] + c.readInput (mixCv, 0.0f), 0.0f, 1.0f);
    writeStereoFrame (module,
                      chorusTick (*chorus, inL, inR, modeIndex, v[model] > 0.5f, speed, v[noise], wet));

    if (c.publishes)
    {
        // The face gets the speed and mix after their control inputs, as the tick used them.
        c.setDisplayValue (rateShown, speed);
        c.setDisplayValue (mixShown, wet);
    }
    if (module.displayRequested)
        c.state.render.displayPhase = chorusDisplayPhase (*chorus);
    c.trackPeaks (0.0f);
}
} // namespace nodewharf
