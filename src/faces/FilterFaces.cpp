/*
 * Builds the faces of the filter kinds and supplies the callbacks they hold: layout functions,
 * painters and repaint rules. On a paint, a callback gathers the values as set, replaces them with
 * the engine's values where the module has live data, and passes them to a drawing function with
 * the module's cache and spectrum analyser. On a tick, the matching repaint rule compares the
 * previous and current snapshots and adds the areas whose picture would differ. Painter and rule
 * form a pair: a rule must watch each snapshot value its painter reads, or the display goes stale.
 */
#include "faces/FilterFaces.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "dsp/KindConversions.h"
#include "faces/CassettePicture.h"
#include "faces/EqDisplays.h"
#include "faces/FaceAnalysers.h"
#include "faces/FaceCaches.h"
#include "faces/FaceContext.h"
#include "faces/FaceRepaint.h"
#include "faces/FilterResponsePainters.h"
#include "faces/GraphicEqFace.h"
#include "faces/LimiterDisplay.h"
#include "faces/ModulePaintState.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/ParametricEqHandles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

/** The Limiter's display spans the panel between its margins above the knob row. */
constexpr float limiterDisplayTop = 44.0f, limiterDisplayHeight = 136.0f, limiterDisplayMargin = 12.0f;
/** The Cassette's tape choice is a row under its display. */
constexpr float cassetteDisplayHeight = 232.0f, tapeRowGap = 7.0f, tapeRowHeight = 30.0f;

// Only the width is taken from the standard display; the position and height are the Limiter's
// own, so the display runs from 44 down to 44 + 136 = 180.
Rect limiterDisplay (Kind k, int, int)
{
    const auto width = getStandardDisplayBounds (k, limiterDisplayHeight).getWidth();
    return { limiterDisplayMargin, limiterDisplayTop, width, limiterDisplayHeight };
}

Rect cassetteDisplay (Kind k, int, int)
{
    return getStandardDisplayBounds (k, cassetteDisplayHeight);
}

// Places the control of parameter n. It fills out for each n and so returns true throughout; the
// tape choice becomes a row under the display, and the rest become knobs along the panel's bottom.
bool cassetteControlBounds (Kind k, int n, int, Rect& out)
{
    using namespace cassetteModule;
    // Takes the column from the knob grid and moves the cell down to the bottom of the panel.
    const auto floorCell = [k] (int cell) { return placeCellAtPanelBottom (k, getKnobCellBounds (k, cell)); };
    const auto display = getDisplayBounds (k);
    // The row starts 7 under the display and is 30 high. Wobble takes cell 0 and its rate cell 1
    // whatever their parameter numbers are; each other parameter uses its own number as the cell,
    // so those numbers must not collide with 0 or 1.
    out = n == tape
              ? Rect (display.getX(), display.getBottom() + tapeRowGap, display.getWidth(), tapeRowHeight)
          : n == wobbleRate ? floorCell (1)
          : n == wobble     ? floorCell (0)
                            : floorCell (n);
    return true;
}

int cassetteInputSlot (int port)
{
    // The sockets keep their stored order; the panel shows them in the order of the knobs.
    constexpr std::array<int, 7> slots { 0, 1, 2, 6, 5, 4, 3 };
    // Ports 0 to 2 stay in place and 3 to 6 are mirrored: port 3 goes to slot 6, port 4 to slot 5.
    // The table is its own inverse, so it also turns a slot back into its port. Ports from 7 up
    // keep their number.
    return port < (int) slots.size() ? slots[(size_t) port] : port;
}

/** The rate the responses are drawn at while the engine reports none. */
constexpr double fallbackRate = 44100.0;
/** The Drops VCF's graph and the resonant plots keep a label strip of 14 under them. */
constexpr float plotLabelStrip = 14.0f;

double displayRate (const FaceContext& face)
{
    // A rate of zero, below zero, infinite or NaN gives 44100, so the curves can be drawn before
    // the engine has reported one.
    return std::isfinite (face.sampleRate) && face.sampleRate > 0.0 ? face.sampleRate : fallbackRate;
}

