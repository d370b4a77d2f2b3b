#pragma once

#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
/** Audio thread. The voice whose values the face of kind `k` shows, for the module whose voice-0 record is
    `first`: one line per kind with a choice of its own, naming its family's choice; the newest voice
    otherwise. */
int shownVoiceOf (Kind k, const GraphEngine& engine, const RuntimeModule& first) noexcept;

/** Audio thread, block end. What the slot of a module of kind `k` gets beyond what every kind publishes: one
    line per kind, in type-code order, naming its family's publisher, or one of the publishers kinds share
    until their family has its own. */
void publishKindSlot (Kind k, SlotPublisher& publisher) noexcept;
} // namespace nodewharf
