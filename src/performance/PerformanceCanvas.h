#pragma once

#include "document/DocumentState.h"
#include "engine/processor/EditorPort.h"
#include "kit/model/PinchZoomTracker.h"
#include "kit/widgets/WorkspacePanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace nodewharf
{
class MacroControl;

/** The workspace of the performance view: a zoomable, scrollable surface that shows the patch's performance
    layout (its elements and its placed macro controls) and, in edit mode, selects, moves, resizes, adds, copies
    and deletes them. It keeps no layout of its own: it rebuilds its children from a copy of the document after
    every change message and writes every change through document edits.

    Item ids: a placed macro control is its macro slot 0..63, an element with id E is -E. World coordinates
    are the document's, content coordinates are world + `contentOrigin`, canvas pixels are content x `zoom`
    scrolled by the viewport. Message thread only. */
class PerformanceCanvas : public juce::Component,
                          public juce::DragAndDropTarget,
                          public juce::ChangeListener,
                          public juce::Timer
{
public:
    class ElementComponent;
    class PlacedControl;
    class RemoveButton;

    /** Interaction states of the pointer. */
    enum Interaction
    {
        none = 0,
        pan = 1,
        lasso = 2,
        move = 3,
        resize = 4,
        zoomPress = 5
    };

    /** Workspace tools the editor window chooses; they apply in edit mode. */
    enum Tool
    {
        handTool = 0,
        selectTool = 1,
        zoomTool = 2
    };

    static constexpr float minimumZoom = 0.5f, maximumZoom = 2.0f;
    static constexpr int gridSize = 16;
    static constexpr float worldLimit = 20000.0f;
    static constexpr int largestContentOrigin = 20512;
    static constexpr int largestZoomedExtent = 48000;
    static constexpr int contentMargin = 512;
    static constexpr int resizeHandleSize = 18;
    static constexpr double longPressMs = 500.0;
    static constexpr float moveThreshold = 3.0f;
    static constexpr size_t clipboardTextLimit = 1048576;

    /** What a menu action captured when the menu was built. */
    struct PerformanceMenuTarget
    {
        juce::Component::SafePointer<PerformanceCanvas> canvas;
        int itemId = 0;
        int64_t generation = 0;
    };

    /** The touch press waiting to become a tap, a drag or a long press. */
    struct PendingPress
    {
        juce::Point<float> position;
        std::optional<int> hit;
        bool selectOnTap = false;
        double deadlineMs = 0.0;
    };

    /** A view as (canvas position of world (0, 0), zoom). */
    struct FocusView
    {
        float originX = 0.0f, originY = 0.0f, zoom = 1.0f;
        bool operator== (const FocusView& o) const
        {
            return originX == o.originX && originY == o.originY && zoom == o.zoom;
        }
    };

    /** The last `focusOnItem`. */
    struct FocusState
    {
        int itemId = 0;
        FocusView previous, produced;
        bool valid = false;
    };

    /** What the canvas reads of a module for its meters. */
    struct MeterModule
    {
        const ModuleDescriptor* descriptor = nullptr;
        uint64_t token = 0;
    };

    /** Message thread. Registers with the document; the timer starts at render quality 1. */
    explicit PerformanceCanvas (EditorPort& processor);
    ~PerformanceCanvas() override;

    // View

    /** Stores the quality 0..2 and restarts the timer at 33, 33 or 22 ms. */
    void setRenderQuality (int quality);
    void zoomBy (float factor);
    /** Zooms to `newZoom` (clamped to 0.5..2) keeping canvas point `p` fixed; non-finite or non-positive
        requests are ignored. */
    void zoomAroundPoint (float newZoom, juce::Point<float> p);
    /** Zooms and scrolls so that every item shows; an empty view goes back to zoom 1. */
    void zoomToFit();
    /** Places world (0, 0) at canvas position (originX, originY) at `newZoom`. */
    void setView (float originX, float originY, float newZoom);
    /** The canvas position of world (0, 0). */
    juce::Point<float> worldOriginOnCanvas() const;
    /** Zooms onto one item, or back to the view before when it is focused already. */
    void focusOnItem (int itemId);
    /** Ends whatever the pointer was doing; a move or resize closes its document transaction. */
    void cancelInteraction();
    /** Inside the viewport and off the toolbar and the visible overview panel. */
    bool isInCanvasArea (juce::Point<int> p);

    // Editing

    /** Adds an element through the document and makes it the whole selection when the document took it. */
    void addElementAndSelect (PerformanceElementKind kind, juce::Point<float> worldPosition);
    /** The selected items as a patch of their own: elements, placed macros and stubs of the modules they
        name. */
    Patch selectionToPatch (const std::set<int>& ids) const;
    /** Writes the clipboard text of `ids`; true when the clipboard reads back exactly that text. */
    bool copySelection (const std::set<int>& ids);
    /** Where each placed macro of `clip` would go (source slot, destination slot); empty when `clip` cannot
        be pasted into the live patch. */
    std::optional<std::vector<std::pair<int, int>>> planPaste (const Patch& clip) const;
    /** Pastes or duplicates `clip` moved by `offset` world units, as one undo step. */
    void insertElements (const Patch& clip, juce::Point<float> offset);
    /** Removes the items `ids` names, as one undo step; placed macros keep their targets. */
    void deleteSelection (std::set<int> ids);
    /** The item under a point of `content`, topmost first. */
    std::optional<int> itemAt (juce::Point<float> contentPoint) const;
    /** The item's bounds in content coordinates; empty when there is none. */
    juce::Rectangle<int> itemBounds (int itemId) const;
    /** The kind of a palette tile of this document dragged with its own description; none otherwise. */
    std::optional<PerformanceElementKind> tileKindFromDrag (const SourceDetails& details) const;
    /** The world top-left at which the dragged item lands. */
    juce::Point<int> dropPositionFor (const SourceDetails& details) const;
    /** Puts `editMode`, `tool` and `temporarySelectTool` into effect on the children. */
    void setEditMode();
    /** Starts dragging a macro onto the view from `control` (a placed control's or the macro panel's). */
    void handlePlacedControlDrag (MacroControl& control, const juce::MouseEvent& e);
    /** Opens the element palette in a call-out at canvas point `p`. */
    void openElementPicker (juce::Point<float> p);

    // Menu

    /** Fills `menu` for the item `target` (or none) opened at canvas point `point`. */
    juce::PopupMenu& buildContextMenu (juce::PopupMenu& menu, std::optional<int> target,
                                       juce::Point<float> point);
    bool isMenuTargetCurrent (const PerformanceMenuTarget& target) const;
    std::optional<PerformanceAppearance> getItemAppearance (int itemId) const;
    void editAppearance (const PerformanceMenuTarget& target,
                         const std::function<void (PerformanceAppearance&)>& change);
    void addColourSubMenu (juce::PopupMenu& parent, const juce::String& name, bool background,
                           const PerformanceMenuTarget& target, const PerformanceAppearance& appearance);
    void openColourEditor (const PerformanceMenuTarget& target, bool background);
    juce::PopupMenu buildMeterSourceMenu (int itemId, const PerformanceMenuTarget& target);
    void applyMeterSourceChoice (const PerformanceMenuTarget& target, int sourceModule, int sourcePort,
                                 int sourceRightPort, std::optional<uint64_t> token);
    /** Shows a pop-up menu; tests replace it to read the menu instead. */
    std::function<void (juce::PopupMenu, const juce::PopupMenu::Options&)> menuPresenter;

    // Synchronisation and layout

    /** Asks the engine for the levels the meters read (or for none). */
    void setMetersActive (bool active);
    /** Moves the world origin within the content by whole grid steps. */
    void shiftContent (int dx, int dy);
    /** Sets the view position, growing the content to the left or top first; returns that shift in pixels. */
    juce::Point<int> setViewPositionClamped (juce::Point<int> p);
    void updateContentBounds();
    void layoutToolbar();
    void layoutOverlays();

    // juce::Component
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMagnify (const juce::MouseEvent&, float scaleFactor) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    /** Called after every zoom change made through `setView`. */
    std::function<void()> onZoomChanged;
    /** Set by no code of this version. */
    std::function<void()> onViewChanged;

    EditorPort& processor;
    juce::Component zoomedContent;
    juce::Component content;
    juce::Point<int> contentOrigin;
    bool isEmpty = true;
    juce::Viewport viewport;
    /** Set by no code of this version. */
    std::function<void()> onLayoutChanged;
    ui::WorkspacePanel toolbarPanel;
    ui::WorkspacePanel overviewPanel;
    juce::String overviewText;
    bool overviewEnabled = false, overviewPinned = false, overviewUserPlaced = false;
    double overviewShowUntilMs = 0.0;
    juce::TextButton modeButton, addButton;
    std::array<std::unique_ptr<PlacedControl>, macroSlotCount> placedControls;
    juce::Point<int> dragImageSize, dragGrabOffset, dropPosition;
    bool dropPreviewVisible = false;
    juce::ScaledImage dragImage;
    int tool = handTool;
    bool temporarySelectTool = false;
    bool initialViewPlaced = false;
    bool editMode = true;
    float zoom = 1.0f;
    float dragZoomStart = 1.0f;
    bool dragZoomOut = false;
    int interaction = none;
    ui::PinchZoomTracker pinchTracker;
    PendingPress pendingPress;
    bool longPressPending = false;
    bool shortcutsEnabled = true;
    FocusState focusState;
    juce::Component::SafePointer<juce::CallOutBox> pickerCallOut;
    bool touchGestureConsumed = false;
    int reservedTop = 0, reservedLeft = 0;
    std::set<int> selection;
    std::set<int> lassoBaseSelection;
    std::map<int, juce::Point<float>> dragStartPositions;
    std::map<int, juce::Rectangle<float>> dragStartBounds;
    std::map<int, std::unique_ptr<ElementComponent>> elementComponents;
    juce::Rectangle<float> resizeStartBounds;
    int resizeElementId = 0;
    bool masterMeterWanted = false, metersActive = false;
    double lastMeterRefreshMs = 0.0;
    std::map<int32_t, MeterModule> meterModules;
    std::map<int32_t, uint64_t> meterPortMasks;
    int renderQuality = 1;
    juce::Point<float> dragStart, lassoStart, dragMinStart;
    juce::Point<int> panStartViewPosition;
    juce::Rectangle<float> lassoRect;
    int64_t lastSyncedGeneration = -1;

    /** A clock in milliseconds for long presses, meter refreshes and the overview deadline; tests set one. */
    std::function<double()> clock;

    /** The effective tool: selection while `temporarySelectTool`, else `tool`. */
    int effectiveTool() const { return temporarySelectTool ? selectTool : tool; }
    /** Content coordinates of a canvas point. */
    juce::Point<float> canvasToContent (juce::Point<float> p) const;
    juce::Point<float> contentToCanvas (juce::Point<float> p) const;
    /** The content point less `contentOrigin`, on the grid. */
    juce::Point<float> worldPointOnGrid (juce::Point<float> canvasPoint) const;

private:
    void pressAt (juce::Point<float> point, juce::ModifierKeys modifiers, bool doubleTap);
    void dragTo (juce::Point<float> point, float distanceFromPress);
    bool beginTouchDrag (juce::Point<float> point);
    void handleTap (juce::Point<float> point, juce::Component* component);
    void showContextMenuAt (juce::Point<float> point);
    static bool isInteractiveWidget (juce::Component* component);
    bool isOnResizeCorner (std::optional<int> hit, juce::Point<float> contentPoint) const;
    juce::ScaledImage createElementDragImage (PerformanceElementKind kind) const;
    juce::ScaledImage createMacroDragImage (int slot);
    juce::PopupMenu::Options makeMenuOptionsAt (juce::Component& target, juce::Point<float> point) const;
    void cancelPlacedControlInteractions();
    void moveSelection (juce::Point<float> delta);
    void resizeElement (juce::Point<float> delta);
    void refreshMeterLevels();
    double now() const;
    float touchSlop() const;
    juce::Point<float> centreOfCanvas() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformanceCanvas)
};

/** The element with this id, or null. */
const PerformanceElement* findPerformanceElement (const Patch& patch, int32_t id);
/** The size of a placed macro control: by its form (knob and layout, or a box or button) and its appearance's
    control size. */
juce::Point<int> placedControlSize (const MacroControl& control, const PerformanceAppearance& appearance);
/** Each axis to the nearest multiple of 16 (halves away from zero), then clamped to -20000..20000. */
juce::Point<float> snapToGrid (juce::Point<float> p);
/** The smallest x and y over the placed macro positions and element top-lefts, each from 20000. */
juce::Point<float> computePerformanceContentOrigin (const Patch& patch);
/** The clipboard's performance patch, or none (too long, not XML, not a performance clip, rejected or
    empty). Reads the system clipboard. */
std::optional<Patch> readPerformanceClipboard();
/** The patch written as a performance clip: XML text with declaration, line width 60 and CRLF ends. */
juce::String writePerformanceClipboardText (const Patch& patch);
/** The text naming a meter source: "Master output", "Disconnected", "Missing source" or module and
    outputs. */
juce::String describeMeterSource (const Patch& patch, int sourceModule, int sourcePort, int sourceRightPort);
} // namespace nodewharf
