#include "presets/PresetBrowser.h"

#include "framework/platform/PresetLibraryWalk.h"
#include "presets/PresetFavorites.h"

#include <set>

// The favourite keys: read at every scan, written after every change, and followed through moves, renames
// and deletions by the file operations.

namespace torvel
{
juce::File PresetBrowser::getFavoritesFile() const
{
    const auto folder = settings.getSettingsFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile (settings.getProductName() + ".fav");
}

void PresetBrowser::loadFavorites()
{
    favoriteKeys = readFavoritesFile (getFavoritesFile());
}

void PresetBrowser::saveFavorites()
{
    if (const auto file = getFavoritesFile(); file != juce::File())
        writeFavoritesFile (file, favoriteKeys);
}

void PresetBrowser::addFavorite (const juce::String& key)
{
    if (key.isNotEmpty())
        favoriteKeys.addIfNotAlreadyThere (key);
}

void PresetBrowser::applyFavoriteFlags()
{
    // A search of the list for each preset would take presets times favourites.
    const std::set<juce::String> favorites (favoriteKeys.begin(), favoriteKeys.end());
    for (auto& preset : presets)
        preset.isFavorite = favorites.count (preset.favoriteKey) != 0;
}

juce::StringArray PresetBrowser::findFavoriteFilesInFolder (const juce::File& folder, bool* cutShort) const
{
    // The favourites a scan can list: a folder linked in from elsewhere is not the bank's, nor a cycle.
    const std::set<juce::String> favorites (favoriteKeys.begin(), favoriteKeys.end());
    juce::StringArray files;
    walkPresetFolder (
        folder, excludedFolderNames,
        [&] (const FolderWalkEntry& entry)
        {
            const auto path = entry.file.getFullPathName();
            if (! entry.isFolder && favorites.count (presetKey (locations, path)) != 0)
                files.add (path);
            return true;
        },
        {}, cutShort);
    return files;
}

juce::StringArray PresetBrowser::findFavoriteKeysInFolder (const juce::File& folder) const
{
    juce::StringArray keys;
    for (const auto& path : findFavoriteFilesInFolder (folder))
        keys.add (presetKey (locations, path));
    return keys;
}

void PresetBrowser::toggleFavorite (int row)
{
    if (row < 0 || row >= (int) visiblePresets.size())
        return;
    loadFavorites();
    auto& preset = presets[(size_t) visiblePresets[(size_t) row]];
    preset.isFavorite = ! preset.isFavorite;
    if (preset.isFavorite)
        addFavorite (preset.favoriteKey);
    else
        favoriteKeys.removeString (preset.favoriteKey);
    saveFavorites();
    applyFavoriteFlags();
    refresh();
}
} // namespace torvel