juce::Colour accentOf (Kind k)
{
    // The descriptor is dereferenced without a test, so k must be a kind from the catalogue.
    return juce::Colour (findModuleDescriptor (k)->colour);
}

/** The response display: the response graph with the label strip under it. */
Rect responseDisplay (Kind k)
{
    // A negative trim makes the rectangle 14 taller. The Drops painter takes the same 14 off
    // again, so its graph ends up exactly on the response bounds.
    return getFilterResponseBounds (k).withTrimmedBottom (-plotLabelStrip);
}

// Copies the first n stored values; the record must hold at least that many.
template <size_t n>
std::array<float, n> firstValues (const ModuleRecord& module)
{
    std::array<float, n> v {};
    std::copy_n (module.values.begin(), n, v.begin());
    return v;
}

/** The six values the engine reports for a filter while it plays; none when it reports none. */
template <typename Values>
bool liveFilterValues (const FaceContext& face, Values& out)
{
    // A first value of zero, below zero or NaN counts as no report. Then out is left untouched, so
    // callers fill it with the set values first and may ignore the result.
    if (! face.hasLiveData() || ! (face.snapshot.filterValues[0] > 0.0f))
        return false;
    std::copy_n (face.snapshot.filterValues.begin(), out.size(), out.begin());
    return true;
}

SpectrumAnalyser* analyserOf (const FaceContext& face)
{
    // Null is a normal result here: the response painters then leave out the spectrum and draw the
    // rest.
    return face.analysers != nullptr ? face.analysers->analyserOf (face.module.id) : nullptr;
}

AnalyserSet* analyserSetOf (const ModuleRecord& module, const ModulePaintState& state)
{
    return state.analysers != nullptr ? state.analysers->setOf (module.id) : nullptr;
}

// Starts from the set parameters and overrides cutoff and resonance alone, so mode and everything
// else stay as set. Without live data the result equals the set parameters, and the painter then
// draws no second curve.
FilterDisplayParams liveParams (const FaceContext& face, const FilterDisplayParams& set)
{
    auto live = set;
    if (! face.hasLiveData())
        return live;
    const auto& s = face.snapshot;
    if (face.module.kind == kind::filter && s.auxValue > 0.0f)
    {
        // The cutoff follows the engine whenever it reports one above zero, but the resonance only
        // while its input has a cable. addMultimodeRegions repeats that condition for repainting,
        // so the two must change together.
        live.cutoff = s.auxValue;
        if (face.isPatched (multimodeFilterModule::res))
            live.resonance = s.stepValues[multimodeFilterModule::resonanceShown];
    }
    else if (face.module.kind == kind::ironFilter && s.inputValues[ironFilterModule::cutoffReadout] > 0.0f)
    {
        live.cutoff = s.inputValues[ironFilterModule::cutoffReadout];
        live.resonance = s.inputValues[ironFilterModule::resonanceReadout];
    }
    return live;
}

/** The face's cache of type `Cache` that the canvas keeps for the module; none without the canvas's. */
template <typename Cache>
Cache* cacheOf (const FaceContext& face)
{
    // With a null result the painters build their curves in a local object and lose them after the
    // paint: correct, but computed anew each time.
    return face.caches != nullptr ? &face.caches->of<Cache> (face.module.id) : nullptr;
}

void paintModeResponseFace (juce::Graphics& g, const FaceContext& face)
{
    const auto k = face.module.kind;
    const auto set = getFilterDisplayParams (face.module);
    paintFilterResponseDisplay (g, getDisplayBounds (k), getFilterResponseBounds (k), set,
                                liveParams (face, set), displayRate (face), analyserOf (face),
                                cacheOf<FilterResponseCaches> (face));
}

void paintDropsFace (juce::Graphics& g, const FaceContext& face)
{
    auto values = firstValues<6> (face.module);
    // The result is ignored on purpose: without a report the values as set remain in place.
    liveFilterValues (face, values);
    paintDropsFilterFace (g, cacheOf<DropsFilterFaceCache> (face), responseDisplay (kind::wakeFilter), values,
                          displayRate (face), analyserOf (face));
}

