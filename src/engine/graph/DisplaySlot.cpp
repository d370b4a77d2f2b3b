/*
 * Brackets changes of a slot's grain part with its own counter, separately from the frame bracket.
 */
#include "engine/graph/DisplaySlot.h"

#include "engine/graph/SequenceCounter.h"

namespace nodewharf
{
void DisplaySlot::beginGrainWrite() noexcept
{
    beginSequenceWrite (grainSequence);
}

void DisplaySlot::endGrainWrite() noexcept
{
    endSequenceWrite (grainSequence);
}

void DisplaySlot::releaseGrainPart() noexcept
{
    // Already released: the counter stays put, so a reader's copy isn't spoilt for nothing.
    if (grainModuleId == 0)
        return;

    beginGrainWrite();
    grainModuleId = 0;
    grainExtra = 0;
    endGrainWrite();
}
} // namespace nodewharf
