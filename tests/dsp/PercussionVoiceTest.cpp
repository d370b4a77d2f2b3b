/*
 * Renders hits of the kick, snare, tinware and clapper voices and checks timing, pitch, state
 * flags and input guards against values worked out by hand. Apart from the polyBLEP check, the
 * tests share one pattern: percussionPrepare sets up a PercussionState with a rate, a kind and a
 * seed, then percussionTick, often through renderHit, advances it by one sample per call.
 * Envelopes, phases and trigger levels live in that state, so a test can stop, read a field and
 * carry on. The last test relies on equal seeds giving equal noise when it compares ticks with
 * blocks.
 */
#include "catalogue/entries/PercussionIndexes.h"
#include "dsp/PercussionVoice.h"
#include "engine/support/SignalChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double rates[] = { 44100.0, 48000.0, 96000.0 };

// These lists are positional and must keep the order of the index constants the tests write
// through, such as kickModule::decay. The kick's second value is its decay, 0.5 s.
const PercussionParameters kickDefaults { 52.0f, 0.5f, 3.0f, 0.25f, 0.15f, 0.75f };
const PercussionParameters snareDefaults { 180.0f, 0.24f, 0.65f, 0.65f, 0.65f, 0.75f };
// The tinware has two decays, 0.07 s for a closed hit and 0.7 s for an open one, which is why
// renderHit takes an `open` flag.
const PercussionParameters tinwareDefaults { 0.07f, 0.7f, 35.0f, 0.75f, 0.2f, 0.75f };
// The 3.0 and 12.0 are the clap count and the spacing in ms, so by default the claps start at 0,
// 12 and 24 ms.
const PercussionParameters clapperDefaults { 1300.0f, 0.3f, 3.0f, 12.0f, 0.65f, 0.75f };

const PercussionParameters& defaultsOf (Kind k)
{
    // A kind that is none of the three named here falls through to the kick's set.
    return k == kind::snare ? snareDefaults
                            : (k == kind::tinware ? tinwareDefaults
                                                  : (k == kind::clapper ? clapperDefaults : kickDefaults));
}

// Both vectors get one entry per tick, so an index is a sample count from the start of the render.
struct Render
{
    std::vector<float> out, envelope;
};

// A hit (closed, or open on the tinware) on the first sample, then `n` samples in all.
Render renderHit (PercussionState& s, const PercussionParameters& p, size_t n, bool open = false)
{
    Render r;
    for (size_t i = 0; i < n; ++i)
    {
        // The trigger is high on sample 0 and low from sample 1 on. A later hit on the same state
        // is therefore a new edge, provided n was at least 2.
        const auto frame =
            percussionTick (s, i == 0 && ! open, i == 0 && open, false, 1.0f, p, percussionFaceTrigger::none);
        r.out.push_back (frame.out);
        r.envelope.push_back (frame.envelope);
    }
    return r;
}

// Samples until the envelope has fallen 60 dB below its first value.
size_t samplesToMinus60 (const std::vector<float>& envelope)
{
    // Reads the first element, so the envelope must not be empty. A factor of 0.001 in amplitude
    // is -60 dB.
    const float threshold = envelope[0] * 1.0e-3f;
    for (size_t i = 0; i < envelope.size(); ++i)
        if (envelope[i] < threshold)
            return i;
    // An envelope that never gets that low yields its whole length, which shows up as a decay time
    // far too long.
    return envelope.size();
}

std::vector<float> slice (const std::vector<float>& x, size_t from, size_t to)
{
    // Takes from `from` up to but not including `to`, with no bounds check: callers have to render
    // at least `to` samples first.
    return { x.begin() + (long) from, x.begin() + (long) to };
}
} // namespace

TEST (PercussionVoice, EnvelopesFallSixtyDecibelsInTheirTimes)
{
    struct Case
    {
        const char* what;
        Kind kind;
        PercussionParameters parameters;
        bool open;
        double seconds;
    };
    const Case cases[] = {
        { "kick decay 0.5 s", kind::kick, kickDefaults, false, 0.5 },
        { "snare decay 0.24 s", kind::snare, snareDefaults, false, 0.24 },
        { "clapper decay 0.3 s", kind::clapper, clapperDefaults, false, 0.3 },
        { "tinware closed 0.07 s", kind::tinware, tinwareDefaults, false, 0.07 },
        { "tinware open 0.7 s", kind::tinware, tinwareDefaults, true, 0.7 },
    };
    for (const double rate : rates)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << " at " << rate);
            PercussionState s;
            percussionPrepare (s, rate, c.kind, 1234);
            // Rendering twice the decay time leaves the -60 dB point well inside the envelope, and
            // a decay up to nearly twice too long still gets a measured time.
            const auto r = renderHit (s, c.parameters, (size_t) (2.0 * c.seconds * rate), c.open);
            // The 0.3 ms fade-in holds the first samples down; measure from its end.
            const size_t start = (size_t) (0.003 * rate);
            // An exponential decay needs the same time to lose 60 dB from wherever it is measured,
            // so cutting off the start does not change the result. At 48 kHz the cut is 144
            // samples.
            const auto tail = slice (r.envelope, start, r.envelope.size());
            EXPECT_NEAR ((double) samplesToMinus60 (tail) / rate, c.seconds, 0.001);
        }
}

