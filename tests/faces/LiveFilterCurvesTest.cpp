/*
 * Checks that filter faces draw their curves, dots and markers at the frequency in use, not just
 * at the knob's setting. Each test plays a filter with a constant control signal, keeps the
 * display block it publishes, paints the face into a recorder and compares the x of a drawn mark
 * with the expected frequency on the same plot. The expected value comes from the cutoff
 * conversion functions or from a simple octave. Where a test also paints without live data, the
 * mark must return to the knob.
 */
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "engine/midi/ParameterConversions.h"
#include "faces/FaceContext.h"
#include "faces/FaceDispatch.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/FilterResponse.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/ResonantFilterModel.h"
#include "faces/support/PlayedSnapshot.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

// Used for painting the face and for computing the expected cutoffs, so both sides agree on any
// limit that depends on the sample rate.
constexpr double rate = 48000.0;
/** How far a drawn mark may sit from where its frequency lies. */
constexpr float pixelTolerance = 2.0f;
const juce::Colour quadLeftSide { 0xFF87DDD7 }, dropsMarker { 0x5283CFC8 }, handleColour { 0xFF72D2F0 };

/** A filter of kind `k` at `cutoff` with a steady `cv` on input `cvInput`, played until its display block
    holds what it applies. */
struct ModulatedFilter
{
    ModulatedFilter (Kind k, int cvInput, float cutoff, float cv)
        : rig (k, 200.0f, 0.2f)
    {
        // Relies on parameter 0 being the cutoff or main frequency, which must hold for every kind
        // passed in.
        rig.param (0) = cutoff;
        // The control signal comes from a constant module patched into the filter, so it reaches
        // the filter through the patch like any other cable.
        rig.patch.connect (rig.addConstant (cv), signalMathModule::out, rig.effect, cvInput);
    }

    /** The face painted from the played block (`live`) or from the values alone. */
    std::unique_ptr<Recorder> paint (bool live)
    {
        // The block is captured on the first paint, live or not, and reused afterwards. Parameters
        // and the bypass must be set before that; later changes reach the painted values but not
        // the block.
        if (! block.has_value())
            block = test::playedSnapshot (rig);
        // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that
        // returns a value. If no block came, the empty snapshot below keeps the painting going.
        EXPECT_TRUE (block.has_value());
        auto recorder = std::make_unique<Recorder> (1400, 1000);
        juce::Graphics g (*recorder);
        const auto& module = rig.patch.module (rig.effect);
        FaceContext face { module, block.value_or (emptyModuleDisplaySnapshot()), live, -1.0f, 1.0f, 0 };
        face.sampleRate = rate;
        EXPECT_TRUE (paintFaceBody (g, face));
        return recorder;
    }

    test::EffectRig rig;
    std::optional<ModuleDisplaySnapshot> block;
};

/** The x of the highest point of the widest fill in `colour`: the resonant peak of a drawn curve. */
float peakX (const Recorder& r, juce::Colour colour)
{
    // Other fills may share the colour, so the widest one is taken to be the curve.
    const Recorder::Entry* widest = nullptr;
    for (const auto* fill : r.fillsOfColour (colour))
        if (widest == nullptr || fill->bounds.getWidth() > widest->bounds.getWidth())
            widest = fill;
    if (widest == nullptr)
        return NAN;
    // Screen y grows downwards, so the highest point has the smallest y. The start value lies
    // below anything drawn.
    float bestY = 1.0e9f, bestX = NAN;
    // A closePath element carries no point of its own, so its coordinates must not be read.
    for (juce::Path::Iterator it (widest->path); it.next();)
        if (it.elementType != juce::Path::Iterator::closePath && it.y1 < bestY)
        {
            bestY = it.y1;
            bestX = it.x1;
        }
    return bestX;
}

/** The centres of the square fills of side `side` in the colour's hue (any alpha), left to right. */
std::vector<float> dotCentres (const Recorder& r, juce::Colour colour, float side)
{
    // The alpha is replaced by full opacity before comparing, so `colour` itself must be opaque or
    // nothing matches.
    std::vector<float> xs;
    for (const auto& e : r.entries())
        if (e.kind == Recorder::Kind::fill && e.colour.withAlpha (1.0f) == colour
            && std::abs (e.bounds.getWidth() - side) < 0.1f && std::abs (e.bounds.getHeight() - side) < 0.1f)
            xs.push_back (e.bounds.getCentreX());
    // Sorted by position because the painting order need not follow frequency; callers index the
    // result from the lowest frequency up.
    std::sort (xs.begin(), xs.end());
    return xs;
}

