#pragma once

#include "document/ModuleRecord.h"

#include <map>
#include <vector>

namespace nodewharf
{
struct CompensationStatus;

/** What each Host module last showed of its plug-in's status and its latency line, so that the canvas
    repaints a Host only when that changed. Message thread. */
class HostStatusTexts
{
public:
    /** The ids of the Host modules among `modules` whose status or latency line differs from what they
        showed; remembers the new texts. */
    std::vector<int32_t> update (const std::vector<ModuleRecord>& modules, const CompensationStatus& status,
                                 double sampleRate, bool compensationOn);

private:
    std::map<int32_t, juce::String> shown;
};
} // namespace nodewharf