void paintResonantFace (juce::Graphics& g, const FaceContext& face)
{
    const auto k = face.module.kind;
    ResonantFilterValues values {};
    const auto& d = findModuleDescriptor (k)->parameters;
    // Kinds differ in their number of parameters, so the copy stops at the shorter of the two
    // lists and the remaining values stay zero.
    std::copy_n (face.module.values.begin(), std::min (d.size(), values.size()), values.begin());
    liveFilterValues (face, values);
    // The ladder filter draws on the response graph with its label strip; the quad peak filter and
    // the comb resonator use the whole display less 7 at each side and 6 at top and bottom.
    paintResonantFilterFace (
        g, k == kind::ladderFilter ? responseDisplay (k) : getDisplayBounds (k).reduced (7.0f, 6.0f), k,
        values, displayRate (face), accentOf (k), cacheOf<FilterFaceCache> (face), analyserOf (face));
}

/** The display repaints while the values its curve is drawn from move. */
bool addFilterValueRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                            const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    // While nothing plays, differences in the snapshot values are ignored, because the painter
    // shows the set values then. The true returned below does not mean that an area was added.
    if (liveStateChanged (prev, cur, c) || (c.live && prev.filterValues != cur.filterValues))
        out.add (getDisplayBounds (m.kind));
    return true;
}

bool addMultimodeRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                          const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    using namespace multimodeFilterModule;
    // Watches the same values that liveParams reads for this kind, so a moving resonance without a
    // cable causes no repaint.
    if (liveStateChanged (prev, cur, c) || (c.live && prev.auxValue != cur.auxValue)
        || (c.isPatched (res) && liveInputChanged (prev, cur, c, resonanceShown)))
        out.add (getDisplayBounds (m.kind));
    return true;
}

bool addIronRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                     const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    // Both readouts are compared exactly, so the smallest move of either repaints the whole
    // display.
    if (liveStateChanged (prev, cur, c)
        || (c.live
            && (prev.inputValues[ironFilterModule::cutoffReadout]
                    != cur.inputValues[ironFilterModule::cutoffReadout]
                || prev.inputValues[ironFilterModule::resonanceReadout]
                       != cur.inputValues[ironFilterModule::resonanceReadout])))
        out.add (getDisplayBounds (m.kind));
    return true;
}

/** The bands as the engine applies them while it plays, else as set; a switched-off band is flat. */
std::array<float, 12> parametricEqBands (const ModuleRecord& module, const ModulePaintState& state)
{
    using namespace parametricEqModule;
    std::array<float, 12> p {};
    const bool live = state.hasLiveData (module);
    for (int b = 0; b < bandCount; ++b)
        for (int v = 0; v < valuesPerBand; ++v)
        {
            const auto n = (size_t) bandParam (b, v);
            // The same index addresses the stored values and the result, so the band parameters
            // must be numbered within 0 to 11. The live value sits at the index of the band's CV
            // input instead.
            p[n] = live ? state.snapshot->stepValues[(size_t) bandCv (b, v)] : module.values[n];
        }
    for (int b = 0; b < bandCount; ++b)
        if (module.values[(size_t) bypassParam (b)] >= 0.5f)
            p[(size_t) bandParam (b, bandGain)] = 0.0f;
    return p;
}

void paintParametricEqElements (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    // Leaves before any curve is computed when the display lies outside the area being painted.
    if (! isAreaVisible (g, state, getDisplayBounds (kind::parametricEq)))
        return;
    // Stands in for the cached response when there are no caches; it lives for this one paint
    // only.
    ParametricEqResponse temporary;
    auto& response = state.caches != nullptr ? state.caches->of<ParametricEqResponse> (module.id) : temporary;
    // A negative x means that no pointer is over the module, and -1 that no handle is highlighted.
    const int hovered =
        state.hoverPoint.x >= 0.0f ? hitTestParametricEqHandle (module, state.hoverPoint) : -1;
    paintParametricEqFace (response, g, module, parametricEqBands (module, state), state.sampleRate, hovered,
                           analyserSetOf (module, state));
}

