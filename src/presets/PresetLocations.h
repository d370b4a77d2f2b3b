#pragma once

#include "presets/PresetMetadata.h"

#include <optional>
#include <vector>

namespace torvel
{
// The records of the preset browser's picture of the disk and the rules that turn a path into a location,
// a bank, a category and a key. Paths compare exactly and split at the platform's separator, as the file
// system does. Headless; any thread.

/** One preset location: a folder of banks (`isBank` false; a file directly in it goes to `rootBank`), or one
    bank whose sub-folders are categories (`isBank` true; the bank is `label`). */
struct PresetLocation
{
    juce::String folder;
    juce::String label;
    juce::String rootBank;
    bool isBank = false;
    bool editable = true;
};

/** One bank or category folder found by a scan. */
struct PresetFolderEntry
{
    juce::String folder;
    /** The path inside its location, "/" between the parts. */
    juce::String relativePath;
    juce::String bank;
    /** Empty for a bank folder. */
    juce::String category;
    bool isCategory = false;
    bool editable = true;
};

/** One preset file found by a scan. */
struct PresetEntry
{
    juce::String file;
    /** The file name without folder and extension. */
    juce::String name;
    juce::String bank;
    /** "All Presets" for a preset in no category folder. */
    juce::String category;
    juce::String favoriteKey;
    PresetMetadata metadata;
    /** Milliseconds since 1970; 0 when unknown. */
    juce::int64 modificationTime = 0;
    juce::int64 fileSize = 0;
    bool isFavorite = false;
    bool isEditable = true;
    /** The file could not be read as a preset: listed with a marker, loading it says why. */
    bool unreadable = false;
};

using PresetLocations = std::vector<PresetLocation>;

/** The location holding `path` (the one with the longest folder that is the path or a folder above it), or
    -1. */
int locationIndexOf (const PresetLocations& locations, const juce::String& path);

/** The path behind its location's folder; the file name alone for a path outside every location or for a
    location's folder itself. */
juce::String relativePathInLocation (const PresetLocations& locations, const juce::String& path);

/** The relative path's parts, empty ones dropped; the last is the file or folder name. */
juce::StringArray pathComponents (const PresetLocations& locations, const juce::String& path);

/** The key of a preset file (also its favourites key): its relative path, or the full path for a file
    directly in a location's folder or outside every location; with several locations the relative path
    behind the bank location's label, else the location folder's name, and "/". */
juce::String presetKey (const PresetLocations& locations, const juce::String& path);

/** Sets `preset.bank`, `preset.category` and `preset.isEditable` from its file's place. */
void assignBankAndCategory (const PresetLocations& locations, PresetEntry& preset);

/** The folder entry of a folder found by a scan, or nothing when it names no bank or category. */
std::optional<PresetFolderEntry> makeFolderEntry (const PresetLocations& locations,
                                                  const juce::String& folder);

/** What a scan depends on besides the files: the locations and the excluded folder names, as one text. */
juce::String locationFingerprint (const PresetLocations& locations,
                                  const juce::StringArray& excludedFolderNames);

/** `path` lies strictly inside `folder` (exact comparison). */
bool isPathInsideFolder (const juce::String& path, const juce::String& folder);
} // namespace torvel
