/*
 * Checks a slot that passes the newest pad gesture from one thread to another. Posting replaces
 * what is waiting, and taking succeeds once for a gesture, or fails when nothing new is there or
 * the lock is held. The last test runs a real writer thread against a reader.
 */
#include "engine/graph/BouncePadGesture.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <thread>

using namespace nodewharf;

TEST (BouncePadGesture, TheAudioThreadTakesTheNewestGestureOnce)
{
    BouncePadGesture slot;
    BouncePadGesture::Record taken;
    EXPECT_FALSE (slot.tryTake (taken)) << "nothing posted yet";

    slot.post ({ 0.1f, 0.2f, 0.0f, 0.0f, 1 });
    slot.post ({ 0.3f, 0.4f, 2.0f, -1.0f, 0 });
    ASSERT_TRUE (slot.tryTake (taken));
    EXPECT_EQ (taken, (BouncePadGesture::Record { 0.3f, 0.4f, 2.0f, -1.0f, 0 }));
    EXPECT_FALSE (slot.tryTake (taken)) << "taken once";
}

TEST (BouncePadGesture, TheAudioThreadSkipsWhileTheInterfaceHoldsTheLock)
{
    BouncePadGesture slot;
    slot.post ({ 0.5f, 0.5f, 0.0f, 0.0f, 0 });
    // Setting the lock by hand stands for a post that is still under way, without needing a second
    // thread.
    slot.lock = 1;

    BouncePadGesture::Record taken;
    test::AllocationCounter allocations;
    EXPECT_FALSE (slot.tryTake (taken));
    EXPECT_EQ (allocations.count(), 0u);

    slot.lock = 0;
    EXPECT_TRUE (slot.tryTake (taken)) << "the gesture waited for the next block";
}

TEST (BouncePadGesture, ReaderNeverSeesATornGesture)
{
    BouncePadGesture slot;
    constexpr int posts = 100000;
    std::atomic<bool> writerDone { false };

    std::thread writer (
        [&]
        {
            for (int i = 1; i <= posts; ++i)
            {
                // All five members come from one number, so a mixture of two posts shows up as
                // unequal members. Floats hold whole numbers of this size exactly.
                const auto v = float (i);
                slot.post ({ v, v, v, v, i });
            }
            writerDone = true;
        });

    int bad = 0, lastHeld = 0;
    BouncePadGesture::Record taken;
    for (bool finished = false; ! finished;)
    {
        // Read before the take: once it is true, the take that follows comes after the last post
        // and can't miss it.
        finished = writerDone;
        if (slot.tryTake (taken))
        {
            const auto v = float (taken.held);
            bad += taken.x != v || taken.y != v || taken.velocityX != v || taken.velocityY != v
                   || taken.held <= lastHeld;
            lastHeld = taken.held;
        }
    }
    writer.join();

    EXPECT_EQ (bad, 0);
    EXPECT_EQ (lastHeld, posts) << "the last gesture arrives";
}
