/*
 * Calls the tape echo face's repaint rule directly with two snapshots of one module, first at
 * equal positions and then with one moved on, and checks which regions it adds.
 */
#include "faces/DelayFaces.h"

#include "faces/KindFace.h"
#include "faces/TapeMachinePicture.h"

#include "document/DefaultPatches.h"
#include "faces/FaceRepaint.h"
#include "faces/model/PanelGeometry.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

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
    // Both calls add to the same list, so the single check below covers a live context without
    // movement as well as a default context.
    rule (module, a, b, RepaintContext {}, out);
    EXPECT_EQ (out.count, 0);
    b.position = 0.25f;
    rule (module, a, b, playing, out);
    // Stops the test before areas are read that were not added.
    ASSERT_EQ (out.count, 2);
    const auto display = getDisplayBounds (kind::echo);
    EXPECT_EQ (out.areas[0], getTapeMachineReelBounds (display, leftReelCentre));
    EXPECT_EQ (out.areas[1], getTapeMachineReelBounds (display, rightReelCentre));
    EXPECT_TRUE (display.contains (out.areas[1].getCentre()));
}
} // namespace
} // namespace nodewharf
