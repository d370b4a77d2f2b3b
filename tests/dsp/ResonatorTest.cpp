/*
 * Tests the resonator, which rings an input through a bank of delay-line modes or through springs,
 * depending on the material. Some tests call resonatorConfigureModes alone and compare its delays,
 * gains and feedback with formulas written out here. Others drive a prepared ResonatorState one
 * sample at a time and watch the output together with the state's material change, fade, envelopes
 * and skipping flag. Everything persists in that state between calls, so tests that compare two
 * runs use separate instances with the same history. The last test holds the block form against
 * the ticks.
 */
#include "dsp/Resonator.h"

#include "engine/support/SignalChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double pi = 3.14159265358979323846;

// Fields not set here keep the defaults of ResonatorParameters, which the test of broken settings
// relies on.
ResonatorParameters parametersFor (int material, float mix = 0.55f)
{
    ResonatorParameters p;
    p.material = material;
    p.mix = mix;
    return p;
}

/** A prepared resonator on the heap (its state holds large tables). */
struct Resonator
{
    explicit Resonator (double rate)
        : state (std::make_unique<ResonatorState>())
    {
        resonatorPrepare (*state, rate);
    }

    /** Runs `left` (and `right`, or left again) through ticks; returns the left output. */
    std::vector<float> run (const std::vector<float>& left, const ResonatorParameters& p,
                            std::vector<float>* rightOut = nullptr)
    {
        std::vector<float> out (left.size());
        juce::AudioBuffer<float> buffer (2, 1);
        for (size_t n = 0; n < left.size(); ++n)
        {
            buffer.setSample (0, 0, left[n]);
            // Both channels get the same samples; rightOut collects just the right output and is
            // appended to, not cleared. The state is kept between calls, so input may be split
            // over several runs, down to one sample each.
            buffer.setSample (1, 0, left[n]);
            resonatorTick (*state, buffer, p);
            out[n] = buffer.getSample (0, 0);
            if (rightOut != nullptr)
                rightOut->push_back (buffer.getSample (1, 0));
        }
        return out;
    }

    std::unique_ptr<ResonatorState> state;
};

std::vector<float> impulse (size_t total, float height = 0.2f)
{
    std::vector<float> x (total, 0.0f);
    x[0] = height;
    return x;
}

std::vector<float> noise (size_t total, uint32_t seed = 7u)
{
    std::vector<float> x (total);
    for (auto& v : x)
    {
        // A xorshift generator: the same seed gives the same noise on every platform. The seed
        // must not be 0, since 0 maps to itself and the result would be constant.
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // The top 24 bits fit a float exactly. Scaled by 2^-23 they span 0 to just under 2, so the
        // result lies from -0.3 up to just below 0.3; a value of 0x800000 gives 0.
        v = 0.3f * ((float) (seed >> 8) * 0x1.0p-23f - 1.0f);
    }
    return x;
}
} // namespace

TEST (Resonator, DensitySetsTheModeCountAndTheTopModeFadesIn)
{
    struct Case
    {
        float density;
        float fractional;
        int count;
        float topWeight;
    };
    // The fractional count is 3 + 9 x density and the active count is that rounded up. The top
    // mode's weight is the smoothstep of the fraction: 8.22 gives 3 x 0.22^2 - 2 x 0.22^3 =
    // 0.1239. A whole number leaves the top mode at full weight.
    const Case cases[] = {
        { 0.0f, 3.0f, 3, 1.0f },
        { 0.5f, 7.5f, 8, 0.5f },
        { 1.0f, 12.0f, 12, 1.0f },
        { 0.58f, 8.22f, 9, 0.1239f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.density);
        ResonatorModeConfiguration config;
        // The last argument is the line length in samples, 0.32 s plus 4: 0.32 x 48000 + 4 =
        // 15364.
        resonatorConfigureModes (config, resonatorMaterial::plate, 0.55f, c.density, 0.62f, 48000.0, 15364);
        EXPECT_NEAR (config.modesFractional, c.fractional, 1e-5);
        EXPECT_EQ (config.activeModes, c.count);
        EXPECT_NEAR (config.weight[(size_t) c.count - 1], c.topWeight, 2e-3);
        for (int k = 0; k + 1 < c.count; ++k)
            EXPECT_EQ (config.weight[(size_t) k], 1.0f);
    }
}

