/*
 * Turns presses, drags, wheel turns and double clicks on a module's face into parameter edits and
 * pad gates. pressControl sorts the press and leaves its outcome in the shared controls state: a
 * continuous control opens a transaction and follows dragControl, while toggles, segments and
 * captions wait for completeChoicePress on release. Held pads are stored by finger, so the gate
 * can close when the last finger leaves. Edits go to the document first, and a fresh state copy
 * then lets the next event see them.
 */
#include "canvas/PatchCanvas.h"

#include "canvas/ControlGeometry.h"
#include "canvas/ParameterEntry.h"
#include "canvas/editing/CablePicker.h"
#include "canvas/editing/ControlGestureRules.h"
#include "canvas/editing/FaceHitTests.h"
#include "canvas/editing/InlineEditors.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "document/RecordHelpers.h"
#include "faces/model/ChoiceSegments.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/NoteKeyboard.h"
#include "faces/model/SequencerAreas.h"
#include "kit/painting/EditorPalette.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float badgeGrowth = 2.0f;
constexpr float fineFactor = 0.1f;
constexpr double trioSemitonesPerPixel = 0.21818181818181817, trioFineSemitonesPerPixel = 0.01;
constexpr int graphicEqBands = 10;
// Inclusive ranges of parameter indexes, four to a range. pressContinuousControl uses them to
// choose the hint it announces.
constexpr int digitimerLastInterval = 3, digitimerFirstSound = 70, digitimerLastSound = 73,
              digitimerFirstDivision = 78, digitimerLastDivision = 81, digitimerFirstLevel = 82,
              digitimerLastLevel = 85;
/** A press on a value readout stays a click within this many pixels (touch pixels for a finger). */
constexpr float editorClickSlop = 4.0f, touchEditorClickSlop = 6.0f;
/** Slider-position units per unit of wheel delta. */
constexpr float wheelStep = 0.15f, fineWheelStep = 0.015f;
/** A finger holding a pad during a pinch stays put within this many touch pixels. */
constexpr float heldPadTouchSlop = 8.0f;

// A finger counts as a left press without any mouse button, but a right, middle or Command
// modifier rules out both.
bool isLeftPress (const CanvasPointerEvent& e)
{
    return (e.mods.isLeftButtonDown() || e.isTouch) && ! e.mods.isRightButtonDown()
           && ! e.mods.isMiddleButtonDown() && ! e.mods.isCommandDown();
}

int channelCountOf (const ModuleRecord& module)
{
    // With 3 extra inputs a sequential switch has 7 channels and another kind has 5.
    return module.extraInputs + (module.kind == kind::sequentialSwitch ? 4 : 2);
}

int choiceCount (const ParameterSpec& spec)
{
    if (! spec.choices.isEmpty())
        return spec.choices.size();
    // Both ends count, so a stepped range of 0 to 1 gives 2, which pressControl handles as a
    // toggle. A continuous parameter gives 0.
    return spec.stepped ? (int) std::lround (spec.max - spec.min) + 1 : 0;
}

bool isSameHeldPad (const HeldPad& a, const HeldPad& b)
{
    // The press point is left out, so two fingers on one pad compare equal. The token tells a
    // module from a later one with the same id.
    return a.moduleId == b.moduleId && a.pad == b.pad && a.token == b.token;
}
} // namespace

ControlConditions PatchCanvas::controlConditionsFor (const ModuleRecord& module) const
{
    ControlConditions conditions;
    conditions.renderQuality = renderQuality;
    conditions.patchedInputs = cableCache.patchedInputMask (module.id);
    // liveBlock points into the current display buffer, so use the returned conditions at once and
    // do not store them. With no live display it keeps its default.
    if (displayUpdate.isLive())
        conditions.liveBlock = &findModuleDisplayBlock (displayUpdate.front(), module);
    return conditions;
}

bool PatchCanvas::isLockBadgeShown (const ModuleRecord& module, int control) const
{
    if (module.minimized || module.padNotesLocked || control < 0 || control >= maxParameterValues
        || ! isControlShown (state, module, control) || controlHitBounds (module, control).isEmpty())
        return false;
    // Kinds with a sync switch keep a free value in control 0 and a division right after the
    // switch. Only the one in use may show a badge.
    if (const auto sync = syncControlIndex (module.kind); sync >= 0)
    {
        const auto synced = module.values[(size_t) sync] > 0.5f;
        if ((control == 0 && synced) || (control == sync + 1 && ! synced))
            return false;
    }
    return module.locked[(size_t) control];
}

