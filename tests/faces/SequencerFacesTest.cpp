/*
 * Checks that the sequencer faces light the right step, bar or ring dot. One test runs the engine
 * and compares the lit cell with musical time; the others paint a record made by hand. Results are
 * read either from pixels or from the recorded fills and texts. The cell and ring positions are
 * written out as numbers here, so a change to those layouts has to be repeated in these tests.
 */
#include "faces/SequencerFaces.h"

#include "canvas/drawing/ModuleContents.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "document/DefaultPatches.h"
#include "document/RecordHelpers.h"
#include "faces/ModulePaintState.h"
#include "faces/model/SequencerAreas.h"
#include "faces/support/PlayedSnapshot.h"
#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

// Takes the colour from the catalogue instead of fixing it here. The descriptor is used without a
// null check, so `k` must be a kind the catalogue knows.
juce::Colour colourOf (Kind k)
{
    return juce::Colour (getModuleDescriptor (makeModuleRecord (k, 1, {}))->colour);
}

/** How brightly the Step Sequencer's grid lights cell `step`: the summed green of the cell's inside. */
int cellBrightness (const juce::Image& image, int step)
{
    // Eight cells to a row, 51.5 apart across and 48 down. Step 10 is column 2 of row 1, so its
    // probe starts at x = 12 + 103 + 4 = 119 and y = 100 + 48 + 30 = 178. The probe sits low in
    // the cell and covers only 6 by 6 pixels.
    const auto cell = Rect (12.0f + 51.5f * (float) (step % 8) + 4.0f,
                            100.0f + 48.0f * (float) (step / 8) + 30.0f, 6.0f, 6.0f)
                          .toNearestInt();
    int sum = 0;
    for (int y = cell.getY(); y < cell.getBottom(); ++y)
        for (int x = cell.getX(); x < cell.getRight(); ++x)
            sum += image.getPixelAt (x, y).getGreen();
    return sum;
}

/** The cell the grid draws lit, -1 when none stands out. */
int litCell (const juce::Image& image)
{
    // Keeps the two highest values in one pass, because the brightest cell only counts as lit when
    // no other equals it.
    int best = -1, bestValue = 0, second = 0;
    for (int step = 0; step < 32; ++step)
    {
        const int v = cellBrightness (image, step);
        if (v > bestValue)
        {
            // The former best becomes the runner-up before it is replaced. Without this, values
            // rising from cell to cell would leave `second` too low.
            second = bestValue;
            bestValue = v;
            best = step;
        }
        else
            second = std::max (second, v);
    }
    // A tie gives -1: for 5, 9, 9 both best and second are 9. An all-black image gives -1 too,
    // since nothing exceeds 0.
    return bestValue > second ? best : -1;
}

TEST (SequencerFaces, AStepSequencerAt120BpmLightsOneStepPerSixteenth)
{
    using namespace stepSequencerModule;
    test::EffectRig rig (kind::stepSequencer, 0.0f);
    rig.param (Param::run) = 1.0f;
    rig.param (Param::host) = 0.0f;
    rig.param (Param::sync) = 1.0f;
    rig.param (Param::division) = 14.0f; // 1/16
    rig.param (Param::length) = 16.0f;
    // The transport's tempo is set before the start, so the first step already has its right
    // length.
    rig.harness.transport.bpm = 120.0;
    auto& exchange = rig.harness.withExchange();
    rig.start();
    // A copy of the record, taken after the parameters are set. Later changes in the patch would
    // not reach it.
    auto module = rig.patch.module (rig.effect);

    // A sixteenth at 120 BPM is 125 ms: 6000 samples at 48 kHz. Look a third of the way into each step.
    constexpr int sixteenth = 6000, block = 500;
    int rendered = 0, firstStep = -1;
    auto saved = std::make_unique<DisplaySnapshotBank>(), bank = std::make_unique<DisplaySnapshotBank>();
    int32_t sequence = -1;
    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE (k);
        // Looks at samples 2000, 8000, 14000 and so on. These are whole multiples of the
        // 500-sample block, so the render loop below stops exactly there and each look stays clear
        // of a step's edges.
        const int at = k * sixteenth + sixteenth / 3;
        for (; rendered < at; rendered += block)
            rig.harness.render (rig.engine, block);
        ASSERT_TRUE (readDisplaySnapshots (exchange, *saved, sequence, *bank));
        const ModuleDisplaySnapshot* shown = nullptr;
        for (const auto& s : *bank)
            if (s.moduleId == module.id)
                shown = &s;
        ASSERT_NE (shown, nullptr);
        const int step = clockedStepShown (module, *shown, true, 0);
        const auto image = test::paintImage (
            440, 300, [&] (juce::Graphics& g) { paintStepSequencerGrid (g, module, step, -1, false); });
        const int lit = litCell (image);
        // The first look only fixes the starting point. The test is about the advance of one cell
        // per sixteenth, not about which step comes first.
        if (k == 0)
            firstStep = lit;
        ASSERT_GE (firstStep, 0);
        EXPECT_EQ (lit, (firstStep + k) % 16);
    }
}