// Mode index 3 stands for the bank, as it is active at density 0.4: 9 x 0.4 + 3 = 6.6, so seven
// modes run.
TEST (Resonator, ModeDelaysAndFeedbackFollowTheMaterialTables)
{
    struct Case
    {
        int material;
        double rate;
        float size;
        double baseMs;
        double ratio3;
        double decaySeconds;
        double sizeDecay;
    };
    const Case cases[] = {
        { resonatorMaterial::pipes, 48000.0, 0.55f, 7.8, 2.5, 3.2, 0.62 },
        { resonatorMaterial::plate, 44100.0, 0.0f, 3.7, 1.731, 5.2, 0.62 },
        { resonatorMaterial::glass, 96000.0, 1.0f, 2.65, 1.931, 3.6, 0.6 },
        { resonatorMaterial::wood, 48000.0, 0.3f, 5.4, 1.587, 1.3, 0.38 },
        { resonatorMaterial::ceramic, 48000.0, 0.8f, 2.85, 2.187, 3.1, 0.5 },
    };
    const float density = 0.4f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "material " << c.material << " at " << c.rate);
        ResonatorModeConfiguration config;
        const int length = (int) std::lround (0.32 * c.rate) + 4;
        resonatorConfigureModes (config, c.material, c.size, density, 0.62f, c.rate, length);
        // For size 0.55 the factor is about 1.479. Pipes at 48 kHz then give 48 x 7.8 x 1.479 x
        // 2.5, about 1385 samples before detuning.
        const double sizeFactor = std::pow (c.size, 1.35) * 2.15 + 0.52;
        // Detuning moves the delay by at most 0.0065 x 0.4 = 0.26 percent. The tolerance of 0.01
        // percent is tight enough to notice it, and the material's number enters the sine, so
        // renumbering the materials changes the delays.
        const double detune = 1.0 + 0.0065 * density * std::sin (4.0 * 2.173 + c.material);
        const double delay = c.rate * 0.001 * c.baseMs * sizeFactor * c.ratio3 * detune;
        EXPECT_NEAR (config.delay[3], delay, 1e-4 * delay);
        const double seconds = (c.size * c.sizeDecay + 0.7) * c.decaySeconds * (0.22 * density + 0.88);
        // Logarithms are compared because feedback lies close to 1; a difference in the logarithm
        // is a relative error of the feedback. The mode falls to 0.001 after the given seconds.
        EXPECT_NEAR (std::log (config.feedback[3]), std::log (0.001) * delay / (seconds * c.rate), 1e-4);
        EXPECT_NEAR (config.inputGain, (0.14 * density + 0.34) / std::sqrt (9.0 * density + 3.0), 1e-6);
    }
}

