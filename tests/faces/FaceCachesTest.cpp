/*
 * Paints faces into a recording graphics context and then reads the caches those paints leave
 * behind. Two helpers cover the two ways a face is drawn, through its elements or through its
 * body, and both hand a FaceCaches to the painter. The tests look entries up by module id, compare
 * them with the painted values, and call retain with the surviving modules to see the rest freed.
 * Tape machine and cassette pictures are shared between modules instead, so they have accessors of
 * their own and stay when retain drops the modules.
 */
#include "faces/FaceCaches.h"

#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/DefaultPatches.h"
#include "document/ShapeTable.h"
#include "faces/FaceContext.h"
#include "faces/FaceDispatch.h"
#include "faces/KindFace.h"
#include "faces/ModulePaintState.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace nodewharf
{
namespace
{
using Recorder = test::RecordingGraphicsContext;

// Calls the element painter straight from the face table, so the caches and the sample rate have
// to be set on the paint state by hand. The recorder ends with the call; the caches are what the
// test reads afterwards.
void paintElementsWith (FaceCaches& caches, const ModuleRecord& module)
{
    Recorder recorder (1600, 1200);
    juce::Graphics g (recorder);
    ModulePaintState state;
    state.caches = &caches;
    state.sampleRate = 48000.0;
    faceOf (module.kind).paintElements (g, module, state);
}

void paintBodyWith (FaceCaches& caches, const ModuleRecord& module, float zoom = 1.0f)
{
    Recorder recorder (1600, 1200);
    juce::Graphics g (recorder);
    // The zoom reaches the painter through the context's transform and not through a field of the
    // face, so a picture kept by its pixel width comes out wider at 2 than at 1.
    g.addTransform (juce::AffineTransform::scale (zoom));
    FaceContext face { module, emptyModuleDisplaySnapshot() };
    face.caches = &caches;
    EXPECT_TRUE (paintFaceBody (g, face));
}

TEST (FaceCaches, EachModuleKeepsItsOwnCacheUntilItLeavesThePatch)
{
    FaceCaches caches;
    auto first = makeModuleRecord (kind::graphicEq, 1, {});
    auto second = makeModuleRecord (kind::graphicEq, 2, {});
    // Opposite gains make a shared entry visible: if both modules wrote to one cache, the second
    // paint would leave -6 for both.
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
    // The list names the modules that stay. Five entries less the two left out of it make three.
    caches.retain ({ second, brevo, complex });
    EXPECT_EQ (caches.size(), 3u);
    // The same address before and after shows that retain left the surviving entry where it was.
    EXPECT_EQ (&caches.of<GraphicEqDisplay> (second.id), kept);
    caches.retain ({});
    EXPECT_EQ (caches.size(), 0u);
}
TEST (FaceCaches, EveryResponseAndSpringFaceKeepsACacheOfItsOwnPerModule)
{
    // Two modules of a kind with different values each keep the key they were drawn from.
    struct Case
    {
        Kind kind;
        size_t parameter;
        float first, second;
        // Reads back the value a drawing was keyed on from whichever cache type the kind uses, so
        // the loop below can treat unlike caches alike.
        std::function<float (FaceCaches&, int32_t)> drawnFrom;
    };
    const auto param = [] (int band) { return (size_t) parametricEqModule::bandParam (band, 0); };
    const Case cases[] = {
        { kind::quadPeakFilter, 0, 800.0f, 3000.0f,
          [] (FaceCaches& c, int32_t id) { return c.of<FilterFaceCache> (id).params[0]; } },
        { kind::combResonator, 0, 300.0f, 900.0f,
          [] (FaceCaches& c, int32_t id) { return c.of<FilterFaceCache> (id).params[0]; } },
        { kind::ladderFilter, 0, 500.0f, 5000.0f,
          [] (FaceCaches& c, int32_t id) { return c.of<FilterFaceCache> (id).params[0]; } },
        { kind::wakeFilter, 0, 400.0f, 4000.0f,
          [] (FaceCaches& c, int32_t id) { return c.of<DropsFilterFaceCache> (id).values[0]; } },
        { kind::springReverb, springReverbModule::dispersion, 0.0f, 1.0f,
          [] (FaceCaches& c, int32_t id) { return (float) c.of<SpringFaceCache> (id).coils; } },
        { kind::parametricEq, param (0), 200.0f, 2000.0f,
          [param] (FaceCaches& c, int32_t id)
          { return c.of<ParametricEqResponse> (id).cachedParameters[param (0)]; } },
        { kind::brevo, brevoModule::tilt, 6.0f, -3.0f,
          [] (FaceCaches& c, int32_t id) { return c.of<TiltEqCurve> (id).cachedTilt; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        FaceCaches caches;
        auto first = makeModuleRecord (c.kind, 1, {});
        auto second = makeModuleRecord (c.kind, 2, {});
        first.values[c.parameter] = c.first;
        second.values[c.parameter] = c.second;
        // The face table decides the route: a kind with a body painter goes through paintFaceBody,
        // the others have their elements painted.
        for (const auto* m : { &first, &second })
            if (faceOf (c.kind).paintBody != nullptr)
                paintBodyWith (caches, *m);
            else
                paintElementsWith (caches, *m);
        ASSERT_EQ (caches.size(), 2u);
        // The spring face caches a number of coils instead of the raw dispersion: 26 * 0 + 14 = 14
        // for the first module and 26 * 1 + 14 = 40 for the second. For the other kinds the key is
        // the parameter value itself.
        const auto keyOf = [&c] (float v) { return c.kind == kind::springReverb ? 26.0f * v + 14.0f : v; };
        EXPECT_FLOAT_EQ (c.drawnFrom (caches, first.id), keyOf (c.first));
        EXPECT_FLOAT_EQ (c.drawnFrom (caches, second.id), keyOf (c.second));
        // Freed with its module.
        caches.retain ({ second });
        EXPECT_EQ (caches.size(), 1u);
    }
}

TEST (FaceCaches, AllTapeEchoesShareOneMachinePictureAndAllCassettesTheirFourPictures)
{
    FaceCaches caches;
    const auto validPictures = [] (const auto& cache)
    {
        return std::count_if (cache.entries.begin(), cache.entries.end(),
                              [] (const auto& e) { return e.image.isValid(); });
    };

    // Two machines in the kind's accent at one zoom: the second draws the first one's picture.
    auto shortEcho = makeModuleRecord (kind::echo, 1, {}), longEcho = makeModuleRecord (kind::echo, 2, {});
    // The two echoes differ in delay time, so a single shared picture also shows that the time is
    // no part of its key.
    shortEcho.values[tapeEchoModule::time] = 0.2f;
    longEcho.values[tapeEchoModule::time] = 0.6f;
    paintBodyWith (caches, shortEcho);
    // A juce::Image is a handle to reference-counted pixel data. Equal data pointers after the
    // second paint mean that the first picture is still in the slot, and not a new one that merely
    // looks the same.
    const auto* machine = caches.tapeMachinePictures().entries[0].image.getPixelData();
    paintBodyWith (caches, longEcho);
    EXPECT_EQ (validPictures (caches.tapeMachinePictures()), 1);
    EXPECT_EQ (caches.tapeMachinePictures().entries[0].image.getPixelData(), machine);

    // Cassettes: two ferric ones at one zoom share a picture; five pictures among them replace the least
    // recently used, whichever module drew it.
    const auto cassette = [] (int32_t id, int tape)
    {
        auto m = makeModuleRecord (kind::cassette, id, {});
        m.values[cassetteModule::tape] = (float) tape;
        return m;
    };
    constexpr int chrome = 0, ferric = 1, worn = 2;
    const auto holds = [&caches] (int tape, int width)
    {
        const auto& entries = caches.cassettePictures().entries;
        return std::any_of (entries.begin(), entries.end(),
                            [&] (const CassetteImageCache::Entry& e)
                            { return e.image.isValid() && e.tapeType == tape && e.width == width; });
    };
    paintBodyWith (caches, cassette (3, ferric));
    paintBodyWith (caches, cassette (4, ferric));
    EXPECT_EQ (validPictures (caches.cassettePictures()), 1);
    paintBodyWith (caches, cassette (5, chrome));
    paintBodyWith (caches, cassette (6, worn));
    // Three pictures exist by now, all painted at zoom 1, so slot 0 gives their width whichever
    // tape it holds.
    const auto oneZoomWidth = caches.cassettePictures().entries[0].width;
    // Module 3 at zoom 2 needs a wider ferric picture. It joins the other three, 3 + 1 = 4, and
    // the narrow one stays.
    paintBodyWith (caches, cassette (3, ferric), 2.0f);
    EXPECT_EQ (validPictures (caches.cassettePictures()), 4);
    EXPECT_TRUE (holds (ferric, oneZoomWidth));
    const auto& entries = caches.cassettePictures().entries;
    const auto zoomedWidth =
        std::max_element (entries.begin(), entries.end(),
                          [] (const auto& a, const auto& b) { return a.width < b.width; })
            ->width;
    ASSERT_GT (zoomedWidth, oneZoomWidth);
    // This is the fifth combination, worn tape at zoom 2. The earlier pictures were last used in
    // the order narrow ferric, chrome, worn, then wide ferric, so the narrow ferric one has to go.
    // Module 4 drew that one before, but the module plays no part in the choice.
    paintBodyWith (caches, cassette (4, worn), 2.0f);
    EXPECT_FALSE (holds (ferric, oneZoomWidth)) << "the least recently used picture gave its place";
    EXPECT_TRUE (holds (chrome, oneZoomWidth) && holds (worn, oneZoomWidth) && holds (ferric, zoomedWidth)
                 && holds (worn, zoomedWidth));

    // They are no module's own: none counts among the modules' caches, and none goes with its modules.
    EXPECT_EQ (caches.size(), 0u);
    caches.retain ({});
    EXPECT_EQ (validPictures (caches.tapeMachinePictures()), 1);
    EXPECT_EQ (validPictures (caches.cassettePictures()), 4);
}

// Both kinds use the same cache type, so it is the module id that has to keep their entries apart.
TEST (FaceCaches, TheMultimodeFiltersKeepTheirSetCurvePerModule)
{
    FaceCaches caches;
    auto first = makeModuleRecord (kind::filter, 1, {});
    auto second = makeModuleRecord (kind::ironFilter, 2, {});
    paintBodyWith (caches, first);
    paintBodyWith (caches, second);
    ASSERT_EQ (caches.size(), 2u);
    EXPECT_TRUE (caches.of<FilterResponseCaches> (first.id).set.valid);
    EXPECT_TRUE (caches.of<FilterResponseCaches> (second.id).set.valid);
    EXPECT_NE (&caches.of<FilterResponseCaches> (first.id), &caches.of<FilterResponseCaches> (second.id));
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
    // These are references, not copies. The second one is compared again after retain, so the
    // entry it names must keep its address.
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
