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
#include "editor/painting/SharedPainters.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/CvShaperGeometry.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SequencerAreas.h"
#include "faces/model/SocketLayout.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

constexpr float maximumRenderScale = 4.0f;
constexpr int imageMargin = 5;
constexpr int neededRegionMargin = 4;
/** Pixels around a changed live part that are redrawn with it: three cover a stroke's antialiased edge at full
    size; below one pixel per unit one does, and a wider ring would drag neighbouring controls into the redraw. */
int pendingRegionMargin (float renderScale)
{
    return renderScale < 1.0f ? 1 : 3;
}
constexpr float liveAreaMargin = 3.0f;
constexpr int64_t smallInstrumentImageBytes = 0x20000;
constexpr int patternSteps = 16;
/** The face body clips what it draws to its display less 2 units; its rounded fill covers that inset fully. */
constexpr float displayInset = 2.0f;
/** A changed region reaching this far outside the display still concerns only the display. */
constexpr float displayRegionSlack = 1.5f;
constexpr int stepSequencerCells = 32;
constexpr int digitalDelayPitchInput = 2, allPassSecondInput = 3;

/** The live part of a Bounce Pad, Tilt or Motion face is drawn over its image on every paint. */
bool hasLiveSurfaceOverlay (const ModuleRecord& module)
{
    return isKindOneOf (module.kind, { kind::tilt, kind::motion, kind::bouncePad }) && ! module.minimized
           && ! module.bypassed;
}

bool isRegisteredExternalModule (const ModuleRecord& module, const ExternalModuleRegistry* registry)
{
    return module.external != nullptr && registry != nullptr
           && resolveModuleType (*registry, module.external->typeId).matches (*module.external);
}

void paintCvShaperMarker (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    constexpr int shapedInput = 0;
    if (module.minimized || ! state.hasLiveData (module) || ! state.isPatched (shapedInput))
        return;
    const auto marker = getCvShaperMarkerBounds (module, *state.snapshot);
    if (! g.clipRegionIntersects (marker.getSmallestIntegerContainer()))
        return;
    const auto* d = getModuleDescriptor (module);
    g.setColour (juce::Colour (d != nullptr ? d->colour : 0xFF808080u).withAlpha ((juce::uint8) 0x4C));
    g.fillEllipse (marker);
    g.setColour (juce::Colours::white);
    g.fillEllipse (marker.withSizeKeepingCentre (marker.getWidth() * 0.375f, marker.getHeight() * 0.375f));
}

bool isDrawnDirectlyByKind (Kind k)
{
    return isKindOneOf (k, { kind::host, kind::externalModule, kind::snapshotSwitch });
}

/** Everything of a record that its picture shows. */
bool drawsTheSame (const ModuleRecord& a, const ModuleRecord& b)
{
    return a.instanceToken == b.instanceToken && a.customLabel == b.customLabel
           && a.padNotesLocked == b.padNotesLocked && a.notesFontSize == b.notesFontSize && a.notes == b.notes
           && a.eqSliders == b.eqSliders && a.minimized == b.minimized && a.extraInputs == b.extraInputs
           && a.visualizerGraphOnly == b.visualizerGraphOnly && a.snapshotSlotMask == b.snapshotSlotMask
           && a.snapshotSlotCount == b.snapshotSlotCount && a.stepRevision == b.stepRevision
           && getModuleSize (a).width == getModuleSize (b).width
           && getModuleSize (a).height == getModuleSize (b).height && a.locked == b.locked
           && a.midiCC == b.midiCC && moduleRecordsEqual (a, b);
}

Rect controlBoundsOf (const ModuleRecord& module, int parameter)
{
    return getControlBounds (module.kind, parameter, (int) std::lround (module.values[1]), module.buttons,
                             module.getInputCount());
}

Rect surfaceOf (const ModuleRecord& module)
{
    return getDisplayBounds (module.kind, getSocketLayout (module).channelCount, module.buttons);
}

/** The parameter a patched input drives on the face: the division after the sync switch while synced. */
int drivenParameter (const ModuleRecord& module, const PortSpec& port)
{
    const int target = port.modulatedParameter;
    const int sync = syncControlIndex (module.kind);
    if (target == 0 && sync >= 0 && module.values[(size_t) sync] > 0.5f)
        return sync + 1;
    return target;
}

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

