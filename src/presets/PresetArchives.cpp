/*
 * Writes presets to zip archives and imports such archives as banks. prepareImportPlan opens and
 * inspects an archive to choose the bank's name and folder without writing anything;
 * importPresetArchive then opens and inspects it again, unpacks into a locked staging folder
 * beside the target and renames that into place. On the export side writePresetArchive builds an
 * archive, and makeArchiveFile copies a temporary one to the place the user chose. Failures come
 * back as messages for the user, with an empty string for success.
 */
#include "presets/PresetArchives.h"

#include "framework/platform/RegularFile.h"
#include "framework/platform/WholeFileWrite.h"
#include "presets/ImportStaging.h"
#include "presets/PresetNames.h"
#include "presets/PresetScan.h"

namespace torvel
{
// removeAbandonedStaging finds staging folders by this ending, so names made for an import must
// keep it last.
const juce::String importingSuffix (".importing");
// Differs from the staging suffix so that the sweep for abandoned imports does not match, and
// delete, a previous bank that was set aside.
const juce::String backupSuffix (".backup");
const juce::String cancelledMessage ("Preset import cancelled");

namespace
{
constexpr int storedCompression = 0;
const juce::String presetExtension (".qsp");

// Unix file types in the high bits of a zip entry's external attributes (zero for archives made elsewhere).
constexpr juce::uint32 fileTypeShift = 28, fileTypeMask = 0xf;
constexpr juce::uint32 fifoType = 0x1, characterDeviceType = 0x2, blockDeviceType = 0x6, linkType = 0xa,
                       socketType = 0xc;

juce::String mebibytes (juce::int64 bytes)
{
    return juce::String (bytes / (1024 * 1024)) + " MiB";
}

// Splits on both kinds of slash and drops blank parts, so "Pads//Soft\A.qsp" gives "Pads", "Soft",
// "A.qsp". A leading slash vanishes here too, so a test for absolute paths has to look at the
// whole name.
juce::StringArray entryParts (const juce::String& name)
{
    juce::StringArray parts;
    parts.addTokens (name.replaceCharacter ('\\', '/'), "/", {});
    // Runs backwards because a removal shifts the later parts down.
    for (int i = parts.size(); --i >= 0;)
        if (parts[i].trim().isEmpty())
            parts.remove (i);
    return parts;
}

bool isReservedDeviceName (const juce::String& part)
{
    // Windows reserves these names whatever extension follows, so the test stops at the first dot:
    // "nul.tar.qsp" is judged as "NUL" and "com1.qsp" as "COM1".
    const auto base = part.upToFirstOccurrenceOf (".", false, false).trim().toUpperCase();
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;
    return base.length() == 4 && (base.startsWith ("COM") || base.startsWith ("LPT"))
           && juce::CharacterFunctions::isDigit (base[3]);
}

juce::String legalImportBankName (const juce::String& base)
{
    // A name of dots would make the target the import root itself or its parent.
    const auto name = legalFolderName (base);
    // A cleaned name that is empty, "." or ".." becomes "Imported Presets".
    return name.isNotEmpty() && ! name.containsOnly (".") ? name : juce::String ("Imported Presets");
}

// Expects the result of normaliseArchiveEntryName, whose empty string for a refused name fails
// here. The extension is matched in any case, so "Lead.QSP" counts.
bool isImportableName (const juce::String& normalised)
{
    return normalised.isNotEmpty() && ! normalised.endsWith ("/")
           && normalised.endsWithIgnoreCase (presetExtension);
}

// The importable entries of an open archive, in archive order, once every entry passed the checks and the
// limits; the refusal otherwise.
struct ArchiveContents
{
    std::vector<int> importable;
    juce::int64 expandedBytes = 0;
    juce::String error;
};

ArchiveContents inspectArchive (juce::ZipFile& zip)
{
    ArchiveContents contents;
    if (zip.getNumEntries() > maximumArchiveEntries)
    {
        contents.error =
            "Preset archive refused: it holds more than " + juce::String (maximumArchiveEntries) + " entries";
        return contents;
    }
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        // This check covers entries that would not be imported as well: a link called "readme"
        // refuses the whole archive. The size limits further down count presets only.
        const auto& entry = *zip.getEntry (i);
        if (const auto problem =
                checkArchiveEntry (entry.filename, entry.isSymbolicLink, entry.externalFileAttributes);
            problem.isNotEmpty())
        {
            contents.error = "Preset archive refused: the entry \"" + entry.filename + "\" " + problem;
            return contents;
        }
        // Folders and other kinds of file are passed over without an error.
        if (! isImportableName (normaliseArchiveEntryName (entry.filename)))
            continue;
        // Bounding each size before it is added, and the sum after each addition, keeps the
        // running total from overflowing; a negative size would lower it and is refused here.
        if (entry.uncompressedSize < 0 || entry.uncompressedSize > maximumArchivedPresetBytes)
        {
            contents.error = "Preset archive refused: the entry \"" + entry.filename + "\" is larger than "
                             + mebibytes (maximumArchivedPresetBytes);
            return contents;
        }
        contents.expandedBytes += entry.uncompressedSize;
        if (contents.expandedBytes > maximumExpandedArchiveBytes)
        {
            contents.error = "Preset archive refused: its presets expand to more than "
                             + mebibytes (maximumExpandedArchiveBytes);
            return contents;
        }
        contents.importable.push_back (i);
    }
    return contents;
}

// Opens the archive, a regular file within the size limit, read through the descriptor that was checked (one
// swapped for a FIFO after a check would block); the refusal in `error` otherwise.
std::unique_ptr<juce::ZipFile> openArchive (const juce::File& archive, juce::String& error)
{
    // The size refusal is handled before the null test, so that a file over the limit gets its own
    // message and not the general one.
    auto refusal = FileRefusal::none;
    auto stream = torvel::openRegularFile (archive, maximumArchiveBytes, refusal);
    if (refusal == torvel::FileRefusal::tooLarge)
    {
        error = "Preset archive refused: it is larger than " + mebibytes (maximumArchiveBytes);
        return nullptr;
    }
    if (stream == nullptr || stream->getTotalLength() <= 0)
    {
        // The reason a FIFO, a device or a folder gives, in the form of this message's other refusals.
        const auto reason = torvel::whyNotARegularFile (archive).trimCharactersAtEnd (".");
        error = "Could not read preset archive";
        if (reason.isNotEmpty())
            error << ": " << reason.substring (0, 1).toLowerCase() << reason.substring (1);
        return nullptr;
    }
    // The zip object takes ownership of the stream, so entries are later read through this same
    // open file even if its path is replaced meanwhile.
    auto zip = std::make_unique<juce::ZipFile> (stream.release(), true);
    // Data that is not a zip file shows up as an archive without entries, hence the one message
    // for both.
    if (zip->getNumEntries() == 0)
    {
        error = "Preset archive is empty or invalid";
        return nullptr;
    }
    return zip;
}

// Copies one entry; "" or the message. Reads at most one byte more than the entry claims, so an entry that
// expands past its stated size is caught without writing it out.
juce::String unpackEntry (juce::ZipFile& zip, int index, const juce::File& destination)
{
    const auto& entry = *zip.getEntry (index);
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));
    if (in == nullptr)
        return "Could not import preset";
    // The count must match exactly: for an entry that states 100 bytes, both 99 and 101 copied
    // bytes make the callback return false.
    const auto written = torvel::writeWholeFile (
        destination, [&] (juce::OutputStream& out)
        { return out.writeFromInputStream (*in, entry.uncompressedSize + 1) == entry.uncompressedSize; });
    if (written.failed())
        return "Could not finish imported preset: " + written.getErrorMessage();
    // A time equal to the default juce::Time, the epoch, is not applied; the file then keeps the
    // time of its writing.
    if (entry.fileTime != juce::Time())
        destination.setLastModificationTime (entry.fileTime);
    return {};
}
} // namespace