TEST (PercussionVoice, KickSweepsFromFourTimesItsTuneDownToIt)
{
    for (const double rate : rates)
    {
        SCOPED_TRACE (rate);
        // Works on a copy with a 3 s decay, so the tone is still strong in the late window, and
        // with click and drive at 0 so that they do not disturb the pitch reading.
        auto p = kickDefaults;
        p[kickModule::decay] = 3.0f;
        p[kickModule::click] = 0.0f;
        p[kickModule::drive] = 0.0f;
        PercussionState s;
        percussionPrepare (s, rate, kind::kick, 1);
        percussionTick (s, true, false, false, 1.0f, p, percussionFaceTrigger::none);
        // The first step of the phase is 52 x (1 + 3) = 208 Hz.
        EXPECT_NEAR (s.phases[0] * rate, 208.0, 1.0e-6);

        // The tick above left the trigger high, so the first sample of this render is a held level
        // and not a new edge. The sweep carries on from its second sample.
        const auto r = renderHit (s, p, (size_t) (1.2 * rate));
        double previous = 1.0e9;
        // Four 40 ms windows, the last from 160 to 200 ms, must each read lower than the one
        // before. The huge starting value lets the first one pass.
        for (const double t : { 0.0, 0.04, 0.08, 0.16 })
        {
            const auto window = slice (r.out, (size_t) (t * rate), (size_t) ((t + 0.04) * rate));
            const double hz = test::crossingFrequency (window, rate);
            EXPECT_LT (hz, previous) << "falling at " << t << " s";
            previous = hz;
        }
        // By 0.5 s the sweep has settled on the tune. The 16384 samples are 2 to the power 14,
        // matching the 14 given to spectralPeak, and at 44.1 kHz the slice ends at 38434 of 52920
        // rendered samples.
        const auto late = slice (r.out, (size_t) (0.5 * rate), (size_t) (0.5 * rate) + 16384);
        EXPECT_NEAR (test::spectralPeak (late, rate, 14).hz, 52.0, 0.5);
    }
}

TEST (PercussionVoice, SnareBodyRingsAtItsTuneAndDecaysWithFiftyFivePercentOfDecay)
{
    const double rate = 48000.0;
    auto p = snareDefaults;
    // Snappy at 0 takes the noise out of the spectrum. With a decay of 2 s the body needs 0.55 x 2
    // = 1.1 s to fall 60 dB, so it rings through all 0.34 s analysed.
    p[snareModule::snappy] = 0.0f;
    p[snareModule::decay] = 2.0f;
    PercussionState s;
    percussionPrepare (s, rate, kind::snare, 7);
    const auto r = renderHit (s, p, 16384);
    EXPECT_NEAR (test::spectralPeak (r.out, rate, 14).hz, 180.0, 2.0);

    PercussionState timing;
    percussionPrepare (timing, rate, kind::snare, 7);
    // 0.55 x 0.24 s is 0.132 s, or 6336 samples, after which the tone envelope should be at a
    // thousandth.
    renderHit (timing, snareDefaults, (size_t) std::lround (0.55 * 0.24 * rate) + 1);
    EXPECT_NEAR (timing.toneEnvelope, 1.0e-3f, 1.0e-4f);
    // At 0.132 s of a 0.24 s decay the level is down by 33 dB, about 0.022, so 0.01 separates the
    // full decay from the shortened one.
    EXPECT_GT (timing.ampEnvelope, 0.01f) << "the noise keeps the full decay";
}