int noteClassOf (const ModuleRecord& module, const ModulePaintState& state)
{
    if (module.kind != kind::randomNotes || module.minimized || ! state.hasLiveData (module)
        || state.snapshot->output <= 0.5f)
        return -1;
    return ((state.snapshot->note % 12) + 12) % 12;
}

bool reverbHold (const ModuleRecord& module, const ModulePaintState& state)
{
    constexpr int holdParameter = 7, holdInput = 3;
    if (module.kind != kind::hallReverb || module.minimized || module.bypassed)
        return false;
    return module.values[holdParameter] > 0.5f
           || (state.hasLiveData (module) && state.isPatched (holdInput)
               && state.snapshot->inputValues[holdInput] > 0.5f);
}

/** Where the image lies and how big it is. */
struct ImagePlacement
{
    juce::Point<float> origin;
    int width = 0, height = 0;

    int64_t bytes() const { return imageBytes (width, height); }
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

ImagePlacement placeImage (const ModuleRecord& module, const ModuleDrawingInputs& inputs, float r)
{
    const float s = moduleScaleForKind (module.kind);
    const auto size = getModuleSize (module);
    const float px = inputs.panX / inputs.zoom, py = inputs.panY / inputs.zoom;
    ImagePlacement placement;
    placement.origin = { std::floor ((px + module.x) * r) / r - px - 3.0f / r,
                         std::floor ((py + module.y) * r) / r - py - 3.0f / r };
    placement.width = (int) std::ceil ((s * size.width + 4.0f) * r) + imageMargin;
    placement.height = (int) std::ceil ((s * size.height + 6.0f) * r) + imageMargin;
    return placement;
}

Rect moduleUnitsOf (const ModuleRecord& module, Rect canvasArea)
{
    const float s = moduleScaleForKind (module.kind);
    return canvasArea.translated (-module.x, -module.y)
        .transformedBy (juce::AffineTransform::scale (1.0f / s));
}

juce::Rectangle<int> imageRegionOfModuleArea (const ModuleRecord& module, const ImagePlacement& placement,
                                              float r, Rect moduleArea)
{
    const float s = moduleScaleForKind (module.kind);
    const Rect canvasArea =
        moduleArea.transformedBy (juce::AffineTransform::scale (s)).translated (module.x, module.y);
    return placement.toImage (canvasArea, r).getSmallestIntegerContainer();
}

/** Nothing but the face body paints inside the module's display: no control reaches into it. A kind that
    comes to draw an element of its own inside its display must answer false here. */
bool isDisplayClear (const ModuleRecord& module, uint32_t patchedInputs)
{
    const auto inside = surfaceOf (module).reduced (displayInset);
    if (inside.isEmpty() || hasOwnFaceBody (module))
        return false;
    const auto* d = getModuleDescriptor (module);
    const int steps = (int) std::lround (module.values[1]);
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
    return juce::Rectangle<int>::leftTopRightBottom (
        (int) std::ceil (pixels.getX()), (int) std::ceil (pixels.getY()),
        (int) std::floor (pixels.getRight()), (int) std::floor (pixels.getBottom()));
}

void collectLiveAreas (ModuleImageEntry& entry, const ModuleRecord& module, const ModulePaintState& state)
{
    addLiveArea (entry, surfaceOf (module));
    if (module.kind == kind::stepSequencer)
        for (int i = 0; i < stepSequencerCells; ++i)
            addLiveArea (entry,
                         { 12.0f + 51.5f * (float) (i % 8), 100.0f + 48.0f * (float) (i / 8), 47.5f, 43.0f });
    if (module.kind == kind::euclidean)
        addLiveArea (entry, { 12.0f, 100.0f, 480.0f, 352.0f });

    const auto* d = getModuleDescriptor (module);
    const int steps = (int) std::lround (module.values[1]);
    for (size_t i = 0; d != nullptr && i < d->inputs.size() && i < 32; ++i)
    {
        const auto& port = d->inputs[i];
        if (! state.isPatched ((int) i) || port.modulatedParameter < 0)
            continue;
        addLiveArea (entry, getControlBoundsWithLabels (module.kind, port.modulatedParameter, steps,
                                                        module.buttons, module.getInputCount()));
        const int driven = drivenParameter (module, port);
        if (driven != port.modulatedParameter)
            addLiveArea (entry, controlBoundsOf (module, driven));
    }
}

/** Redraws into the image the live parts the timer reported; false when nothing needed drawing. */
bool redrawPendingLiveRegion (ModuleImageEntry& entry, const ModuleRecord& module,
                              const ModulePaintState& state, const ImagePlacement& placement, float r)
{
    const auto pending = entry.pendingLiveRegion;
    entry.pendingLiveRegion = {};
    const auto origin = juce::Point<float> (module.x - placement.origin.x, module.y - placement.origin.y);
    if (entry.displayIsClear && surfaceOf (module).expanded (displayRegionSlack).contains (pending))
    {
        // Only the display moved, and its opaque fill covers its inside: redraw just that.
        const auto interior = displayInterior (module, placement, r);
        if (interior.isEmpty())
            return false;
        juce::Graphics target (entry.content);
        target.reduceClipRegion (interior);
        target.addTransform (
            juce::AffineTransform::scale (r * moduleScaleForKind (module.kind)).translated (origin * r));
        paintModuleFaceBody (target, module, state, surfaceOf (module));
        return true;
    }

    const auto area = imageRegionOfModuleArea (module, placement, r, pending)
                          .expanded (pendingRegionMargin (r))
                          .getIntersection (entry.content.getBounds());
    if (area.isEmpty())
        return false;
    entry.content.clear (area);
    juce::Graphics target (entry.content);
    target.reduceClipRegion (area);
    if (entry.frameLayer.isValid())
        target.drawImageAt (entry.frameLayer, 0, 0);
    target.addTransform (juce::AffineTransform::scale (r));
    auto pendingState = state;
    pendingState.limit = moduleUnitsOf (module, placement.toCanvas (area.toFloat(), r)).expanded (2.0f);
    pendingState.frameAlreadyDrawn = entry.frameLayer.isValid();
    paintModuleContents (target, module, pendingState, origin);
    return true;
}

/** What a module's image is rendered from. */
struct RenderRequest
{
    const ModuleRecord& module;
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
    juce::Image retainedFrame;
    if (instrument && ! module.minimized && entry.frameLayer.isValid() && old.kind == module.kind
        && old.bypassed == module.bypassed && entry.key.renderScale == r
        && entry.key.originOffset == key.originOffset && entry.frameLayer.getWidth() == placement.width
        && entry.frameLayer.getHeight() == placement.height)
        retainedFrame = entry.frameLayer;
    const bool wasValid = entry.content.isValid();
    cache.releaseImages (entry);
    counters.evictions += cache.makeRoom (module.id, placement.bytes(),
                                          [&] (const ModuleImageEntry& other, int32_t otherId)
                                          {
                                              if (other.key.renderScale != r)
                                                  return true;
                                              const auto screen = inputs.moduleScreenBounds
                                                                      ? inputs.moduleScreenBounds (otherId)
                                                                      : Rect();
                                              return ! screen.intersects (inputs.canvasBounds.toFloat());
                                          });