TEST (Resonator, StoneFeedsItsUpperModesFromTheExcitationHistory)
{
    ResonatorModeConfiguration config;
    const float density = 1.0f;
    resonatorConfigureModes (config, resonatorMaterial::stone, 0.55f, density, 0.62f, 48000.0, 15364);
    // Entry 0 means no history tap. From mode 3 on, two modes share a tap and the last one, mode
    // 11, has tap 5 to itself.
    const int expectedTaps[] = { 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5 };
    for (size_t k = 0; k < 12; ++k)
    {
        EXPECT_EQ (config.stoneTap[k], expectedTaps[k]) << k;
        EXPECT_NEAR (config.coupling[k], 0.24 * density + 0.08, 1e-6);
    }
    // Tap 1 at density 1: 1.1 sin(2 x 1.731 + 4.13) + 0.9 + 4.4 + 4 + 0.64 ms.
    const double tap1Ms = 1.1 * std::sin (2.0 * 1.731 + 4.13) + 9.94;
    EXPECT_NEAR (config.stoneDelay[3], tap1Ms * 48.0, 1e-3 * tap1Ms * 48.0);
    // Tap numbers start at 1 but the tap arrays at 0, so tap 1 is entry 0 here and tap 5 is entry
    // 4 below. Tap 1 comes to about 11.0 ms, or 528 samples at 48 per millisecond.
    EXPECT_NEAR (config.stoneTapDelay[0], tap1Ms * 48.0, 1e-3 * tap1Ms * 48.0);
    // Tap 5's gain: smoothstep(1) x (1 - 0.3) x 0.4472136 x 0.28.
    EXPECT_NEAR (config.stoneTapGain[4], 0.7 * 0.4472136 * 0.28, 1e-6);
}

TEST (Resonator, MixZeroPassesTheInputAndTheWetBoostRisesAboveFortyPercent)
{
    Resonator dry (48000.0);
    const auto input = noise (4800);
    // Equality has to be exact: at mix 0 not even a rounding difference may reach the output.
    EXPECT_EQ (dry.run (input, parametersFor (resonatorMaterial::plate, 0.0f)), input);

    // The wet part after an impulse, divided by the wet gain, scales with the boost of 1 .. 3.
    const auto wetLevel = [] (float mix)
    {
        Resonator r (48000.0);
        const auto out = r.run (impulse (9600, 0.02f), parametersFor (resonatorMaterial::plate, mix));
        // Dividing by the wet gain sin(mix x pi / 2) leaves the boost as the one factor that
        // depends on mix.
        return test::rms (out, 1) / std::sin (mix * pi / 2.0);
    };
    struct Case
    {
        float mix;
        double boost;
    };
    const Case cases[] = { { 0.45f, 2.0 }, { 0.5f, 3.0 }, { 1.0f, 3.0 } };
    // At mix 0.3 the boost is still 1, so the ratio to this level is the boost itself. At mix 0.5
    // the undivided level would be 0.7071 x 3 / 0.4540 = 4.67 times as high.
    const double reference = wetLevel (0.3f);
    for (const auto& c : cases)
        EXPECT_NEAR (wetLevel (c.mix) / reference, c.boost, 0.02 * c.boost) << c.mix;
}

TEST (Resonator, ABrokenSettingCountsAsItsDefaultAndABrokenInputAsSilence)
{
    const auto input = noise (2400);
    Resonator reference (48000.0), broken (48000.0);
    auto p = parametersFor (resonatorMaterial::gong);
    const auto expected = reference.run (input, p);
    p.size = std::numeric_limits<float>::quiet_NaN();
    p.brightness = std::numeric_limits<float>::infinity();
    // NaN never equals itself, so this comparison would also fail if a broken setting let a NaN
    // into both outputs.
    EXPECT_EQ (broken.run (input, p), expected);

    // Two new instances are needed, since the ones above already carry 2400 samples of ringing.
    Resonator spoiledRun (48000.0), silencedRun (48000.0);
    auto spoiled = input, silenced = input;
    spoiled[100] = std::numeric_limits<float>::quiet_NaN();
    spoiled[101] = -std::numeric_limits<float>::infinity();
    silenced[100] = silenced[101] = 0.0f;
    EXPECT_EQ (spoiledRun.run (spoiled, parametersFor (resonatorMaterial::gong)),
               silencedRun.run (silenced, parametersFor (resonatorMaterial::gong)));
}

