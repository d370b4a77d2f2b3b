/*
 * Prepares a reverb state, drives it with silence, noise or an impulse, and checks both the sound
 * and the fields that steer it. The tests get a state from preparedRoom(), push settings with
 * roomReverbSetParameters() and advance time one sample per roomReverbTick(). A changed room is
 * first turned into a design and then faded in over crossfadeLength ticks, so tests that look at
 * state->current must tick through the whole fade first. Exact comparisons are used where two
 * paths must do identical arithmetic, and tolerances where the expected numbers were worked by
 * hand.
 */
#include "dsp/RoomReverb.h"

#include "DecayMeasure.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace nodewharf;

namespace
{
// Tests change single entries by index: [0] is the size and [3] the decay, while the crossfade
// table shows [2] as the height and [4] as the damping. Reordering the values would change what
// those tests vary without a compile error.
RoomReverbParameters defaults()
{
    return { 7.0f, 1.0f, 3.2f, 0.95f, 0.42f };
}

// The mix is kept apart from the room values because it moves on its own ramp, whereas a change to
// the room starts a crossfade between designs.
std::unique_ptr<RoomReverbState> preparedRoom (double rate, const RoomReverbParameters& room = defaults(),
                                               float mix = 0.25f)
{
    auto state = std::make_unique<RoomReverbState>();
    roomReverbPrepare (*state, rate, room, mix);
    return state;
}

// The same seed gives the same sequence within a run, so two states can be fed alike. The
// distribution's exact values may differ between standard libraries, so no test should depend on a
// particular sample.
std::vector<float> seededNoise (size_t length, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> values (-0.5f, 0.5f);
    std::vector<float> out (length);
    for (auto& x : out)
        x = values (random);
    return out;
}
} // namespace

TEST (RoomReverb, DesignFollowsTheRoom)
{
    auto state = preparedRoom (48000.0);
    const auto design = computeRoomReverbDesign (*state, defaults());

    // A tap's delay is split into whole samples and a remainder: 422 and 0.48490 together mean
    // 422.4849 samples at 48 kHz. Both parts have to match, since an error of one whole sample
    // would not show in the fraction.
    struct TapCase
    {
        const char* what;
        size_t channel, tap;
        int32_t delay;
        float fraction, gain;
    };
    // Worked from the source, listener and mirror positions of a 7 m square room 3.2 m high.
    const TapCase taps[] = {
        { "left, first image in the wall at x = 0", 0, 0, 422, 0.48490f, 0.112742f },
        { "left, second-order image (1, 1, 0)", 0, 7, 1257, 0.84373f, 0.0226729f },
        { "left, last image (0, 1, -1)", 0, 13, 766, 0.81679f, 0.0311688f },
        { "right, first image", 1, 0, 905, 0.56753f, 0.0745900f },
        { "right, second-order image (1, 1, 0)", 1, 7, 840, 0.20150f, 0.0292988f },
    };
    for (const auto& c : taps)
    {
        SCOPED_TRACE (c.what);
        const auto& tap = design.taps[c.channel][c.tap];
        EXPECT_EQ (tap.delay, c.delay);
        EXPECT_NEAR (tap.fraction, c.fraction, 2.0e-4);
        EXPECT_NEAR (tap.gain, c.gain, 1.0e-6);
    }

    EXPECT_NEAR (design.lateDelay[0], 656.9424f, 1.0e-3);
    EXPECT_NEAR (design.lateDelay[7], 2009.1888f, 2.0e-3);
    EXPECT_NEAR (design.lateGain[0], 0.905274f, 1.0e-6);
    EXPECT_NEAR (design.lateGain[7], 0.737593f, 1.0e-6);
    EXPECT_NEAR (design.earlyDamping, 0.638165f, 1.0e-6);
    EXPECT_NEAR (design.lateDamping, 0.449342f, 1.0e-6);
    EXPECT_NEAR (design.dampingBlend, 0.4572f, 1.0e-6);
}

