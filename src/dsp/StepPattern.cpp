/*
 * Keeps the step values a sequencer plays: random fills rewrite them, the editor's pattern
 * replaces or spares them, and a separate function computes euclidean rhythms. The two fills share
 * `lastRandom` as their edge memory.
 */
#include "dsp/StepPattern.h"

#include "dsp/Xorshift32.h"

#include <algorithm>

namespace nodewharf
{
bool StepPattern::randomizeOnTrigger (bool level, uint32_t& randomState, int count) noexcept
{
    // The level is stored before the early return, so a RANDOM input held high fills once and must
    // fall before it can fill again.
    const bool rising = level && ! lastRandom;
    lastRandom = level;
    if (! rising)
        return false;

    const int n = std::clamp (count, 0, maxPatternSteps);
    for (int i = 0; i < n; ++i)
        if (! locks[(size_t) i])
            values[(size_t) i] = (float) (24u + xorshift32 (randomState) % 73u);
    ++randomSerial;
    return true;
}

bool StepPattern::randomizeCvOnTrigger (bool level, uint32_t& randomState, int count) noexcept
{
    const bool rising = level && ! lastRandom;
    lastRandom = level;
    if (! rising)
        return false;

    bool changed = false;
    const int n = std::clamp (count, 0, maxPatternSteps);
    for (int i = 0; i < n; ++i)
    {
        if (locks[(size_t) i])
            continue;
        const auto x = xorshift32 (randomState);
        // The 24 bits kept fit a float exactly: 0 gives -1, 8388608 gives 0 and 16777215 gives
        // just under 1.
        const auto value = (float) (x >> 8) * (1.0f / 8388608.0f) - 1.0f;
        changed = changed || value != values[(size_t) i];
        values[(size_t) i] = value;
    }
    if (changed)
        ++randomSerial;
    return changed;
}

void copySequencePatternIfChanged (StepPattern& pattern, const std::array<uint64_t, 2>& words,
                                   const std::array<float, maxPatternSteps>& values,
                                   const std::array<bool, maxPatternSteps>& locks) noexcept
{
    const bool samePattern = pattern.valid && pattern.patternKey == words[0];
    // A fill the editor adopted (serial above 0), or an unchanged editor, leaves the values in use alone.
    const bool keepValues = samePattern && (words[1] != 0 || values == pattern.sourceValues);
    if (! keepValues)
    {
        pattern.patternKey = words[0];
        pattern.randomSerial = words[1];
        pattern.values = values;
    }
    // Locks and the comparison copy follow the editor even when the values in use stay.
    pattern.locks = locks;
    pattern.sourceValues = values;
    pattern.valid = true;
}

bool euclideanHit (int step, int steps, int hits, int rotation) noexcept
{
    const int n = std::clamp (steps, 1, maxPatternSteps);
    const int k = std::clamp (hits, 0, n);
    // The remainder keeps the sign of its operand: step 0 with rotation 3 of 8 gives -3, which
    // becomes 5.
    int p = (step % n - rotation % n) % n;
    if (p < 0)
        p += n;
    // With 8 steps and 3 hits, p = 0, 3 and 6 sound.
    return (p * k) % n < k;
}
} // namespace nodewharf
