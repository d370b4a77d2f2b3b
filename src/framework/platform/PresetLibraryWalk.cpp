/*
 * Narrows the general folder walk to preset folders and preset files by turning the visitor's yes
 * or no into walk steps. A false from the visitor ends the whole walk, while a filtered entry is
 * passed over without the visitor hearing of it.
 */
#include "framework/platform/PresetLibraryWalk.h"

#include "framework/platform/WholeFileWrite.h"

namespace torvel
{
const juce::String temporaryNamePrefix (".torvel-");

bool isSkippedPresetFolder (const juce::File& folder, const juce::StringArray& excludedFolderNames)
{
    const auto name = folder.getFileName();
    return folder.isSymbolicLink() || name.startsWith (temporaryNamePrefix)
           || excludedFolderNames.contains (name, true);
}

bool walkPresetFolder (const juce::File& root, const juce::StringArray& excludedFolderNames,
                       const std::function<bool (const FolderWalkEntry&)>& visit,
                       const std::function<bool()>& shouldExit, bool* cutShort)
{
    return walkUserFolder (
        root,
        [&] (const FolderWalkEntry& entry)
        {
            // Asked ahead of the filters, so a long run of entries that are no presets can still
            // be interrupted.
            if (shouldExit && shouldExit())
                return FolderWalkStep::stop;
            if (entry.isFolder)
            {
                // Only `enter` descends, so `next` leaves out everything below the skipped folder
                // too.
                if (isSkippedPresetFolder (entry.file, excludedFolderNames))
                    return FolderWalkStep::next;
                return visit (entry) ? FolderWalkStep::enter : FolderWalkStep::stop;
            }
            if (! entry.file.hasFileExtension ("qsp")
                || isLeftoverTemporaryName (entry.file.getFileName(), { "*.qsp" }))
                return FolderWalkStep::next;
            return visit (entry) ? FolderWalkStep::next : FolderWalkStep::stop;
        },
        {}, cutShort);
}
} // namespace torvel
