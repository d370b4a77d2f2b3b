#include "canvas/PatchCanvas.h"

#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"

namespace nodewharf
{
namespace
{
/** Free space kept around the zoomed module on every side. */
constexpr float zoomMargin = 24.0f;
constexpr float smallestZoom = 0.1f, largestZoom = 2.0f;
} // namespace

void PatchCanvas::zoomToModule (int32_t moduleId)
{
    takeStateCopy();
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr)
        return;
    const auto top = (float) getReservedHeight();
    const auto a = std::max ((float) getWidth() - 2.0f * zoomMargin, 0.0f);
    const auto b = std::max (std::max ((float) getHeight() - top, 0.0f) - 2.0f * zoomMargin, 0.0f);
    if (a <= 0.0f || b <= 0.0f)
        return;
    const auto size = getModuleSize (*module);
    const auto scale = moduleScaleForKind (module->kind);
    const auto w = size.width * scale, h = size.height * scale;

    auto& z = moduleZoom;
    const ModuleZoom::View current { state.panX, state.panY, state.zoom };
    if (z.previousView.has_value())
    {
        if (state.zoom == z.zoomedZoom && juce::Point (state.panX, state.panY) == z.zoomedPan)
        {
            if (moduleId == z.zoomedModuleId)
            {
                const auto back = *z.previousView;
                z.previousView.reset();
                z.zoomedModuleId = 0;
                document.setView (back.panX, back.panY, back.zoom, true);
                takeStateCopy();
                layoutOverlayEditors();
                repaint();
                return;
            }
            // Moving on to another module: the way back stays the view from before the first zoom.
        }
        else
        {
            z.previousView = current;
        }
    }
    else
    {
        z.previousView = current;
    }

    z.zoomedModuleId = moduleId;
    const auto zoom = juce::jlimit (smallestZoom, largestZoom, std::min (b / h, a / w));
    const juce::Point pan (a / 2.0f + zoomMargin - (module->x + w / 2.0f) * zoom,
                           b / 2.0f + top + zoomMargin - (module->y + h / 2.0f) * zoom);
    document.setView (pan.x, pan.y, zoom, true);
    takeStateCopy();
    // As the document stored them, so that the next double click compares like with like.
    z.zoomedPan = { state.panX, state.panY };
    z.zoomedZoom = state.zoom;
    layoutOverlayEditors();
    repaint();
}
} // namespace nodewharf
