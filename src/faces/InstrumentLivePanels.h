#pragma once

#include "document/ModuleRecord.h"
#include "faces/CachedFaceImage.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

/** The live part of the test instruments' faces: their meters, lamps, frequency counter, oscilloscope screen
    and model plates, fed only from the module's display snapshot. Panel units; message thread. */
namespace nodewharf
{
/** The live panel of `module`'s instrument in `panel` (the kind's display rectangle). `liveDisplay` is the
    canvas's live-display flag; without it, or while the module is bypassed, meters rest at their floor and
    lamps are dark. `needle` is the Geiger Counter's needle image (none draws through a temporary one). */
void paintInstrumentPanel (juce::Graphics& g, const ModuleRecord& module,
                           const ModuleDisplaySnapshot& snapshot, bool liveDisplay,
                           juce::Rectangle<float> panel, CachedFaceImage* needle = nullptr);

/** A five-digit red counter of `value` with the unit "Hz", its digits dark unless `lit`. */
void paintSevenSegmentNumber (juce::Graphics& g, juce::Rectangle<float> bounds, int value, bool lit);

/** The parts of an instrument's face outside its display rectangle that show live data (lamps, the sweep
    bar); empty for a kind with none. */
juce::Rectangle<float> instrumentLiveExtra (Kind kind);
} // namespace nodewharf
