/*
 * Paints the modules of a canvas through a cache of rendered images, drawing straight into the
 * canvas whichever modules cannot use one. For each module, `paintModule` builds a paint state and
 * a render key, compares the key and the stored record with the cached entry, and then reuses,
 * patches, shows rescaled or re-renders the image. Live parts are either drawn into the image,
 * from regions `markLiveChange` collects between paints, or painted over it on the canvas. Images
 * shown at an outdated scale or origin are put in `stale`, which `refreshStaleImages` works
 * through within a time budget. That method relies on the device scale recorded by the last
 * `paintModule`, so a paint has to come first.
 */
#include "canvas/drawing/ModuleDrawingPass.h"

#include "canvas/ControlGeometry.h"
#include "canvas/display/FaceRepaintRegions.h"
#include "canvas/drawing/DevicePixels.h"
#include "canvas/drawing/FaceElements.h"
#include "canvas/drawing/ModuleContents.h"
#include "canvas/drawing/ModuleControls.h"
#include "canvas/drawing/ModuleFrame.h"
#include "catalogue/KindTraits.h"
#include "document/GraphComparison.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "faces/KindFace.h"
#include "faces/SignalToolPainters.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SequencerAreas.h"
#include "faces/model/SocketLayout.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

// Caps the pixels per canvas unit of an image. At a physical scale of 6 the image is still
// rendered at 4 and each of its pixels covers 1.5 device pixels, which bounds the memory a deep
// zoom can take.
constexpr float maximumRenderScale = 4.0f;
// Extra pixels on an image's width and height. `placeImage` starts the image three to four pixels
// before the module, so at least one of the five is left past the right and bottom edges.
constexpr int imageMargin = 5;
constexpr int neededRegionMargin = 4;
/** Pixels around a changed live part that are redrawn with it: three cover a stroke's antialiased edge at full
    size; below one pixel per unit one does, and a wider ring would drag neighbouring controls into the redraw. */
int pendingRegionMargin (float renderScale)
{
    return renderScale < 1.0f ? 1 : 3;
}
// In module units, added on each side by `addLiveArea`.
constexpr float liveAreaMargin = 3.0f;
// 131,072 bytes, or 32,768 ARGB pixels at four bytes each. Below scale 1, an instrument image up
// to this size is rendered whole from the start, not just where the clip needs it.
constexpr int64_t smallInstrumentImageBytes = 0x20000;
/** The face body clips what it draws to its display less 2 units; its rounded fill covers that inset fully. */
constexpr float displayInset = 2.0f;
/** A changed region reaching this far outside the display still concerns only the display. */
constexpr float displayRegionSlack = 1.5f;
constexpr int stepSequencerCells = 32;
// Input indices, counted from zero. `modulationRingsMode` tests both on an all-pass filter, where
// a cable in either one rules the rings out.
constexpr int digitalDelayPitchInput = 2, allPassSecondInput = 3;

/** The live part of a face with a live overlay is drawn over its image on every paint. */
bool hasLiveSurfaceOverlay (const ModuleRecord& module)
{
    // This one test both withholds the overlay from the image, in `contentStateFor`, and has
    // `paintModule` draw it afterwards. Splitting it in two could draw the overlay twice or not at
    // all. It also guarantees that `paintLiveOverlay` is not null when called.
    return faceOf (module.kind).paintLiveOverlay != nullptr && ! module.minimized && ! module.bypassed;
}

// Having an entry under the type id is not enough: the resolved type must also match the record. A
// module without an external part, or a null registry, gives false.
bool isRegisteredExternalModule (const ModuleRecord& module, const ExternalModuleRegistry* registry)
{
    return module.external != nullptr && registry != nullptr
           && resolveModuleType (*registry, module.external->typeId).matches (*module.external);
}

bool isDrawnDirectlyByKind (Kind k)
{
    return isKindOneOf (k, { kind::host, kind::externalModule }) || faceOf (k).drawnDirectly;
}

/** Everything of a record that its picture shows. */
bool drawsTheSame (const ModuleRecord& a, const ModuleRecord& b)
{
    // Compares the record copied into the cache entry at render time with the current one. A field
    // that changes the picture but is compared neither here nor in the render key would leave an
    // old image on the canvas. The size is compared as `getModuleSize` derives it, since the image
    // dimensions come from it.
    return a.instanceToken == b.instanceToken && a.customLabel == b.customLabel
           && a.padNotesLocked == b.padNotesLocked && a.notesFontSize == b.notesFontSize && a.notes == b.notes
           && a.eqSliders == b.eqSliders && a.minimized == b.minimized && a.extraInputs == b.extraInputs
           && a.visualizerGraphOnly == b.visualizerGraphOnly && a.snapshotSlotMask == b.snapshotSlotMask
           && a.snapshotSlotCount == b.snapshotSlotCount && a.stepRevision == b.stepRevision
           && getModuleSize (a).width == getModuleSize (b).width
           && getModuleSize (a).height == getModuleSize (b).height && a.locked == b.locked
           && a.midiCC == b.midiCC && moduleRecordsEqual (a, b);
}

// In module units and without the caption. `values[1]` is passed as the step count for every kind,
// as the other bounds queries here do, so that all of them agree on the layout.
Rect controlBoundsOf (const ModuleRecord& module, int parameter)
{
    return getControlBounds (module.kind, parameter, (int) std::lround (module.values[1]), module.buttons,
                             module.getInputCount());
}

