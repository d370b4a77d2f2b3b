/*
 * Checks the faces of the hall, spring and resonator reverbs by painting them into a recorder and
 * identifying shapes by colour, alpha and size. The hall tests cover the display at given levels
 * and the rules for choosing between live and stored values. Spring and resonator faces are
 * painted through the common face dispatch, so these tests also show that the dispatch handles
 * both kinds. Values outside the usual range are written straight into the module to see how the
 * faces limit them.
 */
#include "faces/ReverbFaces.h"

#include "catalogue/entries/ReverbIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/FaceContext.h"
#include "faces/FaceDispatch.h"
#include "faces/ResonatorPicture.h"
#include "faces/model/PanelGeometry.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

const juce::Colour colour { 0xFF8CC7C6 };
const Rect area { 20.0f, 20.0f, 300.0f, 100.0f };

/** The swell's outline (the stroke of path A), or null without one. */
const Recorder::Entry* swellOf (const Recorder& r)
{
    // The alpha is given as a byte and must match exactly, since the same base colour with other
    // alphas marks the centre line and the marker. The entry returned belongs to the recorder,
    // which must outlive it.
    const auto strokes = r.fillsOfColour (colour.withAlpha ((juce::uint8) 0xEB));
    return strokes.empty() ? nullptr : strokes.front();
}

// Level and direction go straight to the painter, so this covers the drawing alone, apart from the
// choice between live and stored values.
struct PaintedDisplay
{
    PaintedDisplay (float level, bool reverse, float decay = 0.5f)
    {
        auto module = makeModuleRecord (kind::hallReverb, 1, {});
        module.values[hallReverbModule::decay] = decay;
        juce::Graphics g (recorder);
        paintHallReverbDisplay (g, area, colour, module, level, reverse);
    }

    Recorder recorder { 400, 200 };
};

TEST (HallReverbDisplay, LevelZeroDrawsTheCentreLineAndAFullMarker)
{
    const PaintedDisplay painted (0.0f, false);
    EXPECT_EQ (swellOf (painted.recorder), nullptr);
    EXPECT_EQ (painted.recorder.fillsOfColour (colour.withAlpha ((juce::uint8) 0x33)).size(), 1u);
    const auto markers = painted.recorder.fillsOfColour (colour.withAlpha ((juce::uint8) 0xB2));
    ASSERT_EQ (markers.size(), 1u);
    // The marker should be 0.84 of the area's height, so 84 units here, give or take one.
    EXPECT_NEAR (markers[0]->bounds.getHeight(), 0.84f * area.getHeight(), 1.0f);
}

TEST (HallReverbDisplay, TheSwellGrowsWithTheLevelAndTurnsRoundWhenReversed)
{
    const PaintedDisplay quiet (0.25f, false), loud (1.0f, false), reversed (1.0f, true);
    ASSERT_NE (swellOf (quiet.recorder), nullptr);
    ASSERT_NE (swellOf (loud.recorder), nullptr);
    ASSERT_NE (swellOf (reversed.recorder), nullptr);
    EXPECT_GT (swellOf (loud.recorder)->bounds.getHeight(), swellOf (quiet.recorder)->bounds.getHeight());
    // The swell may fill the area's 100 units; the 2 extra leave room for the thickness of the
    // stroke.
    EXPECT_LE (swellOf (loud.recorder)->bounds.getHeight(), area.getHeight() + 2.0f);

    // Played forwards the swell is tallest near its start; reversed, near its end.
    const auto tallestX = [] (const Recorder& r)
    {
        // Walks the stroke's outline and keeps the x of the smallest y, which is the highest point
        // because y grows downwards. On a tie the first one found stays.
        const auto& path = swellOf (r)->path;
        juce::Path::Iterator it (path);
        float bestY = 1.0e9f, bestX = 0.0f;
        while (it.next())
            if (it.y1 < bestY)
            {
                bestY = it.y1;
                bestX = it.x1;
            }
        return bestX;
    };
    const auto forwardBounds = swellOf (loud.recorder)->bounds;
    EXPECT_LT (tallestX (loud.recorder), forwardBounds.getCentreX());
    EXPECT_GT (tallestX (reversed.recorder), swellOf (reversed.recorder)->bounds.getCentreX());
}
TEST (HallReverbFace, FollowsItsLiveInputsOnlyWhilePatchedAndLive)
{
    using namespace hallReverbModule;
    auto module = makeModuleRecord (kind::hallReverb, 1, {});
    module.values[mix] = 0.3f;
    ModuleDisplaySnapshot block;
    block.moduleId = module.id;
    block.stepValues[reverseShown] = 1.0f;
    block.stepValues[mixShown] = 0.9f;
    // One bit for each input, at the input's index, tells the face which inputs have a cable.
    const uint32_t patched = (1u << reverseIn) | (1u << mixCv);

    // The next three calls each take away one condition: live data, the cable, or a snapshot of
    // this module. Without any one of them the stored direction, which is forwards here, applies.
    EXPECT_TRUE (isHallReverbReversed (module, block, true, patched));
    EXPECT_FALSE (isHallReverbReversed (module, block, false, patched));
    EXPECT_FALSE (isHallReverbReversed (module, block, true, 0));
    EXPECT_FALSE (isHallReverbReversed (module, emptyModuleDisplaySnapshot(), true, patched));
    // The stored direction reverses the swell by itself, with neither live data nor a cable.
    module.values[direction] = 1.0f;
    EXPECT_TRUE (isHallReverbReversed (module, emptyModuleDisplaySnapshot(), false, 0));

    // The live mix of 0.9 is shown only when the data is live and the input is patched; otherwise
    // the stored 0.3 is shown.
    EXPECT_FLOAT_EQ (hallReverbLevel (module, block, true, patched), 0.9f);
    EXPECT_FLOAT_EQ (hallReverbLevel (module, block, false, patched), 0.3f);
    EXPECT_FLOAT_EQ (hallReverbLevel (module, block, true, 0), 0.3f);
}

