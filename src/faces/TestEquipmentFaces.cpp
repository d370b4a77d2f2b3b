#include "faces/TestEquipmentFaces.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "faces/FaceRepaint.h"
#include "faces/InstrumentDials.h"
#include "faces/InstrumentLivePanels.h"
#include "faces/InstrumentPanelKit.h"
#include "faces/ModulePaintState.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/FaceValues.h"
#include "faces/model/KnobGrid.h"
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

/** The function selector's four steps point at its four words. */
constexpr float functionHalfSweep = 0.25f;
constexpr float captionedHalfSweep = 0.76f, plainHalfSweep = 0.78f;
constexpr float largeKnobWidth = 100.0f;

/** Each instrument's knobs in the painter of their kind and control. */
void paintInstrumentDial (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered, bool modulated,
                          float liveValue)
{
    const auto k = module.kind;
    const auto& spec = getParameterSpec (k, n);
    const auto rect = getKnobBounds (k, n);
    const auto value = module.values[(size_t) n];
    if (k == kind::par124a)
        paintLockInKnob (g, rect, spec, value, n, hovered);
    else if (k == kind::trioAg203 && n == trioAg203Module::attenuator)
        paintTrioAttenuator (g, spec, value, hovered);
    else if (k == kind::trioAg203 && n == trioAg203Module::dial)
        paintTrioFrequencyDial (g, rect, spec, value, hovered);
    else if ((k == kind::bk2107 || k == kind::bk1024) && n == 0)
        paintLogFrequencyDial (g, rect, spec, value, hovered);
    else if (k == kind::krohnHite3550
             && (n == krohnHite3550Module::highpass || n == krohnHite3550Module::lowpass))
        paintFilter3550Dial (g, rect, spec, value, hovered);
    else if (k == kind::bk1405 || k == kind::bk1024 || k == kind::hp3581a)
        paintSteppedInstrumentKnob (g, rect, spec, value, hovered, k == kind::hp3581a);
    else if (k == kind::krohnHite3550 && n == krohnHite3550Module::function)
        paintInstrumentKnob (g, rect, spec, value, hovered, false, value, false, functionHalfSweep);
    else
        paintInstrumentKnob (g, rect, spec, value, hovered, modulated && rect.getWidth() <= largeKnobWidth,
                             liveValue, k == kind::vintageScope,
                             hasOptionCaptions (k, n) ? captionedHalfSweep : plainHalfSweep);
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

/** The front, live panel and repaint rule every instrument shares. */
KindFace instrumentFront()
{
    KindFace face;
    face.ownsBody = true;
    face.paintElements = paintInstrumentFace;
    face.addRepaintRegions = addInstrumentRegions;
    return face;
}
} // namespace

const KindFace testEquipmentFaces::instrument = []
{
    auto face = instrumentFront();
    face.paintKnob = paintInstrumentDial;
    return face;
}();

const KindFace testEquipmentFaces::digitimer = instrumentFront();
const KindFace testEquipmentFaces::geigerCounter = instrumentFront();
} // namespace nodewharf