Rect surfaceOf (const ModuleRecord& module)
{
    return getDisplayBounds (module.kind, getSocketLayout (module).channelCount, module.buttons);
}

// True when modulation is kept out of the image and painted as rings over it, so that a moving
// modulation value needs no new image. Any parameter mode but 0, a lock flash or a single locked
// parameter turns this off. The answer goes into the render key, and `cachedLiveMode` requires it
// to be false.
bool modulationRingsMode (const ModuleRecord& module, const ModulePaintState& state,
                          const ModuleDrawingInputs& inputs)
{
    if (! isKindOneOf (module.kind, { kind::digitalDelay, kind::allPassFilter }) || inputs.parameterMode != 0)
        return false;
    if (module.kind == kind::allPassFilter
        && (state.isPatched (digitalDelayPitchInput) || state.isPatched (allPassSecondInput)))
        return false;
    if (inputs.hasLockFlash && inputs.hasLockFlash (module.id))
        return false;
    const auto* d = getModuleDescriptor (module);
    for (size_t p = 0; d != nullptr && p < d->parameters.size(); ++p)
        if (module.locked[p])
            return false;
    return true;
}

// Becomes part of the render key. The constant -1 for other kinds and for minimized modules keeps
// live notes from disturbing their keys.
int noteClassOf (const ModuleRecord& module, const ModulePaintState& state)
{
    if (module.kind != kind::randomNotes || module.minimized)
        return -1;
    return liveNotePitchClass (*state.snapshot, state.hasLiveData (module));
}

// Lets a face add a number of its own to the render key through an optional hook; a face without
// one contributes a constant 0.
int pictureState (const ModuleRecord& module, const ModulePaintState& state)
{
    const auto read = faceOf (module.kind).pictureState;
    return read != nullptr ? read (module, state) : 0;
}

/** Where the image lies and how big it is. */
struct ImagePlacement
{
    // The origin is in canvas units, while width and height are in image pixels; the scale `r`
    // converts between the two and must be the one the image was made at.
    juce::Point<float> origin;
    int width = 0, height = 0;

    int64_t bytes() const { return imageBytes (width, height); }
    // With the origin at (10, 20) and a scale of 2, the canvas area (15, 30, 4, 5) becomes (10,
    // 20, 8, 10) in pixels. The result is not rounded: callers round outwards to cover an area, or
    // inwards to stay within it.
    Rect toImage (Rect canvasArea, float r) const
    {
        return { (canvasArea.getX() - origin.x) * r, (canvasArea.getY() - origin.y) * r,
                 canvasArea.getWidth() * r, canvasArea.getHeight() * r };
    }
    Rect toCanvas (Rect pixels, float r) const
    {
        return { pixels.getX() / r + origin.x, pixels.getY() / r + origin.y, pixels.getWidth() / r,
                 pixels.getHeight() / r };
    }
};

// Snaps the image origin to a whole pixel of the panned canvas, then steps back three pixels for
// strokes that reach outside the module. With no pan, zoom 1, `r` 2 and x 10.3, floor(20.6) / 2 -
// 1.5 gives 8.5, so the module starts 3.6 pixels into the image.
ImagePlacement placeImage (const ModuleRecord& module, const ModuleDrawingInputs& inputs, float r)
{
    const float s = moduleScaleForKind (module.kind);
    const auto size = getModuleSize (module);
    const float px = inputs.panX / inputs.zoom, py = inputs.panY / inputs.zoom;
    ImagePlacement placement;
    placement.origin = { std::floor ((px + module.x) * r) / r - px - 3.0f / r,
                         std::floor ((py + module.y) * r) / r - py - 3.0f / r };
    // A module 100 units wide at module scale 1 and `r` 2 gets ceil(104 * 2) + 5 = 213 pixels. The
    // 4 units here and 6 below are room past the right and bottom edges; `paintModule` adds the
    // same amounts to its culling bounds.
    placement.width = (int) std::ceil ((s * size.width + 4.0f) * r) + imageMargin;
    placement.height = (int) std::ceil ((s * size.height + 6.0f) * r) + imageMargin;
    return placement;
}

Rect moduleUnitsOf (const ModuleRecord& module, Rect canvasArea)
{
    // The position is taken off before the scale is undone, because modules are scaled first and
    // then moved. At module scale 0.5 and x 100, canvas x 110 becomes 10 / 0.5 = 20.
    const float s = moduleScaleForKind (module.kind);
    return canvasArea.translated (-module.x, -module.y)
        .transformedBy (juce::AffineTransform::scale (1.0f / s));
}

juce::Rectangle<int> imageRegionOfModuleArea (const ModuleRecord& module, const ImagePlacement& placement,
                                              float r, Rect moduleArea)
{
    // Runs the opposite way to `moduleUnitsOf`: scale, then move, then convert to pixels. The
    // rounding goes outwards, so pixels the area covers only partly are included.
    const float s = moduleScaleForKind (module.kind);
    const Rect canvasArea =
        moduleArea.transformedBy (juce::AffineTransform::scale (s)).translated (module.x, module.y);
    return placement.toImage (canvasArea, r).getSmallestIntegerContainer();
}

