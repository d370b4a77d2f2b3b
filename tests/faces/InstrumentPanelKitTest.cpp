/*
 * Checks the parts that instrument faces share: the cached background image, the legends painted
 * over it, the bypass veil, the screws, the buttons and the amber colour. Backgrounds are examined
 * pixel by pixel, while the rest is painted into a recording context and judged by the clips,
 * images and fills it leaves behind. Several positions are fixed numbers in panel coordinates,
 * with the region below the header starting at 38.
 */
#include "faces/InstrumentPanelKit.h"

#include "catalogue/ModuleSizes.h"
#include "document/DefaultPatches.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf::test
{
namespace
{
// Both colours are translucent and are matched with their alpha, so the same tint at another
// opacity is not found.
const juce::Colour bypassVeil { 0x6b777b77 };
const juce::Colour lockInDivider { 0xb8202a33 };

int countOf (const RecordingGraphicsContext& context, RecordingGraphicsContext::Kind kind)
{
    return (int) context.ofKind (kind).size();
}
} // namespace

TEST (InstrumentPanelKitTest, EachInstrumentHasOneGrainedBackgroundBelowTheHeader)
{
    const Kind kinds[] = { kind::trioAg203, kind::bk2107, kind::vintageScope, kind::par124a,
                           kind::geigerCounter };
    for (const auto k : kinds)
    {
        SCOPED_TRACE (k);
        const auto& first = getInstrumentPanelBackground (k);
        // Comparing two juce::Image objects asks whether they share the same pixel data, not
        // whether the pixels look alike. Equality here therefore proves that the second call
        // returned the kept image.
        EXPECT_TRUE (first == getInstrumentPanelBackground (k)) << "rebuilt";
        const auto size = getModulePanelSize (k);
        EXPECT_EQ (first.getWidth(), size.width);
        // The image covers the panel without its 38-high header, so its row 0 is drawn at y 38.
        EXPECT_EQ (first.getHeight(), size.height - 38);

        // Grain: neighbours differ by a few steps, never by more than the grain's span and the shading.
        int differing = 0;
        for (int x = 1; x < 200; ++x)
        {
            // Only the green channel is sampled, along row 100, which gives 199 neighbouring
            // pairs.
            const auto a = first.getPixelAt (x - 1, 100), b = first.getPixelAt (x, 100);
            const auto step = std::abs ((int) a.getGreen() - (int) b.getGreen());
            EXPECT_LE (step, 11);
            differing += step > 0 ? 1 : 0;
        }
        // More than half of the pairs must differ, so a flat fill or a coarse pattern with long
        // runs of one shade fails even though it passes the step limit.
        EXPECT_GT (differing, 100);
    }
    // Two kinds must not share one image, as would happen if the cache ignored the kind.
    EXPECT_FALSE (getInstrumentPanelBackground (kind::trioAg203)
                  == getInstrumentPanelBackground (kind::bk2107));
}

// Clipping to the rounded corners is skipped for repaints that stay clear of the panel's edge,
// while the background image is drawn once in every case.
TEST (InstrumentPanelKitTest, TheRoundedCornersAreClippedOnlyWhenTheRepaintReachesTheEdge)
{
    struct Case
    {
        const char* what;
        juce::Rectangle<int> repaint;
        bool clipped;
    };
    const Case cases[] = {
        { "inside the margin", { 40, 80, 100, 100 }, false },
        { "touching the left edge", { 0, 80, 100, 100 }, true },
        { "the whole panel", { 0, 0, 384, 602 }, true },
    };
    const auto module = makeModuleRecord (kind::trioAg203, 1, {});
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RecordingGraphicsContext context (400, 700);
        juce::Graphics g (context);
        g.reduceClipRegion (c.repaint);
        // Counted after the repaint region is set, because setting it may record a clip of its
        // own. Only clips added by the painter then count.
        const auto before = countOf (context, RecordingGraphicsContext::Kind::clip);
        paintInstrumentLegends (g, module);
        EXPECT_EQ (countOf (context, RecordingGraphicsContext::Kind::clip) > before, c.clipped);
        EXPECT_EQ (countOf (context, RecordingGraphicsContext::Kind::image), 1);
    }
}

