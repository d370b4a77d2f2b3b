/*
 * Turns two signals into a logic gate, a comparison and edge pulses. A tick first updates the
 * three Schmitt triggers, then combines A and B, and compares the result with the previous gate to
 * start the pulse countdowns. That history lives in LogicState, so one state must follow one voice
 * in sample order.
 */
#include "dsp/LogicComparator.h"

#include "dsp/TriggerPulse.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
// With no hysteresis a value equal to the centre reads low. NaN fails both comparisons, so the
// state holds.
void schmitt (bool& high, float value, float centre, float halfWidth) noexcept
{
    if (high && value <= centre - halfWidth)
        high = false;
    else if (! high && value > centre + halfWidth)
        high = true;
}

bool combine (int operation, bool a, bool b) noexcept
{
    // After the limit the default case is reached by 6 alone; an operation of 9 becomes 6 and -1
    // becomes 0.
    switch (std::clamp (operation, logicOperation::andGate, logicOperation::xnorGate))
    {
        case logicOperation::andGate:
            return a && b;
        case logicOperation::orGate:
            return a || b;
        case logicOperation::xorGate:
            return a != b;
        case logicOperation::notA:
            return ! a;
        case logicOperation::nandGate:
            return ! (a && b);
        case logicOperation::norGate:
            return ! (a || b);
        default:
            return a == b;
    }
}
} // namespace

LogicOutputs logicComparatorTick (LogicState& s, float a, float b, int operation, float threshold,
                                  float hysteresis, double sampleRate) noexcept
{
    const auto h = hysteresis * 0.5f;
    schmitt (s.aHigh, a, threshold, h);
    schmitt (s.bHigh, b, threshold, h);
    schmitt (s.compareHigh, a - b, 0.0f, h);

    const bool gate = combine (operation, s.aHigh, s.bHigh);
    // From a cleared state, an inverting operation such as NOR with both inputs low starts a RISE
    // pulse on the first tick. The two countdowns are independent, so a quick fall does not cut
    // RISE short.
    if (gate && ! s.lastGate)
        s.riseSamples = millisecondPulseSamples (sampleRate);
    if (! gate && s.lastGate)
        s.fallSamples = millisecondPulseSamples (sampleRate);
    s.lastGate = gate;

    LogicOutputs out;
    out.gate = gate ? 1.0f : 0.0f;
    out.compare = s.compareHigh ? 1.0f : 0.0f;
    out.rise = countdownTrigger (s.riseSamples);
    out.fall = countdownTrigger (s.fallSamples);
    return out;
}

void logicComparatorProcessBlock (LogicState& state, const float* a, const float* b, int operation,
                                  float threshold, float hysteresis, double sampleRate, float* gate,
                                  float* compare, float* rise, float* fall, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto out =
            logicComparatorTick (state, a[i], b[i], operation, threshold, hysteresis, sampleRate);
        gate[i] = out.gate;
        compare[i] = out.compare;
        rise[i] = out.rise;
        fall[i] = out.fall;
    }
}
} // namespace nodewharf
