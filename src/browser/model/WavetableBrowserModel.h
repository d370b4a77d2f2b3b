#pragma once

#include "assets/Wavetable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace nodewharf::ui
{
/** Rows of the wavetable browser's bank list that are always there; the library's folders follow. */
namespace wavetableBank
{
constexpr int all = 0, classic = 1, vowels = 2, digital = 3, imported = 4;
} // namespace wavetableBank

/** Entry numbers of the wavetable list: 0..17 the built-in tables, then the module's own table, then the
    library entries from `firstLibraryEntry`. */
constexpr int moduleOnlyEntry = 18;
constexpr int firstLibraryEntry = 19;

/** Samples of a list thumbnail. */
constexpr int thumbnailPoints = 64;
using WavetableThumbnail = std::array<float, thumbnailPoints>;

/** One wavetable file of the library. */
struct WavetableLibraryEntry
{
    juce::File file;
    juce::String name;
    int32_t bank = wavetableBank::imported;
    WavetableThumbnail thumbnail {};
    bool thumbnailReady = false;
};

/** The banks and wavetable files of a library root. */
struct WavetableLibraryListing
{
    juce::StringArray bankNames;
    std::vector<WavetableLibraryEntry> entries;
    /** Per bank name: the built-in and library tables in it; "All" counts every table. */
    std::vector<int32_t> bankCounts;
};

/** The five fixed bank names. */
juce::StringArray fixedWavetableBankNames();

/** Message thread; reads folders (and merges `secondFolder` into `root`, as the library listing does).
    "Imported" holds the files of `root` and `secondFolder` (an empty File for none); every visible
    sub-folder of `root` but `secondFolder` is a bank, in natural order, one per name ignoring case. Entries
    are sorted by name in natural order, then by full path. An empty `root` gives the fixed banks only. */
WavetableLibraryListing scanWavetableLibrary (const juce::File& root, const juce::File& secondFolder);

/** The folder whose files join the root's own in "Imported": the user folder when `root` is the shared one. */
juce::File secondWavetableFolderFor (const juce::File& root);

/** The search words of `text`: split at spaces, a double-quoted stretch kept whole with its quotes. */
juce::StringArray wavetableSearchTokens (const juce::String& text);

/** True when every non-empty token occurs, ignoring case, in the display name, a space and the bank name. */
bool matchesWavetableSearch (const juce::StringArray& tokens, const juce::String& name,
                             const juce::String& bankName);

/** The display name and bank of a built-in table, 0..17. */
juce::String factoryWavetableName (int entry);
int32_t factoryWavetableBank (int entry);

/** The entries the list shows for `bank` and `tokens`, in list order: the module's own table (when
    `moduleOnlyVisible` and the bank is "All" or "Imported"), library tables, built-in tables. */
std::vector<int32_t> listWavetableEntries (const WavetableLibraryListing& listing, int32_t bank,
                                           const juce::StringArray& tokens, bool moduleOnlyVisible,
                                           const juce::String& moduleOnlyName);

/** The entry whose library file has the file name of `path`: the one at `currentLibraryFile` first, else
    the last in `selectedBank`, else the first; `moduleOnlyEntry` when none has it. */
int32_t findWavetableEntryByFileName (const WavetableLibraryListing& listing, const juce::String& path,
                                      const juce::String& currentLibraryFile, int32_t selectedBank);

/** The bank name of a library file: "Imported" in the root itself, else its folder's name. */
juce::String wavetableBankNameOf (const juce::File& root, const juce::File& file);

/** Message thread. Makes bank folder `name` in `root`; `created` is set on success. Returns "" or the
    message. The name is made a legal file name, so it never holds a separator, and a name beginning or
    ending with a full stop ("..", ".hidden") is refused. */
juce::String createWavetableBank (const juce::File& root, const juce::StringArray& bankNames,
                                  const juce::String& name, juce::File& created);

/** The copies a delete removes, the user folder's first: with the shared root and a file directly in it or
    in the user folder, both places' files of that name; else only the file itself. */
juce::Array<juce::File> wavetableCopiesToDelete (const juce::File& root, const juce::File& userFolder,
                                                 const juce::File& file);

/** Message thread. Deletes `copies` (skipping what is no file); "" or "Could not remove the selected
    wavetable.". */
juce::String deleteWavetableCopies (const juce::Array<juce::File>& copies);

/** The frame-size argument of the import mode box's item: 0 Auto, 256..4096, -1 From Audio. */
int importFrameSizeForItem (int itemId);

/** Message thread. The list thumbnail of a library file: 64 points of frame length / 4096 of channel 0,
    every 32nd sample, limited to -1..1; zeros when the file cannot be read or is shorter than a frame. */
WavetableThumbnail readLibraryThumbnail (const juce::File& file);

/** The thumbnail of a table: 64 points of level 0 between its middle frames. */
WavetableThumbnail makeWavetableThumbnail (const Wavetable& table);

/** Any thread. The thumbnails of the 18 built-in tables, made once. */
const std::array<WavetableThumbnail, 18>& factoryWavetableThumbnails();
} // namespace nodewharf::ui
