#pragma once

#include "canvas/PatchCanvas.h"

#include <array>
#include <optional>

namespace nodewharf
{
/** One plug of the open cable picker. */
struct CablePickerItem
{
    /** Canvas component pixels, before the animation transform. */
    juce::Point<float> position;
    /** Empty for the "+" item. */
    std::optional<CableRecord> cable;
    /** Index in the patch's cable list, -1 for "+". */
    int cableIndex = -1;
    /** The cable fanned out to this plug, coloured like the cable. */
    CableGeometry geometry;
};

/** What the canvas knows of a cable gesture when the cable picker opens. */
struct CablePickerOpening
{
    /** The cable the gesture moves: never listed. */
    std::optional<CableRecord> movingCable;
    /** The dragged cable's fixed end: the "+" slot takes its colour. */
    std::optional<SocketRef> dragSource;
    /** A touch press: bigger items. */
    bool touch = false;
};

/** The fan of a socket's cables: a press on a socket with several cables, or a dragged cable resting on a
    socket that holds one already, spreads them as separate plugs in rings or a strip, with a "+" item for a
    new cable. It animates open over 180 ms (the rings also untwist) and, radial, closes the same way. Its
    coordinates are the canvas's own; a picker opened under a dragged cable never takes the pointer. Press,
    drag, release, wheel and magnify events go to the canvas's handlers. Message thread. */
class PatchCanvas::CablePicker : public juce::Component, private juce::Timer
{
public:
    static constexpr int animationMs = 180, frameMs = 16;

    explicit CablePicker (PatchCanvas& canvas);
    ~CablePicker() override;

    /** Opens (or re-opens) on `socket`: true when it opened. Needs two cables besides the moving one, or one
        `fromDrag`, a picker mode, and room on the canvas. */
    bool openForSocket (SocketRef socket, bool fromDrag, const CablePickerOpening& opening = {});
    /** The item places and bounds in `area`. */
    void placeItems (juce::Rectangle<float> area);
    /** The animation transform and each item's fanned cable. */
    void layoutItems();
    /** Closes, radial with the animation running back from where it is, strip at once. */
    void beginClose();
    void close();
    /** After a view or state change: closes when its socket or the patch moved on, re-lays when the socket
        moved on screen. */
    void followSocket();
    /** After the canvas took a new state copy: `followSocket`, then closes when its socket no longer lies on
        top under its place, else re-lays the fanned cables when a module moved, resized, came or went. */
    void followState (const Patch& previous);

    /** The first item near a point, -1 none. */
    int itemAt (juce::Point<float> point) const;
    /** Where the dragged plug rests in the "+" slot when `pointer` is on it (opened from a drag only). */
    std::optional<juce::Point<float>> draggedPlugPosition (juce::Point<float> pointer) const;
    /** The ellipse of the rings or the rounded strip, as shown now, inset by `inset`. */
    juce::Path outlinePath (float inset) const;
    /** Cuts the picker's shape, offset by -`origin`, out of a region. */
    void excludeFromRegion (juce::RectangleList<int>& region, juce::Point<int> origin) const;

    bool isOpen() const noexcept { return ! items.empty(); }
    bool isClosing() const noexcept { return closing; }
    bool isOpenedFromDrag() const noexcept { return openedFromDrag; }
    /** Items shown, not closing, not opened under a dragged cable. */
    bool isOpenAndIdle() const noexcept { return isOpen() && ! closing && ! openedFromDrag; }
    const SocketRef& getSocket() const noexcept { return socket; }
    const std::vector<CablePickerItem>& getItems() const noexcept { return items; }
    int getMode() const noexcept { return mode; }
    float getScale() const noexcept { return scale; }
    float getItemRadius() const noexcept { return itemRadius; }
    int getHoveredItem() const noexcept { return hoveredItem; }
    /** The cable of the item under the pointer, -1 none. */
    int hoveredCableIndex() const;
    /** The fanned geometry of a cable with an item, else null. */
    const CableGeometry* geometryForCable (int cableIndex) const;
    /** `bounds` scaled about its centre as the animation shows it. */
    juce::Rectangle<float> transformedBounds() const;
    juce::Point<float> transformed (juce::Point<float> point) const
    {
        return point.transformedBy (transform);
    }

    /** The item pressed but not yet dragged (radial), -1 none; the canvas arms and disarms it. */
    int armedPickerItem = -1;

    void paint (juce::Graphics&) override;
    bool hitTest (int x, int y) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMagnify (const juce::MouseEvent&, float scaleFactor) override;

private:
    void timerCallback() override;
    /** The canvas area the picker may use: below the reserved top band, 4 pixels in; empty when none. */
    juce::Rectangle<float> freeArea() const;
    float touchPixels (float pixels) const;
    void paintPlugs (juce::Graphics& g, bool highlightDrag) const;
    juce::uint32 plugColour (const CablePickerItem& item, bool highlightDrag) const;
    juce::String hoverText (const CablePickerItem& item) const;

    PatchCanvas& canvas;
    SocketRef socket;
    std::vector<CablePickerItem> items;
    std::array<int32_t, maxCables> cableToItem;
    /** The patch's cables when it opened: any change closes it. */
    std::vector<CableRecord> openedCables;
    std::optional<SocketRef> dragSource;
    juce::Point<float> socketPosition;
    juce::AffineTransform transform;
    juce::Image layerImage;
    juce::Rectangle<float> bounds, area;
    float zoomAtPlacement = 1.0f;
    float itemSize = 34.0f;
    int mode = CableStyle::radialPicker;
    bool openedFromDrag = false;
    int64_t documentGeneration = 0;
    double startTime = 0.0;
    float cornerRadius = 0.0f, itemRadius = 0.0f;
    float scale = 1.0f, progress = 1.0f;
    bool closing = false;
    int hoveredItem = -1;
};
} // namespace nodewharf
