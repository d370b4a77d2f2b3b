/*
 * Checks the functions that feed the wavetable browser without creating its component: the folder
 * scan, the filtered list, file lookup, bank creation, deletion, import framing, thumbnails and
 * the layout arithmetic. Library tests write real files into a temporary folder, scan it into a
 * listing and hand that listing to the functions under test. A listing is a snapshot, so files
 * have to be stored before the scan. Entry numbers tie the parts together: factory tables count up
 * from 0, library files are their index plus firstLibraryEntry, and moduleOnlyEntry stands for the
 * table that the module itself carries.
 */
#include "assets/AssetTestFiles.h"
#include "assets/FactoryWavetables.h"
#include "assets/WavetableFiles.h"
#include "assets/WavetableLibrary.h"
#include "browser/model/WavetableBrowserLayout.h"
#include "browser/model/WavetableBrowserModel.h"
#include "framework/platform/SpecialFolders.h"
#include "support/HostileFiles.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

using namespace nodewharf;
using namespace nodewharf::ui;

namespace
{
// Frame n, counted from 0, holds harmonic n + 1, so frames can be told apart by content. Sample
// 2048, for example, starts frame 1: i % 2048 restarts the phase at 0 and 1 + i / 2048, an integer
// division, gives 2 cycles. The vector is sized with wavetableFrameSize while the phase uses 2048,
// so the two must agree.
WavetablePtr makeTable (const juce::String& name, int frames, float amplitude = 0.5f)
{
    std::vector<float> samples ((size_t) frames * wavetableFrameSize);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude
                     * (float) std::sin (juce::MathConstants<double>::twoPi * (double) (i % 2048) / 2048.0
                                         * (double) (1 + i / 2048));
    return std::make_shared<const Wavetable> (name, std::move (samples));
}

// Creates the folder first, so callers can name a bank that does not exist yet. The returned path
// is derived again from the folder and the table, not taken from the import. A failed import is
// recorded but does not stop the test, so the path may then have no file behind it.
juce::File store (const juce::File& folder, const juce::String& name, int frames = 2)
{
    folder.createDirectory();
    const auto table = makeTable (name, frames);
    EXPECT_EQ (importWavetableToLibrary (folder, *table), "");
    return makeLibraryWavetableFile (folder, *table);
}

// The order of the checks matters: an entry below factoryWavetableCount is taken as a factory
// table before moduleOnlyEntry is considered, and what is left must be a valid index once
// firstLibraryEntry is subtracted.
juce::StringArray namesOf (const WavetableLibraryListing& listing, const std::vector<int32_t>& entries)
{
    juce::StringArray names;
    for (auto entry : entries)
        names.add (entry < factoryWavetableCount ? factoryWavetableName (entry)
                   : entry == moduleOnlyEntry    ? juce::String ("(module)")
                                              : listing.entries[(size_t) (entry - firstLibraryEntry)].name);
    return names;
}

// TemporaryFile supplies a unique path and SetUp turns it into a directory. TearDown has to delete
// it recursively, since TemporaryFile itself removes a directory only when it is empty. The member
// order counts too: root is initialised from temporary.
struct LibraryFolder : ::testing::Test
{
    juce::TemporaryFile temporary { "wavetables" };
    juce::File root = temporary.getFile();
    void SetUp() override { root.createDirectory(); }
    void TearDown() override { root.deleteRecursively(); }
};
} // namespace

