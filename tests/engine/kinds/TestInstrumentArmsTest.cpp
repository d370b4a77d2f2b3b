/*
 * Checks test instrument modules (generators, analyzers, filters, a lock-in, a scope and a
 * visualizer) by measuring what they put out and what they show. InstrumentRig holds one
 * instrument with its values; NoiseRig adds a noise source for frequency responses, and ScopeRig
 * adds control over which faces are visible. Audio is measured by spectrum, RMS or exact samples,
 * and displays are read from the module's display scalars or from the exchange that the harness
 * attaches before start(). Many checks need a settling run first, so the number of samples
 * rendered before a reading is part of the test.
 */
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "engine/support/ArmRig.h"
#include "engine/support/SignalChecks.h"

#include <complex>
#include <tuple>

namespace nodewharf
{
namespace
{
using test::ArmRig;

/** Module values to set: (value index, value). */
using Values = std::vector<std::pair<int, float>>;

/** A rig with one instrument of kind `k` and `values` set. */
struct InstrumentRig : ArmRig
{
    // The id of the instrument under test; modules added later only feed it.
    int32_t module = 0;

    InstrumentRig (Kind k, const Values& values)
    {
        module = patch.add (k);
        // Values not listed keep their defaults, so an empty list tests the instrument as it is
        // first added.
        for (const auto& [index, value] : values)
            patch.module (module).values[(size_t) index] = value;
    }

    /** A Signal Math module that outputs `level` times an LFO sine at `hz`, into input `port`. */
    int32_t feedTone (int port, float hz, float level = 1.0f)
    {
        const auto lfo = addLfo (hz);
        const auto scale = patch.add (kind::signalMath);
        // B stays open, so the constant scales the LFO as it is, without the attenuator.
        patch.module (scale).values[signalMathModule::constant] = level;
        patch.connect (lfo, lfoModule::mix, scale, signalMathModule::a);
        patch.connect (scale, signalMathModule::out, module, port);
        // The id is returned so that a caller can cable the same tone into a second input, as the
        // lock-in test does for REF.
        return scale;
    }

    const std::array<float, 8>& scalars() const { return state (module).render.displayScalars; }

