#pragma once

#include "dsp/ClockPosition.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** One scheduled pulse of the clock utility. */
struct ClockPulse
{
    uint64_t dueSample = 0;
    uint64_t pulseIndex = 0;
};

/** One voice of the clock utility (kind 49): a free, synced or external clock multiplied or divided by the
    ratio, whose pulses are delayed, swung and thinned by chance through a queue before they reach OUT and
    the /2, /4 and /8 outputs. Plain; about 8 KB, so the compile step makes it on the heap. */
struct ClockUtilityState
{
    /** Pulses that can wait in the queue; further ones are dropped. */
    static constexpr int queueCapacity = 512;

    /** Min-heap of the scheduled pulses, ordered by due sample. */
    std::array<ClockPulse, queueCapacity> queue {};
    uint64_t queueCount = 0;
    /** Sample counter, one up per call. */
    uint64_t now = 0;
    /** Index of the next scheduled pulse; its parity and multiples of 4 and 8 drive swing and the dividers. */
    uint64_t pulseCounter = 0;
    uint64_t edgeCount = 0;
    uint64_t lastEdgeTime = 0;
    /** The outputs are high while `now` is below these. */
    uint64_t outEnd = 0, div2End = 0, div4End = 0, div8End = 0;
    /** Free-running phase, in output pulses. */
    double phase = 1.0;
    /** Samples between the last two external edges; 0 until measured. */
    double measuredPeriod = 0.0;
    double nextSubPulse = 0.0;
    /** The musical position a RESET took, so that the grid restarts there. */
    double positionOffset = 0.0;
    double lastStepBeats = 0.0;
    int32_t pendingSubPulses = 0;
    int32_t subdivisions = 1;
    int64_t lastPositionIndex = 0;
    /** Xorshift state of the chance draw, seeded by the compile step (`clockUtilityChanceSeed`). */
    uint32_t chanceRandom = 0x41C64E6Du;
    bool lastClock = false, lastReset = false, lastExternal = false, hadEdge = false, hadPosition = false,
         lastInternal = false, lastRunning = false;

    /** Audio thread. Queues the next pulse `delaySamples` from now, every odd pulse `swing` x `interval`
        samples later; drops it when the queue is full (its index is used up either way). */
    void schedulePulse (double delaySamples, double swing, double interval) noexcept;
};

/** The four outputs of one sample, 0 or 1. */
struct ClockUtilityOutputs
{
    float out = 0.0f, byTwo = 0.0f, byFour = 0.0f, byEight = 0.0f;
};

/** Any thread. The chance generator's seed of a module voice. */
inline uint32_t clockUtilityChanceSeed (int32_t moduleId, int32_t voice) noexcept
{
    return 0x41C64E6Du ^ ((uint32_t) voice * 0x9E3779B9u) ^ (uint32_t) moduleId;
}

/** Audio thread; never allocates, locks or throws. One sample: `rateHz` (the free rate, or the tempo's rate
    while synced) times the ratio (index 0..8: /8, /4, /3, /2, x1, x2, x3, x4, x8), or the edges of an
    external clock multiplied or divided, or the musical `position`; `swing` 0..0.75 of an interval,
    `chance` 0..1, `delay` and `width` in seconds. */
ClockUtilityOutputs clockUtilityTick (ClockUtilityState& state, double sampleRate, double rateHz,
                                      int ratioIndex, float swing, float chance, float delay, float width,
                                      bool external, bool clockHigh, bool resetHigh, bool running,
                                      const ClockPosition* position) noexcept;

/** Audio thread. `clockUtilityTick` over `n` samples with fixed settings: gate levels high above 0.5,
    `positions` one per sample while synced, else null; the four outputs per sample. */
void clockUtilityProcessBlock (ClockUtilityState& state, double sampleRate, double rateHz, int ratioIndex,
                               float swing, float chance, float delay, float width, bool external,
                               bool running, const float* clock, const float* reset,
                               const ClockPosition* positions, ClockUtilityOutputs* out, int n) noexcept;
} // namespace nodewharf