/** The springs drawn for the settings: their guide lines and their coils. */
struct PaintedSprings
{
    PaintedSprings (float springs, float dispersion, float damping)
    {
        using namespace springReverbModule;
        // The constructor's parameters hide the index names of the same spelling, so the indexes
        // have to be written with their namespace.
        module.values[springReverbModule::springs] = springs;
        module.values[springReverbModule::dispersion] = dispersion;
        module.values[springReverbModule::damping] = damping;
        juce::Graphics g (recorder);
        // A constructor cannot use the ASSERT macros, because they return from the function, so a
        // failure here is recorded and the test goes on.
        EXPECT_TRUE (paintFaceBody (g, FaceContext { module, emptyModuleDisplaySnapshot() }));
    }

    std::vector<const Recorder::Entry*> guides() const
    {
        return recorder.fillsOfColour (juce::Colour (0xFFA2AAB3).withAlpha ((juce::uint8) 31));
    }

    ModuleRecord module = makeModuleRecord (kind::springReverb, 2, {});
    Recorder recorder { 800, 800 };
};

TEST (SpringReverbFace, DrawsOneToSixSpringsBetweenTheirAnchors)
{
    struct Case
    {
        float springs;
        size_t drawn;
    };
    // The number is limited to between 1 and 6: a value of 0 still draws one spring and 9 draws
    // six.
    for (const auto& c : { Case { 0.0f, 1 }, Case { 3.0f, 3 }, Case { 6.0f, 6 }, Case { 9.0f, 6 } })
    {
        SCOPED_TRACE (c.springs);
        const PaintedSprings painted (c.springs, 0.5f, 0.0f);
        const auto guides = painted.guides();
        ASSERT_EQ (guides.size(), c.drawn);
        // Each guide runs through the middle of its row: with three springs they lie at 1/6, 3/6
        // and 5/6 of the height.
        const auto bounds = getSpringBounds (painted.module);
        // The rows share the springs' area evenly.
        for (size_t i = 0; i < guides.size(); ++i)
            EXPECT_NEAR (guides[i]->bounds.getY(),
                         bounds.getY() + ((float) i + 0.5f) * bounds.getHeight() / (float) c.drawn, 0.01f);
        // Each spring has an anchor at both ends, so three springs give six fills in this colour.
        EXPECT_EQ (painted.recorder.fillsOfColour (juce::Colour (0xFF7B7975)).size(), 2 * c.drawn);
    }
}

