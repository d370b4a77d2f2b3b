#pragma once

#include "dsp/CableSample.h"

#include <cstdint>

namespace nodewharf
{
/** The sample & hold's "mode" choices. */
namespace sampleHoldMode
{
constexpr int sample = 0;
constexpr int track = 1;
} // namespace sampleHoldMode

/** One voice of the sample & hold (kind 51): the value it holds, as a cable sample so that a stereo or note
    input is held whole, with its edge memory and TRIG countdown. Plain. */
struct SampleHoldState
{
    /** The held value (IN's left side, 0 when not finite). */
    float held = 0.0f;
    bool initialised = false;
    bool lastClock = false, lastReset = false;
    /** This sample took IN; this sample restored Initial. */
    bool sampled = false;
    bool resetApplied = false;
    int32_t triggerSamples = 0;
    /** What HOLD carries. */
    CableSample heldSample;
};

/** HOLD and TRIG of one sample. */
struct SampleHoldOutputs
{
    CableSample hold;
    float trigger = 0.0f;
};

/** Audio thread; never allocates, locks or throws. Sample mode takes IN on each rising (or, with `falling`,
    falling) CLOCK edge, Track mode follows IN while CLOCK is high; both fire TRIG on every edge. The first
    sample and every RESET edge restore `initial`, without a trigger. */
SampleHoldOutputs sampleHoldTick (SampleHoldState& state, const CableSample& input, bool clockHigh,
                                  bool resetHigh, int mode, float initial, bool falling,
                                  double sampleRate) noexcept;

/** Audio thread. `sampleHoldTick` over `n` samples of mono input and gate levels (high above 0.5). */
void sampleHoldProcessBlock (SampleHoldState& state, const float* input, const float* clock,
                             const float* reset, int mode, float initial, bool falling, double sampleRate,
                             float* hold, float* trigger, int n) noexcept;
} // namespace nodewharf
