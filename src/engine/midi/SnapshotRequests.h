#pragma once

#include <cstdint>

namespace nodewharf
{
/** How a snapshot-switch module asked for a snapshot. */
namespace snapshotRequest
{
constexpr int32_t gate = 1;
constexpr int32_t cvSelection = 2;
} // namespace snapshotRequest

/** The one snapshot request a block keeps: the latest sample wins, a gate request beats a CV request of the
    same sample, and among requests of one type and sample the lower snapshot index wins. Audio thread. */
struct SnapshotRequestSlot
{
    /** Snapshots that may be recalled. */
    uint64_t mask = 0;
    bool armed = false;
    /** Sample index of the stored request; -1 for none. */
    int32_t priority = -1;
    int32_t snapshot = -1;
    int32_t moduleId = 0;
    uint64_t token = 0;
    /** `snapshotRequest`, 0 for none. */
    int32_t type = 0;

    /** Offers a request for `snapshot` (0..63) of `type` from sample `priority`; ignored when the slot is
        not armed, the snapshot is not in the mask, or the stored request ranks higher. */
    void request (int32_t snapshot, int32_t type, int32_t priority, int32_t moduleId,
                  uint64_t token) noexcept;
};

/** The entry of the snapshot list that a CV selects: `x` limited to 0..1 spread over `count` entries and
    rounded, except that `previous` stays while x x (count - 1) is within 0.55 of it. -1 when the list is
    empty. */
int32_t selectSnapshotEntry (float x, int32_t count, int32_t previous) noexcept;
} // namespace nodewharf
