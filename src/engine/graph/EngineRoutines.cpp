/*
 * Turns a tap echo's values into a time in seconds and a patch's Host modules into a latency table
 * indexed by position.
 */
#include "engine/graph/EngineRoutines.h"

#include "catalogue/entries/TapEchoIndexes.h"
#include "dsp/ClockRatios.h"
#include "hosting/HostedPlugin.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
float tapEchoTimeSeconds (const ParameterValues& values, double tempo, float modulation) noexcept
{
    if (values[tapEchoModule::sync] > 0.5f)
    {
        const auto period = syncedPeriodSeconds (tempo, values[tapEchoModule::division], modulation);
        return (float) std::clamp (period, 0.02, 32.0);
    }
    // A modulation of 0.5 gives one octave, so a time of 0.5 s becomes 1 s.
    const auto octaves = std::clamp (2.0f * modulation, -8.0f, 8.0f);
    return std::clamp (values[tapEchoModule::time] * std::exp2 (octaves), 0.02f, 4.0f);
}

std::array<int32_t, maxModules> buildLatencyTable (const Patch& patch)
{
    std::array<int32_t, maxModules> table {};
    // Positions from maxModules up have no slot in the table and are left out.
    for (size_t i = 0; i < patch.modules.size() && i < (size_t) maxModules; ++i)
    {
        const auto& module = patch.modules[i];
        if (module.kind != kind::host || module.bypassed || module.hostedPlugin == nullptr)
            continue;

        if (module.hostedPlugin->isInstancePublished())
            table[i] = module.hostBufferSize + module.hostedPlugin->getLatencySamples();
    }
    return table;
}
} // namespace nodewharf
