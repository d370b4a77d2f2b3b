/*
 * Lists the folders the program writes into and has a background job clear abandoned temporary
 * files from them. Each entry pairs a folder with a search depth and the file patterns to match,
 * and the job visits them in list order.
 */
#include "engine/processor/KilledWriteLeftovers.h"

#include "assets/SampleReferences.h"
#include "assets/WavetableLibrary.h"
#include "framework/platform/BackgroundJobs.h"
#include "framework/platform/WholeFileWrite.h"

#include <atomic>

namespace nodewharf
{
namespace
{
// Banks hold categories, the saved groups their own folders: far fewer levels than this.
constexpr int presetFolderDepth = 8;
} // namespace

std::vector<LeftoverFolder> leftoverFolders (const torvel::GlobalSettings& settings)
{
    std::vector<LeftoverFolder> folders;
    const auto add = [&folders] (const juce::File& folder, int depth, juce::StringArray targets)
    {
        if (folder != juce::File())
            folders.push_back ({ folder, depth, std::move (targets) });
    };
    const auto settingsFolder = settings.getSettingsFolder();
    add (settingsFolder, 0, { "Nodewharf.settings", "Nodewharf.qss", "Quillsound.qss" });
    // A child of an empty File is no longer empty, so the check in `add` would not catch it; hence
    // the test here and for the base folder.
    if (settingsFolder != juce::File())
        add (settingsFolder.getChildFile ("Nodewharf/PluginHost"), 0, { "*" });
    if (const auto base = settings.getBaseFolder(); base != juce::File())
    {
        add (base.getChildFile ("Presets"), presetFolderDepth, { "*.qsp" });
        add (base.getChildFile ("Scala"), 0, { "*.scl" });
    }
    add (settings.getNewsFolder(), 0, { "*.qsn" });
    add (getSampleLibraryFolder(), 0, { "*" });
    add (getUserWavetableFolder(), 0, { "*.wav" });
    return folders;
}

void removeLeftoversOfKilledWrites (const torvel::GlobalSettings& settings)
{
    static std::atomic<bool> started { false };
    // The exchange lets exactly one caller through, even if several processors are made at once.
    if (started.exchange (true))
        return;
    // The list is built on the calling thread and owned by the job, which therefore needs no
    // reference to `settings`.
    torvel::startBackgroundJob (
        [folders = leftoverFolders (settings)]
        {
            for (const auto& leftover : folders)
                torvel::removeLeftoverTemporaries (leftover.folder, leftover.depth,
                                                   leftover.juceTemporaryTargets);
        });
}
} // namespace nodewharf
