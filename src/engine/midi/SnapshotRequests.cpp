/*
 * Ranks the snapshot requests of a block and maps a CV to a list entry, with hysteresis around the
 * previous one.
 */
#include "engine/midi/SnapshotRequests.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
void SnapshotRequestSlot::request (int32_t index, int32_t kind, int32_t at, int32_t id,
                                   uint64_t instanceToken) noexcept
{
    if (! armed || index < 0 || index > 63 || ((mask >> index) & 1u) == 0 || at < priority)
        return;

    // On a tie in sample, anything that does not rank strictly higher leaves the stored request
    // untouched.
    if (at == priority)
    {
        const bool sameTypeLower = kind == type && index < snapshot;
        const bool gateOverCv = kind == snapshotRequest::gate && type == snapshotRequest::cvSelection;
        if (! sameTypeLower && ! gateOverCv)
            return;
    }

    priority = at;
    snapshot = index;
    moduleId = id;
    token = instanceToken;
    type = kind;
}

int32_t selectSnapshotEntry (float x, int32_t count, int32_t previous) noexcept
{
    if (count <= 0)
        return -1;
    // NaN and infinities count as 0.
    const auto limited = std::isfinite (x) ? std::clamp (x, 0.0f, 1.0f) : 0.0f;
    const auto position = (double) limited * (double) (count - 1);
    // With 5 entries and `previous` 2, x = 0.63 (position 2.52) stays at 2, while x = 0.64 (2.56)
    // moves to 3.
    if (previous >= 0 && previous < count && std::abs (position - (double) previous) <= 0.55)
        return previous;
    return (int32_t) std::lround (position);
}
} // namespace nodewharf