// Only picks a free name and creates nothing, so another process may still take it first. The name
// lies in the same folder, which lets a later move be a plain rename. When it is taken, the number
// goes before the suffix, as in "Pads2.importing", so a search by suffix still finds it.
juce::File makeTemporarySibling (const juce::File& file, const juce::String& suffix)
{
    const auto candidate = file.getSiblingFile (temporaryNamePrefix + file.getFileName() + suffix);
    return candidate.exists() ? candidate.getNonexistentSibling (false) : candidate;
}

// `temporary` must not exist beforehand: the undo step takes anything found there for the moved
// item and moves it to `from`. When the second move fails, the item goes back to its old place and
// the result is false.
bool moveByWayOf (const juce::File& from, const juce::File& temporary, const juce::File& to)
{
    if (from.moveFileTo (temporary) && temporary.moveFileTo (to))
        return true;
    if (temporary.exists())
        temporary.moveFileTo (from);
    return false;
}

// Gives the form in which entries are compared and unpacked: "Pads\A.qsp" becomes "Pads/A.qsp". A
// "." or ".." part empties the whole result and is not resolved.
juce::String normaliseArchiveEntryName (const juce::String& name)
{
    const auto parts = entryParts (name);
    for (const auto& part : parts)
        if (part == "." || part == "..")
            return {};
    return parts.joinIntoString ("/");
}