bool addParametricEqRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                             const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    using namespace parametricEqModule;
    // Compares the step values from the first band CV up to the last input in one run. This relies
    // on the band CVs being numbered without gaps at the end of the inputs; an input added among
    // them would be watched too.
    const auto first = prev.stepValues.begin() + bandCv (0, 0), last = prev.stepValues.begin() + inputCount;
    if (liveStateChanged (prev, cur, c)
        || (c.live && ! std::equal (first, last, cur.stepValues.begin() + bandCv (0, 0))))
        out.add (getDisplayBounds (m.kind));
    return true;
}

void paintGraphicEqElements (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    if (! isAreaVisible (g, state, getDisplayBounds (kind::graphicEq)))
        return;
    GraphicEqDisplay temporary;
    auto& display = state.caches != nullptr ? state.caches->of<GraphicEqDisplay> (module.id) : temporary;
    // The comparison is false for zero, negative and NaN rates alike, and all of these fall back
    // to 44100.
    const double rate = state.sampleRate > 0.0 ? state.sampleRate : fallbackRate;
    display.paint (g, module, rate, graphicEqHoveredParameter (module, state.hoverPoint), state.hoverPoint,
                   analyserSetOf (module, state));
}

void paintBrevoElements (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    using namespace brevoModule;
    if (! isAreaVisible (g, state, getDisplayBounds (kind::brevo)))
        return;
    TiltEqDisplay temporaryDisplay;
    TiltEqCurve temporaryCurve;
    // The display object is requested without a module id, while the curve is kept under the
    // module's own, so what belongs to one module has to stay in the curve.
    auto& display = state.caches != nullptr ? state.caches->tiltEqDisplay() : temporaryDisplay;
    auto& curve = state.caches != nullptr ? state.caches->of<TiltEqCurve> (module.id) : temporaryCurve;
    const bool live = state.hasLiveData (module);
    // During play the tilt and cutoff come from the step values that addBrevoRegions watches;
    // otherwise they are the stored parameters.
    const float tiltDb = live ? state.snapshot->stepValues[tiltShown] : module.values[tilt];
    const float cutoff = live ? state.snapshot->stepValues[cutoffShown] : module.values[pivot];
    display.paint (g, curve, cutoff, tiltDb, juce::roundToInt (module.values[shelfType]), state.sampleRate,
                   module.bypassed, analyserSetOf (module, state));
}

bool addBrevoRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                      const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    using namespace brevoModule;
    // Each of the two calls also tests the live state, so starting or stopping repaints the
    // display even if neither value moved.
    if (liveInputChanged (prev, cur, c, tiltShown) || liveInputChanged (prev, cur, c, cutoffShown))
        out.add (getDisplayBounds (m.kind));
    return true;
}

void paintLimiterBody (juce::Graphics& g, const FaceContext& face)
{
    // Live data alone is not enough here: the snapshot must also carry this module's id, so
    // histories of another module are never drawn as its own.
    const bool live = face.hasLiveData() && face.snapshot.moduleId == face.module.id;
    paintLimiterFace (g, getDisplayBounds (kind::limiter).reduced (7.0f, 6.0f),
                      face.module.values[limiterModule::ceiling], face.snapshot, live);
}

bool addLimiterRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                        const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    // The ceiling is absent from this test because the painter takes it from the stored value and
    // not from the snapshot.
    if (liveStateChanged (prev, cur, c)
        || (c.live
            && (prev.historyA != cur.historyA || prev.historyB != cur.historyB
                || prev.meterValue != cur.meterValue)))
        out.add (getDisplayBounds (m.kind));
    return true;
}

/** The picture keeps a margin inside the display. */
Rect cassettePictureArea()
{
    return getDisplayBounds (kind::cassette).reduced (12.0f, 7.0f);
}