/** Nothing but the face body paints inside the module's display: no control reaches into it. A kind that
    comes to draw an element of its own inside its display must answer false here. */
bool isDisplayClear (const ModuleRecord& module, uint32_t patchedInputs)
{
    // Without an inset area there is no opaque fill to rely on, and a face body of the module's
    // own gives no such guarantee either, so both cases fall back to the full redraw.
    const auto inside = surfaceOf (module).reduced (displayInset);
    if (inside.isEmpty() || hasOwnFaceBody (module))
        return false;
    const auto* d = getModuleDescriptor (module);
    const int steps = (int) std::lround (module.values[1]);
    // Undrawn slots come back as -1 and cannot be in the way. The bounds with labels are tested
    // because captions paint too, and are widened by 2 units. Since cables change which parameters
    // are shown, the answer holds for one `patchedInputs` value and is worked out again at each
    // render.
    for (int slot = 0; d != nullptr && slot < (int) d->parameters.size(); ++slot)
    {
        const int p = shownParameterForSlot (module, slot, patchedInputs);
        if (p >= 0
            && getControlBoundsWithLabels (module.kind, p, steps, module.buttons, module.getInputCount())
                   .expanded (2.0f)
                   .intersects (inside))
            return false;
    }
    return true;
}

/** The image pixels wholly inside the display's inset, where its fill is opaque. */
juce::Rectangle<int> displayInterior (const ModuleRecord& module, const ImagePlacement& placement, float r)
{
    const float s = moduleScaleForKind (module.kind);
    const auto inside = surfaceOf (module).reduced (displayInset);
    const auto pixels = placement.toImage (
        inside.transformedBy (juce::AffineTransform::scale (s)).translated (module.x, module.y), r);
    // Rounds inwards: edges at 10.2 and 20.7 give pixels 11 to 20. Redrawing a partly covered edge
    // pixel without clearing it would blend new paint over old. A display smaller than a pixel
    // comes out empty, which the caller checks.
    return juce::Rectangle<int>::leftTopRightBottom (
        (int) std::ceil (pixels.getX()), (int) std::ceil (pixels.getY()),
        (int) std::floor (pixels.getRight()), (int) std::floor (pixels.getBottom()));
}

// Gathers, in module units, the places that `paintModule` redraws directly on the canvas over an
// image without cached live parts. A moving element outside these areas would stay as the image
// shows it.
void collectLiveAreas (ModuleImageEntry& entry, const ModuleRecord& module, const ModulePaintState& state)
{
    addLiveArea (entry, surfaceOf (module));
    // The cells lie in four rows of eight. Cell 10 is column 2 of row 1, so it starts at x 12 +
    // 103 = 115 and y 100 + 48 = 148.
    if (module.kind == kind::stepSequencer)
        for (int i = 0; i < stepSequencerCells; ++i)
            addLiveArea (entry,
                         { 12.0f + 51.5f * (float) (i % 8), 100.0f + 48.0f * (float) (i / 8), 47.5f, 43.0f });
    if (module.kind == kind::euclidean)
        addLiveArea (entry, { 12.0f, 100.0f, 480.0f, 352.0f });

    const auto* d = getModuleDescriptor (module);
    const int steps = (int) std::lround (module.values[1]);
    // Stops at 32 inputs because `patchedInputs` has one bit for each input in 32 bits.
    for (size_t i = 0; d != nullptr && i < d->inputs.size() && i < 32; ++i)
    {
        const auto& port = d->inputs[i];
        if (! state.isPatched ((int) i) || port.modulatedParameter < 0)
            continue;
        addLiveArea (entry, getControlBoundsWithLabels (module.kind, port.modulatedParameter, steps,
                                                        module.buttons, module.getInputCount()));
        // A cable can drive a parameter other than the one the port names. Both controls then need
        // an area, or one of them would keep its old value on the canvas.
        const int driven = drivenParameter (module, port);
        if (driven != port.modulatedParameter)
            addLiveArea (entry, controlBoundsOf (module, driven));
    }
}

