#include "engine/kinds/DelayKinds.h"
#include "engine/kinds/FilterKinds.h"
#include "engine/kinds/ModulatorKinds.h"
#include "engine/kinds/PercussionKinds.h"
#include "engine/runtime/ModuleRuntime.h"

namespace nodewharf
{
void GraphEngine::Runtime::resetDspState() noexcept
{
    render.noteFlags = {};
    // clang-format off
    switch (kind)
    {
        case kind::kick:                resetPercussionTriggers (*this); break;
        case kind::snare:               resetPercussionTriggers (*this); break;
        case kind::tinware:             resetPercussionTriggers (*this); break;
        case kind::clapper:             resetPercussionTriggers (*this); break;
        case kind::feedbackDelay:       resetFeedbackDelay (*this); break;
        case kind::digitalDelay:        resetDigitalDelay (*this); break;
        case kind::allPassFilter:       resetAllPassFilter (*this); break;
        default:                        break;
    }
    // clang-format on
}

void GraphEngine::Runtime::silenceVoice() noexcept
{
    resetDspState();
    // clang-format off
    switch (kind)
    {
        case kind::adsr:                silenceAdsr (*this); break;
        case kind::ahd:                 silenceDahd (*this); break;
        default:                        break;
    }
    // clang-format on
}
} // namespace nodewharf
