/*
 * Paints the complex oscillator's wave from three values through its cache, then checks the cached
 * path, the recorded fills and the repaint rule against those values. The cache is filled by
 * painting, so its path is read only afterwards.
 */
#include "faces/WaveFaces.h"

#include "catalogue/ModuleCatalogue.h"
#include "document/DefaultPatches.h"
#include "faces/FaceRepaint.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/WavePaths.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
TEST (ComplexOscillatorFace, TheWaveFollowsItsTripleAndRepaintsWhenItMoves)
{
    const juce::Rectangle<float> area (10.0f, 10.0f, 300.0f, 80.0f);
    const std::array<float, 3> triple { 0.6f, 0.2f, 0.4f };
    ComplexOscillatorFaceCache cache;
    test::RecordingGraphicsContext recorder (400, 200);
    {
        juce::Graphics g (recorder);
        paintComplexOscillatorFace (cache, g, area, triple, juce::Colours::white);
    }
    // The line is the wave of the triple, and a faint fill under it.
    EXPECT_EQ (cache.wavePath.toString(), buildComplexOscillatorWavePath (area, 0.6f, 0.2f, 0.4f).toString());
    // The line is opaque and the fill under it has alpha 0x1A, 26 of 255, so the exact colours
    // tell the two apart.
    EXPECT_EQ (recorder.fillsOfColour (juce::Colours::white).size(), 1u);
    EXPECT_EQ (recorder.fillsOfColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1A)).size(), 1u);

    EXPECT_TRUE (vec3Equals (triple, triple));
    EXPECT_FALSE (vec3Equals (triple, { 0.6f, 0.2f, 0.5f }));
    // NaN is not equal to itself, so a triple that holds one counts as changed even when compared
    // with itself.
    const std::array<float, 3> withNan { NAN, 0.2f, 0.4f };
    EXPECT_FALSE (vec3Equals (withNan, withNan));

    // The display repaints when a live wave value moves, and not while it rests.
    const auto module = makeModuleRecord (kind::complexOscillator, 2, {});
    ModuleDisplaySnapshot before, after;
    // The ids match the record made with id 2, and the context is live before and after, so
    // stepValues[4] is the only difference the rule can see.
    before.moduleId = after.moduleId = 2;
    after.stepValues[4] = 0.3f;
    RepaintContext live;
    live.live = live.wasLive = true;
    RepaintRegions moved, still;
    faceOf (kind::complexOscillator).addRepaintRegions (module, before, after, live, moved);
    faceOf (kind::complexOscillator).addRepaintRegions (module, after, after, live, still);
    EXPECT_EQ (moved.count, 1);
    EXPECT_EQ (still.count, 0);
}
} // namespace
} // namespace nodewharf