TEST (PercussionVoice, HiHatChokeOpenAndClosedHits)
{
    for (const double rate : rates)
    {
        SCOPED_TRACE (rate);
        const auto& p = tinwareDefaults;
        PercussionState s;
        percussionPrepare (s, rate, kind::tinware, 3);
        // 10 ms into a 0.7 s decay the open hit is still loud, which gives the choke something to
        // cut.
        renderHit (s, p, (size_t) (0.01 * rate), true);
        EXPECT_EQ (percussionVoiceActivity (s), percussionActivity::soundingOpen);

        const float before = s.ampEnvelope;
        // 192 samples at 48 kHz; at 44.1 kHz 176.4 rounds to 176, which the tolerance on the ratio
        // allows for.
        const auto chokeSamples = (size_t) std::lround (0.004 * rate);
        for (size_t i = 0; i < chokeSamples; ++i)
            percussionTick (s, false, false, true, 1.0f, p, percussionFaceTrigger::none);
        EXPECT_NEAR (s.ampEnvelope / before, 1.0e-3f, 1.0e-4f) << "choked within 4 ms";

        // An open hit again, then a closed edge ends the open state.
        percussionTick (s, false, true, false, 1.0f, p, percussionFaceTrigger::none);
        EXPECT_TRUE (s.isOpen);
        EXPECT_FALSE (s.choked);
        // The open input was already high, so only the closed input has a new edge here, and it
        // turns the open hit into a closed one.
        percussionTick (s, true, true, false, 1.0f, p, percussionFaceTrigger::none);
        EXPECT_FALSE (s.isOpen);
        EXPECT_EQ (percussionVoiceActivity (s), percussionActivity::sounding);
    }
}

TEST (PercussionVoice, ClapperBurstsAtItsSpacing)
{
    for (const double rate : rates)
    {
        SCOPED_TRACE (rate);
        PercussionState s;
        percussionPrepare (s, rate, kind::clapper, 11);
        const auto r = renderHit (s, clapperDefaults, (size_t) (0.06 * rate));
        // Takes milliseconds, turns them into sample indexes and measures the RMS, since single
        // samples of noise say little about level.
        auto windowRms = [&] (double fromMs, double toMs) {
            return test::rms (
                slice (r.out, (size_t) (fromMs * 0.001 * rate), (size_t) (toMs * 0.001 * rate)));
        };
        for (const double clap : { 0.0, 12.0, 24.0 })
            EXPECT_GT (windowRms (clap, clap + 2.0), 0.02) << "a clap at " << clap << " ms";
        // The first two claps fade by 60 dB within 7.8 ms of their start.
        EXPECT_LT (windowRms (9.5, 12.0), 0.05 * windowRms (0.0, 2.0));
        // The second clap starts at 12 ms and is 60 dB down by 19.8 ms, so the gap before the
        // third one at 24 ms must be nearly silent.
        EXPECT_LT (windowRms (21.5, 24.0), 0.05 * windowRms (12.0, 14.0));
        // The last clap follows the 0.3 s envelope.
        EXPECT_GT (windowRms (34.0, 36.0), 0.3 * windowRms (24.0, 26.0));
    }
}

TEST (PercussionVoice, ClapCountRoundsHalfToEvenWithinOneToSix)
{
    // 2.5 goes down to 2 while 3.5 goes up to 4, which tells half-to-even from rounding half up.
    // Counts outside 1 to 6 go to the nearer end.
    const struct
    {
        float claps;
        int expected;
    } cases[] = { { 6.5f, 6 }, { 2.5f, 2 }, { 3.5f, 4 }, { 0.0f, 1 }, { -4.0f, 1 }, { 9.0f, 6 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.claps);
        PercussionState s;
        percussionPrepare (s, 48000.0, kind::clapper, 1);
        auto p = clapperDefaults;
        p[clapperModule::repeats] = c.claps;
        // Derives the clap fields directly, with no tick needed.
        updatePercussionParameters (s, p);
        EXPECT_EQ (s.clapCount, c.expected);
        // The burst runs from the first clap to the start of the last, so six claps span 5 x 12 ms
        // = 0.06 s and one clap spans 0.
        EXPECT_NEAR (s.burstLength, (c.expected - 1) * 0.012, 1.0e-9);
    }
}

TEST (PercussionVoice, ClapSpacingOutsideTheKnobIsHeldToIt)
{
    // The knob is in milliseconds and the state in seconds, limited to 0.005 to 0.05. NaN has to
    // end at the lower limit, as it would otherwise spread into the clap times.
    const struct
    {
        float spacingMs;
        double expected;
    } cases[] = { { 12.0f, 0.012 }, { 0.0f, 0.005 }, { -3.0f, 0.005 }, { NAN, 0.005 }, { 500.0f, 0.05 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.spacingMs);
        PercussionState s;
        percussionPrepare (s, 48000.0, kind::clapper, 1);
        auto p = clapperDefaults;
        p[clapperModule::spacing] = c.spacingMs;
        const auto r = renderHit (s, p, 4800);
        EXPECT_NEAR (s.clapSpacing, c.expected, 1.0e-12);
        for (const auto v : r.out)
            ASSERT_TRUE (std::isfinite (v));
    }
}

