/*
 * Moves the job into a detached thread and reports a failed thread start as false.
 */
#include "framework/platform/DetachedJob.h"

#include <system_error>
#include <thread>

namespace torvel
{
bool startDetachedJob (std::function<void()> job)
{
    try
    {
        std::thread (std::move (job)).detach();
        return true;
    }
    catch (const std::system_error&)
    {
        return false;
    }
}
} // namespace torvel
