#include "hosting/BrowserStateFiles.h"

#include "hosting/PluginHostLog.h"

namespace nodewharf
{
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
        if (const auto xml = juce::parseXML (knownListFile (dataFolder)))
            state.knownList.recreateFromXml (*xml);
        // FileSearchPath's own parsing splits at ";" outside quotes, trims, drops empty tokens and unquotes.
        state.extraFolders = juce::FileSearchPath (scanFoldersFile (dataFolder).loadFileAsString());
    }
    for (const auto& type : options.initialTypes)
        state.knownList.addType (type);
}

void saveKnownList (const BrowserState& state, const juce::File& dataFolder)
{
    if (! state.persist || dataFolder == juce::File())
        return;
    if (const auto xml = state.knownList.createXml())
        writeTextFileSafely (knownListFile (dataFolder), xml->toString());
}

void saveScanFolders (const BrowserState& state, const juce::File& dataFolder)
{
    if (state.persist && dataFolder != juce::File())
        writeTextFileSafely (scanFoldersFile (dataFolder), state.extraFolders.toString());
}
} // namespace nodewharf
