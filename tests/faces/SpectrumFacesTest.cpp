/*
 * Plays sines through effects in a rendered engine, lets face analysers read the engine's
 * exchange, and paints the faces into a recorder. The tests then find a trace by its fill colour,
 * take its highest point and turn that back into a frequency and a level. This needs a fixed
 * order: set the parameters, render and settle the analysers, paint, then measure. The last tests
 * leave painting out and check when a module's analysis is kept and when its repaints stop.
 */
#include "faces/FaceAnalysers.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/DefaultPatches.h"
#include "engine/support/EffectRig.h"
#include "faces/EqDisplays.h"
#include "faces/FaceContext.h"
#include "faces/KindFace.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/PanelGeometry.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

// Milliseconds between analyser updates, about 30 a second. Levels move with elapsed time, so a
// change here alters how long the tick counts below last: 12 ticks are 396 ms.
constexpr double tickMs = 33.0;

/** An effect playing a sine into its left input through the engine, with the analysers the canvas would
    keep for it. */
struct PlayingEffect
{
    // Parameters can still be changed through `rig.param` after construction, because the engine
    // is started only in `play()`.
    PlayingEffect (Kind k, float hz, float amplitude)
        : rig (k, hz, amplitude)
    {
    }

    /** Renders enough blocks to fill the rings, then lets the analysers settle on them. */
    void play()
    {
        // The exchange has to be attached before the blocks are rendered, since `tick()` reads
        // what the engine left in it.
        rig.harness.withExchange();
        rig.start();
        // 8 blocks of 512 are 4096 samples, twice the 2048 that an analysis ring holds, so the
        // rings end up with the later half and not the first samples after the start.
        for (int b = 0; b < 8; ++b)
            rig.harness.render (rig.engine, 512);
        // The levels rise gradually, so a single update would leave the traces too low for the dB
        // checks.
        for (int t = 0; t < 12; ++t)
            tick (true);
    }

    // Advances the clock by one tick, updates the analysers and returns whether this update
    // changed the module's display. It renders no audio, so repeated calls see the same samples in
    // the exchange.
    bool tick (bool live)
    {
        analysers.update (*rig.harness.exchange, { module() }, now += tickMs, live,
                          [] (const ModuleRecord&) { return true; });
        return analysers.changed (module().id);
    }

    // Read from the rig's patch at each call, so the analysers and the painters see the current
    // parameter values.
    const ModuleRecord& module() { return rig.patch.module (rig.effect); }

    test::EffectRig rig;
    FaceAnalysers analysers;
    // Runs on across `play()` and later ticks, so the analysers never see time go back.
    double now = 0.0;
};

/** The highest point of a drawn outline. */
juce::Point<float> peakOf (const juce::Path& outline)
{
    // Starts far below any graph, so an empty outline gives y = 1e9 and fails the level checks
    // instead of passing by chance.
    juce::Point<float> top { 0.0f, 1.0e9f };
    // A closing element adds no point of its own and is skipped. The strict comparison keeps the
    // first of several equally high points.
    for (juce::Path::Iterator it (outline); it.next();)
        if (it.elementType != juce::Path::Iterator::closePath && it.y1 < top.y)
            top = { it.x1, it.y1 };
    return top;
}

// Finds a trace by its exact colour, alpha included. The returned path belongs to the recorder,
// which must outlive it and not be cleared meanwhile.
const juce::Path& onlyFill (const Recorder& recorder, juce::Colour colour)
{
    const auto fills = recorder.fillsOfColour (colour);
    EXPECT_EQ (fills.size(), 1u) << colour.toDisplayString (true);
    // EXPECT_EQ does not leave the function, so a missing fill still needs something to return;
    // the static path stays valid after the call.
    static const juce::Path none;
    return fills.empty() ? none : fills.front()->path;
}

// The axis is logarithmic over three decades, from 20 Hz at the left edge to 20 kHz at the right.
// For 2 kHz, log10 (100) / 3 gives two thirds of the width.
float xOfFrequency (Rect graph, double hz)
{
    return graph.getX() + graph.getWidth() * (float) std::log10 (hz / 20.0) / 3.0f;
}

/** The level in dB a trace's point at `y` stands for. */
float traceDb (Rect graph, float y)
{
    // The top edge is 0 dB and the bottom -84 dB, so a point a quarter of the way down reads -21
    // dB.
    return -(y - graph.getY()) * 84.0f / graph.getHeight();
}

