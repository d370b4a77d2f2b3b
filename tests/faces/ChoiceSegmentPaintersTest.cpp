/*
 * Paints single segments of choice controls, and one sync button, into a recorder and checks the
 * fills they leave. The shape tests take the first fill as the segment's background, compare it
 * with the segment's bounds and probe its corners. The colour tests look for fills of an expected
 * colour, which depends on the module's value and bypass flag, so these are set before painting.
 */
#include "faces/ChoiceSegmentPainters.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/model/ChoiceSegments.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

const juce::Colour textColour { 0xFFECE8DF };

juce::Colour accentOf (Kind k)
{
    // The descriptor is used without a check, so k has to be a kind that the catalogue knows.
    return juce::Colour (findModuleDescriptor (k)->colour);
}

/** The first fill of one option's segment: its background shape. */
const Recorder::Entry* backgroundOf (const Recorder& r)
{
    // Null means that nothing was filled, so callers assert on it before reading. The entry
    // belongs to the recorder, which has to outlive the pointer.
    const auto fills = r.fills();
    return fills.empty() ? nullptr : fills.front();
}

TEST (ChoiceSegments, AColumnRoundsAndInsetsOnlyItsEnds)
{
    const auto module = makeModuleRecord (kind::stepSequencer, 2, {});
    const auto p = stepSequencerModule::direction;
    struct Case
    {
        int option;
        float topInset, bottomInset;
    };
    // The end segments are inset by 0.5 at top and bottom alike; the middle one not at all.
    const Case cases[] = { { 0, 0.5f, 0.5f }, { 1, 0.0f, 0.0f }, { 2, 0.5f, 0.5f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.option);
        Recorder r (800, 600);
        {
            juce::Graphics g (r);
            paintChoiceSegments (g, module, p, c.option, false, false);
        }
        const auto s = getChoiceSegmentBounds (kind::stepSequencer, p, c.option, 2);
        const auto* fill = backgroundOf (r);
        ASSERT_NE (fill, nullptr);
        EXPECT_NEAR (fill->bounds.getY(), s.getY() + c.topInset, 0.01f);
        EXPECT_NEAR (fill->bounds.getBottom(), s.getBottom() - c.bottomInset, 0.01f);
        // A square corner fills the rectangle's corner point; a rounded one leaves it out.
        const bool topRound = c.option == 0, bottomRound = c.option == 2;
        // The probes start from the fill's own bounds, not the segment's, so the 0.5 inset does
        // not shift them. A column needs only its left corners probed to tell top from bottom.
        const auto b = fill->bounds;
        EXPECT_EQ (fill->path.contains (b.getX() + 0.2f, b.getY() + 0.2f), ! topRound);
        EXPECT_EQ (fill->path.contains (b.getX() + 0.2f, b.getBottom() - 0.2f), ! bottomRound);
    }
}

TEST (ChoiceSegments, TheSequentialSwitchRoundsItsRowAtLeftAndRight)
{
    const auto module = makeModuleRecord (kind::sequentialSwitch, 2, {});
    // Only the two ends are painted. Option 0 has to leave out its top left corner and fill its
    // top right one; option 2 does the reverse.
    for (const int option : { 0, 2 })
    {
        Recorder r (1000, 600);
        {
            juce::Graphics g (r);
            paintChoiceSegments (g, module, sequentialSwitchModule::direction, option, false, false);
        }
        const auto* fill = backgroundOf (r);
        ASSERT_NE (fill, nullptr);
        const auto b = fill->bounds;
        EXPECT_EQ (fill->path.contains (b.getX() + 0.2f, b.getY() + 0.2f), option != 0);
        EXPECT_EQ (fill->path.contains (b.getRight() - 0.2f, b.getY() + 0.2f), option != 2);
    }
}

TEST (ChoiceSegments, SelectionBypassAndTiesToEven)
{
    struct Case
    {
        const char* what;
        float value;
        bool bypassed;
        int option;
        // The types of the two alphas matter: juce::Colour::withAlpha reads a float as 0 to 1 and
        // a uint8 as 0 to 255, so each field picks its overload in the checks below.
        float fillAlpha;
        juce::uint8 glyphAlpha;
    };
    // Halves go to the even neighbour: 1.5 goes up to 2 and 2.5 down to 2. Rounding halves up
    // would turn 2.5 into 3 and leave option 2 without its 0.3 accent fill. The third case uses a
    // whole value, so that bypass alone explains its weaker colours.
    const Case cases[] = {
        { "1.5 selects option 2", 1.5f, false, 2, 0.3f, 255 },
        { "2.5 selects option 2", 2.5f, false, 2, 0.3f, 255 },
        { "bypassed selected", 2.0f, true, 2, 0.08f, 76 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto module = makeModuleRecord (kind::random, 2, {});
        module.values[randomModule::motion] = c.value;
        module.bypassed = c.bypassed;
        Recorder r (800, 600);
        {
            juce::Graphics g (r);
            // Both flags are on in every case, so a missing black shade can only come from the
            // bypass.
            paintChoiceSegments (g, module, randomModule::motion, c.option, true, true);
        }
        const auto accent = accentOf (kind::random);
        EXPECT_EQ (r.fillsOfColour (accent.withAlpha (c.fillAlpha)).size(), 1u);
        EXPECT_EQ (r.fillsOfColour (accent.brighter (0.15f).withAlpha (c.glyphAlpha)).size(), 1u);
        EXPECT_EQ (r.fillsOfColour (juce::Colours::black.withAlpha ((juce::uint8) 31)).size(),
                   c.bypassed ? 0u : 1u)
            << "a bypassed module shows no pressed shade";
    }
}

TEST (ChoiceSegments, TheSyncSwitchOfTheGeigerCounterHasItsOwnAccent)
{
    for (const bool bypassed : { false, true })
    {
        auto module = makeModuleRecord (kind::geigerCounter, 2, {});
        module.bypassed = bypassed;
        module.values[(size_t) syncControlIndex (kind::geigerCounter)] = 1.0f;
        Recorder r (800, 800);
        {
            juce::Graphics g (r);
            paintSyncButton (g, module, false, false);
        }
        const juce::Colour expected (bypassed ? 0xFF6E7884 : 0xFF719FDF);
        bool found = false;
        // Each fill's alpha is raised to 255 before the comparison, so the accent is found however
        // translucent it was drawn.
        for (const auto* e : r.fills())
            found = found || e->colour.withAlpha ((juce::uint8) 255) == expected;
        EXPECT_TRUE (found);
    }
}
} // namespace
} // namespace nodewharf
