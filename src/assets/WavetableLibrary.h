#pragma once

#include "assets/Wavetable.h"

namespace nodewharf
{
/** Any thread. The wavetable library root, "Quillsound/Wavetables" in the shared documents folder (a folder
    of the user's own here). Computed on every call, not created; an empty File when the folder is unknown. */
juce::File getSharedWavetableFolder();

/** Any thread. The older per-user location, "Quillsound/Nodewharf/Wavetables" in the application-data folder,
    only ever read as the source of a merge. An empty File when the folder is unknown. */
juce::File getUserWavetableFolder();

/** Any thread. The library file name of a table: the 32 lower-case hex digits of the MD5 of its samples (as
    little-endian floats), "-", its name made a legal file name of at most 176 UTF-8 bytes ("Imported
    Wavetable" when nothing usable is left) and ".wav". */
juce::String makeLibraryWavetableFileName (const Wavetable& table);

/** Any thread. The library file for `table` in `folder`; an empty folder gives an empty File. */
juce::File makeLibraryWavetableFile (const juce::File& folder, const Wavetable& table);

/** Any thread. The name a library file shows: its name without extension less the 33-character hash prefix,
    or "" when the file is not named like a library file. */
juce::String getWavetableDisplayName (const juce::File& file);

/** Message thread. The library files directly in `folder` ("*.wav", hidden files skipped, named like library
    files), in directory order; none for a missing folder. */
juce::Array<juce::File> listLibraryWavetables (const juce::File& folder);

/** Message thread. `listLibraryWavetables (folder)` followed by the library files of `legacyFolder` (an empty
    File for none) that `folder` lacks, each copied into `folder` through a temporary file and listed from
    there, or from its old place when the copy failed. Legacy files are never moved or deleted. */
juce::Array<juce::File> listLibraryFolder (const juce::File& folder, const juce::File& legacyFolder);

/** Message thread. Stores `table` in `folder` under its content name. A file already there under that name
    counts only when it reads back as the same samples; otherwise it is rewritten. Returns "" or the message. */
juce::String importWavetableToLibrary (const juce::File& folder, const Wavetable& table);
} // namespace nodewharf
