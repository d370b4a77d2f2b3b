/*
 * Checks the figures a RuntimeModule derives from its parameter values, without rendering any
 * audio. recordOf builds a module from the catalogue defaults plus a few overrides; a test then
 * calls updateForSampleRate, setTempo or pushEnvelopeSettings and reads the resulting gains,
 * times, steps and coefficients. Envelope times are written into a processing state, which has to
 * be attached to the module before the push.
 */
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "engine/runtime/ModuleRuntime.h"
#include "engine/runtime/RuntimeModule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
// Fills in the defaults first, so that parameters a test does not name hold their catalogue
// values, then lays the overrides on top; if an index is given twice, the later pair wins. Nothing
// is derived here, so the caller must still call the update it wants to test.
RuntimeModule recordOf (Kind k, std::initializer_list<std::pair<int, float>> values)
{
    RuntimeModule module;
    module.kind = k;
    if (const auto* descriptor = findModuleDescriptor (k))
        for (size_t i = 0; i < descriptor->parameters.size(); ++i)
            module.values[i] = descriptor->parameters[i].defaultValue;
    for (const auto& [index, value] : values)
        module.values[(size_t) index] = value;
    return module;
}

// The gain is 10^(dB / 20), so -20 dB gives 0.1, but very low settings must mute fully. The -100
// dB case proves it: the bare formula would give 0.00001, which misses the expected 0 by more than
// the tolerance of 1e-6.
TEST (KindPushes, OutputGainFromDecibels)
{
    struct GainCase
    {
        Kind k;
        int parameter;
        float db, gain;
    };
    const GainCase cases[] = {
        { kind::output, outputModule::level, -60.0f, 0.001f },
        { kind::output, outputModule::level, -100.0f, 0.0f },
        { kind::multiOut, multiOutModule::level, 0.0f, 1.0f },
        { kind::sidechainInput, sidechainInputModule::gain, -120.0f, 0.0f },
        { kind::tapEcho, tapEchoModule::level, -20.0f, 0.1f },
        { kind::waveshaper, waveshaperModule::level, 6.0f, 1.9952623f },
        { kind::flanger, flangerModule::level, -6.0f, 0.5011872f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.k);
        auto module = recordOf (c.k, { { c.parameter, c.db } });
        module.updateForSampleRate (48000.0, 120.0);
        EXPECT_NEAR (module.outputGain, c.gain, 1e-6f);
    }
}