    const DisplaySlot& slot (EngineDisplayExchange& exchange) const
    {
        return exchange.slots[entry (module).slot];
    }
};

/** Output `port` of a generator after 50 ms of settling, over 2^14 samples. */
std::vector<float> settledOutput (InstrumentRig& rig, int port)
{
    rig.run (2400);
    // The length matches the order of 14 that the frequency test gives to spectralPeak().
    return rig.output (rig.module, port, 1 << 14);
}

TEST (TestInstrumentArms, TheGeneratorsPlayTheirDialledFrequencyAndLevel)
{
    // The RMS of a sine is its peak over the square root of 2; the peak here is 0.5, the default
    // level.
    constexpr float sineRms = 0.5f / 1.41421356f;
    struct GeneratorCase
    {
        const char* what;
        Kind kind;
        Values values;
        double hz;
        double rms;
    };
    using namespace trioAg203Module;
    namespace sr = bk1024Module;
    // The attenuator positions go down in steps of 10 dB, so position 3 scales the level by
    // 10^(-30/20) = 0.0316. A square's RMS equals its peak, hence 0.5 with no division by the
    // square root of 2. One range step doubles the frequency: 261.6256 becomes 523.2512.
    const GeneratorCase cases[] = {
        { "trio at its default dial: C4", kind::trioAg203, {}, 261.6256, sineRms },
        { "trio an octave up", kind::trioAg203, { { range, 1.0f } }, 523.2512, sineRms },
        { "trio dial and amplitude",
          kind::trioAg203,
          { { dial, 1000.0f }, { amplitude, 0.8f } },
          1000.0,
          0.8 / 1.41421356 },
        { "trio square: its fundamental, the square's level",
          kind::trioAg203,
          { { dial, 1000.0f }, { wave, 1.0f } },
          1000.0,
          0.5 },
        { "trio attenuator -10 dB",
          kind::trioAg203,
          { { attenuator, 1.0f } },
          261.6256,
          sineRms * 0.316227766 },
        { "trio attenuator -30 dB",
          kind::trioAg203,
          { { attenuator, 3.0f } },
          261.6256,
          sineRms * 0.031622777 },
        { "trio attenuator -50 dB",
          kind::trioAg203,
          { { attenuator, 5.0f } },
          261.6256,
          sineRms * 0.003162278 },
        { "sine-random sine at its default 440 Hz", kind::bk1024, {}, 440.0, sineRms },
        { "sine-random with the increment added",
          kind::bk1024,
          { { sr::increment, 25.0f } },
          465.0,
          sineRms },
        { "sine-random attenuator -20 dB", kind::bk1024, { { sr::attenuator, 2.0f } }, 440.0, sineRms * 0.1 },
        { "sine-random attenuator -40 dB",
          kind::bk1024,
          { { sr::attenuator, 4.0f } },
          440.0,
          sineRms * 0.01 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        InstrumentRig rig (c.kind, c.values);
        rig.start();
        const auto played = settledOutput (rig, 0);
        // The tolerance of 0.2 % is about 0.5 Hz at C4, finer than the 2.9 Hz between the bins of
        // 16384 samples at 48 kHz, so the peak has to be located between bins.
        EXPECT_NEAR (test::spectralPeak (played, rig.rate, 14).hz, c.hz, c.hz * 2e-3);
        // Relative to the expected level, so the row at -50 dB is held as tightly as the loud
        // ones.
        EXPECT_NEAR (test::rms (played), c.rms, c.rms * 0.02);
    }
}

TEST (TestInstrumentArms, TheGeneratorsShowTheirFrequencies)
{
    // Range 2 is two octaves up. The readout follows the played frequency, four times the dial's.
    InstrumentRig trio (kind::trioAg203, { { trioAg203Module::range, 2.0f } });
    auto& exchange = trio.harness.withExchange();
    trio.start();
    trio.harness.render (trio.engine, 960);
    EXPECT_NEAR (trio.scalars()[trioAg203Module::frequencyReadout], 4.0f * 261.6256f, 0.01f);
    EXPECT_NEAR (trio.slot (exchange).displayValues[trioAg203Module::dialShown].load(), 261.6256f, 0.01f)
        << "the dial without the octave";

    InstrumentRig sine (kind::bk1024, { { bk1024Module::frequency, 1000.0f } });
    auto& shown = sine.harness.withExchange();
    sine.start();
    // A full second, so that the RMS readout has time to settle near 0.354.
    sine.harness.render (sine.engine, 48000);
    EXPECT_NEAR (sine.scalars()[bk1024Module::frequencyReadout], 1000.0f, 0.01f);
    EXPECT_NEAR (sine.scalars()[bk1024Module::envelopeReadout], 0.5f / 1.41421356f, 0.01f)
        << "the RMS of OUT";
    EXPECT_NEAR (sine.slot (shown).displayValues[bk1024Module::frequencyShown].load(), 1000.0f, 0.01f);
}

TEST (TestInstrumentArms, TheSineRandomServoLeavesWideNoiseAlone)
{
    // A loud output 20 dB over a -48 dB reference at the fastest speed: the sine is turned down, wide
    // noise never.
    namespace sr = bk1024Module;
    // Bandwidth 0 is the plain sine and 5 the wide noise; the flag says whether the level control
    // may act.
    for (const auto& [bandwidth, compressed] : { std::pair { 0.0f, true }, { 5.0f, false } })
    {
        SCOPED_TRACE (bandwidth);
        InstrumentRig rig (kind::bk1024,
                           { { sr::bandwidth, bandwidth }, { sr::reference, -48.0f }, { sr::speed, 6.0f } });
        rig.start();
        rig.run (9600);
        // The reduction is read as a positive number of dB. The sine must be well on its way after
        // 0.2 s, while for wide noise the value has to be exactly 0, not merely small.
        const auto reduction = rig.scalars()[sr::gainReductionReadout];
        if (compressed)
            EXPECT_GT (reduction, 10.0f);
        else
            EXPECT_EQ (reduction, 0.0f);
    }
}

TEST (TestInstrumentArms, EveryNoiseModuleAndVoiceDrawsItsOwnNoise)
{
    // Two modules of one kind, and two voices of one module where it has them, must not repeat
    // each other's noise. A shared random sequence would give equal samples here.
    for (const Kind k : { kind::bk1405, kind::bk1024 })
    {
        SCOPED_TRACE (k);
        ArmRig rig;
        rig.patch.patch.voices = 2;
        const auto a = rig.patch.add (k);
        const auto b = rig.patch.add (k);
        // This kind plays a sine by default, which would be the same in both modules, so it is
        // switched to wide noise first.
        if (k == kind::bk1024)
            for (const auto id : { a, b })
                rig.patch.module (id).values[bk1024Module::bandwidth] = 5.0f;
        rig.start();
        rig.run (64);
        EXPECT_NE (rig.value (a), rig.value (b));
        // Only a module that runs once per voice has a second voice to read.
        if (rig.entry (a).voiceCount > 1)
        {
            EXPECT_NE (rig.value (a, 0, 0), rig.value (a, 0, 1));
        }
    }
}

/** The level per Hz of `signal` in half-octave bands around 125 Hz .. 8 kHz, in dB, from averaged
    periodograms of 4096 samples. */
std::vector<double> bandDensitiesDb (const std::vector<float>& signal)
{
    constexpr int order = 12;
    constexpr size_t size = 1u << order;
    juce::dsp::FFT fft (order);
    std::vector<double> power (size / 2, 0.0);
    // The JUCE transform works in place and needs twice the transform size.
    std::vector<float> data (2 * size);
    for (size_t start = 0; start + size <= signal.size(); start += size)
    {
        // Clears what the last transform left behind, above all in the upper half, which the loop
        // below does not write.
        std::fill (data.begin(), data.end(), 0.0f);
        // A Hann window, which keeps strong low frequencies from leaking into the higher bands and
        // flattening the measured slope.
        for (size_t n = 0; n < size; ++n)
            data[n] =
                signal[start + n] * (float) (0.5 - 0.5 * std::cos (2.0 * M_PI * (double) n / (double) size));
        fft.performFrequencyOnlyForwardTransform (data.data());
        // Adds up squared magnitudes. They are not scaled by the window or by the number of
        // stretches, so the dB values carry a constant offset and only differences between equally
        // long signals mean something.
        for (size_t k = 0; k < size / 2; ++k)
            power[k] += (double) data[k] * data[k];
    }
    std::vector<double> densities;
    // Seven bands, each an octave above the last, which is the spacing slopePerOctave() assumes.
    for (double centre = 125.0; centre <= 8000.0; centre *= 2.0)
    {
        // The band edges lie a quarter octave to each side, rounded inwards to whole bins. At 125
        // Hz they are 105.1 and 148.7 Hz, or 8.97 and 12.68 in bins, which leaves bins 9 to 12.
        // The 48000 ties this function to signals at that rate.
        const auto from = (size_t) std::ceil (centre * std::pow (2.0, -0.25) * size / 48000.0);
        const auto to = (size_t) std::floor (centre * std::pow (2.0, 0.25) * size / 48000.0);
        double sum = 0.0;
        for (auto k = from; k <= to; ++k)
            sum += power[k];
        // Dividing by the number of bins gives a density. A plain sum would grow with the width of
        // the band and make pink noise look flat and white noise rising.
        densities.push_back (10.0 * std::log10 (sum / (double) (to - from + 1)));
    }
    return densities;
}

/** The least-squares slope of `densities` (one per octave), in dB per octave. */
double slopePerOctave (const std::vector<double>& densities)
{
    // The x values are the band numbers 0 to n - 1, so their mean is (n - 1) / 2, which is 3 for
    // seven bands. At least two bands are needed, since a single one leaves den at 0.
    const double n = (double) densities.size(), meanX = (n - 1.0) / 2.0;
    double meanY = 0.0;
    for (const auto d : densities)
        meanY += d / n;
    double num = 0.0, den = 0.0;
    for (size_t i = 0; i < densities.size(); ++i)
    {
        num += ((double) i - meanX) * (densities[i] - meanY);
        den += ((double) i - meanX) * ((double) i - meanX);
    }
    return num / den;
}

TEST (TestInstrumentArms, TheNoiseGeneratorsModesRenderTheirSlopes)
{
    namespace ng = bk1405Module;
    struct ModeCase
    {
        const char* what;
        float mode;
        double slope;
        /** The level of the 125 Hz band relative to the pink mode's. */
        double levelDb;
    };
    // The rows must keep this order as far as pink comes before pink -10 dB, because the second is
    // measured against the level stored by the first.
    const ModeCase cases[] = {
        { "white", 0.0f, 0.0, -6.0 }, // not compared: white lies below pink at low frequencies
        { "pink", 2.0f, -3.0, 0.0 },
        { "pink -10 dB", 3.0f, -3.0, -10.0 },
        { "EXT pinked: white noise in", 4.0f, -3.0, 0.0 },
    };
    double pinkLevel = 0.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        InstrumentRig rig (kind::bk1405, { { ng::mode, c.mode } });
        const auto noise = rig.patch.add (kind::noise);
        // Cabled in all rows, although only the EXT row is meant to play it; the generator's own
        // modes must keep their slopes with a signal at EXT.
        rig.patch.connect (noise, noiseModule::out, rig.module, ng::external);
        rig.start();
        rig.run (2400);
        // 2^17 samples give 32 stretches to average, which steadies the random spectrum enough for
        // a tolerance of 0.4 dB per octave.
        const auto densities = bandDensitiesDb (rig.output (rig.module, ng::out, 1 << 17));
        EXPECT_NEAR (slopePerOctave (densities), c.slope, 0.4);
        // An exact comparison is fine, since c.mode is a literal from the table and was never
        // calculated with.
        if (c.mode == 2.0f)
            pinkLevel = densities[0];
        // levelDb is checked in this row only.
        if (c.mode == 3.0f)
        {
            EXPECT_NEAR (densities[0] - pinkLevel, c.levelDb, 1.0);
        }
    }

    InstrumentRig white (kind::bk1405, { { ng::mode, 0.0f }, { ng::level, 0.5f } });
    white.start();
    const auto played = settledOutput (white, ng::out);
    // An RMS of 0.18 at full level gives 0.09 at level 0.5, within 5 %.
    EXPECT_NEAR (test::rms (played), 0.18 * 0.5, 0.18 * 0.5 * 0.05) << "white noise of 0.18 at the level";
}

/** An instrument fed on its first input by the noise module, and what it makes of it. */
struct NoiseRig : InstrumentRig
{
    int32_t noise = 0;

