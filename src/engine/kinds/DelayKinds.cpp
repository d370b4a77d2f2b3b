#include "engine/kinds/DelayKinds.h"

#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "dsp/DecibelGain.h"
#include "dsp/Rounding.h"
#include "engine/graph/EngineRoutines.h"
#include "engine/runtime/ModuleRuntime.h"

namespace nodewharf
{
void setUpTapeEchoState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    // Without memory for the tape the state passes its input through.
    auto& echo = state.delays.tapeEcho;
    echo = std::make_unique<TapeEchoState>();
    tapeEchoInit (*echo, sampleRate,
                  (uint64_t) module.voiceIndex + (uint64_t) module.moduleId * 31u + 0x54415045u);
}

void setUpFeedbackDelayState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    // Only its cables into L and R give the delay something to remember.
    const bool left = ! module.inputs[feedbackDelayModule::left].cables.empty();
    const bool right = ! module.inputs[feedbackDelayModule::right].cables.empty();
    if (! module.bypassed && (left || right))
        state.delays.feedbackDelay =
            std::make_unique<FeedbackDelayState> (sampleRate, module.values.data(), left, right);
}

void setUpDigitalDelayState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (! module.bypassed)
        state.delays.digitalDelay = std::make_unique<DigitalDelayState> (sampleRate);
}

void resetFeedbackDelay (GraphEngine::Runtime& state) noexcept
{
    if (auto* delay = state.delays.feedbackDelay.get())
        delay->writePos = delay->filled = 0;
}

void resetDigitalDelay (GraphEngine::Runtime& state) noexcept
{
    if (auto* delay = state.delays.digitalDelay.get())
        delay->head.line.writePos = delay->head.line.filled = 0;
}

void updateTapEchoForSampleRate (RuntimeModule& module, double, double bpm) noexcept
{
    using namespace tapEchoModule;
    const auto& v = module.values;
    module.outputGain = gainAboveFloor (v[level]);
    auto& t = module.delays.tapEchoSettings;
    t.time = tapEchoTimeSeconds (v, bpm, 0.0f);
    t.tail = v[tail];
    t.tone = v[tone];
    t.mix = v[mix];
    t.taps = roundedValue (v[length]);
    t.pingPong = v[routing] > 0.5f;
    t.pendulum = v[repeat] > 0.5f;
    for (int i = 0; i < tapCount; ++i)
    {
        t.tapLevels[(size_t) i] = v[(size_t) tapParam (i)];
        t.tapPanInverted[(size_t) i] = v[(size_t) panFlipParam (i)] > 0.5f;
    }
}

bool feedbackDelayKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept
{
    using namespace feedbackDelayModule;
    return CableList::sameTopology (old.inputs[left], module.inputs[left])
           && CableList::sameTopology (old.inputs[right], module.inputs[right]);
}
} // namespace nodewharf