// The lowest index wins where badges overlap. Returns -1 for no badge, and also when the module
// has no descriptor.
int PatchCanvas::lockBadgeAt (const ModuleRecord& module, juce::Point<float> local) const
{
    const auto* descriptor = getModuleDescriptor (module);
    const auto count = descriptor == nullptr ? 0 : (int) descriptor->parameters.size();
    for (int control = 0; control < count; ++control)
        if (isLockBadgeShown (module, control)
            && lockBadgeBounds (module, control).expanded (badgeGrowth).contains (local))
            return control;
    return -1;
}

// Pads

bool PatchCanvas::pressLockBadgeOrPad (const CanvasPointerEvent& event, int32_t moduleId)
{
    const auto& i = interaction;
    const auto* module = moduleId != 0 ? findModuleById (state.patch, moduleId) : nullptr;
    if (module == nullptr || ! isHandTool() || event.mods.isRightButtonDown() || event.mods.isCommandDown()
        || i.dragSource)
        return false;
    const auto local = toModuleLocal (event.position, *module);
    // Badges are tested before pads. During a pinch they are skipped, and only a further finger
    // striking a pad gets through.
    if (! i.pinchTracker.isActive())
        if (const auto control = lockBadgeAt (*module, local); control >= 0)
        {
            document.setParameterLocked (moduleId, control, ! module->locked[(size_t) control]);
            takeStateCopy();
            repaint();
            // Makes releaseLockOrPad use up the matching release as well, so it does nothing more
            // than refresh the hover state.
            controls.lockToggledOnPress = true;
            return true;
        }
    const auto pad = padUnder (event, *module);
    if (pad < 0 || (i.pinchTracker.isActive() && ! isPadPressDuringPinch (event, moduleId)))
        return false;
    pressPad (event, *module, pad);
    return true;
}

int PatchCanvas::padUnder (const CanvasPointerEvent& event, const ModuleRecord& module) const
{
    if (module.getPadCount() <= 0 || module.bypassed || module.minimized || ! isHandTool()
        || ! isLeftPress (event) || interaction.dragSource)
        return -1;
    const auto local = toModuleLocal (event.position, module);
    const auto pad = hitTestPad (module, local);
    // While the notes can be edited, the label on a pad is left to pressControl, which opens the
    // note picker instead of playing the pad.
    if (pad >= 0 && isPadsKind (module.kind) && ! module.padNotesLocked
        && containsHalfOpen (getPadNoteLabelBounds (module.kind, pad), local))
        return -1;
    return pad;
}

bool PatchCanvas::isPadPressDuringPinch (const CanvasPointerEvent& event, int32_t moduleId) const
{
    const auto* module = findModuleById (state.patch, moduleId);
    // Playing on during a pinch needs a pad already held and another finger down, so an ordinary
    // pinch does not set off pads.
    return module != nullptr && ! controls.heldPads.empty()
           && interaction.pinchTracker.hasOtherTouches (event.sourceIndex) && padUnder (event, *module) >= 0;
}

void PatchCanvas::pressPad (const CanvasPointerEvent& event, const ModuleRecord& module, int pad)
{
    const HeldPad held { module.id, pad, module.instanceToken, event.position };
    const auto alreadyHeld =
        std::any_of (controls.heldPads.begin(), controls.heldPads.end(),
                     [&] (const auto& entry) { return isSameHeldPad (entry.second, held); });
    // The gate opens once however many fingers share the pad. A refused gate returns before the
    // finger is stored, so no closing gate follows it.
    if (! alreadyHeld && ! (onPadGate && onPadGate (module.id, pad, true, module.instanceToken)))
        return;
    controls.heldPads[event.sourceIndex] = held;
    if (! interaction.pinchTracker.isActive())
    {
        // Copied out because the action may run later, when the module reference is no longer
        // valid.
        const auto id = module.id;
        runPressAction ([this, id] { selectOnlyModule (id); });
    }
    announce (padAnnouncement (module, pad));
    repaint();
}

bool PatchCanvas::isHeldPadFingerResting (const CanvasPointerEvent& event) const
{
    const auto held = controls.heldPads.find (event.sourceIndex);
    return held != controls.heldPads.end()
           && event.position.getDistanceFrom (held->second.pressPoint) < touchPixels (heldPadTouchSlop);
}

void PatchCanvas::releaseHeldPads()
{
    // Emptied before the callbacks run, so one that leads back here finds nothing left to release.
    const auto held = std::exchange (controls.heldPads, {});
    for (const auto& [finger, pad] : held)
        if (onPadGate)
            onPadGate (pad.moduleId, pad.pad, false, pad.token);
    if (! held.empty())
        repaint();
}

