/*
 * Derives a clocked module's rate from its division and the tempo, or from its first parameter
 * while sync is off.
 */
#include "engine/kinds/TempoSync.h"

#include "dsp/ClockRatios.h"
#include "dsp/Rounding.h"

#include <algorithm>
#include <limits>

namespace nodewharf
{
void setSyncedRate (RuntimeModule& module, int index, double bpm) noexcept
{
    const auto sync = (size_t) syncControlIndex (module.kind);
    // NaN compares unequal even to itself, so no key can match.
    module.memo[0].key = std::numeric_limits<float>::quiet_NaN();
    module.syncRatio = clockRatioForIndex (std::clamp (index, 0, clockRatioCount - 1));
    // 120 bpm at ratio 0.5 gives 120 / 30 = 4 Hz.
    module.syncedRate =
        module.values[sync] > 0.5f ? bpm / (60.0 * module.syncRatio) : (double) module.values[0];
}

void setTempoSyncedRate (RuntimeModule& module, double bpm) noexcept
{
    const auto division = module.values[(size_t) syncControlIndex (module.kind) + 1];
    setSyncedRate (module, roundHalfEvenInRange (division, 0, clockRatioCount - 1), bpm);
}
} // namespace nodewharf
