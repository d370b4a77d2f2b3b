/*
 * Marks parameters on the canvas for a limited time. A request drops references the patch cannot
 * satisfy, may move the view to the rest, and then stores the document's state revision and a
 * start time. The painter and the periodic update both test these two values, so an edit or the
 * end of the lifetime takes the marks away. Placements are worked out afresh from the current
 * view, and the regions last asked for are kept so that old marks get erased.
 */
#include "canvas/PatchCanvas.h"

#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"

namespace nodewharf
{
namespace
{
/** The margin the view keeps around highlighted modules it zooms out to show, at most. */
constexpr float revealMarginLimit = 24.0f;
} // namespace

HighlightPlacement PatchCanvas::placeHighlight (HighlightRef ref) const
{
    return nodewharf::placeHighlight (state, getView(), ref, getLocalBounds().toFloat(),
                                      juce::Rectangle<int> (reservedWidth, reservedHeight).toFloat());
}

// If no reference survives the checks, highlights already on show keep running untouched.
void PatchCanvas::highlightParameters (const std::vector<HighlightRef>& references, bool reveal)
{
    takeStateCopy();
    std::vector<HighlightRef> kept;
    std::vector<int32_t> ids;
    for (const auto& ref : references)
    {
        // The null test comes first because the descriptor lookup needs a module. With four
        // parameters, indices 0 to 3 pass.
        const auto* module = findModuleById (state.patch, ref.moduleId);
        if (module == nullptr || ref.parameterIndex < 0
            || ref.parameterIndex >= (int) getModuleDescriptor (*module)->parameters.size())
            continue;
        kept.push_back (ref);
        // Two references into one module are both kept but give one id. The ids stay in order of
        // first mention, so the first becomes the front one in the selection.
        if (std::find (ids.begin(), ids.end(), ref.moduleId) == ids.end())
            ids.push_back (ref.moduleId);
    }
    if (kept.empty())
        return;

    if (reveal && getWidth() > 0 && getHeight() - reservedHeight > 0)
        revealModules (ids);

    highlightRefs = std::move (kept);
    // Read after revealModules, which edits the document: an earlier revision could already be out
    // of date, and the marks would not be drawn.
    highlightRevision = document.getStateRevision();
    highlightStart = now();
    highlightPulse = true;
    repaintParameterHighlights();
}

// The list must not be empty, as its front id is passed to the selection.
void PatchCanvas::revealModules (const std::vector<int32_t>& ids)
{
    document.beginTransaction();
    for (const auto id : ids)
        if (const auto* module = findModuleById (state.patch, id); module != nullptr && module->minimized)
            document.setModuleMinimized (id, false);
    document.reorderModules (ids, true);
    document.endTransaction();
    // The rectangles below must be those of the expanded modules, so the copy is renewed after the
    // edits.
    takeStateCopy();

    juce::Rectangle<float> world;
    for (const auto id : ids)
        if (const auto* module = findModuleById (state.patch, id))
            world = world.isEmpty() ? getModuleRectangle (*module)
                                    : world.getUnion (getModuleRectangle (*module));

    const auto top = (float) reservedHeight;
    const auto w = (float) getWidth(), h = (float) getHeight() - top;
    const auto view = getView();
    if (! juce::Rectangle<float> (0.0f, top, w, h).contains (view.canvasToScreen (world)))
    {
        auto zoom = view.zoom;
        const auto onScreen = view.canvasToScreen (world);
        // A single module too large for the area is centred at the current zoom.
        if (ids.size() >= 2 && (onScreen.getWidth() > w || onScreen.getHeight() > h))
        {
            // With an area of 800 by 600, b is 24; modules spanning 1600 by 400 then give min (552
            // / 400, 752 / 1600, 1) = 0.47 from a zoom of 1.
            const auto b = std::min (std::min (w, h) * 0.25f, revealMarginLimit);
            zoom = std::max (minimumZoom, std::min ({ (h - 2.0f * b) / world.getHeight(),
                                                      (w - 2.0f * b) / world.getWidth(), view.zoom }));
        }
        // Puts the modules' centre in the middle of the area: for a width of 800, centre 500 and
        // zoom 0.5, the pan is 400 - 250 = 150.
        document.setView (w / 2.0f - world.getCentreX() * zoom, h / 2.0f + top - world.getCentreY() * zoom,
                          zoom, true);
        takeStateCopy();
    }

    setSelection ({ ids.begin(), ids.end() }, ids.front());
    layoutOverlayEditors();
    layoutSidePanels();
    if (isShowing())
        grabKeyboardFocus();
    repaint();
}

void PatchCanvas::paintParameterHighlights (juce::Graphics& g)
{
    if (highlightRefs.empty() || document.getStateRevision() != highlightRevision)
        return;
    const auto elapsed = now() - highlightStart;
    if (elapsed >= highlightLifetimeMs)
        return;
    const auto area = getLocalBounds().toFloat();
    for (const auto& ref : highlightRefs)
    {
        const auto placement = placeHighlight (ref);
        if (placement.valid && g.clipRegionIntersects (highlightRepaintBounds (placement, area)))
            paintHighlightMark (g, placement, elapsed, area);
    }
}

void PatchCanvas::repaintParameterHighlights()
{
    // Old and new regions are both repainted, so a mark that moved or vanished is erased where it
    // stood.
    auto regions = std::move (highlightRegions);
    highlightRegions.clear();
    if (document.getStateRevision() == highlightRevision)
    {
        const auto area = getLocalBounds().toFloat();
        for (const auto& ref : highlightRefs)
            if (const auto placement = placeHighlight (ref); placement.valid)
                highlightRegions.add (highlightRepaintBounds (placement, area));
    }
    regions.add (highlightRegions);
    for (const auto& area : regions)
        repaint (area);
}

void PatchCanvas::updateParameterHighlights()
{
    if (highlightRefs.empty())
        return;
    const auto elapsed = now() - highlightStart;
    if (elapsed >= highlightLifetimeMs || document.getStateRevision() != highlightRevision)
    {
        // Cleared before the repaint, which then covers just the old regions.
        highlightRefs.clear();
        highlightPulse = false;
        repaintParameterHighlights();
        return;
    }
    if (! highlightPulse)
        return;
    // The update that ends the pulse still repaints once, leaving the marks in their steady state;
    // later ones wait for expiry.
    highlightPulse = elapsed < highlightPulseMs;
    repaintParameterHighlights();
}
} // namespace nodewharf
