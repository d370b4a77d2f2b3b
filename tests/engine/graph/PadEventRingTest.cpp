/*
 * These tests cover two ways of handing presses to the audio thread. PadEventRing queues each
 * accepted press with its pad and value for pop, and keeps a mask of the pads that are down.
 * GateButton queues nothing and keeps a gate and a count of waiting presses. Both refuse a further
 * press once 127 are waiting, and setGate reports this by returning false.
 */
#include "engine/graph/GateButton.h"
#include "engine/graph/PadEventRing.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <thread>

using namespace nodewharf;

TEST (PadEventRing, PressesQueueInOrderWithTheirPadValue)
{
    PadEventRing ring (8);
    EXPECT_TRUE (ring.isEmpty());
    EXPECT_TRUE (ring.setGate (3, true, 64.0f));
    EXPECT_TRUE (ring.setGate (7, true, 71.5f));
    // The mask has one bit per pad, so pads 3 and 7 give 8 + 128 = 136.
    EXPECT_EQ (ring.heldMask.load(), (1 << 3) | (1 << 7));
    EXPECT_EQ (ring.pressCount[3].load(), 1);

    EXPECT_TRUE (ring.setGate (3, false, 0.0f));
    EXPECT_EQ (ring.heldMask.load(), 1 << 7) << "a release only clears the held bit";

    PadEvent event;
    ASSERT_TRUE (ring.pop (event));
    EXPECT_EQ (event.pad, 3);
    EXPECT_EQ (event.value, 64.0f);
    ASSERT_TRUE (ring.pop (event));
    EXPECT_EQ (event.pad, 7);
    EXPECT_EQ (event.value, 71.5f);
    // Two presses and one release leave only two events, as a release is not queued.
    EXPECT_FALSE (ring.pop (event));
    EXPECT_TRUE (ring.isEmpty());
}

TEST (PadEventRing, PadsThatDoNotExistAreRefused)
{
    // Valid pads run from 0 to padCount - 1; a refused call must leave both the queue and the mask
    // untouched, for releases as well.
    struct Case
    {
        const char* what;
        int32_t padCount, pad;
        bool pressed;
    };
    const Case cases[] = {
        { "pad 4 of four", 4, 4, true },
        { "release of pad 8 of eight", 8, 8, false },
        { "pad 16", 16, 16, true },
        { "negative pad", 16, -1, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PadEventRing ring (c.padCount);
        EXPECT_FALSE (ring.setGate (c.pad, c.pressed, 60.0f));
        EXPECT_TRUE (ring.isEmpty());
        EXPECT_EQ (ring.heldMask.load(), 0);
    }
}

TEST (PadEventRing, AFullRingRefusesThePressButKeepsThePadHeld)
{
    PadEventRing ring (16);
    // No release comes between these presses: the ring queues a press even for a pad that is
    // already held, where GateButton would ignore it.
    for (int i = 0; i < 127; ++i)
        ASSERT_TRUE (ring.setGate (5, true, 60.0f)) << "press " << i + 1;

    EXPECT_FALSE (ring.setGate (5, true, 60.0f)) << "the 128th press";
    EXPECT_EQ (ring.heldMask.load(), 1 << 5);
    EXPECT_EQ (ring.pressCount[5].load(), 127) << "a refused press is not counted";

    PadEvent event;
    ASSERT_TRUE (ring.pop (event));
    EXPECT_TRUE (ring.setGate (5, true, 60.0f)) << "room again once the audio thread read one";
}

TEST (PadEventRing, ConsumerSeesEveryAcceptedPressWhole)
{
    PadEventRing ring (16);
    // A float holds every whole number up to this size exactly, so the press number survives as
    // the pad value.
    constexpr int presses = 100000;
    std::atomic<bool> producerDone { false };
    std::atomic<int> accepted { 0 };

    // The pad value carries the press number, so a torn or reordered slot shows.
    std::thread producer (
        [&]
        {
            for (int i = 1; i <= presses; ++i)
            {
                // A full ring refuses the press, so the producer tries the same number again until
                // the consumer has made room.
                while (! ring.setGate (i % 16, true, float (i)))
                    std::this_thread::yield();
                ring.setGate (i % 16, false, 0.0f);
                ++accepted;
            }
            producerDone = true;
        });

    int received = 0, bad = 0;
    float last = 0.0f;
    for (bool finished = false; ! finished;)
    {
        // The flag is read before the ring is drained. Once it reads true, every press is already
        // queued and this last drain finds them all; read afterwards, it could end the loop with
        // presses still waiting.
        finished = producerDone;
        for (PadEvent event; ring.pop (event);)
        {
            // Values must rise and match their pad: press 35 belongs to pad 3. A lost press would
            // pass here, but shows in the count compared below.
            bad += event.value <= last || event.pad != int (event.value) % 16;
            last = event.value;
            ++received;
        }
    }
    producer.join();

    EXPECT_EQ (bad, 0);
    EXPECT_EQ (received, accepted.load());
    // Every press was followed by a release of the same pad.
    EXPECT_EQ (ring.heldMask.load(), 0);
}

TEST (GateButton, PostsFollowTheButtonAndCountPresses)
{
    GateButton button;
    EXPECT_TRUE (button.setGate (true));
    EXPECT_TRUE (button.gate.load());
    EXPECT_EQ (button.pressCount.load(), 1);

    EXPECT_TRUE (button.setGate (true)) << "pressing a button that is down is accepted";
    EXPECT_EQ (button.pressCount.load(), 1) << "and changes nothing";

    EXPECT_TRUE (button.setGate (false));
    EXPECT_FALSE (button.gate.load());
    EXPECT_TRUE (button.setGate (false));
    EXPECT_EQ (button.pressCount.load(), 1);
}

TEST (GateButton, RefusesAPressWhile127Wait)
{
    GateButton button;
    // Releases do not lower the count, so 127 full press and release pairs leave 127 waiting with
    // the button up.
    for (int i = 0; i < 127; ++i)
    {
        ASSERT_TRUE (button.setGate (true));
        ASSERT_TRUE (button.setGate (false));
    }

    EXPECT_FALSE (button.setGate (true));
    EXPECT_FALSE (button.gate.load()) << "a refused press leaves the button up";
    EXPECT_FALSE (button.uiState);

    button.pressCount.fetch_sub (1); // the audio thread takes one
    EXPECT_TRUE (button.setGate (true));
    EXPECT_TRUE (button.gate.load());
}

TEST (PadEventRing, AudioThreadReadsAllocateNothing)
{
    PadEventRing ring (4);
    // Posted before the counter starts, so only the reads are measured, including a pop from an
    // empty ring.
    ring.setGate (1, true, 62.0f);

    test::AllocationCounter allocations;
    PadEvent event;
    EXPECT_FALSE (ring.isEmpty());
    EXPECT_TRUE (ring.pop (event));
    EXPECT_FALSE (ring.pop (event));
    EXPECT_EQ (allocations.count(), 0u);
}
