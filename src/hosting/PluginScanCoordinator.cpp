/*
 * Starts a scan worker, exchanges messages with it over the pipe and ends it. The client thread
 * launches and polls, the connection thread files incoming payloads under `stateLock` and signals
 * `stateChanged`, and the heartbeat thread pings. `sendLock` keeps pings and requests apart. Once
 * set, `stopped` stays set, so every later wait reports the worker as gone.
 */
#include "hosting/PluginScanCoordinator.h"

#include "hosting/PluginHostLog.h"
#include "hosting/ScanWorkerProcess.h"

#include <chrono>
#include <sys/stat.h>

namespace nodewharf
{
namespace
{
constexpr int disconnectWaitMs = 4000;
constexpr mode_t ownerOnlyFifo = S_IRUSR | S_IWUSR;
} // namespace

PluginScanCoordinator::PluginScanCoordinator (const juce::File& workerExecutable)
    : juce::Thread ("Nodewharf scan heartbeat")
{
    // A failed step skips the rest, so the heartbeat starts only after the greeting. Whatever was
    // already made is left to the destructor.
    launched = launch (workerExecutable) && waitForGreeting() && startThread();
    if (! launched)
        appendPluginHostLog ("Probe worker launch failed");
}

PluginScanCoordinator::~PluginScanCoordinator()
{
    // `notify` cuts the heartbeat's pause short, and -1 waits without limit, so `run` has returned
    // before the members it uses go.
    signalThreadShouldExit();
    notify();
    stopThread (-1);

    terminateWorkerProcess (workerProcess);
    disconnect (disconnectWaitMs, Notify::no);
    pendingReply.reset();
    // Returns at once if the worker has ended, else gives it a second bounded wait.
    terminateWorkerProcess (workerProcess);

    // Closing the pipe unlinked its FIFOs; the folder goes with anything a failed start left in it.
    if (pipeFolder != juce::File())
        pipeFolder.deleteRecursively();
}

bool PluginScanCoordinator::launch (const juce::File& workerExecutable)
{
    if (workerExecutable.getFullPathName().isEmpty() || ! workerExecutable.existsAsFile())
        return false;

    // Kept in the member before any later step can fail, so the destructor finds the folder.
    pipeFolder = makePrivatePipeFolder();
    if (pipeFolder == juce::File())
        return false;

    // The worker cuts its command line at the first blank, which the folder's path never holds.
    const auto pipePath =
        pipeFolder.getChildFile ("NodewharfScan" + juce::Uuid().toString()).getFullPathName();
    if (! createPipe (pipePath, PluginScan::pipeTimeoutMs, true))
        return false;

    // JUCE makes the FIFOs readable and writable by everyone (less the umask); the folder already keeps
    // other users out, and the FIFOs say so too.
    for (const auto* end : { "_in", "_out" })
        if (::chmod ((pipePath + end).toRawUTF8(), ownerOnlyFifo) != 0)
            return false;

    // Started last, because the worker needs an existing pipe. With stream flags of 0 its output
    // is not captured; nothing here reads it.
    return workerProcess.start (
        juce::StringArray { workerExecutable.getFullPathName(), torvel::scanWorkerSwitch + pipePath }, 0);
}

bool PluginScanCoordinator::waitForGreeting()
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds (PluginScan::greetingTimeoutMs);
    std::unique_lock<std::mutex> lock (stateLock);
    while (! helloReceived)
    {
        // Checked about every 50 ms, so a worker that dies after 200 ms ends the wait near 250 ms,
        // not at 3000.
        if (stopped || ! workerProcess.isRunning() || std::chrono::steady_clock::now() >= deadline)
            break;
        stateChanged.wait_for (lock, std::chrono::milliseconds (PluginScan::replyPollMs));
    }
    return helloReceived && ! stopped;
}

bool PluginScanCoordinator::sendRequest (const juce::MemoryBlock& request)
{
    const std::lock_guard<std::mutex> lock (sendLock);
    return sendMessage (request);
}

PluginScanCoordinator::WaitResult PluginScanCoordinator::waitForReply (torvel::XmlTree& reply)
{
    std::unique_lock<std::mutex> lock (stateLock);
    stateChanged.wait_for (lock, std::chrono::milliseconds (PluginScan::replyPollMs),
                           [this] { return replyReady || stopped; });

    // A crashed worker is seen here even before the pipe reports the loss.
    if (stopped || ! workerProcess.isRunning())
        return WaitResult::workerGone;
    if (! replyReady)
        return WaitResult::waiting;

    // Cleared under the lock, so each reply is handed out once.
    replyReady = false;
    reply = std::move (pendingReply);
    return WaitResult::replied;
}

void PluginScanCoordinator::connectionLost()
{
    {
        // Without the lock, a waiter between its test and its sleep could miss the signal.
        const std::lock_guard<std::mutex> lock (stateLock);
        stopped = true;
    }
    stateChanged.notify_all();
}

void PluginScanCoordinator::messageReceived (const juce::MemoryBlock& payload)
{
    if (payload == torvel::scanPingMessage)
        return;

    {
        const std::lock_guard<std::mutex> lock (stateLock);
        if (payload == torvel::scanHelloMessage)
        {
            helloReceived = true;
        }
        else
        {
            // Invalid XML gives null but still sets `replyReady`, so the waiter learns of it at
            // once.
            pendingReply = PluginScan::parseReply (payload);
            replyReady = true;
        }
    }
    stateChanged.notify_all();
}

void PluginScanCoordinator::run()
{
    while (! threadShouldExit())
    {
        bool sent;
        {
            const std::lock_guard<std::mutex> lock (sendLock);
            sent = sendMessage (torvel::scanPingMessage);
        }
        if (! sent)
        {
            // Called after `sendLock` is released.
            connectionLost();
            return;
        }
        wait (PluginScan::heartbeatIntervalMs);
    }
}
} // namespace nodewharf
