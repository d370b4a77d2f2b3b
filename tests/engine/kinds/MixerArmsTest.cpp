/*
 * Checks the gain and mixing modules on steady inputs: the VCA, the mono, stereo and panned
 * mixers, the CV, XY and passive mixers, and the meters of a stereo mixer. Every test builds its
 * patch in an ArmRig, mostly with addConstant modules as sources, calls start once and then
 * renders before reading the outputs. When the patch changes on a running rig, apply has to pass
 * the change to the engine before the next run can show it. With constant inputs, nearly all
 * expected values are plain products and sums of knob, CV and input.
 */
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "engine/support/ArmRig.h"
#include "engine/support/SignalChecks.h"

#include "catalogue/ModuleCatalogue.h"

namespace nodewharf
{
namespace
{
using test::ArmRig;

// The input is 0.5 in every case, and the output is input x knob x shaped CV, with the CV first
// held to 0..1. The exponential response turns a CV of 0.5 into 0.25, so 0.5 * 0.25 = 0.125. Only
// the CV is held at 1, not the knob: gain 2 with a CV of 3 gives 0.5 * 2 * 1 = 1.
TEST (MixerArms, VcaGainAndResponse)
{
    struct VcaCase
    {
        const char* what;
        float gain, response, cv;
        bool cvPatched, bypassed;
        float expected;
    };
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
        rig.patch.module (vca).values[vcaModule::gain] = c.gain;
        rig.patch.module (vca).values[vcaModule::response] = c.response;
        // Bypass must ignore both the knob and the CV: its case has a gain of 0.2 and a patched CV
        // of 0, yet the input's 0.5 comes through unchanged.
        rig.patch.module (vca).bypassed = c.bypassed;
        rig.patch.connect (in, signalMathModule::out, vca, vcaModule::left);
        // An open CV port is not the same as a CV of 0: open counts as fully on, while a patched 0
        // would mute. The unpatched case therefore leaves the cable out.
        if (c.cvPatched)
            rig.patch.connect (rig.addConstant (c.cv), signalMathModule::out, vca, vcaModule::cv);
        rig.start();
        rig.run (4);
        EXPECT_FLOAT_EQ (rig.value (vca, vcaModule::leftOut), c.expected);
        EXPECT_FLOAT_EQ (rig.value (vca, vcaModule::rightOut), c.expected) << "L feeds an unpatched R";
    }
}

// Pan and balance follow different laws. The advanced mixer spreads a mono channel with equal
// power, so the centre sends 0.8 * 0.7071 = 0.5657 to each side. The stereo advanced mixer's
// balance only lowers one side: at -0.5, L stays at 0.8 and R drops to 0.4 * 0.5 = 0.2.
TEST (MixerArms, MixerChannelsLevelsPansAndMaster)
{
    struct MixerCase
    {
        const char* what;
        Kind kind;
        // Pairs of parameter index and value; parameters not listed keep what the patch gave the
        // new module.
        std::vector<std::pair<int, float>> values;
        // A value of 1 leaves the level CV port unpatched; any other value is sent through a
        // cable.
        float levelCv;
        bool rightPatched;
        float expectLeft, expectRight;
    };
    // Channel A gets 0.8 at its input (and 0.4 at its R input when patched); the other channels are open.
    const auto level = mixerModule::levelParam (0), stereoLevel = stereoMixerModule::levelParam (0);
    const auto pan = quadMixerModule::panParam (0), balance = stereoQuadMixerModule::balanceParam (0);
    // The level index of the mono mixer is also used for the advanced mixer, and that of the
    // stereo mixer for its advanced form, so the first channel's level must have the same index
    // within each pair of kinds.
    const MixerCase cases[] = {
        { "mixer: level x input", kind::mixer, { { level, 0.5f } }, 1.0f, false, 0.4f, 0.0f },
        { "mixer: a level CV of -0.3 mutes the channel",
          kind::mixer,
          { { level, 1.0f } },
          -0.3f,
          false,
          0.0f,
          0.0f },
        { "advanced mixer: pan 0 sends 0.7071 to each side",
          kind::quadMixer,
          { { level, 1.0f }, { pan, 0.0f } },
          1.0f,
          false,
          0.8f * 0.70710678f,
          0.8f * 0.70710678f },
        { "advanced mixer: pan +1 sends nothing to L",
          kind::quadMixer,
          { { level, 1.0f }, { pan, 1.0f } },
          1.0f,
          false,
          0.0f,
          0.8f },
        { "advanced mixer: the master scales both sides",
          kind::quadMixer,
          { { level, 1.0f }, { pan, -1.0f }, { quadMixerModule::master, 0.5f } },
          1.0f,
          false,
          0.4f,
          0.0f },
        { "stereo mixer: an open R takes L",
          kind::stereoMixer,
          { { stereoLevel, 1.0f } },
          1.0f,
          false,
          0.8f,
          0.8f },
        { "stereo mixer: both sides", kind::stereoMixer, { { stereoLevel, 1.0f } }, 1.0f, true, 0.8f, 0.4f },
        { "stereo advanced mixer: balance -0.5 keeps L and halves R",
          kind::stereoQuadMixer,
          { { stereoLevel, 1.0f }, { balance, -0.5f } },
          1.0f,
          true,
          0.8f,
          0.2f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto mixer = rig.patch.add (c.kind);
        for (const auto& [index, value] : c.values)
            rig.patch.module (mixer).values[(size_t) index] = value;
        // The port numbers differ with the kind, so those of channel A are looked up. The right
        // input is used only when a case patches R, which just the two stereo kinds do here.
        const auto layout = mixerControlLayout (c.kind, 0, mixerGroupedChannels);
        rig.patch.connect (rig.addConstant (0.8f), signalMathModule::out, mixer, layout.input);
        if (c.rightPatched)
            rig.patch.connect (rig.addConstant (0.4f), signalMathModule::out, mixer, layout.rightInput);
        if (c.levelCv != 1.0f)
            rig.patch.connect (rig.addConstant (c.levelCv), signalMathModule::out, mixer, layout.levelCv);
        rig.start();
        rig.run (4);
        // L, or the mono mixer's OUT at the same place.
        EXPECT_NEAR (rig.value (mixer, quadMixerModule::leftOut), c.expectLeft, 1e-4f);
        // The mono mixer has no right output to read, so expectRight is not checked in its cases.
        if (c.kind != kind::mixer)
        {
            EXPECT_NEAR (readOutputValue (rig.entry (mixer), quadMixerModule::rightOut).right, c.expectRight,
                         1e-4f);
        }
    }
}

// Follows one mixer through three states: started, with a level changed while it runs, and
// bypassed. A contributes 0.5 and B 0.25, so it is easy to tell from the output which channels are
// heard.
TEST (MixerArms, MixerLevelsGlideAndBypassMixesAtUnity)
{
    ArmRig rig;
    using namespace mixerModule;
    const auto mixer = rig.patch.add (kind::mixer);
    rig.patch.module (mixer).values[(size_t) levelParam (0)] = 1.0f;
    rig.patch.module (mixer).values[(size_t) levelParam (1)] = 1.0f;
    rig.patch.connect (rig.addConstant (0.5f), signalMathModule::out, mixer, channelInput (0));
    rig.patch.connect (rig.addConstant (0.25f), signalMathModule::out, mixer, channelInput (1));
    rig.start();
    rig.run (4);
    EXPECT_FLOAT_EQ (rig.value (mixer), 0.75f) << "the first sample takes the levels at once";

    // The edit alone does not reach the engine; apply passes it on. The rig is not started again,
    // because a first sample takes its levels at once and no glide would be seen.
    rig.patch.module (mixer).values[(size_t) levelParam (0)] = 0.0f;
    rig.apply();
    // A jump would put 0.25 at sample 10 already, so a value above 0.5 there proves the glide. By
    // the last of the 2400 samples only B may remain.
    const auto glide = rig.output (mixer, out, 2400);
    EXPECT_GT (glide[10], 0.5f) << "a level change glides over about 5 ms";
    EXPECT_NEAR (glide.back(), 0.25f, 1e-4f);

    // A's level is still 0 at this point. Bypass ignores the levels, so A is heard again and the
    // sum returns to 0.5 + 0.25 = 0.75.
    rig.patch.module (mixer).bypassed = true;
    rig.apply();
    rig.run (2);
    EXPECT_FLOAT_EQ (rig.value (mixer), 0.75f);
}

// The offset is added before the master, so the master scales it too: 0.5 * (0.5 + 1 * 0.5 - 1 *
// 0.25) = 0.375. The second case, 2 + 16 + 16 = 34, shows that the sum is not limited to the range
// of a single input. INV must be the exact negative each time.
TEST (MixerArms, CvMixerSumsScalesAndInverts)
{
    struct CvCase
    {
        const char* what;
        float a, b, amountA, amountB, offset, master;
        float expectedSum;
    };
    const CvCase cases[] = {
        { "master x (offset + amounts x inputs)", 0.5f, 0.25f, 1.0f, -1.0f, 0.5f, 0.5f, 0.375f },
        { "sums beyond the inputs' range pass", 16.0f, 16.0f, 1.0f, 1.0f, 2.0f, 1.0f, 34.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        using namespace cvMixerModule;
        const auto mixer = rig.patch.add (kind::cvMixer);
        // This refers to values inside the patch, and all writes through it are done before
        // addConstant adds more modules to the same patch.
        auto& v = rig.patch.module (mixer).values;
        v[amountA] = c.amountA;
        v[amountB] = c.amountB;
        v[offset] = c.offset;
        v[master] = c.master;
        rig.patch.connect (rig.addConstant (c.a), signalMathModule::out, mixer, channelInput (0));
        rig.patch.connect (rig.addConstant (c.b), signalMathModule::out, mixer, channelInput (1));
        rig.start();
        rig.run (4);
        EXPECT_FLOAT_EQ (rig.value (mixer, sum), c.expectedSum);
        EXPECT_FLOAT_EQ (rig.value (mixer, inv), -c.expectedSum);
    }

    // Eight inputs of 16 at full amount add up to 130 with the offset: mono sums are held to 128.
    ArmRig rig;
    const auto mixer = rig.patch.add (kind::cvMixer);
    {
        // Six extra inputs on top of the usual two make eight channels. The count is set before
        // the descriptor is fetched, because the descriptor is looked up for this very module and
        // its parameter list has to cover the added channels. The loop writes every default, so
        // the offset must be set after it or it would be lost.
        auto& wide = rig.patch.module (mixer);
        wide.extraInputs = 6;
        const auto& parameters = getModuleDescriptor (wide)->parameters;
        for (size_t p = 0; p < parameters.size(); ++p)
            wide.values[p] = parameters[p].defaultValue;
        wide.values[cvMixerModule::offset] = 2.0f;
    }
    // A single constant feeds all eight inputs, since one output may have several cables: 8 * 16 +
    // 2 = 130, just over the limit.
    const auto source = rig.addConstant (16.0f);
    for (int input = 0; input < 8; ++input)
        rig.patch.connect (source, signalMathModule::out, mixer, cvMixerModule::channelInput (input));
    rig.start();
    rig.run (4);
    EXPECT_FLOAT_EQ (rig.value (mixer, cvMixerModule::sum), 128.0f);
    EXPECT_FLOAT_EQ (rig.value (mixer, cvMixerModule::inv), -128.0f);
}

// X runs from left to right and Y from bottom to top, so A is at (0, 1) and D at (1, 0). In the
// centre the linear law weighs each corner 0.5 * 0.5 = 0.25, giving 3.75 in all. The power law
// weighs each 0.5, giving 7.5; the squares of its four weights add up to 1.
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
        v[xyMixerModule::mixX] = c.x;
        v[xyMixerModule::mixY] = c.y;
        v[xyMixerModule::level] = 1.0f;
        v[xyMixerModule::law] = c.law;
        // Relies on the four corner inputs being numbered in a row from inputA. The shift gives 1,
        // 2, 4 and 8.
        for (int corner = 0; corner < 4; ++corner)
            rig.patch.connect (rig.addConstant ((float) (1 << corner)), signalMathModule::out, xy,
                               xyMixerModule::inputA + corner);
        rig.start();
        rig.run (4);
        EXPECT_NEAR (rig.value (xy, xyMixerModule::mixOut), c.expected, 1e-4f);
        EXPECT_FLOAT_EQ (rig.value (xy, xyMixerModule::xOut), c.x);
        EXPECT_FLOAT_EQ (rig.value (xy, xyMixerModule::yOut), c.y);
    }

    // With no cable at all, the position outputs must read exactly 0. In the cases above, where
    // the corners are patched, they follow the knobs.
    ArmRig open;
    const auto xy = open.patch.add (kind::xyMixer);
    open.start();
    open.run (4);
    EXPECT_EQ (open.value (xy, xyMixerModule::xOut), 0.0f) << "X and Y stay 0 while nothing is patched";
    EXPECT_EQ (open.value (xy, xyMixerModule::yOut), 0.0f);

    // Bypass ignores the position and divides by four even when corners are open, which count as
    // 0: (1 + 0 + 0 + 3) / 4 = 1. An average of just the patched inputs would give 2.
    ArmRig bypassed;
    const auto average = bypassed.patch.add (kind::xyMixer);
    bypassed.patch.module (average).bypassed = true;
    const auto one = bypassed.addConstant (1.0f), three = bypassed.addConstant (3.0f);
    bypassed.patch.connect (one, signalMathModule::out, average, xyMixerModule::inputA);
    bypassed.patch.connect (three, signalMathModule::out, average, xyMixerModule::inputD);
    bypassed.start();
    bypassed.run (4);
    EXPECT_FLOAT_EQ (bypassed.value (average, xyMixerModule::mixOut), 1.0f)
        << "bypassed: the average of the four";
}

// The rig is started without cables first, so that the empty sum is checked before any input
// exists.
TEST (MixerArms, PassiveMixerSumsItsInputsAtUnity)
{
    ArmRig rig;
    const auto sum = rig.patch.add (kind::passiveMixer);
    rig.start();
    rig.run (2);
    EXPECT_EQ (rig.value (sum), 0.0f) << "no inputs, no output";

    using passiveMixerModule::channelInput;
    // These cables are added to a running rig and count only after apply. The result, 0.5 - 2 =
    // -1.5, also shows that the sum is not cut off at -1.
    rig.patch.connect (rig.addConstant (0.5f), signalMathModule::out, sum, channelInput (0));
    rig.patch.connect (rig.addConstant (-2.0f), signalMathModule::out, sum, channelInput (1));
    rig.apply();
    rig.run (2);
    EXPECT_FLOAT_EQ (rig.value (sum), -1.5f);
}

// The channel meters lie in pairs, left then right: A uses displayPeaks 0 and 1, and B starts at
// 2. They show the signal after the channel level, so A's left is 0.8 * 0.5 = 0.4.
TEST (MixerArms, MixerFacesShowChannelAndMasterMeters)
{
    ArmRig rig;
    const auto mixer = rig.patch.add (kind::stereoMixer);
    rig.patch.module (mixer).values[(size_t) stereoMixerModule::levelParam (0)] = 0.5f;
    const auto layout = mixerControlLayout (kind::stereoMixer, 0, mixerGroupedChannels);
    rig.patch.connect (rig.addConstant (0.8f), signalMathModule::out, mixer, layout.input);
    // Negative on purpose of the check below: a meter shows the size of a peak without its sign,
    // so -0.4 * 0.5 must read as 0.2.
    rig.patch.connect (rig.addConstant (-0.4f), signalMathModule::out, mixer, layout.rightInput);
    // Attached before start, because the meters are read from this exchange after the render.
    auto& exchange = rig.harness.withExchange();
    rig.start();
    rig.harness.render (rig.engine, 64);

    // The engine's entry for the mixer tells which slot of the exchange belongs to it. The fields
    // are read with load, one at a time.
    const auto& slot = exchange.slots[rig.entry (mixer).slot];
    EXPECT_NEAR (slot.displayPeaks[0].load(), 0.4f, 1e-5f) << "A left at its level";
    EXPECT_NEAR (slot.displayPeaks[1].load(), 0.2f, 1e-5f) << "A right at its level";
    EXPECT_EQ (slot.displayPeaks[2].load(), 0.0f) << "B has nothing";
    EXPECT_EQ (slot.displayPeaks[4].load(), 0.0f) << "a channel the mixer does not have";
    // Only A is sounding, so the peaks of the whole mix equal those of its channel.
    EXPECT_NEAR (slot.peakLeft.load(), 0.4f, 1e-5f);
    EXPECT_NEAR (slot.peakRight.load(), 0.2f, 1e-5f);
    // The level shown is filed under the number of the channel's level CV port. No CV is patched,
    // so it equals the knob's 0.5.
    EXPECT_NEAR (slot.displayValues[(size_t) layout.levelCv].load(), 0.5f, 1e-5f) << "the effective level";
}
} // namespace
} // namespace nodewharf
