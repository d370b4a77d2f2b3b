/*
 * Checks how button presses made between audio blocks become gates that are read one sample at a
 * time. Presses go through `setGate` on the shared button state, which queues them in
 * `pressCount`; `gateButtonsTick` then works the queue off while `GateButtonPulse` keeps the
 * progress from sample to sample. The tests click first and run afterwards, so a click is over
 * before the first sample is read.
 */
#include "dsp/GateButtonPulse.h"
#include "engine/graph/GateButton.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>

using namespace nodewharf;

namespace
{
// A button as the engine shares it, with its pulse beside it.
struct Button
{
    explicit Button (int mode)
    {
        state.mode = mode;
        state.holdLength = gateButtonTriggerSamples (48000.0);
    }

    // The gates of `n` samples as a string of 0 and 1.
    std::string run (int n)
    {
        // The gate is read anew for every sample, and the pulse lives on in the button, so
        // consecutive calls join without a gap.
        std::string gates;
        for (int i = 0; i < n; ++i)
            gates +=
                gateButtonsTick (pulse, state.mode, state.holdLength, state.gate.load(), state.pressCount)
                    ? '1'
                    : '0';
        return gates;
    }

    GateButton state;
    GateButtonPulse pulse;
};
} // namespace

TEST (GateButtonPulse, ModesTurnPressesIntoGates)
{
    struct Case
    {
        const char* what;
        int mode;
        int clicks;
        bool holdAfter;
        const char* expected;
    };
    // A finished momentary click still gives one high sample, and two clicks give two in a row. In
    // toggle mode one press is taken per sample: the first turns the gate on at sample 0, the
    // second turns it off at sample 1, hence "1000".
    const Case cases[] = {
        { "momentary click within a block", gateButtonMode::momentary, 1, false, "1000" },
        { "momentary two clicks", gateButtonMode::momentary, 2, false, "1100" },
        { "momentary held", gateButtonMode::momentary, 1, true, "1111" },
        { "toggle twice in one block", gateButtonMode::toggle, 2, false, "1000" },
        { "toggle once", gateButtonMode::toggle, 1, false, "1111" },
        { "nothing", gateButtonMode::trigger, 0, false, "0000" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Button button (c.mode);
        for (int k = 0; k < c.clicks; ++k)
        {
            button.state.setGate (true);
            button.state.setGate (false);
        }
        if (c.holdAfter)
            button.state.setGate (true);
        EXPECT_EQ (button.run (4), c.expected);
    }
}

TEST (GateButtonPulse, HeldMomentaryDiscardsQueuedPresses)
{
    Button button (gateButtonMode::momentary);
    button.state.setGate (true);
    EXPECT_EQ (button.run (3), "111");
    // A press left in the queue would sound as an extra high sample after the release.
    EXPECT_EQ (button.state.pressCount.load(), 0);
    button.state.setGate (false);
    EXPECT_EQ (button.run (2), "00");
}

TEST (GateButtonPulse, TriggerPressesGivePulsesWithOneLowSampleBetween)
{
    Button button (gateButtonMode::trigger);
    EXPECT_EQ (button.state.holdLength, 240);
    for (int k = 0; k < 3; ++k)
    {
        button.state.setGate (true);
        button.state.setGate (false);
    }
    // Each pulse takes 240 high samples and one low one, so three need 3 x 241 = 723; the last 10
    // samples show that no fourth pulse follows.
    const auto gates = button.run (3 * 241 + 10);
    const std::string pulse (240, '1');
    EXPECT_EQ (gates, pulse + "0" + pulse + "0" + pulse + "0" + std::string (10, '0'));
    EXPECT_EQ (button.state.pressCount.load(), 0);
}

TEST (GateButtonPulse, TriggerLengthFollowsTheRate)
{
    // The length is 5 ms: 44100 x 0.005 = 220.5 gives 221. Rates of 0 and NaN count as 44100, and
    // a rate of 1 Hz still gives one sample instead of none.
    const struct
    {
        double rate;
        int samples;
    } cases[] = {
        { 44100.0, 221 }, { 48000.0, 240 }, { 96000.0, 480 }, { 0.0, 221 }, { NAN, 221 }, { 1.0, 1 }
    };
    for (const auto& c : cases)
        EXPECT_EQ (gateButtonTriggerSamples (c.rate), c.samples) << c.rate;
}