// The state's change field is 0 at rest, 1 while fading out and 2 while fading in. The new
// material becomes current only when the fade-out has ended, because the bank is cleared at that
// point and a switch at a higher level would be heard as a jump.
TEST (Resonator, AMaterialChangeFadesOutClearsAndFadesIn)
{
    const double rate = 48000.0;
    Resonator r (rate);
    r.run (noise (4800), parametersFor (resonatorMaterial::plate));
    ASSERT_EQ (r.state->currentMaterial, resonatorMaterial::plate);

    // Plate to Stone: 8 ms out, the bank cleared, 12 ms in.
    const auto stone = parametersFor (resonatorMaterial::stone);
    int samples = 0;
    // One sample per run lets the loop stop on the exact sample of the transition: 0.008 x 48000 =
    // 384. The limit of 2000 ends the loop if the transition fails to come.
    while (r.state->change != 2 && samples < 2000)
    {
        r.run ({ 0.0f }, stone);
        ++samples;
    }
    EXPECT_EQ (samples, (int) (0.008 * rate));
    EXPECT_EQ (r.state->currentMaterial, resonatorMaterial::stone);
    EXPECT_EQ (r.state->fade, 0.0f);
    samples = 0;
    while (r.state->change != 0 && samples < 2000)
    {
        r.run ({ 0.0f }, stone);
        ++samples;
    }
    EXPECT_NEAR (samples, (int) (0.012 * rate), 1);
    EXPECT_EQ (r.state->fade, 1.0f);

    // Back to Plate, then Stone again during the fade-out: a fade-in without a clear.
    r.run (noise (480), stone);
    // Three samples start a fade-out that needs 384, so the bank still holds the Stone sound when
    // the setting returns.
    r.run ({ 0.0f, 0.0f, 0.0f }, parametersFor (resonatorMaterial::plate));
    EXPECT_EQ (r.state->change, 1);
    const float faded = r.state->fade;
    r.run ({ 0.0f }, stone);
    EXPECT_EQ (r.state->change, 2);
    EXPECT_EQ (r.state->currentMaterial, resonatorMaterial::stone);
    // The fade turns round at the level it had reached. A restart from 0 would end up below this
    // value.
    EXPECT_GT (r.state->fade, faded);
    bool anyRinging = false;
    // One sample other than 0 in any line proves that the bank was kept; a clear would have left
    // zeros throughout.
    for (const auto& mode : r.state->modes)
        for (const float v : mode.line)
            anyRinging |= v != 0.0f;
    EXPECT_TRUE (anyRinging);
}

