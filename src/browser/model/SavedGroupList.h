#pragma once

#include "browser/model/SavedGroupFile.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>

namespace nodewharf
{
/** What the last scan knew of one group file. */
struct SavedGroupCacheEntry
{
    /** The file's last modification, milliseconds since 1970, as the folder listing reported it. */
    juce::int64 modificationTime = 0;
    /** The preview; null when the file could not be read or holds no modules. */
    juce::Image thumbnail;
    /** The reader's message when the file is not a saved group; empty when it read. */
    juce::String problem;
};

/** Group files by full path. Paths are compared exactly: on a case-sensitive file system two names that
    differ only in case are two groups, and neither may hide the other. */
using SavedGroupCache = std::map<juce::String, SavedGroupCacheEntry>;

/** Reads one group file for the list: its preview and, when it is not a saved group, the reader's message.
    Called on the scan's thread. */
using SavedGroupPreviewReader = std::function<SavedGroupCacheEntry (const juce::File&)>;

/** The group's name: the file name without its last extension, unless the name is only that extension
    ("Pad.Warm" stays "Pad.Warm" once the extension is gone; ".nodewharf-group" keeps its whole name). */
juce::String savedGroupNameFromFile (const juce::File& file);

/** Any thread; reads the folder. Lists the group files of `folder` (not recursive, hidden files skipped):
    a file whose path and modification time `previous` knows keeps its entry without being opened, every
    other file is read with `read`. A missing folder lists nothing. */
SavedGroupCache scanSavedGroupFolder (const juce::File& folder, const SavedGroupCache& previous,
                                      const SavedGroupPreviewReader& read);

/** The two scans list the same files with the same times and the very same pictures. */
bool isSameSavedGroupScan (const SavedGroupCache& a, const SavedGroupCache& b);

/** A group named `name` is listed for the search text: every word of it (split at white space) occurs in
    the name, ignoring case. */
bool savedGroupMatchesSearch (const juce::String& name, const juce::String& searchText);

/** With touch scrolling, a pull of (`dx`, `dy`) pixels from the press drags the row rather than scrolling
    the list: more than 8 px sideways, wider than high, while the viewport is not scrolling already. Judged
    again on every drag event until the drag starts. */
bool savedGroupPullDragsRow (int dx, int dy, bool viewportScrolling);

/** How the list is ordered. */
struct SavedGroupSort
{
    static constexpr int byName = 0, byDateModified = 1;
    int key = byName;
    bool reversed = false;
    bool operator== (const SavedGroupSort& other) const
    {
        return key == other.key && reversed == other.reversed;
    }
    bool operator!= (const SavedGroupSort& other) const { return ! operator== (other); }
};

/** The group at `a` is listed before the one at `b`: newest first when sorting by date, then by name in
    natural order ignoring case, then by path; the whole order turned round when reversed. Times come from
    `cache`. */
bool savedGroupLess (const juce::String& a, const juce::String& b, const SavedGroupCache& cache,
                     const SavedGroupSort& sort);
} // namespace nodewharf
