/*
 * Checks the waveshaper, the diode and the decimator by rendering a sine, silence or a constant
 * through them and measuring the result. Parameters are set on the rig before start(); a change
 * made while running goes through apply(), through a patch applied with a morph, or, for render
 * quality, straight to the renderer. The later tests keep one rig running across such a change,
 * because what they check is how the sound gets from the old state to the new one.
 */
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "document/DocumentState.h"
#include "dsp/DecibelGain.h"
#include "engine/support/EffectRig.h"

#include <set>

namespace nodewharf
{
namespace
{
using test::EffectRig;

TEST (DistortionArms, DriveAddsHarmonicsThatGrowWithItAndSilenceStaysSilent)
{
    struct DriveCase
    {
        const char* what;
        Kind k;
        int drive;
        float low, high;
    };
    const DriveCase cases[] = {
        { "waveshaper", kind::waveshaper, waveshaperModule::drive, 0.1f, 0.9f },
        { "diode", kind::diode, diodeModule::drive, 0.0f, 24.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Builds a new rig for each drive, so no filter or glide state carries over from the low
        // setting to the high one.
        const auto share = [&] (float drive)
        {
            EffectRig rig (c.k, 500.0f, 0.25f);
            rig.param (c.drive) = drive;
            if (c.k == kind::waveshaper)
            {
                // Folding makes harmonics of its own and a partial mix would dilute them, so both
                // are set to leave the drive as the thing compared.
                rig.param (waveshaperModule::fold) = 0.0f;
                rig.param (waveshaperModule::mix) = 1.0f;
            }
            rig.start();
            return test::harmonicShare (rig.render (9600, 0, 2400), 500.0);
        };
        const auto low = share (c.low), high = share (c.high);
        // The ratio below is not enough by itself: two tiny shares could satisfy it without
        // audible distortion.
        EXPECT_GT (high, 0.02) << "a driven sine gains harmonics";
        EXPECT_GT (high, 2.0 * low) << "more drive, more harmonics";

        EffectRig silent (c.k, 0.0f);
        silent.param (c.drive) = c.high;
        silent.start();
        EXPECT_EQ (test::peakOf (silent.render (4800)), 0.0f) << "silence in, silence out";
    }
}

TEST (DistortionArms, TheDecimatorHoldsAtItsRateOnItsLevels)
{
    struct HoldCase
    {
        const char* what;
        float rate, bits;
        // At 1 kHz a value is held for 48 samples, so 4800 samples hold 100 values; at 8 kHz it is
        // 6 samples and 800 values. A negative `changes` skips that check, and 4800 levels is as
        // many as there are samples, so it sets no limit. Two bits give 2 steps per unit: -1,
        // -0.5, 0, 0.5 and 1.
        int changes, maxLevels;
    };
    // A 37 Hz sine (whose holds never repeat a value) over 0.1 s; the quantiser has 2^(bits - 1) steps per unit, so 2 bits give -1 .. 1 in
    // halves.
    const HoldCase cases[] = {
        { "1 kHz, fine levels: a new value every millisecond", 1000.0f, 16.0f, 100, 4800 },
        { "8 kHz, fine levels", 8000.0f, 16.0f, 800, 4800 },
        { "full rate, 2 bits: five levels", 48000.0f, 2.0f, -1, 5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EffectRig rig (kind::decimator, 37.0f);
        using namespace decimatorModule;
        rig.param (Param::rate) = c.rate;
        rig.param (Param::bits) = c.bits;
        // Smoothing or dry signal would alter the samples within a hold. Both counts compare
        // floats exactly, so they would then come out far too high.
        rig.param (Param::tone) = 1.0f;
        rig.param (Param::mix) = 1.0f;
        rig.start();
        const auto out = rig.render (4800, leftOut, 960);
        int changes = 0;
        std::set<float> levels;
        for (size_t i = 0; i < out.size(); ++i)
        {
            changes += i > 0 && out[i] != out[i - 1] ? 1 : 0;
            levels.insert (out[i]);
        }
        if (c.changes > 0)
        {
            // The sine is not aligned with the holds, so the window's edges may cut one off; hence
            // the tolerance of 2.
            EXPECT_NEAR (changes, c.changes, 2);
        }
        EXPECT_LE ((int) levels.size(), c.maxLevels);
    }
}

TEST (DistortionArms, TheDiodeCrossfadesARenderQualityChangeWithoutAJump)
{
    EffectRig rig (kind::diode, 200.0f, 0.5f);
    rig.param (diodeModule::drive) = 18.0f;
    rig.start();
    // Gives the steepest step of the driven sine at the old quality, measured over several of its
    // 5 ms periods, as the yardstick for the crossfade.
    const auto before = rig.render (2400);
    float largestStep = 0.0f;
    for (size_t i = 1; i < before.size(); ++i)
        largestStep = std::max (largestStep, std::abs (before[i] - before[i - 1]));
    rig.engine.renderer.renderQuality = 2; // the next block starts the crossfade
    const auto after = rig.render (480);
    // The factor 1.5 leaves room for the two renderings to differ a little while they blend; a
    // hard switch between them would show as a larger step.
    for (size_t i = 1; i < after.size(); ++i)
        EXPECT_LE (std::abs (after[i] - after[i - 1]), 1.5f * largestStep) << "sample " << i;
}

TEST (DistortionArms, TheLevelGlidesOverTwentyMillisecondsAndJumpsWithAMorph)
{
    EffectRig rig (kind::waveshaper, 0.0f);
    using namespace waveshaperModule;
    const auto input = rig.addConstant (0.5f);
    rig.patch.connect (input, signalMathModule::out, rig.effect, left);
    // With the mix at 0 the waveshaping is left out, so output divided by the constant input is
    // just the level's gain.
    rig.param (mix) = 0.0f;
    rig.param (level) = -12.0f;
    rig.start();
    rig.run (4800);
    const auto ratio = [&] { return rig.value (rig.effect) / 0.5f; };
    EXPECT_NEAR (ratio(), gainAboveFloor (-12.0f), 1e-4f);

    rig.param (level) = 0.0f;
    rig.apply();
    rig.run (480);
    // 480 samples are 10 of the 20 ms. The glide is linear in gain, not in decibels: from about
    // 0.251 to 1 the midpoint is about 0.626, where halfway in decibels would be -6 dB, or about
    // 0.5.
    EXPECT_NEAR (ratio(), 0.5f * (gainAboveFloor (-12.0f) + 1.0f), 0.01f) << "halfway through the glide";
    rig.run (480);
    EXPECT_NEAR (ratio(), 1.0f, 1e-4f);

    rig.param (level) = -12.0f;
    SnapshotMorph morph;
    morph.morphTimeMs = 40.0f;
    // Marks the level of this module as a parameter to move gradually; the patch applied next
    // holds the value it ends on.
    morph.morphMasks[rig.effect].set (level);
    rig.engine.applyPatch (rig.patch.patch, morph);
    int between = 0;
    // The 40 ms morph takes 1920 samples, so the loop also covers its end.
    for (int i = 0; i < 2400; ++i)
    {
        rig.step();
        const auto db = rig.entry (rig.effect).values[level];
        between += db > -12.0f && db < 0.0f ? 1 : 0;
        // The gain must match the morphed level at each sample. If the 20 ms glide still ran on
        // top, it would lag behind and fail here.
        ASSERT_NEAR (ratio(), gainAboveFloor (db), 1e-4f) << i;
    }
    EXPECT_GT (between, 1000) << "the morph moves the level for 40 ms";
    EXPECT_NEAR (ratio(), gainAboveFloor (-12.0f), 1e-4f);
}
} // namespace
} // namespace nodewharf