// Returns the end of a sentence that inspectArchive starts with the entry's name, such as "is a
// link", or an empty string when nothing is wrong.
juce::String checkArchiveEntry (const juce::String& name, bool isSymbolicLink,
                                juce::uint32 externalAttributes)
{
    // The top four bits hold the type: attributes of 0xa1ff0000 give 0xa, a link.
    const auto type = (externalAttributes >> fileTypeShift) & fileTypeMask;
    if (isSymbolicLink || type == linkType)
        return "is a link";
    if (type == characterDeviceType || type == blockDeviceType || type == fifoType || type == socketType)
        return "is a device, pipe or socket";
    // Tested on the whole name, because entryParts would turn "/etc/a" into "etc/a". A colon in
    // second place catches drive letters, as in "C:\a" and also "C:a".
    const auto slashed = name.replaceCharacter ('\\', '/');
    if (slashed.startsWith ("/") || (slashed.length() >= 2 && slashed[1] == ':'))
        return "has an absolute path";
    for (const auto& part : entryParts (slashed))
    {
        // Trimmed, so that a part of dots padded with spaces is refused too.
        if (part.trim() == "." || part.trim() == "..")
            return "has a \".\" or \"..\" part";
        if (isReservedDeviceName (part))
            return "names a device";
    }
    for (auto c : name)
        if (c < ' ')
            return "holds a control character";
    return {};
}

// Items without an entry name or whose file is missing are left out silently. `written` counts
// what was handed to the builder, so the returned message, not the count, tells whether the
// archive was written.
juce::String writePresetArchive (const std::vector<ArchiveItem>& items, const juce::File& archive,
                                 int& written)
{
    written = 0;
    juce::ZipFile::Builder builder;
    for (const auto& item : items)
        if (item.entryName.isNotEmpty() && item.file.existsAsFile())
        {
            builder.addFile (item.file, storedCompression, item.entryName);
            ++written;
        }
    if (written == 0)
        return "No presets to export";
    if (! archive.getParentDirectory().createDirectory())
        return "Could not create export folder";

    // The builder reads the preset files only during this call, so one that disappears after being
    // added makes the write fail here.
    const auto archived = torvel::writeWholeFile (archive, [&builder] (juce::OutputStream& out)
                                                  { return builder.writeToStream (out, nullptr); });
    if (archived.failed())
        return "Could not write preset archive: " + archived.getErrorMessage();
    return {};
}

juce::String makeArchiveFile (const juce::File& temporary, const juce::File& chosen)
{
    const auto result = [&]() -> juce::String
    {
        // Without a chosen file there is nothing to copy and no error; the temporary archive is
        // still deleted below.
        if (chosen == juce::File())
            return {};
        // A chosen folder receives the archive under its temporary name; a chosen file "Pads"
        // becomes "Pads.zip".
        auto target = chosen.isDirectory() ? chosen.getChildFile (temporary.getFileName()) : chosen;
        if (! target.hasFileExtension ("zip"))
            target = target.withFileExtension ("zip");
        if (target == temporary)
            return {};
        if (! temporary.existsAsFile())
            return "Preset archive does not exist";
        if (! target.getParentDirectory().createDirectory())
            return "Could not create export folder";
        // Copied, not moved: the chosen folder may lie on another file system, where a move is an unchecked
        // copy.
        auto refusal = FileRefusal::none;
        const auto in = openRegularFile (temporary, maximumArchiveBytes, refusal);
        if (in == nullptr)
            return "Could not write preset archive";
        const auto length = in->getTotalLength();
        // The copy runs to the end of the stream and is compared with the length taken beforehand,
        // so a read that stops early counts as a failure.
        const auto copied = writeWholeFile (target, [&in, length] (juce::OutputStream& out)
                                            { return out.writeFromInputStream (*in, -1) == length; });
        if (copied.failed())
            return "Could not write preset archive: " + copied.getErrorMessage();
        return {};
    }();
    if (temporary.existsAsFile() && temporary != chosen)
        temporary.deleteFile();
    return result;
}

PresetImportPlan prepareImportPlan (const juce::File& archive, const juce::File& importRoot)
{
    PresetImportPlan plan;
    auto zip = openArchive (archive, plan.error);
    if (zip == nullptr)
        return plan;
    const auto contents = inspectArchive (*zip);
    if (contents.error.isNotEmpty())
    {
        plan.error = contents.error;
        return plan;
    }
    if (contents.importable.empty())
    {
        plan.error = "Preset archive contains no importable presets";
        return plan;
    }

    juce::StringArray topFolders;
    auto presetAtTop = false;
    // "Pads/A.qsp" and "Pads/Soft/B.qsp" share one top folder, so the bank is called "Pads" and
    // that level is dropped on import. With "C.qsp" beside them, the bank is named after the
    // archive file and "Pads" stays a folder inside it.
    for (const auto index : contents.importable)
    {
        const auto parts = entryParts (normaliseArchiveEntryName (zip->getEntry (index)->filename));
        if (parts.size() < 2)
            presetAtTop = true;
        else
            topFolders.addIfNotAlreadyThere (parts[0]);
    }
    if (topFolders.size() == 1 && ! presetAtTop)
        plan.archiveRootFolder = topFolders[0];

    const auto base =
        plan.archiveRootFolder.isNotEmpty() ? plan.archiveRootFolder : archive.getFileNameWithoutExtension();
    // Only the bank's name is cleaned. archiveRootFolder keeps the archive's own spelling, since
    // the import compares it with the entries' first parts.
    plan.bankName = legalImportBankName (base);
    plan.targetFolder = importRoot.getChildFile (plan.bankName);
    return plan;
}

