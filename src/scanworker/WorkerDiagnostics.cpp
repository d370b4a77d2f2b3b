#include "scanworker/WorkerDiagnostics.h"

#include "hosting/PluginHostLog.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace nodewharf::WorkerDiagnostics
{
namespace
{
constexpr int pipeBytes = 16384;
constexpr int chunkBytes = 4096;
constexpr int windowBytesLimit = 65536;
constexpr juce::uint32 windowMs = 1000;
constexpr int idleWaitMs = 20;

void closeDescriptor (int& descriptor)
{
    if (descriptor >= 0)
        ::close (descriptor);
    descriptor = -1;
}
} // namespace

StderrCapture::StderrCapture()
    : juce::Thread ("Worker diagnostic drain")
{
    int ends[2];
    if (::pipe2 (ends, O_CLOEXEC) != 0)
        return;
    readFd = ends[0];
    writeFd = ends[1];
    ::fcntl (writeFd, F_SETPIPE_SZ, pipeBytes); // the kernel rounds up to whole pages

    savedStderrFd = ::fcntl (STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (savedStderrFd < 0 || ::dup2 (writeFd, STDERR_FILENO) < 0)
    {
        closeAll();
        return;
    }

    active = startThread();
    if (! active)
        restoreStderr();
}

StderrCapture::~StderrCapture()
{
    restoreStderr();
    signalThreadShouldExit();
    notify();
    stopThread (-1);
    closeAll();
}

void StderrCapture::restoreStderr()
{
    if (savedStderrFd < 0)
        return;
    ::dup2 (savedStderrFd, STDERR_FILENO);
    closeDescriptor (savedStderrFd);
    closeDescriptor (writeFd);
}

void StderrCapture::closeAll()
{
    closeDescriptor (readFd);
    closeDescriptor (writeFd);
    closeDescriptor (savedStderrFd);
}

void StderrCapture::run()
{
    auto windowStart = juce::Time::getMillisecondCounter();
    int windowBytes = 0;
    char chunk[chunkBytes];

    while (! threadShouldExit())
    {
        int waiting = 0;
        ssize_t count = 0;
        if (::ioctl (readFd, FIONREAD, &waiting) == 0 && waiting > 0)
            count = ::read (readFd, chunk, (size_t) juce::jmin (waiting, chunkBytes));

        if (count <= 0)
        {
            wait (idleWaitMs);
            continue;
        }

        const auto now = juce::Time::getMillisecondCounter();
        if (now - windowStart >= windowMs)
        {
            windowStart = now;
            windowBytes = 0;
        }
        if (windowBytes >= windowBytesLimit)
            continue;

        const auto logged = juce::jmin (windowBytesLimit - windowBytes, (int) count);
        appendPluginHostLog ("Worker stderr: " + juce::String::fromUTF8 (chunk, logged));
        windowBytes += logged;
    }
}
} // namespace nodewharf::WorkerDiagnostics
