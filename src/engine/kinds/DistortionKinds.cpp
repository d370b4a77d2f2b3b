/*
 * Creates the distortions' kernel states, derives their settings and hands them over at block
 * start. The compile step makes a state only for a module that is not bypassed, so a null pointer
 * is what tells the render arms to pass their input and the block pushes to do nothing. The
 * waveshaper's level travels from the rate set-up through the record to the ramp in its state.
 */
#include "engine/kinds/DistortionKinds.h"

#include "catalogue/entries/EffectIndexes.h"
#include "dsp/DecibelGain.h"
#include "engine/runtime/ModuleRuntime.h"

#include <cmath>

namespace nodewharf
{
void setUpWaveshaperState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    auto& fields = state.distortion;
    fields.waveshaper = std::make_unique<WaveshaperState>();
    waveshaperPrepare (*fields.waveshaper, sampleRate);
    // Clears the pushed flag too, so the first block starts at its gain instead of gliding up to
    // it.
    fields.outputGain.prepare (sampleRate);
}

void setUpDecimatorState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.distortion.decimator = std::make_unique<DecimatorState>();
    decimatorPrepare (*state.distortion.decimator, sampleRate);
}

void setUpDiodeState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    using namespace diodeModule;
    if (module.bypassed)
        return;
    // The first block switches to the engine's render quality; until then the default one.
    state.distortion.diode = std::make_unique<DiodeState>();
    diodePrepare (*state.distortion.diode, sampleRate, juce::roundToInt (module.values[diodeType]),
                  module.values[cutoff], 1);
}

// Neither the rate nor the tempo enters these settings, so both parameters stay unnamed.
void updateWaveshaperForSampleRate (RuntimeModule& module, double, double) noexcept
{
    using namespace waveshaperModule;
    const auto& v = module.values;
    module.outputGain = gainAboveFloor (v[level]);
    // Drive and fold are stored without their CVs; the render arms add those to a copy and clamp
    // the sum.
    module.distortion.waveshaperSettings = { v[drive], v[fold], v[tone], v[mix], v[asymmetric] > 0.5f };
}

void prepareWaveshaperBlock (RuntimeModule& module) noexcept
{
    // The kernel pointer stands for the ramp as well, since both are prepared together.
    if (module.processingState != nullptr && module.processingState->distortion.waveshaper != nullptr)
        module.processingState->distortion.outputGain.push (module.outputGain);
}

void prepareDiodeBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept
{
    using namespace diodeModule;
    if (module.processingState == nullptr || module.processingState->distortion.diode == nullptr)
        return;
    Diode::switchSettings (*module.processingState->distortion.diode, pass.state.renderQuality,
                           juce::roundToInt (module.values[diodeType]), module.values[cutoff],
                           module.displayRequested);
}

void publishDiodeSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    publishDisplayScalars (p);
    publishStandardWords (p);
    auto* diode = p.state->distortion.diode.get();
    // The decay follows the block's duration, so the meter falls at the same speed for every block
    // size: 480 samples at 48 kHz last 0.01 s and give about 0.946, the same as two blocks of 240.
    const auto decay = (float) std::exp (-((double) p.pass.blockLength / p.pass.sampleRate) / 0.18);
    // The slot holds a gain, where 1 means no reduction: a meter level of 0.3 is published as 0.7,
    // and a diode without a state as 1.
    p.slot.reductionValue = diode != nullptr ? 1.0f - Diode::meterLevel (*diode, decay) : 1.0f;
}
} // namespace nodewharf
