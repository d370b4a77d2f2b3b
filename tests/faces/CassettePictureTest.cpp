/*
 * Checks the cassette drawing at three levels: the reel geometry computed from a tape position,
 * the painted face as recorded calls or pixels, and the image cache behind it. Positions run from
 * 0 to 1 and the picture changes in steps of 1/512, which decides both when a cached picture can
 * be reused and when the tape window has to be repainted. The hubs turn within a step as well, so
 * they have repaint regions of their own and are drawn over the cached image. pictureAt renders
 * real pixels for comparison, while the other painting tests read a recorder.
 */
#include "faces/CassettePicture.h"

#include "catalogue/entries/EffectIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/FaceRepaint.h"
#include "faces/KindFace.h"
#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

// These values serve both as the tape argument of the painter and the cache and, cast to float, as
// the module's stored tape value.
constexpr int chrome = 0, ferric = 1, worn = 2;
const Rect area { 10.0f, 10.0f, 240.0f, 151.0f };

TEST (CassettePicture, ThePacksFollowTheTapeAndTheHubsRestAtTheirMark)
{
    struct Case
    {
        double position;
        float left, right;
    };
    // The last two cases lie outside 0 to 1 and expect the radii of the nearest end, so the
    // geometry limits the position itself.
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
    // The second text has to be missing, so a face that shows the right label together with a
    // wrong one fails.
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
    // A face without width has to be accepted and leave no fill; recorded entries of other kinds
    // would still pass.
    paintCassetteFace (g, area.withWidth (0.0f), ferric, 0.5f);
    EXPECT_TRUE (empty.entries().empty() || empty.fills().empty());
}

TEST (CassettePicture, APlayingTapeRepaintsItsHubsAndAtEachStepItsWindow)
{
    auto module = makeModuleRecord (kind::cassette, 4, {});
    module.values[cassetteModule::tape] = (float) ferric;
    ModuleDisplaySnapshot a, b;
    // Both snapshots carry the module's id and the same position, so in the playing calls below
    // only the position written to b can cause a repaint.
    a.moduleId = b.moduleId = module.id;
    a.position = b.position = 0.5f;
    RepaintContext playing;
    playing.live = playing.wasLive = true;
    const auto rule = faceOf (kind::cassette).addRepaintRegions;
    ASSERT_NE (rule, nullptr);
    RepaintRegions still, turning, stepping;
    // Both calls add to the same list, so a count of 0 shows that neither a playing tape at an
    // unchanged position nor a default context asks for a repaint.
    rule (module, a, b, playing, still);
    rule (module, a, b, RepaintContext {}, still);
    EXPECT_EQ (still.count, 0);
    // Counted in steps, 0.5 is 256 and this is 256.2, which still belongs to step 256.
    b.position = 0.5f + 0.2f / 512.0f;
    rule (module, a, b, playing, turning);
    EXPECT_EQ (turning.count, 2) << "within a step only the hubs turn";
    // This is step 258 against 256, so the window joins the two hub regions.
    b.position = 0.5f + 2.0f / 512.0f;
    rule (module, a, b, playing, stepping);
    EXPECT_EQ (stepping.count, 3) << "a new step resizes the packs in the window";
}
/** The cassette drawn into a transparent image at `scale` pixels per design unit, the design filling it. */
juce::Image pictureAt (float scale, int tape, float position, CassetteImageCache* cache)
{
    // Rounding up keeps the last partial pixel inside the image: at scale 0.5 a height of 75.5
    // becomes 76.
    const auto side = [scale] (float units) { return (int) std::ceil (units * scale); };
    return test::paintImage (side (240.0f), side (151.0f),
                             [&] (juce::Graphics& g)
                             {
                                 g.addTransform (juce::AffineTransform::scale (scale));
                                 paintCassetteFace (g, { 0.0f, 0.0f, 240.0f, 151.0f }, tape, position, cache);
                             });
}

