/*
 * Tries the X connection on a detached thread and waits for its answer under a time limit. Asker
 * and opener share one attempt record, whose flags are touched only under its lock. The last of
 * the two to let go frees it.
 */
#include "standalone/DisplayCheck.h"

#include <X11/Xlib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace nodewharf
{
namespace
{
const std::string needsDisplay = "Nodewharf needs a graphical display, and none could be opened";

/** What the opening thread tells the asking one; shared, since a thread stuck in a server that never
    answers outlives the question. */
struct OpenAttempt
{
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    bool opened = false;
};
} // namespace

std::optional<std::string> displayProblem (const char* displayName, std::chrono::milliseconds bound)
{
    if (displayName == nullptr || *displayName == '\0')
        return needsDisplay + " (DISPLAY is not set).";
    // Copied, because the thread may still read the name after the caller's string is gone.
    const std::string name = displayName;

    auto attempt = std::make_shared<OpenAttempt>();
    std::thread (
        [attempt, name]
        {
            auto* display = ::XOpenDisplay (name.c_str());
            if (display != nullptr)
                ::XCloseDisplay (display);
            // Locked only after the Xlib calls, so a stuck open cannot keep the asker from timing
            // out.
            const std::lock_guard<std::mutex> hold (attempt->lock);
            attempt->opened = display != nullptr;
            attempt->done = true;
            attempt->finished.notify_all();
        })
        .detach();

    std::unique_lock<std::mutex> hold (attempt->lock);
    // The predicate also covers an answer that came before the wait. Whole seconds are printed:
    // 1500 ms reads "1 s".
    if (! attempt->finished.wait_for (hold, bound, [&] { return attempt->done; }))
        return needsDisplay + " (DISPLAY=" + name + " did not answer within "
               + std::to_string (bound.count() / 1000) + " s).";
    if (! attempt->opened)
        return needsDisplay + " (DISPLAY=" + name + ").";
    return std::nullopt;
}
} // namespace nodewharf