TEST (Resonator, TransientModeOpensOnAttacksAndClosesOnSteadyInput)
{
    // The gate is (fast - slow) / max(fast, 0.001) of the two followers. A steady level closes it; a steady
    // sine leaves it near a fifth open, since the fast follower rides the sine's peaks.
    const double rate = 48000.0;
    struct Case
    {
        const char* name;
        double hz;
        double lowest, highest;
    };
    const Case cases[] = { { "steady level", 0.0, 0.0, 1.0e-3 }, { "sine", 1000.0, 0.18, 0.24 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Resonator r (rate);
        auto p = parametersFor (resonatorMaterial::wood);
        p.transient = true;
        std::vector<float> input ((size_t) (2.0 * rate));
        for (size_t n = 0; n < input.size(); ++n)
            input[n] = c.hz == 0.0 ? 0.3f : 0.3f * (float) std::sin (2.0 * pi * c.hz * (double) n / rate);
        const auto gate = [&r]
        {
            // The followers are read from the state after the last run, so this is the gate at
            // that moment. A fast value of 0.3 and a slow one of 0.1 give 0.2 / 0.3 = 0.67; the
            // floor of 0.001 avoids dividing by 0 in silence.
            const auto& s = *r.state;
            return std::clamp ((s.fastEnvelope - s.slowEnvelope) / std::max (s.fastEnvelope, 0.001f), 0.0f,
                               1.0f);
        };
        // The first 48 samples are 1 ms, a full cycle of the 1 kHz sine. The fast follower has
        // risen by then and the slow one lags behind, which opens the gate.
        r.run ({ input.begin(), input.begin() + 48 }, p);
        EXPECT_GT (gate(), 0.5f);
        r.run ({ input.begin() + 48, input.end() }, p);
        EXPECT_GE (gate(), c.lowest);
        EXPECT_LE (gate(), c.highest);
    }
}

TEST (Resonator, HalfASecondOfSilenceIsSkippedWhileTheSwirlPhaseMoves)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        Resonator r (rate);
        auto p = parametersFor (resonatorMaterial::wood);
        p.swirl = true;
        r.run (impulse (4800), p);
        int silent = 0;
        // The count includes the time the wood takes to ring out, so it may exceed half a second
        // but not fall short of it. The 30 s limit ends the loop if skipping does not set in.
        while (! r.state->skipping && silent < (int) (30.0 * rate))
        {
            r.run ({ 0.0f }, p);
            ++silent;
        }
        ASSERT_TRUE (r.state->skipping);
        EXPECT_GE (silent, (int) std::lround (0.5 * rate));

        const double phase = r.state->swirlPhase;
        // A copy, so that the comparison below sees whether the tiny input was written into the
        // line.
        const auto modesBefore = r.state->modes[0].line;
        const std::vector<float> tiny (1000, 1.0e-8f);
        // An input of 1.0e-8 counts as silence: it passes unchanged and does not wake the bank.
        EXPECT_EQ (r.run (tiny, p), tiny);
        EXPECT_EQ (r.state->modes[0].line, modesBefore);
        // The oscillator runs at 0.18 Hz, so 1000 samples at 48 kHz add about 0.0236 radians. It
        // moves on during skipping so that the swirl resumes where it would have been; fmod covers
        // a wrap within the run.
        EXPECT_NEAR (r.state->swirlPhase, std::fmod (phase + 1000 * 2.0 * pi * 0.18 / rate, 2.0 * pi), 1e-9);

        // Sound wakes it at once.
        r.run ({ 0.5f }, p);
        EXPECT_FALSE (r.state->skipping);
    }
}

TEST (Resonator, AMonoBufferExcitesWithItsOneChannelAndWritesOnlyIt)
{
    const auto input = noise (2400);
    Resonator stereo (48000.0), mono (48000.0);
    const auto p = parametersFor (resonatorMaterial::membrane);
    const auto expected = stereo.run (input, p);
    juce::AudioBuffer<float> buffer (1, 1);
    for (size_t n = 0; n < input.size(); ++n)
    {
        buffer.setSample (0, 0, input[n]);
        resonatorTick (*mono.state, buffer, p);
        // The stereo run had equal channels, so mono matches it only if the single channel excites
        // the bank as strongly as the pair does.
        ASSERT_EQ (buffer.getSample (0, 0), expected[n]) << n;
    }
    juce::AudioBuffer<float> empty (0, 0);
    // A buffer without channels or samples must be accepted and left alone.
    resonatorTick (*mono.state, empty, p);

    // Before prepare the buffer is left alone.
    ResonatorState unprepared;
    buffer.setSample (0, 0, 0.25f);
    resonatorTick (unprepared, buffer, p);
    EXPECT_EQ (buffer.getSample (0, 0), 0.25f);
}

TEST (Resonator, SpringsBypassTheModeBankAndRing)
{
    Resonator r (48000.0);
    const auto out = r.run (impulse (24000, 0.5f), parametersFor (resonatorMaterial::springs, 1.0f));
    // Zeros in every line show that the springs take the input past the mode bank instead of
    // adding to it.
    for (const auto& mode : r.state->modes)
        for (const float v : mode.line)
            ASSERT_EQ (v, 0.0f);
    EXPECT_GT (test::rms (out, 4800), 1.0e-4);
    EXPECT_LT (test::peakOf (out), 0.7079458f * 1.01f);
}