TEST (RoomReverb, SilenceFromTheStartIsExactAndIdle)
{
    auto state = preparedRoom (48000.0);
    auto room = defaults();
    // A new decay starts a crossfade before the first tick, which gives the idle state something
    // to count down.
    room[3] = 1.5f;
    roomReverbSetParameters (*state, room, 0.25f);
    const auto phase = state->lfoPhase[3];
    for (int n = 0; n < 1000; ++n)
    {
        const auto out = roomReverbTick (*state, 0.0f, 0.0f, 0.0f);
        ASSERT_EQ (out.left, 0.0f);
        ASSERT_EQ (out.right, 0.0f);
    }
    EXPECT_FALSE (state->active);
    // The modulation and the crossfade run on while idle.
    EXPECT_NE (state->lfoPhase[3], phase);
    EXPECT_EQ (state->crossfadeRemaining, state->crossfadeLength - 1000);

    // One tiny sample on the right side alone is enough to wake the network, so idling depends on
    // the input being zero on both sides.
    roomReverbTick (*state, 0.0f, 1.0e-9f, 0.0f);
    EXPECT_TRUE (state->active);
}

TEST (RoomReverb, MixAndItsInput)
{
    const auto input = seededNoise (6000, 11);

    // A mix of 0 passes the input unchanged while the network runs.
    auto dry = preparedRoom (48000.0, defaults(), 0.0f);
    // The sides get opposite signs so that swapped or summed channels would fail as well.
    for (const float x : input)
    {
        const auto out = roomReverbTick (*dry, x, -x, 0.0f);
        ASSERT_EQ (out.left, x);
        ASSERT_EQ (out.right, -x);
    }
    EXPECT_TRUE (dry->active);
    EXPECT_NE (dry->lateLines.frames[(size_t) (dry->lateLines.writeIndex - 1) * 8], 0.0f);

    // MIX +1 on a mix of 0.25 is fully wet, as a mix of 1.
    auto offset = preparedRoom (48000.0, defaults(), 0.25f);
    auto wet = preparedRoom (48000.0, defaults(), 1.0f);
    // 0.25 + 1 would be 1.25, so equality with the fully wet state shows that the sum is limited
    // to 1.
    for (const float x : input)
        ASSERT_EQ (roomReverbTick (*offset, x, x, 1.0f), roomReverbTick (*wet, x, x, 0.0f));
}

