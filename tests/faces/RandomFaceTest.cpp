/*
 * Paints the random module's face into a graphics recorder and checks the recorded fills and texts
 * instead of pixels. One test plays a real module first, so the dots, the snapshot's history and
 * the engine's outputs can be compared with each other. The others hand-build a snapshot or pass
 * the empty one, which isolates the status words and the idle look. Traces are found by exact
 * colour, so a colour change in the face has to be repeated here.
 */
#include "faces/RandomFace.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/support/PlayedSnapshot.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

const Rect area (20.0f, 50.0f, 300.0f, 120.0f);
const juce::Colour flowColour { 0xFF8FDDC9 };

/** The plot band's middle and height in `area`. */
constexpr float mid = 50.0f + 19.0f + (120.0f - 38.0f) / 2.0f, bandHeight = 120.0f - 38.0f;

juce::Colour stepColour()
{
    return juce::Colour (findModuleDescriptor (kind::random)->colour).withAlpha (0.55f);
}

// The recorder is a member and is built before the constructor body runs, so its entries outlive
// the local Graphics and can be queried afterwards.
struct Painted
{
    Painted (const ModuleRecord& module, const ModuleDisplaySnapshot& s)
    {
        juce::Graphics g (recorder);
        paintRandomFace (g, area, module, s);
    }

    /** The present-value dot of a trace: its fill 4 across at the right edge. */
    std::optional<juce::Point<float>> dotOf (juce::Colour c) const
    {
        // The trace line is filled in the same colour as its dot, so only the width of 4 tells
        // them apart.
        for (const auto* e : recorder.fillsOfColour (c))
            if (std::abs (e->bounds.getWidth() - 4.0f) < 0.01f)
                return e->bounds.getCentre();
        return std::nullopt;
    }

    Recorder recorder { 500, 300 };
};

TEST (RandomFace, ThePresentValuesLieAtTheOutputLevels)
{
    test::EffectRig rig (kind::random, 0.0f);
    rig.param (randomModule::rate) = 10.0f;
    rig.param (randomModule::glide) = 0.6f;
    const auto found = test::playedSnapshot (rig, 13);
    ASSERT_TRUE (found.has_value());
    const auto& module = rig.patch.module (rig.effect);
    const auto step = rig.value (rig.effect, randomModule::step);
    const auto flow = rig.value (rig.effect, randomModule::flow);
    // With equal outputs the two dots would share one height, and a face that swapped them would
    // still pass.
    ASSERT_NE (step, flow) << "a glide keeps FLOW apart from STEP";

    const Painted painted (module, *found);
    const auto stepDot = painted.dotOf (stepColour());
    const auto flowDot = painted.dotOf (flowColour.withAlpha (0.95f));
    ASSERT_TRUE (stepDot && flowDot);
    // Y grows downwards, so a positive level lies above the middle: a level of 1 gives 110 - 82 *
    // 0.46 = 72.28.
    EXPECT_NEAR (stepDot->y, mid - bandHeight * 0.46f * step, 0.01f);
    EXPECT_NEAR (flowDot->y, mid - bandHeight * 0.46f * flow, 0.01f);
    EXPECT_EQ (stepDot->x, area.getRight());
    // The newest history entries hold the outputs too: STEP's in its staircase, FLOW's in its line.
    EXPECT_FLOAT_EQ (found->historyB.back(), step);
    // FLOW moves while it glides, so its newest entry gets a tolerance, whereas STEP holds between
    // steps and must match.
    EXPECT_NEAR (found->historyA.back(), flow, 0.05f);
    EXPECT_NE (painted.recorder.findText ("STEP " + ui::formatCompactNumber (step)), nullptr);
}

TEST (RandomFace, StatusAndCaptionsFollowTheSnapshot)
{
    const auto module = makeModuleRecord (kind::random, 4, {});
    struct Case
    {
        const char* what;
        bool externalClock, held;
        float step;
        const char* status;
        const char* caption;
    };
    // The small negative step must round to a plain 0 in the caption, without a minus sign.
    const Case cases[] = {
        { "free running", false, false, 0.25f, nullptr, "STEP 0.25" },
        { "clocked", true, false, -0.001f, "EXT CLOCK", "STEP 0" },
        { "held wins over clocked", true, true, 1.0f, "HOLD", "STEP 1" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ModuleDisplaySnapshot s;
        s.moduleId = module.id;
        s.randomFlagA = c.externalClock;
        s.randomFlagB = c.held;
        s.randomA = c.step;
        const Painted painted (module, s);
        EXPECT_NE (painted.recorder.findText (c.caption), nullptr);
        // Both words are looked for in every case, so a status that should be absent is checked
        // too: the held case must not also show EXT CLOCK.
        for (const auto* status : { "HOLD", "EXT CLOCK" })
            EXPECT_EQ (painted.recorder.findText (status) != nullptr,
                       c.status != nullptr && juce::String (c.status) == status);
    }
}

TEST (RandomFace, WithoutLiveDataTheTracesLieFlatAndNoDotsShow)
{
    const auto module = makeModuleRecord (kind::random, 4, {});
    const Painted painted (module, emptyModuleDisplaySnapshot());
    EXPECT_FALSE (painted.dotOf (stepColour()).has_value());
    EXPECT_FALSE (painted.dotOf (flowColour.withAlpha (0.95f)).has_value());
    // The dot would share this colour, so exactly one fill means the line alone was drawn.
    const auto flow = painted.recorder.fillsOfColour (flowColour.withAlpha (0.95f));
    ASSERT_EQ (flow.size(), 1u);
    EXPECT_NEAR (flow.front()->bounds.getCentreY(), mid, 0.01f);
    EXPECT_EQ (painted.recorder.findText ("HOLD"), nullptr);
}
} // namespace
} // namespace nodewharf