/** Redraws into the image the live parts the timer reported; false when nothing needed drawing. */
bool redrawPendingLiveRegion (ModuleImageEntry& entry, const ModuleRecord& module,
                              const ModulePaintState& state, const ImagePlacement& placement, float r)
{
    // Taken and cleared before anything else, so the region is used up even when the function
    // returns false and is not tried again on the next paint.
    const auto pending = entry.pendingLiveRegion;
    entry.pendingLiveRegion = {};
    const auto origin = juce::Point<float> (module.x - placement.origin.x, module.y - placement.origin.y);
    // `markLiveChange` grows each change by 1 unit, so a change filling the whole display reaches
    // 1 unit outside it and still passes the 1.5 unit slack. Anything reaching further takes the
    // general path below.
    if (entry.displayIsClear && surfaceOf (module).expanded (displayRegionSlack).contains (pending))
    {
        // Only the display moved, and its opaque fill covers its inside: redraw just that.
        const auto interior = displayInterior (module, placement, r);
        if (interior.isEmpty())
            return false;
        juce::Graphics target (entry.content);
        // The clip is given in image pixels, so it has to be set before the transform is added.
        target.reduceClipRegion (interior);
        target.addTransform (
            juce::AffineTransform::scale (r * moduleScaleForKind (module.kind)).translated (origin * r));
        paintModuleFaceBody (target, module, state, surfaceOf (module));
        return true;
    }

    // Cut to the image bounds, as the margin may reach past its edge.
    const auto area = imageRegionOfModuleArea (module, placement, r, pending)
                          .expanded (pendingRegionMargin (r))
                          .getIntersection (entry.content.getBounds());
    if (area.isEmpty())
        return false;
    // Painting blends with what is there, so without clearing first, antialiased edges would grow
    // darker with each redraw and parts that moved would leave traces.
    entry.content.clear (area);
    juce::Graphics target (entry.content);
    target.reduceClipRegion (area);
    // Clearing removed the frame here as well. The layer has the same size and origin as the
    // content, so it goes back at (0, 0) and the clip limits it to the cleared area.
    if (entry.frameLayer.isValid())
        target.drawImageAt (entry.frameLayer, 0, 0);
    target.addTransform (juce::AffineTransform::scale (r));
    auto pendingState = state;
    // Turns the cleared pixels back into module units, 2 units wider, so that elements just
    // touching the edge of the area are still within the limit. This is set on a copy and does not
    // affect the caller's state.
    pendingState.limit = moduleUnitsOf (module, placement.toCanvas (area.toFloat(), r)).expanded (2.0f);
    // Has to agree with whether the layer was just put back: with no layer, the contents must
    // paint the frame into the cleared area themselves.
    pendingState.frameAlreadyDrawn = entry.frameLayer.isValid();
    paintModuleContents (target, module, pendingState, origin);
    return true;
}

/** What a module's image is rendered from. */
struct RenderRequest
{
    const ModuleRecord& module;
    // Held by value because `renderImage` sets its limit and frame flag; the members held by
    // reference have to outlive the call.
    ModulePaintState state;
    const ModuleRenderKey& key;
    const ImagePlacement& placement;
    /** Image pixels the paint needs now. */
    juce::Rectangle<int> needed;
    const ModuleDrawingInputs& inputs;
};

/** Re-renders the entry: keeps a test instrument's frame layer when it still fits, makes room in the cache,
    draws the needed region (or the whole image) and collects the live areas. */
void renderImage (ModuleImageCache& cache, ModuleDrawingCounters& counters, ModuleImageEntry& entry,
                  RenderRequest request)
{
    const auto& module = request.module;
    const auto& key = request.key;
    const auto& placement = request.placement;
    const auto& inputs = request.inputs;
    const float r = key.renderScale;
    const bool instrument = isTestEquipmentKind (module.kind);
    const juce::Rectangle<int> whole (placement.width, placement.height);

    const auto& old = entry.record;
    // Holds on to the frame across `releaseImages` below. It is reused only with equal kind,
    // bypass state, scale, origin offset and pixel size, so a frame that came to depend on
    // anything else would need a further condition here.
    juce::Image retainedFrame;
    if (instrument && ! module.minimized && entry.frameLayer.isValid() && old.kind == module.kind
        && old.bypassed == module.bypassed && entry.key.renderScale == r
        && entry.key.originOffset == key.originOffset && entry.frameLayer.getWidth() == placement.width
        && entry.frameLayer.getHeight() == placement.height)
        retainedFrame = entry.frameLayer;
    // Has to be read before the images are released, since it later decides between a partial and
    // a whole render.
    const bool wasValid = entry.content.isValid();
    cache.releaseImages (entry);
    // When no screen bounds callback is set, the empty rectangle intersects nothing and the
    // callback answers true for every module it is asked about.
    counters.evictions += cache.makeRoom (module.id, placement.bytes(),
                                          [&] (const ModuleImageEntry&, int32_t otherId)
                                          {
                                              // An image at another scale may be what a module on the
                                              // canvas shows until its sharp one is made.
                                              const auto screen = inputs.moduleScreenBounds
                                                                      ? inputs.moduleScreenBounds (otherId)
                                                                      : Rect();
                                              return ! screen.intersects (inputs.canvasBounds.toFloat());
                                          });

    const auto origin = juce::Point<float> (module.x - placement.origin.x, module.y - placement.origin.y);
    juce::Image frame;
    // Content and frame are two images of equal size, hence twice the bytes. If they do not fit, a
    // retained frame is dropped too and the contents paint the frame directly into the single
    // image.
    if (instrument && ! module.minimized && cache.fits (2 * placement.bytes()))
    {
        frame = retainedFrame;
        if (! frame.isValid())
        {
            frame = juce::Image (juce::Image::ARGB, placement.width, placement.height, true,
                                 juce::SoftwareImageType());
            juce::Graphics target (frame);
            target.addTransform (
                juce::AffineTransform::scale (moduleScaleForKind (module.kind) * r).translated (origin * r));
            // Uses a fresh state instead of the request's, so that no passing state of this paint
            // is fixed into a layer that later renders may reuse.
            paintModuleFrame (target, module, makeModulePaintState (module));
        }
    }
    // `createCopy` gives the content pixels of its own; painting the controls into a shared image
    // would mark the frame layer too.
    auto content = frame.isValid() ? frame.createCopy()
                                   : juce::Image (juce::Image::ARGB, placement.width, placement.height, true,
                                                  juce::SoftwareImageType());
    // From here on `old` refers to the new record, so the comparison for the retained frame has to
    // stay above. Record and key together are what later paints compare against.
    entry.record = module;
    entry.key = key;
    cache.setImages (entry, content, frame);

    const bool smallInstrumentImage =
        instrument && r < 1.0f && placement.bytes() <= smallInstrumentImageBytes;
    // A partial render is for an entry that had no image. If a later paint needs pixels outside
    // the valid region, `wasValid` is true and the whole image is made, so scrolling a module into
    // view costs one partial and one full render instead of one for each step. Cached live parts
    // need the whole image, since changes may come anywhere in it.
    const auto region = ! wasValid && ! key.cachedLiveMode && ! smallInstrumentImage ? request.needed : whole;
    entry.validRegion = region;
    if (region != whole)
        ++counters.partialRenders;
    // The render below uses the current state, so changes reported earlier are already covered.
    entry.pendingLiveRegion = {};
    entry.displayIsClear = key.cachedLiveMode && isDisplayClear (module, key.patchedInputs);
    entry.liveAreas.clear();
    // Live areas and cached live parts exclude each other: an image that holds its live parts is
    // patched in place and needs nothing redrawn over it.
    if (key.hasLiveParts && ! key.cachedLiveMode)
        collectLiveAreas (entry, module, request.state);

    juce::Graphics target (content);
    if (region != whole)
    {
        // The clip reaches four pixels past the region recorded as valid, so the pixels around
        // that region's edge are painted as well.
        target.reduceClipRegion (region.expanded (neededRegionMargin));
        request.state.limit = moduleUnitsOf (module, placement.toCanvas (region.toFloat(), r));
    }
    target.addTransform (juce::AffineTransform::scale (r));
    request.state.frameAlreadyDrawn = frame.isValid();
    paintModuleContents (target, module, request.state, origin);
}
} // namespace

