/*
 * Checks how a four-input mixer turns an X/Y position into corner weights, applies trims and
 * master, and glides between settings. The weight function is tested alone, then the whole mix
 * through an XyMixerState. Each state is prepared before use, and its first sample takes the
 * settings at once, which lets the mix test compare exact gains without waiting.
 */
#include "dsp/XyMixer.h"

#include <gtest/gtest.h>

using namespace nodewharf;

namespace
{
// Follows the module's parameter order, with the four trims last and at unity.
std::array<float, 8> xyParameters (float x, float y, float master, float law)
{
    return { x, y, master, law, 1.0f, 1.0f, 1.0f, 1.0f };
}
} // namespace

TEST (XyMixer, CornerWeights)
{
    struct Case
    {
        const char* what;
        float x, y, law;
        std::array<float, 4> weights;
    };
    // The centre weighs each corner 0.5 × 0.5 = 0.25. The power law takes the root, 0.5, so the
    // squares add up to 1, and a law of 0.5 averages the two to 0.375.
    const Case cases[] = {
        { "top left plays A", 0.0f, 1.0f, 0.0f, { 1.0f, 0.0f, 0.0f, 0.0f } },
        { "bottom right plays D", 1.0f, 0.0f, 1.0f, { 0.0f, 0.0f, 0.0f, 1.0f } },
        { "centre, linear", 0.5f, 0.5f, 0.0f, { 0.25f, 0.25f, 0.25f, 0.25f } },
        { "centre, power", 0.5f, 0.5f, 1.0f, { 0.5f, 0.5f, 0.5f, 0.5f } },
        { "centre, half way between the laws", 0.5f, 0.5f, 0.5f, { 0.375f, 0.375f, 0.375f, 0.375f } },
        { "outside is limited", -2.0f, 3.0f, 0.0f, { 1.0f, 0.0f, 0.0f, 0.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto w = xyMixerWeights (c.x, c.y, c.law);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ (w[i], c.weights[i]) << "corner " << i;
    }
}

TEST (XyMixer, MixesByTrimWeightAndMaster)
{
    XyMixerState state;
    xyMixerPrepare (state, 48000.0);
    const std::array<CableSample, 4> inputs { monoCableSample (1.0f), monoCableSample (2.0f),
                                              makeCableSample (4.0f, -4.0f, true), monoCableSample (8.0f) };
    auto parameters = xyParameters (0.5f, 0.5f, 0.75f, 0.0f);
    parameters[xyMixerModule::trimD] = 0.5f;

    const auto frame = xyMixerSettings (state, inputs, 0.0f, 0.0f, parameters.data());
    // D arrives as 8 × 0.5 = 4 after its trim, so left is 0.1875 × 11 = 2.0625 and right 0.1875 ×
    // 3 = 0.5625.
    EXPECT_FLOAT_EQ (frame.mix.left, 0.25f * 0.75f * (1.0f + 2.0f + 4.0f + 4.0f));
    EXPECT_FLOAT_EQ (frame.mix.right, 0.25f * 0.75f * (1.0f + 2.0f - 4.0f + 4.0f));
    EXPECT_TRUE (frame.mix.stereo);
    EXPECT_EQ (frame.x, 0.5f);
    EXPECT_EQ (frame.y, 0.5f);

    // Top left: only A is heard, so the stereo C no longer makes MIX stereo.
    XyMixerState corner;
    xyMixerPrepare (corner, 48000.0);
    // The control inputs add to the settings: 0.5 - 1 and 0.5 + 1 are limited to 0 and 1.
    const auto onlyA = xyMixerSettings (corner, inputs, -1.0f, 1.0f, parameters.data());
    EXPECT_EQ (onlyA.mix, monoCableSample (0.75f));
    EXPECT_EQ (onlyA.x, 0.0f);
    EXPECT_EQ (onlyA.y, 1.0f);
}

TEST (XyMixer, SettingsGlideAfterTheFirstSample)
{
    XyMixerState state;
    xyMixerPrepare (state, 48000.0);
    const std::array<CableSample, 4> inputs { monoCableSample (1.0f), {}, {}, {} };
    auto parameters = xyParameters (0.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ (xyMixerSettings (state, inputs, 0.0f, 0.0f, parameters.data()).mix.left, 1.0f);

    parameters[xyMixerModule::mixX] = 1.0f;
    const auto moved = xyMixerSettings (state, inputs, 0.0f, 0.0f, parameters.data());
    // One sample must move X, but by less than a hundredth of the way.
    EXPECT_GT (moved.x, 0.0f);
    EXPECT_LT (moved.x, 0.01f);
    EXPECT_GT (moved.mix.left, 0.99f);

    for (int i = 0; i < 48000; ++i)
        xyMixerSettings (state, inputs, 0.0f, 0.0f, parameters.data());
    // Exactly zero after a second: the glide has to arrive at its target, not merely come close.
    EXPECT_EQ (xyMixerSettings (state, inputs, 0.0f, 0.0f, parameters.data()).mix.left, 0.0f);
}
