#include "faces/SignalToolFaces.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "document/DocumentState.h"
#include "document/RecordHelpers.h"
#include "document/Snapshots.h"
#include "dsp/Rounding.h"
#include "faces/FaceContext.h"
#include "faces/FaceDrawingKit.h"
#include "faces/FaceRepaint.h"
#include "faces/ModulePaintState.h"
#include "faces/PanelPainters.h"
#include "faces/SignalToolPainters.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/NoteKeyboard.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SocketLayout.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

/** The display a utility's face lies in: Random Notes' keyboard lies below its controls. */
Rect utilitySurface (const ModuleRecord& module)
{
    if (module.kind == kind::randomNotes)
        return getRandomNotesDisplayBounds();
    return getDisplayBounds (module.kind, getSocketLayout (module).channelCount, module.buttons);
}

/** The utilities' faces lie inside the display less 7 at the sides and 6 at top and bottom. */
Rect utilityArea (const ModuleRecord& module)
{
    return utilitySurface (module).reduced (7.0f, 6.0f);
}

/** The key of the note control the pointer holds down, or -1. */
int pressedKey (const FaceContext& face)
{
    const auto& m = face.module;
    if (! isNoteKeyParam (m.kind, face.pressedControl))
        return -1;
    const int root = m.kind == kind::quantizer ? roundedValue (m.values[quantizerModule::root]) : 0;
    return noteKeyParamToSemitone (m.kind, face.pressedControl, root);
}

void paintUtilityBody (juce::Graphics& g, const FaceContext& face)
{
    paintSignalToolsFace (g, utilityArea (face.module), face.module, face.snapshot, face.hasLiveData(),
                          hitTestPianoKey (face.hoverPoint), pressedKey (face));
}

/** The Rectifier's plot takes the display down to 40 above its bottom; the value row the 36 below. */
constexpr float rectifierRowHeight = 36.0f, rectifierGap = 4.0f;

void paintRectifierBody (juce::Graphics& g, const FaceContext& face)
{
    const auto area = utilityArea (face.module);
    const bool live = face.hasLiveData();
    paintRectifierFace (g, area.withTrimmedBottom (rectifierRowHeight + rectifierGap), face.module,
                        live && face.isPatched (0) ? &face.snapshot : nullptr);
    paintSignalToolsFace (g, area.withTop (area.getBottom() - rectifierRowHeight), face.module, face.snapshot,
                          live, -1, -1);
}

/** What a utility's face shows of a snapshot: its values and notes and which LEDs are lit. */
bool utilityShows (const ModuleDisplaySnapshot& a, const ModuleDisplaySnapshot& b)
{
    const auto lit = [] (const ModuleDisplaySnapshot& s) {
        return std::array<bool, 3> { s.peakLeft > 0.05f, s.peakRight > 0.05f, s.peakAux > 0.05f };
    };
    return lit (a) == lit (b) && a.stepValues[0] == b.stepValues[0]
           && std::equal (a.inputValues.begin(), a.inputValues.begin() + 2, b.inputValues.begin())
           && std::equal (a.outputValues.begin(), a.outputValues.begin() + 4, b.outputValues.begin());
}

bool addUtilityRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                        const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    if (m.kind == kind::randomNotes)
    {
        // Only the lit key moves on this face.
        if (liveNotePitchClass (prev, isLivePresent (prev, c, true))
            != liveNotePitchClass (cur, isLivePresent (cur, c, false)))
            out.add (getRandomNotesDisplayBounds());
        return false;
    }
    if (liveStateChanged (prev, cur, c) || (c.live && ! utilityShows (prev, cur)))
        out.add (utilitySurface (m));
    return true;
}

/** The morph time knob sits right of the list, on the control floor. */
const Rect morphTimeCell { 306.0f, 0.0f, 110.0f, 114.0f };

Rect snapshotListDisplay (Kind, int, int)
{
    return getSnapshotRowBounds (0);
}

Rect snapshotListSurface (const ModuleRecord& module)
{
    const auto first = getSnapshotRowBounds (0);
    return first.withHeight (first.getHeight() * (float) juce::jmax (module.snapshotSlotCount, 1));
}

bool morphTimeBounds (Kind k, int, int, Rect& out)
{
    out = placeCellAtPanelBottom (k, morphTimeCell);
    return true;
}

/** The saved snapshots as a column of segments, one for each filled slot; without any, the button that opens
    the snapshots. */
