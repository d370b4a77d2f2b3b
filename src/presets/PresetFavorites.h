#pragma once

#include <juce_core/juce_core.h>

namespace torvel
{
// The favourites file: the keys of the favourite presets, one "Preset" element each. Headless; any thread,
// one writer at a time (the browser writes on the message thread).

/** The keys in the file in order, without empty or repeated ones; any root element is accepted and every
    child tagged "Preset" (any letter case) gives its "path". A missing or unreadable file gives none, as
    does one that is no regular file (a FIFO, a device), larger than 4 MiB or nested past 64 levels. Stored
    in the user's settings folder; never change the names. */
juce::StringArray readFavoritesFile (const juce::File& file);

/** Writes `keys` as a "QuillsoundPresetFavorites" document through a temporary file that replaces the target
    when complete; false when it could not be written (the old file then stays). */
bool writeFavoritesFile (const juce::File& file, const juce::StringArray& keys);
} // namespace torvel
