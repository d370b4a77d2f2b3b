#include "framework/platform/BackgroundJobs.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace torvel
{
namespace
{
// Longer than a folder scan or a file read takes; a job still running after it is left to end alone.
constexpr std::chrono::seconds unloadWait { 5 };

/** The jobs' threads. A finished one is joined when the next job starts; the rest are waited for when this
    goes. What a job's thread touches after its job lives in `Shared`, which outlives a thread left running. */
class JobThreads
{
public:
    ~JobThreads()
    {
        std::unique_lock<std::mutex> lock (shared->mutex);
        shared->changed.wait_for (lock, unloadWait, [this] { return shared->running == 0; });
        for (auto& entry : entries)
            if (*entry.done)
                entry.thread.join();
            else
                entry.thread.detach();
    }

    bool start (std::function<void()> job)
    {
        std::vector<std::thread> finished;
        bool started = false;
        {
            const std::lock_guard<std::mutex> lock (shared->mutex);
            for (auto it = entries.begin(); it != entries.end();)
            {
                if (*it->done)
                {
                    finished.push_back (std::move (it->thread));
                    it = entries.erase (it);
                }
                else
                    ++it;
            }
            auto done = std::make_shared<bool> (false);
            ++shared->running;
            try
            {
                entries.push_back ({ std::thread (
                                         [state = shared, done, job = std::move (job)]
                                         {
                                             job();
                                             const std::lock_guard<std::mutex> finishing (state->mutex);
                                             *done = true;
                                             --state->running;
                                             state->changed.notify_all();
                                         }),
                                     done });
                started = true;
            }
            catch (const std::system_error&)
            {
                --shared->running;
            }
        }
        // Their jobs have ended: each join only waits for its thread to leave.
        for (auto& thread : finished)
            thread.join();
        return started;
    }

private:
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable changed;
        int running = 0;
    };
    struct Entry
    {
        std::thread thread;
        std::shared_ptr<bool> done;
    };

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::vector<Entry> entries;
};
} // namespace

bool startBackgroundJob (std::function<void()> job)
{
    static JobThreads threads;
    return threads.start (std::move (job));
}
} // namespace torvel
