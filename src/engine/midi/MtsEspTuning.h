#pragma once

#include "engine/graph/GraphEngine.h"

namespace nodewharf
{
/** Any thread. The engine's tuning-source calls, forwarding to this build's MTS-ESP client layer
    (`getMtsEspClientOps`). What the processor hands to the engine it constructs. */
GraphEngine::TuningClientOps mtsEspTuningClientOps() noexcept;
} // namespace nodewharf
