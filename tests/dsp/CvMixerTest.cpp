/*
 * Drives the mixer one sample at a time and checks its four outputs: the sum, its inverse, A+B and
 * C+D. cvMixerPrepare comes first, then cvMixerInputs mixes the inputs and leaves its gains and
 * the mask of stereo outputs in the state. cvMixerApplyGains reuses those gains for the right
 * channel. Because settings glide from one sample to the next, a fresh state is needed wherever a
 * test expects exact values at once.
 */
#include "dsp/CvMixer.h"

#include "catalogue/entries/CountedIndexes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace nodewharf;
using namespace nodewharf::cvMixerModule;

namespace
{
/** Parameters in stored order: amount A, amount B, offset, master, amounts C onward. */
std::array<float, 10> cvMixerParameters (std::array<float, 8> amounts, float offset, float master)
{
    // Amounts left out by a caller are zero, as the rest of a braced std::array is zero-filled.
    return { amounts[0], amounts[1], offset,     master,     amounts[2],
             amounts[3], amounts[4], amounts[5], amounts[6], amounts[7] };
}
} // namespace

TEST (CvMixer, SumsScaledInputsWithTheOffset)
{
    struct Case
    {
        const char* what;
        std::array<float, 8> amounts;
        float offset, master;
        int count;
        bool submix;
        std::array<float, 4> expected;
    };
    const std::array<float, 8> inputs { 0.5f, -1.0f, 2.0f, 0.25f, 1.0f, 1.0f, 1.0f, 1.0f };
    // In "four with submixes" A+B is 0.5 - 1 = -0.5 and C+D is -2 + 0.5 = -1.5, which makes the
    // sum -2. In "offset under master" the offset is added before the master: (0.5 - 1 + 1) x 0.5
    // = 0.25.
    const Case cases[] = {
        { "two inputs", { 1.0f, 0.5f }, 0.0f, 1.0f, 2, false, { 0.0f, 0.0f, 0.0f, 0.0f } },
        { "offset under master", { 1.0f, 1.0f }, 1.0f, 0.5f, 2, false, { 0.25f, -0.25f, 0.0f, 0.0f } },
        { "four with submixes",
          { 1.0f, 1.0f, -1.0f, 2.0f },
          0.0f,
          1.0f,
          4,
          true,
          { -2.0f, 2.0f, -0.5f, -1.5f } },
        { "submixes off", { 1.0f, 1.0f, -1.0f, 2.0f }, 0.0f, 1.0f, 4, false, { -2.0f, 2.0f, 0.0f, 0.0f } },
        { "eight inputs", { 1, 1, 1, 1, 1, 1, 1, -1 }, 0.5f, 1.0f, 8, false, { 4.25f, -4.25f, 0.0f, 0.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CvMixerState state;
        // The first sample after preparing takes the settings as they are, without a glide, so one
        // call is enough to compare.
        cvMixerPrepare (state, 48000.0);
        const auto parameters = cvMixerParameters (c.amounts, c.offset, c.master);
        const auto out = cvMixerInputs (state, inputs.data(), parameters.data(), 0, c.count, c.submix);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ (out[i], c.expected[i]) << "output " << i;
        EXPECT_EQ (state.outputStereo, 0);
    }
}

TEST (CvMixer, MonoSumsAreLimitedAndStereoSumsAreNot)
{
    CvMixerState state;
    cvMixerPrepare (state, 48000.0);
    const float inputs[] = { 100.0f, 100.0f };
    // The right channel adds up to 101, so it can't be mistaken for the left's 200.
    const float rights[] = { 100.0f, 1.0f };
    const auto parameters = cvMixerParameters ({ 1.0f, 1.0f }, 0.0f, 1.0f);

    auto out = cvMixerInputs (state, inputs, parameters.data(), 0, 2, true);
    EXPECT_EQ (out[sum], 128.0f);
    EXPECT_EQ (out[inv], -128.0f);
    EXPECT_EQ (out[aPlusB], 128.0f);

    // Bit 0 marks input A as stereo, which is enough to lift the limit of 128 from each output A
    // feeds.
    out = cvMixerInputs (state, inputs, parameters.data(), 0b01, 2, true);
    EXPECT_EQ (out[sum], 200.0f) << "a stereo sum is only kept within the float range";
    EXPECT_EQ (out[aPlusB], 200.0f);
    EXPECT_EQ (state.outputStereo, (1 << sum) | (1 << inv) | (1 << aPlusB));

    // This call gets neither parameters nor an input count, so it must follow the cvMixerInputs
    // call whose gains it applies.
    const auto right = cvMixerApplyGains (state, rights, true);
    EXPECT_EQ (right[sum], 101.0f);
    EXPECT_EQ (right[inv], -101.0f);
    EXPECT_EQ (right[aPlusB], 101.0f);
    EXPECT_EQ (right[cPlusD], 0.0f);
}

TEST (CvMixer, SilentStereoInputsCountAsMono)
{
    const float inputs[] = { 1.0f, 1.0f, 1.0f, 1.0f };
    struct Case
    {
        const char* what;
        std::array<float, 8> amounts;
        float master;
        uint32_t stereoBits;
        bool submix;
        int32_t outputStereo;
    };
    // Bits 0 to 3 of the result stand for the sum, the inverse, A+B and C+D. Stereo on C alone
    // gives 0b1011: A+B stays mono. A stereo input whose amount or master is 0 adds nothing and
    // marks no output.
    const Case cases[] = {
        { "amount 0", { 0.0f, 1.0f, 1.0f, 1.0f }, 1.0f, 0b0001, true, 0 },
        { "master 0", { 1.0f, 1.0f, 1.0f, 1.0f }, 0.0f, 0b1111, true, 0 },
        { "C makes C+D stereo", { 1.0f, 1.0f, 1.0f, 1.0f }, 1.0f, 0b0100, true, 0b1011 },
        { "no submix outputs without the variant", { 1.0f, 1.0f, 1.0f, 1.0f }, 1.0f, 0b0110, false, 0b0011 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CvMixerState state;
        cvMixerPrepare (state, 48000.0);
        const auto parameters = cvMixerParameters (c.amounts, 0.0f, c.master);
        cvMixerInputs (state, inputs, parameters.data(), c.stereoBits, 4, c.submix);
        EXPECT_EQ (state.outputStereo, c.outputStereo);
    }
}

TEST (CvMixer, InputCountChangesTakeEffectOnTheNextSample)
{
    CvMixerState state;
    cvMixerPrepare (state, 48000.0);
    const float inputs[] = { 1.0f, 1.0f, 1.0f, 1.0f };
    auto parameters = cvMixerParameters ({ 1.0f, 1.0f, 0.5f, 0.25f }, 0.0f, 1.0f);

    EXPECT_FLOAT_EQ (cvMixerInputs (state, inputs, parameters.data(), 0, 2, true)[sum], 2.0f);
    // The step from 2 to 2.75 is the full 0.5 + 0.25 of C and D; a glide up from zero would barely
    // have moved.
    EXPECT_FLOAT_EQ (cvMixerInputs (state, inputs, parameters.data(), 0, 4, true)[sum], 2.75f)
        << "new inputs start at their amounts";
    EXPECT_FLOAT_EQ (cvMixerInputs (state, inputs, parameters.data(), 0, 2, true)[cPlusD], 0.0f)
        << "dropped inputs stop contributing";

    // The new target for the sum is 0, but one step covers only about 0.4 percent of the way,
    // which leaves about 1.99.
    parameters[amountA] = -1.0f;
    const float glided = cvMixerInputs (state, inputs, parameters.data(), 0, 2, true)[sum];
    EXPECT_GT (glided, 1.9f) << "a changed amount glides";
    EXPECT_LT (glided, 2.0f);
}

TEST (CvMixer, AmountOffsetAndMasterGlideAfterTheFirstSample)
{
    // With A = 1 and B silent, SUM = master x (offset + amount A) moves by the same 5 ms one-pole step
    // whichever setting changed.
    struct Case
    {
        const char* what;
        int parameter;
        float to;
        float sumAfter;
    };
    // Each sumAfter is the settled value of the formula above, for example 1 x (1 + 1) = 2 for the
    // offset.
    const Case cases[] = {
        { "amount A", amountA, -1.0f, -1.0f },
        { "offset", offset, 1.0f, 2.0f },
        { "master", master, 0.0f, 0.0f },
    };
    const float inputs[] = { 1.0f, 0.0f };
    // The part of the remaining distance covered per sample, about 0.00416 at 48 kHz. Moving
    // amount A from 1 to -1 thus gives about 0.9917 on the first sample.
    const double k = 1.0 - std::exp (-1.0 / (0.005 * 48000.0));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CvMixerState state;
        cvMixerPrepare (state, 48000.0);
        auto parameters = cvMixerParameters ({ 1.0f, 1.0f }, 0.0f, 1.0f);
        ASSERT_FLOAT_EQ (cvMixerInputs (state, inputs, parameters.data(), 0, 2, false)[sum], 1.0f);

        parameters[(size_t) c.parameter] = c.to;
        EXPECT_NEAR (cvMixerInputs (state, inputs, parameters.data(), 0, 2, false)[sum],
                     1.0 + (c.sumAfter - 1.0) * k, 1e-6);
        // One second is 200 time constants. The exact comparison after it also requires the glide
        // to land on its target and not stall just short of it.
        for (int i = 0; i < 48000; ++i)
            cvMixerInputs (state, inputs, parameters.data(), 0, 2, false);
        EXPECT_EQ (cvMixerInputs (state, inputs, parameters.data(), 0, 2, false)[sum], c.sumAfter);
    }
}
