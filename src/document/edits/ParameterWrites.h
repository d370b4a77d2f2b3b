#pragma once

#include "document/ModuleRecord.h"

namespace nodewharf
{
// Writing one parameter value the way a control does, shared by typed values, macro moves and macro target
// changes. Any thread; pure over the values given.

/** Writes `value` at `index` (0..95) with the kind's effects on other parameters: switching a Slew / Glide
    between linked and unlinked times carries the times across, and a note switch of a Quantizer on a preset
    scale first copies the preset's notes into the switches and selects the custom scale. */
void applyParameterValue (Kind kind, ParameterValues& values, int index, float value);

/** A Sample Player's start (index 3) kept at least 0.000001 below its end, and its end (index 4) as far
    above its start, both within 0..1; any other kind or index gives `value` back. */
float limitSampleBounds (Kind kind, const ParameterValues& values, int index, float value);
} // namespace nodewharf
