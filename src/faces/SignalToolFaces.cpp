#include "faces/SignalToolFaces.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "faces/PanelPainters.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/KnobGrid.h"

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

bool isTriggerShown (const ModuleRecord& module, int port)
{
    using namespace snapshotSwitchModule;
    if (port == select)
        return true;
    if (port < 0 || port >= inputCount)
        return false;
    return ((module.snapshotSlotMask >> triggerSlot (port)) & 1u) != 0;
}
} // namespace

const KindFace signalToolFaces::snapshotSwitch = []
{
    KindFace face;
    face.display = snapshotListDisplay;
    face.surface = snapshotListSurface;
    face.controlBounds = morphTimeBounds;
    face.isInputShown = isTriggerShown;
    face.paintFooter = paintTriggersCaption;
    face.drawnDirectly = true;
    return face;
}();
} // namespace nodewharf
