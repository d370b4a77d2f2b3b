#pragma once

#include "document/Snapshots.h"

#include <array>
#include <functional>

namespace nodewharf
{
class PatchDocument;
class EngineDisplayExchange;

/** The display-side picture of a snapshot recall in progress: a weight 0..1 per snapshot slot that slides
    from the previous picture to the recalled slot while the engine morphs the patch. The snapshot panel and
    the canvas each keep one. A plain record; zero-initialised. */
struct SnapshotMorphView
{
    static constexpr int slotCount = 64;

    /** The document's record of the recall being followed. */
    SnapshotRecallNotice morph;
    std::array<float, slotCount> startWeights {};
    std::array<float, slotCount> shownWeights {};
    int64_t lastMorphId = 0;
    int32_t lastTargetSlot = 0;
    /** 0..1; never moves backwards within one recall. */
    float progress = 0.0f;
    /** The engine's progress word has matched this recall. */
    bool engineDriven = false;
};

/** Message thread. Follows the recall (`morphId`, `targetSlot`) at `nowMs` (the document's clock): the
    engine's published progress while it runs, else the clock over the recall's duration. `readRecord` is
    asked for the document's recall record only when a new recall starts, `engineWord` is the engine's
    progress word. True when a shown weight changed. */
bool updateSnapshotMorphView (SnapshotMorphView& view,
                              const std::function<SnapshotRecallNotice()>& readRecord, uint64_t engineWord,
                              int64_t morphId, int targetSlot, double nowMs);

/** Message thread. The same, reading the document's recall record and the exchange's progress word. */
bool updateSnapshotMorphView (SnapshotMorphView& view, const PatchDocument& document,
                              const EngineDisplayExchange& exchange, int64_t morphId, int targetSlot,
                              double nowMs);
} // namespace nodewharf
