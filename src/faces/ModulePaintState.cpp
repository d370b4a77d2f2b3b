/*
 * Sets up a module's paint state and tests whether an area needs drawing.
 */
#include "faces/ModulePaintState.h"

#include "document/RecordHelpers.h"

namespace nodewharf
{
ModulePaintState makeModulePaintState (const ModuleRecord& module)
{
    ModulePaintState state;
    // A bypassed module, or one without a descriptor, keeps the default bypass colour.
    if (! module.bypassed)
        if (const auto* d = getModuleDescriptor (module))
            state.moduleColour = juce::Colour (d->colour);
    return state;
}

bool isAreaVisible (juce::Graphics& g, const ModulePaintState& state, juce::Rectangle<float> area)
{
    // Rounded outwards, so partly covered units count.
    const auto whole = area.getSmallestIntegerContainer();
    if (state.limit && ! whole.toFloat().intersects (*state.limit))
        return false;
    return g.clipRegionIntersects (whole);
}
} // namespace nodewharf
