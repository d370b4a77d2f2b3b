/*
 * Turns a block of arbitrary bytes into one of three settings files, has the matching reader load
 * it, and checks that what was read survives being written and read again. The first byte picks
 * the kind and the rest becomes the file's content. feedSettingsFile empties the private folder
 * and redirects the environment first, because the stores find their files through it. True means
 * that the round trip held, false that it lost something or that a file could not be written.
 */
#include "assets/ReaderFeeds.h"

#include "framework/platform/SpecialFolders.h"
#include "framework/settings/GlobalSettings.h"
#include "hosting/BrowserStateFiles.h"
#include "presets/PresetFavorites.h"
#include "support/ScopedEnvironment.h"

namespace nodewharf::test
{
namespace
{
enum SettingsFileKind
{
    // The order matters: the first input byte modulo kindCount picks the kind, so reordering these
    // gives stored inputs another meaning.
    productSettings,
    pluginList,
    favorites,
    kindCount
};

// A configuration folder of this process's own, emptied before each input, so that nothing another test
// reads is ever touched.
const juce::File& feedFolder()
{
    struct Folder
    {
        const juce::File root = juce::File::createTempFile ("settings-feed");
        ~Folder() { root.deleteRecursively(); }
    };
    // Made once and kept for the whole process; its destructor removes the folder at exit.
    static const Folder folder;
    return folder.root;
}

bool feedProductSettings (const juce::File& file)
{
    torvel::GlobalSettings settings;
    // A copy, so that the comparison below uses the keys as they were read, whatever the set and
    // save do to the store's own element.
    const auto read = std::make_unique<juce::XmlElement> (*settings.reload());
    settings.setInt ("FeedKey", 1, false);
    if (! settings.save())
        return false;

    // The saved file holds every key that was read, and the new one.
    torvel::GlobalSettings reread;
    const auto& again = *reread.reload();
    if (again.getIntAttribute ("FeedKey") != 1 || ! file.existsAsFile())
        return false;
    for (int i = 0; i < read->getNumAttributes(); ++i)
        if (read->getAttributeName (i) != "FeedKey"
            && again.getStringAttribute (read->getAttributeName (i)) != read->getAttributeValue (i))
            return false;
    return true;
}

bool feedPluginList (const juce::File& dataFolder)
{
    BrowserState state;
    loadBrowserState (state, {}, dataFolder);
    saveKnownList (state, dataFolder);

    // Whatever was read is written as a list that reads back the same.
    BrowserState again;
    loadBrowserState (again, {}, dataFolder);
    return again.knownList.getNumTypes() == state.knownList.getNumTypes()
           && again.knownList.getBlacklistedFiles() == state.knownList.getBlacklistedFiles();
}

bool feedFavorites (const juce::File& file)
{
    const auto keys = torvel::readFavoritesFile (file);
    return torvel::writeFavoritesFile (file, keys) && torvel::readFavoritesFile (file) == keys;
}
} // namespace

bool feedSettingsFile (const uint8_t* data, size_t size)
{
    // An empty input has no byte to pick a kind with and counts as passed.
    if (size == 0)
        return true;

    const auto& root = feedFolder();
    root.deleteRecursively();
    const auto config = root.getChildFile ("config"), settingsFolder = config.getChildFile ("Quillsound");
    ScopedEnvironment environment;
    environment.set (torvel::userConfigFolderVariable, config.getFullPathName().toRawUTF8());
    environment.set (torvel::sharedDataFolderVariable,
                     root.getChildFile ("shared").getFullPathName().toRawUTF8());

    // For example, a first byte of 7 gives 7 % 3 = 1, the plugin list.
    const auto kind = data[0] % kindCount;
    const auto pluginData = settingsFolder.getChildFile ("Nodewharf/PluginHost");
    const auto file = kind == productSettings ? settingsFolder.getChildFile ("Nodewharf.qss")
                      : kind == pluginList    ? knownListFile (pluginData)
                                              : settingsFolder.getChildFile ("Nodewharf.fav");
    file.getParentDirectory().createDirectory();
    if (! file.replaceWithData (data + 1, size - 1))
        return false;

    switch (kind)
    {
        case productSettings:
            return feedProductSettings (file);
        case pluginList:
            return feedPluginList (pluginData);
        default:
            return feedFavorites (file);
    }
}
} // namespace nodewharf::test
