#pragma once

#include "faces/ModulePaintState.h"

namespace nodewharf
{
/** Message thread. Everything one module shows, into `g` with the module's top-left corner at `origin` (the
    context's coordinates) and the kind's drawing scale applied: frame, header, face body, controls, lock and
    learn marks, footer, sockets and the selection outline. A minimized module shows no face, controls or
    marks. With a limit in the state only what meets it is drawn. */
void paintModuleContents (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                          juce::Point<float> origin = {});

/** Message thread. The display area of the module at `surface` (module units): its frame, the face painter of
    the kind or a directly drawn display, "BYPASSED" on a bypassed module. A kind whose picture is painted
    among its elements gets the frame alone. */
void paintModuleFaceBody (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                          juce::Rectangle<float> surface);
} // namespace nodewharf
