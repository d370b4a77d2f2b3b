#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace torvel
{
/** What the preset browser and the save window keep about a preset inside its file. */
struct PresetMetadata
{
    /** 0..5; 0 is unrated. */
    int rating = 0;
    juce::String tags;
    juce::String author;

    bool operator== (const PresetMetadata& other) const
    {
        return rating == other.rating && tags == other.tags && author == other.author;
    }
};

/** Any thread; reads the file. The metadata of a preset file: from its first child element named
    "QuillsoundPresetMetadata", "PresetMetadata" or "Metadata" (any letter case), else from the root's
    "presetRating", "presetTags" and "presetAuthor". A file that cannot be read or parsed gives the default.
    Stored in presets; never change the names. */
PresetMetadata readPresetMetadata (const juce::File& file);

/** As `readPresetMetadata`, but nothing for a file that cannot be read or parsed as a patch file. */
std::optional<PresetMetadata> readParsedPresetMetadata (const juce::File& file);

/** Message thread; rewrites the file. Writes `metadata` (the rating clamped to 0..5) into the file's
    metadata element, adding a "PresetMetadata" element after the root's last child when it has none, and
    writes the whole tree back through a temporary file. "" on success, else "Preset is not valid XML" or
    "Could not write preset metadata", the file unchanged. */
juce::String writePresetMetadata (const juce::File& file, const PresetMetadata& metadata);
} // namespace torvel
