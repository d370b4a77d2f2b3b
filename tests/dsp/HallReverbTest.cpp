/*
 * Runs a stereo hall reverb tick by tick and checks its settings, line lengths, ramps, reverse
 * playback and decay. Settings are targets: they glide and reach the delay network at periodic
 * updates, so tests must tick on before they read a new length or gain. Many tests drive two halls
 * with the same ticks and demand bit-equal output, which shows that idling, a reset or block
 * processing changes nothing. Others read the state directly to check lengths, clocks and ramps.
 */
#include "dsp/HallReverb.h"

#include "DecayMeasure.h"
#include "catalogue/entries/ReverbIndexes.h"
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
// The hall lives on the heap and is initialised in place, so callers hold one state that is ready
// to tick.
std::unique_ptr<HallReverbState> preparedHall (double rate, const HallReverbSettings& settings = {})
{
    auto state = std::make_unique<HallReverbState>();
    hallReverbInit (*state, rate, settings);
    return state;
}

std::vector<float> seededNoise (size_t length, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> values (-0.5f, 0.5f);
    std::vector<float> out (length);
    for (auto& x : out)
        x = values (random);
    return out;
}

/** Ticks until the next network update has run. */
void tickToNextUpdate (HallReverbState& state)
{
    // The countdown is copied into n first, because the ticks themselves change the one in the
    // state. The last tick of the loop is the one that runs the update.
    for (int n = state.updateCountdown; n > 0; --n)
        hallReverbTick (state, 0.1f, 0.1f, 0.0f, false);
}

// At 48 kHz the 60 ms glide of the settings is 2880 samples and a 20 ms fade is 960.
int samples (double seconds, double rate)
{
    return (int) std::floor (seconds * rate);
}
} // namespace

TEST (HallReverb, SettingsComeFromTheParametersInTheirOwnOrder)
{
    using P = hallReverbModule::Param;
    // Each parameter gets a value of its own, so two that were swapped on the way to the settings
    // would show.
    float values[hallReverbModule::paramCount] {};
    values[P::size] = 0.1f;
    values[P::decay] = 2.0f;
    values[P::damping] = 0.3f;
    values[P::modulation] = 0.4f;
    values[P::preDelay] = 50.0f;
    values[P::reverseTime] = 600.0f;
    values[P::mix] = 0.7f;
    values[P::direction] = 1.0f;
    const auto s = hallReverbSettingsFromParameters (values);
    EXPECT_EQ (s.size, 0.1f);
    EXPECT_EQ (s.decay, 2.0f);
    EXPECT_EQ (s.damping, 0.3f);
    EXPECT_EQ (s.modulation, 0.4f);
    EXPECT_EQ (s.preDelay, 50.0f);
    EXPECT_EQ (s.mix, 0.7f);
    EXPECT_EQ (s.reverseTime, 600.0f);
    EXPECT_TRUE (s.reverse);
}

