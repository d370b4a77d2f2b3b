/*
 * Checks the gain and mixing modules by feeding them constants and comparing their outputs with
 * numbers worked out by hand. Most tests add one module to an ArmRig's patch, write its values,
 * cable constants in, then call start() and run() before reading an output. A change made to the
 * patch after start() goes through apply() before the next run. The tables give one rig to each
 * row, so no smoothing or state carries over from one row to the next.
 */
#include "engine/support/ArmRig.h"
#include "engine/support/SignalChecks.h"

#include "catalogue/ModuleCatalogue.h"

namespace nodewharf
{
namespace
{
using test::ArmRig;

// With 0.5 at the input, a row expects 0.5 x gain x the CV's share, and both outputs have to show
// it.
TEST (MixerArms, VcaGainAndResponse)
{
    struct VcaCase
    {
        const char* what;
        float gain, response, cv;
        bool cvPatched, bypassed;
        float expected;
    };
    // The exponential row squares the CV: 0.5 x 0.5 x 0.5 = 0.125, against 0.25 for the linear
    // one. In the row with CV 3 the result stays at 0.5 x 2 x 1 = 1, where an unlimited CV would
    // give 3. The bypassed row has gain 0.2 and CV 0, so 0.5 comes out only if both are ignored.
    const VcaCase cases[] = {
        { "CV unpatched passes the input at the knob", 1.5f, 0.0f, 0.0f, false, false, 0.75f },
        { "linear at CV 0.5 halves it", 1.0f, 0.0f, 0.5f, true, false, 0.25f },
        { "exponential at CV 0.5 gives a quarter", 1.0f, 1.0f, 0.5f, true, false, 0.125f },
        { "CV above 1 is held at 1", 2.0f, 0.0f, 3.0f, true, false, 1.0f },
        { "a negative CV mutes", 1.0f, 0.0f, -0.2f, true, false, 0.0f },
        { "bypassed: gain 1", 0.2f, 0.0f, 0.0f, true, true, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto in = rig.addConstant (0.5f);
        const auto vca = rig.patch.add (kind::vca);
        rig.patch.module (vca).values[0] = c.gain;
        rig.patch.module (vca).values[1] = c.response;
        rig.patch.module (vca).bypassed = c.bypassed;
        rig.patch.connect (in, 0, vca, 0);
        // An open CV input counts as fully open. Cabling the first row's 0 would mute it instead
        // of giving 0.75.
        if (c.cvPatched)
            rig.patch.connect (rig.addConstant (c.cv), 0, vca, 1);
        rig.start();
        rig.run (4);
        EXPECT_FLOAT_EQ (rig.value (vca, 0), c.expected);
        EXPECT_FLOAT_EQ (rig.value (vca, 1), c.expected) << "L feeds an unpatched R";
    }
}

TEST (MixerArms, MixerChannelsLevelsPansAndMaster)
{
    struct MixerCase
    {
        const char* what;
        // The kind decides what an index in `values` means, so a row's pairs are only valid for
        // its own kind.
        Kind kind;
        std::vector<std::pair<int, float>> values;
        // A value of 1 stands for an open CV input, and the loop then adds no cable.
        float levelCv;
        bool rightPatched;
        float expectLeft, expectRight;
    };
    // Channel A gets 0.8 at its input (and 0.4 at its R input when patched); the other channels are open.
    const MixerCase cases[] = {
        { "mixer: level x input", kind::mixer, { { 0, 0.5f } }, 1.0f, false, 0.4f, 0.0f },
        { "mixer: a level CV of -0.3 mutes the channel", kind::mixer, { { 0, 1.0f } }, -0.3f, false, 0.0f,
          0.0f },
        { "advanced mixer: pan 0 sends 0.7071 to each side", kind::quadMixer, { { 0, 1.0f }, { 2, 0.0f } },
          1.0f, false, 0.8f * 0.70710678f, 0.8f * 0.70710678f },
        { "advanced mixer: pan +1 sends nothing to L", kind::quadMixer, { { 0, 1.0f }, { 2, 1.0f } }, 1.0f,
          false, 0.0f, 0.8f },
        { "advanced mixer: the master scales both sides", kind::quadMixer,
          { { 0, 1.0f }, { 2, -1.0f }, { 4, 0.5f } }, 1.0f, false, 0.4f, 0.0f },
        { "stereo mixer: an open R takes L", kind::stereoMixer, { { 0, 1.0f } }, 1.0f, false, 0.8f, 0.8f },
        { "stereo mixer: both sides", kind::stereoMixer, { { 0, 1.0f } }, 1.0f, true, 0.8f, 0.4f },
        { "stereo advanced mixer: balance -0.5 keeps L and halves R", kind::stereoQuadMixer,
          { { 0, 1.0f }, { 2, -0.5f } }, 1.0f, true, 0.8f, 0.2f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto mixer = rig.patch.add (c.kind);
        for (const auto& [index, value] : c.values)
            rig.patch.module (mixer).values[(size_t) index] = value;
        // The positions of the inputs differ between kinds, so they are looked up for channel A
        // instead of being written into the table.
        const auto layout = mixerControlLayout (c.kind, 0, 2);
        rig.patch.connect (rig.addConstant (0.8f), 0, mixer, layout.input);
        if (c.rightPatched)
            rig.patch.connect (rig.addConstant (0.4f), 0, mixer, layout.rightInput);
        if (c.levelCv != 1.0f)
            rig.patch.connect (rig.addConstant (c.levelCv), 0, mixer, layout.levelCv);
        rig.start();
        rig.run (4);
        EXPECT_NEAR (rig.value (mixer, 0), c.expectLeft, 1e-4f);
        // The row's right value is not looked at for the plain mixer. The other kinds are read at
        // output 1, on its right side.
        if (c.kind != kind::mixer)
        {
            EXPECT_NEAR (readOutputValue (rig.entry (mixer), 1).right, c.expectRight, 1e-4f);
        }
    }
}

// Follows one mixer through three states in a row. Each stage relies on the values that the one
// before it left in the patch.
TEST (MixerArms, MixerLevelsGlideAndBypassMixesAtUnity)
{
    ArmRig rig;
    const auto mixer = rig.patch.add (kind::mixer);
    rig.patch.module (mixer).values[0] = 1.0f;
    rig.patch.module (mixer).values[1] = 1.0f;
    rig.patch.connect (rig.addConstant (0.5f), 0, mixer, 0);
    rig.patch.connect (rig.addConstant (0.25f), 0, mixer, 1);
    rig.start();
    rig.run (4);
    EXPECT_FLOAT_EQ (rig.value (mixer), 0.75f) << "the first sample takes the levels at once";

    rig.patch.module (mixer).values[0] = 0.0f;
    rig.apply();
    // The target is 0 x 0.5 + 1 x 0.25 = 0.25. An instant change would already read 0.25 at index
    // 10, so a value above 0.5 there proves that the level is still on its way.
    const auto glide = rig.output (mixer, 0, 2400);
    EXPECT_GT (glide[10], 0.5f) << "a level change glides over about 5 ms";
    EXPECT_NEAR (glide.back(), 0.25f, 1e-4f);

    // Channel A's level is still 0 here. Getting 0.5 + 0.25 = 0.75 back shows that bypass ignores
    // the levels.
    rig.patch.module (mixer).bypassed = true;
    rig.apply();
    rig.run (2);
    EXPECT_FLOAT_EQ (rig.value (mixer), 0.75f);
}

TEST (MixerArms, CvMixerSumsScalesAndInverts)
{
    struct CvCase
    {
        const char* what;
        float a, b, amountA, amountB, offset, master;
        float expectedSum;
    };
    // The first row works out as 0.5 x (0.5 + 1 x 0.5 - 1 x 0.25) = 0.375. The second is 16 + 16 +
    // 2 = 34. The second output carries the same sum with its sign turned.
    const CvCase cases[] = {
        { "master x (offset + amounts x inputs)", 0.5f, 0.25f, 1.0f, -1.0f, 0.5f, 0.5f, 0.375f },
        { "sums beyond the inputs' range pass", 16.0f, 16.0f, 1.0f, 1.0f, 2.0f, 1.0f, 34.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto mixer = rig.patch.add (kind::cvMixer);
        auto& v = rig.patch.module (mixer).values;
        v[0] = c.amountA;
        v[1] = c.amountB;
        v[2] = c.offset;
        v[3] = c.master;
        rig.patch.connect (rig.addConstant (c.a), 0, mixer, 0);
        rig.patch.connect (rig.addConstant (c.b), 0, mixer, 1);
        rig.start();
        rig.run (4);
        EXPECT_FLOAT_EQ (rig.value (mixer, 0), c.expectedSum);
        EXPECT_FLOAT_EQ (rig.value (mixer, 1), -c.expectedSum);
    }

    // Eight inputs of 16 at full amount add up to 130 with the offset: mono sums are held to 128.
    ArmRig rig;
    const auto mixer = rig.patch.add (kind::cvMixer);
    {
        auto& wide = rig.patch.module (mixer);
        // Set before the descriptor is fetched, because the defaults copied below must be those of
        // the widened module with its eight inputs.
        wide.extraInputs = 6;
        const auto& parameters = getModuleDescriptor (wide)->parameters;
        for (size_t p = 0; p < parameters.size(); ++p)
            wide.values[p] = parameters[p].defaultValue;
        wide.values[2] = 2.0f;
    }
    const auto source = rig.addConstant (16.0f);
    for (int input = 0; input < 8; ++input)
        rig.patch.connect (source, 0, mixer, input);
    rig.start();
    rig.run (4);
    EXPECT_FLOAT_EQ (rig.value (mixer, 0), 128.0f);
    EXPECT_FLOAT_EQ (rig.value (mixer, 1), -128.0f);
}

// Checks the blend at two corners and the centre, the position outputs, and then the open and the
// bypassed mixer.
TEST (MixerArms, XyMixerBlendsTheCornersByPosition)
{
    struct XyCase
    {
        const char* what;
        float x, y, law;
        float expected;
    };
    // A = 1, B = 2, C = 4, D = 8 and the master at 1, so each corner's weight can be read from the mix.
    const XyCase cases[] = {
        { "top left plays only A", 0.0f, 1.0f, 0.0f, 1.0f },
        { "bottom right plays only D", 1.0f, 0.0f, 0.0f, 8.0f },
        { "the centre gives each a quarter (Linear)", 0.5f, 0.5f, 0.0f, 15.0f * 0.25f },
        { "the centre gives each a half (Power)", 0.5f, 0.5f, 1.0f, 15.0f * 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto xy = rig.patch.add (kind::xyMixer);
        auto& v = rig.patch.module (xy).values;
        v[0] = c.x;
        v[1] = c.y;
        v[2] = 1.0f;
        v[3] = c.law;
        // The shift yields 1, 2, 4 and 8 for inputs 0 to 3.
        for (int input = 0; input < 4; ++input)
            rig.patch.connect (rig.addConstant ((float) (1 << input)), 0, xy, input);
        rig.start();
        rig.run (4);
        EXPECT_NEAR (rig.value (xy, 0), c.expected, 1e-4f);
        EXPECT_FLOAT_EQ (rig.value (xy, 1), c.x);
        EXPECT_FLOAT_EQ (rig.value (xy, 2), c.y);
    }

    ArmRig open;
    const auto xy = open.patch.add (kind::xyMixer);
    open.start();
    open.run (4);
    EXPECT_EQ (open.value (xy, 1), 0.0f) << "X and Y stay 0 while nothing is patched";
    EXPECT_EQ (open.value (xy, 2), 0.0f);

    // Two inputs stay open and still count in the average: (1 + 0 + 0 + 3) / 4 = 1, not 2.
    ArmRig bypassed;
    const auto average = bypassed.patch.add (kind::xyMixer);
    bypassed.patch.module (average).bypassed = true;
    bypassed.patch.connect (bypassed.addConstant (1.0f), 0, average, 0);
    bypassed.patch.connect (bypassed.addConstant (3.0f), 0, average, 3);
    bypassed.start();
    bypassed.run (4);
    EXPECT_FLOAT_EQ (bypassed.value (average, 0), 1.0f) << "bypassed: the average of the four";
}

TEST (MixerArms, PassiveMixerSumsItsInputsAtUnity)
{
    ArmRig rig;
    const auto sum = rig.patch.add (kind::passiveMixer);
    rig.start();
    rig.run (2);
    EXPECT_EQ (rig.value (sum), 0.0f) << "no inputs, no output";

    // These cables are added to a rig that is already running. The sum 0.5 - 2 = -1.5 also shows
    // that the output is not cut off at -1.
    rig.patch.connect (rig.addConstant (0.5f), 0, sum, 0);
    rig.patch.connect (rig.addConstant (-2.0f), 0, sum, 1);
    rig.apply();
    rig.run (2);
    EXPECT_FLOAT_EQ (rig.value (sum), -1.5f);
}

// Reads the meter values that the engine publishes for the module's face, not its audio outputs.
TEST (MixerArms, MixerFacesShowChannelAndMasterMeters)
{
    ArmRig rig;
    const auto mixer = rig.patch.add (kind::stereoMixer);
    rig.patch.module (mixer).values[0] = 0.5f;
    const auto layout = mixerControlLayout (kind::stereoMixer, 0, 2);
    rig.patch.connect (rig.addConstant (0.8f), 0, mixer, layout.input);
    rig.patch.connect (rig.addConstant (-0.4f), 0, mixer, layout.rightInput);
    // The exchange is requested before start(), so it is in place when rendering begins.
    auto& exchange = rig.harness.withExchange();
    rig.start();
    rig.harness.render (rig.engine, 64);

    // The peaks lie in left and right pairs: 0 and 1 for A, 2 and 3 for B. Index 4 is therefore
    // the first one past this two-channel mixer. Peaks are magnitudes, so A's right side reads 0.4
    // x 0.5 = 0.2 although its input is negative.
    const auto& slot = exchange.slots[rig.entry (mixer).slot];
    EXPECT_NEAR (slot.displayPeaks[0].load(), 0.4f, 1e-5f) << "A left at its level";
    EXPECT_NEAR (slot.displayPeaks[1].load(), 0.2f, 1e-5f) << "A right at its level";
    EXPECT_EQ (slot.displayPeaks[2].load(), 0.0f) << "B has nothing";
    EXPECT_EQ (slot.displayPeaks[4].load(), 0.0f) << "a channel the mixer does not have";
    // Only A sounds, so the master peaks equal A's.
    EXPECT_NEAR (slot.peakLeft.load(), 0.4f, 1e-5f);
    EXPECT_NEAR (slot.peakRight.load(), 0.2f, 1e-5f);
    // No CV is patched, so the effective level is the knob's 0.5.
    EXPECT_NEAR (slot.displayValues[(size_t) layout.levelCv].load(), 0.5f, 1e-5f) << "the effective level";
}
} // namespace
} // namespace nodewharf
