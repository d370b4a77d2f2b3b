/*
 * Runs the Geiger counter with chosen parameters and per-sample inputs, then checks when its ticks
 * fall, how they sound and what its meter shows. Most tests take `defaults`, change a few values,
 * make a state with `prepared` and pass it through `run`, which records the output and the samples
 * where the trigger rises. The state keeps its clock, random sequence and voices between calls, so
 * a second `run` on it goes on from the first. Timing tests switch chaos off to make the ticks
 * predictable, or stop the free clock and play hits through TRIG.
 */
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/GeigerCounter.h"
#include "engine/support/SignalChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace nodewharf;
using P = geigerCounterModule::Param;

namespace
{
constexpr double rates[] = { 44100.0, 48000.0, 96000.0 };

using Parameters = std::array<float, geigerCounterModule::paramCount>;

Parameters defaults()
{
    // Empty braces set every parameter to 0 first, so an index not listed below has a defined
    // value.
    Parameters p {};
    p[P::rate] = 8.0f;
    p[P::activity] = 0.65f;
    p[P::style] = (float) geigerStyle::natural;
    p[P::sound] = 0.0f;
    p[P::tone] = 1800.0f;
    p[P::decay] = 0.008f;
    p[P::chaos] = 1.0f;
    p[P::level] = 0.7f;
    p[P::run] = 1.0f;
    return p;
}

// The state is about 4 kB; keep it off the test's stack frames.
std::unique_ptr<GeigerCounter> prepared (double rate, int voice = 0)
{
    auto s = std::make_unique<GeigerCounter>();
    // `voice` takes part in the seeding: the same number gives the same ticks, and another number
    // gives different ones.
    geigerCounterPrepare (*s, rate, voice);
    return s;
}

struct Run
{
    std::vector<float> trigger, out;
    /** Samples at which TRIG rose. */
    std::vector<size_t> ticks;
};

// `n` samples with the inputs that `inputsAt` gives per sample.
template <typename Inputs>
Run run (GeigerCounter& s, const Parameters& p, const GeigerBlockSettings& block, size_t n, Inputs inputsAt)
{
    Run r;
    // Starting low means that a trigger already high at sample 0 counts as a tick. This also holds
    // for each later call on the same state.
    float last = 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        const auto frame = geigerCounterTick (s, p.data(), block, inputsAt (i), nullptr);
        r.trigger.push_back (frame.trigger);
        r.out.push_back (frame.out);
        if (frame.trigger > 0.5f && last <= 0.5f)
            r.ticks.push_back (i);
        last = frame.trigger;
    }
    return r;
}

GeigerInputs none (size_t)
{
    return {};
}

GeigerBlockSettings freeRunning (double rateHz)
{
    // The clock input stays at its default here; a test that wants an external clock sets
    // `clockPatched` itself.
    GeigerBlockSettings b;
    b.rateHz = rateHz;
    return b;
}

// Counts the voices with a level above 0, so it must be called before the hits of interest have
// died away.
int soundingVoices (const GeigerCounter& s)
{
    int n = 0;
    for (const auto& v : s.voices)
        n += v.level > 0.0 ? 1 : 0;
    return n;
}
} // namespace

TEST (GeigerCounter, NaturalChaosZeroTicksOncePerPeriod)
{
    for (const double rate : rates)
    {
        SCOPED_TRACE (rate);
        auto p = defaults();
        p[P::chaos] = 0.0f;
        p[P::activity] = 1.0f;
        auto s = prepared (rate);
        const auto r = run (*s, p, freeRunning (8.0), (size_t) (rate * 2.2), none);
        // 2.2 s at 8 Hz hold 17.6 periods, so at least 16 ticks must come. At 44.1 kHz a period is
        // 5512.5 samples, so single intervals may differ by one sample.
        ASSERT_GE (r.ticks.size(), 16u);
        for (size_t k = 1; k < r.ticks.size(); ++k)
            EXPECT_NEAR ((double) (r.ticks[k] - r.ticks[k - 1]), rate / 8.0, 1.0);
    }
}

TEST (GeigerCounter, NaturalIntervalsAverageOnePeriodAtEveryChaos)
{
    for (const double chaos : { 0.0, 0.5, 1.0 })
    {
        SCOPED_TRACE (chaos);
        auto s = prepared (48000.0);
        double sum = 0.0, squares = 0.0;
        // With chaos 1 the mean of 200000 draws has a standard error of about 1 / sqrt (200000) =
        // 0.0022, well inside the tolerance of 0.01.
        constexpr int draws = 200000;
        for (int i = 0; i < draws; ++i)
        {
            const double x = s->nextIntervalFor (chaos);
            sum += x;
            squares += x * x;
        }
        const double mean = sum / draws;
        EXPECT_NEAR (mean, 1.0, 0.01);
        // Exponential intervals spread with a deviation equal to chaos x the mean.
        EXPECT_NEAR (std::sqrt (squares / draws - mean * mean), chaos, 0.02);
    }
}

