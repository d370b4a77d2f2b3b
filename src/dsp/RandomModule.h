#pragma once

#include "dsp/ClockPosition.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** The random module's "motion" choices. */
namespace randomMotion
{
constexpr int jump = 0;
constexpr int walk = 1;
constexpr int binary = 2;
} // namespace randomMotion

/** Settings of the random module (kind 18), from its parameters at block rate, the rate replaced per sample
    by the modulated (or synced) rate. */
struct RandomModuleSettings
{
    /** Hz. */
    float rate = 2.0f;
    float glide = 0.65f, amount = 0.5f, offset = 0.0f;
    /** `randomMotion`; loop length 0 (off) .. 16; mutation 0..1; seed 1..999. */
    int32_t motion = randomMotion::jump;
    int32_t loop = 0;
    float mutation = 0.0f;
    int32_t seed = 1;
};

/** One voice of the random module: a stepped random value (STEP), its smooth glide (FLOW) and a trigger
    per step, free-running, clocked or synced, optionally looping over up to 16 remembered values. Plain; no
    heap. */
struct RandomModuleState
{
    static constexpr int loopSlots = 16;

    std::array<float, loopSlots> memory {};
    /** Bit n: `memory[n]` holds a value. */
    uint32_t filledMask = 0;
    uint32_t rng = 1;
    /** The settings last applied; -1 (a value they cannot take) so that the first tick seeds. */
    int32_t lastSeed = -1, lastMotion = -1, lastLoop = -1;
    /** Loop position, -1 before the first step. */
    int32_t position = -1;
    int32_t triggerSamples = 0;
    /** Free-running phase 0..1 (1 after a reset, so that the next sample steps). */
    double phase = 1.0;
    double samplesSinceClock = 0.0;
    /** Samples between the last two CLK edges, 0 until measured. */
    double clockPeriod = 0.0;
    double glideProgress = 1.0;
    double glideSamples = 1.0;
    /** 1 / `glideSamples`, worked out at each step. */
    double glideIncrement = 1.0;
    float target = 0.0f, flow = 0.0f, glideFrom = 0.0f;
    bool clockWasHigh = false, resetWasHigh = false, externalClock = false, clockSeen = false;
    /** Sync: the whole step and the ratio of the last position. */
    int64_t lastStepIndex = 0;
    double lastRatio = 0.0;
    bool syncActive = false;

    /** What the face shows. */
    struct Display
    {
        std::array<float, loopSlots> memoryShown {};
        float stepOut = 0.0f, flowOut = 0.0f, rate = 0.0f;
        int32_t position = -1;
        int32_t filledMask = 0;
        bool externalClock = false, held = false;
    };
    Display display;
};

/** STEP, FLOW (-1..1) and TRIG (0 or 1) of one sample. */
struct RandomModuleOutputs
{
    float step = 0.0f, flow = 0.0f, trigger = 0.0f;
};

/** Any thread. The seed a voice uses in a patch of several voices: voices differ, within 1..999. */
inline int32_t randomModuleVoiceSeed (int32_t seed, int32_t voice) noexcept
{
    return (voice * 61 + seed - 1) % 999 + 1;
}

/** Audio thread; never allocates, locks or throws. One sample: steps on CLK edges while `clockPatched`, at
    the whole steps of `syncPosition` (position in steps, `stepBeats` the ratio) while synced, else at the
    free rate; HOLD freezes everything; a RESET edge, a new seed or a new motion restart the sequence from
    the seed. */
RandomModuleOutputs randomModuleTick (RandomModuleState& state, double sampleRate,
                                      const RandomModuleSettings& settings, bool clockPatched, bool clockHigh,
                                      bool resetHigh, bool holdHigh,
                                      const ClockPosition* syncPosition) noexcept;

/** The phase the face shows: progress since the last CLK edge (of the measured period, or of the free rate's
    before one is known), else the free phase. */
float randomModuleDisplayPhase (const RandomModuleState& state, double sampleRate, float rate) noexcept;

/** Audio thread. `randomModuleTick` over `n` samples with fixed settings, gate levels high above 0.5; no
    sync position. */
void randomModuleProcessBlock (RandomModuleState& state, double sampleRate,
                               const RandomModuleSettings& settings, bool clockPatched, const float* clock,
                               const float* reset, const float* hold, float* step, float* flow,
                               float* trigger, int n) noexcept;
} // namespace nodewharf
