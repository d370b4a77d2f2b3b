#pragma once

#include <cstdint>

namespace nodewharf
{
/** The patch's latency-compensation status: 520 bytes, written by the latency plan of the compile step and
    copied whole to the display exchange and the Host module's status line. */
struct CompensationStatus
{
    /** Rack latency in samples. */
    int32_t latency = 0;
    /** 0 normal, 1 compensation off, 2 a module with latency inside a feedback loop, 3 delay limit, 4 memory
        limit. */
    int32_t state = 0;
    /** State 2: ids of the modules that hold latency inside a feedback loop, in module order; the rest 0. */
    int32_t feedbackModuleIds[128] {};
};
} // namespace nodewharf