bool PatchCanvas::releaseLockOrPad (const CanvasPointerEvent& event)
{
    if (std::exchange (controls.lockToggledOnPress, false))
    {
        handleMouseMove (event);
        return true;
    }
    const auto held = controls.heldPads.find (event.sourceIndex);
    if (held == controls.heldPads.end())
        return false;
    // The press action of a quick tap may still be waiting. It is run now, and is cleared first so
    // that it cannot run twice.
    if (auto action = std::move (interaction.deferredPressAction))
    {
        interaction.deferredPressAction = nullptr;
        action();
    }
    const auto pad = held->second;
    // Erased before the search, so only other fingers are counted and the gate closes when the
    // last one on this pad lifts.
    controls.heldPads.erase (held);
    const auto stillHeld =
        std::any_of (controls.heldPads.begin(), controls.heldPads.end(),
                     [&] (const auto& entry) { return isSameHeldPad (entry.second, pad); });
    if (! stillHeld && onPadGate)
        onPadGate (pad.moduleId, pad.pad, false, pad.token);
    repaint();
    return true;
}

// Control presses

bool PatchCanvas::pressControl (const CanvasPointerEvent& event, const ModuleRecord& module)
{
    // Returns true when the press belongs to a control. The order of the cases matters, because
    // the special kinds must be dealt with before the general choice and continuous handling at
    // the end.
    auto& c = controls;
    if (! isLeftPress (event))
        return false;
    const auto k = module.kind;
    const auto local = toModuleLocal (event.position, module);
    c.pressedControl = parameterAt (module, event.position);
    // pressedControl is the control whose body was hit, and readout the value text under the
    // pointer. A press on the text alone falls back to the parameter that the text edits.
    const auto readout = isHandTool() && ! interaction.dragSource
                             ? controlAt (module, event.position, event.mods.isShiftDown())
                             : -1;
    if (c.pressedControl < 0)
        c.pressedControl = editedParameter (module, readout);
    const auto control = c.pressedControl;
    if (control < 0)
        return false;

    const auto* descriptor = getModuleDescriptor (module);
    if (descriptor == nullptr || control >= (int) descriptor->parameters.size())
    {
        c.pressedControl = -1;
        return false;
    }
    const auto value = module.values[(size_t) control];
    if (isPadsKind (k))
    {
        c.pressedControl = -1;
        showPadNotePicker (module.id, control);
        return true;
    }
    if (control == syncControlIndex (k))
    {
        // Only noted here. completeChoicePress switches sync on release, and only if the pointer
        // is still over the badge.
        c.syncPressModule = module.id;
        c.pressedControl = -1;
        repaint();
        return true;
    }
    if (isTapEchoLevel (k, control))
    {
        const auto bar = controlBounds (module, control);
        // The press sets the level from its height in the bar: 10 units below the top of a bar 40
        // high gives 1 - 10 / 40 = 0.75.
        const auto level = juce::jlimit (0.0f, 1.0f, 1.0f - (local.y - bar.getY()) / bar.getHeight());
        // Opened before the first change, so the jump on press and the drag after it belong to one
        // transaction.
        openControlTransaction();
        c.dragSliderPosition = level;
        document.setParameterValue (module.id, control, level);
        c.dragLastY = event.position.y;
        takeStateCopy();
        repaint();
        return true;
    }
    // A press on the step's value text is not taken here. It goes on to the code below, where it
    // can become a click that opens the editor.
    if (isPatternStepBar (k, control) && readout < 0)
    {
        const auto& spec = descriptor->parameters[(size_t) control];
        openControlTransaction();
        c.dragSliderPosition = spec.convertTo0to1 (value);
        // With Shift the bar does not jump to the pointer, so a fine drag starts from the present
        // value.
        if (! event.mods.isShiftDown())
        {
            const auto bar = getPatternBarBounds (control - patternBuilderModule::firstStep);
            c.dragSliderPosition = juce::jlimit (0.0f, 1.0f, 1.0f - (local.y - bar.getY()) / bar.getHeight());
            document.setParameterValue (module.id, control, spec.convertFrom0to1 (c.dragSliderPosition));
            takeStateCopy();
            repaint();
        }
        c.dragLastY = event.position.y;
        announce (
            "Drag across steps to draw CV. Shift-drag for fine adjustment, or click a value to type it.");
        return true;
    }
    if (isStepSequencerGate (k, control))
    {
        c.pressedControl = -1;
        document.setParameterValue (module.id, control, value > 0.5f ? 0.0f : 1.0f);
        takeStateCopy();
        repaint();
        return true;
    }
    if (const auto caption = hitTestOptionLabel (k, control, local); caption >= 0)
    {
        c.pressedControl = -1;
        c.optionPressModule = module.id;
        c.optionPressControl = control;
        c.optionPressChoice = caption;
        return true;
    }
    // Step notes count as discrete but are changed by dragging, so they are left for the
    // continuous path.
    if (isDiscreteChoiceControl (k, control) && ! isSequencerStepNote (k, control))
    {
        c.pressedControl = -1;
        const auto& spec = descriptor->parameters[(size_t) control];
        // Segments and two-way choices are only remembered here and set on release, so sliding off
        // before letting go leaves the value alone. Longer lists open a menu at once.
        if (isSegmentedChoice (k, control) || choiceCount (spec) == 2)
        {
            c.optionPressModule = module.id;
            c.optionPressControl = control;
            c.optionPressChoice = isSegmentedChoice (k, control)
                                      ? hitTestChoiceSegment (k, control, local, channelCountOf (module))
                                      : -1;
            if (k == kind::springReverb && control == springReverbModule::noiseEnvelope)
                announce (
                    "Noise envelope: follows passing audio and the reverb tail. Off allows continuous noise.");
            else if (k == kind::tapEcho && control >= tapEchoModule::firstPanFlip)
                announce (
                    "Tap L/R: click to flip this tap's ping-pong side. Audible taps alternate left and right.");
            // The button shows itself pressed while held.
            repaint();
            return true;
        }
        showChoiceMenu (module.id, control);
        return true;
    }
    // A press on the readout is a click until dragControl sees it leave the slop.
    // releaseControlPress then decides whether to open the editor.
    if (readout == control)
        c.valueEditorCandidate = control;
    pressContinuousControl (event, module, control);
    return true;
}

