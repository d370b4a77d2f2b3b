/*
 * Checks a tilt equaliser built from a low and a high shelf around one cutoff, followed by an
 * optional soft clipper. A state is initialised for a rate, given settings and then ticked with
 * audio and two control inputs, for tilt and cutoff. The first settings apply at once; later ones
 * glide over 10 ms, which is 480 samples at 48 kHz, and many of the sample counts below come from
 * that. The helper runLeft advances the caller's state, so successive calls continue one signal.
 */
#include "dsp/Brevo.h"
#include "dsp/KernelTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
BrevoState brevoWith (double rate, const BrevoSettings& settings)
{
    // Init comes first because the settings that follow it are the first ones and so take effect
    // without a glide.
    BrevoState state;
    brevoInit (state, rate);
    brevoSetSettings (state, settings);
    return state;
}

std::vector<float> runLeft (BrevoState& state, const std::vector<float>& input, float tiltCv = 0.0f,
                            float cutoffCv = 0.0f)
{
    std::vector<float> out (input.size());
    // Both channels get the same input, so the left output alone stands for the result.
    for (size_t i = 0; i < input.size(); ++i)
        out[i] = brevoTick (state, input[i], input[i], tiltCv, cutoffCv).left;
    return out;
}
} // namespace

TEST (Brevo, ShelfTypesTiltAroundTheCutoff)
{
    struct Case
    {
        const char* what;
        float tilt;
        int type;
        double lowDb, highDb;
    };
    // A positive tilt lowers the bass and raises the treble by the same number of dB, and a
    // negative one does the reverse. Cut keeps only the shelf that lowers, Boost only the one that
    // raises, and which shelf that is depends on the sign: Cut at +6 uses the low shelf, at -9 the
    // high one.
    const Case cases[] = {
        { "Mix +6: low shelf -6, high shelf +6", 6.0f, brevoMix, -6.0, 6.0 },
        { "Cut +6: only the low shelf cuts", 6.0f, brevoCut, -6.0, 0.0 },
        { "Boost +6: only the high shelf boosts", 6.0f, brevoBoost, 0.0, 6.0 },
        { "Mix -9: low shelf +9, high shelf -9", -9.0f, brevoMix, 9.0, -9.0 },
        { "Cut -9: only the high shelf cuts", -9.0f, brevoCut, 0.0, -9.0 },
    };
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << " at " << rate);
            const auto path = [&] (const std::vector<float>& x)
            {
                auto state = brevoWith (rate, { c.tilt, 1000.0f, c.type, false });
                return runLeft (state, x);
            };
            // 25 Hz and 16 kHz lie far enough from the 1 kHz cutoff for the shelves to have nearly
            // their full gain.
            EXPECT_NEAR (gainDbAt (path, 25.0, rate, 0.25f, 0.3, 0.4), c.lowDb, 0.15);
            EXPECT_NEAR (gainDbAt (path, 16000.0, rate), c.highDb, 0.3);
            // Half way in level at the cutoff: the two shelves are mirror images there.
            if (c.type == brevoMix)
            {
                EXPECT_NEAR (gainDbAt (path, 1000.0, rate), 0.0, 0.1);
            }
        }
}

