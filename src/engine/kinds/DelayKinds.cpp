/*
 * Builds the delay effects' processing states and keeps the tap echo's settings up to date. A
 * bypassed module's state pointer stays null, which the render arms answer by passing the input
 * through, or with silence for the feedback delay. Tap echo settings come in two steps: the rate
 * set-up copies the knobs into the record, then each block start either fixes time and tail for
 * the block or leaves them to the render arm, sample by sample.
 */
#include "engine/kinds/DelayKinds.h"

#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "dsp/DecibelGain.h"
#include "dsp/Rounding.h"
#include "engine/graph/EngineRoutines.h"
#include "engine/kinds/OutputPairs.h"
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
    // Voice and module id go into one number, so the voices of a module differ: voice 2 of module
    // 3 adds 2 + 3 * 31 = 95 to the constant.
    tapeEchoInit (*echo, sampleRate,
                  (uint64_t) module.voiceIndex + (uint64_t) module.moduleId * 31u + 0x54415045u,
                  state.faultsInMemory);
}

void setUpTapEchoState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    auto& fields = state.delays;
    fields.tapEcho = std::make_unique<TapEchoState>();
    tapEchoPrepare (*fields.tapEcho, sampleRate, module.delays.tapEchoSettings);
    // The gain is prepared only beside an echo; without one, neither the block start nor the
    // render arm gets as far as using it.
    fields.outputGain.prepare (sampleRate);
}

void setUpBbdEchoState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (! module.bypassed)
        state.delays.bbdEcho = std::make_unique<BbdEchoState> (sampleRate);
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

// Only the position and the fill count go back to 0. The stored samples stay where they are, so
// the cost doesn't grow with the length of the history.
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
    // Kept in the record until prepareTapEchoBlock pushes it to the voice's output gain.
    module.outputGain = gainAboveFloor (v[level]);
    auto& t = module.delays.tapEchoSettings;
    t.time = tapEchoTimeSeconds (v, bpm, 0.0f);
    t.tail = v[tail];
    t.tone = v[tone];
    t.mix = v[mix];
    t.count = roundedValue (v[length]);
    t.pingPong = v[routing] > 0.5f ? 1 : 0;
    t.pendulum = v[repeat] > 0.5f ? 1 : 0;
    for (int i = 0; i < tapCount; ++i)
    {
        t.levels[(size_t) i] = v[(size_t) tapParam (i)];
        t.panFlip[(size_t) i] = v[(size_t) panFlipParam (i)] > 0.5f ? 1 : 0;
    }
}

void prepareTapEchoBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept
{
    using namespace tapEchoModule;
    auto* state = module.processingState.get();
    if (state == nullptr || state->delays.tapEcho == nullptr)
        return;
    const auto& v = module.values;
    const bool timePatched = hasCables (module, timeCv);
    auto& t = module.delays.tapEchoSettings;
    // A patched TIME gets the echo time at a CV of 0 as its base, worked out once per block; an
    // unpatched one gets 0.
    t.timeBase = timePatched ? tapEchoTimeSeconds (v, module.tempo, 0.0f) : 0.0f;
    TapEcho::beginBlock (*state->delays.tapEcho, module.displayRequested, pass.transport.offline);
    auto& blockConst = module.delays.tapEchoBlockConst;
    // One cable at TAIL is enough to make this false, and the render arm then works out both time
    // and tail on every sample. If it stayed true, the arm would never apply the CV.
    blockConst = module.morphCount == 0 && ! timePatched && ! hasCables (module, tailCv);
    if (blockConst)
    {
        t.time = tapEchoTimeSeconds (v, module.tempo, 0.0f);
        t.tail = v[tail];
    }
    state->delays.outputGain.push (module.outputGain);
}

// The echo objects stay with their modules; bypassed tap echoes have none and are skipped.
void releaseTapEchoes (CompiledGraph* graph)
{
    if (graph == nullptr)
        return;
    for (auto& module : graph->entries)
        if (module.kind == kind::tapEcho && module.processingState != nullptr
            && module.processingState->delays.tapEcho != nullptr)
            tapEchoRelease (*module.processingState->delays.tapEcho);
}

// Only L and R count, because the history holds what arrived there. A changed cable at TIME or
// LEVEL affects how it is read back, not what it holds.
bool feedbackDelayKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept
{
    using namespace feedbackDelayModule;
    return CableList::sameTopology (old.inputs[left], module.inputs[left])
           && CableList::sameTopology (old.inputs[right], module.inputs[right]);
}
} // namespace nodewharf