TEST (GeigerCounter, ActivityZeroSilencesTheClockButNotTrig)
{
    auto p = defaults();
    p[P::activity] = 0.0f;
    p[P::style] = (float) geigerStyle::burst;
    auto s = prepared (48000.0);
    const auto quiet = run (*s, p, freeRunning (50.0), 48000, none);
    EXPECT_TRUE (quiet.ticks.empty());
    const auto played = run (*s, p, freeRunning (50.0), 4800,
                             [] (size_t i)
                             {
                                 GeigerInputs in;
                                 // The input stays high for 100 samples but must give one tick, at
                                 // its rising edge. In burst style this also shows that no
                                 // ratchets follow a hit when activity is 0.
                                 in.trigHigh = i >= 100 && i < 200;
                                 return in;
                             });
    ASSERT_EQ (played.ticks.size(), 1u);
    EXPECT_EQ (played.ticks[0], 100u);
}

TEST (GeigerCounter, BurstRatchetsFollowTheEvent)
{
    for (const double rate : rates)
    {
        SCOPED_TRACE (rate);
        auto p = defaults();
        p[P::style] = (float) geigerStyle::burst;
        p[P::activity] = 1.0f;
        p[P::chaos] = 0.0f;
        auto s = prepared (rate);
        const double period = rate / 8.0;
        // At 48 kHz a period is 6000 samples, with events at 0, 6000, 12000 and 18000. The 3.5
        // periods end at 21000, just late enough for the last ratchet at 18000 + 2250.
        const auto r = run (*s, p, freeRunning (8.0), (size_t) (period * 3.5), none);
        // Chaos 0: the event and one ratchet 0.375 periods later, every period.
        ASSERT_EQ (r.ticks.size(), 8u);
        for (size_t e = 0; e < 4; ++e)
        {
            EXPECT_NEAR ((double) r.ticks[2 * e], e * period, 1.0);
            EXPECT_NEAR ((double) (r.ticks[2 * e + 1] - r.ticks[2 * e]), 0.375 * period, 1.0);
        }
    }
}

TEST (GeigerCounter, ChaoticBurstsKeepTwoMillisecondsApart)
{
    auto p = defaults();
    p[P::style] = (float) geigerStyle::burst;
    p[P::activity] = 1.0f;
    p[P::chaos] = 1.0f;
    for (const double rate : rates)
    {
        SCOPED_TRACE (rate);
        // At 100 Hz six ratchets would fall closer than 2 ms without the limit.
        auto s = prepared (rate);
        int mostRatchets = 0;
        // `closest` starts above the longest run of 4 x 96000 = 384000 samples, so the first
        // measured distance replaces it.
        size_t lastTick = 0, closest = 1000000;
        float last = 0.0f;
        for (size_t i = 0; i < (size_t) rate * 4; ++i)
        {
            // Ticks directly instead of through `run`, because the number of ratchets left has to
            // be read after every sample.
            const auto frame = geigerCounterTick (*s, p.data(), freeRunning (100.0), {}, nullptr);
            mostRatchets = std::max (mostRatchets, s->ratchetsLeft);
            if (frame.trigger > 0.5f && last <= 0.5f)
            {
                // 0 stands for no earlier tick, so there is no distance to measure yet.
                if (lastTick > 0)
                    closest = std::min (closest, i - lastTick);
                lastTick = i;
            }
            last = frame.trigger;
        }
        // Asking for exactly 6 proves both the upper limit and that the run got there, so the
        // spacing was tested with the fullest bursts.
        EXPECT_EQ (mostRatchets, 6);
        // The limit is rounded down to whole samples: 2 ms at 44.1 kHz are 88.2 samples, so 88 is
        // accepted.
        EXPECT_GE ((double) closest, std::floor (0.002 * rate));
    }
}

