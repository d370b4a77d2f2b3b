#pragma once

#include <cstdint>

namespace nodewharf
{
/** Phaser (kind 17). */
struct PhaserSettings
{
    float rate = 0.0f, depth = 0.0f, feedback = 0.0f, mix = 0.0f;
    int32_t stages = 1;
    bool valid = false;
};

/** What the rate set-up works out for the modulation effects, kept in their records
    (`RuntimeModule::modulationEffects`). */
struct ModulationEffectRecordFields
{
    PhaserSettings phaserSettings;
};
} // namespace nodewharf
