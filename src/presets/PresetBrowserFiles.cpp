/*
 * Carries a request through to the disk and then brings the browser's memory in line, returning an
 * empty string on success and a message for the user otherwise. Selection and favourites change
 * only once the disk call has succeeded, and both are matched by the old path or the key made from
 * it. Moving and deleting leave the preset list to the scan they start, while a rename patches the
 * entry and the cached stamps itself and refreshes without a scan.
 */
#include "presets/PresetBrowser.h"

#include "framework/platform/XdgTrash.h"
#include "kit/model/ListOrders.h"
#include "presets/PresetNames.h"

// Moving, deleting and renaming presets, and deleting bank and category folders: each checks its input,
// makes one change on disk, keeps the selection and the favourites in step and rescans.

namespace torvel
{
namespace
{
// Puts the stamps of presets first and each group in natural order of the keys, as a scan gives them.
void sortStamps (FileStamps& stamps)
{
    // The keys are sorted alone and the map then finds each stamp again. Keys must be unique: of
    // two stamps with one key the later would come back twice.
    juce::StringArray keys;
    juce::HashMap<juce::String, FileStamp> byKey;
    for (const auto& stamp : stamps)
    {
        keys.add (stamp.key);
        byKey.set (stamp.key, stamp);
    }
    nodewharf::ui::sortFingerprintEntries (keys);
    stamps.clear();
    for (const auto& key : keys)
        stamps.push_back (byKey[key]);
}

bool isSameFile (const juce::File& a, const juce::File& b)
{
    // An identifier of 0 means the file could not be identified, so two such files do not count as
    // the same.
    const auto id = a.getFileIdentifier();
    return id != 0 && id == b.getFileIdentifier();
}
} // namespace

juce::String PresetBrowser::checkChangeablePresetFile (const juce::String& path,
                                                       const juce::String& refusal) const
{
    if (path.isEmpty() || ! juce::File (path).existsAsFile())
        return "Preset file does not exist";
    // A path that lies in none of the locations gives a negative index and is not refused.
    if (const auto index = locationIndexOf (locations, path);
        index >= 0 && ! locations[(size_t) index].editable)
        return refusal;
    return {};
}

juce::String PresetBrowser::movePreset (const juce::String& path, const FolderTarget& target)
{
    const juce::File file (path);
    if (const auto error = checkChangeablePresetFile (path, "Factory presets cannot be moved");
        error.isNotEmpty())
        return error;
    // The folder may exist already, and no scan is started yet, since the file has still to move.
    if (const auto error = createPresetFolder (target, false, false); error.isNotEmpty())
        return error;

    const auto destination = juce::File (target.folder).getChildFile (file.getFileName());
    // Tested before exists(), which would otherwise take the file itself for a clash.
    if (destination == file)
        return {};
    if (destination.exists())
        return "A preset with this name already exists";

    const auto oldKey = presetKey (locations, path);
    const auto wasFavorite = favoriteKeys.contains (oldKey);
    if (! file.moveFileTo (destination))
        return "Could not move preset";
    // The selection is held as a path, so it has to follow the file.
    if (path == selectedPresetPath)
        selectPresetPath (destination.getFullPathName());
    if (wasFavorite)
    {
        favoriteKeys.removeString (oldKey);
        addFavorite (presetKey (locations, destination.getFullPathName()));
        saveFavorites();
    }
    startScan();
    return {};
}

juce::String PresetBrowser::deletePreset (const juce::String& path)
{
    const juce::File file (path);
    if (const auto error = checkChangeablePresetFile (path, "Factory presets cannot be deleted");
        error.isNotEmpty())
        return error;

    const auto key = presetKey (locations, path);
    const auto wasFavorite = favoriteKeys.contains (key);
    // The file goes to the trash, whereas deletePresetLocation removes a folder outright.
    if (moveToTrash (file).failed())
        return "Could not delete preset";
    if (path == selectedPresetPath)
        selectPresetPath ({});
    if (wasFavorite)
    {
        favoriteKeys.removeString (key);
        saveFavorites();
    }
    startScan();
    return {};
}

juce::String PresetBrowser::deletePresetLocation (const FolderTarget& target)
{
    if (const auto error = validateFolderTarget (target); error.isNotEmpty())
        return error;
    const juce::File folder (target.folder);
    // The walk reads the folder on disk, so the keys have to be gathered before it is deleted.
    const auto keys = findFavoriteKeysInFolder (folder);
    const auto selectionInside =
        selectedPresetPath.isNotEmpty() && isPathInsideFolder (selectedPresetPath, target.folder);
    // With false, a symbolic link inside is removed itself and what it points to is left alone.
    if (! folder.deleteRecursively (false))
        return "Could not delete preset location";
    if (selectionInside)
        selectPresetPath ({});
    for (const auto& key : keys)
        favoriteKeys.removeString (key);
    if (! keys.isEmpty())
        saveFavorites();
    startScan();
    return {};
}

juce::String PresetBrowser::renamePreset (PresetEntry& entry, const juce::String& newName)
{
    if (! entry.isEditable)
        return "Factory presets cannot be renamed";
    if (const auto problem = checkPresetNamePart (newName, "preset", true); problem.isNotEmpty())
        return problem;
    const auto name = cleanPresetName (newName);
    if (name.isEmpty())
        return "Preset name cannot be empty";
    if (name == entry.name)
        return {};

    const juce::File source (entry.file);
    const auto destination = source.getSiblingFile (presetFileName (name));
    // Only the letter case changes on a file system that ignores case: the same file under either name.
    const auto caseOnly = destination.getFullPathName().equalsIgnoreCase (entry.file)
                          && (! destination.exists() || isSameFile (destination, source));
    if (destination.exists() && ! caseOnly)
        return "A preset with this name already exists";

    const auto wasFavorite = favoriteKeys.contains (entry.favoriteKey);
    const auto wasSelected = entry.file == selectedPresetPath;
    // A sibling name no other file has, for a change of case only, where source and destination
    // can be one file.
    const auto temporary = source.getSiblingFile (juce::Uuid().toString() + source.getFileExtension());
    const auto moved =
        caseOnly ? moveByWayOf (source, temporary, destination) : source.moveFileTo (destination);
    if (! moved)
        return "Could not rename preset";

    // Both are overwritten just below, yet the favourites and the stamps are still found by the
    // old values.
    const auto oldPath = entry.file;
    const auto oldKey = entry.favoriteKey;
    entry.file = destination.getFullPathName();
    entry.name = destination.getFileNameWithoutExtension();
    entry.favoriteKey = presetKey (locations, entry.file);
    if (wasSelected)
        selectPresetPath (entry.file);
    if (wasFavorite)
    {
        favoriteKeys.removeString (oldKey);
        addFavorite (entry.favoriteKey);
        saveFavorites();
    }
    // No scan runs after a rename, so the cached stamps are given the new path and put back in
    // scan order here.
    renamePresetStamp (oldPath, entry.file);
    touchFolderStamp (destination.getParentDirectory().getFullPathName());
    sortStamps (cachedStamps);
    refresh();
    if (wasSelected)
        loadSelectedPreset();
    return {};
}
} // namespace torvel
