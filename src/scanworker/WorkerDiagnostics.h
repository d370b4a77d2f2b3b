#pragma once

#include <juce_core/juce_core.h>

namespace nodewharf::WorkerDiagnostics
{
/** Turns what plug-ins print to the standard error stream of the worker (descriptor 2) into records of the
    shared log: descriptor 2 feeds a 16 KiB pipe that the thread "Worker diagnostic drain" empties, in chunks
    of at most 4,096 bytes, each logged as "Worker stderr: " + its text, at most 65,536 bytes a second (the
    rest is read and dropped). The worker makes one for its whole life. Setup failures leave descriptor 2 as
    it was and are not reported. */
class StderrCapture : private juce::Thread
{
public:
    /** Redirects descriptor 2 and starts the drain thread. */
    StderrCapture();
    /** Puts descriptor 2 back and stops the thread; text still waiting in the pipe is not logged. */
    ~StderrCapture() override;

    StderrCapture (const StderrCapture&) = delete;
    StderrCapture& operator= (const StderrCapture&) = delete;

    /** True when descriptor 2 feeds the pipe and the drain thread runs. */
    bool isActive() const noexcept { return active; }

private:
    void run() override;
    void restoreStderr();
    void closeAll();

    int readFd = -1, writeFd = -1, savedStderrFd = -1;
    bool active = false;
};
} // namespace nodewharf::WorkerDiagnostics
