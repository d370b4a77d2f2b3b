#pragma once

#include "document/ModuleRecord.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** Message thread. The Random module's face in `area`: the recent STEP (a staircase) and FLOW (a line) values
    about a zero line with their present values as dots while `snapshot` is live data, their captions below
    and "HOLD" or "EXT CLOCK" above. */
void paintRandomFace (juce::Graphics& g, juce::Rectangle<float> area, const ModuleRecord& module,
                      const ModuleDisplaySnapshot& snapshot);
} // namespace nodewharf
