#pragma once

#include <array>
#include <cstdint>

namespace nodewharf
{
// Settings records that `RuntimeModule::updateForSampleRate` works out from a module's values, so the
// per-sample code reads them instead of converting parameters. Plain values, copied whole.

/** Waveshaper (kind 16). */
struct WaveshaperSettings
{
    float drive = 0.0f, fold = 0.0f, tone = 0.0f, mix = 0.0f;
    bool asymmetric = false;
    bool valid = false;
};

/** Resonator (kind 41). */
struct ResonatorSettings
{
    int32_t material = 0;
    float size = 0.0f, density = 0.0f, brightness = 0.0f, mix = 0.0f;
    bool valid = false;
    bool transientOnly = false;
    bool chorus = false;
};

/** Phaser (kind 17). */
struct PhaserSettings
{
    float rate = 0.0f, depth = 0.0f, feedback = 0.0f, mix = 0.0f;
    int32_t stages = 1;
    bool valid = false;
};

/** Tap echo (kind 15): the time in seconds (synced or free, already limited) and the tap layout. */
struct TapEchoSettings
{
    float time = 0.0f, tail = 0.0f, tone = 0.0f, mix = 0.0f;
    int32_t taps = 0;
    bool pingPong = false;
    bool pendulum = false;
    std::array<float, 16> tapLevels {};
    std::array<bool, 16> tapPanInverted {};
};

/** Random module (kind 18). */
struct RandomSettings
{
    float rate = 0.0f, glide = 0.0f, amount = 0.0f, offset = 0.0f;
    int32_t motion = 0, loop = 0;
    float mutation = 0.0f;
    int32_t seed = 0;
};
} // namespace nodewharf
