/*
 * Scans the preset folders and hands the result over in portions. One walk over the locations
 * collects paths, times and sizes; the sorted paths become stamps, which are compared with the
 * cached ones to find out what has to be read again. A full scan sends stamps and folders first,
 * then presets in batches; a check sends one portion, which is bare if nothing changed. The scan
 * returns false as soon as it is told to exit, and then no finished portion follows.
 */
#include "presets/PresetScan.h"

#include "kit/model/ListOrders.h"

#include <set>

namespace torvel
{
const juce::String presetStampPrefix ("preset:");
const juce::String folderStampPrefix ("folder:");

namespace
{
struct Stat
{
    juce::int64 modificationTime = 0, fileSize = 0;
};

// Shared by the walks of all locations, so sorting and stamping run over one combined list.
// `stats` is keyed by full path and has an entry for each file and folder.
struct Walk
{
    juce::StringArray files, folders;
    juce::HashMap<juce::String, Stat> stats;
};

// Depth first in the order the file system lists entries; false when told to exit.
bool walkFolder (const juce::File& folder, const juce::StringArray& excluded,
                 const std::function<bool()>& shouldExit, Walk& walk)
{
    return walkPresetFolder (
        folder, excluded,
        [&walk] (const FolderWalkEntry& entry)
        {
            const auto path = entry.file.getFullPathName();
            (entry.isFolder ? walk.folders : walk.files).add (path);
            walk.stats.set (path, { entry.modificationTime, entry.fileSize });
            return true;
        },
        shouldExit);
}

// Files come before folders, each in the order of its list, so stamps[i] belongs to walk.files[i];
// runPresetScan relies on this. Call it after sorting, because the comparison with the cached
// stamps depends on order.
FileStamps makeStamps (const PresetLocations& locations, const Walk& walk)
{
    FileStamps stamps;
    stamps.reserve ((size_t) (walk.files.size() + walk.folders.size()));
    for (const auto& [paths, prefix] :
         { std::pair (&walk.files, &presetStampPrefix), std::pair (&walk.folders, &folderStampPrefix) })
        for (const auto& path : *paths)
        {
            const auto stat = walk.stats[path];
            stamps.push_back (
                { *prefix + presetKey (locations, path), stat.modificationTime, stat.fileSize });
        }
    return stamps;
}

std::vector<PresetFolderEntry> makeFolderEntries (const PresetLocations& locations,
                                                  const juce::StringArray& folders)
{
    std::vector<PresetFolderEntry> entries;
    std::set<juce::String> taken;
    for (const auto& folder : folders)
        if (auto entry = makeFolderEntry (locations, folder))
            if (taken.insert (entry->bank + "/" + entry->category).second)
                entries.push_back (std::move (*entry));
    return entries;
}
} // namespace

bool runPresetScan (const PresetScanInput& input, const std::function<bool()>& shouldExit,
                    const std::function<void (PresetScanPortion&&)>& handOver,
                    const PresetMetadataReader& read)
{
    Walk walk;
    for (const auto& location : input.locations)
    {
        if (shouldExit())
            return false;
        const juce::File root (location.folder);
        // A location with an empty or missing folder adds nothing and does not fail the scan.
        if (location.folder.isNotEmpty() && root.isDirectory()
            && ! walkFolder (root, input.excludedFolderNames, shouldExit, walk))
            return false;
    }

    nodewharf::ui::sortScanPaths (walk.files);
    nodewharf::ui::sortScanPaths (walk.folders);
    if (shouldExit())
        return false;

    auto stamps = makeStamps (input.locations, walk);
    if (input.checkMode && stamps == input.cachedStamps)
    {
        PresetScanPortion unchanged;
        unchanged.finished = true;
        handOver (std::move (unchanged));
        return true;
    }

    auto folderEntries = makeFolderEntries (input.locations, walk.folders);
    if (! input.checkMode)
    {
        // Sent before any metadata is read, so the receiver has the folders early. `stamps` is
        // copied, not moved, because the loop below still needs it.
        PresetScanPortion structure;
        structure.structureReady = true;
        structure.stamps = stamps;
        structure.folderEntries = folderEntries;
        handOver (std::move (structure));
    }

    // What an unchanged file keeps: its metadata from the list, when the cached stamp agrees.
    juce::HashMap<juce::String, const PresetEntry*> previous;
    // The maps hold pointers into `input`, which has to stay unchanged until the scan returns.
    for (const auto& preset : input.previousPresets)
        previous.set (preset.file, &preset);
    juce::HashMap<juce::String, const FileStamp*> cached;
    for (const auto& stamp : input.cachedStamps)
        cached.set (stamp.key, &stamp);
    const std::set<juce::String> favorites (input.favoriteKeys.begin(), input.favoriteKeys.end());

    std::vector<PresetEntry> batch;
    bool handedOver = false;
    auto lastHandOver = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < walk.files.size(); ++i)
    {
        if (shouldExit())
            return false;
        const auto& path = walk.files.getReference (i);
        const auto& stamp = stamps[(size_t) i];
        const juce::File file (path);

        PresetEntry preset;
        preset.file = path;
        preset.name = file.getFileNameWithoutExtension();
        preset.favoriteKey = stamp.key.substring (presetStampPrefix.length());
        preset.modificationTime = stamp.modificationTime;
        preset.fileSize = stamp.fileSize;
        // Taken from the current favourite keys for unchanged files too, never from the previous
        // entry.
        preset.isFavorite = favorites.count (preset.favoriteKey) != 0;
        const auto* before = previous.contains (path) ? previous[path] : nullptr;
        const auto* cachedStamp = cached.contains (stamp.key) ? cached[stamp.key] : nullptr;
        // Both the time and the size must agree: same time but 1210 bytes after 1200 means reading
        // again. The unreadable mark is carried over as well, so an unchanged file that failed
        // before is not tried again.
        if (before != nullptr && cachedStamp != nullptr
            && cachedStamp->modificationTime == stamp.modificationTime
            && cachedStamp->fileSize == stamp.fileSize)
        {
            preset.metadata = before->metadata;
            preset.unreadable = before->unreadable;
        }
        else if (const auto metadata = read (file))
            preset.metadata = *metadata;
        else
            preset.unreadable = true;
        assignBankAndCategory (input.locations, preset);
        batch.push_back (std::move (preset));

        const auto now = juce::Time::getMillisecondCounterHiRes();
        // The first portion goes out as soon as enough presets are ready. Later ones also wait for
        // the time limit, so a fast scan sends fewer and larger batches. A check keeps everything
        // for the last portion.
        if (! input.checkMode && (int) batch.size() >= scanPortionPresets
            && (! handedOver || now - lastHandOver >= scanPortionMilliseconds))
        {
            PresetScanPortion portion;
            portion.presets = std::move (batch);
            batch.clear();
            handOver (std::move (portion));
            handedOver = true;
            lastHandOver = now;
        }
    }

    // Sent even when no presets are left over, because it carries the finished mark. For a check
    // it also brings the stamps and folders that were held back above.
    PresetScanPortion last;
    if (input.checkMode)
    {
        last.structureReady = true;
        last.stamps = std::move (stamps);
        last.folderEntries = std::move (folderEntries);
    }
    last.presets = std::move (batch);
    last.finished = true;
    handOver (std::move (last));
    return true;
}
} // namespace torvel
