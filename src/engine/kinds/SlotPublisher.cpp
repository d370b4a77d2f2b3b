/*
 * Copies a shown face's values from the shown voice and its processing state into the module's
 * display slot at block end. Each part tests `facePublished` itself, so the composed publishers
 * call the parts unguarded and a hidden face's fields stay untouched here. `publishStandardValues`
 * and `publishDisplayPhase` both write `phaseValue`, so whichever runs last wins.
 */
#include "engine/kinds/SlotPublisher.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
void publishStandardWords (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    p.slot.statusValue = p.state->render.stageWord;
    publishStandardValues (p);
}

void publishStandardValues (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    const auto& render = p.state->render;
    auto& slot = p.slot;
    // The added parameter comes from voice 0's record, the note from the shown voice. Halves round
    // to even in the default rounding mode: note 60 with 2.5 gives 62.
    slot.noteValue = render.note + (int32_t) std::nearbyint (p.first.values[0]);
    slot.phaseValue = render.displayPosition;
    slot.levelValue = p.shown.outputValue[0];
    slot.envelopeValue = render.levelWord;
    slot.reductionValue = render.reductionWord;
}

void publishDisplayScalars (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    for (size_t i = 0; i < 8; ++i)
        p.slot.displayScalars[i] = p.state->render.displayScalars[i];
}

void publishLevelHistories (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    const auto& render = p.state->render;
    for (int i = 0; i < 48; ++i)
    {
        // `historyPosition` is the oldest entry: at 10, i = 0 reads 10, i = 38 wraps to 0 and i =
        // 47 reads 9, the newest.
        const auto from = (size_t) ((i + render.historyPosition) % 48);
        p.slot.historyA[i] = render.historyA[from];
        p.slot.historyB[i] = render.historyB[from];
    }
}

void publishDisplayPhase (SlotPublisher& p) noexcept
{
    if (p.facePublished())
        p.slot.phaseValue = (float) p.state->render.displayPhase;
}

void publishStandardSlot (SlotPublisher& p) noexcept
{
    publishStandardWords (p);
}

void publishScalarSlot (SlotPublisher& p) noexcept
{
    publishDisplayScalars (p);
    publishStandardWords (p);
}

void publishHistorySlot (SlotPublisher& p) noexcept
{
    publishStandardWords (p);
    publishLevelHistories (p);
}

void publishScalarHistorySlot (SlotPublisher& p) noexcept
{
    publishDisplayScalars (p);
    publishStandardWords (p);
    publishLevelHistories (p);
}

int newestShownVoice (const GraphEngine& engine, const RuntimeModule& first) noexcept
{
    // The engine's newest voice can lie beyond this module's count: voice 5 of a four-voice module
    // becomes 3.
    return first.voiceCount == 1 ? 0 : std::min (engine.newestVoice(), first.voiceCount - 1);
}
} // namespace nodewharf
