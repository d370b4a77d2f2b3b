#pragma once

#include "catalogue/ModuleDescriptor.h"
#include "faces/model/FaceValues.h"

#include <juce_core/juce_core.h>

namespace nodewharf
{
/** The module title under a label style: in the descriptive style the VCA reads "Amplifier" and the CV Mixer
    "Control Mixer"; every other case is the descriptor's name. Any thread. */
juce::String getModuleDisplayName (const ModuleDescriptor& descriptor, int style);

/** The one-line description of a module type on its browser tile; a few depend on the label style. Empty for
    the audio input, the External Module and every code outside the catalogue. Any thread. */
juce::String moduleBlurb (Kind kind, int style);

/** The name of the browser section that lists a kind: one of the eleven of `browserSectionNames`. The signal
    tools and controllers take their catalogue category; every code outside 1..105 is "Utilities". */
juce::String browserSectionForKind (Kind kind);

/** The browser's sections in the order it shows them. */
const juce::StringArray& browserSectionNames();
} // namespace nodewharf