    const auto origin = juce::Point<float> (module.x - placement.origin.x, module.y - placement.origin.y);
    juce::Image frame;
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
            paintModuleFrame (target, module, makeModulePaintState (module));
        }
    }
    auto content = frame.isValid() ? frame.createCopy()
                                   : juce::Image (juce::Image::ARGB, placement.width, placement.height, true,
                                                  juce::SoftwareImageType());
    entry.record = module;
    entry.key = key;
    cache.setImages (entry, content, frame);

    const bool smallInstrumentImage =
        instrument && r < 1.0f && placement.bytes() <= smallInstrumentImageBytes;
    const auto region = ! wasValid && ! key.cachedLiveMode && ! smallInstrumentImage ? request.needed : whole;
    entry.validRegion = region;
    if (region != whole)
        ++counters.partialRenders;
    entry.pendingLiveRegion = {};
    entry.displayIsClear = key.cachedLiveMode && isDisplayClear (module, key.patchedInputs);
    entry.liveAreas.clear();
    if (key.hasLiveParts && ! key.cachedLiveMode)
        collectLiveAreas (entry, module, request.state);

    juce::Graphics target (content);
    if (region != whole)
    {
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
    if (area.isEmpty())
        return;
    const auto grown = area.expanded (liveAreaMargin);
    entry.liveAreas.push_back (
        grown.withSize (std::max (grown.getWidth(), 0.0f), std::max (grown.getHeight(), 0.0f))
            .getSmallestIntegerContainer());
}

