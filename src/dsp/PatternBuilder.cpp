#include "dsp/PatternBuilder.h"

#include <algorithm>

namespace nodewharf
{
void patternBuilderSyncHold (PatternBuilderState& s, int64_t glideLength) noexcept
{
    if (glideLength == s.glideLength)
        return;
    s.glideLength = glideLength;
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
} // namespace nodewharf
