#pragma once

#include "catalogue/ModuleDescriptor.h"

namespace nodewharf
{
/** The caption of a socket: its port name, or in the descriptive label style the spelled-out words ("TRIG"
    reads "TRIGGER", a "CV " input "LEVEL " and the rest, a filter's frequency input "CUTOFF"). The Iron VCF's
    FM and the Drops VCF's PITCH inputs read "FREQ" in the other styles. Allocates. */
juce::String getShortSocketLabel (const ModuleDescriptor& descriptor, const PortSpec& port, int labelStyle);

/** The caption shortened to fit `availableWidth` panel units: the short caption while it fits at the
    narrowest horizontal scale of a 14.7 plain font, else "LVL " for "LEVEL ", "CTRL" for "CONTROL" or the
    port's own name. Measured with the embedded typeface. Allocates. */
juce::String getCompactSocketLabel (const ModuleDescriptor& descriptor, const PortSpec& port, int labelStyle,
                                    float availableWidth);
} // namespace nodewharf
