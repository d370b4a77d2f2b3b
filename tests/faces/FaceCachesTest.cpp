#include "faces/FaceCaches.h"

#include "catalogue/entries/ToneIndexes.h"
#include "document/DefaultPatches.h"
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
} // namespace
} // namespace nodewharf