/** The shifters' graph inside their display. */
Rect shifterGraph (Kind k)
{
    // Repeats the layout the face is expected to use: margins, then a strip at the bottom that is
    // 22 high for the pitch shifter and 16 for the other. A layout change in the face needs the
    // same change here.
    const auto area = getDisplayBounds (k).reduced (7.0f, 6.0f);
    const float strip = std::min (area.getHeight(), k == kind::pitchShifter ? 22.0f : 16.0f);
    return { area.getX() + 5.0f, area.getY() + 2.0f, area.getWidth() - 10.0f,
             area.getHeight() - strip - 4.0f };
}

// Paints with an empty snapshot, so any spectrum drawn comes from `analysers`; null stands for a
// face that has none.
void paintBody (Recorder& recorder, const ModuleRecord& module, FaceAnalysers* analysers)
{
    juce::Graphics g (recorder);
    FaceContext face { module, emptyModuleDisplaySnapshot(), true };
    face.analysers = analysers;
    faceOf (module.kind).paintBody (g, face);
}

TEST (ShifterFaces, TheSpectraPeakAtTheFrequenciesInAndOut)
{
    // 1 kHz at -6 dB in, shifted up by 1 kHz: the input trace peaks at 1 kHz, the output at 2 kHz.
    PlayingEffect shifter (kind::frequencyShifter, 1000.0f, 0.5f);
    shifter.rig.param (frequencyShifterModule::shift) = 1000.0f;
    shifter.play();
    Recorder recorder (800, 600);
    paintBody (recorder, shifter.module(), &shifter.analysers);

    const auto graph = shifterGraph (kind::frequencyShifter);
    const auto input = peakOf (onlyFill (recorder, juce::Colour (0xFFA2ADB9).withAlpha ((juce::uint8) 178)));
    EXPECT_NEAR (input.x, xOfFrequency (graph, 1000.0), 3.0f);
    // An amplitude of 0.5 is -6.02 dB. The 2 dB margin leaves room for the window's loss when the
    // frequency falls between two bins.
    EXPECT_NEAR (traceDb (graph, input.y), -6.0f, 2.0f);
    const auto accent = juce::Colour (findModuleDescriptor (kind::frequencyShifter)->colour);
    const auto output = peakOf (onlyFill (recorder, accent));
    EXPECT_NEAR (output.x, xOfFrequency (graph, 2000.0), 3.0f);
    EXPECT_NEAR (traceDb (graph, output.y), -6.0f, 2.0f);
    EXPECT_EQ (recorder.findText ("No signal"), nullptr);
}

TEST (ShifterFaces, WithoutASpectrumTheyShowTheirAxisAndSayNoSignal)
{
    for (const Kind k : { kind::frequencyShifter, kind::pitchShifter })
    {
        SCOPED_TRACE (k);
        const auto module = makeModuleRecord (k, 1, {});
        Recorder recorder (800, 600);
        paintBody (recorder, module, nullptr);
        EXPECT_NE (recorder.findText ("No signal"), nullptr);

        const auto graph = shifterGraph (k);
        if (k == kind::frequencyShifter)
        {
            // The edge marks keep to the graph's edges.
            const auto* low = recorder.findText ("20 Hz");
            const auto* high = recorder.findText ("20k");
            ASSERT_NE (low, nullptr);
            ASSERT_NE (high, nullptr);
            EXPECT_NEAR (low->bounds.getX(), graph.getX(), 1.0f);
            EXPECT_NEAR (high->bounds.getRight(), graph.getRight(), 1.0f);
        }
        else
        {
            // Middle C is named under its key: 261.6 Hz on the frequency axis.
            const auto* c4 = recorder.findText ("C4");
            ASSERT_NE (c4, nullptr);
            // log10 (261.6256 / 20) / 3 puts the label's centre at about 0.37 of the graph's
            // width.
            EXPECT_NEAR (c4->bounds.getCentreX(), xOfFrequency (graph, 261.6256), 4.0f);
        }
    }
}

