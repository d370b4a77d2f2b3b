/*
 * Patches a phaser, flanger, chorus, ring modulator and envelope follower into small rigs and
 * judges them by their output. Values and connections are set before start(); the follower test
 * alone changes a value later and hands it over with apply(). The sweep test records source and
 * effect side by side, turns them into frames of harmonic gains with transferFrames and lets
 * similarity compare frames a period apart. The other tests measure the level of the noise, the
 * amplitude of single partials, or the follower's outputs around a level step.
 */
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "engine/support/EffectRig.h"

#include <complex>

namespace nodewharf
{
namespace
{
using test::EffectRig;

constexpr double rate = 48000.0;

/** The transfer from `in` to `out` in dB at the harmonics of `hz` up to 8 kHz, per frame of 2048 samples
    every `hop` samples: where the notches of a sweeping effect stand in each frame. */
std::vector<std::vector<double>> transferFrames (const std::vector<float>& in, const std::vector<float>& out,
                                                 double hz, int hop)
{
    constexpr size_t size = 2048;
    // A Hann window fades the ends of the frame towards 0, so that strong harmonics leak little
    // into the measurement of their neighbours.
    std::vector<double> window (size);
    for (size_t n = 0; n < size; ++n)
        window[n] = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) n / size);
    std::vector<std::vector<double>> frames;
    // A frame must fit whole: 96000 samples at a hop of 480 give 196 frames. Only the length of
    // `in` is tested, so `out` must be at least as long.
    for (size_t start = 0; start + size <= in.size(); start += (size_t) hop)
    {
        std::vector<double> gains;
        for (double f = hz; f < 8000.0; f += hz)
        {
            // Each frame's phase reference is its own first sample; only the magnitudes count.
            const auto step = std::polar (1.0, -2.0 * M_PI * f / rate);
            std::complex<double> turn = 1.0, x, y;
            for (size_t n = 0; n < size; ++n, turn *= step)
            {
                x += (double) in[start + n] * window[n] * turn;
                y += (double) out[start + n] * window[n] * turn;
            }
            // Dividing by the input leaves the effect's gain, whatever the source's own spectrum;
            // the tiny terms keep the logarithm finite where a harmonic is silent.
            gains.push_back (20.0 * std::log10 ((std::abs (y) + 1e-12) / (std::abs (x) + 1e-12)));
        }
        frames.push_back (gains);
    }
    return frames;
}

/** The mean correlation between frames `lag` frames apart: near 1 where the response repeats. */
double similarity (const std::vector<std::vector<double>>& frames, size_t lag)
{
    double total = 0.0;
    int count = 0;
    for (size_t t = 0; t + lag < frames.size(); ++t)
    {
        const auto& a = frames[t];
        const auto& b = frames[t + lag];
        double ma = 0.0, mb = 0.0;
        for (size_t i = 0; i < a.size(); ++i)
            ma += a[i], mb += b[i];
        ma /= (double) a.size();
        mb /= (double) b.size();
        // With each frame's mean taken off, a change of overall gain does not count, only the
        // pattern of peaks and notches over the harmonics.
        double ab = 0.0, aa = 0.0, bb = 0.0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            ab += (a[i] - ma) * (b[i] - mb);
            aa += (a[i] - ma) * (a[i] - ma);
            bb += (b[i] - mb) * (b[i] - mb);
        }
        total += ab / std::sqrt (aa * bb + 1e-30);
        ++count;
    }
    return count > 0 ? total / count : 0.0;
}

TEST (ModulationEffectArms, SweepsRepeatAtTheSetRate)
{
    struct SweepCase
    {
        const char* what;
        Kind k;
        int rateParam;
        float rateValue;
        /** The sync switch, or -1 for a kind without one; the division (8 a quarter note, 11 an eighth). */
        int syncParam;
        float division;
        double periodSeconds;
    };
    // The patch plays at 120 beats per minute.
    const SweepCase cases[] = {
        { "phaser at 2 Hz", kind::phaser, phaserModule::rate, 2.0f, -1, 0.0f, 0.5 },
        { "phaser synced to quarter notes", kind::phaser, phaserModule::rate, 0.3f, phaserModule::sync, 8.0f,
          0.5 },
        { "flanger at 2.5 Hz", kind::flanger, flangerModule::rate, 2.5f, -1, 0.0f, 0.4 },
        { "flanger synced to eighth notes", kind::flanger, flangerModule::rate, 0.3f, flangerModule::sync,
          11.0f, 0.25 },
        { "chorus II at three times its 0.67 Hz", kind::chorus, chorusModule::rate, 3.0f, -1, 0.0f,
          1.0 / 2.01 },
    };
    constexpr int hop = 480;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EffectRig rig (c.k, 0.0f);
        const auto saw = rig.patch.add (kind::oscillator); // middle C
        rig.patch.connect (saw, oscillatorModule::out, rig.effect, 0);
        rig.param (c.rateParam) = c.rateValue;
        if (c.syncParam >= 0)
        {
            // The division is written at the index after the switch, so the two must stay
            // neighbours in both modules. Rate stays at 0.3 Hz, a period of 3.3 s, so the shorter
            // period expected has to come from the sync.
            rig.param (c.syncParam) = 1.0f;
            rig.param (c.syncParam + 1) = c.division;
        }
        if (c.k == kind::chorus)
        {
            rig.param (chorusModule::mode) = 1.0f;
            // Hiss is not in the recorded input and would blur the gains, so it is off.
            rig.param (chorusModule::noise) = 0.0f;
        }
        rig.start();
        rig.run (4800);
        std::vector<float> in, out;
        for (int i = 0; i < (int) (2.0 * rate); ++i)
        {
            rig.step();
            in.push_back (rig.value (saw));
            out.push_back (rig.value (rig.effect));
        }
        // The frequency is middle C's, the pitch of the saw: elsewhere the input would hold next
        // to nothing to divide by.
        const auto frames = transferFrames (in, out, 261.6255653, hop);
        // A frame is 10 ms, so 0.5 s is 50 frames and half of it 25. The chorus's 49.75 frames
        // round to 50, and the eighth note's 25 halve to 12, as the integer division drops the
        // rest.
        const auto period = (size_t) std::lround (c.periodSeconds * rate / hop);
        const auto whole = similarity (frames, period), half = similarity (frames, period / 2);
        EXPECT_GT (whole, 0.9) << "the response comes back after one period";
        // An effect that stood still would match at both lags; the gap of 0.15 demands real
        // movement.
        EXPECT_LT (half, whole - 0.15) << "and has moved half a period on";
    }
}

