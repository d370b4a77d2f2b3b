#include "scanworker/ScanWorkerRequests.h"

#include "hosting/PluginHostLog.h"
#include "hosting/PluginScanConnection.h"
#include "hosting/ScanCandidateRules.h"

#include <cstdlib>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace nodewharf
{
namespace
{
juce::AudioPluginFormat* findFormat (juce::AudioPluginFormatManager& formats, const juce::String& name)
{
    for (auto* format : formats.getFormats())
        if (format->getName() == name)
            return format;
    return nullptr;
}

using FolderIdentity = std::pair<dev_t, ino_t>;

void searchFolder (juce::AudioPluginFormat& format, const juce::File& folder,
                   std::set<FolderIdentity>& visited, juce::StringArray& found)
{
    struct stat info;
    if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode)
        || ! visited.insert ({ info.st_dev, info.st_ino }).second)
        return;
    for (const auto& entry :
         juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto file = entry.getFile();
        if (format.fileMightContainThisPluginType (file.getFullPathName()))
            found.add (file.getFullPathName());
        else if (file.isDirectory())
            searchFolder (format, file, visited, found);
    }
}

/** The format's own recursive search, in its order, but each folder searched once, known by its device and
    inode: a link back up the tree made the format's search follow every path through it, which with two
    such links never ended. */
juce::StringArray searchPluginFiles (juce::AudioPluginFormat& format, const juce::FileSearchPath& folders)
{
    std::set<FolderIdentity> visited;
    juce::StringArray found;
    for (int i = 0; i < folders.getNumPaths(); ++i)
        searchFolder (format, folders[i], visited, found);
    return found;
}

void logDescriptions (const juce::OwnedArray<juce::PluginDescription>& found, const juce::String& formatName,
                      const juce::String& file)
{
    for (const auto* description : found)
        appendPluginHostLog ("Scan type: name=" + description->name
                             + ", instrument=" + (description->isInstrument ? "yes" : "no")
                             + ", category=" + description->category + "; file=" + file);
    appendPluginHostLog ("Scan worker: findAllTypesForFile complete; format=" + formatName + ", file=" + file
                         + ", types=" + juce::String (found.size()));
}
} // namespace

juce::FileSearchPath defaultDiscoveryFolders (juce::AudioPluginFormat& format)
{
    auto folders = format.getDefaultLocationsToSearch();
#if JUCE_LINUX
    if (format.getName() == "VST" && std::getenv ("VST_PATH") == nullptr)
        for (const auto* folder : { "/usr/lib/lxvst", "/usr/local/lib/lxvst", "~/.lxvst" })
            folders.addIfNotAlreadyThere (juce::File (folder));
#endif
    return folders;
}

std::unique_ptr<juce::XmlElement> probePluginFile (juce::AudioPluginFormatManager& formats,
                                                   const juce::String& formatName, const juce::String& file)
{
    appendPluginHostLog ("Scan worker: findAllTypesForFile begin; format=" + formatName + ", file=" + file
                         + ", thread=message");

    juce::OwnedArray<juce::PluginDescription> found;
    try
    {
        if (auto* format = findFormat (formats, formatName))
        {
            const auto reason = checkScanCandidate (file);
            if (reason.isEmpty() && format->fileMightContainThisPluginType (file))
                format->findAllTypesForFile (found, file);
            else
                appendPluginHostLog ("Probe rejected by worker metadata check; file=" + file
                                     + ", reason=" + reason);
        }
    }
    catch (const std::exception& e)
    {
        appendPluginHostLog ("Scan worker C++ exception: " + juce::String (e.what()) + "; file=" + file);
    }
    catch (...)
    {
        appendPluginHostLog ("Scan worker: unknown C++ exception; file=" + file);
    }

    logDescriptions (found, formatName, file);
    auto reply = std::make_unique<juce::XmlElement> ("LIST");
    for (const auto* description : found)
        reply->addChildElement (description->createXml().release());
    return reply;
}

juce::MemoryBlock discoveryReplyPayload (juce::XmlElement& discovery)
{
    auto payload = PluginScan::makeReply (discovery);
    if (payload.getSize() <= PluginScan::maxReplyBytes)
        return payload;

    discovery.deleteAllChildElements();
    discovery.setAttribute ("error", "The candidate list is too large. Narrow the additional scan folders.");
    return PluginScan::makeReply (discovery);
}

juce::MemoryBlock discoverPluginFiles (juce::AudioPluginFormatManager& formats,
                                       const juce::String& formatName, const juce::String& folderList)
{
    juce::XmlElement discovery ("DISCOVERY");
    int foundCount = 0;
    try
    {
        if (auto* format = findFormat (formats, formatName))
        {
            auto folders = defaultDiscoveryFolders (*format);
            const juce::FileSearchPath extraFolders (folderList);
            for (int i = 0; i < extraFolders.getNumPaths(); ++i)
                folders.addIfNotAlreadyThere (extraFolders[i]);
            appendPluginHostLog ("Folder discovery started: format=" + formatName
                                 + ", paths=" + folders.toString());

            const auto files = searchPluginFiles (*format, folders);
            foundCount = files.size();
            if (foundCount <= maxDiscoveryCandidates)
            {
                juce::StringArray reasons;
                for (const auto& file : files)
                {
                    const auto reason = checkScanCandidate (file);
                    reasons.add (reason);
                    if (reason.isNotEmpty())
                        appendPluginHostLog ("Discovery candidate skipped: " + reason + "; file=" + file);
                }
                // From the last to the first, each put before the others: an element added at the end walks
                // the whole list, which made a folder of many candidates take quadratic time.
                for (int i = files.size(); --i >= 0;)
                {
                    auto* element = new juce::XmlElement (reasons[i].isEmpty() ? "CANDIDATE" : "SKIPPED");
                    element->setAttribute ("id", files[i]);
                    discovery.prependChildElement (element);
                }
            }
            else
            {
                discovery.setAttribute ("error",
                                        "Too many plug-in candidates. Narrow the additional scan folders.");
            }
        }
        else
        {
            discovery.setAttribute ("error", "The requested plug-in format is unavailable.");
        }
    }
    catch (...)
    {
        discovery.deleteAllChildElements();
        discovery.setAttribute ("error", "Folder discovery could not complete.");
    }

    auto payload = discoveryReplyPayload (discovery);
    appendPluginHostLog ("Folder discovery completed: format=" + formatName + ", candidates="
                         + juce::String (foundCount) + ", error=" + discovery.getStringAttribute ("error"));
    return payload;
}
} // namespace nodewharf
