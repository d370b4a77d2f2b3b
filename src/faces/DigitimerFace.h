#pragma once

#include "document/ModuleRecord.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

/** The DIGITIMER's face, a laboratory timer: the pin board with its step numbers and playheads, a red
    seven-segment cycle counter per lane, brass thumbwheel time setters, the lane buttons and the pulse, level
    and decay knobs. Panel units; message thread. */
namespace nodewharf
{
/** The lane captions, cycle counters, pin board, step numbers, lane letters and, while the sequencer runs,
    the playheads. `live` is the canvas's live-data flag for the module. */
void paintDigitimerFace (juce::Graphics& g, const ModuleRecord& module, const ModuleDisplaySnapshot& snapshot,
                         bool live);

/** Control `n`: a pin, a sync button, the time wheels or division window of a lane, or a knob. */
void paintDigitimerControl (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered, bool pressed);

/** A four-digit red seven-segment counter of `value` in `bounds`, its segments dark unless `powered`. */
void paintDigitimerLedDisplay (juce::Graphics& g, juce::Rectangle<float> bounds, int value, bool powered);
} // namespace nodewharf