TEST (GeigerCounter, ExternalClockMeasuresItsPeriodFromTheSecondEdge)
{
    auto p = defaults();
    p[P::style] = (float) geigerStyle::burst;
    p[P::activity] = 1.0f;
    p[P::chaos] = 0.0f;
    const double rate = 48000.0;
    GeigerBlockSettings block = freeRunning (8.0);
    block.clockPatched = true;

    struct Case
    {
        const char* what;
        size_t spacing;
        double measured;
    };
    // Edges 10 samples apart would mean 4800 Hz; the period is held at 48000 / 200 = 240 samples
    // instead.
    const Case cases[] = {
        { "measured spacing", 8000, 8000.0 },
        { "no shorter than 1/200 s", 10, 240.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto s = prepared (rate);
        const auto r = run (*s, p, block, c.spacing * 2 + 4000,
                            [&] (size_t i)
                            {
                                GeigerInputs in;
                                // The clock is high for two samples per cycle, starting at sample
                                // 0, so the first edge comes at once and the second one `spacing`
                                // samples later.
                                in.clockHigh = i % c.spacing < 2;
                                return in;
                            });
        EXPECT_EQ (s->clockPeriod, c.measured);
        if (c.spacing == 8000)
        {
            // The first edge uses rate / Clock (6000 samples), the second the measured 8000.
            ASSERT_GE (r.ticks.size(), 4u);
            // The ratchet distance reveals the period in use: 0.375 x 6000 = 2250 before a
            // measurement exists, 0.375 x 8000 = 3000 after it.
            EXPECT_EQ (r.ticks[1] - r.ticks[0], 2250u);
            EXPECT_EQ (r.ticks[3] - r.ticks[2], 3000u);
        }
    }
}

TEST (GeigerCounter, HoldoffAndTriggerLength)
{
    struct Case
    {
        double rate;
        size_t secondHit;
        int voices;
        size_t triggerSamples;
    };
    // The pairs sit on both sides of a 0.5 ms holdoff: at 48 kHz a hit after 23 samples is dropped
    // and one after 24 starts a second voice. At 44.1 kHz the 22.05 samples round up to 23. The
    // trigger lasts 0.25 ms, also rounded up: 11.025 samples become 12.
    const Case cases[] = {
        { 48000.0, 23, 1, 12 }, { 48000.0, 24, 2, 12 }, { 44100.0, 22, 1, 12 },
        { 44100.0, 23, 2, 12 }, { 96000.0, 47, 1, 24 }, { 96000.0, 48, 2, 24 },
    };
    auto p = defaults();
    // Stops the free clock, so that the two TRIG hits are the only source of voices.
    p[P::run] = 0.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, second hit at " << c.secondHit);
        auto s = prepared (c.rate);
        const auto r = run (*s, p, freeRunning (8.0), 200,
                            [&] (size_t i)
                            {
                                GeigerInputs in;
                                in.trigHigh = i == 0 || i == c.secondHit;
                                return in;
                            });
        EXPECT_EQ (soundingVoices (*s), c.voices);
        // Counts from sample 0 to the first low sample. The second hit comes at sample 22 or
        // later, after the first trigger has ended, so it cannot lengthen the count.
        size_t high = 0;
        while (high < r.trigger.size() && r.trigger[high] > 0.5f)
            ++high;
        EXPECT_EQ (high, c.triggerSamples);
    }
}

TEST (GeigerCounter, ResetReplaysTheSameTicks)
{
    auto p = defaults();
    p[P::activity] = 0.8f;
    p[P::style] = (float) geigerStyle::burst;
    auto s = prepared (48000.0);
    const auto first = run (*s, p, freeRunning (30.0), 24000, none);
    // The reset takes a sample of its own, which must be silent in all four outputs. The replay
    // therefore starts on the sample after it.
    const auto resetSample =
        geigerCounterTick (*s, p.data(), freeRunning (30.0), { false, false, true }, nullptr);
    EXPECT_EQ (resetSample.trigger, 0.0f);
    EXPECT_EQ (resetSample.envelope, 0.0f);
    EXPECT_EQ (resetSample.velocity, 0.0f);
    EXPECT_EQ (resetSample.out, 0.0f);
    const auto again = run (*s, p, freeRunning (30.0), 24000, none);
    EXPECT_FALSE (first.ticks.empty());
    EXPECT_EQ (first.ticks, again.ticks);
    // Compares the raw bytes, so the noise in the sound has to repeat as exactly as the tick
    // times.
    EXPECT_EQ (std::memcmp (first.out.data(), again.out.data(), first.out.size() * sizeof (float)), 0);
}