TEST (RoomReverb, ParameterChangesCrossfade)
{
    struct Case
    {
        const char* what;
        RoomReverbParameters to;
        bool taps, delays;
    };
    // The two flags tell which delays differ between the old and the new design. Decay and damping
    // move no delay, the height moves the early taps alone, and the size moves both sets.
    const Case cases[] = {
        { "decay alone blends gains only", { 7.0f, 1.0f, 3.2f, 2.0f, 0.42f }, false, false },
        { "damping alone blends filters only", { 7.0f, 1.0f, 3.2f, 0.95f, 0.9f }, false, false },
        { "height moves the taps but not the lines", { 7.0f, 1.0f, 4.0f, 0.95f, 0.42f }, true, false },
        { "size moves taps and lines", { 9.0f, 1.0f, 3.2f, 0.95f, 0.42f }, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto state = preparedRoom (48000.0);
        roomReverbSetParameters (*state, c.to, 0.25f);
        EXPECT_EQ (state->tapsChanged, c.taps);
        EXPECT_EQ (state->delaysChanged, c.delays);
        EXPECT_EQ (state->crossfadeRemaining, state->crossfadeLength);
        EXPECT_FALSE (state->pendingDesign);
        // The last of these ticks makes the target the current design, so the check of
        // current.lateGain below holds only after the full count.
        for (int n = 0; n < state->crossfadeLength; ++n)
            roomReverbTick (*state, 0.1f, 0.1f, 0.0f);
        EXPECT_EQ (state->crossfadeRemaining, 0);
        EXPECT_EQ (state->current.lateGain, computeRoomReverbDesign (*state, c.to).lateGain);
    }
}

TEST (RoomReverb, ChangesDuringACrossfadeMakeOneMoreToTheNewest)
{
    auto state = preparedRoom (48000.0);
    auto a = defaults(), b = defaults(), c = defaults();
    a[0] = 8.0f;
    b[0] = 9.0f;
    c[0] = 10.0f;
    roomReverbSetParameters (*state, a, 0.25f);
    // One tick puts the state inside the fade to size 8, so the next two changes have to wait.
    roomReverbTick (*state, 0.1f, 0.1f, 0.0f);
    roomReverbSetParameters (*state, b, 0.25f);
    roomReverbSetParameters (*state, c, 0.25f);
    EXPECT_TRUE (state->pendingDesign);
    // The running fade keeps its target. Only one waiting design is held, so size 10 replaces size
    // 9 before it is ever heard.
    EXPECT_EQ (state->target.size, 8.0f);

    int crossfades = 0;
    // At 48 kHz the first fade has 2639 ticks left and the second takes 2640, 5279 in all. The
    // 7920 ticks run here leave room for a third start, which would be counted if size 9 had been
    // kept.
    for (int n = 0; n < 3 * state->crossfadeLength; ++n)
    {
        const bool running = state->crossfadeRemaining > 0;
        roomReverbTick (*state, 0.1f, 0.1f, 0.0f);
        // The tick that finishes one fade also starts the waiting one, so the counter jumps from a
        // running value back to its full length within a single call.
        if (running && state->crossfadeRemaining == state->crossfadeLength)
            ++crossfades;
    }
    EXPECT_EQ (crossfades, 1);
    EXPECT_EQ (state->current.size, 10.0f);
    EXPECT_FALSE (state->pendingDesign);

    // The same parameters again change nothing.
    roomReverbSetParameters (*state, c, 0.25f);
    // Callers may push unchanged settings for every block; if that started a fade, the state would
    // never settle.
    EXPECT_EQ (state->crossfadeRemaining, 0);
    EXPECT_FALSE (state->pendingDesign);
}

TEST (RoomReverb, RampLengthsFollowTheRate)
{
    // The crossfade lasts 55 ms and the mix ramp 15 ms, so 48 kHz gives 2640 and 720 steps. At
    // 44.1 kHz the ramp's 661.5 steps become 661.
    struct Case
    {
        const char* what;
        double rate;
        float expectedRate;
        int crossfade, mixSteps;
    };
    // 0.055 in single precision is 0.054999999702, so 44.1 kHz falls just below 2425.5.
    const Case cases[] = {
        { "44.1 kHz", 44100.0, 44100.0f, 2425, 661 },
        { "48 kHz", 48000.0, 48000.0f, 2640, 720 },
        { "96 kHz", 96000.0, 96000.0f, 5280, 1440 },
        { "0 counts as 44.1 kHz", 0.0, 44100.0f, 2425, 661 },
        { "NaN counts as 44.1 kHz", std::numeric_limits<double>::quiet_NaN(), 44100.0f, 2425, 661 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The mix starts at 0 and is then set to 1, because a ramp without a distance to cover
        // would have no steps to count.
        auto state = preparedRoom (c.rate, defaults(), 0.0f);
        EXPECT_EQ (state->sampleRate, c.expectedRate);
        EXPECT_EQ (state->crossfadeLength, c.crossfade);
        roomReverbSetParameters (*state, defaults(), 1.0f);
        int steps = 0;
        while (state->mixRamp.isSmoothing())
        {
            state->mixRamp.getNextValue();
            ++steps;
        }
        EXPECT_EQ (steps, c.mixSteps);
    }
}

TEST (RoomReverb, ReverbTimeFollowsDecay)
{
    const double rate = 48000.0;
    std::vector<double> measured;
    for (const float decay : { 0.6f, 1.8f })
    {
        SCOPED_TRACE (decay);
        auto room = defaults();
        room[3] = decay;
        // A mix of 1 keeps the dry impulse out of the energy, which would otherwise distort the
        // measured decay.
        auto state = preparedRoom (rate, room, 1.0f);
        std::vector<double> e;
        // At 60 dB per decay time, 2.5 decay times cover a nominal fall of 150 dB, far more than
        // the 60 dB being measured.
        for (int n = 0; n < (int) (2.5 * decay * rate); ++n)
        {
            const auto out = roomReverbTick (*state, n == 0 ? 1.0f : 0.0f, n == 0 ? 1.0f : 0.0f, 0.0f);
            e.push_back ((double) out.left * out.left + (double) out.right * out.right);
        }
        // Damping inside the loop shortens the broadband time below the loop gains' Decay.
        measured.push_back (test::reverbTimeSeconds (e, rate));
        EXPECT_GT (measured.back(), 0.7 * decay);
        EXPECT_LT (measured.back(), 1.05 * decay);
    }
    // The two decays are 0.6 s and 1.8 s, so their ratio is 3. Damping shortens both times, and
    // comparing them largely cancels that.
    EXPECT_NEAR (measured[1] / measured[0], 3.0, 0.3);
}

TEST (RoomReverb, BlockEqualsTicksAcrossIdleAndCrossfades)
{
    for (const double rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        auto noise = seededNoise (20000, 13);
        // The silent start covers the idle state, and the noise begins at sample 500, inside the
        // second block of 300, so waking in mid-block is tested too.
        for (size_t n = 0; n < 500; ++n)
            noise[n] = 0.0f;
        const auto mix = seededNoise (noise.size(), 14);

        auto ticked = preparedRoom (rate);
        auto blocked = preparedRoom (rate);
        std::vector<float> outL (noise.size()), outR (noise.size());
        auto room = defaults();
        size_t blockIndex = 0;
        for (size_t from = 0; from < noise.size(); from += 300, ++blockIndex)
        {
            // Changes come every 1500 samples, while a fade takes 2425 samples at 44.1 kHz and
            // 5280 at 96 kHz. Some therefore arrive during a fade, and fades end inside blocks.
            if (blockIndex % 5 == 2)
            {
                room[0] = 5.0f + (float) (blockIndex % 3);
                room[3] = 0.5f + 0.1f * (float) blockIndex;
            }
            // Both states must get the same settings before the block runs, or they would begin
            // their fades at different samples. The first call also starts a mix ramp from 0.25 to
            // 0.4.
            roomReverbSetParameters (*ticked, room, 0.4f);
            roomReverbSetParameters (*blocked, room, 0.4f);
            const int count = (int) std::min<size_t> (300, noise.size() - from);
            roomReverbProcessBlock (*blocked, noise.data() + from, mix.data() + from, mix.data() + from,
                                    outL.data() + from, outR.data() + from, count);
            for (int i = 0; i < count; ++i)
            {
                const auto out = roomReverbTick (*ticked, noise[from + (size_t) i], mix[from + (size_t) i],
                                                 mix[from + (size_t) i]);
                ASSERT_EQ (out.left, outL[from + (size_t) i]) << from + (size_t) i;
                ASSERT_EQ (out.right, outR[from + (size_t) i]) << from + (size_t) i;
            }
        }
    }
}

TEST (RoomReverb, NonFiniteInputCountsAsSilence)
{
    auto state = preparedRoom (48000.0, defaults(), 0.5f);
    // One finite impulse fills the network before the bad input begins, so there is a tail that a
    // NaN or an infinity could spoil.
    roomReverbTick (*state, 1.0f, 1.0f, 0.0f);
    bool heard = false;
    for (int n = 0; n < 20000; ++n)
    {
        const float x = n % 500 == 0 ? std::numeric_limits<float>::infinity() : 0.0f;
        const auto out = roomReverbTick (*state, x, std::numeric_limits<float>::quiet_NaN(), 0.0f);
        ASSERT_TRUE (std::isfinite (out.left) && std::isfinite (out.right)) << n;
        // Output that was merely muted would also be finite, so the test requires some of the tail
        // to come through.
        heard = heard || out.left != 0.0f;
    }
    EXPECT_TRUE (heard);
}

TEST (RoomReverb, TickingNeverAllocatesAcrossCrossfades)
{
    auto state = preparedRoom (96000.0);
    const auto input = seededNoise (16384, 32);
    auto room = defaults();
    // Counting starts after the state and the noise have been allocated. It covers the parameter
    // pushes as well as the ticks.
    test::AllocationCounter allocations;
    for (size_t n = 0; n < input.size(); ++n)
    {
        // Once per 64-sample block, as the engine pushes; a new size every few blocks keeps designs pending.
        if (n % 64 == 0)
        {
            // The division is between integers, so the size goes from 5 to 20 in whole steps, one
            // per 1024 samples, which is several steps within one fade of 5280.
            room[0] = 5.0f + (float) (n / 1024);
            roomReverbSetParameters (*state, room, 0.4f);
        }
        roomReverbTick (*state, input[n], 0.5f * input[n], 0.1f);
    }
    EXPECT_EQ (allocations.count(), (size_t) 0);
}
