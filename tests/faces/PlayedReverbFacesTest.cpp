/*
 * Plays reverbs in an EffectRig and checks that their faces show what the engine reports in its
 * snapshots. The spring test follows the coil's colour from rest to lit and back to rest, and the
 * resonator test looks for the name of the chosen material. In both, a snapshot is taken after
 * playing and then painted live through paintFaceBody().
 */
#include "faces/ReverbFaces.h"

#include "catalogue/entries/ReverbIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/FaceContext.h"
#include "faces/FaceDispatch.h"
#include "faces/model/FaceValues.h"
#include "faces/support/PlayedSnapshot.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Recorder = test::RecordingGraphicsContext;

/** The colour of the first spring's coil painted from `block`, live. */
juce::Colour coilColourOf (const ModuleRecord& module, const ModuleDisplaySnapshot& block)
{
    Recorder recorder (800, 800);
    {
        juce::Graphics g (recorder);
        EXPECT_TRUE (paintFaceBody (g, FaceContext { module, block, true }));
    }
    // The first fill that is wide, tall and strongly red is taken for the coil, so this depends on
    // the order of painting as well as on colour. Without a match the result is transparent.
    for (const auto& e : recorder.entries())
        if (e.kind == Recorder::Kind::fill && e.bounds.getWidth() > 40.0f && e.bounds.getHeight() > 2.0f
            && e.colour.getRed() > 0xB0)
            return e.colour;
    return {};
}

TEST (SpringReverbFace, TheSpringsLightWhileFedAndSettleWhenTheInputStops)
{
    test::EffectRig rig (kind::springReverb, 220.0f, 0.8f);
    rig.param (springReverbModule::springs) = 3.0f;
    const auto fed = test::playedSnapshot (rig);
    ASSERT_TRUE (fed.has_value());
    const auto& module = rig.patch.module (rig.effect);
    // The empty snapshot gives the colour at rest, which the lit coil and the settled one are both
    // compared with.
    const auto resting = coilColourOf (module, emptyModuleDisplaySnapshot());
    EXPECT_TRUE (springsExcited (*fed, module, true));
    EXPECT_FALSE (springsExcited (*fed, module, false));
    // Lit toward the warm colour: more red, less blue than at rest.
    const auto lit = coilColourOf (module, *fed);
    EXPECT_GT (lit.getRed(), resting.getRed() + 20);
    EXPECT_LT (lit.getBlue(), resting.getBlue() - 20);

    // The input falls silent: within two seconds every spring is still again.
    rig.patch.module (rig.source).values[lfoModule::depth] = 0.0f;
    rig.apply();
    for (int b = 0; b < 190; ++b)
        rig.harness.render (rig.engine, 512);
    const auto silent = test::publishedSnapshot (rig);
    ASSERT_TRUE (silent.has_value());
    EXPECT_FALSE (springsExcited (*silent, module, true));
    EXPECT_EQ (coilColourOf (module, *silent), resting);
}

TEST (ResonatorFace, PlayingItShowsTheMaterialItIsSetTo)
{
    // The engine reports every value the picture reads, the modulated ones as it applies them.
    struct Case
    {
        float material;
        const char* name;
    };
    // The material is a whole number held in a float parameter, and each case builds its own rig,
    // so no sound or setting carries over from the last.
    for (const auto& c : { Case { 1.0f, "PLATE" }, Case { 4.0f, "STONE" }, Case { 7.0f, "MEMBRANE" } })
    {
        SCOPED_TRACE (c.name);
        test::EffectRig rig (kind::resonator, 220.0f, 0.5f);
        rig.param (resonatorModule::material) = c.material;
        const auto played = test::playedSnapshot (rig);
        ASSERT_TRUE (played.has_value());
        Recorder recorder (800, 800);
        {
            juce::Graphics g (recorder);
            EXPECT_TRUE (paintFaceBody (g, FaceContext { rig.patch.module (rig.effect), *played, true }));
        }
        EXPECT_NE (recorder.findText (c.name), nullptr);
    }
}
} // namespace
} // namespace nodewharf
