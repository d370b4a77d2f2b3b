#pragma once

#include "engine/runtime/RuntimeModule.h"

namespace nodewharf
{
/** Audio thread (or the compile step while the record is private). For a kind with a tempo-sync switch:
    `syncRatio` becomes the clock ratio of division `index` (limited to the table), `syncedRate` the rate at
    `bpm` while the switch is on, else the free rate every clocked kind keeps first; the first memo is worked
    out again. */
void setSyncedRate (RuntimeModule& module, int index, double bpm) noexcept;

/** `setSyncedRate` with the division parameter rounded to the nearest index: what every clocked kind but
    the advanced LFO does when the tempo changes. */
void setTempoSyncedRate (RuntimeModule& module, double bpm) noexcept;
} // namespace nodewharf
