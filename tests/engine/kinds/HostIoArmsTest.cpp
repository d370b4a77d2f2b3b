/*
 * Plays whole patches through the engine and compares what reaches the host's buses with levels
 * worked out by hand, covering the audio and sidechain inputs, the output, the multi-out, the host
 * module and the effect edition's mix. The fixture feeds the main input and the sidechain with
 * four different constants, so a swapped side or bus shows up as a wrong number. Each case builds
 * a new TestPatch and hands it to play, which prepares the rig, renders two blocks and returns the
 * last sample pair of the main bus. Changes to the sidechain or the auxiliary pointers must come
 * before play, and they last for the rest of that test.
 */
#include "engine/support/ArmRig.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "hosting/HostedPlugin.h"
#include "plugin/Edition.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
// Constant signals, so that one settled sample is enough to judge a case; the negative level also
// shows whether the sign survives.
constexpr float mainLeft = 0.5f, mainRight = 0.25f, sideLeft = 0.2f, sideRight = -0.4f;
/** Two sub-blocks, so each must start its bus sums afresh. */
constexpr int blockLength = 2 * subBlockCapacity;

class HostIoArmsTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each TEST_F, but the cases looped over inside one test share
    // this rig.
    test::ArmRig rig;

    void SetUp() override
    {
        rig.harness.input.setSize (2, blockLength);
        for (int i = 0; i < blockLength; ++i)
        {
            rig.harness.input.setSample (0, i, mainLeft);
            rig.harness.input.setSample (1, i, mainRight);
            sidechain[0][(size_t) i] = sideLeft;
            sidechain[1][(size_t) i] = sideRight;
        }
        rig.harness.useInput();
        // These are raw pointers into the fixture's own arrays, so a test may refill sidechain
        // later and the next render sees it without setting them again.
        rig.harness.io.sidechainInput = { sidechain[0].data(), sidechain[1].data() };
    }

    /** The last sample of the main bus after two blocks, left and right. */
    std::pair<float, float> play (const Patch& patch)
    {
        // Only the end of the second block is read, so anything that still ramps when playing
        // starts has nearly two blocks to settle before it is compared.
        rig.prepare (patch);
        rig.harness.render (rig.engine, blockLength);
        rig.harness.render (rig.engine, blockLength);
        return { rig.harness.main.getSample (0, blockLength - 1),
                 rig.harness.main.getSample (1, blockLength - 1) };
    }

    /** An output module at 0 dB, and an audio input feeding its L and, when asked, its R. */
    static int32_t inputToOutput (test::TestPatch& patch, bool patchRight = true)
    {
        const auto input = patch.add (kind::audioInput);
        const auto output = patch.add (kind::output);
        // The level is in decibels, so 0 means a gain of 1; a test that needs another level
        // overwrites it through the id returned here.
        patch.module (output).values[outputModule::level] = 0.0f;
        patch.connect (input, audioInputModule::leftOut, output, outputModule::left);
        if (patchRight)
            patch.connect (input, audioInputModule::rightOut, output, outputModule::right);
        return output;
    }

    // Must outlive every render, since the harness holds pointers into it.
    std::array<std::array<float, blockLength>, 2> sidechain {};
};

