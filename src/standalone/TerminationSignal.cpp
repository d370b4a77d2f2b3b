/*
 * Carries SIGTERM from a signal handler to the message thread through a pipe. The handler finds
 * the write end in a file-wide atomic, and JUCE's event loop watches the read end and runs the
 * action from there.
 */
#include "standalone/TerminationSignal.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace nodewharf
{
namespace
{
std::atomic<int> pipeWriteEnd { -1 };

void onTerminate (int)
{
    // write() may change errno, which the interrupted code may be about to read.
    const auto savedErrno = errno;
    if (const auto fd = pipeWriteEnd.load(); fd >= 0)
    {
        const char byte = 1;
        // A full pipe already holds a request.
        [[maybe_unused]] const auto written = ::write (fd, &byte, 1);
    }
    errno = savedErrno;
}

void setTerminateAction (void (*handler) (int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction (SIGTERM, &action, nullptr);
}
} // namespace

TerminationSignal::TerminationSignal (std::function<void()> onSignal)
    : action (std::move (onSignal))
{
    int ends[2];
    // Non-blocking at both ends: the handler cannot hang on a full pipe, and the draining loop
    // below stops once the pipe is empty.
    if (::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = ends[0];
    pipeWriteEnd.store (ends[1]);
    juce::LinuxEventLoop::registerFdCallback (readEnd,
                                              [this] (int fd)
                                              {
                                                  char bytes[16];
                                                  while (::read (fd, bytes, sizeof bytes) > 0)
                                                  {
                                                  }
                                                  if (action)
                                                      action();
                                              });
    // Installed last, when the pipe and its callback are ready.
    setTerminateAction (onTerminate);
}

TerminationSignal::~TerminationSignal()
{
    if (readEnd < 0)
        return;
    // Undone first, so that a later signal does not reach a closed pipe.
    setTerminateAction (SIG_DFL);
    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    ::close (pipeWriteEnd.exchange (-1));
    ::close (readEnd);
}
} // namespace nodewharf
