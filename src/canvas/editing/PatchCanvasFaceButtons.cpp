/*
 * Handles presses on the buttons drawn on module faces, the release that completes an MPE button
 * press, and the timed changes that follow a press. The press methods take a point in the module's
 * own coordinates and return true once they have consumed the press, or false so that the caller
 * can try something else. Edits go through the document, then takeStateCopy refreshes the canvas's
 * copy. Gesture state that must outlive a press sits in surfaces, where releaseMpeButton and
 * updateFaceSurfaces pick it up later.
 */
#include "canvas/PatchCanvas.h"

#include "canvas/CanvasHitTests.h"
#include "canvas/CanvasView.h"
#include "canvas/editing/HostPanelSlot.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "document/RecordHelpers.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SequencerAreas.h"

#include <cmath>

namespace nodewharf
{
namespace
{
// Added to now() at the press: a reset at 1000 ms stays lit until the first update at or after
// 1180 ms.
constexpr double resetFlashMs = 180.0;
constexpr int sharedVoiceMode = 1, perVoiceMode = 2;
constexpr int mostSprings = 6;
// These must match the indexes returned by hitTestHostTab, where a negative result means no tab
// was hit.
constexpr int hostLibraryTab = 0, hostParametersTab = 1, hostUnloadTab = 2;

juce::String resetAnnouncement (Kind k)
{
    switch (k)
    {
        case kind::pinSequencer4030:
            return "Reset: all four lanes restart at step one and cycle counters return to zero.";
        case kind::randomNotes:
            return "Reset: the seeded stream restarts on the next clock.";
        case kind::arpeggiator:
            return "Reset: the first note is armed for the next clock.";
        case kind::clockUtility:
            return "Reset: pending pulses are cleared and the clock count restarts.";
        default:
            return "Reset: step one is armed for the next clock.";
    }
}

bool isMixerWithModeButtons (Kind k)
{
    return isKindOneOf (k, { kind::mixer, kind::quadMixer, kind::stereoMixer, kind::stereoQuadMixer });
}

bool isDrumKind (Kind k)
{
    return isKindOneOf (k, { kind::kick, kind::snare, kind::tinware, kind::clapper });
}
} // namespace

// Tests run in order and the first hit wins. Values needed after an edit, such as id and
// wasLocked, are read from the module beforehand, because the record may belong to the copy that
// takeStateCopy replaces. Keep that order when adding a button.
bool PatchCanvas::pressFaceButtons (const ModuleRecord& module, juce::Point<float> local)
{
    const auto id = module.id;
    if (isMpeOffFor (module) && getMpeCurveBounds().contains (local))
    {
        // The press only arms the button. MPE is switched on in releaseMpeButton, so dragging away
        // before letting go cancels it.
        surfaces.mpeButtonPressed = true;
        return true;
    }
    // The snapshots belong to the window: the face says which of them lies under the press.
    if (const auto& face = faceOf (module.kind); ! module.bypassed && ! module.minimized)
    {
        if (onShowSnapshots && face.opensSnapshotsAt != nullptr && face.opensSnapshotsAt (module, local))
        {
            onShowSnapshots();
            return true;
        }
        if (const auto row =
                face.snapshotRowAt != nullptr ? face.snapshotRowAt (state, module, local) : std::nullopt)
        {
            // A hit on a row consumes the press even with no handler set, whereas the opening
            // button above is tested only when its handler exists.
            if (onSnapshotRequest)
                onSnapshotRequest (id, module.instanceToken, row->first);
            return true;
        }
    }
    if (module.kind == kind::graphicEq && ! module.minimized)
        for (const bool sliders : { false, true })
            if (getEqViewTabBounds (sliders).contains (local))
            {
                // Selection happens even if the pressed tab is already showing; only the document
                // edit is skipped in that case.
                selectModuleOnPress (id);
                // The copy was taken at this press; the edit checks the kind again on the live state.
                if (module.eqSliders != sliders)
                    document.edit (
                        [id, sliders] (DocumentState& s)
                        {
                            if (auto* eq = findModuleById (s.patch, id);
                                eq != nullptr && eq->kind == kind::graphicEq)
                                eq->eqSliders = sliders;
                        },
                        0, 0);
                takeStateCopy();
                return true;
            }
    if (getPadsHeaderButtonBounds (module.kind).contains (local))
    {
        // The edit stores the opposite of the value seen at the press instead of flipping the live
        // one, so the result agrees with the announcement below.
        const auto wasLocked = module.padNotesLocked;
        document.edit (
            [id, wasLocked] (DocumentState& s)
            {
                if (auto* pads = findModuleById (s.patch, id); pads != nullptr && isPadsKind (pads->kind))
                    pads->padNotesLocked = ! wasLocked;
            },
            0, 0);
        takeStateCopy();
        announce (wasLocked ? "Pad notes unlocked. Tap a note label to edit."
                            : "Pad notes locked. Tap anywhere on a pad to play.");
        return true;
    }
    // A press on a disabled tab is not consumed here and falls through to the tests below.
    if (const auto tab =
            module.kind == kind::host && ! module.minimized ? hitTestHostTab (module, local) : -1;
        tab >= 0 && isHostButtonEnabled (module, tab))
    {
        if (tab == hostLibraryTab)
        {
            hostPanels->openLibrary (module);
            return true;
        }
        if (tab == hostParametersTab)
        {
            hostPanels->openParameters (module, patchLabels);
            return true;
        }
        if (tab == hostUnloadTab)
        {
            document.setHostedPlugin (id, nullptr, module.instanceToken);
            takeStateCopy();
            return true;
        }
    }
    if ((module.kind == kind::tapEcho || module.kind == kind::patternBuilder) && ! module.minimized
        && getPatternHeaderButtonBounds (module.kind).contains (local))
    {
        const auto pattern = module.kind == kind::patternBuilder;
        // The copy and the announcement follow only a successful randomize, but the press is
        // consumed either way.
        if (document.randomizeSteps (id, module.instanceToken))
        {
            takeStateCopy();
            announce (pattern ? "Randomized active, unlocked CV steps."
                              : "Randomized active, unlocked tap levels.");
        }
        return true;
    }
    return false;
}

bool PatchCanvas::pressMixerModeButton (const ModuleRecord& module, juce::Point<float> local)
{
    if (! isMixerWithModeButtons (module.kind) || module.bypassed)
        return false;
    // The loop value is both the button being tested and the mode requested: false for mono, true
    // for stereo.
    for (const bool stereo : { false, true })
    {
        const auto button = getMixerMeterBounds (module, stereo);
        if (button.isEmpty() || ! button.contains (local))
            continue;
        selectModuleOnPress (module.id);
        // The last argument tells the document whether cables may be changed, and it is false
        // while they are locked. A refusal is announced, and the press still counts as handled.
        if (! document.setMixerStereo (module.id, stereo, ! cablesLocked))
            announce ("Unlock cables to switch this mixer to mono.");
        takeStateCopy();
        return true;
    }
    return false;
}

// The advanced LFO button is tested before the bypass check, so it still responds on a bypassed
// module; everything after that check needs an active, expanded one.
bool PatchCanvas::pressBodyButtons (const ModuleRecord& module, juce::Point<float> local)
{
    const auto k = module.kind;
    const auto id = module.id;
    const auto token = module.instanceToken;
    if (k == kind::advancedLfo && ! module.minimized && getAdvancedLfoSideButtonBounds().contains (local))
    {
        // One rectangle holds both halves of the switch, and the centre line belongs to the right
        // half. With bounds from 10 to 50, a press at 29 picks shared and one at 30 picks per
        // voice.
        const auto perVoice = local.x >= getAdvancedLfoSideButtonBounds().getCentreX();
        document.setModuleVoiceMode (id, perVoice ? perVoiceMode : sharedVoiceMode);
        takeStateCopy();
        announce (perVoice ? "Per-voice LFO. Set patch Voices above to enable polyphony; Key Reset restarts "
                             "each note."
                           : "Shared LFO: one wave modulates every voice together.");
        return true;
    }
    if (module.bypassed || module.minimized)
        return false;

    if (getSequencerCornerButtonBounds (k).contains (local))
    {
        // The document's routine draws only from ranges that hold a whole number.
        document.randomizeSequencerSteps (id);
        takeStateCopy();
        announce ("Randomized unlocked notes. Patch a trigger into RANDOM to generate a new pattern on each "
                  "rising edge.");
        return true;
    }
    if (const auto reset = getResetButtonBounds (k); ! reset.isEmpty() && reset.contains (local))
    {
        // Recording the module and end time is what lets updateFaceSurfaces end the flash; the
        // repaint below shows it straight away.
        surfaces.resetFlashModule = id;
        surfaces.resetFlashUntil = now() + resetFlashMs;
        if (onModuleTrigger)
            onModuleTrigger (id, token);
        announce (resetAnnouncement (k));
        repaintModuleArea (module, reset.expanded (2.0f));
        return true;
    }
    // A negative pad index means the press missed the pads, so the remaining tests still run.
    if (isDrumKind (k))
        if (const auto pad = hitTestDrumPad (k, local); pad >= 0)
        {
            surfaces.drumPressModule = id;
            surfaces.drumPressPad = pad;
            if (onDrumTrigger)
                onDrumTrigger (id, pad == 1, token);
            announce (k == kind::tinware ? "Tap Closed to choke the open hat, or Open for a longer hit."
                                         : "Tap the pad to audition a hit through the patch.");
            repaintModuleArea (module, getDrumPadBounds (k, pad).expanded (2.0f));
            return true;
        }
    if (k == kind::springReverb)
        if (const auto display = getDisplayBounds (k); display.contains (local))
        {
            // Rounds first, then clamps: 3.6 gives 4 springs, 0 gives 1 and 9 gives 6. The lower
            // limit also keeps the row height division away from zero.
            const auto n =
                juce::jlimit (1, mostSprings, (int) std::lround (module.values[springReverbModule::springs]));
            const auto rowHeight = display.getHeight() / (float) n;
            // Half-height of the band that counts as a hit on a spring, never under 7. A display
            // 120 high with 3 springs has rows of 40, so the smaller of 7.2 and 14, plus 3, gives
            // 10.2. At 60 high with 6 springs, 3.5 plus 3 is raised to 7.
            const auto reach =
                std::max (std::min (0.06f * display.getHeight(), 0.35f * rowHeight) + 3.0f, 7.0f);
            for (int spring = 0; spring < n; ++spring)
            {
                const auto centre = display.getY() + rowHeight * ((float) spring + 0.5f);
                if (std::abs (local.y - centre) <= reach && onModuleSubValue && display.getWidth() > 0.0f)
                {
                    // Sends the position along the spring as a fraction of the display width: a
                    // press 50 in from the left of a display 200 wide sends 0.25.
                    onModuleSubValue (
                        id, spring,
                        juce::jlimit (0.0f, 1.0f, (local.x - display.getX()) / display.getWidth()), token);
                    // Bands can overlap when rows are narrow, as with rows of 10 and a reach of 7,
                    // so stopping here excites only the upper spring.
                    break;
                }
            }
            // Reached for a press anywhere in the display, so one that falls between springs is
            // consumed too.
            announce ("Click a spring to excite the tank. Length sets its decay. You can modulate dispersion "
                      "and damping.");
            return true;
        }
    return false;
}

void PatchCanvas::repaintModuleArea (const ModuleRecord& module, juce::Rectangle<float> local)
{
    // Rounding outwards to whole pixels keeps partly covered edge pixels in the repaint.
    repaintArea (getView().canvasToScreen (moduleRectToCanvas (local, module)).getSmallestIntegerContainer());
}

// Clears the armed flag whatever the outcome, and returns true whenever the press began on the
// button. MPE is enabled only if the pointer never moved, the pressed module still exists and is
// under the pointer, and its button is still showing.
bool PatchCanvas::releaseMpeButton (const CanvasPointerEvent& event)
{
    if (! std::exchange (surfaces.mpeButtonPressed, false))
        return false;
    const auto moved = event.draggedSincePress || event.position != interaction.pressPosition;
    const auto* module = findModuleById (state.patch, interaction.pressModuleId);
    if (! moved && module != nullptr && moduleIdAt (event.position) == module->id && isMpeOffFor (*module)
        && getMpeCurveBounds().contains (toModuleLocal (event.position, *module)))
        onEnableMpe();
    return true;
}

bool PatchCanvas::isBouncePadGrabbed (int32_t moduleId) const noexcept
{
    return surfaces.puck.grabbed && surfaces.puck.moduleId == moduleId;
}

// Needs to be called repeatedly, with nowMs on the same clock as now(), since the flash end time
// is compared with it. The envelope step returns early when no hold is due, so work added after it
// would often be skipped.
void PatchCanvas::updateFaceSurfaces (double nowMs)
{
    auto& s = surfaces;
    // MPE switched on or off elsewhere (the settings, the host's state) shows on the MPE Controls faces.
    if (const bool mpeOff = isMpeEnabled && onEnableMpe && ! isMpeEnabled(); mpeOff != s.mpeOffShown)
    {
        // Remembers what the faces last showed, so they are repainted only when the state changes
        // and not on every update.
        s.mpeOffShown = mpeOff;
        for (const auto& module : state.patch.modules)
            if (module.kind == kind::mpeControls && ! module.bypassed && ! module.minimized)
                repaintModuleArea (module, getDisplayBounds (module.kind).expanded (2.0f));
    }
    if (s.resetFlashModule != 0 && nowMs >= s.resetFlashUntil)
    {
        // Zero means no flash is running. The id is cleared even if the module has since been
        // deleted, which ends the flash without a repaint.
        const auto id = std::exchange (s.resetFlashModule, 0);
        if (const auto* module = findModuleById (state.patch, id))
            repaintModuleArea (*module, getResetButtonBounds (module->kind).expanded (2.0f));
    }

    auto& e = s.envelope;
    if (! e.holdPending || nowMs - e.holdStartMs < FaceSurfaceGestures::envelopeHoldMs)
        return;
    // Cleared first so that one hold switches to curve mode only once, even if the checks below
    // then reject it.
    e.holdPending = false;
    e.curveMode = true;
    // The module may have been removed, bypassed, minimized or changed in kind while the pointer
    // was held. A negative curveParam means there is no curve to adjust, so curve mode is
    // withdrawn in all these cases.
    const auto* module = findModuleById (state.patch, interaction.dragModuleId);
    if (module == nullptr || module->bypassed || module->minimized || module->kind != e.kind
        || e.curveParam < 0)
    {
        e.curveMode = false;
        return;
    }
    // Curve editing starts from the pointer's present position and the parameter's present value,
    // so movement made during the hold does not count towards it.
    e.lastPoint = e.currentPoint;
    e.curveValue = module->values[(size_t) e.curveParam];
    flashParameterValue (module->id, e.curveParam);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}
} // namespace nodewharf
