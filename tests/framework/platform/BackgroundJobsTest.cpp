#include "framework/platform/BackgroundJobs.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <gtest/gtest.h>

// Jobs that end at once are the case where a self-deleting thread can free its lock while the starting thread
// still holds it; under ThreadSanitizer that is reported.
TEST (BackgroundJobs, ShortJobsStartedBackToBackEachRunOnce)
{
    constexpr int jobCount = 64;
    std::atomic<int> finished { 0 };
    juce::WaitableEvent allFinished;
    for (int i = 0; i < jobCount; ++i)
        ASSERT_TRUE (torvel::startBackgroundJob (
            [&]
            {
                if (finished.fetch_add (1) + 1 == jobCount)
                    allFinished.signal();
            }));
    ASSERT_TRUE (allFinished.wait (30000)) << finished.load() << " of " << jobCount << " finished";
    EXPECT_EQ (finished.load(), jobCount);
}