TEST_F (LibraryFolder, BanksAreTheFixedRowsThenTheSubFoldersInNaturalOrder)
{
    store (root, "Glass");
    store (root.getChildFile ("Pads 10"), "Wide");
    store (root.getChildFile ("Pads 2"), "Narrow");
    store (root.getChildFile ("pads 2"), "Twin");
    store (root.getChildFile (".hidden"), "Secret");
    root.getChildFile ("Empty").createDirectory();

    const auto listing = scanWavetableLibrary (root, {});
    // Natural order compares the numbers by value, so "Pads 2" comes before "Pads 10"; plain text
    // order would put the 1 first. The dot folder is left out, while a folder without files still
    // becomes a bank.
    EXPECT_EQ (listing.bankNames, juce::StringArray ({ "All", "Classic", "Vowels", "Digital", "Imported",
                                                       "Empty", "Pads 2", "Pads 10" }));

    juce::StringArray names;
    for (const auto& entry : listing.entries)
        names.add (entry.name + "@" + listing.bankNames[entry.bank]);
    // The second "pads 2" folder is no bank of its own, so its file is not listed.
    EXPECT_EQ (names, juce::StringArray ({ "Glass@Imported", "Narrow@Pads 2", "Wide@Pads 10" }));

    // Counts run parallel to bankNames. The three factory banks give 5 + 7 + 6 = 18, the library
    // adds 1 + 0 + 1 + 1 = 3, and All holds the sum, 21.
    const std::vector<int32_t> counts { 21, 5, 7, 6, 1, 0, 1, 1 };
    EXPECT_EQ (listing.bankCounts, counts);
}

TEST_F (LibraryFolder, AMissingOrEmptyRootLeavesTheFixedBanksAndTheFactoryTables)
{
    // A default File and a path that does not exist must give the same result, so callers need no
    // check of their own before scanning.
    for (const auto& folder : { juce::File(), root.getChildFile ("absent") })
    {
        const auto listing = scanWavetableLibrary (folder, {});
        EXPECT_EQ (listing.bankNames, fixedWavetableBankNames());
        EXPECT_TRUE (listing.entries.empty());
        EXPECT_EQ (listing.bankCounts[wavetableBank::all], factoryWavetableCount);
        EXPECT_EQ (listWavetableEntries (listing, wavetableBank::all, {}, false, {}).size(),
                   (size_t) factoryWavetableCount);
    }
}

TEST_F (LibraryFolder, TheSecondFolderJoinsImported)
{
    // The second folder is a sibling of the root. Inside the root it would be scanned as a bank of
    // its own and the test would prove nothing.
    const auto user = root.getSiblingFile (root.getFileName() + "-user");
    store (user, "Legacy");
    store (root, "Fresh");
    const auto listing = scanWavetableLibrary (root, user);
    // Removed before the assertion, which returns from the test on failure; TearDown deletes root
    // alone.
    user.deleteRecursively();
    ASSERT_EQ (listing.entries.size(), 2u);
    for (const auto& entry : listing.entries)
        EXPECT_EQ (entry.bank, wavetableBank::imported) << entry.name;
}

