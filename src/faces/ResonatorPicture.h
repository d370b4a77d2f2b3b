#pragma once

#include "document/ModuleRecord.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** The Resonator's picture of the material it models (pipes, plate, glass, wood, stone, gong, springs,
    membrane or ceramic), its shapes counted and sized by Size and Density, tinted by Brightness, with the
    material's name under it. `live` takes the engine's present values from the snapshot. Message thread. */
void paintResonatorMaterial (juce::Graphics& g, juce::Rectangle<float> area, const ModuleRecord& module,
                             const ModuleDisplaySnapshot& snapshot, bool live);

/** The material shown for a Material value: rounded to the nearest (halves to even), limited to 0..8. */
int resonatorMaterial (float value);

/** The picture's colour: the material's own, lightened and made more opaque by the brightness. */
juce::Colour resonatorMaterialColour (int material, float brightness);
} // namespace nodewharf