void addLiveArea (ModuleImageEntry& entry, juce::Rectangle<float> area)
{
    // An empty area would otherwise grow into one 6 units wide and high.
    if (area.isEmpty())
        return;
    // The area (12, 100, 47.5, 43) grows to (9, 97, 53.5, 49) and is then rounded outwards to (9,
    // 97, 54, 49).
    const auto grown = area.expanded (liveAreaMargin);
    entry.liveAreas.push_back (
        grown.withSize (std::max (grown.getWidth(), 0.0f), std::max (grown.getHeight(), 0.0f))
            .getSmallestIntegerContainer());
}

bool hasLiveParts (const ModuleRecord& module, const ModulePaintState& state, bool transportRunning)
{
    if (module.minimized || module.bypassed)
        return false;
    // These two kinds have live parts while a clocked step is shown, and the second also with a
    // cable in input 3 or 4 during live display. With `eqSliders` set they have none; if no case
    // applies, the general test at the end decides.
    if (module.kind == kind::stepSequencer || module.kind == kind::euclidean)
    {
        if (module.eqSliders)
            return false;
        if (clockedStepShown (module, *state.snapshot, transportRunning, state.patchedInputs) >= 0)
            return true;
        if (module.kind == kind::euclidean && state.liveDisplay
            && (state.isPatched (3) || state.isPatched (4)))
            return true;
    }
    // Meters, scopes and playheads of every other face move too; the rest of the face stays in the image.
    return state.hasLiveData (module);
}

// The budget is in bytes. It also limits single modules: one whose image alone would exceed it is
// drawn straight into the canvas.
ModuleDrawingPass::ModuleDrawingPass (int64_t budget)
    : cache (budget)
{
}

// Takes an area in module units and records it without drawing; the next `paintModule` that can
// use the image redraws it. False means that no image with cached live parts exists to take the
// change.
bool ModuleDrawingPass::markLiveChange (int32_t moduleId, juce::Rectangle<float> area)
{
    auto* entry = cache.find (moduleId);
    if (entry == nullptr || ! entry->key.cachedLiveMode || ! entry->content.isValid())
        return false;
    const auto grown = area.expanded (1.0f);
    // One rectangle collects all changes. Areas (0, 0, 10, 10) and (50, 0, 10, 10) merge into (-1,
    // -1, 62, 12), including the gap between them.
    entry->pendingLiveRegion =
        entry->pendingLiveRegion.isEmpty() ? grown : entry->pendingLiveRegion.getUnion (grown);
    return true;
}

