#include "dsp/PhaseModulator.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
PhaseModulation phaseModulate (PhaseModulatorState& state, double phase, double increment, float pm,
                               bool reset) noexcept
{
    double dt = std::abs (increment);
    // An infinite or NaN offset has no fraction to keep; reading it as 0 keeps the read position a phase.
    double offset = std::isfinite (pm) ? (double) pm * 0.5 : 0.0;

    if (state.started && ! reset && offset != state.lastOffset)
        dt = std::min (std::abs (offset - state.lastOffset + state.lastIncrement), 0.45);

    state.lastOffset = offset;
    state.started = true;
    state.lastIncrement = increment;

    if (std::abs (offset) > 1.0)
        offset -= std::floor (offset);

    double p = phase + offset;
    if (p < 0.0)
        p += 1.0;
    // Adding 1 to a tiny negative sum rounds to exactly 1, which this folds back to 0.
    if (p >= 1.0)
        p = p < 2.0 ? p - 1.0 : std::fmod (p, 1.0);

    return { p, dt };
}

void resetPhaseModulator (PhaseModulatorState& state) noexcept
{
    state.started = false;
}

bool oscillatorSyncRises (bool& syncHigh, bool syncPatched, float sync) noexcept
{
    const bool high = syncPatched && sync > 0.0f;
    const bool rising = high && ! syncHigh;
    syncHigh = high;
    return rising;
}
} // namespace nodewharf