TEST (GeigerCounter, ToneControlRangeAndLimits)
{
    struct Case
    {
        double rate;
        float tone, cv, expected;
    };
    // A full CV moves the tone by four octaves: 400 x 16 = 6400 Hz and 1800 / 16 = 112.5 Hz. The
    // ceiling is 8000 Hz, but 2400 Hz at a rate of 8 kHz, which is 0.3 of the rate. The floor is
    // 80 Hz, which 180 / 16 = 11.25 Hz runs into and which a NaN gives as well.
    const Case cases[] = {
        { 48000.0, 400.0f, 1.0f, 6400.0f },  { 48000.0, 1800.0f, 1.0f, 8000.0f },
        { 8000.0, 1800.0f, 0.0f, 1800.0f },  { 8000.0, 1800.0f, 1.0f, 2400.0f },
        { 48000.0, 1800.0f, -1.0f, 112.5f }, { 48000.0, 180.0f, -1.0f, 80.0f },
        { 48000.0, 1800.0f, NAN, 80.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.tone << " Hz, TONE " << c.cv << " at " << c.rate);
        auto p = defaults();
        p[P::tone] = c.tone;
        auto s = prepared (c.rate);
        GeigerInputs in;
        in.toneCv = c.cv;
        // One tick is enough, as the tone follows its control without a glide from the first
        // sample.
        geigerCounterTick (*s, p.data(), freeRunning (8.0), in, nullptr);
        EXPECT_FLOAT_EQ (s->tone, c.expected);
    }
}

TEST (GeigerCounter, MeterSwitchesRangeAfterItsDwell)
{
    const double rate = 48000.0;
    CountRateMeter meter;
    // The meter is used here without the counter, so its step time and damping have to be set by
    // hand before the first update.
    meter.dt = 1.0 / rate;
    meter.damping = std::exp (-18.0 * meter.dt);
    auto feed = [&] (double level, double seconds)
    {
        for (int i = 0; i < (int) std::lround (seconds * rate); ++i)
            meter.update (level);
    };

    feed (6.0, 0.1);
    // A level of 2 for a single sample breaks the dwell. The two stretches of 6 last 0.2 s
    // together, but neither is long enough alone.
    feed (2.0, 1.0 / rate);
    feed (6.0, 0.1);
    EXPECT_EQ (meter.range, 1) << "the pause restarted the dwell";
    // Now the level has been high for 0.1 + 0.09 = 0.19 s without a break, and the range goes up.
    feed (6.0, 0.09);
    EXPECT_EQ (meter.range, 10);
    // Going down takes much longer than going up: 1.9 s are not enough, 1.9 + 0.11 = 2.01 s are.
    feed (3.0, 1.9);
    EXPECT_EQ (meter.range, 10);
    feed (3.0, 0.11);
    EXPECT_EQ (meter.range, 1);
    feed (3.0, 1.0);
    // A level of 3 rests at 0.6 of the scale in range 1. After a full second the damping leaves a
    // factor of about e^-18, or 1.5e-8, far below the tolerance.
    EXPECT_NEAR (meter.position, 0.6, 1.0e-6);
    feed (NAN, 1.0);
    EXPECT_NEAR (meter.position, 0.0, 1.0e-6) << "a non-finite level reads 0";
}

TEST (GeigerCounter, SeedsOfVoicesDifferAndOfModulesAgree)
{
    auto p = defaults();
    // `a` and `b` stand for the same voice of two modules, `c` for the second voice of one.
    auto a = prepared (48000.0, 0), b = prepared (48000.0, 0), c = prepared (48000.0, 1);
    const auto ra = run (*a, p, freeRunning (40.0), 48000, none);
    const auto rb = run (*b, p, freeRunning (40.0), 48000, none);
    const auto rc = run (*c, p, freeRunning (40.0), 48000, none);
    EXPECT_EQ (ra.ticks, rb.ticks);
    EXPECT_NE (ra.ticks, rc.ticks);
}

TEST (GeigerCounter, TickRingsAtItsTone)
{
    for (const double rate : rates)
    {
        SCOPED_TRACE (rate);
        auto p = defaults();
        p[P::run] = 0.0f;
        p[P::sound] = 2.0f; // Wood: little noise
        p[P::tone] = 1000.0f;
        p[P::decay] = 0.4f;
        p[P::level] = 1.0f;
        auto s = prepared (rate);
        // A single hit at sample 0 rings through all 1 << 15 samples, about 0.34 s at 96 kHz; the
        // 15 passed to `spectralPeak` matches this length.
        const auto r = run (*s, p, freeRunning (8.0), 1 << 15,
                            [] (size_t i)
                            {
                                GeigerInputs in;
                                in.trigHigh = i == 0;
                                return in;
                            });
        EXPECT_NEAR (test::spectralPeak (r.out, rate, 15).hz, 1000.0, 2.0);
    }
}

