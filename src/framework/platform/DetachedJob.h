#pragma once

#include <functional>

namespace torvel
{
/** Runs `job` once on a thread of its own that nobody waits for; false when no thread could be started.
    For the interface's background reads, which post their results back to the message thread. Used
    instead of `juce::Thread::launch`, whose self-deleting thread can destroy its lock while the starting
    thread still holds it when the job ends at once. */
bool startDetachedJob (std::function<void()> job);
} // namespace torvel