juce::String importPresetArchive (const juce::File& archive, const PresetImportPlan& plan, bool replace,
                                  int& imported, bool& replaced, const PresetImportProgress& progress)
{
    imported = 0;
    replaced = false;
    if (! plan.isValid())
        return plan.error.isNotEmpty() ? plan.error : juce::String ("Invalid preset import plan");

    juce::String error;
    // Inspected afresh because the file may have changed since the plan was made; the limits then
    // hold for the contents that are unpacked.
    auto zip = openArchive (archive, error);
    if (zip == nullptr)
        return error;
    const auto contents = inspectArchive (*zip);
    if (contents.error.isNotEmpty())
        return contents.error;

    const auto& target = plan.targetFolder;
    const auto existed = target.exists();
    if (existed && ! replace)
        return "Preset bank already exists";
    // Checked on the target's volume, where the staging folder will also lie, and before anything
    // is created. An existing bank is not counted as space to be gained, since it stays until the
    // new one is in place.
    if (target.getParentDirectory().getBytesFreeOnVolume() < contents.expandedBytes)
        return "Not enough free disk space to import the preset archive";

    // Locked until the bank is in place, so that a sweep of another running program leaves it be.
    const ImportStaging lockedStaging (target);
    const auto& staging = lockedStaging.getFolder();
    if (staging == juce::File())
        return "Could not create temporary preset bank";
    // ImportStaging's destructor only releases the lock, so each failure after this point has to
    // delete the folder itself.
    const auto fail = [&staging, &imported] (const juce::String& message)
    {
        staging.deleteRecursively();
        imported = 0;
        return message;
    };
    const auto stopped = [&progress] { return progress.cancelled != nullptr && progress.cancelled(); };
    const auto total = (int) contents.importable.size();

    for (const auto index : contents.importable)
    {
        if (stopped())
            return fail (cancelledMessage);
        auto parts = entryParts (normaliseArchiveEntryName (zip->getEntry (index)->filename));
        // With the root "Pads", "Pads/Soft/B.qsp" unpacks to "Soft/B.qsp". The size test keeps a
        // lone file name from being stripped to nothing.
        if (plan.archiveRootFolder.isNotEmpty() && parts.size() > 1 && parts[0] == plan.archiveRootFolder)
            parts.remove (0);
        const auto relative = parts.joinIntoString ("/");
        if (relative.isEmpty())
            continue;
        const auto destination = staging.getChildFile (relative);
        // The first of several entries with one path wins.
        if (! destination.isAChildOf (staging) || destination.exists())
            continue;
        if (! destination.getParentDirectory().createDirectory())
            return fail ("Could not create preset folder");
        if (const auto problem = unpackEntry (*zip, index, destination); problem.isNotEmpty())
            return fail (problem);
        ++imported;
        // Entries skipped for a path already taken are not counted as imported: with 10 entries of
        // which two share a path, the last report is 9 of 10.
        if (progress.report != nullptr)
            progress.report (imported, total);
    }
    if (imported == 0)
        return fail ("Preset archive contains no importable presets");
    // The last point at which cancelling has an effect; the exchange of the folders below runs to
    // its end.
    if (stopped())
        return fail (cancelledMessage);

    // The old bank is moved aside and not deleted, so it can come back if the new one cannot be
    // moved in. Until this move the target has not been touched.
    const auto backup = makeTemporarySibling (target, backupSuffix);
    if (existed && ! target.moveFileTo (backup))
        return fail ("Could not prepare existing preset bank for replacement");
    if (! staging.moveFileTo (target))
    {
        // Without a previous bank there is nothing to restore, which counts as restored. If moving
        // it back fails, the backup is kept and the message gives its path, so the user can
        // recover it by hand.
        const auto restored = ! existed || backup.moveFileTo (target);
        staging.deleteRecursively();
        imported = 0;
        return restored ? juce::String ("Could not install imported preset bank")
                        : "Could not install imported preset bank or restore the previous bank at "
                              + backup.getFullPathName();
    }
    // Deleted only once the new bank is in place. The outcome is not checked, so a backup that
    // cannot be removed does not turn the import into a failure.
    if (existed)
        backup.deleteRecursively();
    replaced = existed;
    return {};
}
} // namespace torvel
