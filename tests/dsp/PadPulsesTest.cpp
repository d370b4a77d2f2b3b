/*
 * Checks the path from a pad press to a trigger pulse: setGate queues presses and releases in the
 * ring, and each padsTick reads the ring and advances the pulses by one sample. The tests queue
 * events first and tick afterwards, so the order and spacing of the output come from the kernel
 * alone. Ring and pulses are prepared with the same pad count.
 */
#include "dsp/PadPulses.h"
#include "engine/graph/PadEventRing.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

using namespace nodewharf;

namespace
{
// A pads module's ring and pulses, as the engine holds them.
struct Pads
{
    explicit Pads (double rate, int count = 16)
        : ring (count)
    {
        padPulsesPrepare (pulses, rate, count);
    }

    PadsFrame tick() { return padsTick<PadEvent> (pulses, ring); }

    PadEventRing ring;
    PadPulses pulses;
};
} // namespace

TEST (PadPulses, PulseLastsFiveMilliseconds)
{
    // The length is rate * 0.005, rounded: 44100 gives 220.5, so 221. A rate of 0 or NaN falls
    // back to the 44.1 kHz length.
    const struct
    {
        double rate;
        int samples;
    } cases[] = { { 48000.0, 240 }, { 44100.0, 221 }, { 96000.0, 480 }, { 0.0, 221 }, { NAN, 221 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        Pads pads (c.rate);
        EXPECT_EQ (pads.pulses.triggerSamples, c.samples);
        ASSERT_TRUE (pads.ring.setGate (3, true, 62.0f));
        // The release is queued before the first tick, so even a pad already let go must still
        // give its full pulse.
        ASSERT_TRUE (pads.ring.setGate (3, false, 62.0f));
        int trigger = 0, padTrigger = 0;
        for (int i = 0; i < 1000; ++i)
        {
            const auto frame = pads.tick();
            trigger += frame.trigger > 0.0f ? 1 : 0;
            padTrigger += pads.pulses.padTriggers[3] > 0.0f ? 1 : 0;
            EXPECT_EQ (frame.gate, frame.trigger) << "released: GATE only during the pulse";
        }
        EXPECT_EQ (trigger, c.samples);
        EXPECT_EQ (padTrigger, c.samples);
        EXPECT_EQ (pads.pulses.lastPad, 3);
        EXPECT_EQ (pads.tick().note, 62.0f) << "NOTE keeps the last note";
    }
}

TEST (PadPulses, SecondPressFollowsAfterOneLowSampleWhileGateStaysUp)
{
    Pads pads (48000.0);
    pads.ring.setGate (0, true, 36.0f);
    pads.ring.setGate (5, true, 41.0f);
    std::vector<PadsFrame> frames;
    // 600 samples outlast both pulses and the gap: 240 + 1 + 240 = 481.
    for (int i = 0; i < 600; ++i)
        frames.push_back (pads.tick());
    const int length = pads.pulses.triggerSamples;
    for (int i = 0; i < length; ++i)
        ASSERT_EQ (frames[(size_t) i].note, 36.0f);
    EXPECT_EQ (frames[(size_t) length].trigger, 0.0f) << "one low sample between the pulses";
    EXPECT_EQ (frames[(size_t) length].gate, 1.0f) << "pads still held";
    EXPECT_EQ (frames[(size_t) length + 1].note, 41.0f);
    EXPECT_EQ (frames[(size_t) length + 1].trigger, 1.0f);
    EXPECT_EQ (frames[599].gate, 1.0f);
    // Each pad's own pulse runs at once, side by side.
    EXPECT_EQ (pads.pulses.padCountdowns[0], 0);

    // The releases carry note 0, which must not reach NOTE: it stays at 41 from the last press.
    pads.ring.setGate (0, false, 0.0f);
    pads.ring.setGate (5, false, 0.0f);
    EXPECT_EQ (pads.tick().gate, 0.0f) << "released after the pulses";
    EXPECT_EQ (pads.tick().note, 41.0f);
}

TEST (PadPulses, RepeatedPressesOfOnePadGiveSeparatePadPulses)
{
    Pads pads (48000.0, 4);
    for (int k = 0; k < 3; ++k)
    {
        pads.ring.setGate (2, true, 50.0f);
        pads.ring.setGate (2, false, 50.0f);
    }
    int pulses = 0;
    float last = 0.0f;
    // Three pulses with their gaps need about 722 samples, so 2000 leave time to go idle.
    for (int i = 0; i < 2000; ++i)
    {
        pads.tick();
        const float now = pads.pulses.padTriggers[2];
        // Only a rise from exactly 0 counts, so pulses that ran together without a low sample
        // would count as one.
        pulses += now > 0.0f && last == 0.0f ? 1 : 0;
        last = now;
    }
    EXPECT_EQ (pulses, 3);
    EXPECT_EQ (pads.ring.pressCount[2].load(), 0);
    EXPECT_FALSE (pads.pulses.changed) << "idle again";
}

TEST (PadPulses, RingHoldsOneHundredTwentySevenPresses)
{
    // Nothing ticks during the loop, so every press stays queued and the 128th is refused.
    Pads pads (48000.0);
    for (int i = 0; i < 127; ++i)
        ASSERT_TRUE (pads.ring.setGate (i % 16, true, 40.0f + (float) (i % 16)));
    EXPECT_FALSE (pads.ring.setGate (1, true, 41.0f)) << "full";
    pads.tick();
    EXPECT_TRUE (pads.ring.setGate (1, true, 41.0f)) << "room once the kernel took one";
}

TEST (PadPulses, PadCountLimitsThePerPadPart)
{
    PadPulses pulses;
    // Counts outside the range are clamped: 40 to maxPadCount, -2 to 0.
    padPulsesPrepare (pulses, 48000.0, 40);
    EXPECT_EQ (pulses.padCount, maxPadCount);
    padPulsesPrepare (pulses, 48000.0, -2);
    EXPECT_EQ (pulses.padCount, 0);
    EXPECT_EQ (pulses.note, 60.0f);
    EXPECT_EQ (pulses.lastPad, -1);
}