TEST (PercussionVoice, RetriggerRestartsEnvelopesWithoutASecondFadeIn)
{
    PercussionState s;
    percussionPrepare (s, 48000.0, kind::kick, 5);
    // About 42 ms, long enough for the fade-in to reach its top; the trigger is low again
    // afterwards, so the next tick is a fresh edge.
    renderHit (s, kickDefaults, 2000);
    const float faded = s.fadeIn;
    EXPECT_GT (faded, 0.999f);
    percussionTick (s, true, false, false, 1.0f, kickDefaults, percussionFaceTrigger::none);
    // A fade-in restarted from zero would cut the ringing kick off abruptly, so the value must not
    // drop on a retrigger.
    EXPECT_GE (s.fadeIn, faded);
    EXPECT_LT (s.ampEnvelope, 1.0f);
    EXPECT_GT (s.ampEnvelope, 0.999f) << "restarted at 1 and decayed one sample";
    EXPECT_GT (s.sweepEnvelope, 0.99f);
}

TEST (PercussionVoice, AccentAndFaceTriggers)
{
    struct Case
    {
        const char* what;
        bool trigger;
        int face;
        float accent;
        float expectedAccent;
        bool sounds;
    };
    const Case cases[] = {
        { "edge at full accent", true, percussionFaceTrigger::none, 1.0f, 1.0f, true },
        { "edge at half accent", true, percussionFaceTrigger::none, 0.5f, 0.5f, true },
        { "accent above 1 is limited", true, percussionFaceTrigger::none, 3.0f, 1.0f, true },
        { "accent NaN hits silently", true, percussionFaceTrigger::none, NAN, 0.0f, true },
        { "face hit", false, percussionFaceTrigger::hit, 1.0f, 1.0f, true },
        { "face open hit plays nothing on a kick", false, percussionFaceTrigger::openHit, 1.0f, 1.0f, false },
        { "nothing", false, percussionFaceTrigger::none, 1.0f, 1.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PercussionState s;
        percussionPrepare (s, 48000.0, kind::kick, 5);
        const auto frame = percussionTick (s, c.trigger, false, false, c.accent, kickDefaults, c.face);
        // A NaN accent counts as a hit at level 0: the voice is active although its envelope reads
        // 0.
        EXPECT_EQ (percussionVoiceActivity (s) != percussionActivity::silent, c.sounds);
        if (c.sounds)
        {
            EXPECT_EQ (s.accent, c.expectedAccent);
            // The first frame uses the amplitude envelope at its full 1, before that envelope
            // steps down, so just accent and fade-in remain in the product.
            EXPECT_FLOAT_EQ (frame.envelope, c.expectedAccent * s.fadeIn);
        }
        else
        {
            EXPECT_EQ (frame.out, 0.0f);
            EXPECT_EQ (frame.envelope, 0.0f);
        }
    }
}

TEST (PercussionVoice, HeldTriggerHitsOnceUntilTheFlagsAreCleared)
{
    PercussionState s;
    percussionPrepare (s, 48000.0, kind::kick, 5);
    percussionTick (s, true, false, false, 1.0f, kickDefaults, percussionFaceTrigger::none);
    for (int i = 0; i < 100; ++i)
        percussionTick (s, true, false, false, 1.0f, kickDefaults, percussionFaceTrigger::none);
    // After 101 samples of a 0.5 s decay the envelope is near 0.971; a retrigger on the held level
    // would have kept it above 0.999.
    EXPECT_LT (s.ampEnvelope, 0.99f) << "a held trigger is no new edge";
    // Forgets the stored input levels, so a trigger that never went low counts as an edge again.
    clearPercussionTriggerFlags (s);
    percussionTick (s, true, false, false, 1.0f, kickDefaults, percussionFaceTrigger::none);
    EXPECT_GT (s.ampEnvelope, 0.999f);
}

TEST (PercussionVoice, SampleRatesAreGuarded)
{
    // A positive rate that is too low is raised to 8000, while zero, negative and non-finite rates
    // are replaced by 44100.
    const struct
    {
        double rate, expected;
    } cases[] = { { 4000.0, 8000.0 }, { 0.0, 44100.0 },      { -1.0, 44100.0 },
                  { NAN, 44100.0 },   { INFINITY, 44100.0 }, { 96000.0, 96000.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        PercussionState s;
        percussionPrepare (s, c.rate, kind::snare, 0);
        EXPECT_EQ (s.sampleRate, c.expected);
        EXPECT_EQ (s.randomState, 1u) << "seed 0 gives 1";
        const auto r = renderHit (s, snareDefaults, 4000);
        for (const auto v : r.out)
            ASSERT_TRUE (std::isfinite (v));
    }
}

TEST (PercussionVoice, VoiceFallsSilentAndStaysSo)
{
    PercussionState s;
    percussionPrepare (s, 48000.0, kind::tinware, 9);
    // One second is over fourteen times the closed decay of 0.07 s, so the envelope has long
    // passed any audible level.
    const auto r = renderHit (s, tinwareDefaults, 48000);
    EXPECT_EQ (percussionVoiceActivity (s), percussionActivity::silent);
    EXPECT_EQ (r.out.back(), 0.0f);
    // Back at zero, so the next hit out of silence fades in again, unlike a retrigger of a
    // sounding voice.
    EXPECT_EQ (s.fadeIn, 0.0f);
}

TEST (PercussionVoice, PolyBlepResidualAtBothSidesOfTheStep)
{
    // Within dt after the step, x = t / dt gives 2x - x² - 1: for 0.05 and 0.1, x is 0.5 and the
    // result -0.25. Within dt before it, x = (t - 1) / dt gives x² + 2x + 1, so 0.95 yields 0.25.
    // Elsewhere it is 0.
    const struct
    {
        double t, dt, expected;
    } cases[] = { { 0.0, 0.1, -1.0 },
                  { 0.05, 0.1, -0.25 },
                  { 0.5, 0.1, 0.0 },
                  { 0.95, 0.1, 0.25 },
                  { 0.9999999, 0.1, 1.0 } };
    for (const auto& c : cases)
        EXPECT_NEAR (polyBlepSquareResidual (c.t, c.dt), c.expected, 1.0e-5) << c.t;
}

TEST (PercussionVoice, BlockEqualsTicks)
{
    for (const Kind k : { kind::kick, kind::snare, kind::tinware, kind::clapper })
    {
        SCOPED_TRACE (k);
        constexpr int n = 6000;
        std::vector<float> trigger (n, 0.0f), open (n, 0.0f), choke (n, 0.0f), accent (n, 0.8f);
        for (int i = 0; i < n; ++i)
        {
            // Triggers of 20 samples start at 0, 1500, 3000 and 4500, open hits at 1001, 3101 and
            // 5201. Choke is held from 5001, so the last open hit arrives under choke.
            trigger[(size_t) i] = (i % 1500) < 20 ? 1.0f : 0.0f;
            open[(size_t) i] = (i % 2100) > 1000 && (i % 2100) < 1010 ? 1.0f : 0.0f;
            choke[(size_t) i] = i > 5000 ? 1.0f : 0.0f;
        }
        PercussionState a, b;
        percussionPrepare (a, 48000.0, k, 77);
        percussionPrepare (b, 48000.0, k, 77);
        const auto& p = defaultsOf (k);
        std::vector<float> outA (n), envA (n), outB (n), envB (n);
        for (int i = 0; i < n; ++i)
        {
            const auto frame = percussionTick (
                a, trigger[(size_t) i] > 0.5f, open[(size_t) i] > 0.5f, choke[(size_t) i] > 0.5f,
                accent[(size_t) i], p, i == 0 ? percussionFaceTrigger::hit : percussionFaceTrigger::none);
            outA[(size_t) i] = frame.out;
            envA[(size_t) i] = frame.envelope;
        }
        // The face trigger belongs to the first sample alone, so just the first block gets it.
        // 6000 samples make eleven blocks of 512 and a last one of 368.
        for (int start = 0; start < n; start += 512)
        {
            const int count = std::min (512, n - start);
            percussionProcessBlock (b, p,
                                    start == 0 ? percussionFaceTrigger::hit : percussionFaceTrigger::none,
                                    trigger.data() + start, open.data() + start, choke.data() + start,
                                    accent.data() + start, outB.data() + start, envB.data() + start, count);
        }
        // Compares bits, not values, so even a different order of float operations in the block
        // path can fail here.
        EXPECT_EQ (std::memcmp (outA.data(), outB.data(), sizeof (float) * n), 0);
        EXPECT_EQ (std::memcmp (envA.data(), envB.data(), sizeof (float) * n), 0);
    }
}
