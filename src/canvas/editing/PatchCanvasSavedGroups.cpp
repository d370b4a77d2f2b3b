/*
 * Inserts a saved group from a file into the patch and draws a translucent preview of one while it
 * is dragged over the canvas. A drag move stores the drop point and, for a new path, starts a
 * background read. Its result comes back on the message thread and is kept if the drag still has
 * the same path. Painting then works from the stored patch, bounds and cable geometry, so a
 * pointer move costs a new offset but no new read. Insertion reads the file afresh with extraction
 * on.
 */
#include "assets/SampleReferences.h"
#include "browser/model/SavedGroupFile.h"
#include "canvas/CableDrawing.h"
#include "canvas/HiddenInputs.h"
#include "canvas/PatchCanvas.h"
#include "canvas/drawing/ModuleContents.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "framework/platform/BackgroundJobs.h"
#include "kit/MessageBoxes.h"
#include "kit/painting/EditorPalette.h"

#include <cmath>

namespace nodewharf
{
namespace
{
// The margin is in canvas units: a module or frame that ends up to 6 units outside the clip is
// still painted.
constexpr float previewOpacity = 0.65f, cullMargin = 6.0f;

bool isDrum (Kind kind)
{
    return isKindOneOf (kind, { kind::kick, kind::snare, kind::tinware, kind::clapper });
}
} // namespace

void PatchCanvas::insertSavedGroup (const juce::File& file, std::optional<juce::Point<float>> point)
{
    SavedGroupContents contents;
    // A failed read leaves before the patch is touched; the error is both announced and shown in a
    // message box.
    if (const auto error = readSavedGroup (juce::URL (file), contents, true, getSampleLibraryFolder());
        error.isNotEmpty())
    {
        announce (error);
        ui::showMessageBoxAsync (getTopLevelComponent(), "Saved Groups", error, {});
        return;
    }
    takeStateCopy();
    // The preview gets its offset from the same call on the same kind of bounds, so a group
    // dropped at the previewed point lands where it was drawn. Without a point it is centred at
    // centreBelowTopBar().
    const auto offset = gridOffsetCentring (boundsOfModuleRecords (contents.patch),
                                            point.value_or (centreBelowTopBar()), getView());
    insertGroupCheckingMacroSlots (contents.patch, offset, file.getFileNameWithoutExtension(), true);
}

void PatchCanvas::savedGroupDragMove (const juce::String& path, juce::Point<float> position)
{
    if (path.isEmpty())
        return;
    dropPoint = position;
    // A repeated path just moves the drop point. On a new path the old preview goes at once, so
    // the former group isn't drawn while the new one loads.
    if (path != savedGroupDragPath)
    {
        savedGroupDragPath = path;
        discardSavedGroupPreview();
        loadSavedGroupPreview();
    }
    repaint();
}

void PatchCanvas::endSavedGroupDrag()
{
    // With the path cleared, a read still under way fails the path comparison in
    // applySavedGroupPreview and can't bring the preview back.
    savedGroupDragPath.clear();
    discardSavedGroupPreview();
}

void PatchCanvas::discardSavedGroupPreview()
{
    savedGroupPreview = {};
}

void PatchCanvas::loadSavedGroupPreview()
{
    // One read runs at a time, and a path that arrives meanwhile is picked up when that read
    // reports back. If the drag goes from A to B to C while A loads, A and C are read and B is
    // skipped.
    if (savedGroupPreviewLoading || savedGroupDragPath.isEmpty())
        return;
    savedGroupPreviewLoading = torvel::startBackgroundJob (
        [safe = juce::Component::SafePointer<PatchCanvas> (this), path = savedGroupDragPath]
        {
            // Read with extraction off: a group only looked at writes nothing.
            SavedGroupContents contents;
            auto error =
                readSavedGroup (juce::URL (juce::File (path)), contents, false, getSampleLibraryFolder());
            // The canvas may be deleted while the job runs, so the pointer is tested inside this
            // callback, on the message thread, and not in the job.
            juce::MessageManager::callAsync (
                [safe, path, error, patch = std::move (contents.patch)]() mutable
                {
                    if (safe != nullptr)
                        safe->applySavedGroupPreview (path, error, std::move (patch));
                });
        });
}

void PatchCanvas::applySavedGroupPreview (const juce::String& path, const juce::String& error, Patch patch)
{
    // Cleared before the path test, because loadSavedGroupPreview returns at once while the flag
    // is set.
    savedGroupPreviewLoading = false;
    if (path != savedGroupDragPath)
    {
        loadSavedGroupPreview();
        return;
    }
    // A read error is silent here: the preview stays empty, and insertSavedGroup reports the error
    // if the group is inserted.
    if (error.isNotEmpty())
        return;

    discardSavedGroupPreview();
    DocumentState read;
    read.patch = std::move (patch);
    // Cables must be removed before the geometry is built, since geometry and cables are matched
    // by index.
    removeCablesIntoHiddenInputs (read);
    savedGroupPreview.patch = std::move (read.patch);
    savedGroupPreview.bounds = boundsOfModuleRecords (savedGroupPreview.patch);
    savedGroupPreview.loaded = true;
    rebuildPreviewCableGeometry();
    repaint();
    // The drag container asks again whether to draw its image only when the pointer moves.
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging())
            source.triggerFakeMove();
}