TEST (ParametricEqFace, ItsSpectraShowTheInputAndTheBoostedOutput)
{
    using namespace parametricEqModule;
    // 2 kHz at -12 dB into a band boosted 6 dB there: the output trace stands 6 dB above the input.
    PlayingEffect eq (kind::parametricEq, 2000.0f, 0.25f);
    // Flattens every band first, so that the one set below is alone in shaping the output.
    for (int b = 0; b < bandCount; ++b)
    {
        eq.rig.param (bandParam (b, bandGain)) = 0.0f;
        eq.rig.param (bypassParam (b)) = 0.0f;
    }
    eq.rig.param (bandParam (1, bandFrequency)) = 2000.0f;
    eq.rig.param (bandParam (1, bandGain)) = 6.0f;
    eq.rig.param (bandParam (1, bandQ)) = 1.0f;
    eq.play();

    std::array<float, 12> bands {};
    std::copy_n (eq.module().values.begin(), bands.size(), bands.begin());
    ParametricEqResponse response;
    Recorder recorder (1400, 1400);
    {
        juce::Graphics g (recorder);
        paintParametricEqFace (response, g, eq.module(), bands, 48000.0, -1,
                               eq.analysers.setOf (eq.module().id));
    }
    const auto graph = getParametricEqGraphBounds();
    const auto input = peakOf (onlyFill (recorder, juce::Colour (0xFFA3AEC1).withAlpha ((juce::uint8) 134)));
    const auto output = peakOf (onlyFill (recorder, juce::Colour (0xFF6EA9FA).withAlpha ((juce::uint8) 219)));
    for (const auto& peak : { input, output })
        EXPECT_NEAR (peak.x, xOfFrequency (graph, 2000.0), 3.0f);
    EXPECT_NEAR (traceDb (graph, input.y), -12.0f, 2.0f);
    // Both peaks lie at the same frequency, so a loss between bins lowers them alike and cancels
    // in the difference. That allows a tighter margin than the absolute level gets.
    EXPECT_NEAR (traceDb (graph, output.y) - traceDb (graph, input.y), 6.0f, 1.0f);
}

TEST (FaceAnalysers, AModuleKeepsItsAnalysisOnlyWhileItsSpectrumShows)
{
    struct Case
    {
        const char* name;
        Kind kind;
        void (*change) (ModuleRecord&);
        bool shown;
        bool kept;
    };
    const Case cases[] = {
        { "shifter", kind::pitchShifter, [] (ModuleRecord&) {}, true, true },
        { "bypassed", kind::pitchShifter, [] (ModuleRecord& m) { m.bypassed = true; }, true, false },
        { "minimized", kind::parametricEq, [] (ModuleRecord& m) { m.minimized = true; }, true, false },
        { "off screen", kind::brevo, [] (ModuleRecord&) {}, false, false },
        { "graph view", kind::graphicEq, [] (ModuleRecord&) {}, true, true },
        { "sliders view", kind::graphicEq, [] (ModuleRecord& m) { m.eqSliders = true; }, true, false },
        { "filter", kind::ladderFilter, [] (ModuleRecord&) {}, true, true },
        { "no spectrum", kind::vca, [] (ModuleRecord&) {}, true, false },
    };
    const auto exchange = std::make_unique<EngineDisplayExchange>();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto module = makeModuleRecord (c.kind, 3, {});
        FaceAnalysers analysers;
        const auto shown = [&c] (const ModuleRecord&) { return c.shown; };
        // The first update sees the unchanged module, so an analysis exists before the change
        // where the module is shown. The second update must then drop it, not merely avoid
        // creating one.
        analysers.update (*exchange, { makeModuleRecord (c.kind, 3, {}) }, 0.0, true, shown);
        c.change (module);
        analysers.update (*exchange, { module }, tickMs, true, shown);
        const bool kept = analysers.setOf (3) != nullptr || analysers.analyserOf (3) != nullptr;
        EXPECT_EQ (kept, c.kept);
        // A kept module may have a set instead of a single analyser; `hasAnalyser` tells which
        // kinds must have the latter.
        EXPECT_EQ (analysers.analyserOf (3) != nullptr, c.kept && FaceAnalysers::hasAnalyser (c.kind));
    }
}

TEST (FaceAnalysers, AStoppedEngineFadesTheSpectrumOutThenRepaintsNothing)
{
    PlayingEffect shifter (kind::pitchShifter, 1000.0f, 1.0f);
    shifter.play();
    ASSERT_TRUE (shifter.analysers.anyActive());

    // Nothing arrives any more: the canvas's live flag falls and the levels decay to nothing.
    int ticks = 0;
    // The exchange still holds the sine, so only the false flag can start the fall. With the 180
    // ms decay and -84 dB floor of the SpectrumAnalyser tests, full scale takes about 1.7 s, or
    // some 53 ticks. The limit of 200 ends the loop if the fade never does.
    while (shifter.tick (false) && ticks < 200)
        ++ticks;
    // More than 10 ticks shows a gradual fade, not a cut.
    EXPECT_GT (ticks, 10);
    EXPECT_FALSE (shifter.analysers.anyActive());
    int repaints = 0;
    for (int t = 0; t < 30; ++t)
        repaints += shifter.tick (false) ? 1 : 0;
    EXPECT_EQ (repaints, 0);
}
} // namespace
} // namespace nodewharf