// Bypassing lays a veil over an instrument, except for the Geiger counter, which this painter
// leaves uncovered even when bypassed.
TEST (InstrumentPanelKitTest, ABypassedInstrumentIsVeiledButTheGeigerCounterIsNotVeiledHere)
{
    struct Case
    {
        Kind kind;
        bool bypassed, veiled;
    };
    const Case cases[] = {
        { kind::trioAg203, true, true },
        { kind::trioAg203, false, false },
        { kind::par124a, true, true },
        { kind::geigerCounter, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.kind) + (c.bypassed ? " bypassed" : ""));
        auto module = makeModuleRecord (c.kind, 1, {});
        module.bypassed = c.bypassed;
        RecordingGraphicsContext context (1000, 800);
        juce::Graphics g (context);
        paintInstrumentLegends (g, module);
        const auto veils = context.fillsOfColour (bypassVeil);
        EXPECT_EQ (! veils.empty(), c.veiled);
        // The veil starts right below the header, which stays unveiled. For the unveiled cases the
        // list is empty and the loop does nothing.
        for (const auto* veil : veils)
            EXPECT_EQ (veil->bounds.getY(), 38.0f);
    }
}

TEST (InstrumentPanelKitTest, TheLockInDividersFollowItsControls)
{
    const auto module = makeModuleRecord (kind::par124a, 1, {});
    RecordingGraphicsContext context (1000, 800);
    juce::Graphics g (context);
    paintInstrumentLegends (g, module);
    const auto lines = context.fillsOfColour (lockInDivider);
    // The checks below index three lines in the order they were found, so a missing or extra one
    // must stop the test first.
    ASSERT_EQ (lines.size(), 3u) << context.describe();
    // Vertical at 338 down to 332 and at 494 down to the Audio Output control; across at 332.
    EXPECT_NEAR (lines[0]->bounds.getCentreX(), 338.0f, 0.01f);
    EXPECT_NEAR (lines[0]->bounds.getBottom(), 332.0f, 0.01f);
    EXPECT_NEAR (lines[1]->bounds.getCentreX(), 494.0f, 0.01f);
    // The fractional end follows from the control's layout, so moving the Audio Output control
    // changes this number as well.
    EXPECT_NEAR (lines[1]->bounds.getBottom(), 463.926f, 0.01f);
    EXPECT_NEAR (lines[2]->bounds.getCentreY(), 332.0f, 0.01f);
    EXPECT_NEAR (lines[2]->bounds.getX(), 32.0f, 0.01f);
    EXPECT_NE (context.findText ("SIGNAL CHANNEL"), nullptr);
}

// The index picks one of four rotations: 4 modulo 4 is 0, so screws 4 and 0 must give identical
// recordings, while 1 and 0 must differ.
TEST (InstrumentPanelKitTest, ScrewHeadsTurnByTheirIndexModuloFour)
{
    const auto draw = [] (int index)
    {
        RecordingGraphicsContext context (100, 100);
        juce::Graphics g (context);
        paintInstrumentScrew (g, kind::trioAg203, 50.0f, 50.0f, index);
        // The text description is returned instead of the recorder, so two drawings can be
        // compared after their contexts are gone.
        return context.describe();
    };
    EXPECT_EQ (draw (4), draw (0));
    EXPECT_NE (draw (1), draw (0));

    RecordingGraphicsContext context (100, 100);
    juce::Graphics g (context);
    // The clip covers only the top left 20 by 20, far from the screw at 80, 80, so the painter
    // should leave without a single fill.
    g.reduceClipRegion (juce::Rectangle<int> (0, 0, 20, 20));
    paintInstrumentScrew (g, kind::par124a, 80.0f, 80.0f, 0);
    EXPECT_TRUE (context.fills().empty());
}

TEST (InstrumentPanelKitTest, ANarrowButtonDrawsItsHighlightWithoutNegativeSize)
{
    RecordingGraphicsContext context (100, 100);
    juce::Graphics g (context);
    // At a width of 2, a highlight inset by more than 1 on each side would come out with a
    // negative width.
    paintInstrumentButton (g, { 10, 10, 2, 30 }, true);
    for (const auto* fill : context.fills())
        EXPECT_GE (fill->bounds.getWidth(), 0.0f);
    // The flag asks for the bypassed shade, which has half the alpha: 0x80 is 128 of 255.
    EXPECT_EQ (instrumentAmber (true).getAlpha(), 0x80);
    EXPECT_EQ (instrumentAmber (false), juce::Colour (0xffb3480f));
}
} // namespace nodewharf::test
