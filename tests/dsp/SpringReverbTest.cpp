/*
 * Tests the spring reverb tank through its free functions, which all work on one
 * SpringReverbState. Module parameters become a settings array, the settings become a design of
 * delays, coefficients and gains, and each tick runs one stereo sample through the springs while
 * the design glides towards changed settings. The tests either compare the design with formulas
 * worked out here or feed seeded noise, impulses and clicks and watch the output, the delay lines
 * and the idle flags. Many comparisons are exact, because two tanks given the same calls must give
 * the same bits.
 */
#include "dsp/SpringReverb.h"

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
using S = springSetting::Index;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

/** The settings a Spring Reverb module gives the tank. */
SpringSettings moduleSettings (float springs, float length = 28.0f, float damping = 0.25f, float mix = 1.0f)
{
    // The braces set every parameter to zero, so any parameter not assigned below reaches the
    // conversion as 0.
    float values[springReverbModule::paramCount] {};
    using P = springReverbModule::Param;
    values[P::springs] = springs;
    values[P::length] = length;
    values[P::dispersion] = 0.7f;
    values[P::damping] = damping;
    values[P::mix] = mix;
    values[P::noiseEnvelope] = 1.0f;
    return springReverbSettingsFromParameters (values);
}

/** A tank set up as the compile step sets it up. */
std::unique_ptr<SpringReverbState> preparedTank (double rate,
                                                 const SpringSettings& settings = moduleSettings (3.0f))
{
    auto state = std::make_unique<SpringReverbState>();
    springReverbPrepare (*state, rate);
    springReverbSetParameters (*state, settings);
    springReverbSetHighChirps (*state, true);
    // Starting the design comes last, once rate and settings are in place: the tank then begins on
    // these settings, with nothing left to glide and the dirty flag down.
    springReverbStartDesign (*state);
    return state;
}

// The same seed gives the same sequence, so two tanks can be fed alike, while different seeds give
// left and right channels that do not follow each other. Values lie between -0.5 and 0.5.
std::vector<float> seededNoise (size_t length, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> values (-0.5f, 0.5f);
    std::vector<float> out (length);
    for (auto& x : out)
        x = values (random);
    return out;
}

// Scans both lanes of the whole line, not just the part about to be read, so a result of 0 means
// that the section holds no sound at all.
float loudestFrame (const ChirpSection& section)
{
    float loudest = 0.0f;
    for (const auto& frame : section.line)
        loudest = std::max ({ loudest, std::abs (frame.lane0), std::abs (frame.lane1) });
    return loudest;
}

// Compares with no tolerance, first spring by spring and then the values shared by the tank. A
// field added to SpringDesign has to be added here too, or a difference in it goes unnoticed.
bool designsEqual (const SpringDesign& a, const SpringDesign& b)
{
    for (size_t i = 0; i < a.springs.size(); ++i)
    {
        const auto &x = a.springs[i], &y = b.springs[i];
        if (x.readLow != y.readLow || x.readHigh != y.readHigh || x.coefLow != y.coefLow
            || x.coefHigh != y.coefHigh || x.feedbackLow != y.feedbackLow || x.feedbackHigh != y.feedbackHigh
            || x.gain != y.gain || x.pan != y.pan || x.rotationCos != y.rotationCos
            || x.rotationSin != y.rotationSin)
            return false;
    }
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2
           && a.dampingPole == b.dampingPole && a.dampingBlend == b.dampingBlend
           && a.outputGain == b.outputGain && a.spread == b.spread && a.mix == b.mix && a.level == b.level;
}
} // namespace

TEST (SpringReverb, RatesOutsideTheTankPassTheInputThrough)
{
    struct Case
    {
        const char* what;
        double rate;
        bool accepted;
    };
    const Case cases[] = {
        { "7999 Hz", 7999.0, false },    { "192001 Hz", 192001.0, false },
        { "0 Hz", 0.0, false },          { "NaN", std::numeric_limits<double>::quiet_NaN(), false },
        { "8000 Hz", 8000.0, true },     { "44.1 kHz", 44100.0, true },
        { "48 kHz", 48000.0, true },     { "96 kHz", 96000.0, true },
        { "192000 Hz", 192000.0, true },
    };
    // Long enough for the first echo at 192 kHz.
    const auto input = seededNoise (20000, 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto state = std::make_unique<SpringReverbState>();
        EXPECT_EQ (springReverbPrepare (*state, c.rate), c.accepted);
        EXPECT_EQ (state->prepared, c.accepted);
        // The click also goes to tanks that refused their rate; there it must leave the tank
        // inactive and the input passing through unchanged.
        springReverbExcite (*state, 0, 0.5f);
        if (! c.accepted)
        {
            EXPECT_FALSE (state->active);
            for (const float x : input)
                ASSERT_EQ (springReverbTick (*state, x, -x), (StereoFrame { x, -x }));
            continue;
        }
        // The silence limit is two seconds counted in samples, for example 88200 at 44.1 kHz.
        EXPECT_EQ (state->silenceLimit, (int32_t) (2.0 * c.rate));
        double energy = 0.0;
        bool finite = true;
        for (const float x : input)
        {
            const auto out = springReverbTick (*state, x, 0.5f * x);
            finite = finite && std::isfinite (out.left) && std::isfinite (out.right);
            // No settings are given in this test, so an accepted tank must already sound with
            // those its state starts with. At 192 kHz the 20000 samples last 104 ms.
            energy += (double) out.left * out.left;
        }
        EXPECT_TRUE (finite);
        EXPECT_GT (energy, 0.0);
    }
}

