#pragma once

#include "canvas/display/DisplayUpdate.h"
#include "canvas/drawing/ModuleImageCache.h"
#include "canvas/drawing/ModuleMarks.h"
#include "catalogue/ExternalModuleTypes.h"
#include "faces/ModulePaintState.h"

#include <functional>
#include <set>

namespace nodewharf
{
/** What the canvas knows while it draws its modules, filled in once per paint. */
struct ModuleDrawingInputs
{
    float zoom = 1.0f;
    /** The pan in screen pixels. */
    float panX = 0.0f, panY = 0.0f;
    /** The canvas in screen pixels. */
    juce::Rectangle<int> canvasBounds;
    const std::set<int32_t>* selection = nullptr;
    int32_t hoveredModule = 0;
    /** The pointer in module units over the hovered module, (-1, -1) for none. */
    juce::Point<float> hoverPoint { -1.0f, -1.0f };
    /** The module with a control held down by the pointer, that control and the option of a choice pressed
        in it (-1 for none). */
    int32_t activeControlModule = 0;
    int pressedControl = -1;
    int pressedOption = -1;
    int32_t hoverHighlightModule = 0;
    int32_t flashingValueModule = 0;
    /** The flashed parameter of `flashingValueModule`. */
    int flashingValueIndex = -1;
    /** The Bounce Pad whose puck the pointer holds, at `grabbedPuckValue`. */
    int32_t grabbedPuckModule = 0;
    juce::Point<float> grabbedPuckValue;
    /** The Advanced LFO whose curve the pointer draws. */
    int32_t drawnCurveModule = 0;
    /** The module whose reset button flashes. */
    int32_t pressedRunModule = 0;
    /** The module armed for note learn, its armed step parameter and whether the arming press holds. */
    int32_t noteLearnModule = 0;
    int noteLearnParameter = -1;
    bool noteLearnHeld = false;
    /** The drum pad the pointer presses; 0 and -1 for none. */
    int32_t drumPressModule = 0;
    int drumPressPad = -1;
    /** The canvas's drum pictures. */
    DrumPreviews* drumPreviews = nullptr;
    /** Bit n set while pad or button n of the module is held; none holds no pad. */
    std::function<uint32_t (int32_t)> heldPadMask;
    /** 0 normal, 1 lock editing, 2 MIDI learn. */
    int parameterMode = 0;
    int32_t learningModule = 0;
    int learningParameter = -1;
    int labelStyle = labelStyle::descriptive;
    bool liveDisplay = false;
    bool transportRunning = true;
    double sampleRate = 0.0;
    /** The compensation status of the last display tick and the patch's compensation switch. */
    const CompensationStatus* compensation = nullptr;
    bool latencyCompensation = true;
    /** The front display buffer; none shows every module without live data. */
    const DisplaySnapshotBuffer* snapshots = nullptr;
    std::function<uint32_t (int32_t)> patchedInputMask;
    /** A lock flash is showing on the module. */
    std::function<bool (int32_t)> hasLockFlash;
    /** MPE is off for this instance and the MPE Controls module shows its Enable MPE button. */
    std::function<bool (const ModuleRecord&)> isMpeOff;
    /** The stored snapshots' names; none shows the default names. */
    const std::array<juce::String, snapshotSlotCount>* snapshotNames = nullptr;
    /** The external module types the document knows; none resolves no type. */
    const ExternalModuleRegistry* externalModules = nullptr;
    /** A module's rectangle on screen, empty when it is gone. */
    std::function<juce::Rectangle<float> (int32_t)> moduleScreenBounds;
    /** The spectrum analysers of the modules that show one. */
    FaceAnalysers* analysers = nullptr;
    /** The image a module's face keeps between paints; none draws faces through temporary ones. */
    std::function<CachedFaceImage*(int32_t)> faceImage;
    /** The faces' caches. */
    FaceCaches* caches = nullptr;
    /** The grains of the granular modules that show them. */
    FaceGrains* grains = nullptr;
    /** The wavetable pictures of the wavetable faces. */
    FaceWavetables* wavetables = nullptr;
    /** Render quality 0: the faces that have one draw their economy form. */
    bool economy = false;
};

/** What the drawing pass did since the counters were last reset. */
struct ModuleDrawingCounters
{
    /** Modules outside the clip: nothing drawn. */
    int culled = 0;
    int direct = 0;
    /** Cached modules blitted from an image that was up to date. */
    int hits = 0;
    /** Images (re-)rendered, and of them those rendered only in part. */
    int renders = 0;
    int partialRenders = 0;
    /** Live areas drawn over an image, and pending live regions rendered into one. */
    int liveAreaRedraws = 0;
    int pendingRedraws = 0;
    int evictions = 0;
    /** Images drawn scaled from another scale or origin, and images made sharp by `refreshStaleImages`. */
    int staleDraws = 0;
    int refreshRenders = 0;
};

/** What one slice of `refreshStaleImages` did. */
struct ImageRefresh
{
    /** The modules whose images it made sharp, to be repainted. */
    std::vector<int32_t> rendered;
    /** It ran out of time with images still to make. */
    bool morePending = false;
};

/** The canvas's module drawing: culls a module against the clip, draws it directly or through its cached
    image, keeps the images within their budget, redraws the live parts of a face and adds the marks that are
    always drawn directly. Message thread. */
class ModuleDrawingPass
{
public:
    explicit ModuleDrawingPass (int64_t budget = ModuleImageCache::moduleImageBudget);

