#include "dsp/AdsrEnvelope.h"
#include "dsp/CvMixer.h"
#include "dsp/DahdEnvelope.h"
#include "dsp/MixerChannel.h"
#include "dsp/MultimodeFilter.h"
#include "dsp/SineTable.h"
#include "dsp/XyMixer.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace nodewharf;

// The kernels run on the audio thread: once prepared, ticking them must never reach the heap.
TEST (KernelAllocation, PreparedKernelsTickWithoutAllocating)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        MultimodeFilterPair filter;
        multimodeFilterPairPrepare (filter, rate);
        AdsrState adsr;
        adsrPrepare (adsr, rate);
        adsrSetParameters (adsr, 0.001f, 0.01f, 0.5f, 0.01f);
        DahdState dahd;
        dahdPrepare (dahd, rate);
        dahdSetTimes (dahd, 0.001f, 0.001f, 0.01f, 0.001f);
        fennick::EnvelopeCurveSet curves;
        fennick::envelopeCurveSetShape (curves[0], 0.5f);
        MixerState mixer;
        mixerPrepare (mixer, rate);
        CvMixerState cvMixer;
        cvMixerPrepare (cvMixer, rate);
        XyMixerState xyMixer;
        xyMixerPrepare (xyMixer, rate);

        const float bends[] = { -0.3f, 0.2f, 0.1f };
        const float cvParameters[] = { 1.0f, -1.0f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
        const float xyParameters[] = { 0.3f, 0.6f, 0.75f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f };
        const float inputs[] = { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f };

        test::AllocationCounter allocations;
        float outL = 0.0f, outR = 0.0f;
        for (int i = 0; i < 4096; ++i)
        {
            MultimodeFilterSettings settings;
            settings.mode = (i / 1024) * 3 % multimodeResponse::count;
            settings.cutoff = 200.0f + (float) (i % 512) * 20.0f;
            settings.resonance = 0.95f;
            multimodeFilterPairTick (filter, inputs[i % 8], -inputs[i % 8], i > 2000, settings, outL, outR);

            const bool gate = (i / 300) % 2 == 0;
            if (gate != adsr.gateWasHigh)
                gate ? adsrGateOn (adsr) : adsrGateOff (adsr);
            adsr.gateWasHigh = gate;
            adsrTick (adsr, &curves, i % 2 == 0 ? bends : nullptr);
            dahdTick (dahd, gate, i % 1000 == 0, &curves, bends);

            mixerChannelPan (mixer.channels[(size_t) (i % 8)], 0.5f, sineLookup (i * 0.001), 1.0f, 0.0f, mixer.k,
                             i % 2 == 0);
            cvMixerInputs (cvMixer, inputs, cvParameters, 0b101, 2 + i % 7, true);
            cvMixerApplyGains (cvMixer, inputs, true);
            xyMixerSettings (xyMixer, { monoCableSample (outL), monoCableSample (outR), {}, {} }, inputs[i % 8],
                             0.0f, xyParameters);
        }
        EXPECT_EQ (allocations.count(), 0u);
    }
}
