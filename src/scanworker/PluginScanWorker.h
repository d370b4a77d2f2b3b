#pragma once

#include "hosting/PluginScanConnection.h"
#include "scanworker/WorkerDiagnostics.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <deque>
#include <mutex>

namespace nodewharf
{
/** NodewharfHost's end of the scan pipe. The connection thread echoes heartbeats at once, however busy the
    message thread is, and queues every other payload; the message thread serves the queue in arrival order,
    one request at a time, with exactly one reply each. When the connection is lost the process ends at once
    with exit code 0, abandoning queued requests. The scanning side waits for each reply before it sends the
    next request, so a queue beyond `maxQueuedRequests` or `maxQueuedRequestBytes` is a broken or hostile peer:
    the connection is given up rather than the memory held. */
class PluginScanWorker : public PluginScan::Connection, private juce::AsyncUpdater
{
public:
    /** The most requests waiting, and the most bytes they may hold together: two full frames. */
    static constexpr size_t maxQueuedRequests = 64;
    static constexpr size_t maxQueuedRequestBytes = 2 * PluginScan::maxFrameBytes;

    PluginScanWorker();
    /** Message thread. Disconnects without notification and restores the standard error stream. */
    ~PluginScanWorker() override;

    /** Any thread. Sends one payload under the send lock; false when the send failed. */
    bool sendLocked (const juce::MemoryBlock& payload);

    void connectionMade() override {}
    /** Connection thread. Ends the process with exit code 0 once the log is quiet, without running static
        destructors beside plug-in code that may still run on the message thread. */
    void connectionLost() override;
    /** Connection thread. Echoes "PING"; queues anything else for the message thread. */
    void messageReceived (const juce::MemoryBlock& payload) override;

private:
    friend std::unique_ptr<PluginScanWorker> createScanWorker (const juce::String& parameters);

    void handleAsyncUpdate() override;
    void handleScanRequests();

    std::mutex sendLock;
    std::mutex queueLock;
    std::deque<juce::MemoryBlock> pendingRequests;
    /** The bytes of `pendingRequests`, under `queueLock`. */
    size_t queuedBytes = 0;
    bool busy = false;
    juce::AudioPluginFormatManager formatManager;
    std::unique_ptr<WorkerDiagnostics::StderrCapture> stderrCapture;
};

/** The pipe named by the worker's command-line parameters: after trimming they must begin with
    `torvel::scanWorkerSwitch` (letter case counts); the name runs from there to the first blank. Empty when
    the switch is missing or the name is empty. */
juce::String scanWorkerPipeName (const juce::String& parameters);

/** Message thread. Connects to the named pipe, starts the standard-error capture, registers the VST and then
    the VST3 format, logs the start line and greets. Null when the name is missing, the pipe cannot be opened
    or the greeting cannot be sent. */
std::unique_ptr<PluginScanWorker> createScanWorker (const juce::String& parameters);
} // namespace nodewharf
