/*
 * Turns one group file into a list entry with either a rendered picture or the reader's message,
 * in the form scanSavedGroupFolder expects from its reader.
 */
#include "browser/model/SavedGroupPreview.h"

#include "assets/SampleReferences.h"
#include "browser/model/SavedGroupFile.h"
#include "presets/PatchPreview.h"

namespace nodewharf
{
namespace
{
constexpr int previewSize = 50;
} // namespace

SavedGroupCacheEntry readSavedGroupPreview (const juce::File& file)
{
    SavedGroupCacheEntry entry;
    SavedGroupContents group;
    entry.problem = readSavedGroup (juce::URL (file), group, false, getSampleLibraryFolder());
    if (entry.problem.isEmpty())
        entry.thumbnail = ui::renderPatchPreview (group.patch, previewSize);
    // modificationTime is still 0 here; the scan fills it in.
    return entry;
}
} // namespace nodewharf
