#pragma once

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/GeigerCounter.h"
#include "dsp/PinSequencer.h"
#include "engine/graph/ControlMailbox.h"
#include "engine/graph/EngineDisplayExchange.h"
#include "engine/kinds/EffectClock.h"
#include "engine/kinds/TestEquipmentKinds.h"
#include "engine/render/BlockRenderPass.h"

#include <algorithm>

namespace nodewharf
{
/** The face asked, for this block, to reset the module `module` belongs to. */
forcedinline bool resetRequested (const ModuleContext& c) noexcept
{
    return c.timing.sampleIndex == 0 && matchesModule (c.pass.resetEvent, c.module);
}

/** Pin sequencer (kind 56): four lanes of sixteen pins stepping on their own times; a bypassed one keeps its
    steps and puts out silence. */
forcedinline void renderPinSequencer (ModuleContext& c) noexcept
{
    using namespace pinSequencer4030Module;
    auto& module = c.module;
    auto* sequencer = c.state.testEquipment.pinSequencer.get();
    if (sequencer == nullptr)
    {
        std::fill_n (module.outputValue.begin(), outputCount, 0.0f);
        return;
    }
    const auto frame = pinSequencerTick (*sequencer, module.values.data(), c.readInput (reset, 0.0f) > 0.5f,
                                         resetRequested (c), module.bypassed);
    for (int o = 0; o < outputCount; ++o)
        module.outputValue[(size_t) o] = finiteOrZero (frame[(size_t) o]);
    auto& scalars = c.state.render.displayScalars;
    for (size_t lane = 0; lane < (size_t) laneCount; ++lane)
    {
        scalars[lane] = (float) sequencer->steps[lane];
        scalars[lane + laneCount] = (float) sequencer->cycleCounters[lane];
    }
}

/** Geiger counter (kind 57): ticks at random on its own or a patched clock, hit by TRIG, with a count-rate
    meter for the face. */
forcedinline void renderGeigerCounter (ModuleContext& c) noexcept
{
    using namespace geigerCounterModule;
    auto& module = c.module;
    auto* geiger = c.state.testEquipment.geiger.get();
    if (module.bypassed || geiger == nullptr)
    {
        for (const auto o : { triggerOut, envelope, velocity, out })
            module.outputValue[o] = 0.0f;
        return;
    }

    const auto& v = module.values;
    const bool followsHost = v[host] > 0.5f;
    GeigerBlockSettings block;
    block.rateHz = module.syncedRate;
    block.clockPatched = c.isInputPatched (clock);
    block.running = block.clockPatched || ! followsHost || c.timing.hostPlaying;
    GeigerInputs inputs;
    inputs.clockHigh = c.readInput (clock, 0.0f) > 0.5f;
    inputs.trigHigh = c.readInput (trigger, 0.0f) > 0.5f;
    inputs.resetHigh = c.readInput (reset, 0.0f) > 0.5f || resetRequested (c);
    inputs.activity = c.readInput (activityCv, 0.0f);
    inputs.toneCv = c.readInput (toneCv, 0.0f);
    inputs.accent = c.readInput (accent, 1.0f);
    ClockPosition position;
    if (v[sync] > 0.5f)
        position = makeClockPosition (c.timing, followsHost, module.syncRatio);
    const auto frame =
        geigerCounterTick (*geiger, v.data(), block, inputs, v[sync] > 0.5f ? &position : nullptr);

    module.outputValue[triggerOut] = frame.trigger;
    module.outputValue[envelope] = frame.envelope;
    module.outputValue[velocity] = frame.velocity;
    module.outputValue[out] = finiteOrZero (frame.out);
    auto& scalars = c.state.render.displayScalars;
    scalars[countReadout] = geiger->countLevel;
    scalars[lampReadout] = geiger->lampLevel;
    scalars[needleReadout] = (float) geiger->meter.position;
    scalars[rangeReadout] = (float) geiger->meter.range;
    c.setDisplayValue (activityShown, geiger->activity);
    c.setDisplayValue (toneShown, geiger->tone);
}

/** Trio Generator 203 (kind 29): sine or square at the dial, the octave range, PITCH and FM. */
forcedinline void renderTrioGenerator (ModuleContext& c) noexcept
{
    using namespace trioAg203Module;
    auto& module = c.module;
    auto* generator = c.state.testEquipment.trio.get();
    if (module.bypassed || generator == nullptr)
    {
        module.outputValue[out] = 0.0f;
        return;
    }
    const auto& v = module.values;
    c.finishSingleValue (trioGeneratorTick (*generator, v.data(), c.readPitchInput (pitch),
                                            c.readInput (fm, 0.0f), c.readInput (gate, 0.0f) > 0.5f));
    c.state.render.displayScalars[frequencyReadout] = (float) generator->frequency;
    c.setDisplayValue (dialShown, (float) trioGeneratorDialFrequency (generator->frequency, v[range]));
}

/** Analyzer 2107 (kind 30): the selective (or rejecting) filter at the tuning, with its RMS meter. */
forcedinline void renderAnalyzer2107 (ModuleContext& c) noexcept
{
    using namespace bk2107Module;
    auto& module = c.module;
    auto& scalars = c.state.render.displayScalars;
    auto* analyzer = c.state.testEquipment.analyzer.get();
    const auto in = c.readInput (input, 0.0f);
    if (module.bypassed || analyzer == nullptr)
    {
        // No state while bypassed: the face reads the dial.
        scalars[frequencyReadout] = module.values[Param::frequency];
        c.finishSingleValue (in);
        return;
    }
    c.finishSingleValue (analyzer2107Tick (*analyzer, in, module.values.data(), c.readInput (freq, 0.0f)));
    scalars[frequencyReadout] = (float) analyzer->frequency;
    if (c.publishes)
        scalars[meterReadout] = (float) analyzer2107MeterLevel (*analyzer);
    c.setDisplayValue (frequencyShown, (float) analyzer->frequency);
}

/** Filter 3550 (kind 31): high-pass and low-pass sections combined by the function, on L and, once R has
    been patched, on R from the left channel's state; until then R repeats L. */
forcedinline void renderFilter3550 (ModuleContext& c) noexcept
{
    using namespace krohnHite3550Module;
    auto& module = c.module;
    const auto inL = c.readInput (left, 0.0f);
    const auto inR = c.readInput (right, inL);
    auto* pair = c.state.testEquipment.filter3550.get();
    if (module.bypassed || pair == nullptr)
    {
        c.finishSingleValue (inL);
        module.outputValue[rightOut] = inR;
        return;
    }
    if (c.isInputPatched (right))
        pair->enableStereo();
    const auto* p = module.values.data();
    const auto hp = c.readInput (highpassCv, 0.0f);
    const auto lp = c.readInput (lowpassCv, 0.0f);
    const auto outL = filter3550Tick (pair->left, inL, p, hp, lp);
    const auto outR = pair->stereo ? filter3550Tick (pair->right, inR, p, hp, lp) : outL;
    c.finishSingleValue (outL);
    module.outputValue[rightOut] = finiteOrZero (outR);
    if (module.displayRequested)
        module.peakRight = std::max (module.peakRight, std::abs (module.outputValue[rightOut]));
    auto& scalars = c.state.render.displayScalars;
    scalars[highpassReadout] = (float) pair->left.hpFrequency;
    scalars[lowpassReadout] = (float) pair->left.lpFrequency;
    c.setDisplayValue (highpassShown, (float) pair->left.hpFrequency);
    c.setDisplayValue (lowpassShown, (float) pair->left.lpFrequency);
}

/** Scope 2 (kind 32): Y passes to THRU unchanged, always; traces are captured only while the face is shown
    and the module is not bypassed. */
forcedinline void renderVintageScope (ModuleContext& c) noexcept
{
    using namespace vintageScopeModule;
    auto& module = c.module;
    const auto yIn = c.readStereoInput (y);
    writeOutputValue (module, through, yIn);
    if (module.displayRequested)
        module.peakLeft = std::max (module.peakLeft, std::abs (yIn.left));
    const bool triggerPatched = c.isInputPatched (trigger);
    c.state.render.displayScalars[triggerPatchedReadout] = triggerPatched ? 1.0f : 0.0f;
    auto* scope = c.state.testEquipment.scope.get();
    if (module.displayRequested && ! module.bypassed && scope != nullptr)
        vintageScopeTick (*scope, yIn.left, c.readInput (x, 0.0f), triggerPatched,
                          c.readInput (trigger, 0.0f) > 0.5f, module.values.data());
}

/** Noise Generator 1405 (kind 35): white or pink noise, or EXT pinked or plain, under the level servo.
    Bypassed, the external modes pass EXT. */
forcedinline void renderNoiseGenerator1405 (ModuleContext& c) noexcept
{
    using namespace bk1405Module;
    auto& module = c.module;
    const auto ext = c.readInput (external, 0.0f);
    auto* noise = c.state.testEquipment.noise1405.get();
    if (module.bypassed || noise == nullptr)
    {
        c.finishSingleValue (noiseGenerator1405PassesExternal (module.values[Param::mode]) ? ext : 0.0f);
        module.outputValue[generator] = module.outputValue[gainReduction] = 0.0f;
        return;
    }
    const auto frame = noiseGenerator1405Tick (*noise, ext, c.readInput (compressorIn, 0.0f),
                                               c.isInputPatched (compressorIn),
                                               c.readInput (stopIn, 0.0f) > 0.5f, module.values.data());
    c.finishSingleValue (frame.out);
    module.outputValue[generator] = finiteOrZero (frame.generator);
    module.outputValue[gainReduction] = finiteOrZero (frame.gainReduction);
    c.state.render.displayScalars[gainReductionReadout] = (float) noise->gainReductionDb;
}

/** Sine-Random 1024 (kind 36): a sine or a band of noise around the frequency, stepped down by the
    attenuator, under the level servo. */
forcedinline void renderSineRandom1024 (ModuleContext& c) noexcept
{
    using namespace bk1024Module;
    auto& module = c.module;
    auto* generator = c.state.testEquipment.sineRandom.get();
    if (module.bypassed || generator == nullptr)
    {
        module.outputValue[out] = module.outputValue[envelope] = 0.0f;
        return;
    }
    const auto frame = sineRandom1024Tick (*generator, c.readPitchInput (pitch), c.readInput (fm, 0.0f),
                                           c.readInput (reset, 0.0f) > 0.5f, c.readInput (compressorIn, 0.0f),
                                           c.isInputPatched (compressorIn), module.values.data());
    c.finishSingleValue (frame.out);
    module.outputValue[envelope] = finiteOrZero (frame.envelope);
    auto& scalars = c.state.render.displayScalars;
    scalars[frequencyReadout] = (float) generator->frequency;
    scalars[envelopeReadout] = module.outputValue[envelope];
    scalars[gainReductionReadout] = (float) generator->gainReductionDb;
    c.setDisplayValue (frequencyShown, (float) generator->frequency);
}

/** Wave Analyzer 3581A (kind 37): the band around the swept or tuned frequency, its tracking sine,
    envelope, sweep, cycle pulse and relay. Bypassed, BAND passes IN. */
forcedinline void renderWaveAnalyzer3581 (ModuleContext& c) noexcept
{
    using namespace hp3581aModule;
    auto& module = c.module;
    auto& o = module.outputValue;
    auto& scalars = c.state.render.displayScalars;
    const auto in = c.readInput (input, 0.0f);
    auto* analyzer = c.state.testEquipment.waveAnalyzer.get();
    if (module.bypassed || analyzer == nullptr)
    {
        c.finishSingleValue (in);
        for (const auto output : { track, envelope, sweep, cycle, relayOut })
            o[output] = 0.0f;
        for (const auto readout : { sweepPositionReadout, afcLockedReadout, sweepingReadout, afcOnReadout })
            scalars[readout] = 0.0f;
        return;
    }
    WaveAnalyzer3581Gates gates;
    gates.trigger = c.readInput (trigger, 0.0f) > 0.5f;
    gates.triggerPatched = c.isInputPatched (trigger);
    gates.reset = c.readInput (reset, 0.0f) > 0.5f;
    gates.afc = c.readInput (afcIn, 0.0f) > 0.5f;
    const auto frame = waveAnalyzer3581Tick (*analyzer, in, c.readPitchInput (pitch), c.readInput (fm, 0.0f),
                                             module.values.data(), gates);
    c.finishSingleValue (frame.band);
    o[track] = finiteOrZero (frame.track);
    o[envelope] = finiteOrZero (frame.envelope);
    o[sweep] = finiteOrZero (frame.sweep);
    o[cycle] = finiteOrZero (frame.cycle);
    o[relayOut] = finiteOrZero (frame.relay);
    scalars[frequencyReadout] = (float) analyzer->frequency;
    scalars[envelopeReadout] = o[envelope];
    scalars[sweepPositionReadout] = (float) analyzer->sweepPosition;
    scalars[afcLockedReadout] = analyzer->afcLocked ? 1.0f : 0.0f;
    scalars[sweepingReadout] = analyzer->sweeping ? 1.0f : 0.0f;
    scalars[afcOnReadout] = analyzer->afcOn ? 1.0f : 0.0f;
    c.setDisplayValue (frequencyShown, (float) analyzer->frequency);
}

/** Lock-In 124A (kind 39): the input through its tuned amplifier, multiplied by the internal or REF
    reference and detected into DC. Bypassed, MON passes IN. */
forcedinline void renderLockIn (ModuleContext& c) noexcept
{
    using namespace par124aModule;
    auto& module = c.module;
    auto& o = module.outputValue;
    auto& scalars = c.state.render.displayScalars;
    const auto in = c.readInput (input, 0.0f);
    auto* amplifier = c.state.testEquipment.lockIn.get();
    if (module.bypassed || amplifier == nullptr)
    {
        c.finishSingleValue (in);
        o[mix] = o[dc] = o[referenceOut] = 0.0f;
        scalars[overloadReadout] = scalars[lockedReadout] = 0.0f;
        return;
    }
    const auto frame =
        lockInAmplifierTick (*amplifier, in, c.readInput (reference, 0.0f), c.isInputPatched (reference),
                             c.readInput (freq, 0.0f), module.values.data());
    c.finishSingleValue (frame.monitor);
    o[mix] = finiteOrZero (frame.mix);
    o[dc] = finiteOrZero (frame.dc);
    o[referenceOut] = finiteOrZero (frame.reference);
    scalars[frequencyReadout] = (float) amplifier->frequency;
    scalars[dcReadout] = o[dc];
    scalars[overloadReadout] = amplifier->overload ? 1.0f : 0.0f;
    scalars[lockedReadout] = amplifier->locked ? 1.0f : 0.0f;
    c.setDisplayValue (frequencyShown, (float) amplifier->frequency);
}

/** Visualizer (kind 40): while its face is shown and it is not held, its inputs go to the slot's scope
    rings and, every capture period, into its own captures. Voice 0 alone captures. */
forcedinline void renderVisualizer (ModuleContext& c) noexcept
{
    using namespace visualizerModule;
    auto& module = c.module;
    auto* capture = c.state.testEquipment.visualizer.get();
    if (module.bypassed || capture == nullptr || module.values[hold] >= 0.5f || ! module.displayRequested
        || module.voiceIndex != 0 || c.pass.exchange == nullptr)
        return;
    capture->counter += 1.0;
    const bool captures = capture->counter >= capture->period;
    auto& rings = c.pass.exchange->scopeInputs[module.slot];
    for (int k = 0; k < channelCount; ++k)
    {
        const auto value = c.readInput (channelInput (k), 0.0f);
        if (((module.scopeChannelMask >> k) & 1u) != 0)
            rings[(size_t) k].push (value);
        if (captures)
            capture->rings[(size_t) (k * VisualizerCapture::ringLength + capture->position)] = value;
    }
    if (captures)
    {
        capture->position = (capture->position + 1) % VisualizerCapture::ringLength;
        capture->counter -= capture->period;
    }
}
} // namespace nodewharf
