#include "assets/SampleData.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "engine/support/EffectRig.h"

#include <functional>
#include <thread>

namespace nodewharf
{
namespace
{
using test::EffectRig;

constexpr double rate = 48000.0;

/** A mono sample of `frames` frames at `fileRate`, frame n holding `value (n)`, with its half-rate copies. */
SampleDataPtr makeSample (int frames, double fileRate, const std::function<float (int)>& value)
{
    auto sample = std::make_shared<SampleData>();
    sample->sampleRate = fileRate;
    sample->audio.setSize (1, frames);
    for (int n = 0; n < frames; ++n)
        sample->audio.setSample (0, n, value (n));
    buildSampleOctaves (*sample);
    return sample;
}

/** A recorded tone: 441 Hz at 44.1 kHz over 1 s (a whole number of cycles, so it loops cleanly). */
SampleDataPtr toneSample()
{
    return makeSample (44100, 44100.0,
                       [] (int n) { return 0.5f * (float) std::sin (2.0 * M_PI * 441.0 * n / 44100.0); });
}

/** A sample player in a patch at 48 kHz, at level 1 and playing `sample`, looped or once. */
struct PlayerRig : test::ArmRig
{
    int32_t player = 0;

    PlayerRig (SampleDataPtr sample, bool loop)
    {
        player = patch.add (kind::samplePlayer);
        auto& module = patch.module (player);
        module.sample = std::move (sample);
        module.values[samplePlayerModule::level] = 1.0f;
        module.values[samplePlayerModule::mode] = loop ? 1.0f : 0.0f;
    }
};

TEST (SampleArms, TheGranularEffectPlaysItsInputAtItsTuneAndLevel)
{
    struct TuneCase
    {
        const char* what;
        float tune;
        /** A steady value at TUNE, or none (12 semitones per unit). */
        float tuneCv;
        double hz;
    };
    const TuneCase cases[] = {
        { "tune 0 keeps the input's pitch", 0.0f, 0.0f, 300.0 },
        { "tune +12 plays it an octave up", 12.0f, 0.0f, 600.0 },
        { "tune +7 plays it a fifth up", 7.0f, 0.0f, 300.0 * std::pow (2.0, 7.0 / 12.0) },
        { "TUNE at -1 takes it an octave down", 0.0f, -1.0f, 150.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EffectRig rig (kind::granularFx, 300.0f, 0.5f);
        using namespace granularFxModule;
        rig.param (mix) = 1.0f;
        rig.param (Param::tune) = c.tune;
        rig.param (scatter) = 0.0f;
        rig.param (spread) = 0.0f;
        rig.param (jitter) = 0.0f;
        rig.param (Param::density) = 30.0f;
        if (c.tuneCv != 0.0f)
            rig.patch.connect (rig.addConstant (c.tuneCv), signalMathModule::out, rig.effect, tuneCv);
        rig.start();
        for (const int port : { 0, 1 })
        {
            const auto out = rig.render (1 << 15, port, port == 0 ? 9600 : 0);
            const auto peak = test::spectralPeak (out, rate, 15);
            // Grains started 30 times a second from a 300 Hz input sound at 300 + 30 k Hz, the lines under
            // each grain's spectrum: the shifted pitches here lie on one of them.
            EXPECT_NEAR (peak.hz, c.hz, 1.0) << "port " << port;
            // The grains are normalised by their envelope sum: at tune 0 they all read the same delay, so the
            // wet signal keeps the input's level; shifted grains partly cancel.
            const bool coherent = c.tune == 0.0f && c.tuneCv == 0.0f;
            EXPECT_NEAR (test::rms (out), 0.5 / std::sqrt (2.0), coherent ? 0.01 : 0.2) << "port " << port;
        }
    }
}

TEST (SampleArms, TheGranularEffectFrozenKeepsSoundingAfterItsInputStopsAndOtherwiseFades)
{
    for (const bool frozen : { false, true })
    {
        SCOPED_TRACE (frozen ? "frozen when the input stops" : "not frozen");
        EffectRig rig (kind::granularFx, 300.0f, 0.5f);
        using namespace granularFxModule;
        rig.param (mix) = 1.0f;
        const auto freezeGate = rig.addConstant (0.0f);
        rig.patch.connect (freezeGate, signalMathModule::out, rig.effect, freezeIn);
        rig.start();
        const auto before = rig.render (4800, 0, 9600);

        rig.patch.module (rig.source).values[lfoModule::depth] = 0.0f;
        rig.patch.module (freezeGate).values[signalMathModule::constant] = frozen ? 1.0f : 0.0f;
        rig.apply();
        const auto after = rig.render (24000, 0, 24000);
        EXPECT_GT (test::rms (before), 0.2);
        if (frozen)
            EXPECT_GT (test::rms (after), 0.5 * test::rms (before));
        else
            EXPECT_EQ (test::peakOf (after), 0.0f);
    }
}

TEST (SampleArms, TheGranularEffectAtMixZeroPassesItsInput)
{
    EffectRig rig (kind::granularFx, 300.0f, 0.5f);
    rig.param (granularFxModule::mix) = 0.0f;
    rig.start();
    for (int i = 0; i < 4800; ++i)
    {
        rig.step();
        ASSERT_FLOAT_EQ (rig.value (rig.effect, 0), rig.value (rig.source)) << i;
        ASSERT_FLOAT_EQ (rig.value (rig.effect, 1), rig.value (rig.source)) << i;
    }
}
TEST (SampleArms, TheSamplePlayerPlaysItsToneAtThePlayedNotesPitch)
{
    // A 44.1 kHz file in a 48 kHz engine: the tone keeps its pitch, moved by the note and the tune.
    struct NoteCase
    {
        int key;
        float tune;
    };
    const NoteCase cases[] = { { 60, 0.0f }, { 72, 0.0f }, { 55, 0.0f }, { 60, 7.0f }, { 84, -5.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "key " << c.key << ", tune " << c.tune);
        PlayerRig rig (toneSample(), true);
        rig.patch.module (rig.player).values[samplePlayerModule::tune] = c.tune;
        const auto midi = rig.patch.add (kind::midi);
        rig.patch.connect (midi, midiInModule::note, rig.player, samplePlayerModule::pitch);
        rig.start();
        rig.harness.midiIn.addEvent (juce::MidiMessage::noteOn (1, c.key, (juce::uint8) 100), 0);
        std::vector<float> left, right;
        for (int i = 0; i < 1 << 15; ++i)
        {
            rig.step();
            rig.harness.midiIn.clear();
            left.push_back (rig.value (rig.player, samplePlayerModule::leftOut));
            right.push_back (rig.value (rig.player, samplePlayerModule::rightOut));
        }
        const auto peak = test::spectralPeak (left, rate, 15);
        EXPECT_NEAR (peak.hz, 441.0 * std::pow (2.0, (c.key - 60 + c.tune) / 12.0), 0.5);
        EXPECT_NEAR (peak.amplitude, 0.5, 0.02);
        EXPECT_EQ (left, right) << "a mono sample plays on both sides";
    }
}

TEST (SampleArms, TheSamplePlayerPlaysAOneShotOnceAndThenFallsSilent)
{
    PlayerRig rig (toneSample(), false);
    rig.start();
    // 1 s of file at 44.1 kHz lasts 48000 samples at 48 kHz.
    const auto out = rig.output (rig.player, samplePlayerModule::leftOut, 60000);
    const std::vector<float> played (out.begin(), out.begin() + 47900);
    const std::vector<float> after (out.begin() + 48100, out.end());
    EXPECT_NEAR (test::rms (played), 0.5 / std::sqrt (2.0), 0.01);
    EXPECT_EQ (test::peakOf (after), 0.0f);
}

TEST (SampleArms, ASilencedVoiceStopsItsSamplePlayerAndEndsItsGrains)
{
    // What the renderer does to a voice whose note was killed.
    for (const Kind k : { kind::samplePlayer, kind::granularOscillator })
    {
        SCOPED_TRACE (k);
        test::ArmRig rig;
        const auto id = rig.patch.add (k);
        auto& module = rig.patch.module (id);
        module.sample = toneSample();
        if (k == kind::samplePlayer)
            module.values[samplePlayerModule::mode] = 1.0f;
        rig.start();
        EXPECT_GT (test::rms (rig.output (id, 0, 2400)), 0.05);

        rig.state (id).silenceVoice();
        const auto& samples = rig.state (id).samples;
        if (k == kind::samplePlayer)
            EXPECT_FALSE (samples.samplePlayer.playing);
        else
            EXPECT_EQ (samples.granularOscillator->grainCount, 0);
        if (k == kind::samplePlayer)
        {
            EXPECT_EQ (test::peakOf (rig.output (id, 0, 2400)), 0.0f) << "a looped sample stays stopped";
        }
    }
}

TEST (SampleArms, PlayStopAndSeekPostedFromAnotherThreadReachThePlayerInTheNextBlock)
{
    // Frame n of the ramp holds n / 48000, so the output names the position played.
    PlayerRig rig (makeSample (48000, 48000.0, [] (int n) { return (float) n / 48000.0f; }), true);
    rig.start();
    rig.harness.render (rig.engine, 64);
    ASSERT_GT (rig.value (rig.player), 0.0f);

    const auto post = [&rig] (const std::function<void (EngineMailboxes&)>& request)
    {
        std::thread sender ([&] { request (rig.engine.mailboxes); });
        sender.join();
    };
    post ([&rig] (EngineMailboxes& m) { m.postByteValue (rig.player, false, std::nullopt); });
    rig.step();
    EXPECT_EQ (rig.value (rig.player), 0.0f) << "stopped from the block's first sample";

    // Seeking while stopped, then Play, continues from the sought point.
    post ([&rig] (EngineMailboxes& m) { m.postUnitValue (rig.player, 0.5f, std::nullopt); });
    rig.harness.render (rig.engine, 64);
    EXPECT_EQ (rig.value (rig.player), 0.0f);
    post ([&rig] (EngineMailboxes& m) { m.postByteValue (rig.player, true, std::nullopt); });
    rig.step();
    EXPECT_NEAR (rig.value (rig.player), 0.5f, 1.0e-3f);
}
/** A granular oscillator in a patch at 48 kHz playing `sample` (may be null) with steady grains: 20 a second,
    each from the middle, unscattered and centred, at level 1. */
struct GrainRig : test::ArmRig
{
    int32_t oscillator = 0;

    explicit GrainRig (SampleDataPtr sample)
    {
        using namespace granularOscillatorModule;
        oscillator = patch.add (kind::granularOscillator);
        auto& module = patch.module (oscillator);
        module.sample = std::move (sample);
        module.values[Param::density] = 20.0f;
        module.values[jitter] = 0.0f;
        module.values[scatter] = 0.0f;
        module.values[spread] = 0.0f;
        module.values[level] = 1.0f;
    }
};

TEST (SampleArms, TheGranularOscillatorPlaysItsSampleAtThePlayedNotesPitch)
{
    // Grains 20 a second, each from the same point of a 480 Hz tone, repeat every 50 ms: the sound is made
    // of lines 20 Hz apart, and the strongest is the one nearest the transposed tone.
    struct NoteCase
    {
        int key;
        float tune;
        double hz;
    };
    const NoteCase cases[] = { { 60, 0.0f, 480.0 },
                               { 72, 0.0f, 960.0 },
                               { 67, 0.0f, 720.0 },
                               { 60, -5.0f, 360.0 },
                               { 48, 12.0f, 480.0 } };
    const auto tone = makeSample (48000, 48000.0,
                                  [] (int n) { return (float) std::sin (2.0 * M_PI * 480.0 * n / 48000.0); });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "key " << c.key << ", tune " << c.tune);
        GrainRig rig (tone);
        rig.patch.module (rig.oscillator).values[granularOscillatorModule::tune] = c.tune;
        const auto midi = rig.patch.add (kind::midi);
        rig.patch.connect (midi, midiInModule::note, rig.oscillator, granularOscillatorModule::pitch);
        rig.start();
        rig.harness.midiIn.addEvent (juce::MidiMessage::noteOn (1, c.key, (juce::uint8) 100), 0);
        rig.step();
        rig.harness.midiIn.clear();
        const auto left = rig.output (rig.oscillator, granularOscillatorModule::leftOut, 1 << 15);
        EXPECT_NEAR (test::spectralPeak (left, rate, 15).hz, c.hz, 1.5);
        EXPECT_GT (test::rms (left), 0.2);
    }
}

TEST (SampleArms, TheGranularOscillatorStartsNoGrainWhileItsGateIsLowAndLetsTheLastOnesFade)
{
    GrainRig rig (nullptr);
    const auto gateLevel = rig.addConstant (1.0f);
    rig.patch.connect (gateLevel, signalMathModule::out, rig.oscillator, granularOscillatorModule::gate);
    rig.start();
    EXPECT_GT (test::rms (rig.output (rig.oscillator, 0, 4800)), 0.1) << "sine grains without a sample";

    rig.patch.module (gateLevel).values[signalMathModule::constant] = 0.0f;
    rig.apply();
    // A grain lasts the default size at most; nothing starts after the gate fell.
    const auto after = rig.output (rig.oscillator, 0, 9600);
    EXPECT_EQ (test::peakOf ({ after.begin() + 4800, after.end() }), 0.0f);
}

TEST (SampleArms, BypassedOrWithItsSampleMissingTheGranularOscillatorIsSilent)
{
    for (const bool bypassed : { true, false })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "sample missing");
        GrainRig rig (nullptr);
        auto& module = rig.patch.module (rig.oscillator);
        module.bypassed = bypassed;
        if (! bypassed)
            module.samplePath = "/nowhere/lost.wav";
        rig.start();
        const auto left = rig.output (rig.oscillator, 0, 2400);
        EXPECT_EQ (test::peakOf (left), 0.0f);
        EXPECT_EQ (rig.value (rig.oscillator, 1), 0.0f);
    }
}
} // namespace
} // namespace nodewharf