// Pan works as a balance: it lowers the far side and leaves the near one at full level. At pan
// +0.5 the left becomes 0.5 * (1 - 0.5) = 0.25 while the right stays at 0.25. With only L patched
// the right is silent, so this output does not copy L to R as the multi-out and host modules below
// do.
TEST_F (HostIoArmsTest, OutputLevelAndPan)
{
    struct PanCase
    {
        const char* what;
        float level, pan;
        bool patchRight;
        float expectLeft, expectRight;
    };
    const PanCase cases[] = {
        { "pan 0 passes both sides at full level", 0.0f, 0.0f, true, mainLeft, mainRight },
        { "pan +1 silences the left", 0.0f, 1.0f, true, 0.0f, mainRight },
        { "pan -1 silences the right", 0.0f, -1.0f, true, mainLeft, 0.0f },
        { "pan +0.5 halves the left only", 0.0f, 0.5f, true, mainLeft * 0.5f, mainRight },
        { "only L patched plays on the left only", 0.0f, 0.0f, false, mainLeft, 0.0f },
        { "-6 dB of level", -6.0f, 0.0f, true, mainLeft * 0.5011872f, mainRight * 0.5011872f },
        { "-60 dB is the floor of the knob", -60.0f, 0.0f, true, mainLeft * 0.001f, mainRight * 0.001f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto output = inputToOutput (patch, c.patchRight);
        // Replaces the 0 dB set by inputToOutput. At -6 dB the gain is 10^(-6 / 20) = 0.5011872,
        // which takes the left from 0.5 to about 0.2506.
        patch.module (output).values[outputModule::level] = c.level;
        patch.module (output).values[outputModule::pan] = c.pan;
        const auto [left, right] = play (patch.patch);
        EXPECT_NEAR (left, c.expectLeft, 1e-6f);
        EXPECT_NEAR (right, c.expectRight, 1e-6f);
    }
}

// The left sidechain serves as a steady control signal here. A value outside the port's range must
// act like the nearest limit: PAN 5 counts as +1 and leaves 0 and 0.25, LEVEL -1 counts as 0 and
// leaves silence instead of an inverted signal.
TEST_F (HostIoArmsTest, LevelAndPanInputsAreHeldWithinTheirRanges)
{
    struct CvCase
    {
        const char* what;
        // Input port of the output module that takes the control signal: 2 for LEVEL, 3 for PAN.
        int port;
        float cv;
        float expectLeft, expectRight;
    };
    const CvCase cases[] = {
        { "LEVEL above 1 is held at 1", 2, 3.0f, mainLeft, mainRight },
        { "LEVEL 0.5 halves both sides", 2, 0.5f, mainLeft * 0.5f, mainRight * 0.5f },
        { "LEVEL below 0 silences", 2, -1.0f, 0.0f, 0.0f },
        { "PAN beyond +1 is held at +1", 3, 5.0f, 0.0f, mainRight },
        { "PAN -0.5 halves the right", 3, -0.5f, mainLeft, mainRight * 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Must happen before play. The right sidechain keeps its usual level, but no cable uses
        // it.
        std::fill (sidechain[0].begin(), sidechain[0].end(), c.cv);
        test::TestPatch patch;
        const auto output = inputToOutput (patch);
        const auto cv = patch.add (kind::sidechainInput);
        patch.connect (cv, sidechainInputModule::leftOut, output, c.port);
        const auto [left, right] = play (patch.patch);
        EXPECT_NEAR (left, c.expectLeft, 1e-6f);
        EXPECT_NEAR (right, c.expectRight, 1e-6f);
    }
}

TEST_F (HostIoArmsTest, InputsReadTheHostsMainAndSidechainAtTheirGain)
{
    struct InputCase
    {
        const char* what;
        Kind k;
        float gain;
        bool bypassed;
        float expectLeft, expectRight;
    };
    const InputCase cases[] = {
        { "the audio input reads the main input", kind::audioInput, 0.0f, false, mainLeft, mainRight },
        { "the sidechain input reads the sidechain", kind::sidechainInput, 0.0f, false, sideLeft, sideRight },
        { "at its gain", kind::sidechainInput, 6.0f, false, sideLeft * 1.9952623f, sideRight * 1.9952623f },
        { "bypassed it is silent", kind::audioInput, 0.0f, true, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto input = patch.add (c.k);
        // The gain and port indexes of sidechainInputModule are used for both kinds, so this loop
        // relies on the audio input having the same layout. At 6 dB the gain is 1.9952623, which
        // turns the sidechain's 0.2 and -0.4 into about 0.399 and -0.798.
        patch.module (input).values[sidechainInputModule::gain] = c.gain;
        patch.module (input).bypassed = c.bypassed;
        const auto output = patch.add (kind::output);
        patch.module (output).values[outputModule::level] = 0.0f;
        patch.connect (input, sidechainInputModule::leftOut, output, outputModule::left);
        patch.connect (input, sidechainInputModule::rightOut, output, outputModule::right);
        const auto [left, right] = play (patch.patch);
        EXPECT_NEAR (left, c.expectLeft, 1e-6f);
        EXPECT_NEAR (right, c.expectRight, 1e-6f);
    }

    // Empties the pointers, as for a host that offers no sidechain. This comes after the loop
    // because the rig keeps the empty pointers, and the result is compared with exactly 0 rather
    // than within a tolerance.
    rig.harness.io.sidechainInput = {};
    test::TestPatch patch;
    const auto input = patch.add (kind::sidechainInput);
    const auto output = patch.add (kind::output);
    patch.module (output).values[outputModule::level] = 0.0f;
    patch.connect (input, sidechainInputModule::leftOut, output, outputModule::left);
    EXPECT_EQ (play (patch.patch).first, 0.0f) << "a host without a sidechain gives silence";
}

// Ports come in pairs, 2 * p for L and 2 * p + 1 for R. Pair 0 is the main bus and pair p goes to
// auxiliary[p - 1], so ports 4 and 5 (p = 2) end up in auxiliary[1], which is output 3.
TEST_F (HostIoArmsTest, MultiOutRoutesEachPairToItsBus)
{
    std::array<std::array<float, blockLength>, 4> aux {};
    rig.harness.auxiliary[1] = { aux[0].data(), aux[1].data() }; // output 3: stereo
    rig.harness.auxiliary[2] = { aux[2].data(), nullptr };       // output 4: mono

    test::TestPatch patch;
    const auto input = patch.add (kind::audioInput);
    const auto multi = patch.add (kind::multiOut);
    patch.connect (input, audioInputModule::leftOut, multi, 2 * 2);      // output 3 L only
    patch.connect (input, audioInputModule::leftOut, multi, 2 * 3);      // output 4 L
    patch.connect (input, audioInputModule::rightOut, multi, 2 * 3 + 1); // and R
    // A cable to a bus without buffers must be skipped; writing to it would go through a null
    // pointer.
    patch.connect (input, audioInputModule::leftOut, multi, 2 * 5);      // output 6 has no host channels
    const auto [left, right] = play (patch.patch);

    EXPECT_EQ (left, 0.0f) << "nothing patched to the main pair";
    EXPECT_EQ (right, 0.0f);
    // Every sample is compared, so the seam between the two sub-blocks is covered too: a bus sum
    // carried over from the first would make the second too loud. The mono bus expects (0.5 +
    // 0.25) / 2 = 0.375.
    for (int i = 0; i < blockLength; ++i)
    {
        const auto at = (size_t) i;
        EXPECT_NEAR (aux[0][at], mainLeft, 1e-6f) << "L alone plays on both sides, sample " << i;
        EXPECT_NEAR (aux[1][at], mainLeft, 1e-6f) << i;
        EXPECT_NEAR (aux[2][at], (mainLeft + mainRight) * 0.5f, 1e-6f)
            << "a mono bus takes (L + R) / 2, " << i;
    }
}

// No plug-in and a plug-in that is not loaded are different states: the first lets the signal
// through, the second is silent unless the module is bypassed. An open R takes L in the
// pass-through, so both sides then carry 0.5.
TEST_F (HostIoArmsTest, AHostModuleWithoutALoadedPlugInPassesOrSilences)
{
    struct HostCase
    {
        const char* what;
        bool plugIn, bypassed, patchRight;
        float expectLeft, expectRight;
    };
    const HostCase cases[] = {
        { "without a plug-in L and R pass", false, false, true, mainLeft, mainRight },
        { "R defaults to L", false, false, false, mainLeft, mainLeft },
        { "bypassed they pass too", true, true, true, mainLeft, mainRight },
        { "a plug-in that is not loaded plays silence", true, false, true, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto input = patch.add (kind::audioInput);
        const auto host = patch.add (kind::host);
        // An empty PluginDescription gives a HostedPlugin object with nothing loaded behind it.
        // Without this step the pointer stays null, which is the pass-through state.
        if (c.plugIn)
            patch.module (host).hostedPlugin = std::make_shared<HostedPlugin> (juce::PluginDescription {});
        patch.module (host).bypassed = c.bypassed;
        const auto output = patch.add (kind::output);
        patch.module (output).values[outputModule::level] = 0.0f;
        patch.connect (input, audioInputModule::leftOut, host, hostModule::left);
        if (c.patchRight)
            patch.connect (input, audioInputModule::rightOut, host, hostModule::right);
        patch.connect (host, hostModule::leftOut, output, outputModule::left);
        patch.connect (host, hostModule::rightOut, output, outputModule::right);
        const auto [left, right] = play (patch.patch);
        EXPECT_NEAR (left, c.expectLeft, 1e-6f);
        EXPECT_NEAR (right, c.expectRight, 1e-6f);
    }
}

// The patch plays the sidechain, so the two signals being mixed differ on both sides. Halfway, the
// left is (0.5 + 0.2) / 2 = 0.35 and the right (0.25 - 0.4) / 2 = -0.075.
TEST_F (HostIoArmsTest, TheEffectOutputMixesTheMainInputIn)
{
    // GTEST_SKIP returns from the test body, so no case below runs and the test is reported as
    // skipped, not as passed.
    if (! isEffectEdition)
        GTEST_SKIP() << "only the effect edition's output has a Mix";

    struct MixCase
    {
        const char* what;
        float mix;
        float expectLeft, expectRight;
    };
    const MixCase cases[] = {
        { "mix 0 sends the main input", 0.0f, mainLeft, mainRight },
        { "mix 1 only the patch signal", 1.0f, sideLeft, sideRight },
        { "halfway between", 0.5f, (mainLeft + sideLeft) * 0.5f, (mainRight + sideRight) * 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto input = patch.add (kind::sidechainInput);
        const auto output = patch.add (kind::output);
        patch.module (output).values[outputModule::level] = 0.0f;
        patch.module (output).values[outputModule::mix] = c.mix;
        patch.connect (input, sidechainInputModule::leftOut, output, outputModule::left);
        patch.connect (input, sidechainInputModule::rightOut, output, outputModule::right);
        const auto [left, right] = play (patch.patch);
        EXPECT_NEAR (left, c.expectLeft, 1e-6f);
        EXPECT_NEAR (right, c.expectRight, 1e-6f);
    }
}
} // namespace
} // namespace nodewharf
