#pragma once

#include "engine/graph/EngineDisplayExchange.h"
#include "faces/model/DisplaySnapshot.h"

#include <optional>

namespace nodewharf
{
// The user interface's end of the engine's display exchange. The audio thread publishes between two
// increments of a sequence counter; these readers copy without ever waiting and keep a copy only when the
// counter was even and unchanged across it. Every field they read is an atomic word of the exchange, so a
// copy that races a write is defined and merely dropped. Message thread; none allocates.

/** One snapshot per display slot of the exchange. */
using DisplaySnapshotBank = std::array<ModuleDisplaySnapshot, EngineDisplayExchange::slotCount>;

/** Copies the 128 display slots into `destination`, at most two attempts. On success `savedCopy` also holds
    them, `inOutSequence` the sequence read, and the result is true. On failure `savedCopy` and
    `inOutSequence` are unchanged and `destination` may be torn: the caller shows `savedCopy` instead. A slot
    without a module or without published data yields a record whose `moduleId` is 0. */
bool readDisplaySnapshots (const EngineDisplayExchange& exchange, DisplaySnapshotBank& savedCopy,
                           int32_t& inOutSequence, DisplaySnapshotBank& destination);

/** Copies the newest samples of one analysis ring into `out` when the ring feeds `moduleId` (and, when
    given, holds data of that instance token); false leaves `out` unchanged. */
bool readAnalysisRing (const ScopeBuffer& ring, int32_t moduleId, AnalysisSnapshot& out,
                       std::optional<uint64_t> instanceToken = std::nullopt);

/** Reads the grain block of a display slot into one module's cached grains, made for one module and one
    canvas tick. */
class GrainSnapshotReader
{
public:
    /** `cache` is the module's cached snapshot, owned by the canvas and kept by the reader. */
    GrainSnapshotReader (const EngineDisplayExchange& exchange, int32_t moduleId,
                         std::optional<uint64_t> instanceToken, GrainSnapshot& cache);

    /** True when the cache holds the consistent grain state of slot `slot` (0..127), already or newly
        copied; false leaves the cache as it was. */
    bool read (int slot);

private:
    const EngineDisplayExchange& exchange;
    int32_t moduleId;
    std::optional<uint64_t> instanceToken;
    GrainSnapshot& cache;
};

/** The patch's latency-compensation status, copied under the exchange's lock. */
CompensationStatus copyCompensationStatus (const EngineDisplayExchange& exchange);
} // namespace nodewharf
