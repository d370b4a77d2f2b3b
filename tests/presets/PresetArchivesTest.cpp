/*
 * Checks that preset archives are written, planned, imported and refused as they should be, with
 * real files in a temporary tree. Hostile or odd archives come from writeRawZip, which lays out
 * the zip bytes itself and so can state false sizes and Unix file types. An import takes two
 * steps: prepareImportPlan reads the archive and names the bank and its target, then
 * importPresetArchive unpacks by that plan; importArchive joins the two and returns the first
 * refusal. Many checks compare a listTree taken before the call with one taken after it, to show
 * that a refused or cancelled import left nothing behind.
 */
#include "presets/PresetArchives.h"

#include "presets/PresetTestTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using nodewharf::test::listTree;
using nodewharf::test::PresetTree;
using namespace torvel;

namespace
{
// Unix file types as zip writers put them into the high half of an entry's external attributes.
constexpr juce::uint32 regularFile = 0x81a4u << 16, symbolicLink = 0xa1ffu << 16,
                       characterDevice = 0x21b6u << 16;

/** One stored entry of a hand-made archive; `declaredSize` (when set) is the size its headers claim. */
struct RawEntry
{
    juce::String name;
    juce::String data;
    juce::uint32 attributes = regularFile;
    // Negative means that the headers give the true length of `data`; 0 would already count as a
    // claim.
    juce::int64 declaredSize = -1;
};

// The CRC-32 that zip headers carry, worked out bit by bit from the low end. Empty data gives 0,
// as in the device entry below.
juce::uint32 crc32 (const void* data, size_t size)
{
    juce::uint32 crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= static_cast<const juce::uint8*> (data)[i];
        // 0u - 1u is all ones and 0u - 0u is zero, so the polynomial is mixed in just when the bit
        // shifted out was 1, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

/** A zip file written byte by byte, for what JUCE's builder never writes: links, devices, wrong sizes. */
juce::File writeRawZip (const juce::File& file, const std::vector<RawEntry>& entries)
{
    // A zip file keeps its central directory after the entries, so the directory is gathered in a
    // stream of its own while the entries are written.
    juce::MemoryOutputStream out, directory;
    for (const auto& entry : entries)
    {
        const auto name = entry.name.toStdString();
        const auto data = entry.data.toStdString();
        const auto size = (juce::uint32) data.size();
        // Only the uncompressed size is falsified; the stored size stays true, so the next header
        // is still found where it should be. An entry with 4012 bytes of data may thus claim 12.
        const auto declared = entry.declaredSize >= 0 ? (juce::uint32) entry.declaredSize : size;
        const auto crc = crc32 (data.data(), data.size());
        // Taken before the header is written, because the directory entry must point at the
        // header's first byte.
        const auto offset = (juce::uint32) out.getPosition();

        // The local header: signature, version needed, flags, method, time, date, CRC, stored
        // size, uncompressed size, name length and extra length. writeInt and writeShort write the
        // low byte first, as zip requires. The date 0x21 is 1 January 1980, the earliest a zip can
        // hold; 0 would name month 0 and day 0.
        out.writeInt (0x04034b50);
        out.writeShort (20);
        out.writeShort (0);
        out.writeShort (0); // stored
        out.writeShort (0);
        out.writeShort (0x21);
        out.writeInt ((int) crc);
        out.writeInt ((int) size);
        out.writeInt ((int) declared);
        out.writeShort ((short) name.size());
        out.writeShort (0);
        out.write (name.data(), name.size());
        out.write (data.data(), data.size());

        // The directory's record of the same entry. Its CRC, sizes and name must repeat those of
        // the local header, or the archive would be wrong in a way the test did not ask for.
        directory.writeInt (0x02014b50);
        directory.writeShort (0x031e); // made on Unix
        directory.writeShort (20);
        directory.writeShort (0);
        directory.writeShort (0);
        directory.writeShort (0);
        directory.writeShort (0x21);
        directory.writeInt ((int) crc);
        directory.writeInt ((int) size);
        directory.writeInt ((int) declared);
        directory.writeShort ((short) name.size());
        // Lengths of the extra field and the comment, the disk number and the internal attributes,
        // none of which is used here.
        directory.writeShort (0);
        directory.writeShort (0);
        directory.writeShort (0);
        directory.writeShort (0);
        // Links and devices are marked here alone: the local header has no field for the file
        // type.
        directory.writeInt ((int) entry.attributes);
        directory.writeInt ((int) offset);
        directory.write (name.data(), name.size());
    }
    // Read before the directory is appended, since the end record must say where the directory
    // starts.
    const auto directoryOffset = (int) out.getPosition();
    out << directory.getMemoryBlock();
    // The end record: two disk numbers, the entry count for this disk and in total, the
    // directory's size and offset, and an empty comment. Readers look for this record first, from
    // the end of the file.
    out.writeInt (0x06054b50);
    out.writeShort (0);
    out.writeShort (0);
    out.writeShort ((short) entries.size());
    out.writeShort ((short) entries.size());
    out.writeInt ((int) directory.getDataSize());
    out.writeInt (directoryOffset);
    out.writeShort (0);
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

const juce::String patch ("<Nodewharf/>");

// Returns the file so that a table of cases can create it in place.
juce::File writeText (const juce::File& file, const juce::String& text)
{
    file.replaceWithText (text);
    return file;
}

/** Plans and, when the plan holds, imports; the refusal or "". */
juce::String importArchive (const juce::File& archive, const juce::File& root)
{
    // Either step may refuse, and the caller gets the text of whichever did. The `false` below
    // gives no leave to replace a bank.
    const auto plan = prepareImportPlan (archive, root);
    if (! plan.isValid())
        return plan.error;
    int imported = 0;
    bool replaced = false;
    return importPresetArchive (archive, plan, false, imported, replaced);
}
} // namespace

TEST (PresetArchives, BadArchivesAreRefusedWithTheirTextAndNothingLands)
{
    PresetTree tree;
    tree.write ("Mine/Pads/Warm Pad.qsp", patch);
    const auto archives = tree.base.getChildFile ("archives");
    archives.createDirectory();
    const auto zip = [&archives] (const char* name, std::vector<RawEntry> entries)
    { return writeRawZip (archives.getChildFile (name), entries); };

    const auto good = zip ("good.zip", { { "Bank/A.qsp", patch }, { "Bank/B.qsp", patch } });
    juce::MemoryBlock goodBytes;
    good.loadFileAsData (goodBytes);
    const auto truncated = archives.getChildFile ("truncated.zip");
    // The whole file has 238 bytes: two entries of 52, two directory records of 56 and an end
    // record of 22. The first 119 keep both entries but lose the end record and nearly all of the
    // directory.
    truncated.replaceWithData (goodBytes.getData(), goodBytes.getSize() / 2);
    const auto huge = archives.getChildFile ("huge.zip");
    {
        // Seeking past the end and writing one byte gives a file over the limit without writing
        // its content. The block closes the stream, so the byte is on disk before the file is
        // used.
        juce::FileOutputStream out (huge);
        ASSERT_TRUE (out.setPosition (maximumArchiveBytes + 1024));
        out.writeByte (0);
    }

    const auto fifo = archives.getChildFile ("pipe.zip");
    // An ordinary open for reading waits until a FIFO has a writer, and here none comes: an import
    // that opened the file before looking at its type would hang.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    struct Case
    {
        const char* what;
        juce::File archive;
        // A part of the expected message; the check looks for it anywhere in the text.
        const char* refusal;
    };
    // Building this table also writes the archives. The sizes are chosen to hit one limit each:
    // 600 MiB breaks the limit for a single preset, while three of 200 MiB each pass that one and
    // break the total, 600 against 512.
    const Case cases[] = {
        { "a FIFO", fifo, "Could not read preset archive: it is a FIFO, not a regular file" },
        { "a device", juce::File ("/dev/zero"),
          "Could not read preset archive: it is a device, not a regular file" },
        { "an empty file", writeText (archives.getChildFile ("empty.zip"), ""),
          "Could not read preset archive" },
        { "zip slip", zip ("slip.zip", { { "Bank/A.qsp", patch }, { "Bank/../../../evil.qsp", patch } }),
          "has a \".\" or \"..\" part" },
        { "absolute path", zip ("absolute.zip", { { "/tmp/evil.qsp", patch } }), "has an absolute path" },
        { "drive path", zip ("drive.zip", { { "C:\\evil.qsp", patch } }), "has an absolute path" },
        { "symbolic link entry",
          zip ("link.zip", { { "Bank/A.qsp", patch }, { "Bank/L.qsp", "/etc/passwd", symbolicLink } }),
          "is a link" },
        { "device entry", zip ("device.zip", { { "Bank/D.qsp", "", characterDevice } }),
          "is a device, pipe or socket" },
        { "device name", zip ("nul.zip", { { "Bank/NUL.qsp", patch } }), "names a device" },
        { "truncated archive", truncated, "Preset archive is empty or invalid" },
        { "not an archive", writeText (archives.getChildFile ("text.zip"), "plain text"),
          "Preset archive is empty or invalid" },
        { "zip bomb", zip ("bomb.zip", { { "Bank/A.qsp", patch, regularFile, 600LL * 1024 * 1024 } }),
          "is larger than 256 MiB" },
        { "presets expanding past the limit",
          zip ("many.zip", { { "Bank/A.qsp", patch, regularFile, 200LL * 1024 * 1024 },
                             { "Bank/B.qsp", patch, regularFile, 200LL * 1024 * 1024 },
                             { "Bank/C.qsp", patch, regularFile, 200LL * 1024 * 1024 } }),
          "expand to more than 512 MiB" },
        { "an entry larger than it says",
          zip ("lying.zip",
               { { "Bank/A.qsp", patch + juce::String::repeatedString ("x", 4000), regularFile, 12 } }),
          "Could not finish imported preset" },
        { "an archive over the size limit", huge, "it is larger than 256 MiB" },
        { "only other files", zip ("other.zip", { { "Bank/readme.txt", "hello" } }),
          "Preset archive contains no importable presets" },
    };
    // Must come after the table, so that the test's own archives are already in the listing.
    const auto before = listTree (tree.base);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_TRUE (importArchive (c.archive, tree.root).contains (c.refusal));
        // Nothing of the archive landed, in the presets tree or beside it.
        EXPECT_EQ (listTree (tree.base), before);
    }
}

TEST (PresetArchives, AnExportedBankImportsAsABankOfItsOwn)
{
    PresetTree tree;
    const auto warm = tree.write ("Mine/Pads/Warm Pad.qsp", patch);
    const auto bass = tree.write ("Mine/Bass.qsp", patch);
    const auto archive = tree.base.getChildFile ("out/Nodewharf Mine Presets.zip");
    int written = 0;
    // The third item names a file that does not exist: it is left out without an error, so two are
    // written.
    ASSERT_EQ (writePresetArchive ({ { warm, "Mine/Pads/Warm Pad.qsp" },
                                     { bass, "Mine/Bass.qsp" },
                                     { tree.root.getChildFile ("Gone.qsp"), "Mine/Gone.qsp" } },
                                   archive, written),
               "");
    EXPECT_EQ (written, 2);
    EXPECT_EQ (
        archive.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1)
        << "no temporary file is left beside the archive";

    // The single top folder names the bank; taken already, so the archive goes in under another root.
    const auto other = tree.base.getChildFile ("Other");
    other.createDirectory();
    const auto plan = prepareImportPlan (archive, other);
    ASSERT_TRUE (plan.isValid()) << plan.error;
    EXPECT_EQ (plan.bankName, "Mine");
    EXPECT_EQ (plan.archiveRootFolder, "Mine");
    int imported = 0;
    // Starts as true so that the check for false proves the import set it.
    bool replaced = true;
    EXPECT_EQ (importPresetArchive (archive, plan, false, imported, replaced), "");
    EXPECT_EQ (imported, 2);
    EXPECT_FALSE (replaced);
    EXPECT_TRUE (other.getChildFile ("Mine/Pads/Warm Pad.qsp").existsAsFile());
    EXPECT_TRUE (other.getChildFile ("Mine/Bass.qsp").existsAsFile());

    // Importing again asks to replace; without leave it refuses, with it the old bank goes.
    EXPECT_EQ (importPresetArchive (archive, plan, false, imported, replaced), "Preset bank already exists");
    // The plan dates from before the bank existed, yet the import refused, so it looks for the
    // bank itself and does not rely on the plan. The extra file is not in the archive: it would
    // survive if the import merged into the old bank instead of replacing it.
    other.getChildFile ("Mine/Extra.qsp").replaceWithText (patch);
    EXPECT_EQ (importPresetArchive (archive, plan, true, imported, replaced), "");
    EXPECT_TRUE (replaced);
    EXPECT_FALSE (other.getChildFile ("Mine/Extra.qsp").exists());
    EXPECT_EQ (listTree (other).size(), 4); // Mine, Mine/Bass, Mine/Pads, Mine/Pads/Warm Pad
}

TEST (PresetArchives, AnArchiveWithPresetsAtItsTopIsNamedAfterItsFile)
{
    PresetTree tree;
    const auto archives = tree.base.getChildFile ("archives");
    archives.createDirectory();
    struct Case
    {
        const char* file;
        std::vector<RawEntry> entries;
        const char* bank;
    };
    // Loose.zip has a folder, but A.qsp beside it means that no single top folder can name the
    // bank. "..zip" without its extension is ".", which cannot name a folder of its own, so a
    // fixed name is used instead.
    const Case cases[] = {
        { "Loose.zip", { { "A.qsp", patch }, { "Dir/B.qsp", patch } }, "Loose" },
        { "..zip", { { "A.qsp", patch } }, "Imported Presets" },
        { "All Categories.zip", { { "A.qsp", patch } }, "Imported Presets" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto plan =
            prepareImportPlan (writeRawZip (archives.getChildFile (c.file), c.entries), tree.root);
        EXPECT_EQ (plan.bankName, c.bank);
        // A bank named "." would make the target the root itself, which is not a child of the
        // root.
        EXPECT_TRUE (plan.targetFolder.isAChildOf (tree.root));
    }
}

TEST (PresetArchives, AChosenArchiveNameGetsTheZipExtensionAndTheTemporaryFileGoes)
{
    PresetTree tree;
    // Made anew for each case, since each call below removes the temporary file.
    const auto make = [&tree]
    {
        const auto temporary = tree.base.getChildFile ("temp/N Mine Presets.zip");
        temporary.getParentDirectory().createDirectory();
        temporary.replaceWithText ("zip");
        return temporary;
    };
    auto temporary = make();
    EXPECT_EQ (makeArchiveFile (temporary, tree.base.getChildFile ("chosen/Mine.txt")), "");
    EXPECT_TRUE (tree.base.getChildFile ("chosen/Mine.zip").existsAsFile());
    EXPECT_FALSE (temporary.exists());

    temporary = make();
    // The folder exists by now because the first case created it. Choosing a folder keeps the
    // temporary file's own name inside it.
    EXPECT_EQ (makeArchiveFile (temporary, tree.base.getChildFile ("chosen")), "");
    EXPECT_TRUE (tree.base.getChildFile ("chosen/N Mine Presets.zip").existsAsFile());

    temporary = make();
    EXPECT_EQ (makeArchiveFile (temporary, {}), ""); // cancelled
    EXPECT_FALSE (temporary.exists());
}

// The browser runs the import on a thread of its own: it hears each preset unpacked, and a stop at any point
// leaves the target as it was and nothing beside it.
TEST (PresetArchives, AnImportReportsEachPresetAndStopsWhenAsked)
{
    PresetTree tree;
    std::vector<RawEntry> entries;
    for (int i = 0; i < 5; ++i)
        entries.push_back ({ "Five/P" + juce::String (i) + ".qsp", patch });
    const auto archive = writeRawZip (tree.base.getChildFile ("Five.zip"), entries);
    const auto plan = prepareImportPlan (archive, tree.root);
    ASSERT_TRUE (plan.isValid()) << plan.error;

    std::vector<std::pair<int, int>> reports;
    PresetImportProgress progress;
    progress.report = [&reports] (int done, int total) { reports.emplace_back (done, total); };
    int imported = 0;
    bool replaced = false;
    const auto before = listTree (tree.root);
    // 0 stops before the first preset and 2 midway. With 5 the presets are all unpacked and the
    // stop still counts, so the import asks once more before it puts the bank in place.
    for (const auto stopAfter : { 0, 2, 5 })
    {
        SCOPED_TRACE (stopAfter);
        reports.clear();
        // The answer depends on how many reports have come, so the stop falls at the same preset
        // on each run.
        progress.cancelled = [&reports, stopAfter] { return (int) reports.size() >= stopAfter; };
        EXPECT_EQ (importPresetArchive (archive, plan, false, imported, replaced, progress),
                   "Preset import cancelled");
        EXPECT_EQ (imported, 0);
        EXPECT_EQ ((int) reports.size(), stopAfter);
        EXPECT_EQ (listTree (tree.root), before);
    }

    reports.clear();
    // An empty function means that nobody can cancel; the same plan then goes through, which shows
    // that the three stopped runs left nothing in its way.
    progress.cancelled = {};
    EXPECT_EQ (importPresetArchive (archive, plan, false, imported, replaced, progress), "");
    // Each report follows its preset: the count starts at 1 and ends at the total.
    EXPECT_EQ (reports,
               (std::vector<std::pair<int, int>> { { 1, 5 }, { 2, 5 }, { 3, 5 }, { 4, 5 }, { 5, 5 } }));
    EXPECT_EQ (imported, 5);
}
