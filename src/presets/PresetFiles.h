#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace torvel
{
/** One preset file as it was when it was found: a later look-up that differs in any field means the file was
    moved, replaced or rewritten in between. */
struct PresetFileIdentity
{
    juce::String file;
    juce::String root;
    /** The file system's index of the file (its inode). */
    juce::int64 fileIdentifier = 0;
    juce::int64 fileSize = 0;
    /** Milliseconds since 1970; 0 when unknown. */
    juce::int64 modificationTime = 0;

    /** Same file, untouched: identifier, size and modification time agree. */
    bool isSameFileAs (const PresetFileIdentity& other) const
    {
        return fileIdentifier == other.fileIdentifier && fileSize == other.fileSize
               && modificationTime == other.modificationTime;
    }
};

/** Any thread; reads the disk. The identity of `path` when it is an absolute path of an existing ".qsp"
    file (any letter case of the extension, not a folder) inside `root` at any depth, with no symbolic link
    on the way from the file up to and including `root`, and a known file identifier; nothing otherwise.
    Paths compare exactly, as the file system does. */
std::optional<PresetFileIdentity> findPresetInRoot (const juce::String& path, const juce::File& root);

/** Any thread. "Saved Groups" in "Nodewharf" in the parent of `presetsFolder`: the saved-group library,
    the bank of that name in the instrument's preset root, where presets are never saved. */
juce::File getSavedGroupsFolder (const juce::File& presetsFolder);
} // namespace torvel
