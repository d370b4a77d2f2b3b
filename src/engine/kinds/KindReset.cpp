/*
 * Brings one voice's processing state back to rest, in two strengths. `silenceVoice` runs
 * `resetDspState` first and then adds a step for the envelopes and the sample and grain players,
 * so one call covers both. `resetDspState` alone does no more for those four kinds than clear
 * their note flags.
 */
#include "engine/kinds/DelayKinds.h"
#include "engine/kinds/FilterKinds.h"
#include "engine/kinds/ModulatorKinds.h"
#include "engine/kinds/PercussionKinds.h"
#include "engine/kinds/PitchKinds.h"
#include "engine/kinds/ReverbKinds.h"
#include "engine/kinds/SampleKinds.h"
#include "engine/runtime/ModuleRuntime.h"

namespace nodewharf
{
void GraphEngine::Runtime::resetDspState() noexcept
{
    // Cleared ahead of the switch, so it also happens for kinds that have no line below.
    render.noteFlags = {};
    // clang-format off
    switch (kind)
    {
        case kind::kick:                resetPercussionTriggers (*this); break;
        case kind::snare:               resetPercussionTriggers (*this); break;
        case kind::tinware:             resetPercussionTriggers (*this); break;
        case kind::clapper:             resetPercussionTriggers (*this); break;
        case kind::feedbackDelay:       resetFeedbackDelay (*this); break;
        case kind::pitchShifter:        resetPitchShifter (*this); break;
        case kind::digitalDelay:        resetDigitalDelay (*this); break;
        case kind::allPassFilter:       resetAllPassFilter (*this); break;
        case kind::granularFx:          resetGranularFx (*this); break;
        case kind::hallReverb:          resetHallReverb (*this); break;
        default:                        break;
    }
    // clang-format on
}

void GraphEngine::Runtime::silenceVoice() noexcept
{
    // An `adsr` voice has no line in `resetDspState`, so that call clears its note flags and
    // `silenceAdsr` below does the rest.
    resetDspState();
    // clang-format off
    switch (kind)
    {
        case kind::adsr:                silenceAdsr (*this); break;
        case kind::samplePlayer:        silenceSamplePlayer (*this); break;
        case kind::ahd:                 silenceDahd (*this); break;
        case kind::granularOscillator:  silenceGranularOscillator (*this); break;
        default:                        break;
    }
    // clang-format on
}
} // namespace nodewharf