void PatchCanvas::pressContinuousControl (const CanvasPointerEvent& event, const ModuleRecord& module,
                                          int control)
{
    auto& c = controls;
    const auto k = module.kind;
    const auto spec =
        effectiveParameterSpec (module, control, exchange.sampleRate.load (std::memory_order_relaxed));
    // The position at the press. Knob drags add the whole travel since then to it, so the rounding
    // of stepped values does not build up from move to move.
    c.dragSliderPosition = spec.toSliderPosition (module.values[(size_t) control]);
    openControlTransaction();
    if (k == kind::graphicEq && control < graphicEqBands)
        c.dragLastY = event.position.y;
    else if (k == kind::trioAg203 && control == trioAg203Module::dial)
    {
        c.tuneLastPoint = event.position;
        c.tuneNote = trioDialNote (module);
        c.tuneFine = event.mods.isShiftDown();
        announce ("Drag to tune in semitones. Shift-drag for continuous tuning at one cent per pixel.");
    }
    else if (k == kind::pinSequencer4030)
    {
        if (control <= digitimerLastInterval)
            announce (
                "Drag up/down to set this lane's step interval in milliseconds. Shift for fine adjustment; "
                "double-click restores the default.");
        else if (control >= digitimerFirstDivision && control <= digitimerLastDivision)
            announce (
                "Drag to choose a musical division. Sync follows host tempo, or rack BPM when no host tempo "
                "is available.");
        else if (control >= digitimerFirstLevel && control <= digitimerLastLevel)
            announce (
                "Level controls this lane's pulse amplitude and its contribution to MIX. Zero mutes the lane.");
        else if (control >= digitimerFirstSound && control <= digitimerLastSound)
            announce (
                "Sound: Sine Ping, Metal Tick or Noise Click. Decay sets their length; patch outputs directly "
                "to audio. Gate, Trigger and Ratchet modes are also available.");
    }
    else if (isSequencerStepNote (k, control))
    {
        if (isLeftPress (event) && isHandTool() && ! interaction.dragSource)
            armNoteLearn (module, control);
        announce (
            "Drag up/down to choose a note. Shift for fine adjustment; double-click restores the default.");
    }
}

void PatchCanvas::openControlTransaction()
{
    // Calling this again while a transaction is open does nothing, so press handlers need not know
    // whether another one got there first.
    if (! interaction.transactionOpen)
        document.beginTransaction();
    interaction.transactionOpen = true;
}

// Control drags