// Entry i of the geometry belongs to entry i of the preview patch's cables, and paintPatchPreview
// relies on that. A change to either list needs a rebuild of the geometry.
void PatchCanvas::rebuildPreviewCableGeometry()
{
    auto& cables = savedGroupPreview.cables;
    cables.clear();
    cables.reserve (savedGroupPreview.patch.cables.size());
    for (const auto& cable : savedGroupPreview.patch.cables)
        cables.push_back (buildPatchCable (savedGroupPreview.patch, cable, cableStyle.slack));
}

void PatchCanvas::paintPatchPreview (juce::Graphics& g)
{
    if (! savedGroupPreview.loaded)
        return;
    const auto& preview = savedGroupPreview;
    const auto offset = gridOffsetCentring (preview.bounds, dropPoint, getView());

    juce::Graphics::ScopedSaveState saved (g);
    // Scaling comes before the translation, so offset is multiplied by the zoom and the pan is
    // not. At zoom 0.5, offset 100 and pan 20, a group point at x = 40 lands at 20 + 50 + 20 = 90.
    g.addTransform (juce::AffineTransform::scale (state.zoom)
                        .translated (offset.x * state.zoom + state.panX, offset.y * state.zoom + state.panY));
    // Slack lets cables hang outside the module bounds, so the clip grows with it: a slack of 0.5
    // gives a margin of 48.
    const auto margin = cableStyle.slack * 64.0f + 16.0f;
    const auto area = preview.bounds.expanded (margin);
    g.reduceClipRegion (area.withWidth (juce::jmax (0.0f, area.getWidth()))
                            .withHeight (juce::jmax (0.0f, area.getHeight()))
                            .getSmallestIntegerContainer());
    if (g.isClipEmpty())
        return;
    const auto visible = g.getClipBounds().toFloat();
    // Everything goes into one layer, so overlapping parts fade as a single picture. No return may
    // come between here and endTransparencyLayer.
    g.beginTransparencyLayer (previewOpacity);

    for (const auto& group : preview.patch.groups)
    {
        const juce::Rectangle<float> frame (group.x, group.y, group.width, group.height);
        if (frame.expanded (cullMargin).intersects (visible))
            paintGroupFrame (g, group, false);
    }

    for (size_t i = 0; i < preview.patch.modules.size(); ++i)
    {
        // A negative id never meets a module of the patch in the canvas's caches or hit tests.
        auto module = preview.patch.modules[i];
        // Indexes 0, 1 and 2 become ids -2, -3 and -4. The copy alone is renumbered: the cable
        // loop below still finds modules by their ids in preview.patch.
        module.id = -((int32_t) i + 2);
        const auto rectangle = getModuleRectangle (module);
        if (! rectangle.expanded (cullMargin).intersects (visible))
            continue;
        auto paintState = makeModulePaintState (module);
        paintState.zoom = state.zoom;
        paintState.labelStyle = patchLabels;
        if (isDrum (module.kind) && ! module.minimized)
            paintState.drumPreviews = &drumPreviews;
        paintModuleContents (g, module, paintState, rectangle.getTopLeft());
        if (module.kind == kind::text && ! module.minimized && module.notes.isNotEmpty())
        {
            // The preview has no text editor to show the notes.
            const auto size = getModuleSize (module);
            const auto scale = moduleScaleForKind (module.kind);
            const auto w = size.width, h = size.height;
            // Measured in the module's unscaled units; the inner limits keep small modules from
            // giving negative sizes. A module of 200 by 120 gives a box at 18, 47 of 164 by 49.
            const juce::Rectangle<float> notes (18.0f, juce::jmin (h - 20.0f, 43.0f) + 4.0f,
                                                juce::jmax (juce::jmax (w - 24.0f, 0.0f) - 12.0f, 0.0f),
                                                juce::jmax (juce::jmax (h - 63.0f, 0.0f) - 8.0f, 0.0f));
            const auto box = (notes * scale).translated (rectangle.getX(), rectangle.getY()).toNearestInt();
            const auto fontSize = (float) module.notesFontSize;
            g.setColour (ui::palette::brightText);
            g.setFont (juce::Font (fontSize));
            g.drawFittedText (module.notes, box, juce::Justification::topLeft,
                              juce::jmax (1, (int) ((float) box.getHeight() / fontSize)), 1.0f);
        }
    }

    // Widens the bounds for the stroke, with a floor of 7: thickness 1 would give 5 and so takes
    // 7, while thickness 2 gives 8.
    const auto thicknessMargin = juce::jmax (cableStyle.thickness * 3.0f + 2.0f, 7.0f);
    const auto opacity = juce::jmin (cableStyle.opacity * 0.85f, 1.0f);
    for (size_t i = 0; i < preview.cables.size(); ++i)
    {
        const auto& geometry = preview.cables[i];
        const auto bounds = geometry.path.getBounds().expanded (thicknessMargin);
        if (! bounds.intersects (visible))
            continue;
        const auto& cable = preview.patch.cables[i];
        // The stroke colour comes from the source port's signal, so a cable whose source module or
        // port isn't found is skipped.
        const auto* source = findModuleById (preview.patch, cable.from.moduleId);
        const auto* port = source != nullptr ? source->getPortSpec (cable.from) : nullptr;
        if (port == nullptr)
            continue;
        // Saved per cable, so that a clip narrowed for one cable doesn't carry over to the next.
        juce::Graphics::ScopedSaveState cableState (g);
        if (clipOutOccludingModules (g, preview.patch, geometry, bounds))
            paintCableStroke (g, geometry.path, cablecolours::forSignal (port->signal), opacity,
                              cableStyle.thickness, false);
    }
    g.endTransparencyLayer();
}
} // namespace nodewharf
