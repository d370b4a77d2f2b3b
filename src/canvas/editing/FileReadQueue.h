#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace nodewharf
{
/** Reads sample and wavetable files one at a time on a thread of its own, so that neither the message thread
    nor the audio thread waits for a disk or a decoder. The thread starts with the first read; destroying the
    queue waits for the read under way and drops the ones still waiting. */
class FileReadQueue
{
public:
    FileReadQueue();
    ~FileReadQueue();

    /** Message thread. Runs `read` on the queue's thread after the reads posted before it; `read` hands
        its result back itself (`juce::MessageManager::callAsync`). */
    void post (std::function<void()> read);

private:
    std::unique_ptr<juce::ThreadPool> pool;
};
} // namespace nodewharf