float cassettePosition (const ModuleDisplaySnapshot& s, bool live)
{
    // Painter and repaint rule both go through this function. Stopping therefore shows up as a
    // jump to the rest position, and the rule needs no separate test of the live state.
    return live && s.moduleId != 0 ? s.position : cassetteRestPosition;
}

void paintCassetteBody (juce::Graphics& g, const FaceContext& face)
{
    paintCassetteFace (g, cassettePictureArea(), cassetteTapeType (face.module.values[cassetteModule::tape]),
                       cassettePosition (face.snapshot, face.hasLiveData()),
                       face.caches != nullptr ? &face.caches->cassettePictures() : nullptr);
}

bool addCassetteRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                         const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    const float before = cassettePosition (prev, c.wasLive), now = cassettePosition (cur, c.live);
    // Equal positions give an equal picture, so a halted tape adds no area at all.
    if (before == now)
        return true;
    const int tape = cassetteTapeType (m.values[cassetteModule::tape]);
    // The packs change size only at a step of the picture; the hubs turn with every move.
    if (cassettePositionKey (before) != cassettePositionKey (now))
        out.add (getCassetteWindowBounds (cassettePictureArea(), tape));
    // The hubs are added on every move, even when the window is already listed. Together with the
    // window they must fit the 12 places of RepaintRegions, which drops any beyond that.
    for (const auto& hub : getCassetteReelBounds (cassettePictureArea(), tape))
        out.add (hub);
    return true;
}

/** A face whose graph is drawn among its elements, over the whole display. */
KindFace graphFace (decltype (KindFace::paintElements) paint, decltype (KindFace::addRepaintRegions) rule)
{
    // All other fields keep their defaults. With ownsBody set, the graph comes from paintElements,
    // and paintBody is not assigned.
    KindFace face;
    face.ownsBody = true;
    face.paintElements = paint;
    face.addRepaintRegions = rule;
    return face;
}
} // namespace

// The extern declarations in the header give these constants external linkage; a const object at
// namespace scope would otherwise be visible in this source alone.
const KindFace filterFaces::filter = faceWithBody (paintModeResponseFace, addMultimodeRegions);
// Quad peak, comb and ladder share painter and rule; paintResonantFace tells them apart by the
// module's kind.
const KindFace filterFaces::quadPeakFilter = faceWithBody (paintResonantFace, addFilterValueRegions);
const KindFace filterFaces::combResonator = faceWithBody (paintResonantFace, addFilterValueRegions);
const KindFace filterFaces::ironFilter = faceWithBody (paintModeResponseFace, addIronRegions);
const KindFace filterFaces::ladderFilter = faceWithBody (paintResonantFace, addFilterValueRegions);
const KindFace filterFaces::wakeFilter = faceWithBody (paintDropsFace, addFilterValueRegions);

const KindFace filterFaces::brevo = graphFace (paintBrevoElements, addBrevoRegions);

// The painter reads no snapshot value, so there is nothing for a rule to compare.
const KindFace filterFaces::graphicEq = graphFace (paintGraphicEqElements, addNoRepaintRegions);

const KindFace filterFaces::parametricEq = graphFace (paintParametricEqElements, addParametricEqRegions);

const KindFace filterFaces::limiter = []
{
    KindFace face;
    face.knobColumns = 3;
    face.display = limiterDisplay;
    face.paintBody = paintLimiterBody;
    face.addRepaintRegions = addLimiterRegions;
    return face;
}();

const KindFace filterFaces::cassette = []
{
    KindFace face;
    // The five columns set the cells that cassetteControlBounds then moves to the bottom of the
    // panel.
    face.knobColumns = 5;
    face.display = cassetteDisplay;
    face.controlBounds = cassetteControlBounds;
    face.inputSlot = cassetteInputSlot;
    face.paintBody = paintCassetteBody;
    face.addRepaintRegions = addCassetteRegions;
    face.captionArrow = true;
    return face;
}();
} // namespace nodewharf
