#include "faces/CassettePicture.h"

#include "catalogue/entries/EffectIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/FaceRepaint.h"
#include "faces/KindFace.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

constexpr int chrome = 0, ferric = 1, worn = 2;
const Rect area { 10.0f, 10.0f, 240.0f, 151.0f };

TEST (CassettePicture, ThePacksFollowTheTapeAndTheHubsRestAtTheirMark)
{
    struct Case
    {
        double position;
        float left, right;
    };
    for (const auto& c : { Case { 0.0, 33.0f, 13.0f }, Case { 1.0, 13.0f, 33.0f },
                           Case { -0.5, 33.0f, 13.0f }, Case { 1.5, 13.0f, 33.0f } })
    {
        SCOPED_TRACE (c.position);
        const auto reels = computeTapeReels (c.position);
        EXPECT_NEAR (reels.leftRadius, c.left, 1.0e-4f);
        EXPECT_NEAR (reels.rightRadius, c.right, 1.0e-4f);
    }
    const auto rest = computeTapeReels (cassetteRestPosition);
    EXPECT_NEAR (rest.leftAngle, 0.0, 1.0e-6);
    EXPECT_NEAR (rest.rightAngle, 0.0, 1.0e-6);
    // Tape wound on turns both hubs forward, the smaller pack's faster.
    const auto on = computeTapeReels (0.5);
    EXPECT_GT (on.leftAngle, 0.0);
    EXPECT_GT (on.rightAngle, on.leftAngle);
}

TEST (CassettePicture, EachTapeWearsItsLabel)
{
    struct Case
    {
        int tape;
        const char* shown;
        const char* absent;
    };
    for (const auto& c : { Case { chrome, "CHROME", "INDEX" }, Case { ferric, "FERRIC", "CHROME" },
                           Case { worn, "NORMAL BIAS", "FERRIC" } })
    {
        SCOPED_TRACE (c.tape);
        Recorder recorder (400, 300);
        juce::Graphics g (recorder);
        paintCassetteFace (g, area, c.tape, 0.5f);
        EXPECT_NE (recorder.findText (c.shown), nullptr);
        EXPECT_EQ (recorder.findText (c.absent), nullptr);
    }
    Recorder empty (400, 300);
    juce::Graphics g (empty);
    paintCassetteFace (g, area.withWidth (0.0f), ferric, 0.5f);
    EXPECT_TRUE (empty.entries().empty() || empty.fills().empty());
}

TEST (CassettePicture, APlayingTapeRepaintsItsHubsAndAtEachStepItsWindow)
{
    auto module = makeModuleRecord (kind::cassette, 4, {});
    module.values[cassetteModule::tape] = (float) ferric;
    ModuleDisplaySnapshot a, b;
    a.moduleId = b.moduleId = module.id;
    a.position = b.position = 0.5f;
    RepaintContext playing;
    playing.live = playing.wasLive = true;
    const auto rule = faceOf (kind::cassette).addRepaintRegions;
    ASSERT_NE (rule, nullptr);
    RepaintRegions still, turning, stepping;
    rule (module, a, b, playing, still);
    rule (module, a, b, RepaintContext {}, still);
    EXPECT_EQ (still.count, 0);
    b.position = 0.5f + 0.2f / 512.0f;
    rule (module, a, b, playing, turning);
    EXPECT_EQ (turning.count, 2) << "within a step only the hubs turn";
    b.position = 0.5f + 2.0f / 512.0f;
    rule (module, a, b, playing, stepping);
    EXPECT_EQ (stepping.count, 3) << "a new step resizes the packs in the window";
}
} // namespace
} // namespace nodewharf
