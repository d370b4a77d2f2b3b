/*
 * Runs the preset scan on a low-priority thread and merges its results into the browser's lists on
 * the message thread. startScan() copies the input while the thread is stopped, run() gathers
 * portions in `pending` under handOverLock, and handleAsyncUpdate() swaps them out for
 * takeHandOver(). A generation number ties each block to its scan, so a block from an earlier one
 * is dropped. A finished scan leaves stamps and a fingerprint behind, with which the next can run
 * in check mode against the presets already loaded.
 */
#include "presets/PresetBrowser.h"

#include "plugin/LinkedEdition.h"
#include "presets/PresetNames.h"

// The browser's locations and its background scan: what the thread is given, how its portions are taken
// over on the message thread, and the stamps the browser keeps current after its own writes.

namespace torvel
{
void PresetBrowser::setPresetRoot (const juce::File& folder)
{
    locations.clear();
    // An empty folder leaves no locations, so the next startScan() falls back to the default one.
    if (folder != juce::File())
        locations.push_back ({ folder.getFullPathName(), {}, factoryName, false, true });
    resetScanState();
    removeAbandonedImports();
}

void PresetBrowser::setLocations (const std::vector<Location>& newLocations)
{
    locations = newLocations;
    resetScanState();
    removeAbandonedImports();
}

void PresetBrowser::ensureDefaultLocation()
{
    if (locations.empty())
        setPresetRoot (
            settings.getPresetsFolder (nodewharf::isEffectEditionLinked() ? "NodewharfFX" : "Nodewharf"));
}

void PresetBrowser::resetScanState()
{
    // Clearing cacheValid rules out check mode for the next scan and stops the stamp updates below
    // until a scan finishes.
    cacheValid = false;
    scanComplete = false;
    cachedFingerprint = {};
    cachedStamps.clear();
}

void PresetBrowser::setMetadataReader (PresetMetadataReader reader)
{
    metadataReader = std::move (reader);
}

void PresetBrowser::requestRescan()
{
    // A running scan is left to finish, and takeHandOver() then starts the next. However many
    // requests arrive meanwhile, they lead to one further scan.
    if (scanning)
        rescanRequested = true;
    else
        startScan();
}

void PresetBrowser::startScan()
{
    commitInlineEdit (true);
    // The thread must have ended before scanInput is refilled, because run() reads it without a
    // lock. The request flag is cleared afterwards, as this scan also serves requests made during
    // the commit.
    stopScan();
    rescanRequested = false;

    loadFavorites();
    applyFavoriteFlags();
    ensureDefaultLocation();
    scanFingerprint = locationFingerprint (locations, excludedFolderNames);
    // Check mode needs a finished earlier scan of the same locations and excluded names. The old
    // lists then stay visible while the disk is compared; otherwise they are emptied at once.
    checkMode = cacheValid && scanFingerprint == cachedFingerprint;
    if (! checkMode)
    {
        presets.clear();
        folderEntries.clear();
        bankItems.clear();
        categoryItems.clear();
        visiblePresets.clear();
    }
    selectedRow = -1;
    scanning = true;
    scanComplete = false;

    scanInput = {};
    scanInput.locations = locations;
    scanInput.excludedFolderNames = excludedFolderNames;
    scanInput.favoriteKeys = favoriteKeys;
    scanInput.cachedStamps = cachedStamps;
    if (checkMode)
        scanInput.previousPresets = presets;
    scanInput.checkMode = checkMode;

    // Wraps from 2147483647 to 1, since signed overflow is undefined.
    scanGeneration = scanGeneration == std::numeric_limits<int>::max() ? 1 : scanGeneration + 1;
    {
        // Set before the thread starts, because run() takes its generation from here.
        const juce::ScopedLock lock (handOverLock);
        pending = {};
        pending.generation = scanGeneration;
    }
    refresh();
    startThread (juce::Thread::Priority::low);
}

void PresetBrowser::stopScan()
{
    // The order matters: once the thread has ended, which is awaited without a time limit, it can
    // trigger no further update, so the cancel catches the last one.
    signalThreadShouldExit();
    notify();
    stopThread (-1);
    cancelPendingUpdate();
    {
        const juce::ScopedLock lock (handOverLock);
        pending = {};
    }
    scanning = false;
}

void PresetBrowser::run()
{
    int generation;
    {
        const juce::ScopedLock lock (handOverLock);
        generation = pending.generation;
    }
    runPresetScan (
        scanInput, [this] { return threadShouldExit(); },
        [this, generation] (PresetScanPortion&& portion)
        {
            {
                const juce::ScopedLock lock (handOverLock);
                // Several portions may gather before the message thread takes them. Folders and
                // stamps are replaced as a whole, presets are appended, and `finished` stays set
                // once it is.
                if (portion.structureReady)
                {
                    pending.structureReady = true;
                    pending.folderEntries = std::move (portion.folderEntries);
                    pending.stamps = std::move (portion.stamps);
                }
                for (auto& preset : portion.presets)
                    pending.presets.push_back (std::move (preset));
                pending.finished = pending.finished || portion.finished;
                pending.generation = generation;
            }
            triggerAsyncUpdate();
        },
        metadataReader);
}

void PresetBrowser::handleAsyncUpdate()
{
    HandOver block;
    {
        const juce::ScopedLock lock (handOverLock);
        // Swapping keeps the lock short; the merging happens after it is released.
        std::swap (block, pending);
        pending.generation = block.generation;
    }
    if (block.generation != scanGeneration)
        return;
    takeHandOver (std::move (block));
}

void PresetBrowser::takeHandOver (HandOver&& block)
{
    // Old entries go only when the new structure is here, which keeps the lists filled during a
    // check. The stamps are stored now but count as valid only once the scan has finished.
    if (block.structureReady)
    {
        presets.clear();
        folderEntries.clear();
        visiblePresets.clear();
        cachedFingerprint = scanFingerprint;
        cachedStamps = std::move (block.stamps);
    }
    for (auto& entry : block.folderEntries)
        folderEntries.push_back (std::move (entry));
    for (auto& preset : block.presets)
        presets.push_back (std::move (preset));

    if (block.finished)
    {
        scanning = false;
        scanComplete = true;
        applyFavoriteFlags();
        cacheValid = true;
        // startScan() refreshes the lists itself, and the pending steps wait for the scan that
        // follows.
        if (rescanRequested)
        {
            startScan();
            return;
        }
        const juce::File selected (selectedPresetPath);
        if (juce::File::isAbsolutePath (selectedPresetPath) && ! selected.existsAsFile())
            selectPresetPath ({});
    }
    refresh();
    if (block.finished)
    {
        pendingReveal = false;
        processPendingSteps();
    }
}

// Called after a preset file was written, so that the next check does not take the browser's own
// write for an outside change. During a scan the thread works on a copy of the stamps, so another
// scan is requested instead.
void PresetBrowser::touchPresetStamp (const PresetEntry& preset)
{
    if (scanning)
    {
        rescanRequested = true;
        return;
    }
    if (! cacheValid)
        return;
    const juce::File file (preset.file);
    const auto key = presetStampPrefix + preset.favoriteKey;
    for (auto& stamp : cachedStamps)
        if (stamp.key == key)
        {
            stamp.modificationTime = file.getLastModificationTime().toMilliseconds();
            stamp.fileSize = file.getSize();
        }
}

void PresetBrowser::renamePresetStamp (const juce::String& oldPath, const juce::String& newPath)
{
    if (scanning)
    {
        rescanRequested = true;
        return;
    }
    if (! cacheValid)
        return;
    // The stamp is found under its old key and changed in place, so the renamed file does not look
    // like one removed and one added.
    const auto oldKey = presetStampPrefix + presetKey (locations, oldPath);
    const juce::File file (newPath);
    for (auto& stamp : cachedStamps)
        if (stamp.key == oldKey)
        {
            stamp.key = presetStampPrefix + presetKey (locations, newPath);
            stamp.modificationTime = file.getLastModificationTime().toMilliseconds();
            stamp.fileSize = file.getSize();
        }
}

void PresetBrowser::touchFolderStamp (const juce::String& folder)
{
    // Adding, removing or renaming an entry changes the folder's own modification time, so its
    // stamp must follow. A folder that no longer exists keeps its old stamp.
    const juce::File file (folder);
    if (! cacheValid || ! file.isDirectory())
        return;
    const auto key = folderStampPrefix + presetKey (locations, folder);
    for (auto& stamp : cachedStamps)
        if (stamp.key == key)
        {
            stamp.modificationTime = file.getLastModificationTime().toMilliseconds();
            stamp.fileSize = file.getSize();
        }
}
} // namespace torvel
