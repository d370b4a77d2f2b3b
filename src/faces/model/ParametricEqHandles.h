#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The band handles of the 4-Band Parametric EQ's graph, placed from the record's stored frequency and gain:
// what the face draws and what a press or the hover takes. Panel units; pure; any thread.

/** The 16 × 16 box of band `band`'s handle (0..3). */
juce::Rectangle<float> getParametricEqHandleBounds (const ModuleRecord& module, int band);

/** The band whose handle centre lies nearest to the point and closer than 14; of equal distances the higher
    band. -1 for none. */
int hitTestParametricEqHandle (const ModuleRecord& module, juce::Point<float> point);
} // namespace nodewharf
