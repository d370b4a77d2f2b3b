/*
 * Turns presses, drags, double-clicks and wheel moves on a module's face into document edits, or
 * into messages to the engine for the playhead, preview switch and bounce pad. A press is tested
 * against the face areas in a fixed order, and the first match records its gesture in `surfaces`
 * or `interaction.granularDrag`. Later moves find the pressed module again by id, add the
 * pointer's travel to that recorded gesture and write the result. Gestures that edit the document
 * over several moves open one transaction at the press. `takeStateCopy` refreshes `state` after
 * edits, and a module pointer or reference taken before it must not be used afterwards.
 */
#include "canvas/PatchCanvas.h"

#include "canvas/ControlGeometry.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/RecordHelpers.h"
#include "dsp/MultimodeFilter.h"
#include "faces/AdvancedLfoDisplay.h"
#include "faces/ControllerFaces.h"
#include "faces/KindFace.h"
#include "faces/SampleFaces.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/EnvelopeGeometry.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/FilterResponse.h"
#include "faces/model/GranularFaceLayout.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/ParametricEqHandles.h"

#include <cmath>
#include <limits>

namespace nodewharf
{
namespace
{
// Scales pointer travel while Shift is held: a 20 pixel move then counts as 2.
constexpr float fineFactor = 0.1f;
/** Away from a breakpoint by this much, a touch on an envelope stage may bend its curve. */
constexpr float envelopePointReach = 14.0f;
/** A held touch moving this many pixels gives up bending for a breakpoint drag. */
constexpr float envelopeHoldSlop = 6.0f;
// Bend gained per unit of vertical travel, within a range of -1 to 1: dragging up by 40 units adds
// 0.6.
constexpr float curveBendRate = 0.015f;
// The pad takes presses this far outside its edge, so a corner is easier to hit. Press and
// double-click both use it and should agree on the area.
constexpr float xyPadGrowth = 4.0f;
// Side of the square repainted around the puck's old and new centres during a drag. It has to
// cover the whole drawn puck, or traces of it stay behind.
constexpr float puckSquare = 26.0f;
/** The throw: a move older than this leaves the puck at rest, and the velocity fades over the last part. */
constexpr double throwWindowS = 0.12, throwFadeS = 0.075;
// Moves closer together than the first count as 8 ms, which keeps the division from giving huge
// velocities. After a gap longer than the second, the earlier velocity is dropped instead of
// blended in.
constexpr double smallestMoveS = 0.008, smoothingGapS = 0.08;
// The two weights add up to 1, so a steady movement settles at its true velocity.
constexpr float velocityKept = 0.35f, velocityTaken = 0.65f;
constexpr float wheelStep = 0.5f, fineWheelStep = 0.1f;
/** A press this close to a formant peak of the response graph takes the peak. */
constexpr float formantPeakReach = 9.0f;

// Indexed by the same shape number that goes to the shape buttons and to `setAdvancedLfoPreset`,
// so the order matters. `lfoShapeCount` must match the length, and `randomShape` must be the index
// of the last entry.
const char* const lfoShapeNames[] = { "SINE",   "TRIANGLE",      "SAW UP", "SAW DOWN",
                                      "SQUARE", "SAMPLE & HOLD", "RANDOM" };
constexpr int lfoShapeCount = 7;
constexpr int randomShape = 6;

float fineOf (const CanvasPointerEvent& e)
{
    return e.mods.isShiftDown() ? fineFactor : 1.0f;
}

bool isEnvelopeKind (Kind k)
{
    return k == kind::adsr || k == kind::ahd;
}

/** The four parameters an envelope breakpoint drag sets, in the order `envelopeDragValue` gives them. */
std::array<int, 4> envelopeStageParameters (Kind k)
{
    // The caller pairs these with the dragged values by index, so a changed order would write a
    // time or level into the wrong stage.
    if (k == kind::ahd)
        return { dahdModule::delay, dahdModule::attack, dahdModule::hold, dahdModule::decay };
    return { adsrModule::attack, adsrModule::decay, adsrModule::sustain, adsrModule::release };
}

/** The Multimode Filter's formant peak nearest the point within reach, -1 none or outside a formant mode. */
int formantPeakAt (const ModuleRecord& module, juce::Point<float> local, double sampleRate)
{
    // Kinds other than the Multimode Filter give -1 here, so the other filters that share the
    // response graph get a plain cutoff drag.
    const auto params = getFilterDisplayParams (module);
    if (module.kind != kind::filter || ! isPeakMode (params.mode))
        return -1;
    const auto handles = getFilterResponseHandles (getFilterResponseBounds (module.kind), params, sampleRate);
    int nearest = -1;
    float nearestDistance = formantPeakReach;
    // The reach shrinks to the best distance so far, which leaves the closest peak. Because the
    // test is `<=`, the later of two equally distant peaks wins.
    for (size_t i = 0; i < handles.size(); ++i)
        if (const auto distance = handles[i].getDistanceFrom (local); distance <= nearestDistance)
        {
            nearest = (int) i;
            nearestDistance = distance;
        }
    return nearest;
}

/** 2 or 3 for the loop marker within reach of the point (the start on a tie), else 0. */
int lfoMarkerAt (const ModuleRecord& module, juce::Point<float> local)
{
    // Shifts hit results 1 and 2 to 2 and 3, since the drag mode uses 1 for drawing the waveform
    // and 0 for no gesture.
    const auto handle = hitTestAdvancedLfoArea (module, local);
    return handle == 0 ? 0 : handle + 1;
}
} // namespace

// Maps both points before subtracting, so any offset in the mapping cancels out and only the
// travel in the module's own units remains.
juce::Point<float> PatchCanvas::localDelta (const ModuleRecord& module, juce::Point<float> last,
                                            juce::Point<float> now) const
{
    return toModuleLocal (now, module) - toModuleLocal (last, module);
}

// May be called again during the same gesture: the flag keeps a second call from beginning another
// transaction. Press handlers call it before their first write, so that write shares an undo step
// with the drag that follows.
void PatchCanvas::openSurfaceTransaction()
{
    if (! interaction.transactionOpen)
        document.beginTransaction();
    interaction.transactionOpen = true;
}

// Returns true when the press is used up, even if no drag begins. The order of the tests is the
// priority between areas that could overlap. Handlers may replace the state copy, so `module` must
// not be read after one of them has returned true.
bool PatchCanvas::pressFaceSurface (const CanvasPointerEvent& event, const ModuleRecord& module,
                                    juce::Point<float> local)
{
    // Accepts the left button or a touch, but not while the right button is also down. Anything
    // above the title band's lower edge is left to other handling.
    if (! (event.mods.isLeftButtonDown() || event.isTouch) || event.mods.isRightButtonDown()
        || local.y < titleBandHeight)
        return false;
    // Comes before the bypass and minimize test, so a module's body buttons still get the press in
    // those states.
    if (pressBodyButtons (module, local))
        return true;
    if (module.bypassed || module.minimized)
        return false;
    // True only with the hand tool, without Command and with no cable source being dragged. Just
    // some of the surfaces below ask for it; the others respond with any tool.
    const auto plainHand = ! event.mods.isCommandDown() && isHandTool() && ! interaction.dragSource;
    const auto k = module.kind;
    if (plainHand && pressFaceCurve (event, module, local))
        return true;
    if (k == kind::advancedLfo && pressAdvancedLfo (module, local))
        return true;
    if (! hitTestSampleHeader (module, local).isEmpty())
    {
        openSampleChooser (module.id);
        return true;
    }
    if (k == kind::samplePlayer && pressSampleWaveform (event, module, local))
        return true;
    // The drag starts from the centre of the handle, not from the pointer, so pressing a handle
    // off-centre does not make the band jump.
    if (k == kind::parametricEq && plainHand)
        if (const auto band = parametricEqHitTest (module, local); band >= 0)
        {
            auto& drag = surfaces.eqHandle;
            drag.band = band;
            drag.handle = getParametricEqHandleBounds (module, band).getCentre();
            drag.lastPoint = event.position;
            drag.active = true;
            openSurfaceTransaction();
            setMouseCursor (juce::MouseCursor::CrosshairCursor);
            announce ("Drag left or right for Frequency and up or down for Gain. Hold Shift for fine "
                      "adjustment.");
            return true;
        }
    if (k == kind::granularOscillator && plainHand && pressGranular (event, module, local))
        return true;
    if (usesWavetableKind (k) && getWavetableHeaderBounds().contains (local))
    {
        openWavetableBrowser (module.id);
        return true;
    }
    if ((k == kind::wavetableOscillator || k == kind::wavetableFilter)
        && getWavetableGraphBounds().contains (local))
    {
        // Keeps only the pointer's x. Position itself is read from the module on each move, so
        // pressing the graph changes nothing yet.
        surfaces.wavetable = { event.position.x, true };
        openSurfaceTransaction();
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
        announce ("Drag left or right to scrub Position. Hold Shift for fine adjustment.");
        return true;
    }
    if (k == kind::samplePlayer && module.sample != nullptr && getSamplePlayButtonBounds().contains (local))
    {
        // The engine's display block says whether the preview plays; the press asks for the other state.
        const auto& block = findModuleDisplayBlock (displayUpdate.front(), module);
        // A block with module id 0 counts as not playing, so the press then asks for the preview
        // to start.
        const bool playing = block.moduleId != 0 && block.state == 1;
        if (onModuleSwitch)
            onModuleSwitch (module.id, ! playing, module.instanceToken);
        return true;
    }
    if (k == kind::bouncePad && plainHand && pressBouncePad (event, module, local))
        return true;
    if (k == kind::xyMixer && pressXyPad (event, module, local))
        return true;
    if (isKindOneOf (k, { kind::filter, kind::ironFilter, kind::ladderFilter, kind::wakeFilter })
        && getFilterResponseBounds (k).contains (local))
    {
        const auto& parameters = getModuleDescriptor (module)->parameters;
        auto& filter = surfaces.filter;
        // Cutoff and resonance are held as 0 to 1 positions along their parameters' ranges, so
        // equal travel moves them equally along the graph. The whole record is replaced, which
        // clears what an earlier filter gesture left.
        filter = { true, event.position, parameters[0].convertTo0to1 (module.values[0]),
                   parameters[1].convertTo0to1 (module.values[1]) };
        filter.formantPeak =
            formantPeakAt (module, local, exchange.sampleRate.load (std::memory_order_relaxed));
        if (filter.formantPeak >= 0)
        {
            // Picks which of the module's two formant sets the drag edits, according to the mode
            // at the time of the press.
            filter.formantSet = getFilterDisplayParams (module).mode == multimodeResponse::formant2 ? 1 : 0;
            // With a peak taken, `cutoff` carries that peak's frequency instead, converted through
            // parameter 0's range. The drag must convert it back through the same parameter.
            filter.cutoff = parameters[0].convertTo0to1 (
                module.formants[(size_t) filter.formantSet][(size_t) filter.formantPeak]);
        }
        openSurfaceTransaction();
        setMouseCursor (juce::MouseCursor::CrosshairCursor);
        announce (
            filter.formantPeak >= 0
                ? "Formant: left/right moves this peak, up/down adjusts resonance. Shift for fine adjustment."
                : "Filter: left/right adjusts cutoff, up/down adjusts resonance. Shift for fine adjustment.");
        return true;
    }
    return isEnvelopeKind (k) && pressEnvelope (event, module, local);
}

// The face's own `pressCurve` decides whether the point is hit and fills in `edit`; kinds without
// one give false. Nothing is written unless the edit holds a valid point.
bool PatchCanvas::pressFaceCurve (const CanvasPointerEvent& event, const ModuleRecord& module,
                                  juce::Point<float> local)
{
    const auto press = faceOf (module.kind).pressCurve;
    CurvePointEdit edit;
    if (press == nullptr || ! press (module, local, edit))
        return false;
    // The face has claimed the press but there is no point to drag, so it is used up without
    // opening a transaction.
    if (edit.point < 0)
        return true;
    openSurfaceTransaction();
    // The press alone may have altered the curve. Writing it now, inside the transaction, puts
    // that change and the following drag in one undo step.
    if (edit.changed)
    {
        document.setCvShaperCurve (module.id, module.instanceToken, edit.curve);
        takeStateCopy();
    }
    auto& drag = surfaces.curve;
    drag.edit = edit;
    drag.lastPoint = event.position;
    drag.active = true;
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    return true;
}

// Needs the right button, on a module that is neither bypassed nor minimized. The face fills in
// the complete remaining curve, which is stored as a single edit with no gesture started.
bool PatchCanvas::removeFaceCurvePointAt (const CanvasPointerEvent& event, const ModuleRecord& module)
{
    const auto remove = faceOf (module.kind).removeCurvePoint;
    CvShaperPoints curve;
    if (remove == nullptr || ! event.mods.isRightButtonDown() || module.bypassed || module.minimized
        || ! remove (module, toModuleLocal (event.position, module), curve))
        return false;
    document.setCvShaperCurve (module.id, module.instanceToken, curve);
    takeStateCopy();
    return true;
}

void PatchCanvas::dragFaceCurvePoint (const CanvasPointerEvent& event, const ModuleRecord& module)
{
    auto& drag = surfaces.curve;
    const auto delta = localDelta (module, drag.lastPoint, event.position);
    // Moves on even if the face refuses the change, so refused travel is not added up and applied
    // later in one jump.
    drag.lastPoint = event.position;
    if (const auto move = faceOf (module.kind).dragCurvePoint;
        move != nullptr && move (module, drag.edit, delta))
        document.setCvShaperCurve (module.id, module.instanceToken, drag.edit.curve);
}

// A shape button applies its preset at once and starts no gesture. Otherwise a loop marker comes
// before the drawing area, so a marker lying over the area can still be grabbed.
bool PatchCanvas::pressAdvancedLfo (const ModuleRecord& module, juce::Point<float> local)
{
    const auto id = module.id;
    for (int shape = 0; shape < lfoShapeCount; ++shape)
        if (getAdvancedLfoShapeButtonBounds (shape).contains (local))
        {
            // The document leaves a shape already applied over the whole loop alone: no undo entry.
            document.setAdvancedLfoPreset (id, shape);
            takeStateCopy();
            announce (juce::String ("Advanced LFO: ") + lfoShapeNames[shape]);
            return true;
        }
    const auto marker = lfoMarkerAt (module, local);
    const auto area = getAdvancedLfoDrawBounds();
    if (marker == 0 && ! area.contains (local))
        return false;

    openSurfaceTransaction();
    auto& draw = surfaces.lfo;
    // 1 draws, 2 moves the loop start and 3 moves the loop end; `dragAdvancedLfo` branches on
    // these numbers and 0 means idle.
    draw.mode = marker != 0 ? marker : 1;
    if (marker != 0)
    {
        announce ("Drag the loop boundary; it stays at least one point from the other boundary.");
    }
    else
    {
        // Only done while display data is live and a block exists for this module. Otherwise the
        // stroke goes onto the stored curve.
        if (module.lfoPreset == randomShape && displayUpdate.isLive())
            if (const auto& block = findModuleDisplayBlock (displayUpdate.front(), module);
                block.moduleId != 0)
            {
                // The random shape is drawn from the curve the engine shows, not the stored one.
                document.setAdvancedLfoCurve (id, block.curve);
            }
        draw.lastIndex = advancedLfoXToPoint (local.x);
        draw.lastValue = advancedLfoYToValue (local.y);
        // Both ends are the same point, so a click without any movement still sets one value.
        document.drawAdvancedLfoLine (id, draw.lastIndex, draw.lastValue, draw.lastIndex, draw.lastValue);
        announce ("Draw a waveform. One stroke is one undo. Drag the top handles to set its loop.");
    }
    takeStateCopy();
    repaint();
    return true;
}

void PatchCanvas::dragAdvancedLfo (const CanvasPointerEvent& event, const ModuleRecord& module)
{
    auto& draw = surfaces.lfo;
    const auto local = toModuleLocal (event.position, module);
    const auto index = advancedLfoXToPoint (local.x);
    if (draw.mode == 1)
    {
        const auto value = advancedLfoYToValue (local.y);
        // Joins the previous point to this one. A fast stroke may skip many points between two
        // events, and setting only the newest would leave gaps.
        document.drawAdvancedLfoLine (module.id, draw.lastIndex, draw.lastValue, index, value);
        draw.lastIndex = index;
        draw.lastValue = value;
    }
    else if (draw.mode == 2)
    {
        // Keeps the start below the end: with the end at 40, dragging to point 50 gives a start of
        // 39.
        document.setAdvancedLfoLoop (module.id, std::min (module.lfoLoopEnd - 1, index), module.lfoLoopEnd);
    }
    else
    {
        // The mirror case: with the start at 10, dragging to point 5 gives an end of 11.
        document.setAdvancedLfoLoop (module.id, module.lfoLoopStart,
                                     std::max (module.lfoLoopStart + 1, index));
    }
}

// Trim handles come first and win over the waveform beneath them. They edit the document and open
// a transaction, while the playhead goes straight to `onModuleValue` and leaves no undo step.
bool PatchCanvas::pressSampleWaveform (const CanvasPointerEvent& event, const ModuleRecord& module,
                                       juce::Point<float> local)
{
    using namespace samplePlayerModule;
    if (module.sample == nullptr)
        return false;
    const auto handle = hitTestSampleWaveform (local, module.values[start], module.values[end]);
    if (handle >= 0)
    {
        // The handle number doubles as the parameter index of Start or End, here and in the drag.
        // The value is copied so that small fine movements add up in the gesture.
        surfaces.sampleTrim = { handle, event.position, module.values[(size_t) handle] };
        openSurfaceTransaction();
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
        announce (
            "Drag Start or End to trim the sample. Shift adjusts finely; double-click the waveform resets "
            "the range.");
        return true;
    }
    if (! event.mods.isCommandDown() && isHandTool() && ! interaction.dragSource
        && getSampleWaveformBounds().contains (local))
    {
        // Forgets the last position sent, so the press is reported even if it lands where the
        // previous scrub ended.
        surfaces.playheadScrub.reset();
        scrubSamplePlayhead (module, event.position);
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
        announce ("Click or drag the waveform to move the playhead within the trimmed region.");
        return true;
    }
    return false;
}

// Sends the pointer's place across the waveform as 0 to 1, held at the ends: 50 units into a width
// of 200 gives 0.25. A position equal to the last one is not sent again.
void PatchCanvas::scrubSamplePlayhead (const ModuleRecord& module, juce::Point<float> point)
{
    const auto waveform = getSampleWaveformBounds();
    // Written as a negated test so that a width that is not a number also returns, along with zero
    // and negative widths.
    if (! (waveform.getWidth() > 0.0f))
        return;
    const auto position =
        juce::jlimit (0.0f, 1.0f, (toModuleLocal (point, module).x - waveform.getX()) / waveform.getWidth());
    if (surfaces.playheadScrub == position)
        return;
    surfaces.playheadScrub = position;
    if (onModuleValue)
        onModuleValue (module.id, position, module.instanceToken);
}

// The hit marker decides which parameter is dragged and how its starting value is found. Position
// and Spread jump to the pointer unless Shift is held; the scatter handles start from the stored
// value.
bool PatchCanvas::pressGranular (const CanvasPointerEvent& event, const ModuleRecord& module,
                                 juce::Point<float> local)
{
    using namespace granularOscillatorModule;
    const auto mode = granularSurfaceHit (module, local);
    if (mode == granularMarker::none)
        return false;
    const auto& layout = getGranularFaceLayout();
    auto& drag = interaction.granularDrag;
    drag.mode = mode;
    drag.lastPoint = event.position;
    drag.value = module.values[(size_t) granularModeParameter (mode)];
    const auto fine = event.mods.isShiftDown();
    if (mode == granularMarker::scatterStart)
    {
        // The start handle lies on the mirrored side, so its value is carried negated and dragging
        // left lowers it. A stored 0.3 becomes -0.3, and moving left by a tenth of the plot makes
        // it -0.5. `granularDragValue` turns this into the parameter's value.
        drag.value = -drag.value;
    }
    else if (mode == granularMarker::spread)
    {
        // The axis runs from 1 at the top through 0 at the centre to -1 at the bottom. With a
        // height of 80, a press 20 above the centre gives 0.5.
        const auto axis = layout.plotB;
        const auto side =
            axis.getHeight() > 0.0f
                ? juce::jlimit (-1.0f, 1.0f, 2.0f * (axis.getCentreY() - local.y) / axis.getHeight())
                : 0.0f;
        // With Shift the stored amount stays and only its sign follows the pressed half, so a fine
        // drag begins without a jump and moves with the pointer on that side.
        drag.value = fine ? std::abs (drag.value) * (side < 0.0f ? -1.0f : 1.0f) : side;
    }
    else if (mode == granularMarker::position && ! fine)
    {
        // Both plots show Position, so the fraction must be measured in the plot that was pressed.
        auto plot = hitTestGranularWaveform (layout, local) == layout.waveformB ? layout.plotB : layout.plotA;
        if (plot.getWidth() > 0.0f)
            drag.value = (local.x - plot.getX()) / plot.getWidth();
    }
    drag.active = true;
    openSurfaceTransaction();
    // Written at the press, so a plain click already takes effect.
    document.setParameterValue (module.id, granularModeParameter (mode), granularDragValue (drag),
                                module.instanceToken);
    takeStateCopy();
    setMouseCursor (mode == granularMarker::spread ? juce::MouseCursor::UpDownResizeCursor
                                                   : juce::MouseCursor::LeftRightResizeCursor);
    announce (
        "Click or drag either plot for Position. Drag S or E on the waveform for Scatter, or the pan axis "
        "for Spread. Hold Shift for fine adjustment.");
    return true;
}

void PatchCanvas::dragGranular (const CanvasPointerEvent& event, const ModuleRecord& module)
{
    auto& drag = interaction.granularDrag;
    const auto& layout = getGranularFaceLayout();
    const auto delta = localDelta (module, drag.lastPoint, event.position) * fineOf (event);
    drag.lastPoint = event.position;
    const auto across = layout.plotA.getWidth(), down = layout.plotB.getHeight();
    if (drag.mode == granularMarker::spread)
    {
        // The axis spans 2 units from -1 to 1, hence the factor of 2. Screen y grows downwards,
        // hence the minus sign.
        if (down > 0.0f)
            drag.value = juce::jlimit (-1.0f, 1.0f, drag.value - 2.0f * delta.y / down);
    }
    else if (across > 0.0f)
    {
        const auto step = delta.x / across;
        // Position spans 1 across the plot and is not limited here; the scatter values span 2 and
        // are held to -1 to 1.
        drag.value = drag.mode == granularMarker::position
                         ? drag.value + step
                         : juce::jlimit (-1.0f, 1.0f, drag.value + 2.0f * step);
    }
    document.setParameterValue (module.id, granularModeParameter (drag.mode), granularDragValue (drag),
                                module.instanceToken);
}

// Starts a gesture that lives in the engine, not in the document, so no transaction is opened. The
// press is used up anywhere on the surface, even when no value can be found or the gesture is not
// accepted.
bool PatchCanvas::pressBouncePad (const CanvasPointerEvent& event, const ModuleRecord& module,
                                  juce::Point<float> local)
{
    const auto surface = moduleSurfaceBounds (module);
    if (! surface.contains (local))
        return false;
    const auto value = xyPadValueAt (surface, local);
    if (! value)
        return true;
    const auto position = clampPointToUnit (*value);
    BouncePadGesture::Record gesture;
    gesture.x = position.x;
    gesture.y = position.y;
    gesture.held = 1;
    // The puck counts as grabbed only if the callback exists and accepts the record. If it was
    // refused, later moves find `grabbed` false and do nothing.
    if (onBouncePadGesture && onBouncePadGesture (module.id, module.instanceToken, gesture))
    {
        surfaces.puck = { module.id, module.instanceToken, position, {}, event.timeMs, true };
        if (event.isTouch)
            interaction.gestureTouchIndex = event.sourceIndex;
        setMouseCursor (juce::MouseCursor::CrosshairCursor);
        announce ("Drag the puck and release to make it bounce.");
    }
    return true;
}

// Handles each move and also the final release. The module must still be the instance that was
// pressed, checked by token. If it has gone, been replaced, bypassed or minimized, the puck is let
// go without a throw.
bool PatchCanvas::dragBouncePadPuck (const CanvasPointerEvent& event, bool release)
{
    auto& puck = surfaces.puck;
    if (! puck.grabbed)
        return false;
    const auto* module = findModuleById (state.patch, puck.moduleId);
    if (module == nullptr || module->instanceToken != puck.token || module->bypassed || module->minimized)
    {
        releaseBouncePadPuck ({});
        return true;
    }
    const auto surface = moduleSurfaceBounds (*module);
    const auto before = clampPointToUnit (puck.position);
    // An unchanged position leaves `lastMoveMs` alone, so the time spent holding still adds up and
    // can cancel the throw.
    if (const auto value = xyPadValueAt (surface, toModuleLocal (event.position, *module));
        value && *value != puck.position)
    {
        const auto dt = (event.timeMs - puck.lastMoveMs) / 1000.0;
        const auto raw = (*value - puck.position) / (float) std::max (dt, smallestMoveS);
        // Travelling 0.02 in 10 ms gives a raw velocity of 2 per second; from rest the blend
        // yields 1.3. The blend evens out jitter between events, but a velocity from before a long
        // pause would mislead, so it is replaced.
        puck.velocity = dt > smoothingGapS ? raw : puck.velocity * velocityKept + raw * velocityTaken;
        puck.position = *value;
        puck.lastMoveMs = event.timeMs;
    }
    if (release)
    {
        const auto still = (event.timeMs - puck.lastMoveMs) / 1000.0;
        // Full velocity up to 45 ms after the last move, then a linear fade to zero at 120 ms.
        // Holding still for 60 ms gives (0.12 - 0.06) / 0.075 = 0.8 of it.
        const auto factor = (float) juce::jlimit (0.0, 1.0, (throwWindowS - still) / throwFadeS);
        releaseBouncePadPuck (puck.velocity * factor);
        return true;
    }
    const auto now = clampPointToUnit (puck.position);
    BouncePadGesture::Record gesture;
    gesture.x = now.x;
    gesture.y = now.y;
    gesture.held = 1;
    if (onBouncePadGesture)
        onBouncePadGesture (puck.moduleId, puck.token, gesture);
    // Only the squares around the old and new places are repainted, and none if the clamped
    // position stayed the same, as when pushing against an edge.
    if (now != before)
        for (const auto value : { before, now })
            repaintModuleArea (*module, juce::Rectangle<float> (puckSquare, puckSquare)
                                            .withCentre (getPuckBounds (surface, value).getCentre()));
    return true;
}

// Sends the last position with the given velocity; a zero velocity drops the puck at rest. `held`
// is not set here, unlike in the press and drag records.
void PatchCanvas::releaseBouncePadPuck (juce::Point<float> velocity)
{
    auto& puck = surfaces.puck;
    if (! puck.grabbed)
        return;
    // Cleared before the callback runs, so a second call, such as the one from
    // `endFaceSurfaceGestures`, does not send another release.
    puck.grabbed = false;
    const auto position = clampPointToUnit (puck.position);
    BouncePadGesture::Record gesture;
    gesture.x = position.x;
    gesture.y = position.y;
    gesture.velocityX = velocity.x;
    gesture.velocityY = velocity.y;
    if (onBouncePadGesture)
        onBouncePadGesture (puck.moduleId, puck.token, gesture);
    repaint();
}

bool PatchCanvas::pressXyPad (const CanvasPointerEvent& event, const ModuleRecord& module,
                              juce::Point<float> local)
{
    using namespace xyMixerModule;
    const auto pad = getXyPadBounds();
    if (! pad.expanded (xyPadGrowth).contains (local))
        return false;
    auto& xy = surfaces.xy;
    xy.active = true;
    xy.lastPoint = event.position;
    // The stored mix is the starting point for a Shift press, which moves nothing until the
    // pointer does.
    xy.value = { module.values[mixX], module.values[mixY] };
    openSurfaceTransaction();
    if (! event.mods.isShiftDown() && pad.getWidth() > 0.0f && pad.getHeight() > 0.0f)
    {
        // Y is measured up from the bottom edge. In the grown margin the value passes the range
        // slightly: 4 units left of a pad 100 wide gives -0.04, and it is not limited here.
        xy.value = { (local.x - pad.getX()) / pad.getWidth(), (pad.getBottom() - local.y) / pad.getHeight() };
        document.setParameterValue (module.id, mixX, xy.value.x, module.instanceToken);
        document.setParameterValue (module.id, mixY, xy.value.y, module.instanceToken);
        takeStateCopy();
    }
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    announce (patchLabels == 2
                  ? "Drag to blend four corners. Shift adjusts finely. Double-click to centre. X POS "
                    "and Y POS offset the pad position."
                  : "XY: drag to blend four corners. Shift adjusts finely; double-click centres the "
                    "pad. CV X and CV Y add to this position.");
    return true;
}

// A press anywhere in the display takes the nearest breakpoint, however far away. A touch clear of
// the breakpoints but on a stage that can bend waits first, because it may turn into either a bend
// or a breakpoint drag.
bool PatchCanvas::pressEnvelope (const CanvasPointerEvent& event, const ModuleRecord& module,
                                 juce::Point<float> local)
{
    if (! getDisplayBounds (module.kind).contains (local))
        return false;
    auto& e = surfaces.envelope;
    e = {};
    e.kind = module.kind;
    e.segment = nearestEnvelopeBreakpoint (module, local, std::numeric_limits<float>::infinity());
    if (e.segment >= 0)
        e.breakpoint = getEnvelopeBreakpoints (module)[(size_t) e.segment];
    e.curveParam = envelopeBendParameterAt (module, local);
    e.lastPoint = e.currentPoint = event.position;
    if (event.isTouch)
    {
        e.touchIndex = event.sourceIndex;
        if (e.curveParam >= 0 && nearestEnvelopeBreakpoint (module, local, envelopePointReach) < 0)
        {
            e.holdPending = true;
            e.holdStart = event.position;
            e.holdStartMs = now();
        }
    }
    openSurfaceTransaction();
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    announce (
        "Drag envelope points to set times and levels. Shift adjusts finely. Wheel over a stage to bend "
        "it; on touch, hold then drag vertically.");
    return true;
}

// Returns false only when no envelope gesture is under way. During one, moves that cannot be
// applied are still used up, so no other surface acts on them.
bool PatchCanvas::dragEnvelope (const CanvasPointerEvent& event)
{
    auto& e = surfaces.envelope;
    if (e.segment < 0 && ! e.curveMode && ! e.holdPending)
        return false;
    // Another finger must not pull the breakpoint, so its moves are used up without effect.
    if (e.touchIndex >= 0 && event.sourceIndex != e.touchIndex)
        return true;
    e.currentPoint = event.position;
    const auto* module = findModuleById (state.patch, interaction.pressModuleId);
    if (module == nullptr || module->kind != e.kind)
        return true;
    if (e.holdPending)
    {
        // Small movements while waiting are ignored and `lastPoint` stays at the press. Once the
        // touch passes the slop, the first step covers the whole distance, so the breakpoint
        // catches up with the finger.
        if (event.position.getDistanceFrom (e.holdStart) <= envelopeHoldSlop)
            return true;
        e.holdPending = false;
    }
    // Dividing by the zoom keeps the effect of a drag the same on screen: at zoom 2, 20 pixels
    // count as 10 units.
    const auto delta = (event.position - e.lastPoint) / state.zoom * fineOf (event);
    e.lastPoint = event.position;
    if (e.curveMode)
    {
        e.curveValue = juce::jlimit (-1.0f, 1.0f, e.curveValue - delta.y * curveBendRate);
        const auto id = module->id;
        document.setParameterValue (id, e.curveParam, e.curveValue, module->instanceToken);
        // The flash reads the new copy; the module pointer does not survive it.
        takeStateCopy();
        flashParameterValue (id, e.curveParam);
    }
    else if (e.segment >= 0)
    {
        // The point is carried in the gesture rather than read back from the module, so movement
        // continues from where the hand has brought it.
        e.breakpoint += delta;
        const auto values = envelopeDragValue (*module, e.segment, e.breakpoint);
        const auto parameters = envelopeStageParameters (module->kind);
        // One breakpoint move gives values for all four stages, so each is written, not only the
        // one being dragged.
        for (size_t i = 0; i < values.size(); ++i)
            document.setParameterValue (module->id, parameters[i], values[i], module->instanceToken);
    }
    takeStateCopy();
    repaint();
    return true;
}

// Applies a move to the face gesture now running, on the module pressed at its start. The playhead
// comes first because it needs no document edit; the other gestures share the refresh at the end.
bool PatchCanvas::dragFaceSurfaces (const CanvasPointerEvent& event)
{
    auto& s = surfaces;
    const auto* module = findModuleById (state.patch, interaction.pressModuleId);
    if (module == nullptr)
        return false;
    if (s.playheadScrub)
    {
        scrubSamplePlayhead (*module, event.position);
        return true;
    }
    if (! s.isValueDragActive() && ! interaction.granularDrag.active)
        return false;

    // The module is looked up afresh for each move, since the refresh at the end of the previous
    // one invalidates older pointers.
    const auto id = module->id;
    const auto token = module->instanceToken;
    const auto fine = fineOf (event);
    if (s.sampleTrim.handle >= 0)
    {
        auto& trim = s.sampleTrim;
        const auto width = getSampleWaveformBounds().getWidth();
        if (width > 0.0f)
            trim.value += (event.position.x - trim.lastPoint.x) / state.zoom / width * fine;
        trim.lastPoint = event.position;
        document.setParameterValue (id, trim.handle, trim.value, token);
    }
    if (s.curve.active)
    {
        dragFaceCurvePoint (event, *module);
    }
    else
    {
        if (s.eqHandle.active)
        {
            auto& eq = s.eqHandle;
            const auto graph = getParametricEqGraphBounds();
            const auto before = eq.handle;
            eq.handle += localDelta (*module, eq.lastPoint, event.position) * fine;
            // Held inside the graph, so overshoot is not stored and the handle responds at once
            // when the pointer turns back.
            eq.handle = graph.getConstrainedPoint (eq.handle);
            eq.lastPoint = event.position;
            const auto& parameters = getModuleDescriptor (*module)->parameters;
            using namespace parametricEqModule;
            const auto frequency = bandParam (eq.band, bandFrequency), gain = bandParam (eq.band, bandGain);
            // Each axis is written only if the handle moved along it, so a purely horizontal drag
            // leaves Gain exactly as it was. A handle 75 into a graph 300 wide sits at 0.25 of the
            // Frequency range.
            if (eq.handle.x != before.x && graph.getWidth() > 0.0f)
                document.setParameterValue (id, frequency,
                                            parameters[(size_t) frequency].convertFrom0to1 (
                                                (eq.handle.x - graph.getX()) / graph.getWidth()),
                                            token);
            if (eq.handle.y != before.y && graph.getHeight() > 0.0f)
                document.setParameterValue (id, gain,
                                            parameters[(size_t) gain].convertFrom0to1 (
                                                (graph.getBottom() - eq.handle.y) / graph.getHeight()),
                                            token);
        }
        if (interaction.granularDrag.active)
            dragGranular (event, *module);
        if (s.xy.active)
        {
            auto& xy = s.xy;
            const auto pad = getXyPadBounds();
            // Adds travel instead of jumping to the pointer, so pressing or releasing Shift in
            // mid-drag changes the speed without moving the value.
            const auto moved = (event.position - xy.lastPoint) / state.zoom * fine;
            xy.lastPoint = event.position;
            if (pad.getWidth() > 0.0f && pad.getHeight() > 0.0f)
                xy.value += { moved.x / pad.getWidth(), -moved.y / pad.getHeight() };
            document.setParameterValue (id, xyMixerModule::mixX, xy.value.x, token);
            document.setParameterValue (id, xyMixerModule::mixY, xy.value.y, token);
        }
        if (s.filter.active)
        {
            auto& filter = s.filter;
            const auto graph = getFilterResponseBounds (module->kind);
            const auto moved = (event.position - filter.lastPoint) / state.zoom * fine;
            filter.lastPoint = event.position;
            if (graph.getWidth() > 0.0f && graph.getHeight() > 0.0f)
            {
                // Limited as it adds up, so travel past the edge is dropped and moving back takes
                // effect immediately.
                filter.cutoff = juce::jlimit (0.0f, 1.0f, filter.cutoff + moved.x / graph.getWidth());
                filter.resonance = juce::jlimit (0.0f, 1.0f, filter.resonance - moved.y / graph.getHeight());
            }
            const auto& parameters = getModuleDescriptor (*module)->parameters;
            // The formant edit takes no instance token: a module put in under the same id is not this one.
            if (filter.formantPeak >= 0 && document.getModuleToken (id) == token)
                document.setFilterFormant (id, filter.formantSet, filter.formantPeak,
                                           parameters[0].convertFrom0to1 (filter.cutoff));
            else if (filter.formantPeak < 0)
                document.setParameterValue (id, 0, parameters[0].convertFrom0to1 (filter.cutoff), token);
            // Resonance belongs to the whole filter, so the vertical axis sets it whether the
            // horizontal one moves a peak or the cutoff.
            document.setParameterValue (id, 1, parameters[1].convertFrom0to1 (filter.resonance), token);
        }
        if (s.lfo.mode != 0)
            dragAdvancedLfo (event, *module);
        if (s.wavetable.active)
        {
            auto& scrub = s.wavetable;
            // The graph's width in screen pixels, matching the pointer's units, so dragging across
            // the full graph changes Position by 1.
            const auto width =
                moduleScaleForKind (module->kind) * getWavetableGraphBounds().getWidth() * state.zoom;
            if (width > 0.0f)
                document.setParameterValue (
                    id, 0, module->values[0] + (event.position.x - scrub.lastX) / width * fine, token);
            scrub.lastX = event.position.x;
        }
    }
    takeStateCopy();
    repaint();
    return true;
}

// Resets the control under the pointer: a stage's bend to straight, the sample range to full, or
// the mixer pad to its centre. Sockets and cables lying over a face take precedence.
bool PatchCanvas::doubleClickFaceSurface (const CanvasPointerEvent& event)
{
    const auto& mods = event.mods;
    if (mods.isRightButtonDown() || mods.isCommandDown() || ! isHandTool() || interaction.dragSource
        || socketAt (event.position, std::nullopt) || cableAt (event.position) >= 0)
        return false;
    const auto* module = findModuleById (state.patch, moduleIdAt (event.position));
    if (module == nullptr || module->minimized || module->bypassed)
        return false;
    const auto local = toModuleLocal (event.position, *module);
    const auto id = module->id;
    const auto token = module->instanceToken;
    auto& s = surfaces;
    // The second press of a double-click may already have opened a transaction for its own
    // gesture. The reset then joins that one; otherwise it gets a transaction of its own.
    const auto inTransaction = [this] (bool running, const std::function<void()>& change)
    {
        if (running)
        {
            change();
            return;
        }
        document.beginTransaction();
        change();
        document.endTransaction();
    };

    if (isEnvelopeKind (module->kind) && getDisplayBounds (module->kind).contains (local))
    {
        const auto curve = envelopeBendParameterAt (*module, local);
        // Close to a breakpoint the double-click is left alone, since the pointer there is on the
        // point and not on a stage's curve.
        if (curve < 0 || nearestEnvelopeBreakpoint (*module, local, envelopePointReach) >= 0)
            return false;
        inTransaction (s.envelope.segment >= 0 || s.envelope.curveMode,
                       [&] { document.setParameterValue (id, curve, 0.0f, token); });
        takeStateCopy();
        flashParameterValue (id, curve);
        return true;
    }
    if (module->kind == kind::samplePlayer && module->sample != nullptr
        && getSampleWaveformBounds().contains (local))
    {
        inTransaction (s.sampleTrim.handle >= 0,
                       [&]
                       {
                           document.setParameterValue (id, samplePlayerModule::start, 0.0f, token);
                           document.setParameterValue (id, samplePlayerModule::end, 1.0f, token);
                       });
        takeStateCopy();
        return true;
    }
    if (module->kind == kind::xyMixer && getXyPadBounds().expanded (xyPadGrowth).contains (local))
    {
        inTransaction (s.xy.active,
                       [&]
                       {
                           document.setParameterValue (id, xyMixerModule::mixX, 0.5f, token);
                           document.setParameterValue (id, xyMixerModule::mixY, 0.5f, token);
                       });
        // The press may still be held, so the running drag is moved to the centre too. Otherwise
        // the next move would continue from the old value and undo the reset.
        s.xy.value = { 0.5f, 0.5f };
        s.xy.lastPoint = event.position;
        takeStateCopy();
        return true;
    }
    return false;
}

// Bends the envelope stage under the pointer. A `deltaY` of 0.2 changes the bend by 0.1, or by
// 0.02 with Shift.
bool PatchCanvas::wheelFaceSurface (const CanvasPointerEvent& event, float deltaY)
{
    const auto* module = findModuleById (state.patch, moduleIdAt (event.position));
    if (module == nullptr || module->bypassed || module->minimized || event.mods.isCommandDown()
        || ! isEnvelopeKind (module->kind) || socketAt (event.position, std::nullopt)
        || cableAt (event.position) >= 0)
        return false;
    const auto local = toModuleLocal (event.position, *module);
    if (! getDisplayBounds (module->kind).contains (local))
        return false;
    if (const auto curve = envelopeBendParameterAt (*module, local); curve >= 0)
    {
        const auto step = event.mods.isShiftDown() ? fineWheelStep : wheelStep;
        // The gesture takes a new copy, which the module pointer does not survive.
        const auto id = module->id;
        setParameterInGesture (id, curve, module->values[(size_t) curve] + step * deltaY);
        flashParameterValue (id, curve);
    }
    // Also reached when no stage that can bend lies under the pointer, so the wheel is used up
    // over the whole envelope display.
    return true;
}

// Drops whatever gesture is running and can be called when there is none. It resets drag state
// only; closing the transaction is not done here.
void PatchCanvas::endFaceSurfaceGestures()
{
    // Goes through the release, not a plain reset, because the engine was told the puck is held
    // and must hear that it was let go.
    releaseBouncePadPuck ({});
    auto& s = surfaces;
    s.mpeButtonPressed = false;
    s.xy = {};
    s.envelope = {};
    s.lfo = {};
    s.sampleTrim = {};
    s.playheadScrub.reset();
    s.eqHandle = {};
    s.curve = {};
    s.wavetable = {};
    s.filter = {};
    interaction.granularDrag = {};
}
} // namespace nodewharf
