#include "canvas/CanvasHitTests.h"
#include "canvas/PatchCanvas.h"
#include "document/RecordHelpers.h"
#include "faces/model/ResizableModules.h"

namespace nodewharf
{
namespace
{
constexpr float socketPickRadius = 12.0f;

bool hasFreeResizeCorner (const ModuleRecord& module)
{
    return (module.kind == kind::bouncePad || module.kind == kind::cvShaper) && ! module.minimized;
}
} // namespace

std::optional<SocketRef> PatchCanvas::socketAt (juce::Point<float> screen,
                                                std::optional<SocketRef> anchor) const
{
    const auto view = getView();
    const auto found = findNearestSocket (state.patch, view, screen, socketPickRadius, anchor);
    const auto handTool = workspaceTool == 0 && ! temporarySelectionTool;
    if (! found || anchor || ! handTool)
        return found;
    const auto* module = findModuleById (state.patch, found->moduleId);
    if (module != nullptr && hasFreeResizeCorner (*module)
        && getResizeCornerBounds (*module).contains (toModuleLocal (view, screen, *module)))
        return std::nullopt;
    return found;
}
} // namespace nodewharf
