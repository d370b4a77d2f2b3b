#pragma once

#include "plugin/clap/ClapHostAccess.h"

#include <juce_events/juce_events.h>
// The hook that JUCE's own plug-in wrappers use to hand its file descriptors to a host's run loop.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <set>
#include <vector>

namespace nodewharf::clap
{
/** JUCE's message loop in a host's process: JUCE posts its messages and timer callbacks through a socket and
    reads the X server's connection, both file descriptors of its run loop, which nothing of JUCE's polls inside
    a plug-in. One instance per process, shared by every plug-in instance; it hands the descriptors to the host
    of one of them (the first whose host has the file-descriptor or the timer extension) and dispatches them
    when that host calls back, and on a timer for what a descriptor does not announce (events Xlib has already
    read, a host without descriptor support). Main thread throughout: JUCE's message thread is the host's. */
class ClapEventLoop : private juce::LinuxEventLoopInternal::Listener
{
public:
    /** The period of the timer that dispatches every descriptor. */
    static constexpr uint32_t dispatchPeriodMilliseconds = 16;

    ClapEventLoop();
    ~ClapEventLoop() override;

    /** Main thread, after `host.lookUpExtensions`. */
    void attach (const ClapHostAccess& host);
    void detach (const ClapHostAccess& host);
    /** Whether some host drives the loop. */
    bool isDriven() const noexcept { return driver != nullptr; }

    /** The host calls these on the plug-in; any attached host's call is served. */
    void dispatchFd (int fd);
    void dispatchAll();

private:
    void fdCallbacksChanged() override;
    /** Hands the descriptors and the timer to the first host that can take them, taking them from the one that
        had them. */
    void chooseDriver();
    void release();
    void registerFds();

    std::vector<const ClapHostAccess*> hosts;
    const ClapHostAccess* driver = nullptr;
    std::set<int> registeredFds;
    clap_id timerId = CLAP_INVALID_ID;
};
} // namespace nodewharf::clap