TEST (HallReverb, LengthsFollowTheRate)
{
    struct Case
    {
        const char* what;
        double rate;
        float expectedRate;
        std::array<size_t, 3> left, right;
        int32_t longestLine;
    };
    // Lengths are rounded for each rate and not scaled from one another: 254 at 48 kHz becomes 509
    // at 96 kHz, not 508. Left and right use different lengths.
    const Case cases[] = {
        { "48 kHz", 48000.0, 48000.0f, { 254, 562, 1013 }, { 341, 658, 1147 }, 9280 },
        { "44.1 kHz", 44100.0, 44100.0f, { 234, 516, 931 }, { 313, 604, 1054 }, 8526 },
        { "96 kHz", 96000.0, 96000.0f, { 509, 1123, 2026 }, { 682, 1315, 2294 }, 18557 },
        { "NaN counts as 44.1 kHz",
          std::numeric_limits<double>::quiet_NaN(),
          44100.0f,
          { 234, 516, 931 },
          { 313, 604, 1054 },
          8526 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto state = preparedHall (c.rate);
        EXPECT_EQ (state->sampleRate, c.expectedRate);
        for (size_t k = 0; k < 3; ++k)
        {
            EXPECT_EQ (state->diffusers[0][k].buffer.size(), c.left[k]);
            EXPECT_EQ (state->diffusers[1][k].buffer.size(), c.right[k]);
        }
        // At 48 kHz the longest read is 9162.2 + 115.2 = 9277.4 samples, just below the limit of
        // 9279 that a ring of 9280 allows.
        EXPECT_EQ (state->lateLines.capacity, c.longestLine);
        // The longest line at full size and modulation fits its ring.
        EXPECT_LT (1.6 * 0.1193 * c.expectedRate + 0.0024 * c.expectedRate, (double) c.longestLine - 1.0);
    }
}

TEST (HallReverb, SilenceIsExactAndTheIdleStateLosesNothing)
{
    HallReverbSettings settings;
    settings.reverseTime = 300.0f;
    auto idling = preparedHall (48000.0, settings);
    auto running = preparedHall (48000.0, settings);
    // Forces this hall out of the idle state from the start, so it does the full work on silence
    // while the other one skips it.
    running->active = true;

    const auto noise = seededNoise (30000, 21);
    for (int n = 0; n < 30000; ++n)
    {
        // Reverse swells and a Reverse Time change while silent move the clocks the idle state must keep.
        const bool gate = (n / 3000) % 2 == 1;
        // Sample 5000 lies inside the first gate, which is high from 3000 to 5999, so the time
        // changes in the middle of a swell.
        if (n == 5000)
        {
            settings.reverseTime = 700.0f;
            hallReverbSetParameters (*idling, settings);
            hallReverbSetParameters (*running, settings);
        }
        // The first 12000 samples are silent and the noise then wakes the idle hall.
        const float x = n < 12000 ? 0.0f : noise[(size_t) n];
        const auto a = hallReverbTick (*idling, x, 0.5f * x, 0.0f, gate);
        const auto b = hallReverbTick (*running, x, 0.5f * x, 0.0f, gate);
        if (n < 12000)
        {
            ASSERT_EQ (a.left, 0.0f) << n;
            ASSERT_EQ (a.right, 0.0f) << n;
            ASSERT_FALSE (idling->active);
        }
        // Still exact after the noise starts, so a clock or ramp that had stood still while idle
        // would show here.
        ASSERT_EQ (a, b) << n;
    }
}

TEST (HallReverb, AResetLeavesNoStaleMemory)
{
    HallReverbSettings settings;
    // A decay of 20 s keeps the second of noise ringing, so anything the reset left behind would
    // be heard.
    settings.decay = 20.0f;
    settings.reverse = true;
    auto played = preparedHall (48000.0, settings);
    auto silent = preparedHall (48000.0, settings);
    const auto noise = seededNoise (48000, 22);
    for (const float x : noise)
    {
        hallReverbTick (*played, x, -x, 0.0f, false);
        // The silent hall is ticked as often as the other, which leaves the audio in the lines as
        // the difference between them, not the position of their clocks.
        hallReverbTick (*silent, 0.0f, 0.0f, 0.0f, false);
    }
    hallReverbReset (*played);
    hallReverbReset (*silent);

    // Silence after the reset is exact, and then both play the same as if nothing had been heard before.
    for (int n = 0; n < 2000; ++n)
    {
        const auto out = hallReverbTick (*played, 0.0f, 0.0f, 0.0f, false);
        hallReverbTick (*silent, 0.0f, 0.0f, 0.0f, false);
        ASSERT_EQ (out.left, 0.0f) << n;
        ASSERT_EQ (out.right, 0.0f) << n;
    }
    // Both halls were reset at the same moment and have had the same 2000 silent ticks, so they
    // must now agree bit for bit.
    for (const float x : noise)
        ASSERT_EQ (hallReverbTick (*played, x, x, 0.0f, false), hallReverbTick (*silent, x, x, 0.0f, false));
}

TEST (HallReverb, ModulationZeroReturnsTheLinesToTheirLengthsOnce)
{
    const double rate = 48000.0;
    HallReverbSettings settings;
    settings.modulation = 0.8f;
    auto state = preparedHall (rate, settings);
    for (int n = 0; n < 4800; ++n)
        hallReverbTick (*state, 0.1f, 0.1f, 0.0f, false);
    settings.modulation = 0.0f;
    hallReverbSetParameters (*state, settings);
    // The modulation needs 2880 samples to glide to 0. The extra 32 cover one more update, as the
    // glide is advanced at updates and not at each sample.
    for (int n = 0; n < samples (0.06, rate) + 32; ++n)
        hallReverbTick (*state, 0.1f, 0.1f, 0.0f, false);
    tickToNextUpdate (*state);

    std::array<float, 8> lengths;
    for (size_t i = 0; i < lengths.size(); ++i)
    {
        lengths[i] = state->delayRamps[i].getTargetValue();
        // The product is formed in double and then cast to float, so that the comparison can be
        // exact.
        EXPECT_EQ (lengths[i], (float) ((double) state->baseDelay[i] * rate)) << i;
    }
    // These ticks span 100 updates of 32 samples. None of them may set a new length or start a
    // ramp, even to the same value.
    for (int n = 0; n < 3200; ++n)
    {
        hallReverbTick (*state, 0.1f, 0.1f, 0.0f, false);
        for (size_t i = 0; i < lengths.size(); ++i)
        {
            ASSERT_EQ (state->delayRamps[i].getTargetValue(), lengths[i]);
            ASSERT_FALSE (state->delayRamps[i].isSmoothing());
        }
    }
}

TEST (HallReverb, DecayMovesGainsAndSizeMovesLengths)
{
    const double rate = 48000.0;
    struct Case
    {
        const char* what;
        float size, decay;
        bool lengthsMove;
    };
    // The first row keeps the size the hall started with, so its lengths must not move.
    const Case cases[] = {
        { "decay alone", 0.78f, 3.0f, false },
        { "size alone", 0.4f, 9.0f, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HallReverbSettings settings;
        // Without modulation a change of length can come from the size alone.
        settings.modulation = 0.0f;
        auto state = preparedHall (rate, settings);
        for (int n = 0; n < 3200; ++n)
            hallReverbTick (*state, 0.1f, 0.1f, 0.0f, false);
        const float length = state->delayRamps[3].getTargetValue();
        const float gain = state->gainRamps[3].getTargetValue();

        settings.size = c.size;
        settings.decay = c.decay;
        hallReverbSetParameters (*state, settings);
        tickToNextUpdate (*state);
        // Gains move in both rows: a line of another length needs another gain to decay in the
        // same time.
        EXPECT_NE (state->gainRamps[3].getTargetValue(), gain);
        EXPECT_TRUE (state->gainsRamping);
        EXPECT_EQ (state->delayRamps[3].getTargetValue() != length, c.lengthsMove);
        // A gain set at an update is reached over the next 32 samples.
        EXPECT_TRUE (state->gainRamps[3].isSmoothing());
        // The tick that ran the update already took the first of the 32 steps, so 31 more end the
        // ramp.
        for (int n = 0; n < 31; ++n)
            hallReverbTick (*state, 0.1f, 0.1f, 0.0f, false);
        EXPECT_FALSE (state->gainRamps[3].isSmoothing());

        // The settings themselves glide over 60 ms, advanced at the updates.
        const int slow = samples (0.06, rate);
        // The glide takes 2880 / 32 = 90 updates, the last of them 2848 ticks after the first.
        // Here 31 + 2784 = 2815 ticks have passed, so it is still under way. The 64 ticks that
        // follow bring the count to 2879, past the end.
        for (int n = 0; n < slow - 96; ++n)
            hallReverbTick (*state, 0.1f, 0.1f, 0.0f, false);
        EXPECT_TRUE (state->decayRamp.isSmoothing() || state->sizeRamp.isSmoothing());
        for (int n = 0; n < 64; ++n)
            hallReverbTick (*state, 0.1f, 0.1f, 0.0f, false);
        EXPECT_FALSE (state->decayRamp.isSmoothing() || state->sizeRamp.isSmoothing());
    }
}

TEST (HallReverb, ReverseGrainsPlayTheLineBackwards)
{
    StereoDelayLine line (4000.0);
    const int pushed = 3000;
    // Frame n holds the value n, so a value read back tells its age. The right channel is negated
    // to show a mix-up of channels.
    for (int n = 1; n <= pushed; ++n)
        line.push ((float) n, -(float) n);

    struct Case
    {
        const char* what;
        int32_t half, position;
    };
    // A grain is 2 * half samples long. At position 0 the window is 0 and head 2 reads 1002 frames
    // back, the value 1999. At 250 both heads weigh 0.5 and read 2499 and 1499, which again makes
    // 1999.
    const Case cases[] = {
        { "start of the window: head 2 only", 500, 0 }, { "middle of the window", 500, 250 },
        { "top of the window: head 1 only", 500, 500 }, { "falling half", 500, 800 },
        { "head 1 beyond the history", 1000, 1600 },
    };
    // Value found k frames back, where 1 is the newest. Beyond the 3000 pushed frames the line
    // still holds silence, as for head 1 in the last case: 2 * 1600 + 2 = 3202.
    const auto back = [&] (int32_t k) { return k > pushed ? 0.0 : (double) (pushed - k + 1); };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto out = readReverseGrains ({ c.half, c.position }, line);
        const double window = 0.5 - 0.5 * std::cos (3.14159265358979 * c.position / c.half);
        // The second head runs half a grain away from the first, wrapped into the same grain, and
        // takes the rest of the window, so the two weights add up to 1.
        const int32_t other = c.position >= c.half ? c.position - c.half : c.position + c.half;
        const double expected = window * back (2 * c.position + 2) + (1.0 - window) * back (2 * other + 2);
        EXPECT_NEAR (out.left, expected, 1.0e-5 * pushed);
        EXPECT_NEAR (out.right, -expected, 1.0e-5 * pushed);
    }

    // While the line advances one frame a sample, the clock's read offset grows by two: each head plays the
    // line backwards at normal speed.
    HallReverbGrain grain { 500, 520 };
    for (int n = 1; n <= 10; ++n)
    {
        line.push ((float) (pushed + n), 0.0f);
        ++grain.position;
        const double window = 0.5 - 0.5 * std::cos (3.14159265358979 * grain.position / grain.halfLength);
        // Head 1 reads 1958 at n = 1, then 1957 and so on, one frame older each sample. The other
        // head is half a grain earlier in the clock, so it reads 1000 frames newer.
        const double head1 = (double) (pushed + n) - (2 * grain.position + 2) + 1;
        EXPECT_NEAR (readReverseGrains (grain, line).left, window * head1 + (1.0 - window) * (head1 + 1000.0),
                     0.02)
            << n;
    }
}

TEST (HallReverb, ReverseFadesInAndAmountZeroIsExact)
{
    const double rate = 48000.0;
    const auto noise = seededNoise (24000, 23);

    // With the amount exactly 0 the forward frame passes bit for bit.
    auto state = preparedHall (rate);
    const StereoFrame forward { 0.123f, -0.456f };
    EXPECT_EQ (applyReverseSwell (*state, forward, 0.0f), forward);

    struct Case
    {
        const char* what;
        bool direction, gate;
    };
    // Reverse can be asked for by the setting or by the gate, and either alone must start the
    // swell.
    const Case cases[] = { { "Direction Reverse", true, false }, { "a REV gate", false, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HallReverbSettings settings;
        settings.mix = 1.0f;
        auto forwardHall = preparedHall (rate, settings);
        auto reversed = preparedHall (rate, settings);
        // Both halls take the same noise first, so they hold the same tail when one of them turns.
        for (int n = 0; n < 12000; ++n)
        {
            hallReverbTick (*forwardHall, noise[(size_t) n], noise[(size_t) n], 0.0f, false);
            hallReverbTick (*reversed, noise[(size_t) n], noise[(size_t) n], 0.0f, false);
        }
        settings.reverse = c.direction;
        hallReverbSetParameters (*reversed, settings);
        const int fade = samples (0.02, rate);
        double difference = 0.0;
        for (int n = 0; n < fade; ++n)
        {
            const auto a = hallReverbTick (*forwardHall, 0.0f, 0.0f, 0.0f, false);
            const auto b = hallReverbTick (*reversed, 0.0f, 0.0f, 0.0f, c.gate);
            // The first sample of the fade must stay close to the forward hall, as a jump there
            // would be a click.
            if (n == 0)
            {
                EXPECT_NEAR (b.left, a.left, 0.002f);
            }
            difference += std::abs (a.left - b.left);
        }
        // After 960 ticks the ramp has to stand at exactly 1, and the summed difference proves
        // that the reversed sound was really mixed in.
        EXPECT_EQ (reversed->reverseRamp.getCurrentValue(), 1.0f);
        EXPECT_GT (difference, 0.0);
    }
}

TEST (HallReverb, ReverseTimeChangesFadeBetweenClocksOnlyWhileReversing)
{
    const double rate = 48000.0;
    HallReverbSettings settings;
    settings.reverse = true;
    settings.reverseTime = 400.0f;
    auto state = preparedHall (rate, settings);
    for (int n = 0; n < 2000; ++n)
        hallReverbTick (*state, 0.1f, 0.1f, 0.0f, false);
    // Half of 400 ms at 48 kHz: 19200 / 2 = 9600 samples.
    EXPECT_EQ (state->grain.halfLength, 9600);

    settings.reverseTime = 1000.0f;
    hallReverbSetParameters (*state, settings);
    // One tick starts the crossfade. The old clock stays in grain and the new one, 48000 / 2 =
    // 24000, waits in nextGrain until the fade ends.
    hallReverbTick (*state, 0.1f, 0.1f, 0.0f, false);
    EXPECT_EQ (state->grain.halfLength, 9600);
    EXPECT_EQ (state->nextGrain.halfLength, 24000);
    // Starts at 1 because the tick above was the first of the 960.
    for (int n = 1; n < samples (0.02, rate); ++n)
        hallReverbTick (*state, 0.1f, 0.1f, 0.0f, false);
    EXPECT_EQ (state->grain.halfLength, 24000);
    // The new clock ran during the fade, so it takes over at 960 and not at 0.
    EXPECT_EQ (state->grain.position, samples (0.02, rate));

    // Not reversing: the new clock starts at once at position 0.
    settings.reverse = false;
    hallReverbSetParameters (*state, settings);
    // Lets the reverse amount fade out completely. A new time set before that would still be
    // crossfaded.
    for (int n = 0; n < samples (0.02, rate); ++n)
        hallReverbTick (*state, 0.1f, 0.1f, 0.0f, false);
    settings.reverseTime = 200.0f;
    hallReverbSetParameters (*state, settings);
    hallReverbTick (*state, 0.1f, 0.1f, 0.0f, false);
    EXPECT_EQ (state->grain.halfLength, 4800);
    // The clock began at 0 and the one tick has already moved it on.
    EXPECT_EQ (state->grain.position, 1);
}

TEST (HallReverb, MixAndItsInput)
{
    const auto noise = seededNoise (6000, 24);
    HallReverbSettings settings;
    settings.mix = 0.0f;
    auto dry = preparedHall (48000.0, settings);
    for (const float x : noise)
    {
        // With the mix at 0 the input must pass bit for bit, with no trace of the reverb.
        const auto out = hallReverbTick (*dry, x, -x, 0.0f, false);
        ASSERT_EQ (out.left, x);
        ASSERT_EQ (out.right, -x);
    }

    settings.mix = 0.35f;
    auto offset = preparedHall (48000.0, settings);
    settings.mix = 1.0f;
    auto wet = preparedHall (48000.0, settings);
    // The mix input of 1 comes on top of the 0.35 setting. A plain sum would be 1.35, so equality
    // with a mix of 1 shows that the result is limited.
    for (const float x : noise)
        ASSERT_EQ (hallReverbTick (*offset, x, x, 1.0f, false), hallReverbTick (*wet, x, x, 0.0f, false));
}

TEST (HallReverb, ReverbTimeFollowsDecay)
{
    const double rate = 48000.0;
    std::vector<double> measured;
    for (const float decay : { 2.0f, 5.0f })
    {
        SCOPED_TRACE (decay);
        HallReverbSettings settings;
        settings.decay = decay;
        // Fully wet and without pre-delay, so the energy holds nothing but the response of the
        // hall to the impulse.
        settings.mix = 1.0f;
        settings.preDelay = 0.0f;
        auto state = preparedHall (rate, settings);
        std::vector<double> e;
        // Runs for twice the decay, 192000 ticks for 2 s, to give the measurement a long enough
        // tail.
        for (int n = 0; n < (int) (2.0 * decay * rate); ++n)
        {
            const auto out = hallReverbTick (*state, n == 0 ? 1.0f : 0.0f, n == 0 ? 1.0f : 0.0f, 0.0f, false);
            e.push_back ((double) out.left * out.left + (double) out.right * out.right);
        }
        // Damping inside the loop shortens the broadband time below the loop gains' Decay.
        measured.push_back (test::reverbTimeSeconds (e, rate));
        // For a decay of 2 s the measured time must lie between 1.4 and 2.1 s.
        EXPECT_GT (measured.back(), 0.7 * decay);
        EXPECT_LT (measured.back(), 1.05 * decay);
    }
    // Damping shortens both times by a similar share, so their ratio should stay near 5 / 2.
    EXPECT_NEAR (measured[1] / measured[0], 2.5, 0.25);
}

TEST (HallReverb, BlockEqualsTicks)
{
    for (const double rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        const auto left = seededNoise (30000, 25), right = seededNoise (30000, 26),
                   mix = seededNoise (30000, 27);
        std::vector<float> gate (left.size());
        // The gate flips every 4000 samples, which falls inside blocks of 256 and not on their
        // edges.
        for (size_t n = 0; n < gate.size(); ++n)
            gate[n] = (n / 4000) % 2 == 1 ? 1.0f : 0.0f;

        HallReverbSettings settings;
        auto ticked = preparedHall (rate, settings);
        auto blocked = preparedHall (rate, settings);
        std::vector<float> outL (left.size()), outR (left.size());
        for (size_t from = 0, block = 0; from < left.size(); from += 256, ++block)
        {
            // Size repeats after 7 blocks and reverse time after 5, so their pairs differ for 35
            // blocks. Both halls get each change before the block is played.
            settings.size = 0.5f + 0.05f * (float) (block % 7);
            settings.reverseTime = 300.0f + 100.0f * (float) (block % 5);
            hallReverbSetParameters (*ticked, settings);
            hallReverbSetParameters (*blocked, settings);
            // 30000 is not a multiple of 256: the last block has 48 frames, which also tests a
            // short one.
            const int count = (int) std::min<size_t> (256, left.size() - from);
            hallReverbProcessBlock (*blocked, left.data() + from, right.data() + from, mix.data() + from,
                                    gate.data() + from, outL.data() + from, outR.data() + from, count);
            for (int i = 0; i < count; ++i)
            {
                const auto n = from + (size_t) i;
                // The block call takes the gate as a signal and the tick takes a flag, so the
                // threshold of 0.5 is applied here.
                const auto out = hallReverbTick (*ticked, left[n], right[n], mix[n], gate[n] > 0.5f);
                ASSERT_EQ (out.left, outL[n]) << n;
                ASSERT_EQ (out.right, outR[n]) << n;
            }
        }
    }
}

TEST (HallReverb, NonFiniteInputCountsAsSilence)
{
    auto state = preparedHall (48000.0);
    // One real impulse gives the hall a tail, so that the test does not pass on plain silence.
    hallReverbTick (*state, 1.0f, 1.0f, 0.0f, false);
    bool heard = false;
    for (int n = 0; n < 20000; ++n)
    {
        // A single NaN in a feedback loop would keep circulating. The left channel gets one every
        // 500 samples, the right is infinite throughout, and the gate brings in the reverse path
        // after sample 10000.
        const float x = n % 500 == 0 ? std::numeric_limits<float>::quiet_NaN() : 0.0f;
        const auto out = hallReverbTick (*state, x, -std::numeric_limits<float>::infinity(), 0.0f, n > 10000);
        ASSERT_TRUE (std::isfinite (out.left) && std::isfinite (out.right)) << n;
        heard = heard || out.left != 0.0f;
    }
    EXPECT_TRUE (heard);
}

TEST (HallReverb, TickingNeverAllocatesAcrossAReset)
{
    auto state = preparedHall (96000.0);
    const auto input = seededNoise (16384, 33);
    HallReverbSettings settings;
    // Created after the hall and the noise, so that their own memory is not part of the count.
    test::AllocationCounter allocations;
    for (size_t n = 0; n < input.size(); ++n)
    {
        if (n % 64 == 0)
        {
            // Size climbs from 0.3 to about 0.79 and falls back every 4096 samples, which keeps
            // the line lengths moving. Reverse joins in at 8064, the first multiple of 64 above
            // 8000.
            settings.size = 0.3f + 0.5f * (float) (n % 4096) / 4096.0f;
            settings.reverse = n > 8000;
            hallReverbSetParameters (*state, settings);
        }
        // The reset happens in the middle of play and inside the counted span, so it may not
        // allocate either.
        if (n == 12000)
            hallReverbReset (*state);
        hallReverbTick (*state, input[n], -input[n], 0.0f, n % 5000 < 2000);
    }
    EXPECT_EQ (allocations.count(), (size_t) 0);
}