TEST (CassetteImageCache, TheCachedPictureIsTheDirectDrawing)
{
    // At a position on a step of the picture, so that both draw the same packs.
    for (const int tape : { chrome, ferric, worn })
    {
        SCOPED_TRACE (tape);
        // A new cache for each tape means that the first cached painting has to build its picture,
        // and only the second can reuse it. Position 0.25 is exactly step 128.
        CassetteImageCache cache;
        const auto direct = pictureAt (1.0f, tape, 0.25f, nullptr);
        EXPECT_EQ (test::differingPixels (pictureAt (1.0f, tape, 0.25f, &cache), direct), 0);
        EXPECT_EQ (test::differingPixels (pictureAt (1.0f, tape, 0.25f, &cache), direct), 0)
            << "from the cache";
    }
}

TEST (CassetteImageCache, OnePicturePerPixelSizeTapeAndStepTheLeastRecentlyUsedReplaced)
{
    CassetteImageCache cache;
    const auto& first = cache.lookup (ferric, 0.5f, 1.0f);
    // The pixel address identifies a picture: a lookup that gives the same address has reused it.
    const auto* image = first.image.getPixelData();
    EXPECT_EQ (first.width, 240);
    EXPECT_EQ (first.height, 151);
    EXPECT_EQ (first.positionKey, 256);
    // Within one step and one rounded pixel size the picture is the same.
    EXPECT_EQ (cache.lookup (ferric, 0.5f + 0.4f / 512.0f, 0.999f).image.getPixelData(), image);
    // This lookup also takes a second place in the cache, which the eviction check below counts
    // on.
    EXPECT_EQ (cache.lookup (ferric, -1.0f, 1.0f).positionKey, 0) << "a position before the start draws as 0";

    struct Case
    {
        const char* what;
        int tape;
        float position, scale;
    };
    const Case others[] = { { "another tape", worn, 0.5f, 1.0f },
                            { "another step", ferric, 0.5f + 2.0f / 512.0f, 1.0f },
                            { "another pixel size", ferric, 0.5f, 2.0f } };
    // Two pictures are held already, so these three make five. The first was last used before the
    // step 0 picture was made, so it is the oldest when the scale 2 picture needs a place. Another
    // lookup of the first one in between would make a different entry give way.
    for (const auto& c : others)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NE (cache.lookup (c.tape, c.position, c.scale).image.getPixelData(), image);
    }
    // Four pictures are kept: the first one, used least recently, gave its place to the fifth.
    EXPECT_TRUE (std::none_of (cache.entries.begin(), cache.entries.end(),
                               [] (const CassetteImageCache::Entry& e)
                               { return e.tapeType == ferric && e.positionKey == 256 && e.width == 240; }));

    // A size beyond the limits takes the nearest one.
    EXPECT_EQ (cache.lookup (chrome, 0.0f, 100.0f).width, 960);
    // Without limits the widths would be 24000 and 2.4 pixels; 960 and 60 are four times and a
    // quarter of the 240 unit design.
    EXPECT_EQ (cache.lookup (chrome, 0.0f, 0.01f).width, 60);
}

TEST (CassetteImageCache, OnlyTheHubsAreDrawnOverTheCachedPicture)
{
    CassetteImageCache cache;
    Recorder direct (400, 300), cached (400, 300);
    {
        juce::Graphics g (direct);
        paintCassetteFace (g, area, ferric, 0.5f);
    }
    {
        juce::Graphics g (cached);
        paintCassetteFace (g, area, ferric, 0.5f, &cache);
    }
    EXPECT_EQ (cached.ofKind (Recorder::Kind::image).size(), 1u);
    EXPECT_EQ (cached.fills().size(), 2u) << "the two hubs";
    EXPECT_GT (direct.fills().size(), 50u);
    EXPECT_TRUE (direct.ofKind (Recorder::Kind::image).empty());
}
} // namespace
} // namespace nodewharf
