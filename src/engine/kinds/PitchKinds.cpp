/*
 * Makes the kernel states that the pitch effects and the resonator play through, and turns module
 * values into the resonator's settings. A set-up function returns early for a bypassed module and
 * leaves its pointer as it was, so the pitch shifter's reset tests the pointer first. The quality
 * mode links the pitch shifter's functions: the keep test, the set-up and the latency all read it
 * through the same conversion, and every mode but live draws on a cached frame set-up.
 */
#include "engine/kinds/PitchKinds.h"

#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "dsp/DecibelGain.h"
#include "dsp/KindConversions.h"
#include "dsp/Rounding.h"
#include "engine/runtime/ModuleRuntime.h"

#include <mutex>

namespace nodewharf
{
namespace
{
/** The frame set-up of a spectral mode at `sampleRate`, built once and shared by every shifter that plays
    that mode at that rate; it is read-only once built, so engines on other threads may share it too. Kept
    only while some shifter holds it. */
std::shared_ptr<const QualityPitchShifter::Setup> sharedQualitySetup (double sampleRate, uint32_t mode)
{
    static std::mutex lock;
    // Slot 1 serves the balanced mode, slot 0 whatever else is asked for. A slot remembers one
    // rate: after 48000, a call for 96000 replaces the entry, while shifters still holding the
    // 48000 set-up keep it alive.
    static std::weak_ptr<const QualityPitchShifter::Setup> slots[2];
    const std::lock_guard<std::mutex> guard (lock);
    auto& slot = slots[mode == pitchShifterMode::balanced ? 1 : 0];
    auto setup = slot.lock();
    if (setup == nullptr || setup->sampleRate != sampleRate)
    {
        setup = std::make_shared<const QualityPitchShifter::Setup> (sampleRate, mode);
        slot = setup;
    }
    return setup;
}
} // namespace

void updateResonatorForSampleRate (RuntimeModule& module, double, double) noexcept
{
    using namespace resonatorModule;
    const auto& v = module.values;
    module.outputGain = gainAboveFloor (v[level]);
    // Filled by position, so the order must follow the fields of ResonatorSettings.
    module.pitch.resonatorSettings = {
        roundedValue (v[material]), v[size],         v[density], v[brightness], v[mix], true,
        v[transient] > 0.5f,        v[chorus] > 0.5f
    };
}

bool pitchShifterKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept
{
    // Compares converted modes, so a value that moves but converts to the same mode keeps the
    // state.
    return qualityModeFromParam (old.targetValues[pitchShifterModule::mode])
           == qualityModeFromParam (module.targetValues[pitchShifterModule::mode]);
}

void setUpResonatorState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.pitch.resonator = std::make_unique<ResonatorState>();
    resonatorPrepare (*state.pitch.resonator, sampleRate);
}

void setUpFrequencyShifterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.pitch.frequencyShifter = std::make_unique<FrequencyShifterState>();
    frequencyShifterPrepare (*state.pitch.frequencyShifter, sampleRate);
}

void setUpPitchShifterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    const auto mode = (uint32_t) qualityModeFromParam (module.targetValues[pitchShifterModule::mode]);
    // The live mode has no frame set-up and hands over a null pointer.
    auto setup = mode == pitchShifterMode::live ? nullptr : sharedQualitySetup (sampleRate, mode);
    state.pitch.pitchShifter = std::make_unique<PitchShifterState>();
    pitchShifterPrepare (*state.pitch.pitchShifter, sampleRate, mode, std::move (setup));
}

void setUpPitchRelayState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    // The odd multiplier gives each voice of a module its own seed, and unsigned arithmetic lets
    // the product wrap. Voice 0 of module 5 gets 0x794B98E6.
    const auto seed = ((uint32_t) module.voiceIndex * 0x9E3779B9u) ^ (uint32_t) module.moduleId ^ 0x794B98E3u;
    state.pitch.pitchRelay = std::make_unique<PitchRelayState>();
    pitchRelayPrepare (*state.pitch.pitchRelay, sampleRate, seed);
}

void resetPitchShifter (GraphEngine::Runtime& state) noexcept
{
    if (auto* shifter = state.pitch.pitchShifter.get())
        pitchShifterReset (*shifter);
}

int32_t pitchShifterModuleLatency (const ModuleRecord& record, double sampleRate) noexcept
{
    if (record.bypassed)
        return 0;
    return pitchShifterLatency (sampleRate, qualityModeFromParam (record.values[pitchShifterModule::mode]));
}
} // namespace nodewharf