namespace
{
/** The paint state of a module as the canvas shows it now, but for hover and selection. */
ModulePaintState paintStateFor (const ModuleRecord& module, const ModuleDrawingInputs& inputs)
{
    auto state = makeModulePaintState (module);
    state.zoom = inputs.zoom;
    state.labelStyle = inputs.labelStyle;
    state.liveDisplay = inputs.liveDisplay;
    state.parameterMode = inputs.parameterMode;
    // The canvas holds one such state at a time together with the id of its module, so every other
    // module gets -1.
    state.learningParameter = inputs.learningModule == module.id ? inputs.learningParameter : -1;
    state.flashedParameter = inputs.flashingValueModule == module.id ? inputs.flashingValueIndex : -1;
    state.curveBeingDrawn = inputs.drawnCurveModule != 0 && inputs.drawnCurveModule == module.id;
    state.pressedControl = inputs.activeControlModule == module.id ? inputs.pressedControl : -1;
    // An option counts as pressed only along with its control, so an option index left in the
    // inputs has no effect on other modules.
    state.pressedOption = state.pressedControl >= 0 ? inputs.pressedOption : -1;
    if (inputs.grabbedPuckModule == module.id)
        state.grabbedPuck = inputs.grabbedPuckValue;
    state.patchedInputs = inputs.patchedInputMask ? inputs.patchedInputMask (module.id) : 0u;
    state.transportRunning = inputs.transportRunning;
    state.resetLit = inputs.pressedRunModule == module.id;
    if (inputs.noteLearnModule == module.id)
    {
        state.learnParameter = inputs.noteLearnParameter;
        state.learnPressHeld = inputs.noteLearnHeld;
    }
    state.heldPads = inputs.heldPadMask ? inputs.heldPadMask (module.id) : 0u;
    if (inputs.drumPressModule == module.id)
        state.pressedPad = inputs.drumPressPad;
    state.drumPreviews = inputs.drumPreviews;
    if (inputs.snapshots != nullptr)
        state.snapshot = &findModuleDisplayBlock (*inputs.snapshots, module);
    state.snapshotNames = inputs.snapshotNames;
    state.externalModuleRegistered = isRegisteredExternalModule (module, inputs.externalModules);
    state.compensation = inputs.compensation;
    state.sampleRate = inputs.sampleRate;
    state.latencyCompensation = inputs.latencyCompensation;
    state.analysers = inputs.analysers;
    state.faceImage = inputs.faceImage ? inputs.faceImage (module.id) : nullptr;
    state.caches = inputs.caches;
    state.grains = inputs.grains;
    state.wavetables = inputs.wavetables;
    state.economy = inputs.economy;
    state.mpeOff = inputs.isMpeOff && inputs.isMpeOff (module);
    return state;
}

bool isSelected (const ModuleRecord& module, const ModuleDrawingInputs& inputs)
{
    return inputs.selection != nullptr && inputs.selection->count (module.id) != 0;
}

/** The module is drawn straight into the canvas, never through an image. */
bool isDrawnDirectly (const ModuleRecord& module, const ModuleDrawingInputs& inputs,
                      const ImagePlacement& placement, int64_t budget)
{
    // Hover and selection are left out of the images, and `renderKeyFor` sets no field for
    // flashes, held pads or pressed controls, so an image would not follow them. While one of
    // these applies, the module is drawn afresh on each paint.
    const auto id = module.id;
    const bool pointerOnIt = id == inputs.hoveredModule || id == inputs.activeControlModule
                             || id == inputs.hoverHighlightModule || id == inputs.flashingValueModule
                             || id == inputs.pressedRunModule || id == inputs.drumPressModule;
    return isDrawnDirectlyByKind (module.kind) || pointerOnIt || isSelected (module, inputs)
           || id == inputs.noteLearnModule || (inputs.heldPadMask && inputs.heldPadMask (id) != 0)
           || placement.bytes() > budget;
}

ModuleRenderKey renderKeyFor (const ModuleRecord& module, const ModulePaintState& state,
                              const ModuleDrawingInputs& inputs, float physical,
                              const ImagePlacement& placement)
{
    ModuleRenderKey key;
    key.patchedInputs = state.patchedInputs;
    key.modulationRings = modulationRingsMode (module, state, inputs);
    key.hasLiveParts = hasLiveParts (module, state, inputs.transportRunning);
    key.noteClass = noteClassOf (module, state);
    key.pictureState = pictureState (module, state);
    key.mpeOff = state.mpeOff;
    key.renderScale = std::min (physical, maximumRenderScale);
    // Decides where live parts go. At a physical scale of 0.75 any kind has them rendered into its
    // image, at 1.5 only test equipment does, and at 2.5 none: they are then redrawn over the
    // image. The uncapped scale is used here.
    key.cachedLiveMode = key.hasLiveParts && ! key.modulationRings
                         && (physical < 1.0f || (physical <= 2.0f && isTestEquipmentKind (module.kind)));
    key.sampleRate = inputs.sampleRate;
    // Relative to the module, so moving by whole pixels keeps the key. At `r` 2 without pan, x
    // 10.3 and x 11.3 both give -1.8, whereas x 10.4 gives -1.9 and needs a new image to be exact.
    key.originOffset = placement.origin - juce::Point<float> (module.x, module.y);
    key.parameterMode = inputs.parameterMode;
    key.learningParameter = state.learningParameter;
    return key;
}

/** What an image of `key` is rendered with: the live parts drawn over it are left out of it. */
ModulePaintState contentStateFor (const ModuleRecord& module, ModulePaintState state,
                                  const ModuleRenderKey& key)
{
    state.showModulation = ! key.modulationRings;
    state.drawSurfaceOverlay = ! hasLiveSurfaceOverlay (module);
    return state;
}

/** Where the entry's image lies now: its origin keeps its offset from the module. */
ImagePlacement placementOf (const ModuleImageEntry& entry, const ModuleRecord& module)
{
    // Uses the image's own size and the offset it was rendered with, so an outdated image still
    // follows its module when that moves.
    return { juce::Point<float> (module.x, module.y) + entry.key.originOffset, entry.content.getWidth(),
             entry.content.getHeight() };
}

/** The pixels of the entry's image that the clip needs (canvas units), one more on each side for the
    smoothing of a scaled image: a zoom in needs no more of an image drawn in part than it had. */
juce::Rectangle<int> neededOfImage (const ModuleImageEntry& entry, const ModuleRecord& module,
                                    juce::Rectangle<int> clipBounds)
{
    return placementOf (entry, module)
        .toImage (clipBounds.toFloat(), entry.key.renderScale)
        .getSmallestIntegerContainer()
        .expanded (1)
        .getIntersection (entry.content.getBounds());
}
} // namespace

