/*
 * Builds the test instruments' kernels in a processing state, hands the pin sequencer its tempo
 * and the visualizer its capture period, and copies captures and traces into the display slots.
 * Set-up allocates a kernel and then prepares it at the sample rate; the visualizer's rings need
 * no preparing. Eight of the instruments get no kernel while the module is bypassed, so a null
 * pointer is a normal state, and the tempo, block and display functions test for it before they
 * read. The state's `testEquipment` pointers are what links set-up to those later calls.
 */
#include "engine/kinds/TestEquipmentKinds.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "engine/kinds/OutputPairs.h"
#include "engine/runtime/ModuleRuntime.h"

#include <algorithm>

namespace nodewharf
{
void setUpPinSequencerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    state.testEquipment.pinSequencer = std::make_unique<PinSequencerState>();
    // The arithmetic is unsigned, so a large id wraps round instead of overflowing. Module 2 gives
    // 8060 for voice 0 and 8060 + 7919 = 15979 for voice 1, so the voices of one module start from
    // different seeds.
    const auto seed = (uint32_t) module.moduleId * 4030u + (uint32_t) module.voiceIndex * 7919u;
    pinSequencerPrepare (*state.testEquipment.pinSequencer, sampleRate, seed);
}

void setPinSequencerTempo (RuntimeModule& module, double bpm) noexcept
{
    if (module.processingState != nullptr && module.processingState->testEquipment.pinSequencer != nullptr)
        module.processingState->testEquipment.pinSequencer->setTempo (module.values.data(), bpm);
}

void setUpGeigerCounterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    // The module id stays out of the seed: the first voices of two counters tick alike.
    state.testEquipment.geiger = std::make_unique<GeigerCounter>();
    geigerCounterPrepare (*state.testEquipment.geiger, sampleRate, module.voiceIndex);
}

void setUpTrioGeneratorState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    // The pointer left null here makes the span arm decline the module; a module leaving bypass
    // has no kernel until set-up runs again.
    if (module.bypassed)
        return;
    state.testEquipment.trio = std::make_unique<TrioGeneratorState>();
    trioGeneratorPrepare (*state.testEquipment.trio, sampleRate);
}

void setUpAnalyzer2107State (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.testEquipment.analyzer = std::make_unique<Analyzer2107State>();
    analyzer2107Prepare (*state.testEquipment.analyzer, sampleRate);
}

void setUpFilter3550State (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.testEquipment.filter3550 = std::make_unique<Filter3550Pair>();
    filter3550PairPrepare (*state.testEquipment.filter3550, sampleRate);
}

void setUpVintageScopeState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.testEquipment.scope = std::make_unique<VintageScopeState>();
    vintageScopePrepare (*state.testEquipment.scope, sampleRate);
}

void setUpNoiseGenerator1405State (GraphEngine::Runtime& state, const RuntimeModule& module,
                                   double sampleRate)
{
    if (module.bypassed)
        return;
    state.testEquipment.noise1405 = std::make_unique<NoiseGenerator1405State>();
    const auto seed = (uint32_t) module.moduleId * 1405u + (uint32_t) module.voiceIndex * 7919u;
    noiseGenerator1405Prepare (*state.testEquipment.noise1405, sampleRate, seed);
}

void setUpSineRandom1024State (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.testEquipment.sineRandom = std::make_unique<SineRandom1024State>();
    const auto seed = (uint32_t) module.moduleId * 1024u + (uint32_t) module.voiceIndex * 7919u;
    sineRandom1024Prepare (*state.testEquipment.sineRandom, sampleRate, seed);
}

void setUpWaveAnalyzer3581State (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.testEquipment.waveAnalyzer = std::make_unique<WaveAnalyzer3581State>();
    waveAnalyzer3581Prepare (*state.testEquipment.waveAnalyzer, sampleRate);
}

void setUpLockInState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.testEquipment.lockIn = std::make_unique<LockIn124State>();
    lockInAmplifierPrepare (*state.testEquipment.lockIn, sampleRate);
}

void setUpVisualizerState (GraphEngine::Runtime& state, const RuntimeModule&, double)
{
    // There is no bypass test here, and the default period of 1 stands until
    // prepareVisualizerBlock works out the real one.
    state.testEquipment.visualizer = std::make_unique<VisualizerCapture>();
}

void prepareVisualizerBlock (RuntimeModule& module, double sampleRate) noexcept
{
    auto* capture =
        module.processingState != nullptr ? module.processingState->testEquipment.visualizer.get() : nullptr;
    if (capture == nullptr)
        return;
    using namespace visualizerModule;
    const auto& v = module.values;
    // The span is in milliseconds. At 48000 Hz a span of 1000 is 48000 samples, so a capture falls
    // about every 378 samples (48000 / 127), or every 505 (48000 / 95) with mode below 0.5. A span
    // of 1 would give about 0.38, which is raised to 1 because captures cannot come closer than
    // one sample.
    const auto period =
        std::max (1.0, (double) v[span] * 0.001 * sampleRate / (v[mode] < 0.5f ? 95.0 : 127.0));
    // An exact comparison is enough, since the same settings and rate give the same double.
    // Without it the count would restart every block, and a period longer than a block would never
    // be reached. The rings and their position are kept.
    if (period != capture->period)
    {
        capture->period = period;
        capture->counter = 0.0;
    }
}

void publishVisualizerSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    publishStandardWords (p);
    // This is set while bypassed too, so the face then gets a valid trace of zeros.
    p.slot.scopeValid = 1;
    // Voice 0 captures (its state writes the scope-input rings too), whichever voice the face shows.
    const auto* voiceState = p.voice (0).processingState.get();
    const auto* capture = voiceState != nullptr ? voiceState->testEquipment.visualizer.get() : nullptr;
    constexpr auto length = VisualizerCapture::ringLength;
    // `position` is the next slot to be overwritten and so holds the oldest value. With position
    // 5, i = 0 reads slot 5, i = 122 reads slot 127, i = 123 wraps to slot 0 and i = 127 reads
    // slot 4, the newest.
    for (int ring = 0; ring < VisualizerCapture::ringCount; ++ring)
        for (int i = 0; i < length; ++i)
            p.slot.traces[ring * length + i] =
                capture != nullptr && ! p.first.bypassed
                    ? capture->rings[(size_t) (ring * length + (capture->position + i) % length)]
                    : 0.0f;
}

void publishVintageScopeSlot (SlotPublisher& p) noexcept
{
    publishScalarSlot (p);
    // The scalars have already gone out at this point, so they are published without a face; the
    // trace needs one.
    if (! p.facePublished())
        return;
    const auto* scope = p.state->testEquipment.scope.get();
    // A scope set up while bypassed has no kernel, and a new one has no trace yet. Both give
    // scopeValid 0 and leave the slot's trace values as they were.
    const bool complete = scope != nullptr && scope->hasTrace;
    p.slot.scopeValid = complete ? 1 : 0;
    if (! complete)
        return;
    constexpr auto points = VintageScopeState::tracePoints;
    for (int i = 0; i < points; ++i)
    {
        p.slot.traces[i] = scope->traceX[(size_t) i];
        p.slot.traces[points + i] = scope->traceY[(size_t) i];
    }
}

uint64_t vintageScopePairs (const RuntimeModule&, uint64_t paired) noexcept
{
    // An input mask is tested and an output mask returned: without the Y bit the result is 0,
    // whatever other inputs are paired.
    return hasBit (paired, vintageScopeModule::y) ? bitOf (vintageScopeModule::through) : 0;
}

bool visualizerKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept
{
    return RuntimeModule::sameInputTopology (old, module);
}
} // namespace nodewharf
