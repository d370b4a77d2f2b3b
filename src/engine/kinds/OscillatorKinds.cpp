/*
 * Prepares what oscillator and noise voices need before they render. The apply functions copy
 * cable masks, and for the wavetable oscillator an increment cache, into the module record, while
 * the set-up functions fill the processing state of one voice. The complex oscillator is split
 * between both: its settings live in the record and its kernel in the state.
 */
#include "engine/kinds/OscillatorKinds.h"

#include "catalogue/entries/SourceIndexes.h"
#include "engine/runtime/ModuleRuntime.h"

#include <cmath>

namespace nodewharf
{
namespace
{
/** A voice's own xorshift start: the module id and voice index mixed, never 0. */
uint32_t noiseSeed (const RuntimeModule& module)
{
    // An xorshift generator that holds 0 stays at 0, so a mix that cancels out falls back to the
    // constant. Module id 0 with voice 0 gives 0x12345678 itself.
    const auto seed = 0x12345678u ^ (uint32_t) module.moduleId ^ ((uint32_t) module.voiceIndex * 0x9E3779B9u);
    return seed != 0 ? seed : 0x12345678u;
}
} // namespace

void applyOscillatorSettings (RuntimeModule& module, const KindSetup& setup)
{
    module.patchedInputMask = setup.patchedInputMask();
}

void applySimpleOscillatorSettings (RuntimeModule& module, const KindSetup& setup)
{
    module.patchedInputMask = setup.patchedInputMask();
    module.oscillators.patchedOutputMask = (int32_t) setup.usedOutputs;
}

void applyComplexOscillatorSettings (RuntimeModule& module, const KindSetup& setup)
{
    module.patchedInputMask = setup.patchedInputMask();
    module.oscillators.patchedOutputMask = (int32_t) setup.usedOutputs;
}

void applyWavetableOscillatorSettings (RuntimeModule& module, const KindSetup& setup)
{
    using namespace wavetableOscillatorModule;
    module.patchedInputMask = setup.patchedInputMask();
    if (module.wavetable != nullptr)
        wavetableOscillatorPrepare (module.oscillators.wavetableOscillator, *module.wavetable,
                                    setup.sampleRate, setup.record.values.data(),
                                    setup.isPatched (pitch) || setup.isPatched (fm));
}

void setUpNoiseState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    auto& noise = state.oscillators.noise;
    noise.generator = noiseSeed (module);
    noise.pink.prepare (sampleRate);
    // The gain depends on the leak, so the leak comes first. At 48000 Hz the leak is about 0.9974
    // and the gain about 0.036, which holds brown at half the RMS level of the white input
    // whatever the rate.
    noise.leak = (float) std::exp (-juce::MathConstants<double>::twoPi * 20.0 / sampleRate);
    noise.gain = 0.5f * std::sqrt (1.0f - noise.leak * noise.leak);
    noise.brown = 0.0f;
}

void setUpComplexOscillatorState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    auto& voice = state.oscillators.complexOscillator;
    voice = std::make_unique<ComplexOscillatorVoice>();
    complexOscillatorPrepare (voice->core, sampleRate);
}

void updateComplexOscillatorForSampleRate (RuntimeModule& module, double, double) noexcept
{
    module.oscillators.complexOscSettings = ComplexOscillator::settingsFromModule (module.values.data());
}

void publishOscillatorSlot (SlotPublisher& p) noexcept
{
    publishStandardWords (p);
    publishDisplayPhase (p);
}
} // namespace nodewharf
