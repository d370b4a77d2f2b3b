#pragma once

#include "document/Patch.h"

namespace nodewharf
{
// Small rules that the compile step, the renderer and the per-block pushes share, so that every user names
// the same one.

/** Any thread. The tap echo's time in seconds from its 96 values, the tempo in beats per minute and a
    modulation m: synced (value 24 above 0.5) the period of division value 25 moved by m, within
    0.02..32 s; free the time value 0 x 2^(2m, within -8..8), within 0.02..4 s. */
float tapEchoTimeSeconds (const ParameterValues& values, double tempo, float modulation) noexcept;

/** Any thread. Per module position: for a Host module that is not bypassed and whose plug-in has a
    published instance, its buffer size plus the latency the instance reports; 0 for every other position. */
std::array<int32_t, maxModules> buildLatencyTable (const Patch& patch);
} // namespace nodewharf
