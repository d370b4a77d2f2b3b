#include "faces/SignalToolFaces.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "document/DocumentState.h"
#include "document/RecordHelpers.h"
#include "document/Snapshots.h"
#include "faces/FaceDrawingKit.h"
#include "faces/ModulePaintState.h"
#include "faces/PanelPainters.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/SocketLayout.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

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
