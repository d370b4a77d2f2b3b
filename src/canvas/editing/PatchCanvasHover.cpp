/*
 * Keeps the hover state in step with the pointer: which module and socket lie under it, which
 * cursor shows and which parts of the canvas are redrawn. A mouse event becomes a
 * CanvasPointerEvent, and its handler saves the old hover, writes the new one into `interaction`
 * and then repaints both places. `hoverCursorAt` and the repaint helpers read that shared state
 * rather than take it as arguments, so they must run after it is written.
 */
#include "canvas/PatchCanvas.h"

#include "canvas/CableGeometry.h"
#include "canvas/ControlGeometry.h"
#include "canvas/ZoomCursor.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "faces/KindFace.h"
#include "faces/model/ChoiceSegments.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/ResizableModules.h"

namespace nodewharf
{
namespace
{
// Both are in canvas units, so they scale with the zoom.
constexpr float hoverFrameMargin = 18.0f, socketHoverSquare = 38.0f;

bool hasDragSurface (Kind k)
{
    return isKindOneOf (k, { kind::filter, kind::adsr, kind::advancedLfo, kind::ironFilter, kind::xyMixer,
                             kind::ahd, kind::ladderFilter, kind::wakeFilter, kind::bouncePad });
}

bool hasResizeCorner (const ModuleRecord& module)
{
    return module.kind == kind::host || isFreelyResizedKind (module.kind)
           || ! getAllowedCounts (module.kind).empty();
}
} // namespace

void PatchCanvas::mouseMove (const juce::MouseEvent& e)
{
    handleMouseMove (pointerEventFrom (e, now()));
}

void PatchCanvas::mouseExit (const juce::MouseEvent& e)
{
    handleMouseExit (pointerEventFrom (e, now()));
}

void PatchCanvas::handleMouseMove (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    i.pointerIsTouch = event.isTouch;
    // The old values are kept because the place the pointer left must be redrawn as well as the
    // one it reached.
    const auto previousModule = i.hoveredModuleId;
    const auto previousSocket = i.hoverTarget;
    const auto previousHighlight = hoverRectangle;
    i.lastPointerPosition = event.position;
    i.hoveredModuleId = moduleIdAt (event.position);
    i.hoverTarget = socketAt (event.position, i.dragSource);
    hoverRectangle = currentHoverHighlight();
    // Reads `hoveredModuleId` and `hoverTarget`, so it has to follow their update above.
    setMouseCursor (hoverCursorAt (event));
    repaintHoverChange (previousModule, previousSocket);
    repaintHoverCables (previousHighlight);
}

void PatchCanvas::handleMouseExit (const CanvasPointerEvent&)
{
    endParameterGesture();
    auto& i = interaction;
    const auto previousModule = i.hoveredModuleId;
    const auto previousSocket = i.hoverTarget;
    const auto previousHighlight = hoverRectangle;
    i.hoveredModuleId = 0;
    // A cable being dragged keeps its target socket when the pointer leaves the canvas.
    if (! i.dragSource)
        i.hoverTarget.reset();
    hoverRectangle.reset();
    repaintHoverChange (previousModule, previousSocket);
    repaintHoverCables (previousHighlight);
}

// Picks the cursor by precedence: socket or cable before face controls, resize corner before drag
// surfaces, and the pointing hand for whatever else can be clicked.
juce::MouseCursor PatchCanvas::hoverCursorAt (const CanvasPointerEvent& event)
{
    using Cursor = juce::MouseCursor;
    const auto& i = interaction;
    const auto point = event.position;
    const auto* module = findModuleById (state.patch, i.hoveredModuleId);
    const auto socket = i.hoverTarget;
    // With a tool other than the hand, anything that is not a module or socket shows the tool's
    // own cursor, even over a cable or a group.
    if (! isHandTool() && module == nullptr && ! socket)
        return workspaceTool == 2 && ! temporarySelectionTool ? getZoomToolCursor()
                                                              : Cursor (Cursor::CrosshairCursor);

    const auto dragging = i.dragSource.has_value();
    // A socket hides the cable that ends in it, so -1 stands for "no cable" there.
    const auto cable = socket ? -1 : cableAt (point);
    auto crosshair = false, horizontal = false, knob = false;
    if (module != nullptr && ! socket && cable < 0 && ! module->minimized)
    {
        const auto local = toModuleLocal (point, *module);
        // Tested before the bypass check, so a bypassed module still offers its resize corner; a
        // minimized one does not get this far.
        if (! dragging && hasResizeCorner (*module) && getResizeCornerBounds (*module).contains (local))
            return Cursor::BottomRightCornerResizeCursor;
        const auto k = module->kind;
        // Bypassing drops the curve and surface cursors, but the knob test below still applies.
        if (! module->bypassed)
        {
            const auto onCurve = faceOf (k).curveCursorAt;
            crosshair = (hasDragSurface (k) && moduleSurfaceBounds (*module).contains (local))
                        || parametricEqHitTest (*module, local) >= 0
                        || (onCurve != nullptr && ! dragging && onCurve (*module, local));
            horizontal = (k == kind::advancedLfo && getAdvancedLfoDrawBounds().contains (local))
                         || (! dragging && (k == kind::wavetableOscillator || k == kind::wavetableFilter)
                             && getWavetableGraphBounds().contains (local));
        }
        // Only a continuous control gets the up-down arrow; discrete choices and option labels
        // fall through to the pointing hand.
        const auto control = parameterAt (*module, point);
        knob = control >= 0 && ! isDiscreteChoiceControl (k, control)
               && hitTestOptionLabel (k, control, local) < 0;
    }
    // A group's edges give way to a module, socket or cable lying over them, and to a held command
    // key.
    const auto groupId = groupAt (point);
    if (module == nullptr && ! socket && ! event.mods.isCommandDown() && cable < 0 && groupId != 0)
        if (const auto zone = groupResizeZoneAt (groupId, point); zone.getZoneFlags() != 0)
            return zone.getMouseCursor();

    // Horizontal comes first because a kind such as `advancedLfo` can satisfy both this test and
    // the crosshair one.
    if (horizontal)
        return Cursor::LeftRightResizeCursor;
    if (crosshair)
        return Cursor::CrosshairCursor;
    if (knob)
        return Cursor::UpDownResizeCursor;
    if (socket || module != nullptr || groupId != 0 || cable >= 0)
        return Cursor::PointingHandCursor;
    // Only bare background under the hand tool reaches this line.
    return Cursor::DraggingHandCursor;
}

// Redraws the old and the new hover places only. During a cable drag the area of the dragged cable
// is redrawn instead.
void PatchCanvas::repaintHoverChange (int32_t previousModule, std::optional<SocketRef> previousSocket)
{
    const auto& i = interaction;
    if (i.dragSource)
    {
        repaintDraggedCableArea();
        return;
    }
    // Over a module every move repaints it: its face lights the element under the pointer.
    if (previousModule == 0 && i.hoveredModuleId == 0 && previousSocket == i.hoverTarget)
        return;
    const auto view = getView();
    for (const auto id : { previousModule, i.hoveredModuleId })
        if (const auto* module = findModuleById (state.patch, id))
        {
            const auto size = getModuleScaledSize (*module);
            // The frame reaches further right and down than left and up: a 200 by 120 module at
            // (100, 50) gives a frame from (82, 32) to (322, 194), which is 18 units beyond the
            // left and top, 22 beyond the right and 24 beyond the bottom.
            const juce::Rectangle<float> frame (module->x - hoverFrameMargin, module->y - hoverFrameMargin,
                                                size.width + 40.0f, size.height + 42.0f);
            repaint (view.canvasToScreen (frame).getSmallestIntegerContainer());
        }
    for (const auto& socket : { previousSocket, i.hoverTarget })
        if (socket)
        {
            const auto centre = socketCanvasPosition (state.patch, *socket);
            const auto square =
                juce::Rectangle<float> (socketHoverSquare, socketHoverSquare).withCentre (centre);
            // The two extra pixels are added after conversion to the screen, so they do not shrink
            // with the zoom.
            repaint (view.canvasToScreen (square).getSmallestIntegerContainer().expanded (2));
        }
}
} // namespace nodewharf
