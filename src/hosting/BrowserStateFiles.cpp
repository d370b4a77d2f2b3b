#include "hosting/BrowserStateFiles.h"

#include "framework/platform/RegularFile.h"
#include "framework/platform/WholeFileWrite.h"
#include "framework/settings/UnreadableFiles.h"
#include "hosting/PluginHostLog.h"
#include "hosting/PluginLibrary.h"

namespace nodewharf
{
namespace
{
// A few folder names; a FIFO or a device in its place must not block the panel.
juce::String readScanFolders (const juce::File& file)
{
    constexpr juce::int64 maxScanFoldersBytes = 1024 * 1024;
    const auto size = torvel::regularFileSize (file);
    return size && *size <= maxScanFoldersBytes ? file.loadFileAsString() : juce::String();
}

// Something of the list file's name that is no list: a scan would write over it. Nothing to keep of an empty
// file or a folder (which a write cannot replace either).
bool holdsSomethingElse (const juce::File& file)
{
    const auto size = torvel::regularFileSize (file);
    return size ? *size > 0 : file.exists() && ! file.isDirectory();
}
} // namespace

juce::File knownListFile (const juce::File& dataFolder)
{
    return dataFolder.getChildFile ("plugins.xml");
}

juce::File scanFoldersFile (const juce::File& dataFolder)
{
    return dataFolder.getChildFile ("paths.txt");
}

juce::File scanPedalFile (const juce::File& dataFolder)
{
    return dataFolder.getChildFile ("scan-pedal.txt");
}

void loadBrowserState (BrowserState& state, const BrowserOptions& options, const juce::File& dataFolder)
{
    state.persist = options.persist;
    if (state.persist && dataFolder != juce::File())
    {
        const auto listFile = knownListFile (dataFolder);
        if (! readPluginLibraryFile (listFile, state.knownList) && holdsSomethingElse (listFile))
            torvel::keepUnreadableFileAside (listFile);
        // FileSearchPath's own parsing splits at ";" outside quotes, trims, drops empty tokens and unquotes.
        state.extraFolders = juce::FileSearchPath (readScanFolders (scanFoldersFile (dataFolder)));
    }
    for (const auto& type : options.initialTypes)
        state.knownList.addType (type);
}

void saveKnownList (const BrowserState& state, const juce::File& dataFolder)
{
    if (! state.persist || dataFolder == juce::File())
        return;
    if (const auto xml = state.knownList.createXml())
        torvel::writeWholeFile (knownListFile (dataFolder), *xml, {});
}

void saveScanFolders (const BrowserState& state, const juce::File& dataFolder)
{
    if (state.persist && dataFolder != juce::File())
    {
        const auto text = state.extraFolders.toString();
        torvel::writeWholeFile (scanFoldersFile (dataFolder), text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
}
} // namespace nodewharf
