#include "scanworker/PluginScanWorker.h"

#include "hosting/PluginHostLog.h"
#include "scanworker/ScanWorkerRequests.h"

#include <unistd.h>

namespace nodewharf
{
namespace
{
constexpr int disconnectWaitMs = 4000;
constexpr const char* workerVersion = "0.1.1";

constexpr const char* processArchitecture()
{
#if defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "aarch64";
#elif defined(__i386__)
    return "i386";
#else
    return "unknown";
#endif
}
} // namespace

PluginScanWorker::PluginScanWorker() = default;

PluginScanWorker::~PluginScanWorker()
{
    disconnect (disconnectWaitMs, Notify::no);
    cancelPendingUpdate();
    stderrCapture.reset();
}

bool PluginScanWorker::sendLocked (const juce::MemoryBlock& payload)
{
    const std::lock_guard<std::mutex> lock (sendLock);
    return sendMessage (payload);
}

void PluginScanWorker::connectionLost()
{
    holdPluginHostLogForExit();
    ::_exit (0);
}

void PluginScanWorker::messageReceived (const juce::MemoryBlock& payload)
{
    if (payload == torvel::scanPingMessage)
    {
        if (! sendLocked (payload))
            connectionLost();
        return;
    }

    {
        const std::lock_guard<std::mutex> lock (queueLock);
        if (pendingRequests.size() >= maxQueuedRequests
            || queuedBytes + payload.getSize() > maxQueuedRequestBytes)
        {
            appendPluginHostLog ("Scan worker: too many requests waiting; the connection is given up");
            connectionLost();
        }
        pendingRequests.push_back (payload);
        queuedBytes += payload.getSize();
    }
    triggerAsyncUpdate();
}

void PluginScanWorker::handleAsyncUpdate()
{
    handleScanRequests();
}

void PluginScanWorker::handleScanRequests()
{
    // A plug-in that runs a nested message loop during a probe comes back here; the outer loop drains on.
    if (busy)
        return;
    busy = true;

    for (;;)
    {
        juce::MemoryBlock request;
        {
            const std::lock_guard<std::mutex> lock (queueLock);
            if (pendingRequests.empty())
                break;
            request = std::move (pendingRequests.front());
            pendingRequests.pop_front();
            queuedBytes -= request.getSize();
        }

        const auto strings = PluginScan::readRequestStrings (request, 3);
        const auto reply =
            strings[0] == torvel::scanDiscoveryMarker
                ? discoverPluginFiles (formatManager, strings[1], strings[2])
                : PluginScan::makeReply (*probePluginFile (formatManager, strings[0], strings[1]));
        // A reply that cannot go out (the pipe is gone, or it is larger than a frame may be) would leave the
        // scanning side waiting for its time-out: the connection is lost.
        if (! sendLocked (reply))
            connectionLost();
    }

    busy = false;
}

juce::String scanWorkerPipeName (const juce::String& parameters)
{
    const auto trimmed = parameters.trim();
    if (! trimmed.startsWith (torvel::scanWorkerSwitch))
        return {};
    return trimmed.substring (torvel::scanWorkerSwitch.length()).upToFirstOccurrenceOf (" ", false, false);
}

std::unique_ptr<PluginScanWorker> createScanWorker (const juce::String& parameters)
{
    const auto pipeName = scanWorkerPipeName (parameters);
    if (pipeName.isEmpty())
        return nullptr;

    auto worker = std::make_unique<PluginScanWorker>();
    if (! worker->connectToPipe (pipeName, PluginScan::pipeTimeoutMs))
        return nullptr;

    worker->stderrCapture = std::make_unique<WorkerDiagnostics::StderrCapture>();
    worker->formatManager.addFormat (new juce::VSTPluginFormat());
    worker->formatManager.addFormat (new juce::VST3PluginFormat());

    appendPluginHostLog (juce::String ("Scan worker started: version=") + workerVersion
                         + ", OS=" + juce::SystemStats::getOperatingSystemName()
                         + ", process architecture=" + processArchitecture());

    if (! worker->sendLocked (torvel::scanHelloMessage))
        return nullptr;
    return worker;
}
} // namespace nodewharf