    /** Milliseconds of a monotonic clock. */
    using Clock = std::function<double()>;

    /** One module, into `g` whose transform maps canvas units to the screen. An image drawn for another
        scale or origin (a zoom, a fractional pan) is drawn scaled to its place at once and marked stale. */
    void paintModule (juce::Graphics& g, const ModuleRecord& module, const ModuleDrawingInputs& inputs);

    /** One slice of making stale images sharp at the scale of the last paint and the view of `inputs`:
        those on the canvas first, nearest `focus` (screen pixels) first, then images at another scale of
        modules off the canvas that fit without evicting another. Renders while less than `budgetMs` of
        `clock` passed since the slice began, so a slice overruns by at most one module's render. */
    ImageRefresh refreshStaleImages (const std::vector<ModuleRecord>& modules,
                                     const ModuleDrawingInputs& inputs, juce::Point<float> focus,
                                     const Clock& clock, double budgetMs);

    /** Modules drawn from a stale image whose sharp image is still to be made. */
    bool hasStaleImages() const noexcept { return ! stale.empty(); }

    /** Records a changed live part (module units) of a module whose live parts render into its image;
        false when the module has no such image, so the change needs no pending region. */
    bool markLiveChange (int32_t moduleId, juce::Rectangle<float> area);

    /** Counts a module the canvas found outside the clip before asking the pass to draw it. */
    void countCulled() noexcept { ++counters.culled; }

    const ModuleImageCache& getCache() const noexcept { return cache; }
    void clearCache()
    {
        cache.clear();
        stale.clear();
    }
    const ModuleDrawingCounters& getCounters() const noexcept { return counters; }
    void resetCounters() { counters = {}; }

private:
    ModuleImageCache cache;
    ModuleDrawingCounters counters;
    std::set<int32_t> stale;
    /** Device pixels per screen pixel of the last paint. */
    float deviceScale = 1.0f;
};

/** Grows the module-unit rectangle by 3 on each side and adds its smallest integer container; empty
    rectangles are ignored. */
void addLiveArea (ModuleImageEntry& entry, juce::Rectangle<float> area);

/** Kind 10, 11 or any module showing live data, neither minimized nor bypassed: parts of its face move
    while the rest stays. */
bool hasLiveParts (const ModuleRecord& module, const ModulePaintState& state, bool transportRunning);

} // namespace nodewharf