void ModuleDrawingPass::paintModule (juce::Graphics& g, const ModuleRecord& module,
                                     const ModuleDrawingInputs& inputs)
{
    const auto* d = getModuleDescriptor (module);
    if (d == nullptr)
        return;
    const float s = moduleScaleForKind (module.kind);
    const auto size = getModuleSize (module);
    // Three screen pixels expressed in canvas units: at zoom 0.5 the margin is 6 units.
    const float margin = 3.0f / inputs.zoom;
    const Rect bounds (module.x - margin, module.y - margin,
                       std::max (0.0f, s * size.width + 4.0f + 2.0f * margin),
                       std::max (0.0f, s * size.height + 6.0f + 2.0f * margin));
    if (! g.clipRegionIntersects (bounds.getSmallestIntegerContainer()))
    {
        ++counters.culled;
        return;
    }
    const auto clipBounds = g.getClipBounds();

    auto state = paintStateFor (module, inputs);
    const auto moduleTransform = juce::AffineTransform::scale (s).translated (module.x, module.y);
    // Marks are painted last on both paths and are not part of any image. The lambda captures
    // `state` by reference, so the hover and selection set on the direct path reach it.
    const auto drawMarks = [&]
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (moduleTransform);
        paintModuleMarks (g, module, state, inputs.transportRunning);
    };

    const auto id = module.id;
    const float physical = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Kept for `refreshStaleImages`, which has no graphics context to ask. A physical scale of 3
    // at zoom 1.5 gives 2, from which a zoom of 0.75 is later taken as 1.5.
    if (inputs.zoom > 0.0f)
        deviceScale = physical / inputs.zoom;
    const float r = std::min (physical, maximumRenderScale);
    const auto placement = placeImage (module, inputs, r);
    if (isDrawnDirectly (module, inputs, placement, cache.getBudget()))
    {
        ++counters.direct;
        state.selected = isSelected (module, inputs);
        state.hovered = id == inputs.hoveredModule;
        if (state.hovered)
            state.hoverPoint = inputs.hoverPoint;
        paintModuleContents (g, module, state, { module.x, module.y });
        drawMarks();
        return;
    }

    const auto key = renderKeyFor (module, state, inputs, physical, placement);
    auto& entry = cache.findOrCreate (id);
    // Two levels of agreement: here the image has the right content, perhaps at another scale or
    // origin, while `sharp` also requires the full key to match. Only the first is needed to show
    // it for now.
    const bool showsTheSame =
        entry.content.isValid() && entry.key.showsTheSame (key) && drawsTheSame (entry.record, module);
    const bool sharp = showsTheSame && entry.key.matches (key);
    const juce::Rectangle<int> whole (placement.width, placement.height);
    const auto needed = placement.toImage (clipBounds.toFloat(), r)
                            .getSmallestIntegerContainer()
                            .expanded (neededRegionMargin)
                            .getIntersection (whole);

    const auto contentState = contentStateFor (module, state, key);
    // Leaves the overlay out as the image did; it is painted over the image further down and would
    // otherwise appear twice.
    auto pendingState = state;
    pendingState.drawSurfaceOverlay = contentState.drawSurfaceOverlay;
    if (sharp && entry.validRegion.contains (needed))
    {
        ++counters.hits;
        if (key.cachedLiveMode && ! entry.pendingLiveRegion.isEmpty()
            && redrawPendingLiveRegion (entry, module, pendingState, placement, r))
            ++counters.pendingRedraws;
    }
    else if (showsTheSame && ! sharp
             && entry.validRegion.contains (neededOfImage (entry, module, clipBounds)))
    {
        // Drawn at another scale or origin: shown scaled now, made sharp by `refreshStaleImages`. Live parts
        // that render into it go on doing so at its own scale.
        ++counters.staleDraws;
        stale.insert (id);
        if (entry.key.cachedLiveMode && ! entry.pendingLiveRegion.isEmpty()
            && redrawPendingLiveRegion (entry, module, pendingState, placementOf (entry, module),
                                        entry.key.renderScale))
            ++counters.pendingRedraws;
    }
    else
    {
        ++counters.renders;
        stale.erase (id);
        renderImage (cache, counters, entry, { module, contentState, key, placement, needed, inputs });
    }

    // The entry may hold an older image, so its own key and offset, not the new ones, place it and
    // decide about its live areas.
    auto& shown = *cache.find (id);
    if (! clipBounds.isEmpty())
    {
        g.setOpacity (1.0f);
        const auto toCanvas = juce::AffineTransform::scale (1.0f / shown.key.renderScale)
                                  .translated (placementOf (shown, module).origin);
        // A sharp image's origin is snapped to a device pixel.
        if (shown.key.matches (key))
            drawImageOnWholePixels (g, shown.content, toCanvas);
        else
        {
            // Shown only until its sharp image is made: the cheapest resampling does.
            juce::Graphics::ScopedSaveState saved (g);
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            g.drawImageTransformed (shown.content, toCanvas);
        }
    }
    if (shown.key.hasLiveParts && ! shown.key.cachedLiveMode && ! shown.liveAreas.empty())
    {
        // Drawn at the current scale, over a stale image too.
        juce::RectangleList<int> areas;
        // The list merges overlaps. Grown and rounded, the first two sequencer cells span x 9 to
        // 63 and 60 to 111, and the strip they share should be painted once.
        for (const auto& area : shown.liveAreas)
            areas.add (area);
        auto liveState = contentState;
        // This pass goes straight to the canvas, where the areas take the place of a limit and no
        // separate frame layer has been drawn. `areas` is a local, so the pointer is good for this
        // call only.
        liveState.limit.reset();
        liveState.frameAlreadyDrawn = false;
        liveState.clipAreas = &areas;
        ++counters.liveAreaRedraws;
        paintModuleContents (g, module, liveState, { module.x, module.y });
    }
    if (! contentState.drawSurfaceOverlay)
    {
        const auto surface = moduleSurfaceBounds (module);
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (moduleTransform);
        if (g.clipRegionIntersects (surface.getSmallestIntegerContainer()))
            faceOf (module.kind).paintLiveOverlay (g, module, state, surface);
    }
    // Supplies the modulation that `contentStateFor` kept out of the image.
    if (key.modulationRings && state.patchedInputs != 0 && ! module.minimized && ! module.bypassed)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (moduleTransform);
        paintLiveModulationRings (g, module, state);
    }
    drawMarks();
}

