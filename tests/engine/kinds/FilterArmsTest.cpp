#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "engine/support/ArmRig.h"
#include "engine/support/SignalChecks.h"

namespace nodewharf
{
namespace
{
using test::ArmRig;

/** A filter at 48 kHz fed by a sine at `hz` (an LFO at audio rate) on L. */
struct FilterRig : ArmRig
{
    int32_t source = 0, filter = 0;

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
        rig.rate = c.rate;
        rig.patch.connect (rig.addConstant (c.freqCv), signalMathModule::out, rig.filter,
                           multimodeFilterModule::freq);
        auto& exchange = rig.harness.withExchange();
        rig.start();
        rig.harness.render (rig.engine, 16);
        const auto& slot = exchange.slots[rig.entry (rig.filter).slot];
        EXPECT_NEAR (slot.displayValues[multimodeFilterModule::cutoffShown].load(), c.expectedHz,
                     c.expectedHz * 1e-5f);
    }
}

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
    rig.apply();
    const auto leftSide = rig.output (rig.filter, leftOut, 4800);
    const auto rightSide = rig.output (rig.filter, rightOut, 4800);
    EXPECT_GT (test::rms (leftSide), 0.3);
    EXPECT_LT (std::abs (rightSide.back()), 1e-4f);
}

TEST (FilterArms, BypassPassesBothChannels)
{
    ArmRig rig;
    const auto filter = rig.patch.add (kind::filter);
    rig.patch.module (filter).bypassed = true;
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
    ASSERT_EQ (ring.publishedCount.load(), 64);
    EXPECT_EQ (ring.samples[63].load(), rig.value (rig.filter, multimodeFilterModule::leftOut))
        << "the mean of two equal channels";
}
} // namespace
} // namespace nodewharf
