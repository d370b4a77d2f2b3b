#include "framework/platform/FolderWalk.h"

namespace torvel
{
namespace
{
struct Walk
{
    const std::function<FolderWalkStep (const FolderWalkEntry&)>& visit;
    const FolderWalkLimits& limits;
    int entriesLeft;
    /** Set once the limits kept an entry or a folder's contents from the visitor. */
    bool cutShort = false;
};

// False when the visitor stopped the walk; running out of entries ends every level, noted in `cutShort`.
bool walkLevel (const juce::File& folder, int depth, Walk& walk)
{
    for (const auto& found : juce::RangedDirectoryIterator (
             folder, false, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
    {
        if (walk.entriesLeft <= 0)
        {
            walk.cutShort = true;
            return true;
        }
        --walk.entriesLeft;

        FolderWalkEntry entry;
        entry.file = found.getFile();
        // The iterator reports what a link points to: a link to a folder would lead out of the root.
        if (found.isDirectory() && entry.file.isSymbolicLink())
            continue;
        entry.isFolder = found.isDirectory();
        entry.isHidden = found.isHidden();
        entry.modificationTime = found.getModificationTime().toMilliseconds();
        entry.fileSize = found.getFileSize();

        const auto step = walk.visit (entry);
        if (step == FolderWalkStep::stop)
            return false;
        if (step != FolderWalkStep::enter || ! entry.isFolder)
            continue;
        if (depth >= walk.limits.maximumDepth)
            walk.cutShort = true;
        else if (! walkLevel (entry.file, depth + 1, walk))
            return false;
    }
    return true;
}
} // namespace

bool walkUserFolder (const juce::File& root,
                     const std::function<FolderWalkStep (const FolderWalkEntry&)>& visit,
                     const FolderWalkLimits& limits, bool* cutShort)
{
    Walk walk { visit, limits, limits.maximumEntries };
    const auto finished = walkLevel (root, 0, walk);
    if (cutShort != nullptr)
        *cutShort = walk.cutShort;
    return finished;
}

juce::Array<juce::File> listUserFolder (const juce::File& folder, bool folders, const juce::String& wildcard)
{
    juce::Array<juce::File> found;
    const auto ignoreCase = ! juce::File::areFileNamesCaseSensitive();
    walkUserFolder (folder,
                    [&] (const FolderWalkEntry& entry)
                    {
                        if (entry.isFolder == folders
                            && entry.file.getFileName().matchesWildcard (wildcard, ignoreCase))
                            found.add (entry.file);
                        return FolderWalkStep::next;
                    });
    return found;
}
} // namespace torvel
