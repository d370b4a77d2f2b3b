#include "faces/TestEquipmentFaces.h"

#include "faces/FaceRepaint.h"
#include "faces/InstrumentLivePanels.h"
#include "faces/InstrumentPanelKit.h"
#include "faces/ModulePaintState.h"
#include "faces/model/PanelGeometry.h"

namespace nodewharf
{
namespace
{
void paintInstrumentFace (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    paintInstrumentLegends (g, module);
    const bool ownSnapshot = state.snapshot->moduleId == module.id && module.id != 0;
    paintInstrumentPanel (g, module, *state.snapshot, state.liveDisplay && ownSnapshot,
                          getDisplayBounds (module.kind));
}

/** The live panel shows the snapshot's per-input values, input peak and traces. */
bool addInstrumentRegions (const ModuleRecord& module, const ModuleDisplaySnapshot& previous,
                           const ModuleDisplaySnapshot& current, const RepaintContext& context,
                           RepaintRegions& out)
{
    if (liveStateChanged (previous, current, context)
        || (context.live
            && (previous.inputValues != current.inputValues || previous.peakLeft != current.peakLeft
                || previous.hasTraces != current.hasTraces || previous.traceA != current.traceA
                || previous.traceB != current.traceB)))
    {
        out.add (getDisplayBounds (module.kind));
        out.add (instrumentLiveExtra (module.kind));
    }
    return true;
}
} // namespace

const KindFace testEquipmentFaces::instrument = []
{
    KindFace face;
    face.ownsBody = true;
    face.paintElements = paintInstrumentFace;
    face.addRepaintRegions = addInstrumentRegions;
    return face;
}();
} // namespace nodewharf
