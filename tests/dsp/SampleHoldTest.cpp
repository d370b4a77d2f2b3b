/*
 * Feeds clocks, resets and cable samples to the sample-and-hold and checks the held value and the
 * trigger pulse. The state carries the previous gate levels, the held sample and the running pulse
 * from tick to tick, so the order of the samples matters. The last test runs the block version
 * beside single ticks and expects identical output.
 */
#include "dsp/SampleHold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double fs = 48000.0;

// The first three fields are the inputs of one tick and the last two are the outputs expected from
// it.
struct Frame
{
    float in;
    bool clock, reset;
    float hold;
    bool trigger;
};
// One state runs through all the rows, so a row's result depends on those before it. The initial
// value is fixed at -0.5, which none of the inputs use, so it is easy to tell from a sampled
// value.
void check (int mode, bool falling, const std::vector<Frame>& frames)
{
    SampleHoldState s;
    for (size_t i = 0; i < frames.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& f = frames[i];
        const auto out =
            sampleHoldTick (s, monoCableSample (f.in), f.clock, f.reset, mode, -0.5f, falling, fs);
        EXPECT_EQ (out.hold.left, f.hold);
        EXPECT_EQ (out.trigger > 0.0f, f.trigger);
    }
}
} // namespace

TEST (SampleHold, SampleTrackAndReset)
{
    using namespace sampleHoldMode;
    // Initial -0.5 on the first sample; TRIG on each edge (it lasts 48 samples, so these rows stay inside it).
    check (sample, false,
           { { 0.1f, false, false, -0.5f, false },
             { 0.2f, true, false, 0.2f, true },
             { 0.3f, true, false, 0.2f, true },
             { 0.4f, false, false, 0.2f, true },
             { 0.5f, false, true, -0.5f, false },
             { 0.6f, true, false, 0.6f, true } });
    check (sample, true, { { 0.1f, true, false, -0.5f, false }, { 0.2f, false, false, 0.2f, true } });
    // Reset acts on its rising edge: the fourth row returns to -0.5, but in the fifth it is merely
    // still high, so the new clock tracks 0.5.
    check (track, false,
           { { 0.1f, true, false, 0.1f, true },
             { 0.2f, true, false, 0.2f, true },
             { 0.3f, false, false, 0.2f, true },
             { 0.4f, false, true, -0.5f, false },
             { 0.5f, true, true, 0.5f, true } });
    check (sample, false,
           { { 0.1f, false, false, -0.5f, false },
             { 0.2f, true, true, -0.5f, false } }); // a reset wins over a clock on its sample
    // With mode 7 the clock edge still raises TRIG, but the output stays at -0.5 where sample or
    // track would give 0.1.
    check (7, false, { { 0.1f, true, false, -0.5f, true } });
}

TEST (SampleHold, HoldsTheWholeCableSample)
{
    SampleHoldState s;
    const auto note = makeCableSample (64.0f, 64.0f / 127.0f, true);
    sampleHoldTick (s, monoCableSample (0.0f), false, false, sampleHoldMode::sample, 0.0f, false, fs);
    const auto out = sampleHoldTick (s, note, true, false, sampleHoldMode::sample, 0.0f, false, fs);
    EXPECT_EQ (out.hold, note);
    const auto held =
        sampleHoldTick (s, monoCableSample (3.0f), false, false, sampleHoldMode::sample, 0.0f, false, fs);
    EXPECT_EQ (held.hold, note);

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // The clock was low on the tick before, so this is a fresh edge and the NaN really is sampled.
    sampleHoldTick (s, monoCableSample (nan), true, false, sampleHoldMode::sample, 0.0f, false, fs);
    EXPECT_EQ (s.held, 0.0f) << "a sampled NaN holds 0";
}

TEST (SampleHold, TriggerLengthAndBlock)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        SampleHoldState s;
        int high = 0;
        // The clock rises once, at sample 10, and stays high, so the count is the length of a
        // single pulse: 44, 48 or 96 samples.
        for (int i = 0; i < 1000; ++i)
            high += sampleHoldTick (s, monoCableSample (1.0f), i >= 10, false, 0, 0.0f, false, rate).trigger
                    > 0.0f;
        EXPECT_EQ (high, (int) std::lround (rate * 0.001));
    }

    std::vector<float> in (300), clock (300), reset (300), hold (300), trigger (300);
    for (size_t i = 0; i < in.size(); ++i)
    {
        in[i] = (float) i;
        // With falling edges every 14 samples, new edges arrive while the 48-sample pulse is still
        // running. The reset at sample 50 comes right after the edge at 49 and cuts that pulse
        // short.
        clock[i] = (i / 7) % 2 == 0 ? 1.0f : 0.0f;
        reset[i] = i % 101 == 50 ? 1.0f : 0.0f;
    }
    SampleHoldState block, single;
    sampleHoldProcessBlock (block, in.data(), clock.data(), reset.data(), 0, 0.25f, true, fs, hold.data(),
                            trigger.data(), (int) in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        const auto out = sampleHoldTick (single, monoCableSample (in[i]), clock[i] > 0.5f, reset[i] > 0.5f, 0,
                                         0.25f, true, fs);
        ASSERT_EQ (hold[i], out.hold.left);
        ASSERT_EQ (trigger[i], out.trigger);
    }
}
