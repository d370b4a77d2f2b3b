#pragma once

#include <cstdint>

namespace nodewharf
{
/** Resonator (kind 41). */
struct ResonatorSettings
{
    int32_t material = 0;
    float size = 0.0f, density = 0.0f, brightness = 0.0f, mix = 0.0f;
    bool valid = false;
    bool transientOnly = false;
    bool chorus = false;
};

/** What the rate set-up works out for the pitch effects and the resonator, kept in their records
    (`RuntimeModule::pitch`). */
struct PitchRecordFields
{
    ResonatorSettings resonatorSettings;
};
} // namespace nodewharf
