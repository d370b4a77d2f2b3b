#pragma once

#include <functional>

namespace torvel
{
/** Runs `job` once on a thread of its own that the caller does not wait for; false when no thread could be
    started. For the interface's background reads, which post their results back to the message thread.
    When the program ends or the plug-in's library is unloaded, jobs still running are waited for a few
    seconds, so that a thread is not left running code that is gone. Used instead of
    `juce::Thread::launch`, whose self-deleting thread can destroy its lock while the starting thread still
    holds it when the job ends at once. */
bool startBackgroundJob (std::function<void()> job);
} // namespace torvel