bool hasLiveParts (const ModuleRecord& module, const ModulePaintState& state, bool transportRunning)
{
    if (module.minimized || module.bypassed)
        return false;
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

void paintModuleMarks (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                       bool transportRunning)
{
    if (module.kind == kind::cvShaper)
        paintCvShaperMarker (g, module, state);
    if (module.kind != kind::patternBuilder || module.bypassed)
        return;
    const int step = clockedStepShown (module, *state.snapshot, transportRunning, state.patchedInputs);
    if (step < 0 || step >= patternSteps)
        return;
    const auto column = getPatternStepBounds (step);
    const Rect frame (column.getX(), column.getY() + 15.0f, column.getWidth(),
                      std::max (0.0f, column.getHeight() - 15.0f - 22.0f));
    if (! g.clipRegionIntersects (frame.getSmallestIntegerContainer()))
        return;
    const float s = moduleScaleForKind (module.kind);
    g.setColour (state.moduleColour.withAlpha ((juce::uint8) 0x24));
    g.fillRoundedRectangle (frame, 3.0f * s);
    g.setColour (state.moduleColour.withAlpha ((juce::uint8) 0xD1));
    g.drawRoundedRectangle (frame.reduced (0.5f * s), 3.0f * s, 1.0f * s);
}

void paintLiveModulationRings (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    const auto* d = getModuleDescriptor (module);
    if (d == nullptr)
        return;
    const bool live = state.hasLiveData (module);
    for (size_t i = 0; i < d->inputs.size() && i < 32 && (state.patchedInputs >> i) != 0; ++i)
    {
        const auto& port = d->inputs[i];
        if (! state.isPatched ((int) i) || port.modulatedParameter < 0)
            continue;
        const int k = drivenParameter (module, port);
        if ((size_t) k >= d->parameters.size())
            continue;
        const auto dial = getKnobDialBounds (getControlBounds (module.kind, k, 32, 4, 0));
        if (dial.isEmpty() || ! g.clipRegionIntersects (dial.getSmallestIntegerContainer()))
            continue;
        const auto& spec = d->parameters[(size_t) k];
        const float stored = spec.toSliderPosition (module.values[(size_t) k]);
        const float shown = live && i < state.snapshot->inputValues.size()
                                ? spec.toSliderPosition (state.snapshot->inputValues[i])
                                : stored;
        ui::drawModulationRing (g, dial.getCentre(), stored, shown);
    }
}

ModuleDrawingPass::ModuleDrawingPass (int64_t budget)
    : cache (budget)
{
}

bool ModuleDrawingPass::markLiveChange (int32_t moduleId, juce::Rectangle<float> area)
{
    auto* entry = cache.find (moduleId);
    if (entry == nullptr || ! entry->key.cachedLiveMode || ! entry->content.isValid())
        return false;
    const auto grown = area.expanded (1.0f);
    entry->pendingLiveRegion =
        entry->pendingLiveRegion.isEmpty() ? grown : entry->pendingLiveRegion.getUnion (grown);
    return true;
}

void ModuleDrawingPass::paintModule (juce::Graphics& g, const ModuleRecord& module,
                                     const ModuleDrawingInputs& inputs)
{
    const auto* d = getModuleDescriptor (module);
    if (d == nullptr)
        return;
    const float s = moduleScaleForKind (module.kind);
    const auto size = getModuleSize (module);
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

    auto state = makeModulePaintState (module);
    state.zoom = inputs.zoom;
    state.labelStyle = inputs.labelStyle;
    state.liveDisplay = inputs.liveDisplay;
    state.parameterMode = inputs.parameterMode;
    state.learningParameter = inputs.learningModule == module.id ? inputs.learningParameter : -1;
    state.flashedParameter = inputs.flashingValueModule == module.id ? inputs.flashingValueIndex : -1;
    if (inputs.grabbedPuckModule == module.id)
        state.grabbedPuck = inputs.grabbedPuckValue;
    state.patchedInputs = inputs.patchedInputMask ? inputs.patchedInputMask (module.id) : 0u;
    if (inputs.snapshots != nullptr)
        state.snapshot = &findModuleDisplayBlock (*inputs.snapshots, module);
    state.snapshotNames = inputs.snapshotNames;
    state.externalModuleRegistered = isRegisteredExternalModule (module, inputs.externalModules);
    state.compensation = inputs.compensation;
    state.sampleRate = inputs.sampleRate;
    state.latencyCompensation = inputs.latencyCompensation;
    const auto moduleTransform = juce::AffineTransform::scale (s).translated (module.x, module.y);
    const auto drawMarks = [&]
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (moduleTransform);
        paintModuleMarks (g, module, state, inputs.transportRunning);
    };

    const bool selected = inputs.selection != nullptr && inputs.selection->count (module.id) != 0;
    const auto id = module.id;
    const bool pointerOnIt = id == inputs.hoveredModule || id == inputs.activeControlModule
                             || id == inputs.hoverHighlightModule || id == inputs.flashingValueModule
                             || id == inputs.pressedRunModule;
    const float physical = g.getInternalContext().getPhysicalPixelScaleFactor();
    const float r = std::min (physical, maximumRenderScale);
    const auto placement = placeImage (module, inputs, r);
    if (isDrawnDirectlyByKind (module.kind) || pointerOnIt || selected || id == inputs.noteLearnModule
        || placement.bytes() > cache.getBudget())
    {
        ++counters.direct;
        state.selected = selected;
        state.hovered = id == inputs.hoveredModule;
        if (state.hovered)
            state.hoverPoint = inputs.hoverPoint;
        paintModuleContents (g, module, state, { module.x, module.y });
        drawMarks();
        return;
    }

    const bool instrument = isTestEquipmentKind (module.kind);
    ModuleRenderKey key;
    key.patchedInputs = state.patchedInputs;
    key.modulationRings = modulationRingsMode (module, state, inputs);
    key.hasLiveParts = hasLiveParts (module, state, inputs.transportRunning);
    key.noteClass = noteClassOf (module, state);
    key.reverbHold = reverbHold (module, state);
    key.mpeOff = module.kind == kind::mpeControls && inputs.isMpeOff && inputs.isMpeOff (module);
    key.renderScale = r;
    key.cachedLiveMode =
        key.hasLiveParts && ! key.modulationRings && (physical < 1.0f || (physical <= 2.0f && instrument));
    key.sampleRate = inputs.sampleRate;
    key.originOffset = placement.origin - juce::Point<float> (module.x, module.y);
    key.parameterMode = inputs.parameterMode;
    key.learningParameter = state.learningParameter;

    auto& entry = cache.findOrCreate (id);
    const bool valid =
        entry.content.isValid() && entry.key.matches (key) && drawsTheSame (entry.record, module);
    const juce::Rectangle<int> whole (placement.width, placement.height);
    const auto needed = placement.toImage (clipBounds.toFloat(), r)
                            .getSmallestIntegerContainer()
                            .expanded (neededRegionMargin)
                            .getIntersection (whole);

    auto contentState = state;
    contentState.showModulation = ! key.modulationRings;
    const bool overlayLive = hasLiveSurfaceOverlay (module);
    contentState.drawSurfaceOverlay = ! overlayLive;

    auto pendingState = state;
    pendingState.drawSurfaceOverlay = ! overlayLive;
    if (valid && entry.validRegion.contains (needed))
    {
        ++counters.hits;
        if (key.cachedLiveMode && ! entry.pendingLiveRegion.isEmpty()
            && redrawPendingLiveRegion (entry, module, pendingState, placement, r))
            ++counters.pendingRedraws;
    }
    else
    {
        ++counters.renders;
        renderImage (cache, counters, entry, { module, contentState, key, placement, needed, inputs });
    }

    auto& shown = *cache.find (id);
    if (! clipBounds.isEmpty())
    {
        g.setOpacity (1.0f);
        // The origin is snapped to a device pixel.
        drawImageOnWholePixels (g, shown.content,
                                juce::AffineTransform::scale (1.0f / r).translated (placement.origin));
    }
    if (key.hasLiveParts && ! key.cachedLiveMode && ! shown.liveAreas.empty())
    {
        juce::RectangleList<int> areas;
        for (const auto& area : shown.liveAreas)
            areas.add (area);
        auto liveState = contentState;
        liveState.limit.reset();
        liveState.frameAlreadyDrawn = false;
        liveState.clipAreas = &areas;
        // The overlay follows over everything.
        liveState.drawSurfaceOverlay = ! overlayLive;
        ++counters.liveAreaRedraws;
        paintModuleContents (g, module, liveState, { module.x, module.y });
    }
    if (overlayLive)
    {
        const auto surface = moduleSurfaceBounds (module);
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (moduleTransform);
        if (g.clipRegionIntersects (surface.getSmallestIntegerContainer()))
            paintLiveSurfaceOverlay (g, module, state, surface);
    }
    if (key.modulationRings && state.patchedInputs != 0 && ! module.minimized && ! module.bypassed)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (moduleTransform);
        paintLiveModulationRings (g, module, state);
    }
    drawMarks();
}
} // namespace nodewharf