void PatchCanvas::dragControl (const CanvasPointerEvent& event)
{
    auto& c = controls;
    const auto& i = interaction;
    if (c.valueEditorCandidate >= 0)
    {
        // Inside the slop the press may still be a click, so the value stays put. Once outside,
        // the editor is ruled out for the rest of this press.
        if (event.position.getDistanceFrom (i.pressPosition)
            <= (i.pointerIsTouch ? touchPixels (touchEditorClickSlop) : editorClickSlop))
            return;
        c.valueEditorCandidate = -1;
    }
    const auto* module = findModuleById (state.patch, i.dragModuleId);
    const auto control = c.pressedControl;
    const auto* descriptor = module != nullptr ? getModuleDescriptor (*module) : nullptr;
    // Tested on every move, because the module may have been removed, bypassed or had the control
    // disabled since the press.
    if (descriptor == nullptr || module->bypassed || control >= (int) descriptor->parameters.size()
        || ! isControlEnabled (state, *module, control, controlConditionsFor (*module))
        || (module->kind == kind::feedbackDelay && ! isControlShown (state, *module, control)))
        return;

    const auto k = module->kind;
    const auto sampleRate = exchange.sampleRate.load (std::memory_order_relaxed);
    const auto spec = effectiveParameterSpec (*module, control, sampleRate);
    const auto local = toModuleLocal (event.position, *module);
    const auto fine = event.mods.isShiftDown();
    const auto zoom = state.zoom;
    const auto y = event.position.y;
    float value = 0.0f;
    if (k == kind::graphicEq && control < graphicEqBands)
    {
        const auto h = module->eqSliders ? getGraphicEqBandColumnBounds (control).getHeight()
                                         : analyserPlotArea (k).getHeight();
        // The column's height on screen is the full range: 30 pixels up on a column of 100 units
        // at zoom 1.5 adds 30 / 150 = 0.2, or 0.02 with Shift.
        c.dragSliderPosition = juce::jlimit (
            0.0f, 1.0f, c.dragSliderPosition + (c.dragLastY - y) / (h * zoom) * (fine ? fineFactor : 1.0f));
        c.dragLastY = y;
        value = spec.convertFrom0to1 (c.dragSliderPosition);
    }
    else if (isTapEchoLevel (k, control))
    {
        const auto bar = controlBounds (*module, control);
        // Without Shift the level follows the pointer's place in the bar. With Shift it moves from
        // its last position at a tenth of the travel.
        const auto position =
            fine ? c.dragSliderPosition + (c.dragLastY - y) / zoom / bar.getHeight() * fineFactor
                 : (bar.getBottom() - local.y) / bar.getHeight();
        c.dragSliderPosition = juce::jlimit (0.0f, 1.0f, position);
        c.dragLastY = y;
        value = c.dragSliderPosition;
    }
    else if (isPatternStepBar (k, control)
             && ! getPatternFooterBounds (control - patternBuilderModule::firstStep)
                      .contains (toModuleLocal (i.pressPosition, *module)))
    {
        using namespace patternBuilderModule;
        // The step under the pointer is edited, not the one pressed, so a sweep draws across
        // neighbouring bars.
        const auto step = patternXToStep (local.x);
        const auto bar = getPatternBarBounds (step);
        const auto scale = moduleScaleForKind (k);
        const auto position = juce::jlimit (
            0.0f, 1.0f,
            fine ? c.dragSliderPosition + (c.dragLastY - y) / (scale * zoom * bar.getHeight()) * fineFactor
                 : (bar.getBottom() - local.y) / bar.getHeight());
        // Hands over both ends of the movement, the last step and level and the new ones, since
        // two events can be several bars apart.
        document.drawPatternSteps (module->id, module->instanceToken, control - firstStep,
                                   spec.convertFrom0to1 (c.dragSliderPosition), step,
                                   spec.convertFrom0to1 (position));
        // The end of this movement is the start of the next one, so step, level and y have to be
        // updated together.
        c.dragSliderPosition = position;
        c.dragLastY = y;
        c.pressedControl = step + firstStep;
        takeStateCopy();
        repaint();
        return;
    }
    else if (k == kind::trioAg203 && control == trioAg203Module::dial)
    {
        // Pressing or letting go of Shift restarts from the note the dial really has, because
        // coarse tuning stores a rounded note while tuneNote keeps its fraction.
        if (fine != c.tuneFine)
        {
            c.tuneNote = trioDialNote (*module);
            c.tuneFine = fine;
        }
        // Right and up both raise the note: 10 pixels right and 10 up make 20, about 4.4 semitones
        // without Shift.
        const auto d = (event.position.x - c.tuneLastPoint.x) - (event.position.y - c.tuneLastPoint.y);
        c.tuneLastPoint = event.position;
        if (d == 0.0f)
            return;
        // A copy with the dial at either end of its range gives the lowest and highest note, so
        // the limits take in the module's other settings that trioDialNote reads.
        auto limits = *module;
        limits.values[trioAg203Module::dial] = spec.min;
        const auto lowest = trioDialNote (limits);
        limits.values[trioAg203Module::dial] = spec.max;
        const auto highest = trioDialNote (limits);
        const auto note = juce::jlimit (
            lowest, highest, c.tuneNote + d * (fine ? trioFineSemitonesPerPixel : trioSemitonesPerPixel));
        // Stored unrounded. If the rounded note were kept, a slow drag of one pixel per event
        // would add 0.22, round back and never reach the next semitone.
        c.tuneNote = note;
        // Rounding is left out at the limits, so the dial can reach its exact ends even when they
        // fall between semitones.
        value = trioDialValue (*module, ! fine && note > lowest && note < highest ? std::round (note) : note);
    }
    else
    {
        auto delta = knobDragDelta (event.position - i.pressPosition, fine);
        // The attenuator runs the other way from other knobs. wheelOverModule turns its direction
        // round too, and the two must agree.
        if (k == kind::trioAg203 && control == trioAg203Module::attenuator)
            delta = -delta;
        value = spec.fromSliderPosition (c.dragSliderPosition + delta);
    }
    const auto id = module->id;
    document.setParameterValue (id, control, value);
    takeStateCopy();
    flashControlValue (id, control);
}

