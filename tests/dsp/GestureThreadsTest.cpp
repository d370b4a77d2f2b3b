/*
 * Runs a posting thread against a loop that ticks the kernel, once each for the pad ring, the gate
 * button and the puck slot. The poster sets `done` after its last post; the test ticks until it
 * sees that, joins, then ticks on to drain what is still queued. Presses are counted one by one on
 * the output, while puck gestures may replace each other, so there the last one must win and none
 * may be torn.
 */
#include "dsp/BouncePad.h"
#include "dsp/GateButtonPulse.h"
#include "dsp/PadPulses.h"
#include "engine/graph/BouncePadGesture.h"
#include "engine/graph/GateButton.h"
#include "engine/graph/PadEventRing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace nodewharf;

// The interface thread posts while the audio thread's kernels take: nothing is lost or taken twice, and the
// kernels never wait. The engine mutex that serialises posters is a plain mutex here.

TEST (GestureThreads, PadPressesPostedFromAnotherThreadAllBecomePulses)
{
    PadEventRing ring (4);
    PadPulses pads;
    padPulsesPrepare (pads, 48000.0, 4);
    pads.triggerSamples = 2;
    constexpr int presses = 3000;
    std::atomic<bool> done { false };
    std::thread poster (
        [&]
        {
            for (int i = 0; i < presses;)
            {
                // A refused press leaves `i` as it is and is tried again, so exactly 3000 presses
                // are accepted.
                if (ring.setGate (i % 4, true, 40.0f + (float) (i % 4)))
                {
                    ring.setGate (i % 4, false, 0.0f);
                    ++i;
                }
                else
                {
                    std::this_thread::yield();
                }
            }
            done.store (true);
        });

    int sharedPulses = 0, padPulses = 0;
    float lastTrigger = 0.0f;
    std::array<float, 4> lastPad {};
    auto tick = [&]
    {
        const auto frame = padsTick<PadEvent> (pads, ring);
        // Counts rising edges, so the trigger must fall back to 0 between presses; two pulses run
        // together would count as one and fail the total.
        sharedPulses += frame.trigger > 0.0f && lastTrigger == 0.0f ? 1 : 0;
        lastTrigger = frame.trigger;
        for (size_t p = 0; p < 4; ++p)
        {
            padPulses += pads.padTriggers[p] > 0.0f && lastPad[p] == 0.0f ? 1 : 0;
            lastPad[p] = pads.padTriggers[p];
        }
    };
    while (! done.load())
        tick();
    poster.join();
    // 4 * 3000 * 3 + 16 = 36016 ticks, 12 for each press, which is enough even if the whole
    // backlog is still waiting.
    for (int i = 0; i < 4 * presses * 3 + 16; ++i)
        tick();
    EXPECT_EQ (sharedPulses, presses);
    EXPECT_EQ (padPulses, presses);
}

TEST (GestureThreads, ButtonPressesPostedFromAnotherThreadAreCountedOnce)
{
    GateButton button;
    button.mode = gateButtonMode::toggle;
    GateButtonPulse pulse;
    std::mutex engineMutex;
    constexpr int presses = 5000;
    std::atomic<bool> done { false };
    std::thread poster (
        [&]
        {
            for (int i = 0; i < presses; ++i)
            {
                std::lock_guard<std::mutex> lock (engineMutex);
                // Spins with the mutex held. That ends because the ticking side takes no lock.
                while (! button.setGate (true))
                    std::this_thread::yield();
                button.setGate (false);
            }
            done.store (true);
        });

    int toggles = 0;
    bool last = false;
    auto tick = [&]
    {
        const bool on = gateButtonsTick (pulse, button.mode, 1, button.gate.load(), button.pressCount);
        // Each press flips the toggle output, so two presses taken in one tick would cancel out
        // and leave the count short.
        toggles += on != last ? 1 : 0;
        last = on;
    };
    while (! done.load())
        tick();
    poster.join();
    for (int i = 0; i < 200; ++i)
        tick();
    EXPECT_EQ (toggles, presses);
    EXPECT_EQ (button.pressCount.load(), 0);
}

TEST (GestureThreads, PuckGesturesPostedFromAnotherThreadArriveWhole)
{
    BouncePadGesture slot;
    BouncePad pad;
    bouncePadPrepare (pad, 48000.0);
    std::atomic<bool> done { false };
    std::thread poster (
        [&]
        {
            for (int i = 1; i <= 2000; ++i)
            {
                // Every field of one gesture carries the same number, so a torn copy shows.
                const auto v = (float) i * 0.0004f;
                slot.post ({ v, v, v, v, i });
            }
            done.store (true);
        });

    int taken = 0;
    auto block = [&]
    {
        BouncePadGesture::Record r;
        if (slot.tryTake (r))
        {
            ASSERT_EQ (r.x, r.y);
            ASSERT_EQ (r.velocityX, r.x);
            // Exact comparison works because the poster computed the same float product from the
            // same integer.
            ASSERT_EQ ((float) r.held * 0.0004f, r.x);
            pad.applyGesture (r.x, r.y, r.velocityX, r.velocityY, r.held);
            ++taken;
        }
        for (int i = 0; i < 16; ++i)
            pad.tick (0.0f, 0.0f, 1.0, 0.85f);
    };
    while (! done.load())
        block();
    poster.join();
    // Takes the final gesture if it was posted after the loop's last look; 2000 * 0.0004 gives the
    // 0.8 expected below.
    block();
    EXPECT_GT (taken, 0);
    EXPECT_EQ (pad.grabbed, 2000) << "the last gesture is the one that stays";
    EXPECT_FLOAT_EQ ((float) pad.x, 0.8f);
}
