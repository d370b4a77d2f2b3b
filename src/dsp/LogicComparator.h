#pragma once

#include <cstdint>

namespace nodewharf
{
/** The logic comparator's "operation" choices. */
namespace logicOperation
{
constexpr int andGate = 0;
constexpr int orGate = 1;
constexpr int xorGate = 2;
constexpr int notA = 3;
constexpr int nandGate = 4;
constexpr int norGate = 5;
constexpr int xnorGate = 6;
} // namespace logicOperation

/** One voice of the logic comparator (kind 50): the Schmitt-trigger states of A, B and A - B, the RISE and
    FALL countdowns and the last gate. Plain; all zero at the start and after the arm clears it. */
struct LogicState
{
    bool aHigh = false, bHigh = false, compareHigh = false;
    int32_t riseSamples = 0, fallSamples = 0;
    bool lastGate = false;
};

/** GATE and COMP (0 or 1), RISE and FALL (one-millisecond pulses). */
struct LogicOutputs
{
    float gate = 0.0f, compare = 0.0f, rise = 0.0f, fall = 0.0f;
};

/** Audio thread; never allocates, locks or throws. A and B each through a Schmitt trigger around
    `threshold` (turning high above threshold + hysteresis / 2, low at or below threshold - hysteresis / 2),
    combined by `operation` (`logicOperation`, limited to 0..6); COMP compares A - B with 0 through the same
    hysteresis. A value that is not finite leaves its trigger as it was. */
LogicOutputs logicComparatorTick (LogicState& state, float a, float b, int operation, float threshold,
                                  float hysteresis, double sampleRate) noexcept;

/** Audio thread. `logicComparatorTick` over `n` samples. */
void logicComparatorProcessBlock (LogicState& state, const float* a, const float* b, int operation,
                                  float threshold, float hysteresis, double sampleRate, float* gate,
                                  float* compare, float* rise, float* fall, int n) noexcept;
} // namespace nodewharf