TEST (SpringReverb, SettingsAreLimitedOnEntry)
{
    struct Case
    {
        const char* what;
        int index;
        float value, expected;
    };
    // Finite values stop at the nearer bound, while NaN and infinity fall back to the default: an
    // infinite length ratio becomes 1, not the upper limit. The spring count has a rule of its
    // own, since exactly 0 means six but 0.5 is raised to 1.
    const Case cases[] = {
        { "decay base below", S::decayBase, 0.01f, 0.15f },
        { "decay base above", S::decayBase, 25.0f, 20.0f },
        { "decay base NaN", S::decayBase, notANumber, 2.8446970f },
        { "length ratio below", S::lengthRatio, 0.1f, 0.25f },
        { "length ratio infinite", S::lengthRatio, std::numeric_limits<float>::infinity(), 1.0f },
        { "a spring count of exactly 0 means six", S::springCount, 0.0f, 6.0f },
        { "a spring count below one", S::springCount, 0.5f, 1.0f },
        { "a spring count above six", S::springCount, 7.0f, 6.0f },
        { "dispersion NaN", S::dispersion, notANumber, 0.7f },
        { "damping NaN", S::damping, notANumber, 0.25f },
        { "coupling NaN", S::coupling, notANumber, 0.12f },
        { "level above", S::level, 5.0f, 4.0f },
        { "a length offset below", S::lengthOffset + 3, -0.8f, -0.5f },
        { "a length offset NaN", S::lengthOffset + 5, notANumber, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto state = preparedTank (48000.0);
        auto settings = state->currentSettings;
        // One slot is changed in settings that are otherwise already in force, so each case shows
        // the limit of that slot alone.
        settings[(size_t) c.index] = c.value;
        springReverbSetParameters (*state, settings);
        EXPECT_EQ (state->currentSettings[(size_t) c.index], c.expected);
    }

    auto state = preparedTank (48000.0);
    EXPECT_FALSE (state->dirty);
    // Setting equal values must not raise the dirty flag, otherwise a caller that sends its
    // settings again and again would keep starting new designs.
    springReverbSetParameters (*state, state->currentSettings);
    EXPECT_FALSE (state->dirty);
    springReverbSetDispersionDamping (*state, 0.7f, 0.25f);
    EXPECT_FALSE (state->dirty) << "the knobs' values again change nothing";
    springReverbSetDispersionDamping (*state, 1.5f, notANumber);
    EXPECT_TRUE (state->dirty);
    EXPECT_EQ (state->currentSettings[S::dispersion], 1.0f);
    EXPECT_EQ (state->currentSettings[S::damping], 0.25f);
    // Dispersion stands at 1 from the call above, so the 0.7 expected here shows that NaN restores
    // the default and does not keep the last value.
    springReverbSetDispersionDamping (*state, notANumber, -1.0f);
    EXPECT_EQ (state->currentSettings[S::dispersion], 0.7f);
    EXPECT_EQ (state->currentSettings[S::damping], 0.0f);
}

TEST (SpringReverb, ModuleSettingsFollowTheLength)
{
    struct Case
    {
        const char* what;
        float length, decayBase, position, ratio;
    };
    // Decay base and ratio grow in proportion to the length, the position with its logarithm: 8 cm
    // gives a ratio of 8 / 28 = 0.2857, a decay base of 0.2857 x 2.8447 = 0.8128 and a position of
    // 0.5 + 0.2 x log2 (0.2857) = 0.1385. At 56 cm ratio and position go on rising, and only the
    // decay base is held.
    const Case cases[] = {
        { "28 cm is the reference spring", 28.0f, 2.8446970f, 0.5f, 1.0f },
        { "8 cm", 8.0f, 0.8127706f, 0.1385290f, 0.2857143f },
        { "40 cm", 40.0f, 4.0638529f, 0.6029146f, 1.4285714f },
        { "beyond the knob the decay base stops at 40 cm", 56.0f, 4.0638529f, 0.7f, 2.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto s = moduleSettings (2.0f, c.length, 0.3f, 0.4f);
        EXPECT_NEAR (s[S::decayBase], c.decayBase, 1.0e-6);
        EXPECT_NEAR (s[S::lengthPosition], c.position, 1.0e-6);
        EXPECT_NEAR (s[S::lengthRatio], c.ratio, 1.0e-6);
        EXPECT_EQ (s[S::springCount], 2.0f);
        EXPECT_EQ (s[S::dispersion], 0.7f);
        EXPECT_EQ (s[S::damping], 0.3f);
        EXPECT_EQ (s[S::coupling], 0.12f);
        EXPECT_EQ (s[S::spread], 0.7f);
        EXPECT_EQ (s[S::mix], 0.4f);
        EXPECT_EQ (s[S::level], 1.0f);
        for (int i = 0; i < maxSprings; ++i)
            EXPECT_EQ (s[(size_t) (S::lengthOffset + i)], 0.0f);
    }
}

TEST (SpringReverb, SpringCountSetsGainsPansAndCoupling)
{
    struct Case
    {
        const char* what;
        float springs;
        std::array<float, maxSprings> gain, pan;
        float couplingAngle1;
    };
    // Spring i sits at 2 i / (count - 1) - 1, limited to 1. With a count of 2.5, spring 1 lands on
    // 2 / 1.5 - 1 = 0.333 and spring 2 would land on 1.667, so it stops at 1.
    const float third = 2.0f / 1.5f - 1.0f;
    // The gain of spring i is the count minus i, held between 0 and 1, so a fractional count fades
    // the last spring in. The coupling of spring 1 shrinks with spring 2: half the angle at a
    // count of 2.5, none at 1.5, where spring 2 is silent.
    const Case cases[] = {
        { "one spring sits in the middle", 1.0f, { 1, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 }, 0.0f },
        { "two and a half: the third at half gain",
          2.5f,
          { 1, 1, 0.5f, 0, 0, 0 },
          { -1, third, 1, 1, 1, 1 },
          0.12f * 0.38f * 0.5f },
        { "six", 6.0f, { 1, 1, 1, 1, 1, 1 }, { -1, -0.6f, -0.2f, 0.2f, 0.6f, 1 }, 0.12f * 0.38f },
        { "one and a half: spring 0 not yet fully left",
          1.5f,
          { 1, 0.5f, 0, 0, 0, 0 },
          { -0.5f, 1, 1, 1, 1, 1 },
          0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto state = preparedTank (48000.0, moduleSettings (c.springs));
        const auto& d = state->design;
        for (size_t i = 0; i < d.springs.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (d.springs[i].gain, c.gain[i]);
            EXPECT_NEAR (d.springs[i].pan, c.pan[i], 1.0e-6);
        }
        // Signals that do not follow each other add in power, so dividing by the root of the count
        // keeps the loudness about level: 2.5 springs give 0.632.
        EXPECT_NEAR (d.outputGain, 1.0f / std::sqrt (c.springs), 1.0e-6);
        EXPECT_NEAR (d.springs[1].rotationSin, std::sin (c.couplingAngle1), 1.0e-7);
        EXPECT_EQ (d.springs[5].rotationSin, 0.0f) << "the last spring couples to nothing";
    }
}

TEST (SpringReverb, DesignOfTheDelaysAndDecay)
{
    struct Case
    {
        const char* what;
        double rate;
        // At damping 0.25 the last factor of the formula below is 1, so the reference spring
        // decays in 1.117 x 2.8446970 = 3.1775 s at 48 kHz. At 96 kHz the first factor is 1.045
        // and the time 2.9727 s. Damping 1 multiplies by 0.31 / 1.06.
        float length, damping, highPassHz, decaySeconds;
    };
    // Decay seconds: (1.117 - 0.072 hr) c1 x decay base x 0.31 / (damping + 0.06).
    const Case cases[] = {
        { "the reference spring at 48 kHz", 48000.0, 28.0f, 0.25f, 1100.0f, 3.1775265f },
        { "the reference spring at 96 kHz", 96000.0, 28.0f, 0.25f, 1100.0f, 2.9727084f },
        { "damped", 48000.0, 28.0f, 1.0f, 1100.0f, 0.9292766f },
        { "a long spring lowers the high-pass a decade", 48000.0, 40.0f, 0.25f, 110.0f, 4.5393236f },
        { "a short spring's high-pass stops at 2200 Hz", 48000.0, 10.0f, 0.25f, 2200.0f, 0.7610712f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto state = preparedTank (c.rate, moduleSettings (6.0f, c.length, c.damping));
        const auto& d = state->design;
        const auto highPass = cookbookHighPass (c.highPassHz, 1.0 / std::sqrt (2.0), c.rate);
        EXPECT_NEAR (d.b0, highPass.b0, 2.0e-6);
        EXPECT_NEAR (d.a1, highPass.a1, 2.0e-6);
        EXPECT_NEAR (d.dampingBlend, 0.04f + 0.65f * c.damping, 1.0e-6);

        const double fs = c.rate, ratio = c.length / 28.0;
        // The position is worked out again in double precision from the length, independent of the
        // value in the settings. At 28 cm it is 0.5, which makes the exponent in the scale below 0
        // and leaves only the spring's own length factor.
        const double position = std::clamp (0.5 + 0.2 * std::log2 (ratio), 0.0, 1.0);
        for (size_t i = 0; i < d.springs.size(); ++i)
        {
            SCOPED_TRACE (i);
            const auto& spring = d.springs[i];
            const auto& unit = state->springs[i];
            // A longer spring gets less than its proportional delay: at 40 cm the ratio 1.4286 is
            // multiplied by 2 to the power -0.0875, about 0.941, which gives a scale of 1.34 times
            // the length factor.
            const double scale = unit.lengthFactor * ratio * std::exp2 (0.85 * (0.5 - position));
            EXPECT_NEAR (spring.readLow, 0.058 * scale * fs, 0.01);
            EXPECT_NEAR (spring.readHigh, 0.039 * scale * fs, 0.01);
            EXPECT_NEAR (spring.coefLow, 0.3 + 0.46 * 0.7 + 0.1 * (0.5 - position), 1.0e-6);

            // A round trip, two passes and the reflection's sample, meets both ends: 60 dB down in the decay
            // time.
            const auto lossOverDecay = [&] (double read, double coefficient, const ChirpSection& section,
                                            float feedback, double seconds)
            {
                // One pass takes the read distance plus the delay of the chirp filters. The
                // fraction is the group delay of an allpass with this coefficient, so a changed
                // dispersion also changes the time per pass and with it the feedback needed.
                const double loop =
                    read
                    + (1.0 - coefficient * coefficient) * section.groupDelay
                          / (1.0 + 2.0 * coefficient * section.phaseCos + coefficient * coefficient);
                // The feedback acts twice per round trip. If a pass took 3000 samples, a round
                // trip would take 6001, and 3.1775 s at 48 kHz would hold 25.4 of them. Each would
                // have to lose 2.36 dB, which means a feedback of about 0.873.
                return 2.0 * 20.0 * std::log10 (feedback) * fs * seconds / (2.0 * loop + 1.0);
            };
            EXPECT_NEAR (
                lossOverDecay (spring.readLow, spring.coefLow, unit.low, spring.feedbackLow, c.decaySeconds),
                -60.0, 0.01);
            // The high section has its own, shorter decay time: 0.72 x 3.1775 s is 2.29 s for the
            // reference spring at 48 kHz.
            EXPECT_NEAR (lossOverDecay (spring.readHigh, spring.coefHigh, unit.high, spring.feedbackHigh,
                                        0.72 * c.decaySeconds),
                         -60.0, 0.01);
        }
    }
}

TEST (SpringReverb, SilenceFromTheStartIsExactAndIdle)
{
    auto state = preparedTank (48000.0);
    for (int n = 0; n < 20000; ++n)
        ASSERT_EQ (springReverbTick (*state, 0.0f, 0.0f), StereoFrame {});
    EXPECT_FALSE (state->active);
    EXPECT_EQ (state->springs[0].low.filled, 0) << "an idle tank runs no spring";

    // Only exact silence keeps the tank asleep. An input far below anything audible must wake it,
    // so the check cannot be a loudness threshold.
    springReverbTick (*state, 1.0e-20f, 0.0f);
    EXPECT_TRUE (state->active);
}

TEST (SpringReverb, ATankIdlesTwoSecondsAfterItsTailHasDied)
{
    const double rate = 48000.0;
    // Full damping keeps the test short. At 60 dB in about 0.93 s the tail needs roughly 3.1 s to
    // fall 200 dB, to 1e-10, and with the two idle seconds the reset still comes within the 6 s
    // loop.
    auto state = preparedTank (rate, moduleSettings (3.0f, 28.0f, 1.0f));
    springReverbTick (*state, 1.0f, -0.5f);
    int lastAudible = 0, idleAt = -1;
    for (int n = 1; n < (int) (6.0 * rate); ++n)
    {
        const auto out = springReverbTick (*state, 0.0f, 0.0f);
        if (std::abs (out.left) > 1.0e-10f || std::abs (out.right) > 1.0e-10f)
            lastAudible = n;
        // The tick that resets may still carry the last of the tail, below the silence threshold.
        if (idleAt >= 0)
        {
            ASSERT_EQ (out, StereoFrame {}) << "sample " << n;
        }
        // Recorded after the output check above, so the demand for exact silence begins with the
        // tick after the reset.
        if (idleAt < 0 && ! state->active)
            idleAt = n;
    }
    ASSERT_GT (idleAt, 0);
    EXPECT_GE (idleAt - lastAudible, state->silenceLimit);
    // The tank may judge silence by a slightly different measure than the outputs looked at here,
    // so it may idle up to 0.2 s, or 9600 samples, late, but not early.
    EXPECT_LT (idleAt - lastAudible, state->silenceLimit + (int) (0.2 * rate));
    for (const auto& spring : state->springs)
        EXPECT_EQ (spring.low.filled, 0) << "the reset forgets every line";
}

TEST (SpringReverb, FadedOutSpringsStopAndTrailingOnesAreNotVisited)
{
    auto state = preparedTank (48000.0, moduleSettings (2.5f));
    const auto input = seededNoise (3000, 2);
    for (const float x : input)
        springReverbTick (*state, x, -x);
    // A count of 2.5 still needs three springs, the third at half gain. Springs 3 to 5 have gain 0
    // and must not have been run at all.
    for (int i = 0; i < 3; ++i)
        EXPECT_GT (state->springs[(size_t) i].low.filled, 0) << "spring " << i;
    for (int i = 3; i < maxSprings; ++i)
        EXPECT_EQ (state->springs[(size_t) i].low.filled, 0) << "spring " << i;

    // Down to one spring: spring 2 rings out for two seconds, then is cleared and no longer visited.
    springReverbSetParameters (*state, moduleSettings (1.0f));
    // The input goes on throughout, so the tank as a whole never falls idle. Springs 1 and 2 can
    // therefore be cleared only by their own countdowns, which fit into the three seconds together
    // with the glide of the settings.
    for (int n = 0; n < 3 * 48000; ++n)
        springReverbTick (*state, input[(size_t) n % input.size()], 0.0f);
    EXPECT_EQ (state->springs[2].idleCountdown, 0);
    EXPECT_EQ (state->springs[2].low.filled, 0);
    EXPECT_EQ (state->springs[1].low.filled, 0);
    EXPECT_GT (state->springs[0].low.filled, 0);
}

TEST (SpringReverb, AMonoInputRunsOneChainWithoutChangingTheSound)
{
    // A tank made to run both chains from the start must sound the same as one that skips the right chain
    // while the inputs agree, also after they part.
    auto skipping = preparedTank (48000.0);
    auto both = preparedTank (48000.0);
    // Clearing the flag by hand makes this tank treat its input as stereo from the first sample,
    // although left and right still agree.
    both->monoInput = false;
    const auto input = seededNoise (6000, 4);
    for (size_t n = 0; n < input.size(); ++n)
    {
        const float right = n < 3000 ? input[n] : 0.5f * input[n];
        ASSERT_EQ (springReverbTick (*skipping, input[n], right), springReverbTick (*both, input[n], right))
            << "sample " << n;
        // Sample 2999 is the last on which the inputs agree. The right chain still has empty
        // filters here, yet from the next sample on it must sound as if it had run all along, so
        // in effect it has to take over the memory of the left chain.
        if (n == 2999)
        {
            EXPECT_TRUE (skipping->monoInput);
            for (const auto& biquad : skipping->inputChains[1])
                EXPECT_TRUE (biquad.s1 == 0.0f && biquad.s2 == 0.0f) << "the right chain has not run";
        }
    }
    EXPECT_FALSE (skipping->monoInput);
}

TEST (SpringReverb, TheSideSpringGivesOneSpringItsStereoImage)
{
    const auto left = seededNoise (4000, 5), right = seededNoise (4000, 6);
    struct Case
    {
        const char* what;
        float springs;
        bool stereo, sideRuns, outputsDiffer;
    };
    // A single spring is panned to the middle and would sound the same on both sides, so the side
    // spring carries the difference. It must stay unused when the inputs agree, and also with two
    // springs, whose pans already separate the outputs.
    const Case cases[] = {
        { "one spring, stereo input", 1.0f, true, true, true },
        { "one spring, mono input", 1.0f, false, false, false },
        { "two springs, stereo input", 2.0f, true, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto state = preparedTank (48000.0, moduleSettings (c.springs));
        bool differ = false;
        for (size_t n = 0; n < left.size(); ++n)
        {
            const auto out = springReverbTick (*state, left[n], c.stereo ? right[n] : left[n]);
            differ = differ || out.left != out.right;
        }
        EXPECT_EQ (state->side.low.filled > 0, c.sideRuns);
        EXPECT_EQ (differ, c.outputsDiffer);
    }

    // From one spring to two, the side spring receives nothing more and is cleared two seconds later.
    auto state = preparedTank (48000.0, moduleSettings (1.0f));
    for (size_t n = 0; n < left.size(); ++n)
        springReverbTick (*state, left[n], right[n]);
    springReverbSetParameters (*state, moduleSettings (2.0f));
    int clearedAt = -1;
    for (int n = 0; n < 4 * 48000 && clearedAt < 0; ++n)
    {
        springReverbTick (*state, left[(size_t) n % left.size()], right[(size_t) n % right.size()]);
        // The countdown is also 0 in a side spring that has nothing to wait for. If it were not
        // running after the change, this would be met on the first pass, and the lower bound below
        // would catch it.
        if (state->side.idleCountdown == 0)
            clearedAt = n;
    }
    // More than two full seconds pass, because the countdown cannot run out before the side spring
    // has stopped receiving sound, and the settings glide first.
    ASSERT_GT (clearedAt, 2 * 48000);
    EXPECT_EQ (state->side.low.filled, 0);
    EXPECT_EQ (state->side.low.reflection, 0.0f);
}

TEST (SpringReverb, AClickExcitesTheChosenSpring)
{
    struct Case
    {
        const char* what;
        int index;
        float springs, length, position;
        bool starts;
        double hz;
        float amplitude;
    };
    // Pitch and loudness follow the distance from the middle: 95 Hz and 1 at the middle, 205 Hz
    // and 0.65 at the end, and halfway between the two, at a quarter, 150 Hz and 0.825. The pitch
    // also falls with the root of the length, so 56 cm gives 67.2 Hz. A count of 2.5 admits only
    // springs 0 and 1 to a click.
    const Case cases[] = {
        { "the middle of spring 1: lowest and loudest", 1, 3.0f, 28.0f, 0.5f, true, 95.0, 1.0f },
        { "the end of spring 0", 0, 3.0f, 28.0f, 0.0f, true, 205.0, 0.65f },
        { "a quarter along spring 2", 2, 3.0f, 28.0f, 0.25f, true, 150.0, 0.825f },
        { "a non-finite position is the middle", 2, 3.0f, 28.0f, notANumber, true, 95.0, 1.0f },
        { "a longer spring clicks lower", 0, 1.0f, 56.0f, 0.5f, true, 95.0 / std::sqrt (2.0), 1.0f },
        { "spring 4 while three springs are set", 4, 3.0f, 28.0f, 0.5f, false, 0.0, 0.0f },
        { "spring 5 while three springs are set", 5, 3.0f, 28.0f, 0.5f, false, 0.0, 0.0f },
        { "spring 3 of 2.5 rounded to 2", 2, 2.5f, 28.0f, 0.5f, false, 0.0, 0.0f },
        { "a negative index", -1, 6.0f, 28.0f, 0.5f, false, 0.0, 0.0f },
        { "an index beyond the tank", 6, 6.0f, 28.0f, 0.5f, false, 0.0, 0.0f },
    };
    const double rate = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto state = preparedTank (rate, moduleSettings (c.springs, c.length));
        springReverbExcite (*state, c.index, c.position);
        EXPECT_EQ (state->active, c.starts);
        if (! c.starts)
        {
            // Every slot is checked, not just the one asked for, so an index outside the tank must
            // not have started another spring's click.
            for (const auto& e : state->excitations)
                EXPECT_EQ (e.countdown, 0);
            EXPECT_EQ (springReverbTick (*state, 0.0f, 0.0f), StereoFrame {});
            continue;
        }
        const auto& e = state->excitations[(size_t) c.index];
        EXPECT_EQ (e.countdown, 1680) << "35 ms";
        // The click's oscillator is stored as the cosine and sine of the angle it turns per
        // sample, so the pitch can be checked without listening to it.
        EXPECT_NEAR (e.rotCos, std::cos (2.0 * M_PI * c.hz / rate), 1.0e-7);
        EXPECT_NEAR (e.rotSin, std::sin (2.0 * M_PI * c.hz / rate), 1.0e-7);
        EXPECT_NEAR (e.amplitude, c.amplitude, 1.0e-6);
        const float p = std::isfinite (c.position) ? c.position : 0.5f;
        // The noise of a click depends only on spring and position, so the same click repeats
        // exactly. At the middle the position part is 0.5 x 65535, cut to 32767. A non-finite
        // position has to be replaced by 0.5 before this conversion to an integer.
        EXPECT_EQ (e.seed, ((uint32_t) (c.index + 1) * 7919u) ^ (uint32_t) (p * 65535.0f) ^ 0x9E3779B9u);

        // Before any echo comes back, only the chosen spring holds sound; the tank sounds once it does.
        for (int n = 0; n < 1000; ++n)
            springReverbTick (*state, 0.0f, 0.0f);
        // Only the low section is looked at. The 1000 samples are 21 ms, too short for an echo to
        // return and pass sound on to a neighbour through the coupling.
        for (int i = 0; i < maxSprings; ++i)
            EXPECT_EQ (loudestFrame (state->springs[(size_t) i].low) > 0.0f, i == c.index) << "spring " << i;
        float loudest = 0.0f;
        for (int n = 0; n < 5000; ++n)
            loudest = std::max (loudest, std::abs (springReverbTick (*state, 0.0f, 0.0f).left));
        EXPECT_GT (loudest, 1.0e-4f);
    }
}

TEST (SpringReverb, ALengthChangeGlidesAndEndsOnTheNewDesign)
{
    auto state = preparedTank (48000.0);
    const auto input = seededNoise (4000, 7);
    for (const float x : input)
        springReverbTick (*state, x, x);

    const auto target = moduleSettings (3.0f, 20.0f);
    springReverbSetParameters (*state, target);
    float previous = state->design.springs[0].readLow;
    float largestStep = 0.0f, beyondStep = 0.0f;
    int samples = 0;
    // The loop runs while settings are still to be applied or a design period is under way; its
    // limit of one second keeps a glide that never ends from hanging the test.
    for (; samples < 48000 && (state->dirty || state->fading); ++samples)
    {
        // Read before the tick, since the tick may begin a new period and replace the step; the
        // larger of the old and the new one then bounds the move.
        const float step = std::abs (state->designStep.springs[0].readLow);
        springReverbTick (*state, input[(size_t) samples % input.size()], 0.0f);
        const float now = state->design.springs[0].readLow;
        // Within a period the design moves by its step; at a period's end it lands on the computed design,
        // off the sum of its 32 rounded steps by a few hundredths of a sample at most.
        const float allowed = std::max (step, std::abs (state->designStep.springs[0].readLow));
        largestStep = std::max (largestStep, allowed);
        beyondStep = std::max (beyondStep, std::abs (now - previous) - allowed);
        previous = now;
    }
    EXPECT_GT (samples, 32 * 10) << "the settings glide over many design periods";
    EXPECT_LT (samples, 48000);
    // Makes sure the delay moved at a real pace, as the limit on jumps would be met trivially by a
    // design that hardly changed.
    EXPECT_GT (largestStep, 0.1f);
    EXPECT_LT (beyondStep, 0.01f);

    // The reference starts on the target without any glide. Exact equality means that the glide
    // ends on the settings themselves; one that stopped merely close to them would fail.
    const auto reference = preparedTank (48000.0, target);
    EXPECT_TRUE (designsEqual (state->design, reference->design));
    EXPECT_EQ (state->appliedSettings, target);
}

TEST (SpringReverb, AResetLeavesNoStaleMemory)
{
    // One spring with different inputs left and right puts the side spring and both input chains
    // to use, so the reset has all of them to clear.
    auto used = preparedTank (48000.0, moduleSettings (1.0f));
    const auto left = seededNoise (6000, 8), right = seededNoise (6000, 9);
    for (size_t n = 0; n < left.size(); ++n)
        springReverbTick (*used, left[n], right[n]);
    // The click is still waiting when the reset comes, and its countdown must be cancelled as
    // well.
    springReverbExcite (*used, 0, 0.3f);
    springReverbResetSprings (*used);
    EXPECT_FALSE (used->active);
    EXPECT_TRUE (used->monoInput);
    EXPECT_EQ (used->excitations[0].countdown, 0);
    EXPECT_EQ (springReverbTick (*used, 0.0f, 0.0f), StereoFrame {});

    auto fresh = preparedTank (48000.0, moduleSettings (1.0f));
    // The 6000 samples last 125 ms, longer than a pass through the springs, so anything left in a
    // line would come round and break the exact match.
    for (size_t n = 0; n < left.size(); ++n)
        ASSERT_EQ (springReverbTick (*used, left[n], right[n]), springReverbTick (*fresh, left[n], right[n]))
            << "sample " << n;
}

TEST (SpringReverb, BlockEqualsTicks)
{
    auto ticked = preparedTank (44100.0, moduleSettings (4.0f, 33.0f, 0.4f, 0.6f));
    auto blocked = preparedTank (44100.0, moduleSettings (4.0f, 33.0f, 0.4f, 0.6f));
    const auto left = seededNoise (16384, 10), right = seededNoise (16384, 11), cv = seededNoise (16384, 12);
    std::vector<float> dispersion (cv.size()), damping (cv.size());
    for (size_t n = 0; n < cv.size(); ++n)
    {
        // Steps every 512 samples, so that the glide starts again and again.
        dispersion[n] = 0.6f + cv[(n / 512) * 512];
        // With noise between -0.5 and 0.5, dispersion can reach 1.1 and damping -0.2, so the
        // limits on both come into play as well.
        damping[n] = 0.3f - cv[(n / 512) * 512];
    }
    std::vector<float> outL (left.size()), outR (left.size());

    // Neither 512 nor 16384 is a multiple of 96. Control steps therefore also fall inside a block,
    // and the last block has only 64 samples.
    const int block = 96;
    for (int start = 0; start < (int) left.size(); start += block)
    {
        const int count = std::min (block, (int) left.size() - start);
        const bool withCv = start >= 4096;
        if (start == 96 * 20)
        {
            springReverbExcite (*ticked, 2, 0.7f);
            springReverbExcite (*blocked, 2, 0.7f);
        }
        for (int n = start; n < start + count; ++n)
        {
            // The controls are set before the tick of the same sample; the block call has to keep
            // this order to match.
            if (withCv)
                springReverbSetDispersionDamping (*ticked, dispersion[(size_t) n], damping[(size_t) n]);
            const float inL = start >= 8192 ? 0.0f : left[(size_t) n],
                        inR = start >= 8192 ? 0.0f : right[(size_t) n];
            const auto out = springReverbTick (*ticked, inL, inR);
            outL[(size_t) n] = out.left;
            outR[(size_t) n] = out.right;
        }
        std::vector<float> inL (left.begin() + start, left.begin() + start + count);
        std::vector<float> inR (right.begin() + start, right.begin() + start + count);
        if (start >= 8192)
            std::fill (inL.begin(), inL.end(), 0.0f), std::fill (inR.begin(), inR.end(), 0.0f);
        std::vector<float> blockL (count), blockR (count);
        // Null pointers stand for controls that are not connected: the block then leaves
        // dispersion and damping alone, just as the ticked tank gets no call to set them. Controls
        // begin with the block at 4128, and the input falls silent with the one at 8256.
        springReverbProcessBlock (
            *blocked, inL.data(), inR.data(), withCv ? dispersion.data() + start : nullptr,
            withCv ? damping.data() + start : nullptr, blockL.data(), blockR.data(), count);
        for (int n = 0; n < count; ++n)
        {
            ASSERT_EQ (blockL[(size_t) n], outL[(size_t) (start + n)]) << "sample " << start + n;
            ASSERT_EQ (blockR[(size_t) n], outR[(size_t) (start + n)]) << "sample " << start + n;
        }
    }
}

TEST (SpringReverb, NonFiniteAndLoudInputIsLimited)
{
    auto limited = preparedTank (48000.0);
    auto reference = preparedTank (48000.0);
    const float inputs[][2] = { { notANumber, 0.0f },
                                { 0.0f, std::numeric_limits<float>::infinity() },
                                { 100.0f, -100.0f } };
    // Infinity counts as 0 like NaN and is not cut to the limit of 32, which applies to finite
    // values only. The reference tank gets these replaced values, so both tanks should go through
    // the same states.
    const float expected[][2] = { { 0.0f, 0.0f }, { 0.0f, 0.0f }, { 32.0f, -32.0f } };
    for (size_t i = 0; i < std::size (inputs); ++i)
    {
        const auto out = springReverbTick (*limited, inputs[i][0], inputs[i][1]);
        EXPECT_EQ (out, springReverbTick (*reference, expected[i][0], expected[i][1]));
        EXPECT_TRUE (std::isfinite (out.left) && std::isfinite (out.right));
    }
}

TEST (SpringReverb, ReverbTimeFollowsTheLength)
{
    // The measured decay of an impulse's tail against the design's decay time.
    struct Case
    {
        const char* what;
        float length, damping;
        double designSeconds;
    };
    const Case cases[] = {
        { "the reference spring", 28.0f, 0.25f, 1.117 * 2.8446970 },
        { "a short damped spring", 14.0f, 0.8f, 0.4415469 },
    };
    const double rate = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto state = preparedTank (rate, moduleSettings (3.0f, c.length, c.damping));
        // One and a half decay times leave room for a fall of about 90 dB, more than the 60 dB
        // that define the reverb time.
        std::vector<double> energy ((size_t) (1.5 * c.designSeconds * rate));
        for (size_t n = 0; n < energy.size(); ++n)
        {
            const auto out = springReverbTick (*state, n == 0 ? 1.0f : 0.0f, n == 0 ? 1.0f : 0.0f);
            energy[n] = (double) out.left * out.left + (double) out.right * out.right;
        }
        const double measured = test::reverbTimeSeconds (energy, rate);
        // Dividing by the design time makes the tolerance 20 percent for either length. It is wide
        // because the low and high sections decay at different speeds, so a single measured time
        // cannot match the design exactly.
        EXPECT_NEAR (measured / c.designSeconds, 1.0, 0.2);
    }
}

TEST (SpringReverb, TickingNeverAllocates)
{
    auto state = preparedTank (96000.0, moduleSettings (6.0f));
    const auto input = seededNoise (8192, 13);
    // The counter starts after the tank and the noise exist, so it sees only what happens while
    // the tank runs: new settings, a click, a reset, control changes on each sample and the ticks
    // themselves.
    test::AllocationCounter allocations;
    for (size_t n = 0; n < input.size(); ++n)
    {
        if (n == 1000)
            springReverbSetParameters (*state, moduleSettings (2.5f, 12.0f));
        if (n == 2000)
            springReverbExcite (*state, 1, 0.4f);
        if (n == 5000)
            springReverbResetSprings (*state);
        springReverbSetDispersionDamping (*state, 0.5f + 0.3f * input[n], 0.4f);
        // Every third sample is the same on both sides and the others are inverted, so frames that
        // agree and frames that differ alternate.
        springReverbTick (*state, input[n], n % 3 == 0 ? input[n] : -input[n]);
    }
    EXPECT_EQ (allocations.count(), (size_t) 0);
}