// Releases of pressed choices

void PatchCanvas::releaseControlPress (const CanvasPointerEvent& event)
{
    auto& c = controls;
    completeChoicePress (event);
    releaseNoteLearn (event);
    const auto* module = findModuleById (state.patch, interaction.dragModuleId);
    // The editor is wanted only if the pointer never dragged and is still on the same readout. The
    // wish is stored, and openDecidedValueEditor acts on it later.
    if (c.valueEditorCandidate >= 0 && module != nullptr && ! event.draggedSincePress
        && controlAt (*module, event.position, event.mods.isShiftDown()) == c.valueEditorCandidate)
        c.valueEditorToOpen = c.valueEditorCandidate;
}

void PatchCanvas::openDecidedValueEditor()
{
    // Taking the value also clears it, so one click opens the editor at most once.
    const auto control = std::exchange (controls.valueEditorToOpen, -1);
    const auto* module = findModuleById (state.patch, interaction.pressModuleId);
    if (control < 0 || module == nullptr)
        return;
    showParameterValueEditor (*module, control, editedParameter (*module, control));
}

void PatchCanvas::completeChoicePress (const CanvasPointerEvent& event)
{
    auto& c = controls;
    // A pending sync press comes before a pending option. With neither, the id is 0 and nothing
    // happens.
    const auto moduleId = c.syncPressModule != 0 ? c.syncPressModule : c.optionPressModule;
    const auto* module = moduleId != 0 ? findModuleById (state.patch, moduleId) : nullptr;
    if (module == nullptr || module->bypassed)
        return;
    const auto k = module->kind;
    const auto local = toModuleLocal (event.position, *module);
    if (c.syncPressModule != 0)
    {
        const auto sync = syncControlIndex (k);
        if (sync < 0 || ! getKnobModBadgeBounds (k).contains (local))
            return;
        document.setParameterValue (moduleId, sync, module->values[(size_t) sync] > 0.5f ? 0.0f : 1.0f);
        announce (
            "Sync: musical divisions use the DAW tempo. Free Rate/Time and division are stored separately.");
        takeStateCopy();
        return;
    }
    const auto control = c.optionPressControl;
    const auto choice = c.optionPressChoice;
    if (hasOptionCaptions (k, control))
    {
        // The caption's index is itself the new value, and it counts only if press and release hit
        // the same caption.
        if (choice >= 0 && hitTestOptionLabel (k, control, local) == choice)
            document.setParameterValue (moduleId, control, (float) choice);
    }
    else if (isSegmentedChoice (k, control))
    {
        if (choice < 0 || hitTestChoiceSegment (k, control, local, channelCountOf (*module)) != choice)
            return;
        if (k == kind::feedbackDelay && control == feedbackDelayModule::timeUnit)
            setFeedbackDelayUnit (*module, choice);
        else
            document.setParameterValue (moduleId, control, (float) choice);
    }
    else if (parameterAt (*module, event.position) == control)
    {
        auto on = module->values[(size_t) control] > 0.5f;
        // In a preset scale the lit notes come from the scale and not from the stored switches.
        // The present state is therefore read from the mask, so a click inverts what is in force;
        // the third note, for example, is bit 2.
        if (k == kind::quantizer && control >= quantizerModule::firstNote
            && module->values[quantizerModule::scale] < quantizerModule::customScaleFrom)
        {
            const auto mask = scaleNoteMask ((int) std::lround (module->values[quantizerModule::scale]), 0);
            on = ((mask >> (control - quantizerModule::firstNote)) & 1u) != 0;
        }
        document.setParameterValue (moduleId, control, on ? 0.0f : 1.0f);
    }
    takeStateCopy();
}