TEST (SequencerFaces, TheGridFadesStepsPastTheLengthButStillMarksTheCurrentOne)
{
    using namespace stepSequencerModule;
    auto module = makeModuleRecord (kind::stepSequencer, 1, {});
    // With 8 steps in use, the label "8" is the last normal one and "9" the first faded one.
    module.values[Param::length] = 8.0f;
    Recorder recorder (500, 400);
    {
        juce::Graphics g (recorder);
        paintStepSequencerGrid (g, module, 20, -1, false);
    }
    const auto* nine = recorder.findText ("9");
    ASSERT_NE (nine, nullptr);
    EXPECT_EQ (nine->colour, ui::palette::disabledCross.withAlpha ((juce::uint8) 128));
    EXPECT_EQ (recorder.findText ("8")->colour, ui::palette::dimText);

    // Step 21 is past the length, yet lit as the current step with the wide outline.
    const auto accent = colourOf (kind::stepSequencer);
    // Steps are passed counting from 0, so 20 is the cell labelled 21: column 20 % 8 = 4, row 20 /
    // 8 = 2.
    const Rect cell (12.0f + 51.5f * 4.0f, 100.0f + 48.0f * 2.0f, 47.5f, 43.0f);
    bool filled = false;
    for (const auto* f : recorder.fills())
        filled |= f->bounds == cell && f->colour == accent.withAlpha (0.22f);
    EXPECT_TRUE (filled);
}

TEST (SequencerFaces, TheEuclideanRingLightsItsHits)
{
    using namespace euclideanModule;
    struct Case
    {
        const char* what;
        int steps, hits, offset;
        std::vector<int> lit;
    };
    // The offset turns the whole pattern clockwise and wraps, so with -1 the hit at 0 lands on 15.
    // Where hits do not divide the steps, the gaps differ: 3 in 8 gives 3, 3 and 2. Hits beyond
    // the number of steps simply light them all.
    const Case cases[] = {
        { "16 steps, 4 hits", 16, 4, 0, { 0, 4, 8, 12 } },
        { "offset 1", 16, 4, 1, { 1, 5, 9, 13 } },
        { "offset -1", 16, 4, -1, { 3, 7, 11, 15 } },
        { "8 steps, 3 hits", 8, 3, 0, { 0, 3, 6 } },
        { "no hits", 8, 0, 0, {} },
        { "more hits than steps", 6, 9, 0, { 0, 1, 2, 3, 4, 5 } },
    };
    const auto accent = colourOf (kind::euclidean);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto module = makeModuleRecord (kind::euclidean, 1, {});
        module.values[Param::length] = (float) c.steps;
        const auto image =
            test::paintImage (520, 470,
                              [&] (juce::Graphics& g)
                              { paintEuclideanRing (g, module, -1, 0.0f, c.hits, c.offset, -1, false); });
        std::vector<int> lit;
        for (int i = 0; i < c.steps; ++i)
        {
            // The angle runs clockwise from the top, hence sine for x and minus cosine for y. Step
            // 4 of 16 is a quarter turn and lies at (378, 276).
            const float theta = juce::MathConstants<float>::twoPi * (float) i / (float) c.steps;
            const auto dot =
                juce::Point<float> (252.0f + 126.0f * std::sin (theta), 276.0f - 126.0f * std::cos (theta));
            if (test::isNear (image.getPixelAt ((int) dot.x, (int) dot.y), accent, 3))
                lit.push_back (i);
        }
        EXPECT_EQ (lit, c.lit);
    }
}

