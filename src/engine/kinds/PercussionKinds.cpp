/*
 * Gives a drum voice its state, clears its trigger flags and picks the voice a face displays. The
 * choice reads the activity and the time since the trigger that rendering leaves in the voice.
 */
#include "engine/kinds/PercussionKinds.h"

#include "engine/runtime/ModuleRuntime.h"

namespace nodewharf
{
void setUpPercussionState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    state.percussion.voice = std::make_unique<PercussionState>();
    const auto seed = (uint32_t) module.moduleId * 3571u + (uint32_t) module.voiceIndex * 7919u;
    percussionPrepare (*state.percussion.voice, sampleRate, module.kind, seed);
}

void resetPercussionTriggers (GraphEngine::Runtime& state) noexcept
{
    if (state.percussion.voice != nullptr)
        clearPercussionTriggerFlags (*state.percussion.voice);
}

int percussionShownVoice (const GraphEngine& engine, const RuntimeModule& first) noexcept
{
    const auto newest = newestShownVoice (engine, first);
    if (first.voiceCount == 1)
        return newest;
    int chosen = newest;
    const PercussionState* best = nullptr;
    // Walking from the newest voice keeps it on a tie.
    for (int step = 0; step < first.voiceCount; ++step)
    {
        // Wraps round the voices: with three voices and newest 2, the order is 2, 0, 1.
        const auto v = (newest + step) % first.voiceCount;
        const auto& record = engine.getCurrentGraph()->entries[(size_t) (first.firstRecordIndex + v)];
        const auto* state =
            record.processingState != nullptr ? record.processingState->percussion.voice.get() : nullptr;
        if (state == nullptr || percussionVoiceActivity (*state) == percussionActivity::silent)
            continue;
        // The strict comparison lets the earlier candidate win when two voices were hit at the
        // same time. If no voice sounds, best stays null and chosen remains the newest.
        if (best == nullptr || state->timeSinceTrigger < best->timeSinceTrigger)
        {
            best = state;
            chosen = v;
        }
    }
    return chosen;
}
} // namespace nodewharf