TEST (SpringReverbFace, DampingFadesAndDispersionWindsTheCoils)
{
    // One spring each, at opposite ends of both settings, so a single pair of paintings shows the
    // effect of damping and of dispersion.
    const PaintedSprings loose (1.0f, 0.0f, 1.0f), tight (1.0f, 1.0f, 0.0f);
    const auto coilOf = [] (const PaintedSprings& p)
    {
        // Finds the coil by its shape: wide, more than 2 units high, and with a red above 0xB0.
        // The guides, with a red of 0xA2, and the anchors, with 0x7B, fall below that.
        for (const auto& e : p.recorder.entries())
            if (e.kind == Recorder::Kind::fill && e.bounds.getWidth() > 40.0f && e.bounds.getHeight() > 2.0f
                && e.colour.getRed() > 0xB0)
                return &e;
        // The cast gives this return the same type as the one above, which a lambda without a
        // stated return type needs.
        return static_cast<const Recorder::Entry*> (nullptr);
    };
    ASSERT_NE (coilOf (loose), nullptr);
    ASSERT_NE (coilOf (tight), nullptr);
    // Full damping leaves about 35 percent opacity, as 0.35 * 255 = 89.25; without damping the
    // coil is opaque.
    EXPECT_EQ (coilOf (loose)->colour.getAlpha(), 89);
    EXPECT_EQ (coilOf (tight)->colour.getAlpha(), 255);
    // More turns make a longer outline: 40 coils against 14.
    const auto turns = [] (const juce::Path& p)
    {
        // The number of path elements stands in for the number of turns. The turns differ by 40 /
        // 14, about 2.9, so asking for more than double leaves some room.
        int pieces = 0;
        for (juce::Path::Iterator it (p); it.next();)
            ++pieces;
        return pieces;
    };
    EXPECT_GT (turns (coilOf (tight)->path), 2 * turns (coilOf (loose)->path));
    const auto bounds = getSpringBounds (loose.module);
    // However few its turns, the coil must stretch over the whole width; the 1.5 allows for the
    // stroke's thickness at the ends.
    EXPECT_NEAR (coilOf (loose)->bounds.getX(), bounds.getX(), 1.5f);
    EXPECT_NEAR (coilOf (loose)->bounds.getRight(), bounds.getRight(), 1.5f);
}

TEST (ResonatorFace, ShowsTheMaterialItsValueChooses)
{
    struct Case
    {
        float value;
        const char* name;
    };
    // Values are rounded to the nearest material, and halves go to the even number: neither 4.5
    // nor 5.5 shows GONG, which is 5. A negative value is limited to 0, PIPES.
    const Case cases[] = { { 0.0f, "PIPES" },   { -3.0f, "PIPES" }, { 4.5f, "STONE" },    { 5.5f, "SPRINGS" },
                           { 9.0f, "CERAMIC" }, { 1.0f, "PLATE" },  { 7.0f, "MEMBRANE" }, { 5.0f, "GONG" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        auto module = makeModuleRecord (kind::resonator, 8, {});
        module.values[resonatorModule::material] = c.value;
        Recorder recorder (800, 800);
        juce::Graphics g (recorder);
        EXPECT_TRUE (paintFaceBody (g, FaceContext { module, emptyModuleDisplaySnapshot() }));
        EXPECT_NE (recorder.findText (c.name), nullptr);
        EXPECT_GT (recorder.fills().size(), 1u);
    }
    // Live data shows the engine's material, not the stored one.
    auto module = makeModuleRecord (kind::resonator, 8, {});
    // The stored value would show PIPES, so finding WOOD proves that the live value of 3 was used.
    module.values[resonatorModule::material] = 0.0f;
    ModuleDisplaySnapshot live;
    live.moduleId = module.id;
    live.inputValues[resonatorModule::material] = 3.0f;
    Recorder recorder (800, 800);
    juce::Graphics g (recorder);
    paintFaceBody (g, FaceContext { module, live, true });
    EXPECT_NE (recorder.findText ("WOOD"), nullptr);
}

TEST (ResonatorFace, BrightnessLightensTheColourAndRaisesItsAlpha)
{
    // The alpha runs from about 0.52 to 0.90 of 255 as the brightness goes from 0 to 1.
    EXPECT_EQ (resonatorMaterialColour (0, 0.0f).getAlpha(), 133);
    EXPECT_EQ (resonatorMaterialColour (0, 1.0f).getAlpha(), 230);
    // Even at zero brightness the colour is mixed 8 percent towards white. The alpha is set to
    // full first, so that only the colour is compared.
    EXPECT_EQ (resonatorMaterialColour (0, 0.0f).withAlpha ((juce::uint8) 255),
               juce::Colour (0xFF6EADD0).interpolatedWith (juce::Colours::white, 0.08f));
}
} // namespace
} // namespace nodewharf
