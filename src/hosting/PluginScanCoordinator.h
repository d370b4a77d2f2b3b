#pragma once

#include "hosting/PluginScanConnection.h"

#include <condition_variable>
#include <mutex>

namespace nodewharf
{
/** The scanning side's end of one NodewharfHost worker: makes the pipe in a private folder, starts the
    worker with the pipe's path, waits for its greeting, sends a heartbeat every second, and hands the
    worker's replies to the thread that waits for them. Destroying it ends the worker and removes the pipe
    and its folder.

    Threads: the client thread constructs, sends, waits and destroys; the heartbeat thread ("Nodewharf scan
    heartbeat") sends heartbeats; JUCE's connection thread runs `messageReceived` and `connectionLost`. */
class PluginScanCoordinator : public PluginScan::Connection, private juce::Thread
{
public:
    /** What one `waitForReply` saw. */
    enum class WaitResult
    {
        waiting = 0,   // nothing yet
        replied = 1,   // a reply was taken; its XML may be null
        workerGone = 2 // the connection was lost or the worker process is not running
    };

    /** Client thread; blocks for up to about 3 s while the worker starts. Afterwards `isLaunched` tells
        whether the coordinator may be used; when not, "Probe worker launch failed" has been logged. */
    explicit PluginScanCoordinator (const juce::File& workerExecutable);

    /** Client thread. Stops the heartbeat, kills the worker (waiting up to about 1 s), closes the pipe (up to
        4 s for the connection thread) and removes the pipe's folder. */
    ~PluginScanCoordinator() override;

    /** True when the worker greeted in time and the heartbeat runs. Set once by the constructor. */
    bool isLaunched() const noexcept { return launched; }

    /** Client thread. Sends one request under the send lock; false when it did not go out. */
    bool sendRequest (const juce::MemoryBlock& request);

    /** Client thread. Waits at most 50 ms. On `replied` the reply's XML (null when it was not valid) moves
        into `reply`; an earlier reply that nobody took has been discarded. */
    WaitResult waitForReply (torvel::XmlTree& reply);

    /** The private folder that holds this coordinator's pipe; removed by the destructor. */
    const juce::File& getPipeFolder() const noexcept { return pipeFolder; }

    void connectionMade() override {}
    /** Connection or heartbeat thread. Marks the worker as gone for every later wait. */
    void connectionLost() override;
    /** Connection thread. Ignores echoed heartbeats; takes the greeting; any other payload is the reply. */
    void messageReceived (const juce::MemoryBlock& payload) override;

private:
    void run() override;
    bool launch (const juce::File& workerExecutable);
    bool waitForGreeting();

    std::mutex sendLock;
    std::mutex stateLock;
    std::condition_variable stateChanged;
    juce::ChildProcess workerProcess;
    juce::File pipeFolder;
    torvel::XmlTree pendingReply;
    bool launched = false;
    bool helloReceived = false, replyReady = false, stopped = false;
};
} // namespace nodewharf
