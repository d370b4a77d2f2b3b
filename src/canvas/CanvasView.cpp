/*
 * Converts between screen, canvas and module units, computes views and finds the group or module
 * under a point. A view puts a canvas point on screen at point x zoom + pan: zooming and fitting
 * solve that for the pan, while the lookups take the screen point back to the canvas. groupAt and
 * moduleAt search from the end of their lists, so the last match wins, and return 0 for none.
 */
#include "canvas/CanvasView.h"

#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
constexpr float fitMargin = 64.0f, fitMaximumZoom = 1.25f;
constexpr float groupCorner = 14.0f;
constexpr int groupBorderUnits = 12, groupBorderMinimum = 6;

juce::Rectangle<float> groupRectangle (const ModuleGroup& group)
{
    return { group.x, group.y, group.width, group.height };
}

const ModuleGroup* findGroup (const Patch& patch, int32_t id)
{
    for (const auto& group : patch.groups)
        if (group.id == id)
            return &group;
    return nullptr;
}
} // namespace

ViewTransform zoomedAround (ViewTransform view, float zoom, juce::Point<float> anchor)
{
    const auto newZoom = juce::jlimit (minimumZoom, maximumZoom, zoom);
    // Taken from the clamped zoom, so a view already at a limit gets ratio 1 and keeps its pan.
    // From zoom 1 to 2 with pan 0 and anchor 100 the pan becomes -100, and canvas point 100 stays
    // at 100.
    const auto ratio = newZoom / view.zoom;
    return { anchor.x - (anchor.x - view.panX) * ratio, anchor.y - (anchor.y - view.panY) * ratio, newZoom };
}

ViewTransform fittedView (const Patch& patch, float width, float height, float reservedTop)
{
    juce::Rectangle<float> bounds;
    const auto include = [&bounds] (juce::Rectangle<float> r)
    {
        if (r.getWidth() > 0.0f && r.getHeight() > 0.0f)
            bounds = bounds.isEmpty() ? r : bounds.getUnion (r);
    };
    for (const auto& group : patch.groups)
        include (groupRectangle (group));
    for (const auto& module : patch.modules)
        include (getModuleRectangle (module));

    if (bounds.isEmpty())
        return {};

    const auto h = juce::jmax (0.0f, height - reservedTop);
    // The margin is 64 pixels in all, 32 a side. Bounds of 1200 x 300 in an area of 1264 x 664
    // allow 1 across and 2 down, so the smaller, 1, is used.
    const auto zoom = juce::jlimit (
        minimumZoom, fitMaximumZoom,
        juce::jmin ((h - fitMargin) / bounds.getHeight(), (width - fitMargin) / bounds.getWidth()));
    // Centres the bounds in the part below `reservedTop`: with height 700 and 100 reserved, their
    // centre lands at 400.
    return { width / 2.0f - bounds.getCentreX() * zoom, h / 2.0f + reservedTop - bounds.getCentreY() * zoom,
             zoom };
}

bool showsEveryModule (const Patch& patch, const ViewTransform& view, juce::Rectangle<float> area)
{
    // Half a pixel of slack lets a module at the very edge pass despite rounding. A patch without
    // modules counts as shown.
    const auto inside = area.expanded (0.5f);
    return std::all_of (patch.modules.begin(), patch.modules.end(),
                        [&view, &inside] (const ModuleRecord& m)
                        { return inside.contains (view.canvasToScreen (getModuleRectangle (m))); });
}

juce::Rectangle<float> moduleRectToCanvas (juce::Rectangle<float> local, const ModuleRecord& module)
{
    const auto s = moduleScaleForKind (module.kind);
    return { local.getX() * s + module.x, local.getY() * s + module.y, local.getWidth() * s,
             local.getHeight() * s };
}

juce::Point<float> modulePointToCanvas (juce::Point<float> local, const ModuleRecord& module)
{
    return local * moduleScaleForKind (module.kind) + juce::Point (module.x, module.y);
}

juce::Point<float> toModuleLocal (const ViewTransform& view, juce::Point<float> screen,
                                  const ModuleRecord& module)
{
    // The inverse of modulePointToCanvas: the offset comes off before the scale is divided out.
    return (view.screenToCanvas (screen) - juce::Point (module.x, module.y))
           / moduleScaleForKind (module.kind);
}

int32_t groupAt (const Patch& patch, const ViewTransform& view, juce::Point<float> screen)
{
    const auto p = view.screenToCanvas (screen);
    for (auto it = patch.groups.rbegin(); it != patch.groups.rend(); ++it)
    {
        juce::Path frame;
        frame.addRoundedRectangle (groupRectangle (*it), groupCorner);
        // Testing the rounded shape leaves the area outside the corners to groups earlier in the
        // list.
        if (frame.contains (p, 1.0f))
            return it->id;
    }
    return 0;
}

int32_t moduleAt (const Patch& patch, const ViewTransform& view, juce::Point<float> screen)
{
    const auto p = view.screenToCanvas (screen);
    for (auto it = patch.modules.rbegin(); it != patch.modules.rend(); ++it)
        if (getModuleRectangle (*it).contains (p))
            return it->id;
    return 0;
}

juce::ResizableBorderComponent::Zone groupResizeZoneAt (const Patch& patch, const ViewTransform& view,
                                                        int32_t groupId, juce::Point<float> screen)
{
    const auto* group = findGroup (patch, groupId);
    // An unknown id gives an empty frame, which contains no position, so the resulting zone names
    // no edge.
    const auto r = group == nullptr
                       ? juce::Rectangle<int>()
                       : view.canvasToScreen (groupRectangle (*group)).getSmallestIntegerContainer();
    // The border is at least 6 pixels wide: at zoom 0.25 the 12 units would come to only 3.
    const auto n = juce::roundToInt (groupBorderUnits * view.zoom);
    const auto b = n > groupBorderMinimum ? n : groupBorderMinimum;
    // The zone test measures the position from the frame's own origin, so the frame goes in at the origin.
    return juce::ResizableBorderComponent::Zone::fromPositionOnBorder (
        r.withZeroOrigin(), juce::BorderSize<int> (b), screen.roundToInt() - r.getPosition());
}
} // namespace nodewharf