void paintSnapshotRows (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    if (module.snapshotSlotCount <= 0)
    {
        const auto button = getOpenSnapshotsButtonBounds();
        if (isAreaVisible (g, state, button))
            paintSegmentButton (g, button, "Open Snapshots", state.moduleColour, false, true, true, 0.0f,
                                false, false, true);
        return;
    }
    int row = 0;
    for (int slot = 0; slot < snapshotSlotCount && row < module.snapshotSlotCount; ++slot)
    {
        if (((module.snapshotSlotMask >> slot) & 1u) == 0)
            continue;
        const auto area = getSnapshotRowBounds (row);
        const auto name =
            state.snapshotNames != nullptr ? (*state.snapshotNames)[(size_t) slot] : juce::String();
        if (isAreaVisible (g, state, area.expanded (1.0f)))
            paintSegmentButton (g, area, name.isNotEmpty() ? name : "Snapshot " + juce::String (slot + 1),
                                state.moduleColour, false, row == 0, row + 1 == module.snapshotSlotCount,
                                0.0f, ! module.bypassed && area.contains (state.hoverPoint), false, true);
        ++row;
    }
}

bool isTriggerShown (const ModuleRecord& module, int port)
{
    using namespace snapshotSwitchModule;
    if (port == select)
        return true;
    if (port < 0 || port >= inputCount)
        return false;
    return ((module.snapshotSlotMask >> triggerSlot (port)) & 1u) != 0;
}

/** Rows list the filled slots in slot order. */
std::optional<std::pair<int, Rect>> snapshotRowUnder (const DocumentState& state, const ModuleRecord& module,
                                                      juce::Point<float> local)
{
    const auto rowCount = module.snapshotSlotCount;
    const auto first = getSnapshotRowBounds (0);
    const auto list = first.withHeight (first.getHeight() * (float) juce::jmax (rowCount, 1));
    if (rowCount == 0 || ! containsHalfOpen (list, local))
        return std::nullopt;
    const auto row = (int) std::floor ((local.y - list.getY()) / first.getHeight());
    auto filled = 0;
    for (size_t slot = 0; slot < state.snapshots.size(); ++slot)
        if (state.snapshots[slot] != nullptr && filled++ == row)
            return std::pair ((int) slot, getSnapshotRowBounds (row));
    return std::nullopt;
}

/** The button shows only while no snapshot is stored, on a face neither bypassed nor minimized. */
bool isOnOpenSnapshotsButton (const ModuleRecord& module, juce::Point<float> local)
{
    return ! module.bypassed && ! module.minimized && module.snapshotSlotCount == 0
           && getOpenSnapshotsButtonBounds().contains (local);
}

/** A trigger names the snapshot it recalls once its slot holds one. */
juce::String triggerNote (const DocumentState& state, int port)
{
    using namespace snapshotSwitchModule;
    if (port == select)
        return {};
    const auto slot = triggerSlot (port);
    if (! isSnapshotSlotFilled (state, slot))
        return {};
    const auto& name = state.snapshotNames[(size_t) slot];
    return " - " + (name.isNotEmpty() ? name : defaultSnapshotName (slot));
}

/** The triggers are numbered by the slot they recall, around the select input. */
juce::String triggerCaption (int port)
{
    using namespace snapshotSwitchModule;
    return port == select ? juce::String ("SELECT") : juce::String (port < select ? port + 1 : port);
}
} // namespace

const KindFace signalToolFaces::utility = faceWithBody (paintUtilityBody, addUtilityRegions);
const KindFace signalToolFaces::rectifier = faceWithBody (paintRectifierBody, addUtilityRegions);

const KindFace signalToolFaces::snapshotSwitch = []
{
    KindFace face;
    face.display = snapshotListDisplay;
    face.surface = snapshotListSurface;
    face.controlBounds = morphTimeBounds;
    face.isInputShown = isTriggerShown;
    face.inputSocketBounds = getSnapshotSwitchSocketBounds;
    face.inputCaption = triggerCaption;
    face.inputNote = triggerNote;
    face.withoutSocketHints = true;
    face.snapshotRowAt = snapshotRowUnder;
    face.opensSnapshotsAt = isOnOpenSnapshotsButton;
    face.paintElements = paintSnapshotRows;
    face.ownsBody = true;
    face.paintFooter = paintTriggersCaption;
    face.drawnDirectly = true;
    return face;
}();
} // namespace nodewharf
