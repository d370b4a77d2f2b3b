#pragma once

#include "framework/platform/PresetLibraryWalk.h"
#include "presets/PresetLocations.h"

#include <functional>

namespace torvel
{
// The preset browser's scan, as the "Preset Browser Scanner" thread runs it: it walks the locations, stamps
// every preset file and bank or category folder, and hands the results over in portions. A repeated scan
// compares the stamps before it opens any file and reuses the metadata of files that did not change.
// Headless; the scanner thread, on copies made on the message thread.

/** The last state of one preset file or folder that the scan saw. */
struct FileStamp
{
    /** "preset:" or "folder:" and the item's preset key. */
    juce::String key;
    /** Milliseconds since 1970; 0 when unknown. */
    juce::int64 modificationTime = 0;
    juce::int64 fileSize = 0;

    bool operator== (const FileStamp& o) const
    {
        return key == o.key && modificationTime == o.modificationTime && fileSize == o.fileSize;
    }
};

/** Presets, then folders, each in the scan's order. */
using FileStamps = std::vector<FileStamp>;

/** What a scan is given, copied when it starts. */
struct PresetScanInput
{
    PresetLocations locations;
    juce::StringArray excludedFolderNames;
    juce::StringArray favoriteKeys;
    /** The stamps of the last scan that delivered a folder structure. */
    FileStamps cachedStamps;
    /** Check mode only: the presets listed now, whose metadata an unchanged file keeps. */
    std::vector<PresetEntry> previousPresets;
    /** A repeated scan of the same locations: nothing is handed over when no stamp changed. */
    bool checkMode = false;
};

/** One hand-over to the message thread. */
struct PresetScanPortion
{
    /** The lists start afresh with these folder entries and stamps. */
    bool structureReady = false;
    std::vector<PresetFolderEntry> folderEntries;
    FileStamps stamps;
    /** To append. */
    std::vector<PresetEntry> presets;
    /** The last portion of the scan. */
    bool finished = false;
};

/** Reads a preset file's metadata; nothing when the file is not a readable preset. */
using PresetMetadataReader = std::function<std::optional<PresetMetadata> (const juce::File&)>;

/** Presets in a portion before a hand-over is due, and the shortest time between two. */
constexpr int scanPortionPresets = 32;
constexpr double scanPortionMilliseconds = 100.0;

/** Runs one scan. `handOver` gets each portion; `shouldExit` is asked before each folder entry, after
    sorting and before each file. False when cancelled, after which nothing more is handed over. */
bool runPresetScan (const PresetScanInput& input, const std::function<bool()>& shouldExit,
                    const std::function<void (PresetScanPortion&&)>& handOver,
                    const PresetMetadataReader& read);

/** The prefixes of the stamps' keys. */
extern const juce::String presetStampPrefix, folderStampPrefix;
} // namespace torvel
