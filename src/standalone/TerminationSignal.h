#pragma once

#include <functional>

namespace nodewharf
{
/** Turns SIGTERM into a call on the message thread, so that the program ends as when its window closes.
    The handler only writes a byte into a pipe that the message loop watches; everything else runs there.
    At most one at a time; message thread. */
class TerminationSignal
{
public:
    explicit TerminationSignal (std::function<void()> onSignal);
    /** Puts SIGTERM's default action back. */
    ~TerminationSignal();

    TerminationSignal (const TerminationSignal&) = delete;
    TerminationSignal& operator= (const TerminationSignal&) = delete;

private:
    std::function<void()> action;
    int readEnd = -1;
};
} // namespace nodewharf
