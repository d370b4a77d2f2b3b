/*
 * Has a separate worker process list the plug-in files of one format and turns its XML reply into
 * a result. The call launches the worker, sends one request, then loops over a cancellation check,
 * a deadline check and a bounded wait for the reply. Each way out returns a DiscoveryResult whose
 * status tells the outcomes apart.
 */
#include "hosting/FolderDiscovery.h"

#include "hosting/PluginScanCoordinator.h"
#include "hosting/ScanWorkerProcess.h"

#include <chrono>

namespace nodewharf
{
namespace
{
PluginScan::DiscoveryResult failure (int status, const juce::String& text)
{
    PluginScan::DiscoveryResult result;
    result.status = status;
    result.errorText = text;
    return result;
}

// A null `reply` stands for a worker that has gone and fails like a root element of another name.
PluginScan::DiscoveryResult readDiscoveryReply (const juce::XmlElement* reply)
{
    if (reply == nullptr || ! reply->hasTagName ("DISCOVERY"))
        return failure (PluginScan::DiscoveryResult::failed,
                        "The folder discovery worker stopped or returned an invalid result.");

    PluginScan::DiscoveryResult result;
    result.errorText = reply->getStringAttribute ("error");
    // An error text alone decides the status; files listed beside it are still collected below.
    result.status = result.errorText.isEmpty() ? PluginScan::DiscoveryResult::completed
                                               : PluginScan::DiscoveryResult::failed;
    for (const auto* child : reply->getChildIterator())
    {
        const auto id = child->getStringAttribute ("id");
        if (child->hasTagName ("CANDIDATE"))
            result.candidates.add (id);
        else if (child->hasTagName ("SKIPPED"))
            result.skipped.add (id);
    }
    return result;
}
} // namespace

PluginScan::DiscoveryResult requestFolderDiscovery (const juce::String& formatName,
                                                    const juce::FileSearchPath& folders,
                                                    std::function<bool()> shouldCancel, int timeoutMs)
{
    using Result = PluginScan::DiscoveryResult;
    const auto cancelled = [&shouldCancel] { return shouldCancel && shouldCancel(); };

    // Checked before the launch, so a scan that is already cancelled starts no process.
    if (cancelled())
        return failure (Result::cancelled, {});

    PluginScanCoordinator coordinator (scanWorkerExecutable());
    if (! coordinator.isLaunched())
        return failure (Result::failed, "Could not start the folder discovery worker.");

    if (! coordinator.sendRequest (PluginScan::makeDiscoveryRequest (formatName, folders)))
        return failure (Result::failed, "Could not contact the folder discovery worker.");

    // Taken after the launch and the sending, so their time does not count. A time-out of 0 or
    // less becomes 1 ms, and the steady clock ignores changes of the system time.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds (juce::jmax (1, timeoutMs));
    torvel::XmlTree reply;
    for (;;)
    {
        if (cancelled())
            return failure (Result::cancelled, {});
        // Tested after cancellation, which therefore wins when both apply, and before the wait, so
        // a reply that arrives during the last wait is still used.
        if (std::chrono::steady_clock::now() >= deadline)
            return failure (Result::timedOut,
                            "Folder discovery timed out. Check unavailable or network scan folders.");

        const auto waited = coordinator.waitForReply (reply);
        if (waited == PluginScanCoordinator::WaitResult::replied)
            return readDiscoveryReply (reply.get());
        if (waited == PluginScanCoordinator::WaitResult::workerGone)
            return readDiscoveryReply (nullptr);
    }
}

std::unique_ptr<juce::FileChooser> createPluginFileChooser (const juce::File& startFile)
{
    // Linux VST2 plug-ins are ".so" files.
    return std::make_unique<juce::FileChooser> ("Load Plugin File", startFile,
                                                "*.vst3;*.vst;*.dll;*.component;*.so");
}
} // namespace nodewharf
