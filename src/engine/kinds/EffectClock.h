#pragma once

#include "dsp/ClockPosition.h"
#include "engine/render/ModuleContext.h"

namespace nodewharf
{
/** Audio thread. The musical position of the current sample in steps of `stepBeats` beats: the host's
    position while `followHost` and the host gives a usable one (restarting on the block's first sample
    when it jumped), else the engine's own beat counter. */
forcedinline ClockPosition makeClockPosition (const SampleTiming& timing, bool followHost,
                                              double stepBeats) noexcept
{
    if (followHost && timing.hostPositionValid)
        return clockPositionAt (timing.samplePosition, stepBeats, false,
                                timing.jumped && timing.sampleIndex == 0);
    return clockPositionAt (timing.beatClock, stepBeats, true, false);
}
} // namespace nodewharf