TEST (LiveFilterCurves, TheLadderCurvePeaksAtTheModulatedCutoff)
{
    using namespace ladderFilterModule;
    ModulatedFilter filter (kind::ladderFilter, freq, 500.0f, 0.5f);
    // Strong resonance gives the curve a clear peak at the cutoff for peakX to find.
    filter.rig.param (resonance) = 0.9f;
    MemoSlot memo;
    const auto modulated = (float) ladderCutoffHz (memo, 500.0f, 0.5f, rate);
    // Makes sure the control signal moves the cutoff well away from 500 Hz. Otherwise a curve
    // stuck at the knob could pass the live check.
    ASSERT_GT (modulated, 700.0f);

    const auto plot = getFilterResponseBounds (kind::ladderFilter);
    const juce::Colour accent (findModuleDescriptor (kind::ladderFilter)->colour);
    EXPECT_NEAR (peakX (*filter.paint (true), accent), frequencyToX (plot, modulated), pixelTolerance);
    // Without live data the curve stays at the knob's cutoff.
    EXPECT_NEAR (peakX (*filter.paint (false), accent), frequencyToX (plot, 500.0f), pixelTolerance);
}

// The expected peaks are computed from the module's own values with only the cutoff replaced by
// its modulated frequency, so resonance and spread match what is painted.
TEST (LiveFilterCurves, TheQuadPeakMarksFollowTheModulatedFrequency)
{
    using namespace quadPeakFilterModule;
    ModulatedFilter filter (kind::quadPeakFilter, freq, 800.0f, 0.4f);
    filter.rig.param (resonance) = 0.6f;
    filter.rig.param (spreadL) = 0.5f;
    MemoSlot memo;
    ResonantFilterValues values {};
    const auto& v = filter.rig.patch.module (filter.rig.effect).values;
    // The copy must come after the parameters are set and before the cutoff is replaced, or it
    // would miss the settings or undo the replacement.
    std::copy_n (v.begin(), values.size(), values.begin());
    values[cutoff] = (float) quadPeakFrequencyHz (memo, 800.0f, 0.4f);
    ASSERT_GT (values[cutoff], 1000.0f);

    // Rebuilds the plot inside the display area with the same insets as the face. If these differ,
    // every dot is off by the same shift.
    const auto plot = trimBottom14 (getDisplayBounds (kind::quadPeakFilter).reduced (7.0f, 6.0f));
    const auto peaks = quadPeakFrequencies (values, rate);
    const auto dots = dotCentres (*filter.paint (true), quadLeftSide, 5.0f);
    // Exactly two square dots of side 5 are expected in this side's colour; the count is fixed
    // before they are indexed.
    ASSERT_EQ (dots.size(), 2u);
    EXPECT_NEAR (dots[0], frequencyToX (plot, (float) peaks[0]), pixelTolerance);
    EXPECT_NEAR (dots[1], frequencyToX (plot, (float) peaks[1]), pixelTolerance);
}

TEST (LiveFilterCurves, TheDropsMarkerMovesAnOctaveForAVoltOnPitch)
{
    using namespace wakeFilterModule;
    ModulatedFilter filter (kind::wakeFilter, pitch, 1000.0f, 1.0f);
    const auto graph = getFilterResponseBounds (kind::wakeFilter);
    const auto markerX = [&] (bool live)
    {
        const auto recorder = filter.paint (live);
        // The recorder stays in a local because the fills found are pointers into it. Anything but
        // a single marker yields NAN and so fails the comparison.
        const auto markers = recorder->fillsOfColour (dropsMarker);
        return markers.size() == 1 ? markers[0]->bounds.getX() : NAN;
    };
    // One volt doubles the frequency: 1000 Hz * 2 = 2000 Hz.
    EXPECT_NEAR (markerX (true), frequencyToX (graph, 2000.0f), pixelTolerance);
    EXPECT_NEAR (markerX (false), frequencyToX (graph, 1000.0f), pixelTolerance);
}

TEST (LiveFilterCurves, TheIronHandleSitsOnTheModulatedCutoff)
{
    using namespace ironFilterModule;
    ModulatedFilter filter (kind::ironFilter, fm, 600.0f, 0.3f);
    MemoSlot memo;
    const auto modulated = (float) ironFilterCutoffHz (memo, 600.0f, 0.3f, rate);
    // Keeps the modulated handle clearly apart from the knob's 600 Hz, so the two halves of this
    // test cannot pass with the same position.
    ASSERT_GT (modulated, 700.0f);
    const auto area = getFilterResponseBounds (kind::ironFilter);
    const auto live = dotCentres (*filter.paint (true), handleColour, 10.0f);
    ASSERT_EQ (live.size(), 1u);
    EXPECT_NEAR (live[0], frequencyToX (area, modulated), pixelTolerance);

    // Bypassed, it publishes nothing to follow: the handle stays on the knob.
    ModulatedFilter bypassed (kind::ironFilter, fm, 600.0f, 0.3f);
    // Set before the first paint, since that is when the block is captured.
    bypassed.rig.patch.module (bypassed.rig.effect).bypassed = true;
    // Painted with the live flag on, so only the bypass can explain the handle staying at 600 Hz.
    const auto still = dotCentres (*bypassed.paint (true), handleColour, 10.0f);
    ASSERT_EQ (still.size(), 1u);
    EXPECT_NEAR (still[0], frequencyToX (area, 600.0f), pixelTolerance);
}
} // namespace
} // namespace nodewharf
