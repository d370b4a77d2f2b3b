#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace torvel
{
// Preset archives: a bank (or the favourites) written as a zip file of stored preset files, and a zip file
// unpacked as a new bank. Both write under temporary names and rename at the end; an import that fails
// removes its staging folder and puts a replaced bank back. An import is refused as a whole, before
// anything is written, when any entry could land outside its bank (an absolute name, a ".." part, a link, a
// device) or when the archive or what it expands to is larger than the limits below. Headless; the message
// thread, but for the import, which the browser runs on a thread of its own.

/** Largest archive file that is opened. */
constexpr juce::int64 maximumArchiveBytes = 256 * 1024 * 1024;
/** Most entries an archive may list. */
constexpr int maximumArchiveEntries = 20000;
/** Largest preset an archive may hold: the largest patch file that can be read. */
constexpr juce::int64 maximumArchivedPresetBytes = 256 * 1024 * 1024;
/** Most bytes the presets of one archive may expand to together. */
constexpr juce::int64 maximumExpandedArchiveBytes = 512 * 1024 * 1024;

/** The temporary suffixes: a bank being unpacked, a bank being replaced. */
extern const juce::String importingSuffix, backupSuffix;

/** In `file`'s folder: ".torvel-" + its name + `suffix`, or the first free name made from that. */
juce::File makeTemporarySibling (const juce::File& file, const juce::String& suffix);

/** Moves `from` to `to` in two steps through `temporary` (a rename that only changes the letter case, on a file
    system that ignores case); when a step fails, what reached `temporary` goes back to `from`. */
bool moveByWayOf (const juce::File& from, const juce::File& temporary, const juce::File& to);

/** An entry name with "/" between its parts, empty and blank parts dropped; "" when any part is "." or "..". */
juce::String normaliseArchiveEntryName (const juce::String& name);

/** Why an archive entry could write outside the bank it is unpacked into, or "" when it cannot: an absolute
    name or one with a drive, a "." or ".." part, a link, a device, pipe or socket, or a part that is a
    reserved device name. */
juce::String checkArchiveEntry (const juce::String& name, bool isSymbolicLink,
                                juce::uint32 externalAttributes);

/** One file to export and its entry name. */
struct ArchiveItem
{
    juce::File file;
    juce::String entryName;
};

/** Writes the existing files of `items` (stored, not deflated) into `archive` through a temporary sibling;
    "" and the number written in `written`, or the message. */
juce::String writePresetArchive (const std::vector<ArchiveItem>& items, const juce::File& archive,
                                 int& written);

/** Moves the temporary archive `temporary` to what the save chooser gave (a file, given ".zip" when it has
    another extension, or a folder); "" for a cancelled chooser. `temporary` is deleted on every path. */
juce::String makeArchiveFile (const juce::File& temporary, const juce::File& chosen);

/** What an archive will become, computed before anything is written. */
struct PresetImportPlan
{
    juce::String bankName;
    juce::File targetFolder;
    /** The single top folder stripped from every entry, or empty. */
    juce::String archiveRootFolder;
    juce::String error;

    bool isValid() const { return bankName.isNotEmpty() && targetFolder != juce::File(); }
};

/** The plan for importing `archive` as a bank of `importRoot`; its `error` says why when it is not valid. */
PresetImportPlan prepareImportPlan (const juce::File& archive, const juce::File& importRoot);

/** How an import that runs on a thread of its own reports and is stopped; both are called on that thread. */
struct PresetImportProgress
{
    /** After each preset unpacked: how many so far, of how many. */
    std::function<void (int done, int total)> report;
    /** Asked before each preset and before the bank is moved in place: true stops the import, which then
        fails with "Preset import cancelled" and leaves the target as it was. */
    std::function<bool()> cancelled;
};

/** Any one thread at a time. Removes the staging folders that imports which no longer run left beside the
    target, unpacks `archive` by `plan` into a staging folder of its own there and moves it in place, replacing an existing bank only with `replace`. "" and the number of presets in `imported`,
    or the message; on failure the target is as it was. `replaced` tells whether an existing bank was
    replaced. */
juce::String importPresetArchive (const juce::File& archive, const PresetImportPlan& plan, bool replace,
                                  int& imported, bool& replaced, const PresetImportProgress& progress = {});
} // namespace torvel
