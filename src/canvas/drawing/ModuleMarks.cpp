/*
 * Paints the changing marks that lie over a module's picture: the face's own marks, the step frame
 * of the pattern builder, and rings showing how far modulation has moved a dial. Both painters
 * take their live values from the paint state and skip shapes outside the clip region. The ring
 * painter asks drivenParameter which dial an input belongs to, so the sync switch redirects the
 * ring as well.
 */
#include "canvas/drawing/ModuleMarks.h"

#include "canvas/ControlGeometry.h"
#include "canvas/display/FaceRepaintRegions.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "faces/KindFace.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SequencerAreas.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

constexpr int patternSteps = 16;

} // namespace

int drivenParameter (const ModuleRecord& module, const PortSpec& port)
{
    const int target = port.modulatedParameter;
    const int sync = syncControlIndex (module.kind);
    // Only an input aimed at parameter 0 is redirected. With the sync switch at index 3 and on,
    // the result is 4; with it off, the result stays 0.
    if (target == 0 && sync >= 0 && module.values[(size_t) sync] > 0.5f)
        return sync + 1;
    return target;
}

void paintModuleMarks (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                       bool transportRunning)
{
    if (const auto marks = faceOf (module.kind).paintMarks)
        marks (g, module, state);
    if (module.kind != kind::patternBuilder || module.bypassed)
        return;
    const int step = clockedStepShown (module, *state.snapshot, transportRunning, state.patchedInputs);
    if (step < 0 || step >= patternSteps)
        return;
    const auto column = getPatternStepBounds (step);
    // Leaves 15 units free at the top of the column and 22 at the bottom, so a column 100 high
    // gets a frame 63 high. A column shorter than 37 gives height 0, not a negative one.
    const Rect frame (column.getX(), column.getY() + 15.0f, column.getWidth(),
                      std::max (0.0f, column.getHeight() - 15.0f - 22.0f));
    if (! g.clipRegionIntersects (frame.getSmallestIntegerContainer()))
        return;
    const float s = moduleScaleForKind (module.kind);
    g.setColour (state.moduleColour.withAlpha ((juce::uint8) 0x24));
    g.fillRoundedRectangle (frame, 3.0f * s);
    g.setColour (state.moduleColour.withAlpha ((juce::uint8) 0xD1));
    // Inset by half the line width so that the stroke stays inside the filled frame.
    g.drawRoundedRectangle (frame.reduced (0.5f * s), 3.0f * s, 1.0f * s);
}

void paintLiveModulationRings (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    const auto* d = getModuleDescriptor (module);
    if (d == nullptr)
        return;
    const bool live = state.hasLiveData (module);
    // The limit of 32 is tested before the shift, which would be undefined for a wider count. The
    // loop ends once no higher bit is set: a mask of binary 101 visits inputs 0 to 2.
    for (size_t i = 0; i < d->inputs.size() && i < 32 && (state.patchedInputs >> i) != 0; ++i)
    {
        const auto& port = d->inputs[i];
        if (! state.isPatched ((int) i) || port.modulatedParameter < 0)
            continue;
        const int k = drivenParameter (module, port);
        // The cast turns a negative index into a huge one, so this one test rejects both ends of
        // the range.
        if ((size_t) k >= d->parameters.size())
            continue;
        const auto dial = getKnobDialBounds (getControlBounds (module.kind, k, 32, 4, 0));
        if (dial.isEmpty() || ! g.clipRegionIntersects (dial.getSmallestIntegerContainer()))
            continue;
        const auto& spec = d->parameters[(size_t) k];
        const float stored = spec.toSliderPosition (module.values[(size_t) k]);
        // Without a live value the ring gets the stored position twice, so it shows no
        // displacement.
        const float shown = live && i < state.snapshot->inputValues.size()
                                ? spec.toSliderPosition (state.snapshot->inputValues[i])
                                : stored;
        ui::drawModulationRing (g, dial.getCentre(), stored, shown);
    }
}
} // namespace nodewharf
