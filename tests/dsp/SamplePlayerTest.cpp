/*
 * Plays small synthetic samples through the sample player and checks which frames come out, at
 * what pitch and on which side. Most tests wrap a SampleData in a Player, set its fields and call
 * tick(), which passes them all to samplePlayerTick(). Requests such as play, stop and seek are
 * written into the state's pending fields and take effect on the next tick. Filtered playback also
 * reads reduced-rate copies, so the samples for those tests are built with them.
 */
#include "dsp/SamplePlayer.h"

#include "engine/support/SignalChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace nodewharf
{
namespace
{
constexpr double twoPi = 2.0 * M_PI;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// The callback receives the channel and then the frame. The copies are made last because they are
// derived from the finished audio, and a test that sets filtered should ask for them.
SampleData makeSample (int channels, int frames, double rate, const std::function<float (int, int)>& value,
                       bool withCopies = false)
{
    SampleData sample;
    sample.sampleRate = rate;
    sample.audio.setSize (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < frames; ++n)
            sample.audio.setSample (c, n, value (c, n));
    if (withCopies)
        buildSampleOctaves (sample);
    return sample;
}

/** A ramp whose value names its frame: frame n holds n / 4096. */
SampleData rampSample (int frames = 1000, double rate = 48000.0)
{
    // Dividing by 4096, a power of two, is exact in single precision for these lengths, so the
    // tests can identify a frame with EXPECT_EQ.
    return makeSample (1, frames, rate, [] (int, int n) { return (float) n / 4096.0f; });
}

/** One voice with the module's settings and the inputs of the next tick. */
struct Player
{
    explicit Player (const SampleData& s, double r = 48000.0, float tune = 0.0f)
        : sample (s)
        , rate (r)
        , semitones (tune)
    {
    }

    // Held by reference, so the sample must outlive the player; passing a temporary would leave
    // this dangling.
    const SampleData& sample;
    double rate;
    float semitones, level = 1.0f, start = 0.0f, end = 1.0f;
    bool loop = false, triggerPatched = false, filtered = false;
    SamplePlayerState state;

    // Trigger and position apply to this one tick, while the other settings stay as the fields
    // hold them. With the defaults the gate is low and POS is 0.
    StereoFrame tick (bool trigger = false, float position = 0.0f)
    {
        return samplePlayerTick (state, sample, rate, semitones, level, start, loop, triggerPatched, trigger,
                                 end, position, filtered);
    }

    std::vector<float> left (int samples)
    {
        std::vector<float> out;
        for (int i = 0; i < samples; ++i)
            out.push_back (tick().left);
        return out;
    }
};

TEST (SamplePlayer, UnpatchedTriggerPlaysAtOnceAndAOneShotStopsAtTheEnd)
{
    const auto sample = rampSample (100);
    Player player (sample);
    EXPECT_EQ (player.tick().left, 0.0f) << "frame 0";
    EXPECT_TRUE (player.state.playing);
    for (int n = 1; n < 100; ++n)
        ASSERT_EQ (player.tick().left, (float) n / 4096.0f) << n;
    EXPECT_FALSE (player.state.playing) << "the last frame stops a one-shot";
    for (int n = 0; n < 500; ++n)
        ASSERT_EQ (player.tick().left, 0.0f) << "and it stays silent";

    player.state.pendingPlay = 1;
    // Frame 0 holds the value 0, which looks the same as silence. The next tick, reading frame 1,
    // is what proves that playback restarted.
    EXPECT_EQ (player.tick().left, 0.0f);
    EXPECT_EQ (player.tick().left, 1.0f / 4096.0f) << "Play starts it again";

    player.loop = true;
    for (int n = 2; n < 100; ++n)
        player.tick();
    // A stopped player would give 0 here too, so the check of playing below is needed to tell a
    // wrap from an end.
    EXPECT_EQ (player.tick().left, 0.0f) << "a loop wraps to its start";
    EXPECT_TRUE (player.state.playing);
}

TEST (SamplePlayer, TheRegionHoldsAtLeastOneFrame)
{
    struct RegionCase
    {
        const char* what;
        float start, end;
        int first, frames;
    };
    // The start is rounded down to a frame and the end up, and the end is then kept at least one
    // frame past the start. With 1000 frames, 0.1 to 0.1015 is 100 to 101.5, so the region runs
    // from 100 up to 102 and plays two frames. For 0.5 to 0.25 the end would be 250, so it becomes
    // 501.
    const RegionCase cases[] = {
        { "the whole sample", 0.0f, 1.0f, 0, 1000 },
        { "a quarter to three quarters", 0.25f, 0.75f, 250, 500 },
        { "start past end plays one frame at the middle", 0.5f, 0.25f, 500, 1 },
        { "end 0 plays the first frame", 0.0f, 0.0f, 0, 1 },
        { "start 0.99 to the end", 0.99f, 1.0f, 990, 10 },
        { "the end rounds up", 0.1f, 0.1005f, 100, 1 },
        { "the end rounds up to the next frame", 0.1f, 0.1015f, 100, 2 },
    };
    const auto sample = rampSample();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Player player (sample);
        player.start = c.start;
        player.end = c.end;
        // 1100 samples are more than the longest region, so silence after the end is seen in every
        // case.
        const auto out = player.left (1100);
        EXPECT_EQ (out[0], (float) c.first / 4096.0f);
        // The first sample is counted without a test because frame 0 is 0. After it, the first
        // zero marks the end of the one-shot.
        int played = 1;
        while (played < (int) out.size() && out[(size_t) played] != 0.0f)
            ++played;
        EXPECT_EQ (played, c.frames);
    }
}

TEST (SamplePlayer, PlaybackRatioForTuneAndRates)
{
    struct RatioCase
    {
        const char* what;
        double fileRate, engineRate;
        float semitones;
        double ratio;
    };
    // The ratio is the file rate over the engine rate, times 2^(semitones / 12). In the first case
    // 44100 / 48000 = 0.91875, doubled by the octave to 1.8375.
    const RatioCase cases[] = {
        { "tune +12 of a 44.1 kHz file at 48 kHz", 44100.0, 48000.0, 12.0f, 1.8375 },
        { "same rates, no tune", 48000.0, 48000.0, 0.0f, 1.0 },
        { "a 96 kHz file an octave down at 48 kHz", 96000.0, 48000.0, -12.0f, 1.0 },
        { "a fifth up at 96 kHz", 96000.0, 96000.0, 7.0f, std::exp2 (7.0 / 12.0) },
        { "the tune is held to +60", 44100.0, 44100.0, 100.0f, 32.0 },
        { "and to -60", 44100.0, 44100.0, -75.0f, 1.0 / 32.0 },
        { "NaN tune counts as 0", 44100.0, 48000.0, nan, 0.91875 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The sample is long enough that even the ratio of 32 does not wrap in two ticks, so the
        // position can be compared directly.
        const auto sample = rampSample (100000, c.fileRate);
        Player player (sample, c.engineRate, c.semitones);
        player.loop = true;
        player.tick();
        EXPECT_DOUBLE_EQ (player.state.ratio, c.ratio);
        player.tick();
        // A tick reads at the current position and then advances it, so after two ticks it stands
        // two ratios from the start.
        EXPECT_NEAR (player.state.position, 2.0 * c.ratio, 1e-9) << "frames read per output sample";
    }
}

TEST (SamplePlayer, PlaysARecordedToneAtThePitchAsked)
{
    struct PitchCase
    {
        const char* what;
        double fileRate, engineRate;
        float semitones;
        bool filtered;
    };
    // 19.02 semitones is a factor of almost exactly 3. From 96 kHz into 44.1 kHz, two octaves up
    // means 4 x 96000 / 44100, about 8.7 file frames per output sample.
    const PitchCase cases[] = {
        { "44.1 kHz file at 48 kHz", 44100.0, 48000.0, 0.0f, false },
        { "a fifth up, filtered", 44100.0, 48000.0, 7.0f, true },
        { "down at 96 kHz", 48000.0, 96000.0, -5.0f, true },
        { "three times the speed reads the half-rate copy", 44100.0, 44100.0, 19.02f, true },
        { "two octaves up from 96 kHz into 44.1 kHz", 96000.0, 44100.0, 24.0f, true },
        { "two octaves up, linear", 96000.0, 44100.0, 24.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // One second of 441 Hz: 441 whole cycles, so the loop is seamless.
        const auto sample = makeSample (
            1, (int) c.fileRate, c.fileRate,
            [&] (int, int n) { return (float) (0.5 * std::sin (twoPi * 441.0 * n / c.fileRate)); }, true);
        Player player (sample, c.engineRate, c.semitones);
        player.loop = true;
        player.filtered = c.filtered;
        const auto out = player.left (1 << 15);
        const auto peak = test::spectralPeak (out, c.engineRate, 15);
        // The rates do not appear here because the playback ratio already makes up for them; only
        // the tune changes the pitch. A fifth up gives 441 x 1.4983, about 660.8 Hz.
        const auto expected = 441.0 * std::exp2 (c.semitones / 12.0);
        // The tolerance is a fraction of a hertz for most cases, finer than the spacing of 1.3 to
        // 2.9 Hz between the bins of a 32768-point spectrum.
        EXPECT_NEAR (peak.hz, expected, expected * 2e-4);
        EXPECT_NEAR (peak.amplitude, 0.5, 0.01);
    }
}

TEST (SamplePlayer, FilteredPlaybackRemovesWhatWouldAlias)
{
    // 14.4 kHz read three times faster lands at 43.2 kHz, which a 48 kHz output folds to 4.8 kHz.
    const auto sample = makeSample (
        1, 48000, 48000.0, [] (int, int n) { return (float) (0.5 * std::sin (twoPi * 0.3 * n)); }, true);
    struct AliasCase
    {
        bool filtered;
        double lo, hi;
    };
    // The linear case must show at least 0.1 at 4.8 kHz, which proves that the alias exists to be
    // removed. The filtered limit of 0.005 is 40 dB below the tone's amplitude of 0.5.
    for (const auto c : { AliasCase { true, 0.0, 0.005 }, AliasCase { false, 0.1, 1.0 } })
    {
        SCOPED_TRACE (c.filtered ? "filtered" : "linear");
        Player player (sample, 48000.0, (float) (12.0 * std::log2 (3.0)));
        player.loop = true;
        player.filtered = c.filtered;
        // 16384 samples at three frames each read 49152 frames, so the loop wraps once. The tone
        // makes 14400 whole cycles in the sample, so the wrap adds no click.
        const auto out = player.left (1 << 14);
        const auto alias = test::amplitudeAt (out, out.size(), 4800.0, 48000.0);
        EXPECT_GE (alias, c.lo);
        EXPECT_LE (alias, c.hi);
    }
}

TEST (SamplePlayer, AShortLoopFarAbovePitchGivesItsAverage)
{
    // A 100-frame loop at 100 frames per sample: 150 kHz file, 48 kHz engine, five octaves up.
    const auto sample = makeSample (
        1, 1000, 150000.0, [] (int, int n) { return (float) (0.3 * std::sin (0.7 * n) + 0.1); }, true);
    double mean = 0.0;
    // These are the frames that 0.45 to 0.55 selects from 1000, and the average is taken over
    // exactly one loop.
    for (int n = 450; n < 550; ++n)
        mean += sample.audio.getSample (0, n) / 100.0;
    Player player (sample, 48000.0, 60.0f);
    player.start = 0.45f;
    player.end = 0.55f;
    player.loop = true;
    player.filtered = true;
    player.level = 0.5f;
    // The ratio is 150000 / 48000 x 32 = 100, so each output sample steps over one whole loop. The
    // result has to be constant, at the average times the level of 0.5.
    for (int i = 0; i < 300; ++i)
        ASSERT_NEAR (player.tick().left, 0.5 * mean, 1e-6) << i;
    EXPECT_DOUBLE_EQ (player.state.ratio, 100.0);
}

TEST (SamplePlayer, JustAboveUnitSpeedIsAThirdSinc)
{
    // 48240 / 48000 gives the ratio 1.005 without any tune, the same value the reference resampler
    // is configured with below.
    const auto sample = makeSample (
        1, 2000, 48240.0, [] (int, int n) { return (float) std::sin (0.9 * n); }, true);
    Player player (sample);
    player.filtered = true;
    SincResampler expected;
    expected.configure (1.005, 1.005);
    // This confirms the premise first: if the reference had another blend at this ratio, the
    // comparison would test something else.
    ASSERT_FLOAT_EQ (expected.blend, 0.32f);
    // The first tick starts playback. From then on state.position is the point that the next tick
    // will read.
    player.tick();
    for (int i = 1; i < 500; ++i)
    {
        // The position has to be taken before the tick, which advances it. The mono channel is
        // passed as both sides, and 500 ticks stay far from the end at frame 2000.
        const auto position = player.state.position;
        const auto want = expected.read (sample.audio.getReadPointer (0), sample.audio.getReadPointer (0),
                                         position, 0, 2000, -1);
        ASSERT_EQ (player.tick().left, want.left) << i;
    }
    EXPECT_FLOAT_EQ (player.state.resampler.blend, 0.32f);
}

TEST (SamplePlayer, TriggerPlayStopAndSeek)
{
    const auto sample = rampSample();
    const auto frame = [] (int n) { return (float) n / 4096.0f; };
    Player player (sample);
    player.triggerPatched = true;
    player.loop = true;

    // This tick also records a low gate, so the high one that follows counts as rising.
    EXPECT_EQ (player.tick().left, 0.0f);
    EXPECT_FALSE (player.state.playing) << "with TRIG patched it waits for a rising gate";
    EXPECT_EQ (player.tick (true, 0.0f).left, frame (0));
    for (int n = 1; n < 100; ++n)
        ASSERT_EQ (player.tick (true).left, frame (n)) << "a held gate keeps playing";
    // Lowering the gate does not stop playback; it only lets the next high gate be an edge again.
    player.tick (false);
    EXPECT_FLOAT_EQ (player.tick (true, 0.5f).left, 499.5f / 4096.0f)
        << "a rising TRIG restarts at POS x (region - 1)";

    // The gate stays high, so the jump comes from the seek alone. A seek scales by the frame
    // count, 0.25 x 1000 = 250, while POS scales by one less, 0.5 x 999 = 499.5.
    player.state.pendingSeek = 0.25f;
    EXPECT_EQ (player.tick (true).left, frame (250)) << "a seek while playing jumps";
    player.state.pendingPlay = -1;
    EXPECT_EQ (player.tick (true).left, 0.0f) << "Stop stops";
    EXPECT_FALSE (player.state.playing);

    player.state.pendingSeek = 0.75f;
    EXPECT_EQ (player.tick().left, 0.0f) << "a seek while stopped stays silent";
    EXPECT_TRUE (player.state.resumeFromSeek);
    player.state.pendingPlay = 1;
    // POS is 0.1 here and is ignored, because the seek made while stopped decides where Play
    // begins.
    EXPECT_EQ (player.tick (false, 0.1f).left, frame (750)) << "and Play continues from the sought point";
    EXPECT_EQ (player.tick().left, frame (751));

    player.state.pendingPlay = -1;
    player.tick();
    player.state.pendingPlay = 1;
    // The earlier seek was used up by the Play before, so POS counts again: 0.1 x 999 = 99.9, read
    // between frames 99 and 100.
    EXPECT_NEAR (player.tick (false, 0.1f).left, 99.9f / 4096.0f, 1e-7f)
        << "without a seek Play starts at POS";
}

TEST (SamplePlayer, StereoSamplesKeepTheirSides)
{
    const auto sample = makeSample (2, 100, 48000.0, [] (int c, int) { return c == 0 ? 0.25f : -0.5f; });
    Player player (sample);
    player.level = 0.5f;
    const auto out = player.tick();
    EXPECT_EQ (out.left, 0.125f);
    EXPECT_EQ (out.right, -0.25f);
    const auto mono = rampSample (100);
    Player single (mono);
    // The first tick is skipped because frame 0 is 0, and equal zeros would not show that the mono
    // channel reaches both sides.
    single.tick();
    const auto second = single.tick();
    EXPECT_EQ (second.right, second.left) << "a mono sample plays on both sides";
}

TEST (SamplePlayer, InvalidRatesAndEmptySamplesAreSilentAndLeaveTheStateAlone)
{
    const auto sample = rampSample();
    const SampleData empty;
    for (const double rate : { 0.0, -48000.0, (double) nan, std::numeric_limits<double>::infinity() })
    {
        SCOPED_TRACE (rate);
        Player player (sample, rate);
        const auto out = player.tick();
        EXPECT_EQ (out.left, 0.0f);
        EXPECT_FALSE (player.state.started) << "the state is left alone";
    }
    Player none (empty);
    EXPECT_EQ (none.tick().left, 0.0f);
    EXPECT_FALSE (none.state.started);

    Player odd (sample);
    // With start and end both taken as 0 the region is the single frame 0. The loop keeps that
    // frame playing, where a one-shot would already have stopped and failed the last check.
    odd.loop = true;
    odd.level = nan;
    odd.start = nan;
    odd.end = nan;
    EXPECT_EQ (odd.tick (false, nan).left, 0.0f) << "non-finite values count as 0";
    EXPECT_TRUE (odd.state.playing);
}

TEST (SamplePlayer, BlockEqualsTicks)
{
    const auto sample = makeSample (
        2, 3000, 44100.0, [] (int c, int n) { return (float) std::sin (0.05 * n + c); }, true);
    constexpr int n = 2048;
    std::vector<float> semitones (n), level (n), trigger (n), position (n);
    // The tune steps by 3 semitones per 256 samples, from -6 to 15. The gate rises at 0, 600, 1200
    // and 1800, so the later restarts fall inside blocks, each at the POS of that exact sample.
    for (int i = 0; i < n; ++i)
    {
        semitones[(size_t) i] = (float) (i / 256) * 3.0f - 6.0f;
        level[(size_t) i] = 0.8f - 0.0001f * (float) i;
        trigger[(size_t) i] = (i / 300) % 2 == 0 ? 1.0f : 0.0f;
        position[(size_t) i] = (float) (i % 7) / 7.0f;
    }
    for (const bool loop : { false, true })
    {
        SCOPED_TRACE (loop);
        // TRIG patched and filtered are both on, matching the two literal true arguments of
        // samplePlayerTick() below.
        const SamplePlayerSettings settings { 0.1f, 0.8f, loop, true, true };
        SamplePlayerState ticked, blocked;
        std::vector<float> outL (n), outR (n);
        for (int i = 0; i < n; i += 256)
        {
            // The seek is set just before sample 1024, the first of a block, because a block can
            // only take up a request made before it starts. The ticked state gets it at the same
            // sample.
            if (i == 1024)
                blocked.pendingSeek = 0.5f;
            const SamplePlayerInputs in { semitones.data() + i, level.data() + i, trigger.data() + i,
                                          position.data() + i };
            samplePlayerProcessBlock (blocked, sample, 48000.0, settings, in, outL.data() + i,
                                      outR.data() + i, 256);
        }
        for (int i = 0; i < n; ++i)
        {
            if (i == 1024)
                ticked.pendingSeek = 0.5f;
            const auto frame = samplePlayerTick (
                ticked, sample, 48000.0, semitones[(size_t) i], level[(size_t) i], settings.start, loop, true,
                trigger[(size_t) i] > 0.5f, settings.end, position[(size_t) i], true);
            ASSERT_EQ (frame.left, outL[(size_t) i]) << i;
            ASSERT_EQ (frame.right, outR[(size_t) i]) << i;
        }
        // Equal positions show that the two states would also go on alike after the last compared
        // sample.
        EXPECT_EQ (ticked.position, blocked.position);
    }
}

TEST (SamplePlayer, PlayheadIsThePositionAsAFraction)
{
    const auto sample = rampSample();
    Player player (sample);
    // At a ratio of 1 these ticks leave the position at frame 250 of 1000.
    for (int i = 0; i < 250; ++i)
        player.tick();
    EXPECT_FLOAT_EQ (samplePlayerPlayhead (player.state, sample), 0.25f);
    player.left (1000);
    EXPECT_FLOAT_EQ (samplePlayerPlayhead (player.state, sample), 1.0f)
        << "a finished one-shot rests at the end";
    // An empty sample has no length to divide by, so the playhead is 0 whatever position the state
    // holds.
    EXPECT_EQ (samplePlayerPlayhead (player.state, SampleData {}), 0.0f);
}
} // namespace
} // namespace nodewharf
