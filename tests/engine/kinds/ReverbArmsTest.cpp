#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "dsp/DecayMeasure.h"
#include "engine/support/ArmRig.h"
#include "engine/support/SignalChecks.h"
#include "support/AllocationCounter.h"

#include <thread>
#include <utility>
#include <vector>

namespace nodewharf
{
namespace
{
using test::ArmRig;
using Values = std::vector<std::pair<int, float>>;

constexpr Kind reverbKinds[] = { kind::diffuser, kind::springReverb, kind::roomReverb, kind::hallReverb };

/** A reverb of kind `k` with `values` set, fed on L by the host's main input (R follows L), its outputs on the
    main bus at 0 dB. */
struct ReverbRig : ArmRig
{
    int32_t reverb = 0;
    std::vector<float> left, right;

    explicit ReverbRig (Kind k, const Values& values = {})
    {
        const auto input = patch.add (kind::audioInput);
        reverb = patch.add (k);
        const auto output = patch.add (kind::output);
        patch.module (output).values[outputModule::level] = 0.0f;
        for (const auto& [parameter, value] : values)
            patch.module (reverb).values[(size_t) parameter] = value;
        patch.connect (input, audioInputModule::leftOut, reverb, 0);
        patch.connect (reverb, 0, output, outputModule::left);
        patch.connect (reverb, 1, output, outputModule::right);
        harness.input.clear();
        harness.useInput();
    }

    /** Renders `samples` of the bus onto `left` and `right`, in blocks of 512; `in` gives the host input's
        sample n (both channels). */
    template <typename Input>
    void play (int samples, Input&& in)
    {
        for (int start = 0; start < samples; start += 512)
        {
            const auto length = std::min (512, samples - start);
            for (int i = 0; i < length; ++i)
                for (int channel = 0; channel < 2; ++channel)
                    harness.input.setSample (channel, i, in (start + i));
            harness.render (engine, length);
            left.insert (left.end(), harness.main.getReadPointer (0),
                         harness.main.getReadPointer (0) + length);
            right.insert (right.end(), harness.main.getReadPointer (1),
                          harness.main.getReadPointer (1) + length);
        }
    }

    void playSilence (int samples)
    {
        play (samples, [] (int) { return 0.0f; });
    }

