#include "canvas/editing/FileReadQueue.h"

namespace nodewharf
{
namespace
{
// A decode of the largest sample takes a few seconds; waiting longer at close means a stuck disk.
constexpr int closingWaitMs = 10000;
} // namespace

FileReadQueue::FileReadQueue() = default;

FileReadQueue::~FileReadQueue()
{
    if (pool != nullptr)
        pool->removeAllJobs (true, closingWaitMs);
}

void FileReadQueue::post (std::function<void()> read)
{
    if (pool == nullptr)
        pool = std::make_unique<juce::ThreadPool> (1, 0, juce::Thread::Priority::low);
    pool->addJob (std::move (read));
}
} // namespace nodewharf