TEST (SequencerFaces, TheEuclideanPlayheadAndItsRepaintStrip)
{
    using namespace euclideanModule;
    auto module = makeModuleRecord (kind::euclidean, 1, {});
    module.values[Param::length] = 8.0f;
    Recorder recorder (520, 470);
    {
        juce::Graphics g (recorder);
        paintEuclideanRing (g, module, 3, 0.5f, 3, 0, -1, false);
    }
    // 3.5 of 8 steps: 157.5 degrees clockwise from the top.
    const float theta = juce::MathConstants<float>::twoPi * 3.5f / 8.0f;
    const juce::Point<float> head (252.0f + 126.0f * std::sin (theta), 276.0f - 126.0f * std::cos (theta));
    bool dot = false;
    // Place, size and colour must all match in one fill, so a step's own dot cannot pass for the
    // playhead.
    for (const auto* f : recorder.fills())
        dot |= f->bounds.getCentre().getDistanceFrom (head) < 0.01f
               && std::abs (f->bounds.getWidth() - 4.0f) < 0.01f
               && f->colour == juce::Colours::white.withAlpha (0.9f);
    EXPECT_TRUE (dot);

    const auto strip = getEuclideanPlayheadRepaintBounds (3, 8, 0.4f, 0.5f);
    // The strip has to reach from the moving dot, with a margin of 10 on each side, to the ring's
    // centre at (252, 276).
    EXPECT_TRUE (strip.contains (Rect (20.0f, 20.0f).withCentre (head)));
    EXPECT_TRUE (strip.contains (Rect (251.0f, 275.0f, 2.0f, 2.0f)));
    // Keeps the strip worth having: it must stay below 42240 square units, a quarter of a 480 by
    // 352 area.
    EXPECT_LT (strip.getWidth() * strip.getHeight(), 480.0f * 352.0f / 4.0f);
}

TEST (SequencerFaces, PatternBarsAndValues)
{
    using namespace patternBuilderModule;
    auto module = makeModuleRecord (kind::patternBuilder, 1, {});
    module.values[Param::length] = 16.0f;
    // Chosen for the rounding: its text is expected as "0", with no minus sign.
    module.values[firstStep + 0] = -0.004f;
    module.values[firstStep + 1] = 0.5f;
    module.values[firstStep + 2] = -1.0f;
    module.values[firstStep + 3] = 1.0f;
    Recorder recorder (1000, 600);
    {
        juce::Graphics g (recorder);
        paintPatternFace (g, module, { -1.0f, -1.0f });
    }
    std::vector<juce::String> texts;
    for (const auto* t : recorder.texts())
        texts.push_back (t->text);
    for (const char* shown : { "0", "0.5", "-1" })
        EXPECT_NE (std::find (texts.begin(), texts.end(), juce::String (shown)), texts.end()) << shown;

    // CV +1 puts the marker's middle one unit below the top of the bar area.
    const auto bar = getPatternBarBounds (3);
    const auto column = getPatternStepBounds (3);
    // The marker is 2 high, so a middle at one unit below the bar's top puts its own top exactly
    // on it. It is 2 narrower than the column on either side.
    const auto marker = Rect (column.getX() + 2.0f, bar.getY() + 1.0f - 1.0f, column.getWidth() - 4.0f, 2.0f);
    bool found = false;
    for (const auto* f : recorder.fills())
        found |= f->bounds == marker;
    EXPECT_TRUE (found);
}

TEST (SequencerFaces, EachTransportControlIsDrawnOnce)
{
    for (const Kind k : { kind::stepSequencer, kind::euclidean, kind::patternBuilder, kind::arpeggiator,
                          kind::clockUtility, kind::randomNotes })
    {
        SCOPED_TRACE (k);
        auto module = makeModuleRecord (k, 1, {});
        // A negative index means the kind has no run control. Going on would turn it into a huge
        // array index on the next line.
        ASSERT_GE (runControlIndex (k), 0);
        // While running, the button offers the opposite action, so "Stop" is expected once and
        // "Run" not at all.
        module.values[(size_t) runControlIndex (k)] = 1.0f;
        Recorder recorder (1200, 900);
        {
            juce::Graphics g (recorder);
            paintModuleContents (g, module, makeModulePaintState (module), {});
        }
        // In any case: the general controls would draw the switches' option texts as well.
        const auto count = [&recorder] (const juce::String& text)
        {
            int n = 0;
            for (const auto* t : recorder.texts())
                n += t->text.equalsIgnoreCase (text) ? 1 : 0;
            return n;
        };
        EXPECT_EQ (count ("Stop"), 1);
        EXPECT_EQ (count ("Run"), 0);
        // Kinds without a host position control are left out of the Host and Free check.
        if (hostPositionControlIndex (k) >= 0)
        {
            EXPECT_EQ (count ("Host"), 1);
            EXPECT_EQ (count ("Free"), 1);
        }
        EXPECT_EQ (count ("Notes"), k == kind::stepSequencer || k == kind::euclidean ? 1 : 0);
    }
}
} // namespace
} // namespace nodewharf
