/*
 * Blends a start picture of the slot weights towards the target slot, one step per call. A new
 * recall id or target restarts the blend; progress then follows the engine's word once it names
 * this recall, and the clock until then. At progress 1, calls return early until the next change.
 */
#include "kit/model/SnapshotMorphView.h"

#include "document/PatchDocument.h"
#include "engine/graph/EngineDisplayExchange.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
// The engine's progress word: progress + 1 in 1/65534 steps in the low 16 bits, the target slot from bit 23
// and the low 35 bits of the recall's id from bit 29.
constexpr uint64_t progressMask = 0xFFFF;
constexpr int identityShift = 23;
constexpr uint64_t morphIdMask = 0x7FFFFFFFF;
constexpr float progressSteps = 65534.0f;
} // namespace

bool updateSnapshotMorphView (SnapshotMorphView& view,
                              const std::function<SnapshotRecallNotice()>& readRecord, uint64_t engineWord,
                              int64_t morphId, int targetSlot, double nowMs)
{
    if (morphId != view.lastMorphId || targetSlot != view.lastTargetSlot)
    {
        view.morph = readRecord();
        // Starting from the weights on screen lets a recall that interrupts another slide on
        // without a jump.
        view.startWeights = view.shownWeights;
        const bool thisMorph = view.morph.serial == morphId && view.morph.toSlot == targetSlot;
        // If the view was not following the origin slot, the blend starts from that slot alone, or
        // from all zeros when it is out of range.
        if (thisMorph && view.lastTargetSlot != view.morph.fromSlot)
        {
            view.startWeights.fill (0.0f);
            if (view.morph.fromSlot >= 0 && view.morph.fromSlot < SnapshotMorphView::slotCount)
                view.startWeights[(size_t) view.morph.fromSlot] = 1.0f;
        }
        view.lastMorphId = morphId;
        view.lastTargetSlot = targetSlot;
        // Without a matching record or a positive duration, the target shows fully in this same
        // call.
        view.progress = thisMorph && view.morph.morphTimeMs > 0.0f ? 0.0f : 1.0f;
        view.engineDriven = false;
    }
    else if (view.progress >= 1.0f)
    {
        return false;
    }

    // Id 3 and slot 5 give 3 * 64 + 5 = 197; only the id's low 35 bits count.
    const auto identity =
        ((uint64_t) morphId & morphIdMask) * SnapshotMorphView::slotCount + (uint64_t) targetSlot;
    if (targetSlot >= 0 && engineWord != 0 && (engineWord >> identityShift) == identity)
    {
        const float engineProgress = (float) ((engineWord & progressMask) - 1) / progressSteps;
        view.engineDriven = true;
        view.progress = std::max (view.progress, engineProgress);
    }
    else if (view.engineDriven)
    {
        // The word matched earlier and no longer does, so the blend is finished at once.
        view.progress = 1.0f;
    }
    else if (view.progress < 1.0f)
    {
        const auto elapsed = (float) ((nowMs - view.morph.startTimeMs) / view.morph.morphTimeMs);
        view.progress = std::max (view.progress, std::min (elapsed, 1.0f));
    }

    bool changed = false;
    for (int i = 0; i < SnapshotMorphView::slotCount; ++i)
    {
        // From slot 2 to slot 5 at progress 0.25, slot 2 gets 0.75 and slot 5 gets 0.25.
        const float weight =
            (1.0f - view.progress) * view.startWeights[(size_t) i] + (i == targetSlot ? view.progress : 0.0f);
        changed = changed || weight != view.shownWeights[(size_t) i];
        view.shownWeights[(size_t) i] = weight;
    }
    return changed;
}

bool updateSnapshotMorphView (SnapshotMorphView& view, const PatchDocument& document,
                              const EngineDisplayExchange& exchange, int64_t morphId, int targetSlot,
                              double nowMs)
{
    return updateSnapshotMorphView (
        view, [&document] { return document.getSnapshotRecallNotice(); },
        exchange.transitionWord.load (std::memory_order_relaxed), morphId, targetSlot, nowMs);
}
} // namespace nodewharf
