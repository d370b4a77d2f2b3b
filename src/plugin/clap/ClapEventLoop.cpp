/*
 * Lends JUCE's file descriptors to one attached host, the driver, which then calls back to have
 * them dispatched. Instances attach and detach their hosts; the driver keeps the job until it
 * detaches, when release takes everything back and chooseDriver looks for a successor. The set
 * registeredFds mirrors what the driver has accepted, and registerFds brings it in line whenever
 * JUCE's own list changes.
 */
#include "plugin/clap/ClapEventLoop.h"

#include <algorithm>

namespace nodewharf::clap
{
namespace
{
// Either extension is enough, provided its register function is really there.
bool canDrive (const ClapHostAccess& host)
{
    return (host.fdSupport != nullptr && host.fdSupport->register_fd != nullptr)
           || (host.timerSupport != nullptr && host.timerSupport->register_timer != nullptr);
}
} // namespace

ClapEventLoop::ClapEventLoop()
{
    juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
}

ClapEventLoop::~ClapEventLoop()
{
    juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
}

void ClapEventLoop::attach (const ClapHostAccess& host)
{
    // The pointer is kept, so the host object must live until detach.
    hosts.push_back (&host);
    if (driver == nullptr)
        chooseDriver();
}

void ClapEventLoop::detach (const ClapHostAccess& host)
{
    // The leaving host goes from the list before a successor is sought, or it could be chosen
    // again.
    hosts.erase (std::remove (hosts.begin(), hosts.end(), &host), hosts.end());
    if (driver == &host)
    {
        // Must come before chooseDriver, which overwrites the driver and timer id that are needed
        // to unregister.
        release();
        chooseDriver();
    }
}

void ClapEventLoop::dispatchFd (int fd)
{
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

void ClapEventLoop::dispatchAll()
{
    // A descriptor's callback reads only what is there, so calling it with nothing to read costs a check.
    for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

void ClapEventLoop::fdCallbacksChanged()
{
    // Without a driver nothing needs doing: chooseDriver registers the descriptors current at that
    // time.
    if (driver != nullptr)
        registerFds();
}

void ClapEventLoop::chooseDriver()
{
    const auto found =
        std::find_if (hosts.begin(), hosts.end(), [] (auto* host) { return canDrive (*host); });
    if (found == hosts.end())
        return;
    driver = *found;
    if (driver->timerSupport != nullptr && driver->timerSupport->register_timer != nullptr)
        if (! driver->timerSupport->register_timer (driver->host, dispatchPeriodMilliseconds, &timerId))
            timerId = CLAP_INVALID_ID;
    registerFds();
}

// Needs a driver, since it is dereferenced at once.
void ClapEventLoop::release()
{
    const auto* fds = driver->fdSupport;
    if (fds != nullptr && fds->unregister_fd != nullptr)
        for (const auto fd : registeredFds)
            fds->unregister_fd (driver->host, fd);
    registeredFds.clear();
    const auto* timers = driver->timerSupport;
    if (timerId != CLAP_INVALID_ID && timers != nullptr && timers->unregister_timer != nullptr)
        timers->unregister_timer (driver->host, timerId);
    timerId = CLAP_INVALID_ID;
    driver = nullptr;
}

void ClapEventLoop::registerFds()
{
    const auto* fds = driver->fdSupport;
    if (fds == nullptr || fds->register_fd == nullptr)
        return;
    const auto current = juce::LinuxEventLoopInternal::getRegisteredFds();
    const std::set<int> wanted (current.begin(), current.end());
    // Sends the host only the differences: with 5 and 7 registered and JUCE now listing 7 and 9, 5
    // is unregistered, 7 left alone and 9 added.
    for (auto it = registeredFds.begin(); it != registeredFds.end();)
    {
        if (wanted.count (*it) != 0)
        {
            ++it;
            continue;
        }
        if (fds->unregister_fd != nullptr)
            fds->unregister_fd (driver->host, *it);
        it = registeredFds.erase (it);
    }
    // A descriptor the host refuses is not recorded, so the next change tries it again.
    for (const auto fd : wanted)
        if (registeredFds.count (fd) == 0
            && fds->register_fd (driver->host, fd, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR))
            registeredFds.insert (fd);
}
} // namespace nodewharf::clap
