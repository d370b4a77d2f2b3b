#pragma once

#include "dsp/GeigerCounter.h"

#include <memory>

namespace nodewharf
{
/** What a test-instrument voice keeps in its processing state (`GraphEngine::Runtime::testEquipment`). */
struct TestEquipmentStateFields
{
    /** Geiger counter (kind 57): made with every state, so its streams restart only with a new one. */
    std::unique_ptr<GeigerCounter> geiger;
};
} // namespace nodewharf