    /** Energy of both channels per sample, from `from` on. */
    std::vector<double> energy (size_t from = 0) const
    {
        std::vector<double> e;
        for (size_t n = from; n < left.size(); ++n)
            e.push_back ((double) left[n] * left[n] + (double) right[n] * right[n]);
        return e;
    }
};

/** Seeded white noise in -0.5..0.5. */
float noiseAt (int n)
{
    auto x = (uint32_t) n * 747796405u + 2891336453u;
    x = ((x >> ((x >> 28) + 4)) ^ x) * 277803737u;
    x = (x >> 22) ^ x;
    return (float) (x >> 8) / (float) (1u << 24) - 0.5f;
}

TEST (ReverbArms, AnImpulseTailDecaysAsTheSettingsSay)
{
    // The reverb time of the rendered tail against the Decay setting (the spring has none: its time follows
    // its length and damping). Damping inside the loops shortens the broadband time a little.
    struct DecayCase
    {
        const char* what;
        Kind k;
        Values values;
        double seconds, lowest, highest;
    };
    using namespace test;
    const DecayCase cases[] = {
        { "diffuser, 1 s",
          kind::diffuser,
          { { diffuserModule::decay, 1.0f }, { diffuserModule::mix, 1.0f } },
          1.0,
          0.75,
          1.05 },
        { "diffuser, 3 s",
          kind::diffuser,
          { { diffuserModule::decay, 3.0f }, { diffuserModule::mix, 1.0f } },
          3.0,
          0.75,
          1.05 },
        { "room, 0.6 s",
          kind::roomReverb,
          { { roomReverbModule::decay, 0.6f }, { roomReverbModule::mix, 1.0f } },
          0.6,
          0.7,
          1.05 },
        { "room, 1.8 s",
          kind::roomReverb,
          { { roomReverbModule::decay, 1.8f }, { roomReverbModule::mix, 1.0f } },
          1.8,
          0.7,
          1.05 },
        { "hall, 2 s",
          kind::hallReverb,
          { { hallReverbModule::decay, 2.0f },
            { hallReverbModule::mix, 1.0f },
            { hallReverbModule::preDelay, 0.0f } },
          2.0,
          0.7,
          1.05 },
        { "hall, 5 s",
          kind::hallReverb,
          { { hallReverbModule::decay, 5.0f },
            { hallReverbModule::mix, 1.0f },
            { hallReverbModule::preDelay, 0.0f } },
          5.0,
          0.7,
          1.05 },
        { "spring, 28 cm lightly damped",
          kind::springReverb,
          { { springReverbModule::mix, 1.0f } },
          1.117 * 2.8446970,
          0.8,
          1.2 },
        { "spring, 14 cm heavily damped",
          kind::springReverb,
          { { springReverbModule::length, 14.0f },
            { springReverbModule::damping, 0.8f },
            { springReverbModule::mix, 1.0f } },
          0.4415469,
          0.8,
          1.2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ReverbRig rig (c.k, c.values);
        rig.start();
        rig.play ((int) (2.0 * c.seconds * rig.rate), [] (int n) { return n == 0 ? 1.0f : 0.0f; });
        const auto measured = reverbTimeSeconds (rig.energy(), rig.rate);
        EXPECT_GT (measured, c.lowest * c.seconds);
        EXPECT_LT (measured, c.highest * c.seconds);
    }
}

TEST (ReverbArms, BypassedTheyPassTheirInputs)
{
    for (const auto k : reverbKinds)
        for (const bool patchRight : { false, true })
        {
            SCOPED_TRACE (testing::Message()
                          << "kind " << k << (patchRight ? ", R patched" : ", R follows L"));
            ArmRig rig;
            const auto reverb = rig.patch.add (k);
            rig.patch.module (reverb).bypassed = true;
            rig.patch.connect (rig.addConstant (0.3f), signalMathModule::out, reverb, 0);
            if (patchRight)
                rig.patch.connect (rig.addConstant (-0.7f), signalMathModule::out, reverb, 1);
            rig.start();
            rig.run (2);
            EXPECT_EQ (rig.value (reverb, 0), 0.3f);
            EXPECT_EQ (rig.value (reverb, 1), patchRight ? -0.7f : 0.3f);
        }
}

TEST (ReverbArms, SilenceInGivesExactZerosOut)
{
    for (const auto k : reverbKinds)
    {
        SCOPED_TRACE (testing::Message() << "kind " << k);
        ReverbRig rig (k);
        rig.start();
        rig.playSilence (4096);
        EXPECT_EQ (test::peakOf (rig.left), 0.0f);
        EXPECT_EQ (test::peakOf (rig.right), 0.0f);
    }
}

TEST (ReverbArms, ModulationInputsAddToTheKnobsWithinTheirRanges)
{
    struct ShownCase
    {
        const char* what;
        Kind k;
        Values values;
        int input;
        float cv;
        int shown;
        float expected;
    };
    using namespace diffuserModule;
    namespace spring = springReverbModule;
    namespace room = roomReverbModule;
    namespace hall = hallReverbModule;
    const ShownCase cases[] = {
        { "SIZE adds to Size", kind::diffuser, { { size, 0.25f } }, sizeCv, 0.5f, sizeShown, 0.75f },
        { "and is held at 1", kind::diffuser, { { size, 0.5f } }, sizeCv, 0.8f, sizeShown, 1.0f },
        { "DECAY: three octaves per unit",
          kind::diffuser,
          { { decay, 2.0f } },
          decayCv,
          1.0f / 3.0f,
          decayShown,
          4.0f },
        { "at most four octaves, and 20 s",
          kind::diffuser,
          { { decay, 2.0f } },
          decayCv,
          2.0f,
          decayShown,
          20.0f },
        { "at least 0.2 s", kind::diffuser, { { decay, 1.0f } }, decayCv, -2.0f, decayShown, 0.2f },
        { "a high FREEZE freezes", kind::diffuser, {}, freezeIn, 0.7f, freezeShown, 1.0f },
        { "a closed gate does not", kind::diffuser, {}, freezeIn, 0.05f, freezeShown, 0.0f },
        { "nor does it undo the switch",
          kind::diffuser,
          { { freeze, 1.0f } },
          freezeIn,
          0.0f,
          freezeShown,
          1.0f },
        { "DISP adds to Dispersion",
          kind::springReverb,
          { { spring::dispersion, 0.5f } },
          spring::dispersionCv,
          0.25f,
          spring::dispersionShown,
          0.75f },
        { "and is held at 1",
          kind::springReverb,
          {},
          spring::dispersionCv,
          0.5f,
          spring::dispersionShown,
          1.0f },
        { "Damping shows its knob while only DISP has a cable",
          kind::springReverb,
          { { spring::damping, 0.4f } },
          spring::dispersionCv,
          0.1f,
          spring::dampingShown,
          0.4f },
        { "DAMP is held at 0", kind::springReverb, {}, spring::dampingCv, -0.5f, spring::dampingShown, 0.0f },
        { "room MIX adds to Mix", kind::roomReverb, {}, room::mixCv, 0.5f, room::mixShown, 0.75f },
        { "and is held at 1", kind::roomReverb, {}, room::mixCv, 2.0f, room::mixShown, 1.0f },
        { "hall MIX adds to Mix", kind::hallReverb, {}, hall::mixCv, 0.5f, hall::mixShown, 0.85f },
        { "a high REV reverses", kind::hallReverb, {}, hall::reverseIn, 0.7f, hall::reverseShown, 1.0f },
        { "a closed gate does not", kind::hallReverb, {}, hall::reverseIn, 0.05f, hall::reverseShown, 0.0f },
        { "nor does it undo Direction",
          kind::hallReverb,
          { { hall::direction, 1.0f } },
          hall::reverseIn,
          0.0f,
          hall::reverseShown,
          1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto reverb = rig.patch.add (c.k);
        for (const auto& [parameter, value] : c.values)
            rig.patch.module (reverb).values[(size_t) parameter] = value;
        rig.patch.connect (rig.addConstant (c.cv), signalMathModule::out, reverb, c.input);
        auto& exchange = rig.harness.withExchange();
        rig.start();
        rig.harness.render (rig.engine, 16);
        const auto& slot = exchange.slots[rig.entry (reverb).slot];
        EXPECT_NEAR (slot.displayValues[c.shown].load(), c.expected, 1e-6f);
    }
}

TEST (ReverbArms, FreezeHoldsTheDiffusersTail)
{
    // A burst of noise, then the freeze switch or a high FREEZE gate from 0.15 s on.
    enum class Freeze
    {
        none,
        byTheSwitch,
        byTheGate
    };
    struct FreezeCase
    {
        const char* what;
        Freeze freeze;
    };
    const FreezeCase cases[] = {
        { "unfrozen the tail dies", Freeze::none },
        { "the switch holds it", Freeze::byTheSwitch },
        { "the FREEZE gate holds it", Freeze::byTheGate },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ReverbRig rig (kind::diffuser, { { diffuserModule::decay, 1.0f }, { diffuserModule::mix, 1.0f } });
        const auto gate = rig.addConstant (0.0f);
        rig.patch.connect (gate, signalMathModule::out, rig.reverb, diffuserModule::freezeIn);
        rig.start();
        const int burst = (int) (0.1 * rig.rate);
        rig.play ((int) (0.15 * rig.rate), [burst] (int n) { return n < burst ? noiseAt (n) : 0.0f; });
        if (c.freeze == Freeze::byTheSwitch)
            rig.patch.module (rig.reverb).values[diffuserModule::freeze] = 1.0f;
        if (c.freeze == Freeze::byTheGate)
            rig.patch.module (gate).values[signalMathModule::constant] = 1.0f;
        rig.apply();
        rig.playSilence ((int) (1.85 * rig.rate));

        const auto level = [&] (double from, double to)
        {
            const std::vector<float> part (rig.left.begin() + (long) (from * rig.rate),
                                           rig.left.begin() + (long) (to * rig.rate));
            return 20.0 * std::log10 (test::rms (part) + 1e-30);
        };
        const auto drop = level (0.2, 0.3) - level (1.9, 2.0);
        if (c.freeze == Freeze::none)
            EXPECT_GT (drop, 60.0);
        else
            EXPECT_LT (std::abs (drop), 1.5);
    }
}

TEST (ReverbArms, AResetLeavesTheHallNothingToPlay)
{
    // A new note on its voice or a voice falling silent resets the hall: what it heard before is gone.
    ReverbRig rig (kind::hallReverb, { { hallReverbModule::mix, 1.0f } });
    rig.start();
    rig.play (4800, noiseAt);
    ASSERT_GT (test::rms (rig.left, 2400), 1e-3);
    rig.left.clear();
    rig.left.reserve (48000);
    rig.right.reserve (rig.right.size() + 48000);
    {
        const test::AllocationCounter allocations;
        rig.state (rig.reverb).resetDspState();
        rig.playSilence (48000);
        EXPECT_EQ (allocations.count(), 0u);
    }
    EXPECT_EQ (test::peakOf (rig.left), 0.0f);
}

TEST (ReverbArms, AClickPostedFromAnotherThreadExcitesTheChosenSpring)
{
    struct ClickCase
    {
        const char* what;
        float springs;
        int spring;
        bool heard;
    };
    const ClickCase cases[] = {
        { "the first spring", 3.0f, 0, true },
        { "the last of six", 6.0f, 5, true },
        { "a spring beyond the count is not there", 3.0f, 4, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ReverbRig rig (kind::springReverb, { { springReverbModule::springs, c.springs } });
        auto& exchange = rig.harness.withExchange();
        rig.start();
        rig.playSilence (2048);
        std::thread face (
            [&] { rig.engine.mailboxes.postCodedValue (rig.reverb, (uint32_t) c.spring, 0.5f, {}); });
        face.join();
        rig.playSilence (512);
        const auto& slot = exchange.slots[rig.entry (rig.reverb).slot];
        for (int s = 0; s < maxSprings; ++s)
            EXPECT_EQ (slot.displayPeaks[s].load(), c.heard && s == c.spring ? 1.0f : 0.0f) << "spring " << s;
        rig.playSilence (24000);
        EXPECT_EQ (test::peakOf (rig.left) > 1e-4f, c.heard);
    }
}

TEST (ReverbArms, ASpringSpreadsItsFirstEchoOverFrequency)
{
    // Below the chirps' corner a spring delays a frequency the more the closer it lies to the corner; above
    // it the high chirps arrive well before. Measured by when each band's energy peaks in a short-time FFT.
    ReverbRig rig (kind::springReverb,
                   { { springReverbModule::mix, 1.0f }, { springReverbModule::springs, 1.0f } });
    rig.start();
    rig.play ((int) (0.2 * rig.rate), [] (int n) { return n == 0 ? 1.0f : 0.0f; });

    constexpr int order = 8, size = 1 << order, hop = 16;
    juce::dsp::FFT fft (order);
    const auto binOf = [&] (double hz) { return (size_t) std::lround (hz * size / rig.rate); };
    const auto peakTime = [&] (double lowHz, double highHz)
    {
        double best = -1.0, when = 0.0;
        for (size_t start = 0; start + size < rig.left.size(); start += hop)
        {
            std::vector<float> frame (2 * size, 0.0f);
            for (size_t n = 0; n < (size_t) size; ++n)
                frame[n] =
                    rig.left[start + n] * (float) (0.5 - 0.5 * std::cos (2.0 * M_PI * (double) n / size));
            fft.performFrequencyOnlyForwardTransform (frame.data());
            double e = 0.0;
            for (auto b = binOf (lowHz); b <= binOf (highHz); ++b)
                e += (double) frame[b] * frame[b];
            if (e > best)
                best = e, when = ((double) start + 0.5 * size) / rig.rate;
        }
        return when;
    };
    const auto low = peakTime (200.0, 600.0), middle = peakTime (1100.0, 1700.0),
               nearCorner = peakTime (1700.0, 2500.0), aboveCorner = peakTime (3000.0, 6000.0);
    EXPECT_LT (low, middle);
    EXPECT_LT (middle, nearCorner);
    EXPECT_GT (nearCorner - low, 0.0015);
    EXPECT_LT (aboveCorner, low - 0.01);
}

TEST (ReverbArms, HumAndHissComeAfterTheSpringsAtTheMix)
{
    struct NoiseCase
    {
        const char* what;
        float noise, mix;
        bool heard;
    };
    const NoiseCase cases[] = {
        { "noise at the mix", 0.5f, 1.0f, true },
        { "no noise adds nothing", 0.0f, 1.0f, false },
        { "nor does noise at Mix 0", 0.5f, 0.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        using namespace springReverbModule;
        ReverbRig rig (kind::springReverb, { { noise, c.noise }, { noiseEnvelope, 0.0f }, { mix, c.mix } });
        rig.start();
        rig.playSilence (9600);
        EXPECT_EQ (test::rms (rig.left, 4800) > 1e-5, c.heard) << test::rms (rig.left, 4800);
    }
}

TEST (ReverbArms, ASpringAtARateItsTankRefusesPassesItsInput)
{
    ArmRig rig;
    rig.rate = 256000.0;
    const auto reverb = rig.patch.add (kind::springReverb);
    rig.patch.connect (rig.addConstant (0.3f), signalMathModule::out, reverb, springReverbModule::left);
    rig.patch.connect (rig.addConstant (-0.7f), signalMathModule::out, reverb, springReverbModule::right);
    rig.start();
    rig.run (64);
    EXPECT_EQ (rig.value (reverb, springReverbModule::leftOut), 0.3f);
    EXPECT_EQ (rig.value (reverb, springReverbModule::rightOut), -0.7f);
}
} // namespace
} // namespace nodewharf
