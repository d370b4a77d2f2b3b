#include "faces/DelayFaces.h"

#include "document/DefaultPatches.h"
#include "faces/FaceRepaint.h"
#include "faces/model/PanelGeometry.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

constexpr float turn = juce::MathConstants<float>::twoPi;

TEST (TapeEchoFace, TheReelsTurnWithThePhaseTheSmallerOneFaster)
{
    struct Case
    {
        float phase, left, right;
    };
    for (const auto& c : { Case { 0.0f, 0.0f, 0.14f }, Case { 0.75f, -0.75f, 0.14f - 1.0f },
                           Case { 0.3f, -0.3f, 0.14f - 0.4f } })
    {
        SCOPED_TRACE (c.phase);
        EXPECT_NEAR (tapeReelAngle (0, c.phase), c.left * turn, 1.0e-4f);
        EXPECT_NEAR (tapeReelAngle (1, c.phase), c.right * turn, 1.0e-4f);
    }
}

TEST (TapeEchoFace, ThePictureIsFittedAndCentredInItsArea)
{
    struct Case
    {
        Rect area;
        float scale;
    };
    for (const auto& c :
         { Case { { 0.0f, 0.0f, 312.0f, 186.0f }, 1.0f }, Case { { 10.0f, 20.0f, 624.0f, 186.0f }, 1.0f },
           Case { { 0.0f, 0.0f, 156.0f, 400.0f }, 0.5f } })
    {
        const auto picture =
            Rect (tapeMachineWidth, tapeMachineHeight).transformedBy (tapeMachineTransform (c.area));
        EXPECT_NEAR (picture.getWidth(), tapeMachineWidth * c.scale, 1.0e-3f);
        EXPECT_NEAR (picture.getCentreX(), c.area.getCentreX(), 1.0e-3f);
        EXPECT_NEAR (picture.getCentreY(), c.area.getCentreY(), 1.0e-3f);
    }
    Recorder recorder (400, 400);
    juce::Graphics g (recorder);
    paintTapeEchoFace (g, { 10.0f, 10.0f, 0.0f, 100.0f }, juce::Colours::red, 0.0f);
    EXPECT_TRUE (recorder.fills().empty());
    paintTapeEchoFace (g, { 10.0f, 10.0f, 312.0f, 186.0f }, juce::Colours::red, 0.0f);
    EXPECT_FALSE (recorder.fills().empty());
    // The head gaps carry the accent.
    EXPECT_EQ (recorder.fillsOfColour (juce::Colours::red.darker (0.65f)).size(), 3u);
}

TEST (TapeEchoFace, OnlyTheReelsRepaintWhileTheTapeRuns)
{
    const auto module = makeModuleRecord (kind::echo, 9, {});
    ModuleDisplaySnapshot a, b;
    a.moduleId = b.moduleId = module.id;
    a.position = b.position = 0.2f;
    RepaintContext playing;
    playing.live = playing.wasLive = true;
    const auto rule = faceOf (kind::echo).addRepaintRegions;
    RepaintRegions out;
    rule (module, a, b, playing, out);
    rule (module, a, b, RepaintContext {}, out);
    EXPECT_EQ (out.count, 0);
    b.position = 0.25f;
    rule (module, a, b, playing, out);
    ASSERT_EQ (out.count, 2);
    const auto display = getDisplayBounds (kind::echo);
    EXPECT_EQ (out.areas[0], getTapeMachineReelBounds (display, leftReelCentre));
    EXPECT_EQ (out.areas[1], getTapeMachineReelBounds (display, rightReelCentre));
    EXPECT_TRUE (display.contains (out.areas[1].getCentre()));
}
} // namespace
} // namespace nodewharf