void PatchCanvas::setFeedbackDelayUnit (const ModuleRecord& module, int unit)
{
    using namespace feedbackDelayModule;
    // Changes the unit and converts the delay in the same edit, so its length stays the same apart
    // from rounding and the limits: 24000 samples at a rate of 48000 become 0.5 seconds.
    const auto sampleRate = exchange.sampleRate.load (std::memory_order_relaxed);
    const auto id = module.id;
    const auto token = module.instanceToken;
    const auto limit = effectiveParameterSpec (module, timeSamples, sampleRate).max;
    document.edit (
        [=] (DocumentState& live)
        {
            // Looked up again in the live document by id and token, as the caller's record may be
            // older. If the unit is already set nothing is done, or the time would be converted
            // again.
            auto* target = findModuleById (live.patch, id);
            if (target == nullptr || target->instanceToken != token || ! std::isfinite (sampleRate)
                || sampleRate <= 0.0 || (target->values[timeUnit] > 0.5f) == (unit > 0))
                return;
            const auto samples = delayTimeInSamples (sampleRate, target->values.data());
            if (unit > 0)
                target->values[timeSamples] = std::min ((float) std::round (samples), limit);
            else
                target->values[time] = (float) std::min (samples / sampleRate, 2.0);
            target->values[timeUnit] = (float) unit;
        },
        1, 0);
}

// The wheel

bool PatchCanvas::wheelOverModule (const CanvasPointerEvent& event, float deltaY, bool inertial,
                                   bool reversed)
{
    // Returns true when the turn is used up here. False leaves it to the caller, which is also the
    // answer for a bypassed or minimized module.
    const auto* module = findModuleById (state.patch, moduleIdAt (event.position));
    if (module == nullptr || module->bypassed || module->minimized || event.mods.isCommandDown()
        || getTextEditors().valueEditOpen
        || (cablePicker->isOpenAndIdle() && cablePicker->outlinePath (0.0f).contains (event.position)))
        return false;
    const auto k = module->kind;
    const auto control = parameterAt (*module, event.position);
    if (isPadsKind (k))
    {
        if (control < 0)
            return false;
        // Closes any open gesture first, so this note step does not become part of its undo step.
        endParameterGesture();
        document.setParameterValue (module->id, control,
                                    module->values[(size_t) control] + (deltaY > 0.0f ? 1.0f : -1.0f));
        takeStateCopy();
        repaint();
        return true;
    }
    const auto* descriptor = getModuleDescriptor (*module);
    if (control < 0 || descriptor == nullptr || control >= (int) descriptor->parameters.size()
        || (workspaceTool == 2 && ! temporarySelectionTool) || isDiscreteChoiceControl (k, control)
        || isNoteKeyParam (k, control) || control == syncControlIndex (k) || isStepSequencerGate (k, control)
        || isSequencerStepNote (k, control) || isTapEchoLevel (k, control)
        || socketAt (event.position, std::nullopt)
        || lockBadgeAt (*module, toModuleLocal (event.position, *module)) >= 0)
        return false;
    // Movement that coasts on after the user lets go is used up without changing the value, so a
    // flick does not overshoot the control.
    if (inertial)
        return true;

    auto direction = deltaY > 0.0f ? 1.0f : -1.0f;
    if (reversed)
        direction = -direction;
    if (k == kind::trioAg203 && control == trioAg203Module::attenuator)
        direction = -direction;
    const auto spec =
        effectiveParameterSpec (*module, control, exchange.sampleRate.load (std::memory_order_relaxed));
    const auto value = module->values[(size_t) control];
    auto next = 0.0f;
    // The stored value is brought down to the limit before stepping. With 5000 stored and a limit
    // of 4000, one notch down gives 3999; without the inner minimum it would stay at 4000.
    if (k == kind::feedbackDelay && control == feedbackDelayModule::timeSamples)
        next = std::min (std::min (value, spec.max) + direction, spec.max);
    else if (spec.stepped || ! spec.choices.isEmpty())
        next = value + direction;
    else
        next = spec.fromSliderPosition (spec.toSliderPosition (value)
                                        + (event.mods.isShiftDown() ? fineWheelStep : wheelStep) * direction
                                              * std::abs (deltaY));
    const auto id = module->id;
    // Goes through the gesture rather than a plain edit, so a run of wheel events makes one undo
    // step.
    setParameterInGesture (id, control, next);
    flashControlValue (id, control);
    return true;
}

// Double clicks

bool PatchCanvas::doubleClickControl (const CanvasPointerEvent& event)
{
    const auto* module = findModuleById (state.patch, moduleIdAt (event.position));
    if (module == nullptr || module->minimized || (event.isTouch && isSelectionTool())
        || socketAt (event.position, std::nullopt) || cableAt (event.position) >= 0)
        return false;
    const auto local = toModuleLocal (event.position, *module);
    // Used up without an edit, so a double click on a badge does not also reset the control to its
    // default.
    if (lockBadgeAt (*module, local) >= 0)
        return true;
    // Pads can be struck twice quickly and readouts have their own editor, so neither may trigger
    // a reset.
    if (hitTestPad (*module, local) >= 0
        || controlAt (*module, event.position, event.mods.isShiftDown()) >= 0)
        return false;
    const auto control = parameterAt (*module, event.position);
    const auto* descriptor = getModuleDescriptor (*module);
    if (control < 0 || descriptor == nullptr || control >= (int) descriptor->parameters.size()
        || isDiscreteChoiceControl (module->kind, control)
        || hitTestOptionLabel (module->kind, control, local) >= 0)
        return false;
    document.setParameterValue (module->id, control, descriptor->parameters[(size_t) control].defaultValue);
    takeStateCopy();
    repaint();
    return true;
}

