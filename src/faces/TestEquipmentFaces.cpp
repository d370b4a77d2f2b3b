/*
 * Builds the sets of paint hooks for the test instruments: a shared front, the same with control
 * painting, and a variant with its own element painter. The hooks pass the drawing on to the
 * instrument painters and choose between live readings and stored settings. Painting the elements
 * dereferences the snapshot even when nothing is live, so the paint state has to carry one.
 */
#include "faces/TestEquipmentFaces.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "faces/DigitimerFace.h"
#include "faces/FaceRepaint.h"
#include "faces/InstrumentControlPainters.h"
#include "faces/InstrumentDials.h"
#include "faces/InstrumentLivePanels.h"
#include "faces/InstrumentPanelKit.h"
#include "faces/ModulePaintState.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/PanelGeometry.h"

#include <cmath>
#include <limits>

namespace nodewharf
{
namespace
{
/** Without the engine's rate the shown frequency is limited to the audio range alone. */
constexpr double unknownRate = std::numeric_limits<double>::max();

// An id of 0 never counts as a match, even against a snapshot whose id is 0 too.
bool showsOwnSnapshot (const ModuleRecord& module, const ModulePaintState& state)
{
    return state.liveDisplay && state.snapshot->moduleId == module.id && module.id != 0;
}

void paintInstrumentFace (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    paintInstrumentLegends (g, module);
    paintInstrumentPanel (g, module, *state.snapshot, showsOwnSnapshot (module, state),
                          getDisplayBounds (module.kind), state.faceImage);
}

void paintDigitimer (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    paintInstrumentLegends (g, module);
    paintDigitimerFace (g, module, *state.snapshot, showsOwnSnapshot (module, state));
}

/** What a large dial shows: while live, its readout above 0 (the Trio's without its octave), else its value. */
float dialValue (const ModuleRecord& module, const ModulePaintState& state, int n, bool live)
{
    const auto value = module.values[(size_t) n];
    if (! live || n >= getInstrumentReadoutCount (module.kind)
        || getKnobBounds (module.kind, n).getWidth() <= largeInstrumentKnobWidth)
        return value;
    auto readout = state.snapshot->inputValues[(size_t) n];
    // NaN, infinite, zero and negative readings fall back to the stored value.
    if (! std::isfinite (readout) || readout <= 0.0f)
        return value;
    // The readout includes the octave factor, so it is divided out: 880 with a factor of 2 puts
    // the dial at 440.
    if (module.kind == kind::trioAg203)
        readout = (float) (readout / trioOctaveFactor (module));
    return readout;
}

void paintInstrumentControlOf (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                               int n, bool hovered, bool modulated, float liveValue)
{
    const bool live = state.hasLiveData (module);
    // A large dial ignores liveValue and takes its value from dialValue; smaller controls show
    // liveValue as given.
    const bool large = getKnobBounds (module.kind, n).getWidth() > largeInstrumentKnobWidth;
    const auto frequency =
        module.kind == kind::trioAg203 && n == trioAg203Module::dial
            ? getInstrumentFrequency (module, state.snapshot, state.liveDisplay,
                                      state.sampleRate > 0.0 ? state.sampleRate : unknownRate)
            : 0.0f;
    paintInstrumentControl (g, module, n, hovered, modulated,
                            large ? dialValue (module, state, n, live) : liveValue, frequency,
                            state.pressedControl == n);
}

/** The live panel shows the snapshot's per-input values, input peak and traces. */
bool addInstrumentRegions (const ModuleRecord& module, const ModuleDisplaySnapshot& previous,
                           const ModuleDisplaySnapshot& current, const RepaintContext& context,
                           RepaintRegions& out)
{
    // Changed readings count only while live, but a change of the live state itself also repaints.
    // A snapshot field newly drawn by the panel has to be compared here, or its changes alone
    // would not repaint it.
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

KindFace instrumentWithControls()
{
    auto face = instrumentFront();
    face.paintControl = paintInstrumentControlOf;
    return face;
}
} // namespace

const KindFace testEquipmentFaces::instrument = instrumentWithControls();

// Replaces the element painter alone, so controls and repaint rule stay those of the other
// instruments.
const KindFace testEquipmentFaces::digitimer = []
{
    auto face = instrumentWithControls();
    face.paintElements = paintDigitimer;
    return face;
}();

// Carries the same hooks as instrument, but as an object of its own.
const KindFace testEquipmentFaces::geigerCounter = instrumentWithControls();
} // namespace nodewharf