// The sync switch decides whether time or division counts; the synced cases set time to 1 s, a
// result none of them expects. Division 8 is one beat, 60 / 120 = 0.5 s. Division 0 is 8/1, or 32
// beats, which at 20 BPM would last 96 s and is cut to 32 s, a higher limit than the 4 s of the
// free time.
TEST (KindPushes, TapEchoTime)
{
    struct TimeCase
    {
        const char* what;
        float time, sync, division;
        double bpm;
        float seconds;
    };
    const TimeCase cases[] = {
        { "free time limited to 4 s", 10.0f, 0.0f, 8.0f, 120.0, 4.0f },
        { "and to at least 20 ms", 0.001f, 0.0f, 8.0f, 120.0, 0.02f },
        { "synced: a quarter at 120 BPM", 1.0f, 1.0f, 8.0f, 120.0, 0.5f },
        { "synced 8/1 at 20 BPM is limited to 32 s", 1.0f, 1.0f, 0.0f, 20.0, 32.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        using namespace tapEchoModule;
        auto module =
            recordOf (kind::tapEcho, { { time, c.time }, { sync, c.sync }, { division, c.division } });
        module.updateForSampleRate (48000.0, c.bpm);
        EXPECT_NEAR (module.delays.tapEchoSettings.time, c.seconds, 1e-6f);
    }
}

// Only the length is overridden, so the other figures hold for the catalogue defaults of the
// remaining parameters. The first setting grows in proportion to the length: 8 / 28 * 2.844697 is
// about 0.81277.
TEST (KindPushes, SpringReverbLength)
{
    auto module = recordOf (kind::springReverb, { { springReverbModule::length, 8.0f } });
    module.updateForSampleRate (48000.0, 120.0);
    EXPECT_NEAR (module.reverbs.springSettings[0], 8.0f / 28.0f * 2.844697f, 1e-6f);
    EXPECT_NEAR (module.reverbs.springSettings[1], 0.13853f, 1e-5f);
    EXPECT_EQ (module.reverbs.springSettings[6], 0.12f);
    EXPECT_EQ (module.reverbs.springSettings[10], 0.0f);
}

TEST (KindPushes, RateDependentRecordSettings)
{
    auto bounce = recordOf (kind::bouncePad, { { bouncePadModule::friction, 2.0f } });
    bounce.updateForSampleRate (48000.0, 120.0);
    // A factor per sample: applied 48000 times it leaves exp(-14) after one second.
    EXPECT_DOUBLE_EQ (bounce.controllers.bounceDecay, std::exp (-14.0 / 48000.0));

    using patternBuilderModule::glide;
    auto pattern = recordOf (kind::patternBuilder, { { patternBuilderModule::rate, 4.0f }, { glide, 0.5f } });
    pattern.updateForSampleRate (48000.0, 120.0);
    // Both depend on the sample rate: the step is 4 / 48000 per sample, and a glide of 0.5 s lasts
    // 0.5 * 48000 = 24000 samples.
    EXPECT_DOUBLE_EQ (pattern.sequencers.patternStep, 4.0 / 48000.0);
    EXPECT_EQ (pattern.sequencers.patternGlideLength, 24000);

    auto motion = recordOf (kind::motion, { { motionModule::smoothing, 0.0f } });
    // Set by hand, because recordOf fills in only the kind and the parameter values.
    motion.controllers.motionOutputCount = 6;
    motion.updateForSampleRate (48000.0, 120.0);
    EXPECT_EQ (motion.controllers.motionSmoothing, 1.0f) << "no smoothing time: follow at once";
    // The same record is updated again, which shows that the coefficient follows a changed value.
    // The parameter is in milliseconds: 10 ms is 480 samples at 48 kHz, so each sample covers 1 -
    // exp(-1 / 480), about 0.00208, of the remaining distance.
    motion.values[motionModule::smoothing] = 10.0f;
    motion.updateForSampleRate (48000.0, 120.0);
    EXPECT_NEAR (motion.controllers.motionSmoothing, 1.0 - std::exp (-1.0 / 480.0), 1e-7);
}

// The rate is in cycles per second. One beat at 120 BPM gives 120 / 60 = 2, and a sixteenth of a
// beat gives 2 * 16 = 32; a division past the end of the list is read as the last one.
TEST (KindPushes, TempoSyncedRates)
{
    struct SyncCase
    {
        const char* what;
        float division;
        double bpm, rate;
    };
    const SyncCase cases[] = {
        { "division 8 (one beat) at 120 BPM", 8.0f, 120.0, 2.0 },
        { "division 25 is limited to 20 (1/16 of a beat)", 25.0f, 120.0, 32.0 },
    };
    // recordOf uses this as an array index, so a negative result must end the test here. The
    // division is the parameter right after the sync switch, hence sync + 1 below.
    const auto sync = syncControlIndex (kind::lfo);
    ASSERT_GE (sync, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto lfo = recordOf (kind::lfo, { { sync, 1.0f }, { sync + 1, c.division } });
        // Stands for a rate that is already cached. setTempo must replace the key with NaN, which
        // compares equal to nothing, so that the next lookup cannot match and keep a rate from the
        // old tempo.
        lfo.memo[0].key = 1.0f;
        lfo.setTempo (c.bpm);
        EXPECT_DOUBLE_EQ (lfo.syncedRate, c.rate);
        EXPECT_TRUE (std::isnan (lfo.memo[0].key)) << "the cached rate is worked out again";
    }

    auto free = recordOf (kind::lfo, { { lfoModule::rate, 3.5f }, { sync, 0.0f } });
    free.setTempo (120.0);
    EXPECT_DOUBLE_EQ (free.syncedRate, 3.5) << "sync off keeps the free rate";
}

// The push writes through processingState, so a Runtime is attached first. The DAHD counts in
// samples and needs its sample rate from dahdPrepare before the push: a decay of 0.01 s becomes
// 0.01 * 48000 = 480 samples.
TEST (KindPushes, EnvelopeTimesReachTheProcessingState)
{
    auto dahd = recordOf (kind::ahd, { { dahdModule::attack, 0.0f },
                                       { dahdModule::hold, 0.0f },
                                       { dahdModule::decay, 0.01f },
                                       { dahdModule::delay, 0.0f } });
    dahd.processingState = std::make_shared<GraphEngine::Runtime>();
    dahdPrepare (dahd.processingState->modulators.dahd, 48000.0);
    dahd.pushEnvelopeSettings();
    const auto& times = dahd.processingState->modulators.dahd;
    EXPECT_EQ (times.attackSamples, 1) << "an attack of 0 lasts one sample";
    EXPECT_EQ (times.holdSamples, 0) << "a hold of 0 is skipped";
    EXPECT_EQ (times.decaySamples, 480);
    EXPECT_EQ (times.delaySamples, 0);

    auto adsr = recordOf (kind::adsr, { { adsrModule::attack, 0.25f },
                                        { adsrModule::decay, 0.5f },
                                        { adsrModule::sustain, 0.6f },
                                        { adsrModule::release, 1.5f } });
    adsr.processingState = std::make_shared<GraphEngine::Runtime>();
    // No sample rate is given beforehand: the ADSR core is expected to hold the values just as
    // they were set, not as sample counts.
    adsr.pushEnvelopeSettings();
    const auto& held = adsr.processingState->modulators.adsr.core;
    EXPECT_EQ (held.attack, 0.25f);
    EXPECT_EQ (held.sustain, 0.6f);
    EXPECT_EQ (held.release, 1.5f);
}
} // namespace
} // namespace nodewharf
