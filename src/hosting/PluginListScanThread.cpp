/*
 * Probes plug-in files on a background thread and records the outcome in the shared known list,
 * where a file that yields no types is blacklisted unless the scan was stopped. A run either
 * offers one chosen file to the formats in turn, or takes each scannable format, discovers its
 * candidates and probes them one by one. Stop and skip requests arrive as atomic flags, polled
 * between steps and by the discovery's cancel callback. Both paths mark the progress finished
 * before the known list is told that scanning has ended.
 */
#include "hosting/PluginListScanThread.h"

#include "framework/platform/WholeFileWrite.h"
#include "hosting/PluginHostLog.h"
#include "hosting/PluginScanConnection.h"
#include "hosting/ScanCandidateRules.h"

namespace nodewharf
{
namespace
{
// A cheap test by name that spares a probe by a format that cannot match. A format not named here
// accepts every file and leaves the decision to the probe.
bool formatHandlesFile (const juce::String& formatName, const juce::String& file)
{
    if (formatName == "VST3")
        return file.endsWithIgnoreCase (".vst3");
    if (formatName == "VST" || formatName == "VST2")
        return file.endsWithIgnoreCase (".vst") || file.endsWithIgnoreCase (".dll")
               || file.endsWithIgnoreCase (".so");
    if (formatName == "AudioUnit")
        return file.startsWithIgnoreCase ("AudioUnit:") || file.endsWithIgnoreCase (".component")
               || file.endsWithIgnoreCase (".appex");
    return true;
}

juce::String shownName (const juce::String& fileOrIdentifier)
{
    // An identifier that is no absolute path is shown whole, because `juce::File` must not be
    // built from one.
    return juce::File::isAbsolutePath (fileOrIdentifier) ? juce::File (fileOrIdentifier).getFileName()
                                                         : fileOrIdentifier;
}
} // namespace

PluginListScanThread::PluginListScanThread (PluginListScanData& scanData, bool isFullRescan,
                                            juce::String file)
    : juce::Thread ("PluginScan")
    , data (scanData)
    , fullRescan (isFullRescan)
    , selectedFile (std::move (file))
{
}

PluginListScanThread::~PluginListScanThread()
{
    // With a time limit, JUCE would kill the thread when it ran out, perhaps in the middle of a
    // change to the list.
    stopThread (-1);
}

bool PluginListScanThread::shouldStop() const
{
    return threadShouldExit() || data.stopRequested.load();
}

int PluginListScanThread::countKnownPlugins() const
{
    return data.knownList.getNumTypes();
}

void PluginListScanThread::run()
{
    if (selectedFile.isNotEmpty())
    {
        scanSelectedFile (selectedFile);
        appendPluginHostLog ("Selected plug-in scan finished: file=" + selectedFile);
        data.scanThreadFinished();
    }
    else
    {
        scanAllFormats();
    }

    // Releases the scan worker.
    data.knownList.scanFinished();
}

void PluginListScanThread::scanSelectedFile (const juce::String& file)
{
    auto& known = data.knownList;
    if (isVst3SupportDll (file))
    {
        // Such a DLL is no plug-in, so an earlier failure entry for it is dropped and it is not
        // probed.
        known.removeFromBlacklist (file);
        appendPluginHostLog ("Selected scan skipped: VST3 support DLL; file=" + file);
        return;
    }

    // Remembered before the removal, so that a stopped scan can put the entry back. The removal
    // itself is needed because JUCE refuses to scan a blacklisted file.
    const bool wasBlacklisted = known.getBlacklistedFiles().contains (file);
    known.removeFromBlacklist (file);

    bool attempted = false, found = false;
    for (auto* format : data.formatManager.getFormats())
    {
        if (data.stopRequested.load())
            break;
        if (! format->canScanForPlugins() || ! formatHandlesFile (format->getName(), file))
            continue;

        attempted = true;
        juce::OwnedArray<juce::PluginDescription> typesFound;
        // The `false` makes JUCE probe the file even when it is already listed. Success is judged
        // by the types found; the returned value is only logged.
        const bool returned = known.scanAndAddFile (file, false, typesFound, *format);
        appendPluginHostLog ("Selected scan result: format=" + format->getName() + ", file=" + file
                             + ", types=" + juce::String (typesFound.size())
                             + ", returned=" + (returned ? "true" : "false"));
        if (! typesFound.isEmpty())
        {
            found = true;
            break;
        }
    }

    if (! attempted && ! data.stopRequested.load())
        appendPluginHostLog ("Selected scan failed: file=" + file
                             + ", reason=no compatible scan format recognized the file");

    // A stopped scan proves nothing about the file, so its earlier blacklist state is restored.
    // Otherwise a file without types is blacklisted, even when no format was willing to try it.
    if (data.stopRequested.load())
    {
        if (wasBlacklisted)
            known.addToBlacklist (file);
    }
    else if (! found)
    {
        known.addToBlacklist (file);
        appendPluginHostLog ("Selected scan failed: file=" + file + ", reason=no plugin types found");
    }
}

void PluginListScanThread::scanAllFormats()
{
    auto& known = data.knownList;
    const auto& pedal = data.deadMansPedalFile;
    appendPluginHostLog (fullRescan ? "Full plug-in rescan started" : "New plug-in scan started");

    if (fullRescan)
    {
        // Earlier failures are forgotten so that those files are probed again; the plug-ins
        // already known stay in the list.
        known.clearBlacklistedFiles();
        pedal.deleteFile();
    }
    else
    {
        // A file whose probe never returned, because the program died during it.
        juce::PluginDirectoryScanner::applyBlacklistingsFromDeadMansPedal (known, pedal);
    }

    // Filtered first, so that the progress is divided only among the formats that are scanned.
    juce::Array<juce::AudioPluginFormat*> formats;
    for (auto* format : data.formatManager.getFormats())
        if (format->canScanForPlugins())
            formats.add (format);
    const auto divisor = (float) juce::jmax (formats.size(), 1);

    for (int f = 0; f < formats.size(); ++f)
    {
        if (shouldStop())
            break;

        auto& format = *formats[f];
        const auto name = format.getName();
        appendPluginHostLog ("Scanning format: " + name);

        const auto item = "folders (" + name + ")";
        const auto foundBefore = countKnownPlugins();
        appendPluginHostLog ("Scan candidate: " + item);
        data.publishProgress (item, (float) f / divisor, foundBefore);

        bool discoverySkipped = false;
        // Polled while discovery runs. Stop and skip both come back as `cancelled`, so
        // `discoverySkipped` records which it was.
        const auto cancel = [this, &discoverySkipped]
        {
            if (shouldStop())
                return true;
            // The exchange consumes the request, so one skip ends the discovery of one format and
            // not the next one's too.
            if (! data.skipRequested.exchange (false))
                return false;
            data.currentSkipped.store (true);
            discoverySkipped = true;
            return true;
        };
        const auto result =
            data.discoverFolders (name, data.extraFolders, cancel, PluginScan::discoveryTimeoutMs);

        if (result.status == PluginScan::DiscoveryResult::cancelled)
        {
            // A skip goes on to the next format; a stop ends the whole scan.
            if (discoverySkipped)
                continue;
            break;
        }
        if (result.status != PluginScan::DiscoveryResult::completed)
        {
            // A failed discovery costs only its own format. A later failure replaces this text.
            data.lastErrorText = name + ": " + result.errorText;
            appendPluginHostLog (data.lastErrorText);
            continue;
        }

        // Files that discovery excluded are not failures, so old blacklist entries for them are
        // cleared.
        for (const auto& skipped : result.skipped)
            known.removeFromBlacklist (skipped);
        appendPluginHostLog ("Scan candidates: format=" + name
                             + ", queued=" + juce::String (result.candidates.size())
                             + ", excluded=" + juce::String (result.skipped.size()));

        const auto candidateCount = (float) juce::jmax (result.candidates.size(), 1);
        for (int i = 0; i < result.candidates.size(); ++i)
        {
            // Leaves only the candidate loop; the test at the top of the format loop then ends the
            // scan.
            if (shouldStop())
                break;

            const auto& candidate = result.candidates[i];
            if (! fullRescan && known.getTypeForFile (candidate) != nullptr)
                continue;
            // Holds for a full rescan too: its blacklist started empty, so this passes over files
            // that have failed since it began.
            if (known.getBlacklistedFiles().contains (candidate))
                continue;

            const auto foundNow = countKnownPlugins();
            const auto shown = shownName (candidate);
            appendPluginHostLog ("Scan candidate: " + shown);
            // Each format gets an equal share: with 2 formats, candidate 5 of 10 in the second (f
            // = 1) gives (0.5 + 1) / 2 = 0.75.
            data.publishProgress (shown, ((float) i / candidateCount + (float) f) / divisor, foundNow);

            // A failed write does not stop the scan.
            torvel::writeWholeFile (pedal, candidate.toRawUTF8(), candidate.getNumBytesAsUTF8());
            juce::OwnedArray<juce::PluginDescription> typesFound;
            known.scanAndAddFile (candidate, false, typesFound, format);
            // Reached only when the probe has returned. If the program dies during it, the name
            // stays in the file and the next new scan blacklists it.
            pedal.deleteFile();

            // An empty result after a stop may come from the interruption, so it does not count
            // against the file.
            if (! shouldStop() && typesFound.isEmpty())
            {
                known.addToBlacklist (candidate);
                appendPluginHostLog ("Scan failed: format=" + name + ", file=" + candidate
                                     + ", reason=plugin returned no usable types or the scan worker failed");
            }
        }
    }

    appendPluginHostLog (fullRescan ? "Full plug-in rescan finished" : "New plug-in scan finished");
    // The owner may react by deleting this object; the destructor's wait still lets `run` finish
    // its last call.
    data.scanThreadFinished();
}
} // namespace nodewharf
