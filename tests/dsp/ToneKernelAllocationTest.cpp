/*
 * Builds one state for each kernel at three sample rates, then ticks it, hands it blocks and
 * changes its settings for 200 rounds while an allocation counter runs. Whatever is set up ahead
 * of the counter may use the heap; what follows must leave the count at zero. The audio itself is
 * not checked, so inputs and settings vary merely to move the kernels through ranges and switches.
 * State carries over from round to round, so later rounds meet kernels already in motion.
 */
#include "dsp/ToneKernels.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nodewharf;

// Once prepared, the tone family's kernels tick, run blocks and take their block-rate settings without
// reaching the heap; only their prepare and init may allocate.
TEST (KernelAllocation, ToneFamilyKernelsRunWithoutAllocating)
{
    constexpr int block = 32;
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        std::vector<float> samples (wavetableFrameSize * 2);
        // Because 7919 is odd, its multiples modulo 2048 take the values 0 to 2047 once each in
        // scrambled order before repeating. The samples therefore run from -1 to just below 1: i =
        // 1 gives 1775 / 1024 - 1, about 0.73.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = (float) ((i * 7919) % 2048) / 1024.0f - 1.0f;
        const Wavetable table ("test", samples);

        LadderFilter ladder;
        ladderFilterPrepare (ladder, rate);
        DropsVcfChannel drops;
        wakeFilterPrepare (drops, rate);
        IronVcfPair iron;
        ironFilterPairPrepare (iron, rate, 7u);
        QuadPeakState quad;
        quadPeakFilterPrepare (quad, rate);
        CombChannel comb;
        combResonatorPrepare (comb, rate);
        AllPassFilterState allPass (rate);
        WavetableFilter wavetable;
        wavetableFilterPrepare (wavetable, rate);
        BrevoState brevo;
        brevoInit (brevo, rate);
        GraphicEqState graphic;
        graphicEqPrepare (graphic, rate);
        ParametricEqState parametric;
        parametricEqInit (parametric, rate);
        LimiterState limiter;
        limiterInit (limiter, rate);
        BassMonoState bassMono;
        bassMonoInit (bassMono, rate);
        CassetteState cassette;
        cassetteInit (cassette, rate, 11u);

        // The buffers are sized here, ahead of the counter, because a vector created inside the
        // loop would itself allocate.
        std::vector<float> inL (block), inR (block), outL (block), outR (block), a (block), b (block);
        GraphicEqSettings graphicSettings;
        graphicSettings.qs.fill (1.4f);
        const std::array<const float*, parametricEqCvCount> noCvs {};

        // Counting starts here, so setup that needs the heap has to stay above this line. A fresh
        // counter per rate keeps the result of one rate out of the next.
        test::AllocationCounter allocations;
        for (int i = 0; i < 200; ++i)
        {
            // Runs from -1 to 0.9 in steps of 0.1 and starts over after 20 rounds.
            const float swing = (float) (i % 20) / 10.0f - 1.0f;
            for (int n = 0; n < block; ++n)
            {
                // The factor goes from 0 to 2, so at swing -1 the samples reach down to -3, well
                // past full scale. At n = 0 it is 0, which makes x -1 and y 0.5 in every round.
                inL[(size_t) n] = swing * (float) ((n * 37) % 17) / 8.0f - 1.0f;
                inR[(size_t) n] = -inL[(size_t) n] * 0.5f;
            }
            const float x = inL[0], y = inR[0];

            ladderFilterTick (ladder, x, y, { 300.0f + 100.0f * (float) i, 0.9f, 0.3f });
            ladderFilterProcessBlock (ladder, {}, inL.data(), inR.data(), outL.data(), outR.data(), block);
            DropsVcfChannel::Parameters dropsParameters { 800.0f + (float) i, 0.5f, 0.3f, 0.25f, 1.0f, 1.0f };
            wakeFilterSetParameters (drops, dropsParameters);
            wakeFilterTick (drops, x, { swing, 0.1f, 0.0f, 1.0f });
            wakeFilterProcessBlock (drops, {}, inL.data(), outL.data(), a.data(), b.data(), block);
            // The first flag turns on from round 101 and the second is true in rounds 0, 50, 100
            // and 150, so the tick sees both states of each.
            ironFilterPairTick (iron, x, y, i > 100, i % 50 == 0, {});
            ironFilterPairProcessBlock (iron, {}, true, false, inL.data(), inR.data(), outL.data(), a.data(),
                                        outR.data(), b.data(), block);
            quadPeakFilterTick (quad, x, y, { 500.0f, 0.95f, swing, 0.5f, (float) (i % 4), 0.5f });
            quadPeakFilterProcessBlock (quad, {}, inL.data(), inR.data(), outL.data(), outR.data(), block);
            combResonatorTick (comb, x, i % 40 == 0, {});
            combResonatorProcessBlock (comb, {}, false, inL.data(), outL.data(), a.data(), block);
            allPassFilterTick (allPass, x, y, 10.0 + i, 0.5f);
            allPassFilterProcessBlock (allPass, 300.0, -0.5f, inL.data(), inR.data(), outL.data(),
                                       outR.data(), block);

            WavetableFilter::setPosition (wavetable, 0.5, 1200.0, i % 3 == 0);
            WavetableFilter::updateShape (wavetable);
            WavetableFilter::loadFrame (wavetable, table,
                                        wavetableFramePosition (table, (float) (i % 7) / 6.0f));
            wavetableFilterTick (wavetable, x, y, 900.0f, 0.7f);
            wavetableFilterProcessBlock (wavetable, 900.0f, 0.7f, inL.data(), inR.data(), outL.data(),
                                         outR.data(), block);

            brevoSetSettings (brevo, { 12.0f * swing, 1000.0f, i % 3, i % 2 == 0 });
            brevoTick (brevo, x, y, swing, -swing);
            brevoProcessBlock (brevo, inL.data(), inR.data(), a.data(), b.data(), outL.data(), outR.data(),
                               block);
            // One gain changes per round and the others keep their earlier values. Slot 3, for
            // example, gets -4.2 in round 3 and 1.8 in round 13.
            graphicSettings.gains[(size_t) (i % 10)] = 6.0f * swing;
            graphicEqSetSettings (graphic, graphicSettings);
            graphicEqTick (graphic, x, y);
            graphicEqProcessBlock (graphic, inL.data(), inR.data(), outL.data(), outR.data(), block);
            parametricEqSetParameters (parametric, { { { 100.0f, 6.0f * swing, 1.0f, false },
                                                       { 500.0f, 3.0f, 2.0f, i % 2 == 0 },
                                                       { 2000.0f, -3.0f, 0.7f, false },
                                                       { 8000.0f, 0.0f, 1.0f, false } } });
            ParametricEqCvs cvs {};
            cvs[0] = swing;
            parametricEqTick (parametric, x, y, cvs, 1u);
            parametricEqProcessBlock (parametric, inL.data(), inR.data(), noCvs, 0u, outL.data(), outR.data(),
                                      block);
            // The scaled tick inputs are -4 and 2, while the first setting moves between -12 and
            // 10.8.
            limiterSetSettings (limiter, { 12.0f * swing, -1.0f - swing, 100.0f + (float) i });
            limiterTick (limiter, 4.0f * x, 4.0f * y);
            limiterProcessBlock (limiter, inL.data(), inR.data(), outL.data(), outR.data(), block);
            bassMonoSetCutoff (bassMono, 100.0f + (float) i);
            bassMonoTick (bassMono, x, y);
            bassMonoProcessBlock (bassMono, inL.data(), inR.data(), outL.data(), outR.data(), block);
            const CassetteSettings tape { i % 3, 0.6f, 0.5f, 0.5f, 1.0f, 1.0f + swing };
            cassetteTick (cassette, x, y, tape);
            cassetteProcessBlock (cassette, tape, inL.data(), inR.data(), outL.data(), outR.data(), block);
        }
        EXPECT_EQ (allocations.count(), 0u);
    }
}
