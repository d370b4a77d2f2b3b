/*
 * Builds, compares, filters and orders the list of group files. scanSavedGroupFolder turns a
 * folder into a cache keyed by full path and takes the previous cache as input, so a rescan opens
 * only new or changed files. isSameSavedGroupScan then tells whether two such results differ, and
 * savedGroupLess reads its dates from the same cache. The functions keep no state between calls;
 * the caller holds the caches.
 */
#include "browser/model/SavedGroupList.h"

#include "framework/platform/FolderWalk.h"

namespace nodewharf
{
juce::String savedGroupNameFromFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    const auto separator = path.lastIndexOfChar (juce::File::getSeparatorChar());
    const auto dot = path.lastIndexOfChar ('.');
    // Comparing the two positions covers three cases: a name that starts with its only full stop,
    // a name without one, and a full stop that belongs to a folder, as in "/a.b/Bass", where the
    // whole "Bass" is returned.
    if (separator + 1 < dot)
        return path.substring (separator + 1, dot);
    return path.substring (separator + 1);
}

SavedGroupCache scanSavedGroupFolder (const juce::File& folder, const SavedGroupCache& previous,
                                      const SavedGroupPreviewReader& read)
{
    SavedGroupCache found;
    if (! folder.isDirectory())
        return found;
    const auto pattern = juce::String ("*") + savedGroupExtension;
    const auto ignoreCase = ! juce::File::areFileNamesCaseSensitive();
    torvel::walkUserFolder (folder,
                            [&] (const torvel::FolderWalkEntry& entry)
                            {
                                if (entry.isFolder || entry.isHidden
                                    || ! entry.file.getFileName().matchesWildcard (pattern, ignoreCase))
                                    return torvel::FolderWalkStep::next;
                                const auto path = entry.file.getFullPathName();
                                const auto known = previous.find (path);
                                // Entries with a problem are reused as well, so a file that failed
                                // to read is not tried again until its modification time changes.
                                if (known != previous.end()
                                    && known->second.modificationTime == entry.modificationTime)
                                {
                                    found.emplace (path, known->second);
                                    return torvel::FolderWalkStep::next;
                                }
                                auto listed = read ? read (entry.file) : SavedGroupCacheEntry {};
                                // The time comes from the listing, whatever the reader put there:
                                // it is what the next scan compares, and a file changed during the
                                // read will then show a different time.
                                listed.modificationTime = entry.modificationTime;
                                found.emplace (path, std::move (listed));
                                return torvel::FolderWalkStep::next;
                            });
    return found;
}

bool isSameSavedGroupScan (const SavedGroupCache& a, const SavedGroupCache& b)
{
    if (a.size() != b.size())
        return false;
    // The equal sizes checked above let j advance without an end test of its own. Images compare
    // by shared pixel data, not by content, so a file that was read again counts as changed even
    // if its picture looks alike.
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || i->second.modificationTime != j->second.modificationTime
            || i->second.thumbnail != j->second.thumbnail || i->second.problem != j->second.problem)
            return false;
    return true;
}

bool savedGroupMatchesSearch (const juce::String& name, const juce::String& searchText)
{
    juce::StringArray words;
    // No quote characters are given, so quotes are ordinary text. "bass wa" matches "Warm Bass",
    // and an empty search matches every name.
    words.addTokens (searchText.trim(), " \t\r\n", {});
    for (const auto& word : words)
        if (word.isNotEmpty() && ! name.containsIgnoreCase (word))
            return false;
    return true;
}

bool savedGroupPullDragsRow (int dx, int dy, bool viewportScrolling)
{
    return std::abs (dx) > 8 && std::abs (dx) > std::abs (dy) && ! viewportScrolling;
}

bool savedGroupLess (const juce::String& a, const juce::String& b, const SavedGroupCache& cache,
                     const SavedGroupSort& sort)
{
    // Reversing swaps the operands instead of negating the result; negation would make an element
    // come before itself, which breaks the strict ordering that sorting relies on.
    const auto& x = sort.reversed ? b : a;
    const auto& y = sort.reversed ? a : b;
    if (sort.key == SavedGroupSort::byDateModified)
    {
        const auto timeOf = [&cache] (const juce::String& path)
        {
            const auto entry = cache.find (path);
            // A path the cache does not know counts as time 0, the oldest, and does not fail.
            return entry == cache.end() ? juce::int64 { 0 } : entry->second.modificationTime;
        };
        const auto tx = timeOf (x), ty = timeOf (y);
        if (tx != ty)
            return tx > ty;
    }
    const auto byName = savedGroupNameFromFile (juce::File (x))
                            .compareNatural (savedGroupNameFromFile (juce::File (y)), false);
    if (byName != 0)
        return byName < 0;
    // Names that tie, such as "Bass" and "bass", still get a fixed order, since this comparison of
    // the paths is case-sensitive.
    return x.compare (y) < 0;
}
} // namespace nodewharf
