#pragma once

#include "dsp/GeigerCounter.h"
#include "dsp/PinSequencer.h"

#include <memory>

namespace nodewharf
{
/** What a test-instrument voice keeps in its processing state (`GraphEngine::Runtime::testEquipment`). */
struct TestEquipmentStateFields
{
    /** Geiger counter (kind 57): made with every state, so its streams restart only with a new one. */
    std::unique_ptr<GeigerCounter> geiger;
    /** Pin sequencer (kind 56): made with every state; its lanes' timing comes with each tempo hand-over. */
    std::unique_ptr<PinSequencerState> pinSequencer;
};
} // namespace nodewharf
