/*
 * Joins each Host's plug-in status and latency line into one text and compares it with the text
 * last kept under the module's id.
 */
#include "canvas/display/HostStatusTexts.h"

#include "engine/graph/EngineDisplayExchange.h"
#include "faces/HostFace.h"
#include "hosting/HostedPlugin.h"

namespace nodewharf
{
std::vector<int32_t> HostStatusTexts::update (const std::vector<ModuleRecord>& modules,
                                              const CompensationStatus& status, double sampleRate,
                                              bool compensationOn)
{
    std::vector<int32_t> changed;
    for (const auto& module : modules)
    {
        if (module.kind != kind::host)
            continue;
        const auto text =
            (module.hostedPlugin != nullptr ? module.hostedPlugin->getStatusText() : juce::String()) + "\n"
            + formatHostLatencyStatus (module, status, sampleRate, compensationOn).text;
        // A Host seen for the first time gets an empty entry here. The text holds at least the
        // line break, so that Host is reported as changed.
        auto& last = shown[module.id];
        if (text != last)
        {
            last = text;
            changed.push_back (module.id);
        }
    }
    return changed;
}
} // namespace nodewharf