TEST_F (LibraryFolder, TheListShowsTheModuleTableThenLibraryThenFactoryTablesThatMatchEveryWord)
{
    store (root, "Reed Pad");
    store (root.getChildFile ("Strings"), "Bowed");
    const auto listing = scanWavetableLibrary (root, {});
    const auto strings = listing.bankNames.indexOf ("Strings");

    struct Case
    {
        const char* what;
        int32_t bank;
        const char* search;
        juce::StringArray expected;
    };
    // A word may match the table's name or its bank's name, and all words must match. "classic
    // reed" finds Soft Reed through its bank and its name, while Reed Pad fails because its bank
    // is Imported. "imported wave" drops Reed Pad too, as nothing there contains "wave". The
    // quoted search keeps its quote characters, which no name has.
    const Case cases[] = {
        { "two words in any order, one in the bank name",
          wavetableBank::all,
          "classic reed",
          { "Soft Reed" } },
        { "case ignored", wavetableBank::all, "REED", { "Reed Pad", "Soft Reed" } },
        { "the module's table first in Imported", wavetableBank::imported, "", { "(module)", "Reed Pad" } },
        { "the module's table matches its bank's name", wavetableBank::all, "imported wave", { "(module)" } },
        { "a folder bank", strings, "", { "Bowed" } },
        { "a quoted stretch stays one word with its quotes", wavetableBank::all, "\"reed pad\"", {} },
        { "no match", wavetableBank::vowels, "reed", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (namesOf (listing, listWavetableEntries (listing, c.bank, wavetableSearchTokens (c.search),
                                                           true, "Imported Wavetable")),
                   c.expected);
    }

    // A search of spaces yields no words, so nothing is filtered out: one module table, two
    // library files and the factory tables, in that order.
    const auto everything = listWavetableEntries (listing, wavetableBank::all, wavetableSearchTokens ("   "),
                                                  true, "Imported Wavetable");
    ASSERT_EQ (everything.size(), 1u + 2u + (size_t) factoryWavetableCount);
    EXPECT_EQ (everything.front(), moduleOnlyEntry);
    EXPECT_EQ (everything.back(), factoryWavetableCount - 1);
    // The module's table belongs to Imported and All, so Classic keeps its 5 tables even though
    // the flag says the module has one.
    EXPECT_EQ (listWavetableEntries (listing, wavetableBank::classic, {}, true, "x").size(), 5u);
}

TEST_F (LibraryFolder, AFileNameFindsTheCurrentFileFirstThenTheSelectedBanksLastThenTheFirst)
{
    // One table stored in three banks gives three files with the same file name, which makes the
    // lookup ambiguous on purpose.
    const auto table = makeTable ("Same", 2);
    for (const auto& bank : { "A", "B", "C" })
    {
        root.getChildFile (bank).createDirectory();
        ASSERT_EQ (importWavetableToLibrary (root.getChildFile (bank), *table), "");
    }
    const auto listing = scanWavetableLibrary (root, {});
    ASSERT_EQ (listing.entries.size(), 3u);
    const auto path = makeLibraryWavetableFile (root.getChildFile ("C"), *table).getFullPathName();
    // Turns a bank name into the entry number of its first file by adding the listing index to
    // firstLibraryEntry, or gives -1 if the bank holds none.
    const auto entryIn = [&listing] (const juce::String& bank)
    {
        for (size_t i = 0; i < listing.entries.size(); ++i)
            if (listing.bankNames[listing.entries[i].bank] == bank)
                return firstLibraryEntry + (int32_t) i;
        return -1;
    };

    // The file in C is also the current one, so it wins although A is listed earlier.
    EXPECT_EQ (findWavetableEntryByFileName (listing, path, path, wavetableBank::all), entryIn ("C"));
    // Without a current file the selected bank decides. The path still points into C, but the
    // answer is B: what counts is its file name, not its folder.
    EXPECT_EQ (findWavetableEntryByFileName (listing, path, {}, listing.bankNames.indexOf ("B")),
               entryIn ("B"));
    EXPECT_EQ (findWavetableEntryByFileName (listing, path, {}, wavetableBank::all), entryIn ("A"));
    // An unknown name and an empty path both fall back to the module's own entry instead of an
    // error value.
    EXPECT_EQ (findWavetableEntryByFileName (listing, "/elsewhere/unknown.wav", {}, 0), moduleOnlyEntry);
    EXPECT_EQ (findWavetableEntryByFileName (listing, {}, {}, 0), moduleOnlyEntry);
}

TEST_F (LibraryFolder, ABankIsCreatedOnlyUnderALegalUnusedName)
{
    root.getChildFile ("Keys").createDirectory();
    root.getChildFile ("loose.txt").create();
    const juce::StringArray banks { "All", "Classic", "Vowels", "Digital", "Imported", "Keys" };

    struct Case
    {
        const char* name;
        const char* message;
        // Null marks a name that must be refused, which skips the checks on the created folder.
        const char* folder;
    };
    // Names are trimmed and compared without case. "classic" has no folder and is refused through
    // the banks list; "loose.txt" is not in that list and is refused because a file of that name
    // exists. Dropping the separators turns "a/b\c" into "abc", whereas "../Outside" would still
    // begin with a dot, like the refused ".hidden".
    const Case cases[] = {
        { "  Pads  ", "", "Pads" },
        { "keys", "A bank with this name already exists.", nullptr },
        { "classic", "A bank with this name already exists.", nullptr },
        { "loose.txt", "A bank with this name already exists.", nullptr },
        { "..", "Enter a valid bank name.", nullptr },
        { " . ", "Enter a valid bank name.", nullptr },
        { ".hidden", "Enter a valid bank name.", nullptr },
        { "   ", "Enter a valid bank name.", nullptr },
        { "../Outside", "Enter a valid bank name.", nullptr },
        { "a/b\\c", "", "abc" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::File created;
        EXPECT_EQ (createWavetableBank (root, banks, c.name, created), c.message);
        if (c.folder == nullptr)
            continue;
        EXPECT_EQ (created, root.getChildFile (c.folder));
        EXPECT_TRUE (created.isDirectory());
        // The parent is checked as well, so that a name can never place a bank deeper than one
        // level or beside the root.
        EXPECT_EQ (created.getParentDirectory(), root);
    }
    juce::File none;
    EXPECT_EQ (createWavetableBank ({}, banks, "Pads", none), "The wavetable library is unavailable.");
    EXPECT_FALSE (root.getSiblingFile ("Outside").exists());
}

TEST_F (LibraryFolder, DeletingFromTheSharedRootRemovesTheUserFoldersCopyToo)
{
    ScopedEnvironment environment;
    // Both variables are set before the folder getters below are called, and both point inside
    // root, so the test keeps away from the real data folders and TearDown clears up.
    environment.set (torvel::sharedDataFolderVariable,
                     root.getChildFile ("shared").getFullPathName().toRawUTF8());
    environment.set (torvel::userDataFolderVariable,
                     root.getChildFile ("user").getFullPathName().toRawUTF8());
    const auto shared = getSharedWavetableFolder(), user = getUserWavetableFolder();
    ASSERT_EQ (secondWavetableFolderFor (shared), user);
    // The user folder is paired with the shared root alone; another root gets an empty File.
    EXPECT_EQ (secondWavetableFolderFor (root), juce::File());

    const auto inShared = store (shared, "Twice");
    const auto inUser = store (user, "Twice");
    const auto inBank = store (shared.getChildFile ("Bank"), "Once");
    ASSERT_EQ (inShared.getFileName(), inUser.getFileName());

    // A file in a bank folder stands for itself. The user's twin is added only for a file directly
    // in the shared root, where the two folders are listed together as Imported.
    EXPECT_EQ (wavetableCopiesToDelete (shared, user, inBank), juce::Array<juce::File> { inBank });
    // Here the library root is not the shared folder, so the user's copy is left alone even though
    // its file name matches.
    EXPECT_EQ (wavetableCopiesToDelete (root, user, inShared), juce::Array<juce::File> { inShared });
    const auto both = wavetableCopiesToDelete (shared, user, inShared);
    EXPECT_EQ (both, (juce::Array<juce::File> { inUser, inShared }));

    EXPECT_EQ (deleteWavetableCopies (both), "");
    EXPECT_FALSE (inShared.exists());
    EXPECT_FALSE (inUser.exists());
    EXPECT_TRUE (inBank.existsAsFile());
    // A copy already gone, or a folder in its place, is skipped.
    EXPECT_EQ (deleteWavetableCopies ({ inShared, shared.getChildFile ("Bank") }), "");
    EXPECT_TRUE (shared.getChildFile ("Bank").isDirectory());
}

TEST_F (LibraryFolder, TheBankOfAFileIsImportedInTheRootElseItsFolder)
{
    // Neither file is created: the bank name comes from the path alone.
    EXPECT_EQ (wavetableBankNameOf (root, root.getChildFile ("a.wav")), "Imported");
    EXPECT_EQ (wavetableBankNameOf (root, root.getChildFile ("Pads/a.wav")), "Pads");
}

TEST (WavetableImportMode, EachItemFramesAnUntaggedWavAsItsDialogSays)
{
    const auto audio = test::sineCycles (8192, 4);
    struct Case
    {
        const char* item;
        int itemId, argument, frames;
    };
    // The file has 8192 samples, so the frame count is 8192 divided by the chosen size: 256 gives
    // 32 frames and 4096 gives 2. Auto ends at 4 frames, which is 2048 samples each, and an id
    // without an item behaves as Auto.
    const Case cases[] = {
        { "Auto", 1, wavetableImportAuto, 4 },
        { "256", 2, 256, 32 },
        { "512", 3, 512, 16 },
        { "1024", 4, 1024, 8 },
        { "2048", 5, 2048, 4 },
        { "4096", 6, 4096, 2 },
        { "unknown item", 9, wavetableImportAuto, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.item);
        ASSERT_EQ (importFrameSizeForItem (c.itemId), c.argument);
        // The flag makes the stream keep its own copy of the bytes, which it needs because the
        // block passed in is a temporary.
        juce::MemoryInputStream in (test::makeFloatWav (audio), true);
        WavetablePtr table;
        ASSERT_EQ (loadWavetableFile (in, "Dropped", table, importFrameSizeForItem (c.itemId)), "");
        EXPECT_EQ (table->getFrameCount(), c.frames);
    }

    EXPECT_EQ (importFrameSizeForItem (7), wavetableImportFromAudio);
    // Item 4 asks for frames of 1024, and 3000 samples make two frames with 952 left over. Such a
    // file is refused and the table pointer stays null.
    juce::MemoryInputStream odd (test::makeFloatWav (test::sineCycles (3000, 4)), true);
    WavetablePtr table;
    EXPECT_NE (loadWavetableFile (odd, "Odd", table, importFrameSizeForItem (4)), "");
    EXPECT_EQ (table, nullptr);
}

TEST_F (LibraryFolder, ALibraryThumbnailIsTheMiddleFrameOrFlat)
{
    const auto file = store (root, "Ramp", 4);
    const auto thumbnail = readLibraryThumbnail (file);
    // Rebuilt from the same formula to compare the file with its source. The middle frame carries
    // the third harmonic, so a thumbnail taken from a neighbouring frame would miss the tolerance.
    const auto table = makeTable ("Ramp", 4);
    // Frame 4 * 2048 / 4096 = 2 of four, every 32nd sample.
    for (int k = 0; k < thumbnailPoints; k += 7)
        EXPECT_NEAR (thumbnail[(size_t) k], table->samples[(size_t) (2 * 2048 + k * 32)], 0.02f) << k;

    const WavetableThumbnail flat {};
    const auto shortFile = root.getChildFile ("short.wav");
    const auto shortWav = test::makeFloatWav (test::sineCycles (1000, 1));
    shortFile.replaceWithData (shortWav.getData(), shortWav.getSize());
    const auto text = root.getChildFile ("text.wav");
    text.replaceWithText ("not a wav");
    // Four kinds of failure share one answer: a WAV of 1000 samples, which is less than one frame,
    // a text file, a missing file and a directory. A caller that paints needs no error path.
    for (const auto& bad : { shortFile, text, root.getChildFile ("missing.wav"), root })
        EXPECT_EQ (readLibraryThumbnail (bad), flat) << bad.getFileName();
}

// Painting reads the thumbnails of the listed files on the message thread: a FIFO or a device under a library
// name is left out of the list, and its thumbnail is never read.
TEST_F (LibraryFolder, WhatIsNoRegularFileIsNotListedAndItsThumbnailIsNotOpened)
{
    const auto bank = root.getChildFile ("Pads");
    const auto real = store (bank, "Real");
    // The oversized file has this same stem and is listed, which shows that the name passes and
    // that the others are left out for what they are.
    const auto stem = juce::String ("0123456789abcdef0123456789abcdef-Odd");
    const test::HostileFiles inRoot (root, stem, ".wav", maxWavetableFileBytes);
    const test::HostileFiles inBank (bank, stem, ".wav", maxWavetableFileBytes);

    WavetableLibraryListing listing;
    // Opening a FIFO for reading can wait until something writes to it, so the scan runs under a
    // helper that reports a hang as a failure.
    ASSERT_TRUE (
        test::returnsWithoutBlocking ([&] { listing = scanWavetableLibrary (root, {}); }, inRoot.fifos));
    juce::StringArray files;
    for (const auto& entry : listing.entries)
        files.add (entry.file.getFullPathName());
    // Both lists are sorted because this test is about which files appear, not their order.
    files.sort (false);
    juce::StringArray expected (real.getFullPathName(), inBank.oversized.getFullPathName(),
                                inRoot.oversized.getFullPathName());
    expected.sort (false);
    EXPECT_EQ (files, expected) << "the oversized files are regular: listed, then refused when read";

    const WavetableThumbnail flat {};
    // The oversized file joins the blocking ones: it is listed, yet its thumbnail must come out
    // flat as well.
    auto cases = inBank.blocking;
    cases.push_back ({ "one byte over the limit", inBank.oversized });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        WavetableThumbnail thumbnail;
        ASSERT_TRUE (
            test::returnsWithoutBlocking ([&] { thumbnail = readLibraryThumbnail (c.file); }, inBank.fifos));
        EXPECT_EQ (thumbnail, flat);
    }
}

TEST (WavetableBrowserLayout, TheMarginCardAndColumnsFollowThePanelSize)
{
    struct Case
    {
        const char* what;
        int width, height, margin;
        bool narrow, stacked, searchOnOwnRow;
    };
    // The rows sit around the switching points. A width of 679 or a height of 479 is enough for
    // the 12 px margin. Stacking needs a narrow card and enough height: 600 x 700 stacks, 600 x
    // 300 does not.
    const Case cases[] = {
        { "700 x 500: wide margin", 700, 500, 24, false, false, false },
        { "679 wide: small margin", 679, 800, 12, false, false, false },
        { "479 high: small margin", 800, 479, 12, false, false, false },
        { "narrow and tall: stacked, search below", 600, 700, 12, true, true, true },
        { "narrow and short: side by side", 600, 300, 12, true, false, false },
        { "large", 1600, 1200, 24, false, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto l = layoutWavetableBrowser (c.width, c.height);
        const auto area = juce::Rectangle<int> (c.width, c.height).reduced (c.margin);
        // The card fills the area inside the margin up to 936 x 490. At 700 x 500 it is 652 x 452;
        // at 1600 x 1200 both limits apply and it stays centred.
        EXPECT_EQ (l.card.getWidth(), std::min (area.getWidth(), 936));
        EXPECT_EQ (l.card.getHeight(), std::min (area.getHeight(), 490));
        EXPECT_EQ (l.card.getCentre(), area.getCentre());
        EXPECT_EQ (l.narrow, c.narrow);
        EXPECT_EQ (l.previewColumn.getY() > l.bankColumn.getBottom(), c.stacked);
        EXPECT_EQ (l.searchField.getY() > l.closeButton.getBottom(), c.searchOnOwnRow);
        EXPECT_EQ (l.footer.getHeight(), c.narrow ? 76 : 43);
        for (const auto& r : { l.bankColumn, l.wavetableColumn, l.previewColumn, l.footer, l.searchField,
                               l.importButton, l.exportButton, l.frameSizeBox })
            EXPECT_TRUE (l.card.contains (r)) << r.toString();
        EXPECT_TRUE (l.previewColumn.contains (l.previewArea));
        EXPECT_LE (l.previewArea.getBottom(), l.positionRow.getY());
        // The control gives up 129 px of its row, and the lower bound keeps the width from going
        // negative in a short row.
        EXPECT_EQ (l.positionControl.getWidth(), std::max (0, l.positionRow.getWidth() - 129));
    }

    // 660 - 2 * 12 = 636, which is not narrow, while the 576 px card of the 600 px cases is. The
    // inner padding is 14 px here and 20 px on the 936 px card below.
    const auto compact = layoutWavetableBrowser (660, 600);
    EXPECT_EQ (compact.card.getWidth(), 636);
    EXPECT_FALSE (compact.narrow);
    EXPECT_EQ (compact.bankColumn.getX(), compact.card.getX() + 14);
    const auto wide = layoutWavetableBrowser (1000, 600);
    EXPECT_EQ (wide.bankColumn.getX(), wide.card.getX() + 20);
    EXPECT_EQ (wide.bankColumn.getWidth(), 152);
    EXPECT_EQ (wide.exportButton.getRight(), wide.card.getRight() - 20);
    EXPECT_EQ (wide.importButton.getRight(), wide.exportButton.getX() - 8);
}
