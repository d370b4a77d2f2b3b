#pragma once

#include "document/ModuleRecord.h"
#include "faces/FaceRepaint.h"
#include "faces/SequencerFaces.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** Message thread. The regions of the module's face whose live data changed from `previous` to `current`
    (each the module's block of one buffer, the empty snapshot when it has none): the step cells of a
    sequencer, the display of a moving wave or meter, the control a live modulation drives; the kind's face
    gives its own rule. A bypassed, minimized or external module repaints nothing; a kind without a rule of
    its own repaints its display on every tick. */
RepaintRegions faceRepaintRegions (const ModuleRecord& module, const ModuleDisplaySnapshot& previous,
                                   const ModuleDisplaySnapshot& current, const RepaintContext& context);
} // namespace nodewharf
