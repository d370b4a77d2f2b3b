#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace torvel
{
/** One entry of a folder walk. */
struct FolderWalkEntry
{
    juce::File file;
    /** A folder of its own, never a link to one: a walk leaves links to folders out. */
    bool isFolder = false;
    bool isHidden = false;
    /** Milliseconds since 1970 and bytes, of the link's target for a link to a file. */
    juce::int64 modificationTime = 0, fileSize = 0;
};

/** What a walk does after an entry: go on with the next one, enter the folder just given, or end. */
enum class FolderWalkStep
{
    next,
    enter,
    stop
};

/** How far one walk may go. */
struct FolderWalkLimits
{
    /** Folder levels below the root it enters at most; far deeper than any library the user keeps. */
    int maximumDepth = 32;
    /** Entries it looks at in all, those it leaves out included. */
    int maximumEntries = 100000;
};

/** Any thread; touches the disk. Walks a folder the user fills without leaving it: gives `visit` each entry
    of `root` (hidden ones too) in the order the file system lists them, and the entries of a folder it was
    told to `enter` before that folder's next sibling. A link to a folder is neither given nor entered, so a
    walk never leads out of the root nor round a cycle; a link to a file is given as a file (readers check
    what it points to). The walk ends, as if the tree ended there, after `maximumEntries` entries, and enters
    `maximumDepth` levels of folders at most: the folders inside the last level are given but not entered.
    False only when `visit` answered `stop`. `cutShort`, when given, tells whether either limit kept something
    from `visit`: an entry not looked at, or a folder it asked to enter not entered. */
bool walkUserFolder (const juce::File& root,
                     const std::function<FolderWalkStep (const FolderWalkEntry&)>& visit,
                     const FolderWalkLimits& limits = {}, bool* cutShort = nullptr);

/** Any thread; touches the disk. The direct entries of `folder` that `walkUserFolder` gives, files whose
    name matches `wildcard` (the platform's case rule) or, with `folders`, the folders; in the file system's
    order. */
juce::Array<juce::File> listUserFolder (const juce::File& folder, bool folders,
                                        const juce::String& wildcard = "*");
} // namespace torvel
