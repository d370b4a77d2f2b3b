/*
 * Plays a step pattern as a CV, with an optional linear glide between steps. The clock picks the
 * step, the glide smooths its value, and the offset is added last. `patternBuilderSyncHold` must
 * see a new glide length before the block's ticks, which rely on the smoother being set to it.
 */
#include "dsp/PatternBuilder.h"

#include <algorithm>

namespace nodewharf
{
void patternBuilderSyncHold (PatternBuilderState& s, int64_t glideLength) noexcept
{
    if (glideLength == s.glideLength)
        return;
    s.glideLength = glideLength;
    // `reset` jumps to the old target, so the value last played is put back after it; a glide from
    // 0 to 1 caught at 0.4 stays at 0.4.
    s.glide.reset ((int) std::clamp<int64_t> (glideLength, 0, 1 << 30));
    s.glide.setCurrentAndTargetValue ((double) s.displayValue);
}

PatternBuilderOutputs patternBuilderTick (PatternBuilderState& s, const StepPattern& pattern,
                                          const PatternBuilderSettings& settings, bool clockHigh,
                                          bool resetHigh, const ClockPosition* position,
                                          bool firstSample) noexcept
{
    s.clock.advance (settings.increment, settings.steps, settings.direction, settings.running,
                     settings.external, clockHigh, resetHigh, position, firstSample);

    const int step = s.clock.step;
    const bool playing = step >= 0 && step < maxPatternSteps;
    auto value = playing ? pattern.values[(size_t) step] : 0.0f;
    if (s.glideLength > 0)
    {
        if (s.glideActive && playing)
        {
            // An unchanged target leaves a running glide alone; a new one starts a full glide from
            // the current value.
            s.glide.setTargetValue ((double) value);
            value = (float) s.glide.getNextValue();
        }
        else
            s.glide.setCurrentAndTargetValue ((double) value);
    }
    // Kept on every sample, not only while the face shows it, so a glide sounds the same either way.
    s.glideActive = playing;
    s.displayValue = value;

    return { std::clamp (value + settings.offset, -1.0f, 1.0f), s.clock.clockOut };
}

bool patternBuilderProcessBlock (PatternBuilderState& state, StepPattern& pattern, uint32_t& randomState,
                                 const PatternBuilderSettings& settings, const float* clock,
                                 const float* reset, const float* random, const ClockPosition* positions,
                                 bool firstSample, float* cv, float* clockOut, int n) noexcept
{
    bool changed = false;
    for (int i = 0; i < n; ++i)
    {
        // The fill precedes the tick, so new values sound on the same sample. `|=` still makes the
        // call once `changed` is true, where `||` would skip it.
        if (random != nullptr)
            changed |= pattern.randomizeCvOnTrigger (random[i] > 0.5f, randomState, settings.steps);
        const auto out =
            patternBuilderTick (state, pattern, settings, clock[i] > 0.5f, reset[i] > 0.5f,
                                positions != nullptr ? positions + i : nullptr, firstSample && i == 0);
        cv[i] = out.cv;
        clockOut[i] = out.clock ? 1.0f : 0.0f;
    }
    return changed;
}
} // namespace nodewharf
