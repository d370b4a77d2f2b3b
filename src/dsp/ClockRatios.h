#pragma once

namespace nodewharf
{
// The tempo divisions of the synced modules, in the order of the catalogue's "division" choices ("8/1" at
// index 0 down to "1/64" at index 20), as beats (quarter notes) per cycle. Pure; any thread.

/** Number of divisions. */
constexpr int clockRatioCount = 21;

/** Beats per cycle of a division; the index is limited to 0..20. */
double clockRatioForIndex (int index) noexcept;

/** Division index from a knob (0..20) and a control voltage worth 10 divisions per unit, subtracted
    instead of added when `invert` is set: limited to 0..20 and rounded with halves away from zero; NaN
    gives 0. */
int clockRatioIndex (float knob, float control, bool invert) noexcept;

/** Synced rate in Hz at the tempo (beats per minute): a positive control picks shorter divisions. */
double syncedRateHz (double tempo, float knob, float control) noexcept;

/** Synced period in seconds at the tempo: a positive control picks longer divisions, so it lengthens the
    period just as it raises the rate in `syncedRateHz`. */
double syncedPeriodSeconds (double tempo, float knob, float control) noexcept;
} // namespace nodewharf
