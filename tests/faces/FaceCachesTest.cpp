#include "faces/FaceCaches.h"

#include "catalogue/entries/ToneIndexes.h"
#include "document/DefaultPatches.h"
#include "document/ShapeTable.h"
#include "faces/FaceContext.h"
#include "faces/FaceDispatch.h"
#include "faces/KindFace.h"
#include "faces/ModulePaintState.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Recorder = test::RecordingGraphicsContext;

void paintElementsWith (FaceCaches& caches, const ModuleRecord& module)
{
    Recorder recorder (1600, 1200);
    juce::Graphics g (recorder);
    ModulePaintState state;
    state.caches = &caches;
    state.sampleRate = 48000.0;
    faceOf (module.kind).paintElements (g, module, state);
}

void paintBodyWith (FaceCaches& caches, const ModuleRecord& module)
{
    Recorder recorder (1600, 1200);
    juce::Graphics g (recorder);
    FaceContext face { module, emptyModuleDisplaySnapshot() };
    face.caches = &caches;
    EXPECT_TRUE (paintFaceBody (g, face));
}

TEST (FaceCaches, EachModuleKeepsItsOwnCacheUntilItLeavesThePatch)
{
    FaceCaches caches;
    auto first = makeModuleRecord (kind::graphicEq, 1, {});
    auto second = makeModuleRecord (kind::graphicEq, 2, {});
    first.values[0] = 6.0f;
    second.values[0] = -6.0f;
    paintElementsWith (caches, first);
    paintElementsWith (caches, second);
    ASSERT_EQ (caches.size(), 2u);
    // Painting the second EQ leaves the first one's response as it was built.
    EXPECT_FLOAT_EQ (caches.of<GraphicEqDisplay> (first.id).cachedValues[0], 6.0f);
    EXPECT_FLOAT_EQ (caches.of<GraphicEqDisplay> (second.id).cachedValues[0], -6.0f);

    const auto brevo = makeModuleRecord (kind::brevo, 3, {});
    const auto shaper = makeModuleRecord (kind::waveshaper, 4, {});
    const auto complex = makeModuleRecord (kind::complexOscillator, 5, {});
    paintElementsWith (caches, brevo);
    paintBodyWith (caches, shaper);
    paintBodyWith (caches, complex);
    EXPECT_EQ (caches.size(), 5u);
    EXPECT_TRUE (caches.of<EffectFaceCache> (shaper.id).valid);
    EXPECT_FALSE (caches.of<ComplexOscillatorFaceCache> (complex.id).wavePath.isEmpty());

    // The first EQ and the waveshaper are removed: their caches go, the others stay as they were.
    const auto* kept = &caches.of<GraphicEqDisplay> (second.id);
    caches.retain ({ second, brevo, complex });
    EXPECT_EQ (caches.size(), 3u);
    EXPECT_EQ (&caches.of<GraphicEqDisplay> (second.id), kept);
    caches.retain ({});
    EXPECT_EQ (caches.size(), 0u);
}

TEST (FaceCaches, EachAdvancedLfoKeepsThePathsOfItsOwnCurve)
{
    FaceCaches caches;
    auto sine = makeModuleRecord (kind::advancedLfo, 1, {});
    auto saw = makeModuleRecord (kind::advancedLfo, 2, {});
    fillShapeTable (saw.lfoPoints, 2);
    paintBodyWith (caches, sine);
    paintBodyWith (caches, saw);
    ASSERT_EQ (caches.size(), 2u);
    const auto& first = caches.of<AdvancedLfoDisplay> (sine.id);
    const auto& second = caches.of<AdvancedLfoDisplay> (saw.id);
    EXPECT_TRUE (first.valid && second.valid);
    EXPECT_EQ (first.cachedPoints, sine.lfoPoints);
    EXPECT_EQ (second.cachedPoints, saw.lfoPoints) << "painting one LFO leaves the other's paths alone";
    EXPECT_NE (first.strokePath.toString(), second.strokePath.toString());

    caches.retain ({ saw });
    EXPECT_EQ (caches.size(), 1u) << "the removed LFO's paths go with it";
    EXPECT_EQ (&caches.of<AdvancedLfoDisplay> (saw.id), &second);
}
} // namespace
} // namespace nodewharf