ImageRefresh ModuleDrawingPass::refreshStaleImages (const std::vector<ModuleRecord>& modules,
                                                    const ModuleDrawingInputs& inputs,
                                                    juce::Point<float> focus, const Clock& clock,
                                                    double budgetMs)
{
    ImageRefresh refresh;
    // Written as a negated comparison so that a NaN zoom is turned away as well as zero and
    // negative ones.
    if (! (inputs.zoom > 0.0f) || ! clock)
        return refresh;
    const float physical = deviceScale * inputs.zoom;
    const float r = std::min (physical, maximumRenderScale);
    const auto canvas = inputs.canvasBounds.toFloat();

    // Those drawn stale, and images kept at another scale of modules off the canvas.
    struct Candidate
    {
        const ModuleRecord* module;
        bool visible;
        float distance;
    };
    std::vector<Candidate> candidates;
    for (const auto& module : modules)
    {
        const auto* entry = cache.find (module.id);
        const bool drawnStale = stale.count (module.id) != 0;
        // Modules without an image are left to their next paint, and one that was not drawn stale
        // and already has the current scale needs nothing.
        if (entry == nullptr || ! entry->content.isValid() || (! drawnStale && entry->key.renderScale == r))
            continue;
        const auto screen = inputs.moduleScreenBounds ? inputs.moduleScreenBounds (module.id) : Rect();
        candidates.push_back (
            { &module, screen.intersects (canvas), screen.getCentre().getDistanceFrom (focus) });
    }
    // Visible modules come first, then those nearest to the focus, so a budget that runs out
    // leaves the least noticeable images undone.
    std::sort (candidates.begin(), candidates.end(),
               [] (const Candidate& a, const Candidate& b)
               { return a.visible != b.visible ? a.visible : a.distance < b.distance; });

    const double start = clock();
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        const auto& module = *candidates[i].module;
        // Removed before the checks below, so a module that no longer qualifies does not stay in
        // the set.
        stale.erase (module.id);
        auto& entry = *cache.find (module.id);
        const auto placement = placeImage (module, inputs, r);
        if (isDrawnDirectly (module, inputs, placement, cache.getBudget()))
            continue;
        const auto state = paintStateFor (module, inputs);
        const auto key = renderKeyFor (module, state, inputs, physical, placement);
        // Changed since it was drawn: the next paint renders it. Off the canvas, only room already free
        // is taken.
        if (! entry.key.showsTheSame (key) || ! drawsTheSame (entry.record, module) || entry.key.matches (key)
            || (! candidates[i].visible && ! cache.fits (placement.bytes() - entry.bytes())))
            continue;
        // Checked before each render and not during it, so the last one may overrun the budget.
        // With a budget of 0 nothing is rendered and `morePending` is set as soon as one image
        // needs work.
        if (clock() - start >= budgetMs)
        {
            // Still to do: those drawn stale wait in the set again, the others are found again.
            for (size_t j = i; j < candidates.size(); ++j)
                if (candidates[j].visible)
                    stale.insert (candidates[j].module->id);
            refresh.morePending = true;
            break;
        }
        ++counters.refreshRenders;
        const juce::Rectangle<int> whole (placement.width, placement.height);
        // Asks for the whole image, so that later scrolling finds every pixel valid.
        renderImage (cache, counters, entry,
                     { module, contentStateFor (module, state, key), key, placement, whole, inputs });
        // Only the cached image has changed at this point; the canvas shows it at the module's
        // next paint.
        refresh.rendered.push_back (module.id);
    }
    return refresh;
}
} // namespace nodewharf