TEST (Brevo, InputsAddToTiltAndCutoffWithinTheirLimits)
{
    struct Case
    {
        const char* what;
        double rate;
        float tilt, cutoff, tiltCv, cutoffCv;
        float shownTilt, shownCutoff;
    };
    // Tilt is the setting plus 12 dB per unit of input, held to -24 .. 24: 20 + 12 = 32 becomes
    // 24. Cutoff is the setting times 2 to the power of the input, from 50 Hz up to the lower of
    // 10 kHz and 0.475 of the rate: at 16 kHz, 5000 * 2 = 10000 becomes 7600. An infinite input is
    // ignored, not taken to the limit.
    const Case cases[] = {
        { "TILT +1 adds 12 dB", 48000.0, 6.0f, 1000.0f, 1.0f, 0.0f, 18.0f, 1000.0f },
        { "the tilt stops at 24 dB", 48000.0, 20.0f, 1000.0f, 1.0f, 0.0f, 24.0f, 1000.0f },
        { "and at -24 dB", 48000.0, -20.0f, 1000.0f, -3.0f, 0.0f, -24.0f, 1000.0f },
        { "CUTOFF +1 doubles the cutoff", 48000.0, 0.0f, 1000.0f, 0.0f, 1.0f, 0.0f, 2000.0f },
        { "CUTOFF -2 is two octaves down", 48000.0, 0.0f, 1000.0f, 0.0f, -2.0f, 0.0f, 250.0f },
        { "never above 10 kHz at 44.1 kHz", 44100.0, 0.0f, 8000.0f, 0.0f, 1.0f, 0.0f, 10000.0f },
        { "never above 0.475 fs at 16 kHz", 16000.0, 0.0f, 5000.0f, 0.0f, 1.0f, 0.0f, 7600.0f },
        { "never below 50 Hz", 48000.0, 0.0f, 100.0f, 0.0f, -12.0f, 0.0f, 50.0f },
        { "non-finite inputs count as 0", 48000.0, 3.0f, 700.0f, std::numeric_limits<float>::quiet_NaN(),
          std::numeric_limits<float>::infinity(), 3.0f, 700.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto state = brevoWith (c.rate, { c.tilt, c.cutoff, brevoMix, false });
        // The displayed values are read after a tick because the control inputs arrive only with
        // it.
        brevoTick (state, 0.1f, 0.1f, c.tiltCv, c.cutoffCv);
        EXPECT_FLOAT_EQ (brevoDisplayTilt (state), c.shownTilt);
        EXPECT_NEAR (brevoDisplayCutoff (state), c.shownCutoff, 1e-3f * c.shownCutoff);
    }
}

TEST (Brevo, FlatSettingsPassTheInputUnchanged)
{
    auto state = brevoWith (48000.0, { 0.0f, 1000.0f, brevoMix, false });
    const auto left = seededNoise (2000, 1.0f, 4);
    const auto right = seededNoise (2000, 1.0f, 5);
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_EQ (brevoTick (state, left[i], right[i], 0.0f, 0.0f), (StereoFrame { left[i], right[i] }))
            << i;
    // While the tilt is flat and the clipper off, the samples pass exactly and the state remains
    // fresh.
    EXPECT_TRUE (state.fresh);
}

TEST (Brevo, ATiltArrivingLaterStartsFromRunningStates)
{
    // A DC input while flat: once a tilt arrives the shelves start settled, with no step.
    auto state = brevoWith (48000.0, { 0.0f, 1000.0f, brevoMix, false });
    runLeft (state, std::vector<float> (4800, 0.5f));
    // The low shelf goes to -12 dB, taking the 0.5 input to about 0.126. A sudden change would be
    // a step of about 0.37, far over the bound of 0.01; the glide spreads it over 480 samples.
    brevoSetSettings (state, { 12.0f, 1000.0f, brevoMix, false });
    const auto out = runLeft (state, std::vector<float> (4800, 0.5f));
    EXPECT_FALSE (state.fresh);
    EXPECT_LT (largestStep (out), 0.01f);
    EXPECT_NEAR (out.back(), 0.5f * std::pow (10.0f, -12.0f / 20.0f), 1e-4f) << "DC sits in the low shelf";
}

TEST (Brevo, TypeAndTiltChangesGlideOverTenMilliseconds)
{
    auto state = brevoWith (48000.0, { 12.0f, 1000.0f, brevoMix, false });
    runLeft (state, std::vector<float> (10, 0.0f));
    // Ten samples are far less than a glide, so the full -12 dB here shows that the first settings
    // were taken at once.
    EXPECT_DOUBLE_EQ (state.eq.lastLowGain, -12.0);

    brevoSetSettings (state, { 12.0f, 1000.0f, brevoBoost, false });
    // Going from Mix to Boost at tilt +12 removes only the low shelf, from -12 to 0 dB. The high
    // shelf is +12 in both types and must stay still during the crossfade.
    runLeft (state, std::vector<float> (240, 0.0f));
    EXPECT_NEAR (state.eq.lastLowGain, -6.0, 1e-9) << "half way through the crossfade";
    EXPECT_DOUBLE_EQ (state.eq.lastHighGain, 12.0);
    runLeft (state, std::vector<float> (240, 0.0f));
    EXPECT_EQ (state.eq.lastLowGain, 0.0);
    EXPECT_FALSE (state.rampsActive);

    // A tone through a tilt swept from -24 to +24 dB moves without clicks.
    brevoSetSettings (state, { -24.0f, 1000.0f, brevoMix, false });
    // 960 samples let the glide to -24 dB finish, so that the sweep below starts from a settled
    // tilt.
    runLeft (state, std::vector<float> (960, 0.0f));
    brevoSetSettings (state, { 24.0f, 1000.0f, brevoMix, false });
    const auto out = runLeft (state, sineWave (960, 1000.0, 48000.0, 0.2f));
    // The steepest step of a 1 kHz sine at 48 kHz is 2 pi / 48, about 0.131 of its amplitude,
    // rounded up to 0.14 with 30 percent to spare. The tone sits at the cutoff, where the Mix gain
    // is near 0 dB for any tilt.
    EXPECT_LT (largestStep (out), 0.2f * 0.14f * 1.3f) << "no step beyond the tone's own slope";
}

TEST (Brevo, SoftClipBlendsInTanhOverTenMilliseconds)
{
    auto state = brevoWith (48000.0, { 0.0f, 1000.0f, brevoMix, true });
    EXPECT_NEAR (runLeft (state, { 3.0f })[0], std::tanh (3.0f), 1e-4f);

    brevoSetSettings (state, { 0.0f, 1000.0f, brevoMix, false });
    const auto out = runLeft (state, std::vector<float> (480, 3.0f));
    // Index 239 is the 240th sample, half way through the blend: tanh(3) is about 0.995, so the
    // output is about 1.998. The 480th sample must be the input exactly, with nothing of the
    // clipper left.
    EXPECT_NEAR (out[239], 3.0f + (std::tanh (3.0f) - 3.0f) * 0.5f, 1e-3f);
    EXPECT_EQ (out[479], 3.0f);
}

TEST (Brevo, NonFiniteInputIsSilenceThenPlayResumes)
{
    auto state = brevoWith (48000.0, { 12.0f, 500.0f, brevoMix, true });
    // The filters have not been fed yet, so NaN taken as silence must give exactly 0, with no
    // ring-out to allow for.
    const auto silent = runLeft (state, std::vector<float> (100, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ (peakFrom (silent), 0.0f);
    const auto out = runLeft (state, sineWave (4800, 2000.0, 48000.0, 0.3f));
    // 2 kHz is above the 500 Hz cutoff, so the high shelf lifts the 0.3 tone, and its peak stays
    // above 0.3 even through the clipper.
    EXPECT_GT (peakFrom (out, 2400), 0.3f);
    EXPECT_TRUE (std::isfinite (out.back()));
}

TEST (Brevo, InvalidRatesPrepareFor44100)
{
    for (const double rate : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN() })
    {
        BrevoState state;
        brevoInit (state, rate);
        EXPECT_EQ (state.sampleRate, 44100.0);
    }
}

TEST (Brevo, BlockEqualsTicks)
{
    auto ticked = brevoWith (48000.0, { 5.0f, 800.0f, brevoMix, true });
    // Copied before the first sample, so both states begin the comparison alike.
    auto blocked = ticked;
    const auto left = seededNoise (256, 1.5f, 1);
    const auto right = seededNoise (256, 1.5f, 2);
    std::vector<float> tilt (256), cutoff (256), outL (256), outR (256);
    for (size_t n = 0; n < 256; ++n)
    {
        // The tilt input jumps by 3 dB at sample 100 and the cutoff input rises with every sample,
        // so a block that read its control inputs only once would differ from the ticks.
        tilt[n] = n < 100 ? 0.0f : 0.25f;
        cutoff[n] = (float) n / 256.0f;
    }
    // The settings change before the second pass. The 480-sample glide runs through all 256
    // samples of that pass and ends 224 samples into the third, so the state must carry it across
    // blocks.
    for (int pass = 0; pass < 3; ++pass)
    {
        if (pass == 1)
        {
            brevoSetSettings (ticked, { -7.0f, 3000.0f, brevoCut, false });
            brevoSetSettings (blocked, { -7.0f, 3000.0f, brevoCut, false });
        }
        brevoProcessBlock (blocked, left.data(), right.data(), tilt.data(), cutoff.data(), outL.data(),
                           outR.data(), 256);
        for (size_t n = 0; n < 256; ++n)
            ASSERT_EQ (brevoTick (ticked, left[n], right[n], tilt[n], cutoff[n]),
                       (StereoFrame { outL[n], outR[n] }))
                << pass << ", " << n;
    }
}
