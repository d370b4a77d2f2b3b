#pragma once

#include "canvas/editing/CanvasPointerEvent.h"
#include "document/ModuleRecord.h"
#include "kit/model/PinchZoomTracker.h"

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace nodewharf
{
/** What the canvas remembers between the events of one pointer gesture: the press, touch deferral, the
    selection gestures, moves and resizes, the view pan, the zoom tool and the cable being drawn. Positions
    are canvas component pixels unless named canvas units. Message thread. */
struct CanvasInteraction
{
    // The press and touch deferral
    bool pointerIsTouch = false;
    ui::PinchZoomTracker pinchTracker;
    /** The finger that owns the gesture; other fingers are ignored while it is set. */
    int gestureTouchIndex = -1;
    bool replayingDeferredPress = false;
    bool longPressFired = false;
    bool suppressDoubleTap = false;
    double holdDeadlineMs = 0.0;
    /** A touch press held back until it proves to be a tap, a drag, a hold or a pinch. */
    std::optional<CanvasPointerEvent> deferredPress;
    /** The press of a finger that started a cable drag on a socket. */
    std::optional<CanvasPointerEvent> deferredCableTouch;
    /** A long press on a module: its menu opens at the release while the generation holds. */
    struct PendingModuleMenu
    {
        juce::Point<float> point;
        int32_t moduleId = 0;
        int64_t generation = 0;
    };
    std::optional<PendingModuleMenu> pendingModuleMenu;
    /** The selection effect of a touch press, run at its release. */
    std::function<void()> deferredPressAction;
    int64_t pressGeneration = 0;
    int32_t pressModuleId = 0;
    uint64_t pressModuleToken = 0;
    juce::Point<float> pressPosition, lastPointerPosition;
    /** The press event, for the release's own checks. */
    CanvasPointerEvent pressEvent;
    int32_t hoveredModuleId = 0;

    // Selection
    bool lassoActive = false, lassoMoved = false, lassoFromRightButton = false;
    /** Canvas units. */
    juce::Point<float> lassoStart;
    juce::Rectangle<float> lassoRect;
    std::set<int32_t> lassoStartSelection, lassoBaseSelection;
    int32_t touchSelectCandidate = 0;
    bool backgroundClick = false;
    std::optional<CableRecord> pendingCableClick;

    // Moving, resizing, panning and the zoom tool
    int32_t dragModuleId = 0;
    bool titlePressed = false, moduleClickArmed = false, moveArmed = false, movingModules = false;
    std::map<int32_t, juce::Point<float>> moveStartPositions;
    juce::Point<float> dragStartPosition;
    int32_t resizeModuleId = 0;
    int resizePreviewCount = 0;
    juce::Point<float> resizeStartSize;
    int32_t movingGroupId = 0, resizingGroupId = 0;
    /** `juce::ResizableBorderComponent::Zone` flags: 1 left, 2 top, 4 right, 8 bottom. */
    int groupResizeZone = 0;
    juce::Rectangle<float> groupStartBounds;
    bool panningView = false;
    juce::Point<float> panAtPress;
    bool zoomPressActive = false, zoomPressOut = false;
    float zoomPressStartZoom = 1.0f;

    // The cable being drawn
    /** The anchored end; engaged exactly while a cable drag is active. */
    std::optional<SocketRef> dragSource;
    /** The socket the free end would connect to now. */
    std::optional<SocketRef> hoverTarget;
    std::optional<SocketRef> pressedSocket;
    /** An existing cable taken by its plug at an input. */
    std::optional<CableRecord> rewiredCable;
    /** An existing cable whose source is being changed. */
    std::optional<CableRecord> sourceMovedCable;
    /** An existing cable whose plug was taken from the cable picker. */
    std::optional<CableRecord> pickedCable;
    /** The pointer left the drag threshold; an undo transaction is open. */
    bool cableDragStarted = false;
    /** A release before the threshold cancels the drag. */
    bool plugArmed = false;
    double lastAutoScrollTime = 0.0;
    /** The area of the dragged cable repainted last, screen pixels. */
    std::optional<juce::Rectangle<int>> draggedCableArea;

    // Face surfaces
    /** A drag on the Granular Oscillator's plots, of the pressed module. */
    struct GranularDrag
    {
        /** A `granularMarker` code: position, scatter start or end, or spread. */
        int mode = 0;
        juce::Point<float> lastPoint;
        float value = 0.0f;
        bool active = false;
    };
    GranularDrag granularDrag;

    /** The interaction opened a document transaction, which its end or its cancellation closes. */
    bool transactionOpen = false;
};
} // namespace nodewharf