    // The base class adds the instrument first, so its id is there to cable to. More cables may be
    // added before responseDb() is called.
    NoiseRig (Kind k, const Values& values)
        : InstrumentRig (k, values)
    {
        noise = patch.add (kind::noise);
        patch.connect (noise, noiseModule::out, module, 0);
    }

    /** The gain from the noise to output `port` at each of `hz`, in dB: the cross spectrum over the noise's
        spectrum, over four Hann-windowed stretches of 16384 samples after 0.1 s of settling. */
    std::vector<double> responseDb (int port, const std::vector<double>& hz)
    {
        // Starts the rig itself, so a caller builds the patch and goes straight to this function.
        start();
        run (4800);
        constexpr int length = 1 << 14;
        std::vector<std::complex<double>> cross (hz.size());
        std::vector<double> power (hz.size(), 0.0);
        std::vector<float> in (length), out (length);
        for (int stretch = 0; stretch < 4; ++stretch)
        {
            for (int n = 0; n < length; ++n)
            {
                step();
                // Both sides are taken after the same step(), so they belong to the same sample
                // and their spectra can be compared.
                in[(size_t) n] = value (noise);
                out[(size_t) n] = value (module, port);
            }
            for (size_t f = 0; f < hz.size(); ++f)
            {
                // The spectrum at one frequency, summed directly instead of by a transform, so hz
                // need not fall on a bin of the 16384 samples.
                std::complex<double> x, y;
                for (int n = 0; n < length; ++n)
                {
                    const double w = 0.5 - 0.5 * std::cos (2.0 * M_PI * n / length);
                    // A rotating factor whose length is the Hann window, so one product both
                    // windows the sample and turns it.
                    const auto turn = std::polar (w, -2.0 * M_PI * hz[f] * n / rate);
                    x += (double) in[(size_t) n] * turn;
                    y += (double) out[(size_t) n] * turn;
                }
                // Over the stretches, whatever in the output is unrelated to the noise tends to
                // cancel here, while the part the instrument passed on adds up. Dividing by the
                // noise's power then leaves the gain.
                cross[f] += y * std::conj (x);
                power[f] += std::norm (x);
            }
        }
        std::vector<double> db;
        // The 1e-30 keeps the logarithm finite when the gain is exactly 0, giving -600 dB.
        for (size_t f = 0; f < hz.size(); ++f)
            db.push_back (20.0 * std::log10 (std::abs (cross[f]) / power[f] + 1e-30));
        return db;
    }
};

// Pass bands are held to a narrow tolerance and stop bands to an upper limit. The stop points of
// the low, high and band pass rows lie two octaves beyond a cutoff, for example 4 kHz for 1 kHz or
// 50 Hz for 200 Hz. The 632 Hz of the band rows is the geometric middle of 200 Hz and 2 kHz. The
// noise enters the first input only, so reading the right output in the band pass row shows that L
// also feeds an unpatched R.
TEST (TestInstrumentArms, TheAnalyzerAndFilterRenderTheirResponsesOnNoise)
{
    namespace an = bk2107Module;
    namespace kh = krohnHite3550Module;
    struct ResponseCase
    {
        const char* what;
        Kind kind;
        Values values;
        int port;
        /** Frequency, expected dB and tolerance; a tolerance of 0 asks for at most the expected dB. */
        std::vector<std::tuple<double, double, double>> points;
    };
    const ResponseCase cases[] = {
        { "analyzer 20 dB: an octave off 20 dB down",
          kind::bk2107,
          { { an::selectivity, 0.0f } },
          an::out,
          { { 1000.0, 0.0, 0.5 }, { 2000.0, -20.0, 0.5 }, { 500.0, -20.0, 0.5 } } },
        { "analyzer Max. 45 dB",
          kind::bk2107,
          { { an::selectivity, 5.0f } },
          an::out,
          { { 1000.0, 0.0, 0.5 }, { 2000.0, -45.0, 1.0 } } },
        { "analyzer Rejection",
          kind::bk2107,
          { { an::function, 1.0f } },
          an::out,
          { { 1000.0, -35.0, 0.0 }, { 100.0, 0.0, 0.1 }, { 10000.0, 0.0, 0.1 } } },
        { "filter low pass at 1 kHz",
          kind::krohnHite3550,
          { { kh::function, 0.0f }, { kh::lowpass, 1000.0f } },
          kh::leftOut,
          { { 100.0, 0.0, 0.1 }, { 4000.0, -45.0, 0.0 } } },
        { "filter high pass at 1 kHz",
          kind::krohnHite3550,
          { { kh::function, 1.0f }, { kh::highpass, 1000.0f } },
          kh::leftOut,
          { { 8000.0, 0.0, 0.1 }, { 250.0, -45.0, 0.0 } } },
        { "filter band pass 200 Hz to 2 kHz, R repeating L",
          kind::krohnHite3550,
          {},
          kh::rightOut,
          { { 632.0, 0.0, 0.2 }, { 50.0, -45.0, 0.0 }, { 8000.0, -45.0, 0.0 } } },
        { "filter band reject, high pass above low pass",
          kind::krohnHite3550,
          { { kh::function, 3.0f }, { kh::highpass, 2000.0f }, { kh::lowpass, 200.0f } },
          kh::leftOut,
          { { 632.0, -30.0, 0.0 }, { 50.0, 0.0, 0.1 }, { 8000.0, 0.0, 0.1 } } },
        { "wave analyzer at its 440 Hz, 100 Hz wide",
          kind::hp3581a,
          {},
          hp3581aModule::band,
          { { 440.0, 0.0, 1.0 }, { 1000.0, -50.0, 0.0 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        NoiseRig rig (c.kind, c.values);
        std::vector<double> hz;
        // Keeps the order of the points, so db[i] below belongs to c.points[i].
        for (const auto& point : c.points)
            hz.push_back (std::get<0> (point));
        const auto db = rig.responseDb (c.port, hz);
        for (size_t i = 0; i < hz.size(); ++i)
        {
            SCOPED_TRACE (hz[i]);
            const auto [f, expected, tolerance] = c.points[i];
            // A stop band may be deeper than stated, so it gets a limit and not a target.
            if (tolerance == 0.0)
                EXPECT_LE (db[i], expected);
            else
                EXPECT_NEAR (db[i], expected, tolerance);
        }
    }
}

TEST (TestInstrumentArms, TheFilterRightChannelRunsOnceRWasPatched)
{
    namespace kh = krohnHite3550Module;
    InstrumentRig rig (kind::krohnHite3550, {});
    rig.feedTone (kh::left, 600.0f);
    rig.start();
    rig.run (2400);
    // Exactly equal, because the right output repeats the left while R has no cable.
    EXPECT_EQ (rig.value (rig.module, kh::rightOut), rig.value (rig.module, kh::leftOut))
        << "one filter for both";

    const auto silence = rig.addConstant (0.0f);
    // This has to stay the last cable connected: further down, pop_back() removes whichever cable
    // is last in the list.
    rig.patch.connect (silence, signalMathModule::out, rig.module, kh::right);
    rig.apply();
    // 0.2 s for the right filter to fade to silence, while L goes on with its 600 Hz.
    rig.run (9600);
    EXPECT_LT (std::abs (rig.value (rig.module, kh::rightOut)), 1e-4f) << "the right filter hears its own R";

    // Unpatched again, the right filter goes on from its own quiet state, now fed with L.
    rig.patch.patch.cables.pop_back();
    rig.apply();
    rig.step();
    // Read after a single sample: the two filters now get the same input but hold different
    // states, so their outputs must still differ. A return to one shared filter would make them
    // equal at once.
    EXPECT_GT (std::abs (rig.value (rig.module, kh::rightOut) - rig.value (rig.module, kh::leftOut)), 0.0f);
    rig.run (24000);
    // After half a second of the same input the two states have met, apart from a small rest.
    EXPECT_NEAR (rig.value (rig.module, kh::rightOut), rig.value (rig.module, kh::leftOut), 1e-3f);
    // The filter stays in stereo once R has been patched, even with the cable gone, which is what
    // lets the outputs meet gradually.
    EXPECT_TRUE (rig.state (rig.module).testEquipment.filter3550->stereo);
}

TEST (TestInstrumentArms, TheInstrumentsShowTheirReadouts)
{
    namespace an = bk2107Module;
    namespace kh = krohnHite3550Module;
    namespace wa = hp3581aModule;
    {
        InstrumentRig rig (kind::bk2107, { { an::frequency, 500.0f } });
        // The tone sits on the tuned frequency, so the analyzer passes it whole and the meter
        // shows 0.5 over the square root of 2, about 0.354.
        rig.feedTone (an::input, 500.0f, 0.5f);
        auto& exchange = rig.harness.withExchange();
        rig.start();
        // 100 blocks of 240 samples are half a second, time for the meter to settle.
        for (int b = 0; b < 100; ++b)
            rig.harness.render (rig.engine, 240);
        EXPECT_NEAR (rig.scalars()[an::frequencyReadout], 500.0f, 0.01f);
        EXPECT_NEAR (rig.scalars()[an::meterReadout], 0.5f / 1.41421356f, 0.05f) << "the tone's RMS, tuned";
        EXPECT_NEAR (rig.slot (exchange).displayValues[an::frequencyShown].load(), 500.0f, 0.01f);
    }
    {
        InstrumentRig rig (kind::krohnHite3550, { { kh::highpass, 300.0f }, { kh::lowpass, 3000.0f } });
        auto& exchange = rig.harness.withExchange();
        rig.start();
        rig.harness.render (rig.engine, 4800);
        EXPECT_NEAR (rig.scalars()[kh::highpassReadout], 300.0f, 0.01f);
        EXPECT_NEAR (rig.scalars()[kh::lowpassReadout], 3000.0f, 0.01f);
        EXPECT_NEAR (rig.slot (exchange).displayValues[kh::highpassShown].load(), 300.0f, 0.01f);
        EXPECT_NEAR (rig.slot (exchange).displayValues[kh::lowpassShown].load(), 3000.0f, 0.01f);
    }
    // The wave analyzer's lamps: sweeping in Repeat, its position moving; still in Off.
    for (const auto& [sweepMode, sweeping] : { std::pair { 0.0f, false }, { 1.0f, true } })
    {
        SCOPED_TRACE (sweepMode);
        InstrumentRig rig (kind::hp3581a, { { wa::sweepMode, sweepMode } });
        auto& exchange = rig.harness.withExchange();
        rig.start();
        rig.harness.render (rig.engine, 4800);
        // The position after the first 0.1 s, to be compared with the one after the next 0.1 s.
        const auto position = rig.scalars()[wa::sweepPositionReadout];
        rig.harness.render (rig.engine, 4800);
        EXPECT_EQ (rig.scalars()[wa::sweepingReadout], sweeping ? 1.0f : 0.0f);
        // Both sides are truth values: the position has to grow exactly when the row sweeps. The
        // sweep must not start over within these 0.2 s, since its position would then be smaller.
        EXPECT_EQ (rig.scalars()[wa::sweepPositionReadout] > position, sweeping);
        // Equal to the last bit, because the lamp's readout and the shown value must come from the
        // same frequency.
        EXPECT_EQ (rig.scalars()[wa::frequencyReadout],
                   rig.slot (exchange).displayValues[wa::frequencyShown].load());
        if (! sweeping)
        {
            EXPECT_NEAR (rig.scalars()[wa::frequencyReadout], 440.0f, 0.01f);
        }
    }
}

TEST (TestInstrumentArms, TheLockInDcFollowsALockedInputsAmplitudeAndPhase)
{
    // A 440 Hz tone into IN and REF: the reference locks onto it and DC measures the tone.
    namespace li = par124aModule;
    struct LockCase
    {
        float level;
        float phase;
    };
    // Row 0 is the baseline. Row 1 doubles the level, row 2 turns the phase by half a cycle, and
    // the checks after the loop refer to the rows by these positions.
    const LockCase cases[] = { { 0.1f, 0.0f }, { 0.2f, 0.0f }, { 0.1f, 180.0f } };
    std::vector<double> dc;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        InstrumentRig rig (kind::par124a, { { li::phase, c.phase }, { li::time, 0.01f } });
        const auto tone = rig.feedTone (li::input, 440.0f, c.level);
        // The same scaled tone goes to both inputs, so the reference has no phase offset of its
        // own.
        rig.patch.connect (tone, signalMathModule::out, rig.module, li::reference);
        rig.start();
        // 88 cycles of 440 Hz, for the reference to lock and DC to settle.
        rig.run (9600);
        EXPECT_EQ (rig.scalars()[li::lockedReadout], 1.0f);
        EXPECT_EQ (rig.scalars()[li::overloadReadout], 0.0f);
        // 4800 samples hold exactly 44 cycles of the tone, so the ripple left on DC cancels in the
        // mean.
        const auto detected = rig.output (rig.module, li::dc, 4800);
        double mean = 0.0;
        for (const auto v : detected)
            mean += v / (double) detected.size();
        dc.push_back (mean);
        // Nothing may be rendered between output() and this line, because the readout is compared
        // with the very last sample.
        EXPECT_EQ (rig.scalars()[li::dcReadout], detected.back());
    }
    EXPECT_GT (dc[0], 0.01) << "in phase: positive";
    EXPECT_NEAR (dc[1] / dc[0], 2.0, 0.1) << "twice the tone, twice the DC";
    // Turning the detector by 180 degrees keeps the size and flips the sign.
    EXPECT_NEAR (dc[2], -dc[0], std::abs (dc[0]) * 0.05) << "the detector turned half a cycle";
}

TEST (TestInstrumentArms, ABypassedInstrumentFollowsItsRuleAndHasNoKernel)
{
    // Inputs are constants: 0.3 into the first input, -0.7 into a second where the row names one.
    struct BypassCase
    {
        const char* what;
        Kind kind;
        Values values;
        // The input that gets -0.7, or -1 to leave it open.
        int secondInput;
        /** (output, value) */
        std::vector<std::pair<int, float>> outputs;
    };
    namespace kh = krohnHite3550Module;
    namespace ng = bk1405Module;
    namespace wa = hp3581aModule;
    namespace li = par124aModule;
    // What a bypass does depends on the kind: processors pass their input on, generators fall
    // silent, and outputs other than the main one go to 0. The noise generator does both, as its
    // mode decides: its own pink noise turns to silence, but the two EXT modes hand EXT through.
    const BypassCase cases[] = {
        { "trio generator: silent", kind::trioAg203, {}, -1, { { 0, 0.0f } } },
        { "analyzer 2107: IN passes", kind::bk2107, {}, -1, { { 0, 0.3f } } },
        { "filter 3550: L and R pass",
          kind::krohnHite3550,
          {},
          kh::right,
          { { kh::leftOut, 0.3f }, { kh::rightOut, -0.7f } } },
        { "filter 3550: L feeds an unpatched R",
          kind::krohnHite3550,
          {},
          -1,
          { { kh::leftOut, 0.3f }, { kh::rightOut, 0.3f } } },
        { "scope: Y to THRU", kind::vintageScope, {}, -1, { { 0, 0.3f } } },
        { "noise generator, pink: silent",
          kind::bk1405,
          { { ng::mode, 2.0f } },
          -1,
          { { ng::out, 0.0f }, { ng::generator, 0.0f }, { ng::gainReduction, 0.0f } } },
        { "noise generator, EXT pinked: EXT passes",
          kind::bk1405,
          { { ng::mode, 4.0f } },
          -1,
          { { ng::out, 0.3f }, { ng::generator, 0.0f }, { ng::gainReduction, 0.0f } } },
        { "noise generator, EXT plain: EXT passes",
          kind::bk1405,
          { { ng::mode, 5.0f } },
          -1,
          { { ng::out, 0.3f }, { ng::generator, 0.0f } } },
        { "sine-random: silent", kind::bk1024, {}, -1, { { 0, 0.0f }, { 1, 0.0f } } },
        { "wave analyzer: IN to BAND, the rest 0",
          kind::hp3581a,
          {},
          -1,
          { { wa::band, 0.3f },
            { wa::track, 0.0f },
            { wa::envelope, 0.0f },
            { wa::sweep, 0.0f },
            { wa::cycle, 0.0f },
            { wa::relayOut, 0.0f } } },
        { "lock-in: IN to MON, the rest 0",
          kind::par124a,
          {},
          -1,
          { { li::monitor, 0.3f }, { li::mix, 0.0f }, { li::dc, 0.0f }, { li::referenceOut, 0.0f } } },
        { "visualizer: captures nothing", kind::visualizer, {}, -1, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        InstrumentRig rig (c.kind, c.values);
        // Set before start(), so the module has never run in its normal state and no kernel can be
        // left over from that.
        rig.patch.module (rig.module).bypassed = true;
        rig.patch.connect (rig.addConstant (0.3f), signalMathModule::out, rig.module, 0);
        if (c.secondInput >= 0)
            rig.patch.connect (rig.addConstant (-0.7f), signalMathModule::out, rig.module, c.secondInput);
        auto& exchange = rig.harness.withExchange();
        rig.start();
        rig.harness.render (rig.engine, 512);
        // Compared exactly, since a bypass has to hand the sample on without touching it.
        for (const auto& [output, expected] : c.outputs)
            EXPECT_EQ (rig.value (rig.module, output), expected) << "output " << output;
        const auto& kernels = rig.state (rig.module).testEquipment;
        // The bypassed modules must not have built their processing state at all.
        EXPECT_FALSE (kernels.trio || kernels.analyzer || kernels.filter3550 || kernels.scope
                      || kernels.noise1405 || kernels.sineRandom || kernels.waveAnalyzer || kernels.lockIn);
        // The visualizer is the exception: its capture object is there, so the test instead checks
        // that nothing was stored or published.
        if (c.kind == kind::visualizer)
        {
            EXPECT_EQ (kernels.visualizer->position, 0);
            EXPECT_EQ (exchange.scopeInputs[rig.entry (rig.module).slot][0].publishedCount.load(), 0);
            EXPECT_EQ (rig.slot (exchange).traces[127].load(), 0.0f);
        }
    }
}

/** A scope fed on Y by `y` (a 100 Hz sine unless a row says otherwise), with the exchange of its rig. */
struct ScopeRig : InstrumentRig
{
    // Refers to the exchange of the base class's harness, which exists by the time this member is
    // set.
    EngineDisplayExchange& exchange;

    ScopeRig()
        : InstrumentRig (kind::vintageScope, {})
        , exchange (harness.withExchange())
    {
    }

    /** Hides every module's face but those in `shown`. */
    void show (std::initializer_list<int32_t> shown)
    {
        exchange.editorOpen.store (true);
        // Starts all zero, so an empty list names no module and every face counts as hidden. The
        // list may not be longer than slotCount.
        std::array<VisibleModule, EngineDisplayExchange::slotCount> visible {};
        size_t n = 0;
        for (const auto id : shown)
            visible[n++] = { id, 0x3FF, 0 };
        exchange.writeVisibleModules (visible);
    }
};

// A cycle of 100 Hz lasts 10 ms, or 480 samples, and fills ten divisions of 1 ms. The 12 blocks
// give 3072 samples, more than six cycles, enough to wait for the trigger, capture one sweep and
// publish it.
TEST (TestInstrumentArms, TheScopePublishesOneCycleOfA100HzSineAtOneMillisecondPerDivision)
{
    ScopeRig rig;
    rig.patch.connect (rig.addLfo (100.0f), lfoModule::mix, rig.module, vintageScopeModule::y);
    rig.start();
    for (int b = 0; b < 12; ++b)
        rig.harness.render (rig.engine, 256);
    const auto& slot = rig.slot (rig.exchange);
    ASSERT_EQ (slot.scopeValid.load(), 1);
    constexpr int points = VintageScopeState::tracePoints;
    // From the rising zero crossing: the peak a quarter of the way, the trough three quarters.
    const std::pair<int, float> expected[] = {
        { 0, 0.0f }, { 64, 1.0f }, { 128, 0.0f }, { 191, -1.0f }, { 255, 0.0f }
    };
    // The trace of X comes first in the array and that of Y follows, hence the offset by points.
    for (const auto& [point, y] : expected)
        EXPECT_NEAR (slot.traces[points + point].load(), y, 0.05f) << "point " << point;
    for (int point = 0; point < points; ++point)
        ASSERT_EQ (slot.traces[point].load(), 0.0f) << "X unpatched";
}

TEST (TestInstrumentArms, TheScopePassesYToThroughExactlyAndCapturesOnlyWhileShown)
{
    // Y takes MIDI In's note pair: THRU carries both values and the pair.
    struct ThroughCase
    {
        const char* what;
        bool shown;
        bool bypassed;
    };
    const ThroughCase cases[] = {
        { "shown", true, false },
        { "hidden", false, false },
        { "shown, bypassed", true, true },
        { "hidden, bypassed", false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScopeRig rig;
        rig.patch.module (rig.module).bypassed = c.bypassed;
        const auto midi = rig.patch.add (kind::midi);
        rig.patch.connect (midi, midiInModule::note, rig.module, vintageScopeModule::y);
        // An empty list hides the scope while the editor still counts as open.
        rig.show (c.shown ? std::initializer_list<int32_t> { rig.module }
                          : std::initializer_list<int32_t> {});
        rig.start();
        const test::TimedMidi note = { { 0, juce::MidiMessage::noteOn (1, 64, 0.8f) } };
        // Called only to render 4800 samples with the note in them; the samples returned are not
        // needed.
        rig.output (rig.module, vintageScopeModule::through, 4800, note);
        // readInputCableSample() takes a module that is not const, while entry() returns a const
        // one. The cast allows reading the cable the way the engine does.
        auto& scope = const_cast<RuntimeModule&> (rig.entry (rig.module));
        const auto y =
            readInputCableSample (scope, *rig.engine.getCurrentGraph(), 0, vintageScopeModule::y, 0.0f);
        // The pair must really arrive at Y; with a single value the comparison of the second
        // channels would say nothing about THRU.
        ASSERT_TRUE (y.stereo);
        EXPECT_EQ (scope.outputValue[vintageScopeModule::through], y.left);
        EXPECT_EQ (scope.outputSecond[vintageScopeModule::through], y.right);
        EXPECT_TRUE ((scope.pairedOutputs & 1u) != 0);
        const auto* kernel = scope.processingState->testEquipment.scope.get();
        // Hiding the scope does not take its kernel away, bypassing it does.
        EXPECT_EQ (kernel != nullptr, ! c.bypassed);
        if (kernel != nullptr)
        {
            // Any one of these signs means that the scope has begun to wait, to draw or to hold a
            // trace; a hidden scope must show none of them.
            EXPECT_EQ (kernel->waitCount > 0.0 || kernel->capturing || kernel->hasTrace, c.shown)
                << "it works only while shown";
        }
    }
}

TEST (TestInstrumentArms, TheVisualizerCapturesOnItsPeriod)
{
    namespace vz = visualizerModule;
    struct PeriodCase
    {
        float span;
        float mode;
        // In samples and not rounded: 20 ms are 960 samples, and over 95 points that is one
        // capture every 10.105 samples.
        double period;
    };
    // 48 kHz: 20 ms over 95 points, or over 127; the shortest span at most one sample apart.
    const PeriodCase cases[] = { { 20.0f, 0.0f, 960.0 / 95.0 },
                                 { 20.0f, 1.0f, 960.0 / 127.0 },
                                 { 3.0f, 1.0f, 144.0 / 127.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.period);
        InstrumentRig rig (kind::visualizer, { { vz::span, c.span }, { vz::mode, c.mode } });
        rig.harness.withExchange();
        rig.start();
        // Chosen well away from a whole number of captures: the three rows come to 1000.47,
        // 1337.47 and 8916.46 periods. Small rounding errors in the running position therefore
        // cannot change the count.
        constexpr int samples = 10110;
        rig.harness.render (rig.engine, samples);
        const auto& capture = *rig.state (rig.module).testEquipment.visualizer;
        EXPECT_DOUBLE_EQ (capture.period, c.period);
        const auto captures = (int) std::floor (samples / c.period);
        // The position is an index into the ring and wraps, so the number of captures is reduced
        // by the ring's length.
        EXPECT_EQ (capture.position, captures % VisualizerCapture::ringLength);
    }
}

TEST (TestInstrumentArms, TheVisualizerRingsFillWhileItsDisplayIsRequested)
{
    namespace vz = visualizerModule;
    struct ShowCase
    {
        const char* what;
        int32_t visibleParts;
        // Hold is 1 in the last row, which asks for the same parts as the first but must leave the
        // rings as they are.
        float hold;
        bool fills;
    };
    // Visible parts: body (1) with inputs A (4) and B (8).
    const ShowCase cases[] = {
        { "shown with A and B", 1 | 4 | 8, 0.0f, true },
        { "hidden", 0, 0.0f, false },
        { "held", 1 | 4 | 8, 1.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        InstrumentRig rig (kind::visualizer, { { vz::hold, c.hold } });
        rig.patch.connect (rig.addConstant (0.5f), signalMathModule::out, rig.module, vz::channelInput (0));
        rig.patch.connect (rig.addLfo (50.0f), lfoModule::mix, rig.module, vz::channelInput (1));
        auto& exchange = rig.harness.withExchange();
        // All rows count the editor as open, so only the parts and Hold decide whether the rings
        // fill.
        exchange.editorOpen.store (true);
        std::array<VisibleModule, EngineDisplayExchange::slotCount> visible {};
        visible[0] = { rig.module, c.visibleParts, 0 };
        exchange.writeVisibleModules (visible);
        rig.start();
        // 2000 samples in blocks of 250, so the rings also have to continue across block borders.
        for (int b = 0; b < 8; ++b)
            rig.harness.render (rig.engine, 250);

        const auto slotIndex = rig.entry (rig.module).slot;
        const auto& rings = exchange.scopeInputs[slotIndex];
        const auto& slot = exchange.slots[slotIndex];
        constexpr auto length = VisualizerCapture::ringLength;
        if (! c.fills)
        {
            EXPECT_EQ (rings[0].publishedCount.load(), 0);
            EXPECT_EQ (rig.state (rig.module).testEquipment.visualizer->position, 0);
            // Without a fill there is no ring content to compare.
            continue;
        }
        EXPECT_EQ (rings[0].publishedCount.load(), 2000);
        // 2000 published samples end at index 1999.
        EXPECT_EQ (rings[0].samples[1999].load(), 0.5f);
        EXPECT_EQ (rings[1].publishedCount.load(), 2000);
        EXPECT_EQ (rings[2].publishedCount.load(), 0) << "C is not shown";
        EXPECT_EQ (slot.scopeValid.load(), 1);
        float spread = 0.0f;
        for (int i = 0; i < length; ++i)
        {
            // Every place of the ring must hold the constant, so the 2000 samples have to fill it
            // completely.
            ASSERT_EQ (slot.traces[i].load(), 0.5f) << "capture ring A";
            // The rings of the channels follow one another, length values each: A at 0, B at
            // length, C at twice the length. For B the largest deviation from 0 is kept, since the
            // phase of its 50 Hz sine in the ring is not fixed here.
            spread = std::max (spread, std::abs (slot.traces[length + i].load()));
            ASSERT_EQ (slot.traces[2 * length + i].load(), 0.0f) << "C has no cable";
        }
        EXPECT_GT (spread, 0.5f) << "ring B holds the sine";
    }
}
} // namespace
} // namespace nodewharf