TEST (GeigerCounter, NonFiniteControlsStayFinite)
{
    auto p = defaults();
    p[P::activity] = 1.0f;
    auto s = prepared (48000.0);
    // The rate, activity and accent are NaN throughout, and the tone CV switches between NaN and
    // 0.5 on every sample, so recovery from a bad value is tested too.
    const auto r = run (*s, p, freeRunning (NAN), 48000,
                        [] (size_t i)
                        {
                            GeigerInputs in;
                            in.activity = NAN;
                            in.toneCv = i % 2 == 0 ? NAN : 0.5f;
                            in.accent = NAN;
                            in.trigHigh = i % 1000 < 10;
                            return in;
                        });
    for (const auto v : r.out)
        ASSERT_TRUE (std::isfinite (v));
    // Silence would be finite as well, so the counter must also have ticked.
    EXPECT_FALSE (r.ticks.empty());
}

TEST (GeigerCounter, SampleRatesAreGuarded)
{
    for (const double rate : { 0.0, -48000.0, (double) NAN, (double) INFINITY })
    {
        auto s = prepared (rate);
        EXPECT_EQ (s->sampleRate, 44100.0) << rate;
        // The meter's step time has to come from the corrected rate, not from the one passed in.
        EXPECT_EQ (s->meter.dt, 1.0 / 44100.0);
    }
}

TEST (GeigerCounter, BlockEqualsTicks)
{
    auto p = defaults();
    p[P::style] = (float) geigerStyle::burst;
    p[P::activity] = 0.9f;
    constexpr int n = 12000;
    // `clock` and `act` stay at 0 because the tick path below does not set those two inputs.
    std::vector<float> clock (n, 0.0f), trigger (n, 0.0f), reset (n, 0.0f), act (n, 0.0f), tone (n), acc (n);
    std::vector<ClockPosition> positions (n);
    for (int i = 0; i < n; ++i)
    {
        trigger[(size_t) i] = i % 700 < 5 ? 1.0f : 0.0f;
        // Sample 9000 is the 41st of its block, which starts at 35 x 256 = 8960, so the block form
        // has to handle a reset in mid-block.
        reset[(size_t) i] = i == 9000 ? 1.0f : 0.0f;
        tone[(size_t) i] = 0.25f * std::sin (i * 0.001f);
        acc[(size_t) i] = 0.5f + 0.5f * std::cos (i * 0.003f);
        positions[(size_t) i] = clockPositionAt (i * 4.0 / 48000.0, 0.25, true, i == 0);
    }
    // Runs once without clock positions, where both forms get a null pointer, and once with them.
    for (const bool synced : { false, true })
    {
        SCOPED_TRACE (synced);
        // Both states are prepared alike, so their random sequences start out equal and any
        // difference comes from the form of the call.
        auto a = prepared (48000.0), b = prepared (48000.0);
        const auto block = freeRunning (16.0);
        std::array<std::vector<float>, 4> outA, outB;
        for (auto& column : outA)
            column.resize (n);
        for (auto& column : outB)
            column.resize (n);
        for (int i = 0; i < n; ++i)
        {
            GeigerInputs in;
            in.trigHigh = trigger[(size_t) i] > 0.5f;
            in.resetHigh = reset[(size_t) i] > 0.5f;
            in.toneCv = tone[(size_t) i];
            in.accent = acc[(size_t) i];
            const auto f =
                geigerCounterTick (*a, p.data(), block, in, synced ? &positions[(size_t) i] : nullptr);
            outA[0][(size_t) i] = f.trigger;
            outA[1][(size_t) i] = f.envelope;
            outA[2][(size_t) i] = f.velocity;
            outA[3][(size_t) i] = f.out;
        }
        for (int start = 0; start < n; start += 256)
        {
            GeigerInputBlock in;
            in.clock = clock.data() + start;
            in.trigger = trigger.data() + start;
            in.reset = reset.data() + start;
            in.activity = act.data() + start;
            in.toneCv = tone.data() + start;
            in.accent = acc.data() + start;
            in.positions = synced ? positions.data() + start : nullptr;
            // 46 full blocks cover 11776 samples and leave a last one of 224.
            const int count = std::min (256, n - start);
            geigerCounterProcessBlock (*b, p.data(), block, in, outB[0].data() + start,
                                       outB[1].data() + start, outB[2].data() + start, outB[3].data() + start,
                                       count);
        }
        // The bytes of all four outputs are compared, so even a difference in the last bit fails.
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ (std::memcmp (outA[k].data(), outB[k].data(), sizeof (float) * n), 0) << k;
    }
}