// The value bubble under a finger

std::optional<std::pair<juce::String, juce::Rectangle<float>>> PatchCanvas::touchValueBubble() const
{
    const auto& i = interaction;
    const auto& c = controls;
    if (! i.pointerIsTouch || c.valueEditorCandidate >= 0)
        return std::nullopt;
    const ModuleRecord* module = nullptr;
    auto control = -1;
    if (i.deferredPress)
    {
        // While the press is still waiting, no control has been recorded yet, so the one under the
        // finger is looked up with the tests a real press would meet. Afterwards the drag's own
        // module and control are used.
        const auto point = i.deferredPress->position;
        module = findModuleById (state.patch, moduleIdAt (point));
        if (module == nullptr || ! isHandTool() || controlAt (*module, point, false) >= 0
            || (control = parameterAt (*module, point)) < 0
            || hitTestOptionLabel (module->kind, control, toModuleLocal (point, *module)) >= 0)
            return std::nullopt;
    }
    else
    {
        module = findModuleById (state.patch, i.dragModuleId);
        control = c.pressedControl;
    }
    const auto* descriptor = module != nullptr ? getModuleDescriptor (*module) : nullptr;
    if (descriptor == nullptr || module->minimized || module->bypassed || control < 0
        || control >= (int) descriptor->parameters.size()
        || ! isControlEnabled (state, *module, control, controlConditionsFor (*module))
        || ! isControlShown (state, *module, control))
        return std::nullopt;
    const auto k = module->kind;
    if (isDiscreteChoiceControl (k, control) || (k == kind::tapEcho && control >= tapEchoModule::firstTap)
        || isPatternStepBar (k, control) || isSequencerStepNote (k, control))
        return std::nullopt;

    auto value = module->values[(size_t) control];
    if (k == kind::trioAg203 && control == trioAg203Module::dial)
    {
        const auto rate = exchange.sampleRate.load (std::memory_order_relaxed);
        const auto range = juce::jlimit (0.0f, 3.0f, std::round (module->values[trioAg203Module::range]));
        // The dial is shown multiplied by its range: 440 at range 2 reads 440 * 4 = 1760. The
        // upper limit is 20000 at a rate of 48000 but 19845 at 44100, where 0.45 of the rate is
        // lower.
        value = juce::jlimit (0.1f, (float) std::min (0.45 * rate, 20000.0), value * std::exp2 (range));
    }
    const auto text = formatParameterForEditor (*module, control, value);
    // The fixed sizes below are divided by this, so the bubble keeps its size when the display
    // scale changes.
    const auto scale = (float) displayScale();
    const juce::Font font (12.0f / scale * 1.4f);
    const auto width = std::min (font.getStringWidthFloat (text) + 12.0f / scale, (float) getWidth());
    const auto moduleScale = moduleScaleForKind (k);
    const auto bounds = controlBounds (*module, control);
    const auto topLeft =
        canvasToScreen ({ module->x + bounds.getX() * moduleScale, module->y + bounds.getY() * moduleScale });
    const auto centreX = topLeft.x + bounds.getWidth() * moduleScale * state.zoom / 2.0f;
    // Centred over the control, then pushed back inside the view. The maximum with 0 keeps the
    // range valid in a very narrow view.
    const auto x = juce::jlimit (0.0f, std::max ((float) getWidth() - width, 0.0f), centreX - width / 2.0f);
    // The bubble is 28 high and starts 36 above the control, which leaves a gap of 8. Near the top
    // it stops at reservedHeight and may cover the control instead.
    const auto top = std::max (topLeft.y - 36.0f / scale, (float) reservedHeight);
    return std::make_pair (text, juce::Rectangle<float> (x, top, width, 28.0f / scale));
}

void PatchCanvas::paintTouchValueBubble (juce::Graphics& g)
{
    const auto bubble = touchValueBubble();
    if (! bubble)
        return;
    const auto scale = (float) displayScale();
    g.setColour (ui::palette::valueBubble);
    g.fillRoundedRectangle (bubble->second, 6.0f / scale);
    g.setColour (ui::palette::brightText);
    g.setFont (juce::Font (12.0f / scale * 1.4f));
    g.drawText (bubble->first, bubble->second, juce::Justification::centred, false);
}
} // namespace nodewharf
