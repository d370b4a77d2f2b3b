/*
 * Exercises filters, equalisers, the limiter, the imager and the cassette inside a running engine,
 * through patches rather than by calling their DSP directly. FilterRig and ToneRig feed a module
 * with an LFO at audio rate and turn its output into a gain in dB; other tests use a bare ArmRig
 * with constants, or read the display exchange. Modules are added and set before start(), while a
 * change to a running patch goes through apply(), which keeps the module's state. Tests that need
 * the exchange attach it before start().
 */
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "dsp/Limiter.h"
#include "engine/support/ArmRig.h"
#include "engine/support/SignalChecks.h"
#include "support/AllocationCounter.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace nodewharf
{
namespace
{
using test::ArmRig;

/** A filter at 48 kHz fed by a sine at `hz` (an LFO at audio rate) on L. */
struct FilterRig : ArmRig
{
    int32_t source = 0, filter = 0;

    // Only L is cabled, so the right channel follows the left until a test patches R. The mode is
    // a choice index stored as a float.
    FilterRig (float hz, float mode, float cutoff, float resonance = 0.0f)
    {
        source = addLfo (hz);
        filter = patch.add (kind::filter);
        using namespace multimodeFilterModule;
        auto& v = patch.module (filter).values;
        v[Param::cutoff] = cutoff;
        v[Param::resonance] = resonance;
        v[Param::mode] = mode;
        patch.connect (source, lfoModule::mix, filter, left);
    }

    /** Gain in dB of the filter's output `port` over the input, once the filter settled. */
    double gainDb (int port = multimodeFilterModule::leftOut)
    {
        std::vector<float> in, out;
        // Half of the 9600 samples, 0.1 s at 48 kHz, is left for the filter to settle. The
        // frequencies used here (100, 250, 1000, 2000 and 4000 Hz) fit whole periods into the
        // other half, so the RMS has no error from a cut period.
        for (int i = 0; i < 9600; ++i)
        {
            step();
            in.push_back (value (source));
            out.push_back (value (filter, port));
        }
        return 20.0 * std::log10 (test::rms (out, 4800) / test::rms (in, 4800));
    }
};

TEST (FilterArms, ResponsesPassAndStopWhereTheirModeSays)
{
    struct GainCase
    {
        const char* what;
        float mode, cutoff, hz;
        // The stop-band figures are slope times distance. From 500 to 4000 Hz is a factor of 8,
        // three octaves, so 12 dB per octave gives 36 dB; from 500 to 2000 Hz is two octaves, so
        // 24 dB per octave gives 48 dB. The real curve only approaches these lines, hence the
        // wider tolerance of 2 dB.
        double expectDb, toleranceDb;
    };
    // Mode choices: 0 low-pass 12, 1 band-pass 12, 2 high-pass 12, 3 low-pass 24.
    const GainCase cases[] = {
        { "low-pass passes what lies below", 0.0f, 2000.0f, 100.0f, 0.0, 0.2 },
        { "low-pass 12 dB: three octaves above, about 36 dB down", 0.0f, 500.0f, 4000.0f, -36.0, 2.0 },
        { "low-pass 24 dB: two octaves above, about 48 dB down", 3.0f, 500.0f, 2000.0f, -48.0, 2.0 },
        { "high-pass: three octaves below, about 36 dB down", 2.0f, 2000.0f, 250.0f, -36.0, 2.0 },
        { "high-pass passes what lies above", 2.0f, 200.0f, 4000.0f, 0.0, 0.2 },
        { "band-pass is unity at its centre", 1.0f, 1000.0f, 1000.0f, 0.0, 0.3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FilterRig rig (c.hz, c.mode, c.cutoff);
        rig.start();
        EXPECT_NEAR (rig.gainDb(), c.expectDb, c.toleranceDb);
    }
}

TEST (FilterArms, CutoffModulationIsHeldWithinItsRange)
{
    struct CutoffCase
    {
        const char* what;
        double rate;
        float cutoff, freqCv;
        float expectedHz;
    };
    const CutoffCase cases[] = {
        { "FREQ moves four octaves per unit", 48000.0, 1000.0f, 0.25f, 2000.0f },
        { "FREQ +5 is held at 20 kHz", 48000.0, 2400.0f, 5.0f, 20000.0f },
        { "or at 0.45 of a lower rate", 32000.0, 2400.0f, 5.0f, 14400.0f },
        { "never below 20 Hz", 48000.0, 100.0f, -1.0f, 20.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FilterRig rig (100.0f, 0.0f, c.cutoff);
        // The rate has to be in place before start(), as the limit under test depends on it.
        rig.rate = c.rate;
        rig.patch.connect (rig.addConstant (c.freqCv), signalMathModule::out, rig.filter,
                           multimodeFilterModule::freq);
        auto& exchange = rig.harness.withExchange();
        rig.start();
        rig.harness.render (rig.engine, 16);
        const auto& slot = exchange.slots[rig.entry (rig.filter).slot];
        // The tolerance scales with the expected value: 0.2 Hz at 20 kHz, but 0.0002 Hz at the 20
        // Hz limit.
        EXPECT_NEAR (slot.displayValues[multimodeFilterModule::cutoffShown].load(), c.expectedHz,
                     c.expectedHz * 1e-5f);
    }
}

// The knob at 0.5 and a CV of 0.8 add up to 1.3, so a reading of exactly 1 needs both the sum and
// the clamp. The knob alone would show 0.5, and a CV that replaced it would show 0.8.
TEST (FilterArms, ResonanceCvAddsToTheKnob)
{
    FilterRig rig (100.0f, 0.0f, 1000.0f, 0.5f);
    rig.patch.connect (rig.addConstant (0.8f), signalMathModule::out, rig.filter, multimodeFilterModule::res);
    auto& exchange = rig.harness.withExchange();
    rig.start();
    rig.harness.render (rig.engine, 16);
    const auto& slot = exchange.slots[rig.entry (rig.filter).slot];
    EXPECT_EQ (slot.displayValues[multimodeFilterModule::resonanceShown].load(), 1.0f) << "held at 1";
}

TEST (FilterArms, TheRightChannelFollowsLeftUntilRIsPatched)
{
    FilterRig rig (440.0f, 0.0f, 1000.0f);
    rig.start();
    rig.run (200);
    using namespace multimodeFilterModule;
    EXPECT_EQ (rig.value (rig.filter, rightOut), rig.value (rig.filter, leftOut)) << "L feeds an unpatched R";

    // Patched with silence, the right channel rings out from the left channel's state and then falls quiet.
    rig.patch.connect (rig.addConstant (0.0f), signalMathModule::out, rig.filter, right);
    // Takes the new cable into the running engine. A second start() would not serve here, because
    // the right channel has to inherit the state that the left one has built up.
    rig.apply();
    const auto leftSide = rig.output (rig.filter, leftOut, 4800);
    // Collecting output steps the rig, so these samples follow the 4800 taken for the left side.
    // The last one therefore lies 9600 samples after R was patched, 0.2 s for the inherited state
    // to die away.
    const auto rightSide = rig.output (rig.filter, rightOut, 4800);
    EXPECT_GT (test::rms (leftSide), 0.3);
    EXPECT_LT (std::abs (rightSide.back()), 1e-4f);
}

TEST (FilterArms, BypassPassesBothChannels)
{
    ArmRig rig;
    const auto filter = rig.patch.add (kind::filter);
    rig.patch.module (filter).bypassed = true;
    // The two constants differ in size and sign, so swapped, summed or copied channels can't
    // match.
    rig.patch.connect (rig.addConstant (0.3f), signalMathModule::out, filter, multimodeFilterModule::left);
    rig.patch.connect (rig.addConstant (-0.7f), signalMathModule::out, filter, multimodeFilterModule::right);
    rig.start();
    rig.run (2);
    EXPECT_EQ (rig.value (filter, multimodeFilterModule::leftOut), 0.3f);
    EXPECT_EQ (rig.value (filter, multimodeFilterModule::rightOut), -0.7f);
}

TEST (FilterArms, TheScopeShowsTheFilteredSignal)
{
    FilterRig rig (440.0f, 0.0f, 1000.0f);
    auto& exchange = rig.harness.withExchange();
    rig.start();
    rig.harness.render (rig.engine, 64);
    const auto& ring = exchange.analysisRings[rig.entry (rig.filter).slot];
    // The ring starts empty and gets one sample for each one rendered, so after 64 the newest sits
    // at index 63 and belongs to the same moment as the module's current output.
    ASSERT_EQ (ring.publishedCount.load(), 64);
    EXPECT_EQ (ring.samples[63].load(), rig.value (rig.filter, multimodeFilterModule::leftOut))
        << "the mean of two equal channels";
}

/** Module values to set: (value index, value). */
using Values = std::vector<std::pair<int, float>>;

/** A module of kind `k` at 48 kHz with `values` set, fed on L by a sine at `hz` of amplitude `level` (an LFO
    at audio rate). */
struct ToneRig : ArmRig
{
    int32_t source = 0, module = 0;

    // Values are written by index on top of the module's defaults, so an empty list tests the kind
    // as it is first added. Input 0 is L for each kind used with this rig, and R stays open.
    ToneRig (Kind k, const Values& values, float hz, float level = 1.0f)
    {
        source = addLfo (hz);
        patch.module (source).values[lfoModule::depth] = level;
        module = patch.add (k);
        for (const auto& [index, value] : values)
            patch.module (module).values[(size_t) index] = value;
        patch.connect (source, lfoModule::mix, module, 0);
    }

    /** Gain in dB at the sine's frequency of output `port` over the input, measured on the last 16384 of
        `samples` samples. */
    double gainDb (float hz, int port = 0, int samples = 24576)
    {
        std::vector<float> in, out;
        for (int i = 0; i < samples; ++i)
        {
            step();
            in.push_back (value (source));
            out.push_back (value (module, port));
        }
        // `samples` must be at least 16384: `from` is unsigned and would wrap round below that.
        // The default of 24576 leaves 8192 samples, about 0.17 s at 48 kHz, for settling.
        const size_t count = 16384, from = in.size() - count;
        const std::vector<float> inTail (in.begin() + (long) from, in.end());
        const std::vector<float> outTail (out.begin() + (long) from, out.end());
        return 20.0
               * std::log10 (test::amplitudeAt (outTail, count, hz, rate)
                             / test::amplitudeAt (inTail, count, hz, rate));
    }
};

TEST (FilterArms, ResponsesAreTheOnesTheirSettingsGive)
{
    struct ResponseCase
    {
        const char* what;
        Kind kind;
        Values values;
        /** The gain at `hz`, over the gain at `relativeToHz` when that is not 0. */
        float hz, relativeToHz;
        // Applies to the difference of the two gains in dB when `relativeToHz` is set, otherwise
        // to the plain gain at `hz`.
        double expectDb, toleranceDb;
        int port = 0;
        /** The sine's amplitude: small enough for a resonance that saturates to stay linear. */
        float level = 1.0f;
        /** A constant into this input, none when negative. */
        int cvInput = -1;
        float cv = 0.0f;
    };
    // A four-pole low-pass loses 20 log10 ((1 + 8^2) / (1 + 4^2))^2 = 23.3 dB from two to three octaves
    // above its cutoff; a two-pole one half of that. The quad peak's lower left peak lies at its frequency
    // times 2^(-1.5 spread L). A comb with feedback g has teeth (1 + g) / (1 - g) above its gaps: 31.8 dB
    // at 0.95.
    const auto peak = (float) quadPeakBandFrequencies (QuadPeakSettings {}, 48000.0)[0];
    // The teeth lie at multiples of 200 Hz, so 300 Hz falls in the middle of a gap. With PITCH an
    // octave up the spacing is 400 Hz, and 200 Hz, a tooth before, becomes a gap. Full mix keeps
    // the dry signal from filling the gaps.
    const Values comb = { { combResonatorModule::frequency, 200.0f },
                          { combResonatorModule::feedback, 0.95f },
                          { combResonatorModule::damping, 18000.0f },
                          { combResonatorModule::mix, 1.0f } };
    using namespace ladderFilterModule;
    // clang-format off
    const ResponseCase cases[] = {
        { "ladder: passes below its cutoff", kind::ladderFilter, { { cutoff, 2000.0f }, { resonance, 0.0f }, { drive, 0.0f } }, 100.0f, 0.0f, 0.0, 1.0 },
        { "ladder: four poles above", kind::ladderFilter, { { cutoff, 500.0f }, { resonance, 0.0f }, { drive, 0.0f } }, 4000.0f, 2000.0f, -23.3, 1.0 },
        { "iron: two poles above", kind::ironFilter, { { ironFilterModule::cutoff, 500.0f }, { ironFilterModule::resonance, 0.0f }, { ironFilterModule::drive, 0.0f } }, 4000.0f, 2000.0f, -11.6, 1.0 },
        { "drops: four poles above", kind::wakeFilter, { { wakeFilterModule::cutoff, 500.0f }, { wakeFilterModule::resonance, 0.0f } }, 4000.0f, 2000.0f, -23.3, 1.0 },
        { "quad peak: a peak stands far above the floor below it", kind::quadPeakFilter, {}, peak, 60.0f, 35.0, 5.0 },
        { "comb: a tooth at the spacing stands above the gap after it", kind::combResonator, comb, 200.0f, 300.0f, 31.8, 2.0, combResonatorModule::wetLeft, 0.01f },
        { "comb: PITCH an octave up moves the teeth to 400 Hz", kind::combResonator, comb, 400.0f, 200.0f, 31.8, 2.0, combResonatorModule::wetLeft, 0.01f, combResonatorModule::pitch, 1.0f },
        { "all-pass: flat low", kind::allPassFilter, {}, 100.0f, 0.0f, 0.0, 0.01 },
        { "all-pass: flat high", kind::allPassFilter, {}, 5000.0f, 0.0f, 0.0, 0.01 },
        { "brevo: a tilt of 6 dB cuts the lows by 6 dB", kind::brevo, { { brevoModule::tilt, 6.0f } }, 40.0f, 0.0f, -6.0, 0.2 },
        { "brevo: and lifts the highs by 6 dB", kind::brevo, { { brevoModule::tilt, 6.0f } }, 12000.0f, 0.0f, 6.0, 0.2 },
        { "brevo: around the pivot", kind::brevo, { { brevoModule::tilt, 6.0f } }, 1000.0f, 0.0f, 0.0, 0.2 },
        { "graphic EQ: the 1 kHz band at +12 dB", kind::graphicEq, { { graphicEqModule::gainParam (5), 12.0f } }, 1000.0f, 0.0f, 12.0, 0.2 },
        { "parametric EQ: the second band at +12 dB", kind::parametricEq, { { parametricEqModule::bandParam (1, parametricEqModule::bandGain), 12.0f } }, 500.0f, 0.0f, 12.0, 0.2 },
        { "wavetable filter: no mix, the input", kind::wavetableFilter, { { wavetableFilterModule::mix, 0.0f } }, 1000.0f, 0.0f, 0.0, 0.01 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each frequency gets a fresh rig, so nothing left ringing from one measurement reaches
        // the next.
        const auto gainAt = [&c] (float hz)
        {
            ToneRig rig (c.kind, c.values, hz, c.level);
            if (c.cvInput >= 0)
                rig.patch.connect (rig.addConstant (c.cv), signalMathModule::out, rig.module, c.cvInput);
            rig.start();
            return rig.gainDb (hz, c.port);
        };
        // Subtracting a second gain cancels any level the kind applies to the whole band, which
        // leaves the slope, or the height of a peak over its floor. For the ladder at 500 Hz, 2000
        // Hz lies two octaves up and 4000 Hz three.
        const auto db = gainAt (c.hz) - (c.relativeToHz > 0.0f ? gainAt (c.relativeToHz) : 0.0);
        EXPECT_NEAR (db, c.expectDb, c.toleranceDb);
    }
}

// The constant jumps from rest to 1 at the first sample and never changes again. Whatever still
// swings later is therefore the filter's own oscillation and not a response to the input.
TEST (FilterArms, FullResonanceRingsAtTheCutoff)
{
    struct RingCase
    {
        const char* what;
        Kind kind;
        Values values;
        /** The input that kicks the filter into ringing with a step of 1. */
        int kick;
        float hz;
    };
    const RingCase cases[] = {
        { "ladder",
          kind::ladderFilter,
          { { ladderFilterModule::cutoff, 440.0f }, { ladderFilterModule::resonance, 1.0f } },
          ladderFilterModule::left,
          440.0f },
        { "iron VCF, pinged",
          kind::ironFilter,
          { { ironFilterModule::cutoff, 440.0f },
            { ironFilterModule::resonance, 1.0f },
            { ironFilterModule::instability, 0.0f } },
          ironFilterModule::ping,
          440.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto filter = rig.patch.add (c.kind);
        for (const auto& [index, value] : c.values)
            rig.patch.module (filter).values[(size_t) index] = value;
        rig.patch.connect (rig.addConstant (1.0f), signalMathModule::out, filter, c.kick);
        rig.start();
        // Lets 24000 samples pass, half a second at 48 kHz, so that a ring that decays quickly is
        // gone before the level is measured.
        rig.run (24000);
        const auto ringing = rig.output (filter, 0, 24000);
        EXPECT_GT (test::rms (ringing), 0.05) << "it still rings half a second on";
        // The frequency comes from the signal's crossings, and 3 percent of 440 Hz allows about 13
        // Hz either way. The level check above matters first, since a near-silent signal would
        // give no meaningful frequency.
        EXPECT_NEAR (test::crossingFrequency (ringing, rig.rate), c.hz, c.hz * 0.03);
    }
}

TEST (FilterArms, BypassedKindsPassTheirInputsAsTheirRulesSay)
{
    struct BypassCase
    {
        Kind kind;
        int rightInput;
        /** The outputs with L at 9 and R at -0.7. */
        std::vector<float> outputs;
    };
    // L is set above 8 on purpose: it shows that the bypassed wakeFilter still limits its input to
    // 8 while the other kinds pass 9 unchanged. R is small and negative, so it goes through that
    // limit untouched and can't be taken for L.
    const float l = 9.0f, r = -0.7f;
    // clang-format off
    const BypassCase cases[] = {
        { kind::quadPeakFilter,  quadPeakFilterModule::right,  { l, r } },
        { kind::combResonator,   combResonatorModule::right,   { l, l, r, r } },
        { kind::ironFilter,      ironFilterModule::right,      { l, l, r, r } },
        { kind::ladderFilter,    ladderFilterModule::right,    { l, r } },
        { kind::wakeFilter,      wakeFilterModule::right,      { 8.0f, 0.0f, 0.0f, r, 0.0f, 0.0f } },
        { kind::wavetableFilter, wavetableFilterModule::right, { l, r } },
        { kind::allPassFilter,   allPassFilterModule::right,   { l, r } },
        { kind::graphicEq,       graphicEqModule::right,       { l, r } },
        { kind::limiter,         limiterModule::right,         { l, r } },
        { kind::imager,          imagerModule::right,          { l, r } },
        { kind::parametricEq,    parametricEqModule::right,    { l, r } },
        { kind::brevo,           brevoModule::right,           { l, r } },
        { kind::cassette,        cassetteModule::right,        { l, r } },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        ArmRig rig;
        const auto module = rig.patch.add (c.kind);
        rig.patch.module (module).bypassed = true;
        rig.patch.connect (rig.addConstant (l), signalMathModule::out, module, 0);
        rig.patch.connect (rig.addConstant (r), signalMathModule::out, module, c.rightInput);
        rig.start();
        rig.run (2);
        // Covers as many outputs as the case lists, in port order. Kinds with four outputs in the
        // order L, L, R, R repeat each input, and wakeFilter keeps its remaining four outputs at
        // 0.
        for (size_t o = 0; o < c.outputs.size(); ++o)
            EXPECT_EQ (rig.value (module, (int) o), c.outputs[o]) << "output " << o;
    }
}

// The expected values follow from each module's default and the scale of its input. The comb
// starts at 220 Hz, and two octaves down gives 55. Brevo's tilt starts at 0 with 12 dB per unit,
// so +3 asks for 36 dB and stops at 24; its cutoff starts at 1000 Hz, so +5 asks for 32 kHz and
// stops at 10. The cassette's rate moves two octaves per unit, from 1 to 4. A changed default
// therefore breaks these cases even when the clamping is right.
TEST (FilterArms, ModulatedValuesAreHeldWhereTheirRangesEnd)
{
    struct ShownCase
    {
        const char* what;
        Kind kind;
        int input;
        float cv;
        int shown;
        float expected;
    };
    using namespace parametricEqModule;
    // clang-format off
    const ShownCase cases[] = {
        { "ladder: FREQ +5 stops at 20 kHz", kind::ladderFilter, ladderFilterModule::freq, 5.0f, ladderFilterModule::cutoffShown, 20000.0f },
        { "iron VCF: FM +5 stops at 18 kHz", kind::ironFilter, ironFilterModule::fm, 5.0f, ironFilterModule::cutoffShown, 18000.0f },
        { "quad peak: FREQ +5 stops at 18 kHz", kind::quadPeakFilter, quadPeakFilterModule::freq, 5.0f, quadPeakFilterModule::cutoffShown, 18000.0f },
        { "comb: PITCH two octaves down quarters the spacing", kind::combResonator, combResonatorModule::pitch, -2.0f, combResonatorModule::frequencyShown, 55.0f },
        { "brevo: TILT +1 adds 12 dB", kind::brevo, brevoModule::tiltCv, 1.0f, brevoModule::tiltShown, 12.0f },
        { "brevo: TILT +3 stops at 24 dB", kind::brevo, brevoModule::tiltCv, 3.0f, brevoModule::tiltShown, 24.0f },
        { "brevo: CUTOFF +1 doubles it", kind::brevo, brevoModule::cutoffCv, 1.0f, brevoModule::cutoffShown, 2000.0f },
        { "brevo: CUTOFF +5 stops at 10 kHz", kind::brevo, brevoModule::cutoffCv, 5.0f, brevoModule::cutoffShown, 10000.0f },
        { "parametric EQ: GAIN +1 adds 12 dB", kind::parametricEq, bandCv (0, bandGain), 1.0f, bandShown (0, bandGain), 12.0f },
        { "parametric EQ: FREQ +1 doubles it", kind::parametricEq, bandCv (1, bandFrequency), 1.0f, bandShown (1, bandFrequency), 1000.0f },
        { "cassette: RATE +1 quadruples the wobble rate", kind::cassette, cassetteModule::rateCv, 1.0f, cassetteModule::rateShown, 4.0f },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto module = rig.patch.add (c.kind);
        rig.patch.connect (rig.addLfo (100.0f), lfoModule::mix, module, 0);
        rig.patch.connect (rig.addConstant (c.cv), signalMathModule::out, module, c.input);
        auto& exchange = rig.harness.withExchange();
        rig.start();
        // Eight blocks of 256 make 2048 samples, so the readouts are taken from an engine that has
        // been running for a while.
        for (int block = 0; block < 8; ++block)
            rig.harness.render (rig.engine, 256);
        const auto& slot = exchange.slots[rig.entry (module).slot];
        EXPECT_NEAR (slot.displayValues[c.shown].load(), c.expected, c.expected * 1e-4f);
    }
}

// At their defaults these kinds must not touch the signal at all, so the comparison is exact and
// starts with the first sample. With R open both channels carry the same sine: the side signal is
// zero, and the imager has nothing to take away even at 40 Hz, in the bass.
TEST (FilterArms, NeutralEqualisersAndBassMonoOnMonoPassTheInputBitForBit)
{
    for (const Kind k : { kind::graphicEq, kind::imager })
    {
        SCOPED_TRACE (k);
        ToneRig rig (k, {}, 40.0f);
        rig.start();
        for (int i = 0; i < 4800; ++i)
        {
            rig.step();
            ASSERT_EQ (rig.value (rig.module, 0), rig.value (rig.source));
            ASSERT_EQ (rig.value (rig.module, 1), rig.value (rig.source));
        }
    }
}

TEST (FilterArms, BassMonoTakesTheSideAwayBelowItsCutoffAndLeavesTheMid)
{
    // L a 40 Hz sine and R silent: mid and side are both half of it.
    ToneRig rig (kind::imager, {}, 40.0f);
    rig.patch.connect (rig.addConstant (0.0f), signalMathModule::out, rig.module, imagerModule::right);
    rig.start();
    // Lets the crossover settle for 0.2 s, so its start-up transient doesn't count in either
    // measurement.
    rig.run (9600);
    std::vector<float> side, sumError;
    for (int i = 0; i < 16384; ++i)
    {
        rig.step();
        const auto l = rig.value (rig.module, imagerModule::leftOut);
        const auto r = rig.value (rig.module, imagerModule::rightOut);
        // At the input, L minus R is the sine itself with amplitude 1, so the level below reads
        // directly as dB of side signal left: -30 dB is an amplitude of about 0.03.
        side.push_back (l - r);
        // L plus R is twice the mid signal and has to equal the source on the same sample. This
        // also shows that the imager adds no delay.
        sumError.push_back (l + r - rig.value (rig.source));
    }
    const auto sideDb = 20.0 * std::log10 (test::amplitudeAt (side, side.size(), 40.0, rig.rate));
    EXPECT_LT (sideDb, -30.0) << "the 40 Hz side signal is gone";
    EXPECT_LT (test::peakOf (sumError), 1e-6f) << "L + R is what came in";
}

TEST (FilterArms, TheLimiterStaysUnderItsCeiling)
{
    struct LoudCase
    {
        const char* what;
        bool noise;
        /** How near the loudest output comes to the ceiling: a steady sine all the way, noise as far as the
            gain held since its last peak lets it. */
        float reach;
    };
    for (const auto& c : { LoudCase { "a sine", false, 0.95f }, LoudCase { "full-band noise", true, 0.5f } })
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto limiter = rig.patch.add (kind::limiter);
        // A full-scale sine raised by 24 dB peaks near 15.8, while the ceiling of -6 dB is about
        // 0.501, so the limiter works hard throughout. The lower bound below keeps a silent or
        // overly reduced output from passing: about 0.476 for the sine and 0.25 for the noise.
        rig.patch.module (limiter).values[limiterModule::input] = 24.0f;
        rig.patch.module (limiter).values[limiterModule::ceiling] = -6.0f;
        int32_t source = 0;
        if (c.noise)
        {
            source = rig.patch.add (kind::noise);
            rig.patch.module (source).values[noiseModule::level] = 1.0f;
        }
        else
            source = rig.addLfo (997.0f);
        rig.patch.connect (source, 0, limiter, limiterModule::left);
        rig.start();
        const auto left = rig.output (limiter, limiterModule::leftOut, 48000);
        const auto ceiling = std::pow (10.0f, -6.0f / 20.0f);
        EXPECT_LE (test::peakOf (left), ceiling);
        EXPECT_GT (test::peakOf (left), c.reach * ceiling);
    }
}

TEST (FilterArms, TheLimitersLatencyJoinsTheLatencyPlan)
{
    for (const double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        ArmRig rig;
        rig.rate = rate;
        const auto limiter = rig.patch.add (kind::limiter);
        const auto output = rig.patch.add (kind::output);
        rig.patch.connect (rig.addLfo (100.0f), lfoModule::mix, limiter, limiterModule::left);
        rig.patch.connect (limiter, limiterModule::leftOut, output, outputModule::left);
        rig.start();
        rig.step();
        // The latency is read from the current graph after a step, and the graph is fetched again
        // for the second check instead of being kept, because start() is called anew in between.
        EXPECT_EQ (rig.engine.getCurrentGraph()->compensation.latency, limiterLatency (rate));
        rig.patch.module (limiter).bypassed = true;
        rig.start();
        rig.step();
        EXPECT_EQ (rig.engine.getCurrentGraph()->compensation.latency, 0) << "bypassed, it delays nothing";
    }
}

TEST (FilterArms, CassetteWithoutWobbleIsAPlainDelay)
{
    ArmRig rig;
    const auto cassette = rig.patch.add (kind::cassette);
    auto& v = rig.patch.module (cassette).values;
    // Wobble would move the delay time and noise would put sound before the arrival. With full mix
    // the undelayed input is out of the way too, since it would cross the threshold at sample 0.
    v[cassetteModule::wobble] = 0.0f;
    v[cassetteModule::noise] = 0.0f;
    v[cassetteModule::mix] = 1.0f;
    rig.patch.connect (rig.addConstant (0.5f), signalMathModule::out, cassette, cassetteModule::left);
    rig.start();
    const auto out = rig.output (cassette, cassetteModule::leftOut, 960);
    // Looks for the first sample above a fifth of the 0.5 input. When nothing arrives the search
    // gives the end, 960, and the comparison with 480 fails as it should.
    const auto arrival = std::find_if (out.begin(), out.end(), [] (float x) { return std::abs (x) > 0.1f; });
    EXPECT_EQ (arrival - out.begin(), 480) << "10 ms at 48 kHz";
}

TEST (FilterArms, RPatchedMidStreamCarriesOnFromTheLeftChannel)
{
    struct StereoCase
    {
        Kind kind;
        int rightInput, rightOutput;
    };
    const StereoCase cases[] = {
        { kind::combResonator, combResonatorModule::right, combResonatorModule::rightOut },
        { kind::ironFilter, ironFilterModule::right, ironFilterModule::lowPassRight },
        { kind::ladderFilter, ladderFilterModule::right, ladderFilterModule::rightOut },
        { kind::wakeFilter, wakeFilterModule::right, wakeFilterModule::lowPassRight },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        ToneRig rig (c.kind, {}, 220.0f);
        rig.start();
        rig.run (2400);
        // Taken before the cable is added. An unchanged serial at the end proves that the module
        // went on in the same state and wasn't rebuilt, which could otherwise also give equal
        // channels.
        const auto serial = rig.state (rig.module).creationSerial;
        // The same signal into R: the right channel goes on exactly as the left one.
        rig.patch.connect (rig.source, lfoModule::mix, rig.module, c.rightInput);
        rig.apply();
        {
            // Created after apply(), so that it counts only the allocations of the first step with
            // R patched and not those of building the new graph.
            const test::AllocationCounter counter;
            rig.step();
            EXPECT_EQ (counter.count(), 0u) << "the copy into the right channel reuses its memory";
        }
        for (int i = 0; i < 480; ++i)
        {
            // Compares before stepping, because the step inside the counted block has already
            // produced the first sample with R patched.
            ASSERT_EQ (rig.value (rig.module, c.rightOutput), rig.value (rig.module, 0)) << "sample " << i;
            rig.step();
        }
        EXPECT_EQ (rig.state (rig.module).creationSerial, serial) << "in the state that ran before";
        // Rules out that the channels were equal only because both were silent.
        ASSERT_NE (rig.value (rig.module, 0), 0.0f);
    }
}

TEST (FilterArms, EqualisersFeedTheirSpectrumWithTheFramesTheFaceAsksFor)
{
    struct SpectrumCase
    {
        Kind kind;
        /** A boost, so that the outputs differ from the inputs. */
        int gain;
        /** The rings that get samples: inputs L and R, outputs L and R. */
        std::array<bool, 4> fed;
    };
    const SpectrumCase cases[] = {
        { kind::graphicEq, graphicEqModule::gainParam (4), { true, true, true, true } },
        { kind::parametricEq,
          parametricEqModule::bandParam (1, parametricEqModule::bandGain),
          { true, true, true, true } },
        { kind::brevo, brevoModule::tilt, { true, true, false, false } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        // The 440 Hz sine lies close to the boosted parametric band at 500 Hz, so the 6 dB changes
        // the output clearly. If outputs equalled inputs, rings fed from the wrong side would go
        // unnoticed.
        ToneRig rig (c.kind, { { c.gain, 6.0f } }, 440.0f);
        auto& exchange = rig.harness.withExchange();
        rig.start();
        rig.harness.render (rig.engine, 64);
        const auto& rings = exchange.scopeInputs[rig.entry (rig.module).slot];
        // The values of the last rendered sample in ring order. Both inputs are the source,
        // because an open R follows L.
        const float frame[] = { rig.value (rig.source), rig.value (rig.source), rig.value (rig.module, 0),
                                rig.value (rig.module, 1) };
        // A ring that isn't fed must stay at a count of 0. Its samples aren't looked at, as they
        // hold nothing that was published.
        for (size_t r = 0; r < 4; ++r)
        {
            SCOPED_TRACE (r);
            EXPECT_EQ (rings[r].publishedCount.load(), c.fed[r] ? 64 : 0);
            if (c.fed[r])
            {
                EXPECT_EQ (rings[r].samples[63].load(), frame[r]);
            }
        }
    }
}

TEST (FilterArms, TheLimitersFaceGetsItsPeakAndReductionHistories)
{
    ToneRig rig (kind::limiter, { { limiterModule::input, 12.0f }, { limiterModule::ceiling, -6.0f } },
                 997.0f);
    auto& exchange = rig.harness.withExchange();
    rig.start();
    // One second: 24 entries, one every 1/24 s, the last dozen steady.
    for (int block = 0; block < 188; ++block)
        rig.harness.render (rig.engine, 256);
    const auto& slot = exchange.slots[rig.entry (rig.module).slot];
    // New entries come in at the end, index 47, and push older ones towards 0. After 24 entries
    // the lower half is still untouched, which the last check relies on.
    const auto newest = slot.historyA[47].load();
    EXPECT_NEAR (newest, std::pow (10.0f, 12.0f / 20.0f), 0.05f) << "the input peak after the input gain";
    // The history holds one minus the gain, so 0 means no reduction. The input at +12 dB has to
    // come down to -6, a gain of -18 dB or about 0.126, which gives about 0.874.
    EXPECT_NEAR (slot.historyB[47].load(), 1.0f - std::pow (10.0f, -18.0f / 20.0f), 0.02f)
        << "18 dB of gain reduction";
    EXPECT_NEAR (slot.reductionValue.load(), slot.historyB[47].load(), 0.02f) << "the meter holds it";
    EXPECT_EQ (slot.historyA[0].load(), 0.0f) << "48 entries take two seconds";
}
} // namespace
} // namespace nodewharf
