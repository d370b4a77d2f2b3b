/*
 * Answers what lies under a screen point by handing the canvas's patch copy and current view to
 * free functions, with the pick radius and the resize corner's precedence decided here.
 */
#include "canvas/CanvasHitTests.h"
#include "canvas/PatchCanvas.h"
#include "document/RecordHelpers.h"
#include "faces/KindFace.h"
#include "faces/model/ResizableModules.h"

namespace nodewharf
{
namespace
{
constexpr float socketPickRadius = 12.0f;
/** Touch pixels: a finger hides more of the socket, and more still while it carries a cable. */
constexpr float touchSocketRadius = 22.0f, touchAnchoredSocketRadius = 28.0f;

bool hasFreeResizeCorner (const ModuleRecord& module)
{
    return faceOf (module.kind).freelyResized && ! module.minimized;
}
} // namespace

std::optional<SocketRef> PatchCanvas::socketAt (juce::Point<float> screen,
                                                std::optional<SocketRef> anchor) const
{
    const auto view = getView();
    // A mouse picks within 12 pixels; a finger gets 22, or 28 with an anchor, converted by
    // touchPixels.
    const auto radius = ! interaction.pointerIsTouch
                            ? socketPickRadius
                            : touchPixels (anchor ? touchAnchoredSocketRadius : touchSocketRadius);
    const auto found = findNearestSocket (state.patch, view, screen, radius, anchor);
    // The corner test below applies to the hand tool with no cable under way; a carried cable may
    // land on a socket beside a corner.
    if (! found || anchor || interaction.dragSource || ! isHandTool())
        return found;
    const auto* module = findModuleById (state.patch, found->moduleId);
    // Where a socket's pick circle reaches into the resize corner, the corner wins. Its bounds are
    // in module units, so the point is converted first.
    if (module != nullptr && hasFreeResizeCorner (*module)
        && getResizeCornerBounds (*module).contains (nodewharf::toModuleLocal (view, screen, *module)))
        return std::nullopt;
    return found;
}

juce::Point<float> PatchCanvas::toModuleLocal (juce::Point<float> screen, const ModuleRecord& module) const
{
    return nodewharf::toModuleLocal (getView(), screen, module);
}

juce::ResizableBorderComponent::Zone PatchCanvas::groupResizeZoneAt (int32_t groupId,
                                                                     juce::Point<float> screen) const
{
    return nodewharf::groupResizeZoneAt (state.patch, getView(), groupId, screen);
}
} // namespace nodewharf