TEST (Resonator, AnImpulseRingsAtTheBodysModes)
{
    // Pipes at density 0 ring three modes: 7.8 ms x size factor x 1, 1.5 and 2 (detuned); the spectrum's
    // peak lies on a harmonic of one of them.
    const double rate = 48000.0;
    Resonator r (rate);
    auto p = parametersFor (resonatorMaterial::pipes, 1.0f);
    p.density = 0.0f;
    // 65536 samples at 48 kHz put the spectrum's bins about 0.73 Hz apart.
    const auto out = r.run (impulse (1 << 16, 0.05f), p);
    const auto peak = test::spectralPeak (out, rate);
    bool onAHarmonic = false;
    for (int k = 0; k < 3; ++k)
    {
        // The delay is read back from the running configuration, so detuning is already included.
        // Frequency times period gives the harmonic's number, which must be close to a whole one.
        const double period = r.state->configuration.delay[(size_t) k] / rate;
        const double harmonic = peak.hz * period;
        onAHarmonic |= std::abs (harmonic - std::round (harmonic)) < 0.03 * std::max (1.0, harmonic);
    }
    EXPECT_TRUE (onAHarmonic) << peak.hz;
}

TEST (Resonator, SettingTheModuleInactiveFadesOutAndPassesTheInput)
{
    const double rate = 48000.0;
    Resonator r (rate);
    r.run (noise (4800), parametersFor (resonatorMaterial::glass));
    auto off = parametersFor (resonatorMaterial::glass);
    off.active = false;
    const auto input = noise (2000, 99u);
    const auto out = r.run (input, off);
    const int ramp = (int) std::floor (0.02 * rate);
    // Ten samples in, the fade is still under way and the output differs from the input.
    EXPECT_NE (out[10], input[10]);
    // The ramp is 0.02 x 48000 = 960 samples long; after it the input must come through bit for
    // bit.
    for (size_t n = (size_t) ramp + 1; n < out.size(); ++n)
        ASSERT_EQ (out[n], input[n]) << n;
}

TEST (Resonator, TheBlockFormEqualsTicksAndInvalidRatesCountAs44100)
{
    Resonator ticks (48000.0), block (48000.0);
    const auto input = noise (6000);
    std::vector<ResonatorParameters> settings;
    for (int material = 0; material < resonatorMaterial::count; ++material)
    {
        auto p = parametersFor (material);
        p.swirl = material % 2 == 1;
        p.transient = material == 3;
        p.density = 0.1f * (float) material;
        settings.push_back (p);
    }
    std::vector<float> left = input, right = input;
    for (auto& v : right)
        v *= -0.5f;
    std::vector<float> expectedL, expectedR;
    juce::AudioBuffer<float> buffer (2, 1);
    for (size_t n = 0; n < input.size(); ++n)
    {
        buffer.setSample (0, 0, left[n]);
        buffer.setSample (1, 0, right[n]);
        // The setting changes every 700 samples, which is less than the 960 samples of a full
        // fade-out and fade-in. A new material can therefore arrive in the middle of a change, and
        // both forms must handle that alike.
        resonatorTick (*ticks.state, buffer, settings[n / 700 % settings.size()]);
        expectedL.push_back (buffer.getSample (0, 0));
        expectedR.push_back (buffer.getSample (1, 0));
    }
    // The block form works in place and overwrites left and right, so the tick loop above has to
    // read them first. The last block is shorter: 6000 - 8 x 700 = 400 samples.
    for (size_t start = 0; start < input.size(); start += 700)
        resonatorProcessBlock (*block.state, left.data() + start, right.data() + start,
                               settings[start / 700 % settings.size()],
                               (int) std::min<size_t> (700, input.size() - start));
    EXPECT_EQ (left, expectedL);
    EXPECT_EQ (right, expectedR);

    for (const double rate : { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN() })
    {
        Resonator r (rate);
        EXPECT_EQ (r.state->sampleRate, 44100.0);
        // The length shows that the fallback rate also sized the lines: 0.32 x 44100 + 4 = 14116.
        EXPECT_EQ (r.state->modes[0].line.size(), (size_t) 14116);
    }
}
