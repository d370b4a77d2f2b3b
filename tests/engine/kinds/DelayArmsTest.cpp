/*
 * Measures the tap echo and the BBD echo by their response to a single-sample impulse, and checks
 * what the tap echo does once its resources are released. The impulse rig plays a constant of 1
 * for one sample and then edits the patch to 0, so what comes out later is the effect's own
 * echoes. Helpers then add up samples near an expected time, over the whole output, or by
 * frequency, and the tests compare these sums with computed levels.
 */
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "dsp/ClockRatios.h"
#include "engine/support/EffectRig.h"

#include <optional>

namespace nodewharf
{
namespace
{
using test::EffectRig;

constexpr double rate = 48000.0;

/** An effect of kind `k` fed, at L, by a one-sample impulse of 1 at its first sample. */
struct ImpulseRig : EffectRig
{
    int32_t impulse = 0;

    explicit ImpulseRig (Kind k)
        : EffectRig (k, 0.0f)
    {
        // The rig's own source runs at 0 Hz and is silent, so this constant is the sole signal.
        impulse = addConstant (1.0f);
        patch.connect (impulse, signalMathModule::out, effect, 0);
    }

    /** Outputs L and R over `samples` samples, the impulse on the first. */
    std::pair<std::vector<float>, std::vector<float>> play (int samples)
    {
        start();
        std::vector<float> left, right;
        for (int i = 0; i < samples; ++i)
        {
            step();
            left.push_back (value (effect, 0));
            right.push_back (value (effect, 1));
            // The edit comes after the first step, so the effect hears exactly one sample of 1.
            // Made before it, there would be no impulse at all.
            if (i == 0)
            {
                patch.module (impulse).values[signalMathModule::constant] = 0.0f;
                apply();
            }
        }
        return { left, right };
    }
};

/** The sum of `x` over the 40 samples from `at` on (the tone low-pass smears an echo over a few). */
double echoAt (const std::vector<float>& x, double at)
{
    // An echo expected at 4800 is summed over samples 4798 to 4839, so one that lands slightly
    // early still counts. A low-pass that passes steady signals unchanged spreads an impulse but
    // keeps its sum, so the sum is the echo's level. The range must lie within `x`.
    double sum = 0.0;
    for (int i = (int) at - 2; i < (int) at + 40; ++i)
        sum += x[(size_t) i];
    return sum;
}

// Adds absolute values, so that stray echoes of opposite sign cannot cancel out and go unnoticed.
double magnitude (const std::vector<float>& x)
{
    double sum = 0.0;
    for (const auto v : x)
        sum += std::abs (v);
    return sum;
}

TEST (DelayArms, TheTapEchoRendersAnImpulseAtItsTapTimesAndLevels)
{
    struct Echo
    {
        double seconds, left, right;
    };
    struct TapCase
    {
        const char* what;
        // Counted from 0: tap t sounds at the time plus t quarters of it, so index 3 gives 0.1 + 3
        // * 0.025 = 0.175 s. With TIME doubling the time to 0.2 s the quarter doubles too, giving
        // 0.35 s.
        std::vector<int> taps;
        // -6.0206 dB is a factor of 0.5, which multiplies each tap's share.
        float levelDb;
        bool pingPong;
        std::vector<Echo> echoes;
        /** A steady value at TIME, or none. */
        std::optional<float> timeCv = std::nullopt;
    };
    // Taps a quarter of the 0.1 s time apart from the time on; the active taps share the level equally in
    // power and, in ping-pong, alternate sides.
    const double half = 1.0 / std::sqrt (2.0), third = 1.0 / std::sqrt (3.0);
    const TapCase cases[] = {
        { "taps 1 and 4 in ping-pong", { 0, 3 }, 0.0f, true, { { 0.1, half, 0.0 }, { 0.175, 0.0, half } } },
        { "taps 1, 4 and 9 at -6 dB",
          { 0, 3, 8 },
          -6.0206f,
          true,
          { { 0.1, 0.5 * third, 0.0 }, { 0.175, 0.0, 0.5 * third }, { 0.3, 0.5 * third, 0.0 } } },
        { "stereo routing: an input on both sides echoes on both",
          { 0, 1 },
          0.0f,
          false,
          { { 0.1, half, half }, { 0.125, half, half } } },
        { "TIME at +0.5 doubles the time, each sample",
          { 0, 3 },
          0.0f,
          true,
          { { 0.2, half, 0.0 }, { 0.35, 0.0, half } },
          0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ImpulseRig rig (kind::tapEcho);
        using namespace tapEchoModule;
        rig.param (Param::time) = 0.1f;
        // No tail and a full mix leave one echo for each tap and no direct signal; either would
        // add to the total checked at the end.
        rig.param (tail) = 0.0f;
        rig.param (tone) = 1.0f;
        rig.param (mix) = 1.0f;
        rig.param (routing) = c.pingPong ? 1.0f : 0.0f;
        rig.param (level) = c.levelDb;
        // Switches every tap off first, so that taps which are on by default add no echoes.
        for (int t = 0; t < tapCount; ++t)
            rig.param (tapParam (t)) = 0.0f;
        for (const auto t : c.taps)
            rig.param (tapParam (t)) = 1.0f;
        if (c.timeCv.has_value())
            rig.patch.connect (rig.addConstant (*c.timeCv), signalMathModule::out, rig.effect, timeCv);
        // 0.4 s reaches past the latest echo in the table, at 0.35 s, with room for the 40 samples
        // summed after it.
        const auto [left, right] = rig.play ((int) (0.4 * rate));
        double expected = 0.0;
        for (const auto& e : c.echoes)
        {
            EXPECT_NEAR (echoAt (left, e.seconds * rate), e.left, 0.01) << e.seconds;
            EXPECT_NEAR (echoAt (right, e.seconds * rate), e.right, 0.01) << e.seconds;
            expected += e.left + e.right;
        }
        EXPECT_NEAR (magnitude (left) + magnitude (right), expected, 0.02) << "and nothing else";
    }
}

TEST (DelayArms, ReleasedTapEchoesPassTheirInputUntilTheNextPrepare)
{
    EffectRig rig (kind::tapEcho, 300.0f);
    rig.param (tapEchoModule::level) = 0.0f;
    rig.start();
    rig.run (24000); // past the first echo at 0.375 s
    rig.engine.releaseResources();
    for (int i = 0; i < 480; ++i)
    {
        rig.step();
        // Exact equality: while released, the effect passes its input through sample by sample,
        // with no gain or mix applied.
        ASSERT_EQ (rig.value (rig.effect, 0), rig.value (rig.source));
    }
    // The patch keeps this edit, but applying it does not bring the echo back; that takes the
    // start() below.
    rig.patch.module (rig.effect).values[tapEchoModule::tail] = 0.9f;
    rig.apply();
    rig.run (24000);
    EXPECT_EQ (rig.value (rig.effect, 0), rig.value (rig.source))
        << "an edit while released prepares nothing";

    rig.start();
    rig.run (24000);
    EXPECT_NE (rig.value (rig.effect, 0), rig.value (rig.source)) << "a prepare brings the echo back";
}

/** The share of an echo's energy above 2 kHz, from its spectrum around `at` seconds. */
double brightness (const std::vector<float>& x, double at)
{
    // The window begins 10 ms before the echo and lasts 4096 samples, about 85 ms. Around 0.15 s
    // it ends near 0.225 s, before the repeat at 0.30 s, so the two measurements do not overlap.
    // `x` must reach that far.
    const auto from = (size_t) (at * rate) - 480;
    std::vector<float> window (x.begin() + (long) from, x.begin() + (long) from + 4096);
    double high = 0.0, all = 0.0;
    for (double hz = 100.0; hz < 8000.0; hz += 100.0)
    {
        const auto a = test::amplitudeAt (window, window.size(), hz, rate);
        all += a * a;
        high += hz > 2000.0 ? a * a : 0.0;
    }
    // A silent window gives 0 / 0, which is not a number and makes the comparison in the test
    // fail.
    return high / all;
}

TEST (DelayArms, TheBbdEchoRepeatsAndDarkens)
{
    ImpulseRig rig (kind::bbdEcho);
    using namespace bbdEchoModule;
    // Milliseconds here, unlike the tap echo's seconds: the repeats come at 0.15 s and 0.30 s.
    rig.param (Param::time) = 150.0f;
    rig.param (Param::feedback) = 0.7f;
    rig.param (Param::tone) = 0.8f;
    rig.param (Param::mix) = 1.0f;
    // No modulation, so the repeats stay at fixed times and inside the 20 ms either side that are
    // summed.
    rig.param (Param::modDepth) = 0.0f;
    const auto out = rig.play ((int) (0.5 * rate)).first;
    const auto energyNear = [&] (double seconds)
    {
        double sum = 0.0;
        for (auto i = (size_t) ((seconds - 0.02) * rate); i < (size_t) ((seconds + 0.02) * rate); ++i)
            sum += (double) out[i] * out[i];
        return sum;
    };
    EXPECT_LT (energyNear (0.07), 1e-3 * energyNear (0.15)) << "nothing before the first repeat";
    EXPECT_GT (energyNear (0.30), 0.05 * energyNear (0.15)) << "the feedback repeats it";
    EXPECT_LT (energyNear (0.30), energyNear (0.15)) << "each repeat quieter";
    EXPECT_LT (brightness (out, 0.30), 0.8 * brightness (out, 0.15)) << "and darker";
}
} // namespace
} // namespace nodewharf