TEST (ModulationEffectArms, TheChorusHissesByItsNoiseSetting)
{
    struct HissCase
    {
        float noise;
        double low, high;
    };
    // The hiss is drawn from a generator whose draws may change between library versions: only its level
    // counts.
    const HissCase cases[] = { { 0.0f, 0.0, 0.0 }, { 0.5f, 1e-4, 1e-2 }, { 1.0f, 1e-3, 5e-2 } };
    // Carried from case to case: the ranges overlap between 1e-3 and 1e-2, so they alone would not
    // show that more noise is never quieter.
    double previous = 0.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.noise);
        EffectRig rig (kind::chorus, 0.0f);
        rig.param (chorusModule::noise) = c.noise;
        rig.param (chorusModule::mix) = 1.0f;
        rig.start();
        const auto level = test::rms (rig.render (9600, 0, 2400));
        EXPECT_GE (level, c.low);
        EXPECT_LE (level, c.high);
        EXPECT_GE (level, previous);
        previous = level;
    }
}

TEST (ModulationEffectArms, TheRingModulatorRendersSumAndDifference)
{
    struct RingCase
    {
        const char* what;
        float carrierHz;
        bool patched;
    };
    const RingCase cases[] = { { "its own 300 Hz sine", 300.0f, false },
                               { "a 250 Hz sine at CARRIER", 250.0f, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EffectRig rig (kind::ringModulator, 1000.0f);
        using namespace ringModulatorModule;
        rig.param (Param::rate) = c.carrierHz;
        rig.param (Param::stereo) = 0.0f;
        // Fully wet, since a dry share would bring the 1000 Hz input back and break the last
        // check.
        rig.param (Param::mix) = 1.0f;
        if (c.patched)
            rig.patch.connect (rig.addLfo (c.carrierHz), lfoModule::mix, rig.effect, carrier);
        rig.start();
        const auto out = rig.render (19200, leftOut, 2400);
        const auto at = [&] (double hz) { return test::amplitudeAt (out, out.size(), hz, rate); };
        // Two unit sines multiplied give half the cosine of the difference minus half that of the
        // sum: 1000 Hz and 300 Hz leave 700 and 1300 Hz at 0.5 each.
        EXPECT_NEAR (at (1000.0 - c.carrierHz), 0.5, 0.03);
        EXPECT_NEAR (at (1000.0 + c.carrierHz), 0.5, 0.03);
        EXPECT_LT (at (1000.0), 0.01) << "the input itself is gone";
    }
}

TEST (ModulationEffectArms, TheFollowerTracksALevelStep)
{
    EffectRig rig (kind::envelopeFollower, 0.0f);
    const auto level = rig.addConstant (0.0f);
    rig.patch.connect (level, signalMathModule::out, rig.effect, 0);
    rig.start();
    using namespace envelopeFollowerModule;
    // Sets the level in the running engine, then adds each sample's trigger to one list shared by
    // the three phases, so that an edge on a phase's first sample is seen too.
    const auto follow = [&] (float value, int samples, std::vector<float>& triggers)
    {
        rig.patch.module (level).values[signalMathModule::constant] = value;
        rig.apply();
        for (int i = 0; i < samples; ++i)
        {
            rig.step();
            triggers.push_back (rig.value (rig.effect, trigger));
        }
    };
    std::vector<float> triggers;
    follow (0.0f, 4800, triggers);
    EXPECT_EQ (rig.value (rig.effect, envelope), 0.0f);
    EXPECT_EQ (rig.value (rig.effect, gate), 0.0f);

    follow (0.5f, 24000, triggers);
    EXPECT_NEAR (rig.value (rig.effect, envelope), 0.5f, 0.05f) << "the envelope settles at the level";
    EXPECT_EQ (rig.value (rig.effect, inverted), -rig.value (rig.effect, envelope));
    EXPECT_EQ (rig.value (rig.effect, gate), 1.0f) << "-6 dB is above the -18 dB threshold";

    follow (0.0f, 48000, triggers);
    EXPECT_LT (rig.value (rig.effect, envelope), 0.01f) << "and falls back by its release";
    EXPECT_EQ (rig.value (rig.effect, gate), 0.0f);

    // An edge is a pair of samples across 0.5, so a trigger that lasts many samples counts once,
    // and the gate's closing must add none.
    int rises = 0;
    for (size_t i = 1; i < triggers.size(); ++i)
        rises += triggers[i] > 0.5f && triggers[i - 1] <= 0.5f ? 1 : 0;
    EXPECT_EQ (rises, 1) << "one trigger, when the gate opened";
}
} // namespace
} // namespace nodewharf
