#pragma once

#include "document/DocumentState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
// The canvas shows world units (module positions) through a view of pan and zoom held in the document:
// screen = world × zoom + pan. Pure; any thread.

/** The pan and zoom of a document state. */
struct ViewTransform
{
    float panX = 32.0f, panY = 24.0f, zoom = 1.0f;

    static ViewTransform of (const DocumentState& state) { return { state.panX, state.panY, state.zoom }; }

    juce::Point<float> canvasToScreen (juce::Point<float> p) const
    {
        return p * zoom + juce::Point (panX, panY);
    }
    juce::Point<float> screenToCanvas (juce::Point<float> p) const
    {
        return (p - juce::Point (panX, panY)) / zoom;
    }
    juce::Rectangle<float> canvasToScreen (juce::Rectangle<float> r) const
    {
        return { r.getX() * zoom + panX, r.getY() * zoom + panY, r.getWidth() * zoom, r.getHeight() * zoom };
    }
    juce::AffineTransform toScreen() const
    {
        return juce::AffineTransform::scale (zoom).translated (panX, panY);
    }

    bool operator== (const ViewTransform& o) const
    {
        return panX == o.panX && panY == o.panY && zoom == o.zoom;
    }
    bool operator!= (const ViewTransform& o) const { return ! operator== (o); }
};

constexpr float minimumZoom = 0.1f, maximumZoom = 2.0f;

/** The view at `zoom` (clamped to 0.1..2.0) that keeps the world point under `anchor` in place. */
ViewTransform zoomedAround (ViewTransform view, float zoom, juce::Point<float> anchor);

/** The view that fits every group and every module of positive size into a canvas of `width` × `height`,
    centred below the `reservedTop` band, zoom 0.1..1.25; pan (32, 24) and zoom 1 for an empty patch. */
ViewTransform fittedView (const Patch& patch, float width, float height, float reservedTop);

/** Every module's rectangle lies inside `area` (screen units) under `view`, give or take half a pixel. */
bool showsEveryModule (const Patch& patch, const ViewTransform& view, juce::Rectangle<float> area);

/** A rectangle in a module's own units (before its drawing scale) in canvas units. */
juce::Rectangle<float> moduleRectToCanvas (juce::Rectangle<float> local, const ModuleRecord& module);
/** A point of a module's own coordinates (a socket centre) in canvas coordinates. */
juce::Point<float> modulePointToCanvas (juce::Point<float> local, const ModuleRecord& module);

/** A screen point in a module's own units. */
juce::Point<float> toModuleLocal (const ViewTransform& view, juce::Point<float> screen,
                                  const ModuleRecord& module);

/** The topmost group (the last in the list) whose rounded frame holds the screen point; 0 for none. */
int32_t groupAt (const Patch& patch, const ViewTransform& view, juce::Point<float> screen);

/** The module drawn on top (the last in the list) whose rectangle holds the screen point; 0 for none. */
int32_t moduleAt (const Patch& patch, const ViewTransform& view, juce::Point<float> screen);

/** The edge zone of a group frame under a screen point; a border 12 × zoom pixels wide, at least 6. */
juce::ResizableBorderComponent::Zone groupResizeZoneAt (const Patch& patch, const ViewTransform& view,
                                                        int32_t groupId, juce::Point<float> screen);
} // namespace nodewharf
