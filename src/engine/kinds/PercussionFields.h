#pragma once

#include "dsp/PercussionVoice.h"

#include <memory>

namespace nodewharf
{
/** What a percussion voice keeps in its processing state (`GraphEngine::Runtime::percussion`). */
struct PercussionStateFields
{
    /** Kick, snare, tinware and clapper (kinds 45, 46, 47, 63): the drum voice, made with every state. */
    std::unique_ptr<PercussionState> voice;
};
} // namespace nodewharf
