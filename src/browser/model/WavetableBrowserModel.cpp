/*
 * Scans the wavetable library into one listing and answers the browser's questions about it: what
 * a search shows, which entry a path means, and which files an import or delete touches. A bank is
 * an index into `bankNames`, and a library entry's number is its index in `entries` plus
 * `firstLibraryEntry`. Both hold only for the listing they came from, since a new scan may order
 * things differently. The rest makes 64-point thumbnails from files, loaded tables and the
 * built-in set.
 */
#include "browser/model/WavetableBrowserModel.h"

#include "assets/FactoryWavetables.h"
#include "assets/WavetableFiles.h"
#include "assets/WavetableLibrary.h"
#include "framework/platform/FolderWalk.h"
#include "framework/platform/RegularFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>

namespace nodewharf::ui
{
namespace
{
// Frame length assumed for each library file's thumbnail, whatever frame size it was made with. It
// divides evenly by the 64 points, giving a step of 32.
constexpr int thumbnailFrameSamples = 2048;

void addEntries (WavetableLibraryListing& listing, const juce::Array<juce::File>& files, int32_t bank)
{
    for (const auto& file : files)
        listing.entries.push_back ({ file, getWavetableDisplayName (file), bank, {}, false });
}

// Accepts both separators whatever the platform, so a path stored on another system still yields
// its file name: "Pads\Saw.wav" gives "Saw.wav". Text without a separator comes back whole.
juce::String lastPathPart (const juce::String& path)
{
    return path.fromLastOccurrenceOf ("\\", false, false).fromLastOccurrenceOf ("/", false, false);
}
} // namespace

juce::StringArray fixedWavetableBankNames()
{
    // The order must match the `wavetableBank` constants, which are used as indices into this
    // list.
    return { "All", "Classic", "Vowels", "Digital", "Imported" };
}

juce::File secondWavetableFolderFor (const juce::File& root)
{
    if (root == juce::File() || root != getSharedWavetableFolder())
        return {};
    return getUserWavetableFolder();
}

WavetableLibraryListing scanWavetableLibrary (const juce::File& root, const juce::File& secondFolder)
{
    WavetableLibraryListing listing;
    listing.bankNames = fixedWavetableBankNames();

    if (root != juce::File())
    {
        addEntries (listing, listLibraryFolder (root, secondFolder), wavetableBank::imported);

        if (root.isDirectory())
        {
            juce::StringArray folderNames;
            // A linked folder would list files from outside the library.
            for (const auto& child : torvel::listUserFolder (root, true))
                if (! child.isHidden() && child != secondFolder)
                    folderNames.add (child.getFileName());
            std::sort (folderNames.begin(), folderNames.end(),
                       [] (const juce::String& a, const juce::String& b)
                       {
                           // Natural comparison puts "Pad 2" before "Pad 10" but ignores case, so
                           // "Bass" and "bass" tie. The plain comparison settles the tie, which
                           // also fixes which of the two becomes the bank below.
                           const auto order = a.compareNatural (b);
                           return order != 0 ? order < 0 : a.compare (b) < 0;
                       });

            for (const auto& name : folderNames)
            {
                // Checks the fixed names too: a folder called "vowels" does not become a bank, and
                // its files are not listed.
                if (listing.bankNames.contains (name, true))
                    continue;
                // The name goes in before its files because their bank number is the index of the
                // last name. The first folder gets 5, just after "Imported".
                listing.bankNames.add (name);
                addEntries (listing, listLibraryFolder (root.getChildFile (name), {}),
                            (int32_t) listing.bankNames.size() - 1);
            }
        }
    }

    // Sorts across all banks at once. Each entry carries its bank number, so moving it loses
    // nothing, but entry numbers are settled only after this step.
    std::stable_sort (listing.entries.begin(), listing.entries.end(),
                      [] (const WavetableLibraryEntry& a, const WavetableLibraryEntry& b)
                      {
                          if (const auto order = a.name.compareNatural (b.name); order != 0)
                              return order < 0;
                          return a.file.getFullPathName().compare (b.file.getFullPathName()) < 0;
                      });

    // Sized once the names are complete, so every bank number assigned above is a valid index.
    listing.bankCounts.assign ((size_t) listing.bankNames.size(), 0);
    // No entry has "All" as its own bank, so the loops below leave this total alone.
    listing.bankCounts[wavetableBank::all] = (int32_t) listing.entries.size() + factoryWavetableCount;
    for (int entry = 0; entry < factoryWavetableCount; ++entry)
        ++listing.bankCounts[(size_t) factoryWavetableBank (entry)];
    for (const auto& entry : listing.entries)
        ++listing.bankCounts[(size_t) entry.bank];
    return listing;
}

juce::StringArray wavetableSearchTokens (const juce::String& text)
{
    juce::StringArray tokens;
    tokens.addTokens (text.trim(), " ", "\"");
    return tokens;
}

bool matchesWavetableSearch (const juce::StringArray& tokens, const juce::String& name,
                             const juce::String& bankName)
{
    // Name and bank are searched together, so the words "vow 1" find a table named "Table 1" in
    // "Vowels".
    const auto haystack = name + " " + bankName;
    // An empty token list matches everything, which is how a blank search shows the whole bank.
    // Empty tokens, as two spaces in a row produce, are passed over.
    return std::all_of (tokens.begin(), tokens.end(),
                        [&haystack] (const juce::String& token)
                        { return token.isEmpty() || haystack.containsIgnoreCase (token); });
}

juce::String factoryWavetableName (int entry)
{
    return getFactoryWavetableInfo (entry).displayName;
}

int32_t factoryWavetableBank (int entry)
{
    // Categories count from 0 while bank 0 is "All", hence the shift: category 0 becomes bank 1.
    return getFactoryWavetableInfo (entry).category + wavetableBank::classic;
}

std::vector<int32_t> listWavetableEntries (const WavetableLibraryListing& listing, int32_t bank,
                                           const juce::StringArray& tokens, bool moduleOnlyVisible,
                                           const juce::String& moduleOnlyName)
{
    const auto bankName = [&listing] (int32_t b) { return listing.bankNames[b]; };
    std::vector<int32_t> visible;

    // The module's own table has no entry in the listing, so for the search it is treated as part
    // of "Imported".
    if (moduleOnlyVisible && (bank == wavetableBank::all || bank == wavetableBank::imported)
        && matchesWavetableSearch (tokens, moduleOnlyName, bankName (wavetableBank::imported)))
        visible.push_back (moduleOnlyEntry);

    for (size_t i = 0; i < listing.entries.size(); ++i)
    {
        const auto& entry = listing.entries[i];
        if ((bank == wavetableBank::all || entry.bank == bank)
            && matchesWavetableSearch (tokens, entry.name, bankName (entry.bank)))
            visible.push_back (firstLibraryEntry + (int32_t) i);
    }

    for (int entry = 0; entry < factoryWavetableCount; ++entry)
    {
        const auto entryBank = factoryWavetableBank (entry);
        if ((bank == wavetableBank::all || entryBank == bank)
            && matchesWavetableSearch (tokens, factoryWavetableName (entry), bankName (entryBank)))
            visible.push_back (entry);
    }
    return visible;
}

int32_t findWavetableEntryByFileName (const WavetableLibraryListing& listing, const juce::String& path,
                                      const juce::String& currentLibraryFile, int32_t selectedBank)
{
    // Only the file name is compared, with its case, so a path from another folder or system can
    // still find its table.
    const auto fileName = lastPathPart (path);
    int32_t first = -1, lastInBank = -1;
    for (size_t i = 0; i < listing.entries.size(); ++i)
    {
        const auto& entry = listing.entries[i];
        if (entry.file.getFileName() != fileName)
            continue;
        const auto number = firstLibraryEntry + (int32_t) i;
        // An exact path ends the search at once, even when entries of the same name were passed
        // before it.
        if (currentLibraryFile.isNotEmpty() && entry.file.getFullPathName() == currentLibraryFile)
            return number;
        if (first < 0)
            first = number;
        // Overwritten by each later match, so the last one stays. With "All" or a built-in bank
        // selected no library entry qualifies, and the first match is used.
        if (entry.bank == selectedBank)
            lastInBank = number;
    }
    if (lastInBank >= 0)
        return lastInBank;
    return first >= 0 ? first : moduleOnlyEntry;
}

juce::String wavetableBankNameOf (const juce::File& root, const juce::File& file)
{
    const auto parent = file.getParentDirectory();
    if (root != juce::File() && parent == root)
        return fixedWavetableBankNames()[wavetableBank::imported];
    return lastPathPart (parent.getFullPathName());
}

juce::String createWavetableBank (const juce::File& root, const juce::StringArray& bankNames,
                                  const juce::String& name, juce::File& created)
{
    if (root == juce::File())
        return "The wavetable library is unavailable.";

    // Trimmed a second time because removing illegal characters can bare a space: "/ Pads" first
    // becomes " Pads".
    const auto legal = juce::File::createLegalFileName (name.trim()).trim();
    if (legal.isEmpty() || legal.startsWithChar ('.') || legal.endsWithChar ('.'))
        return "Enter a valid bank name.";

    const auto folder = root.getChildFile (legal);
    // Ignoring case matters here because the scan would skip a folder whose name differs from a
    // listed bank only in case. The check on disk also catches a plain file or a hidden folder of
    // that name.
    if (bankNames.contains (legal, true) || folder.exists())
        return "A bank with this name already exists.";

    const auto result = folder.createDirectory();
    if (result.failed())
        return result.getErrorMessage();
    created = folder;
    return {};
}

juce::Array<juce::File> wavetableCopiesToDelete (const juce::File& root, const juce::File& userFolder,
                                                 const juce::File& file)
{
    // In the shared setup "Imported" draws on two folders, so both are named whichever one holds
    // the file. Nothing is looked up on disk here; deleteWavetableCopies skips a path without a
    // file.
    const auto parent = file.getParentDirectory();
    if (root != juce::File() && root == getSharedWavetableFolder() && userFolder != juce::File()
        && userFolder != root && (parent == root || parent == userFolder))
        return { userFolder.getChildFile (file.getFileName()), root.getChildFile (file.getFileName()) };
    return { file };
}

juce::String deleteWavetableCopies (const juce::Array<juce::File>& copies)
{
    // Stops at the first file that cannot be deleted; copies removed before it stay removed.
    for (const auto& copy : copies)
        if (copy.existsAsFile() && ! copy.deleteFile())
            return "Could not remove the selected wavetable.";
    return {};
}

int importFrameSizeForItem (int itemId)
{
    switch (itemId)
    {
        case 2:
            return 256;
        case 3:
            return 512;
        case 4:
            return 1024;
        case 5:
            return 2048;
        case 6:
            return 4096;
        case 7:
            return -1;
        default:
            return 0;
    }
}

WavetableThumbnail readLibraryThumbnail (const juce::File& file)
{
    // Starts as zeros, so each early return below gives a flat line.
    WavetableThumbnail thumbnail {};
    // Painting asks for it on the message thread: a FIFO or device in the bank must not be opened.
    auto refusal = torvel::FileRefusal::none;
    auto stream = torvel::openRegularFile (file, maxWavetableFileBytes, refusal);
    if (stream == nullptr)
        return thumbnail;

    juce::WavAudioFormat wav;
    // The reader takes over the stream, and the `true` has the stream deleted if no reader can be
    // made.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
    if (reader == nullptr || reader->numChannels < 1 || reader->lengthInSamples < thumbnailFrameSamples)
        return thumbnail;

    // Dividing before multiplying keeps the start on a frame boundary. Five frames (10240 samples)
    // give 2 * 2048, the third frame; a single frame gives 0. A whole frame from there always lies
    // within the file.
    const auto start = (reader->lengthInSamples / 4096) * thumbnailFrameSamples;
    juce::AudioBuffer<float> frame ((int) reader->numChannels, thumbnailFrameSamples);
    frame.clear();
    if (! reader->read (&frame, 0, thumbnailFrameSamples, start, true, false))
        return thumbnail;

    const auto* samples = frame.getReadPointer (0);
    for (int k = 0; k < thumbnailPoints; ++k)
    {
        const auto value = samples[k * (thumbnailFrameSamples / thumbnailPoints)];
        // Float files can hold NaN, which jlimit would let through, so non-finite samples become 0
        // first.
        thumbnail[(size_t) k] = std::isfinite (value) ? juce::jlimit (-1.0f, 1.0f, value) : 0.0f;
    }
    return thumbnail;
}

WavetableThumbnail makeWavetableThumbnail (const Wavetable& table)
{
    WavetableThumbnail thumbnail {};
    // Position 0.5 is frame (frameCount - 1) / 2, between the two middle frames of an even count.
    for (int k = 0; k < thumbnailPoints; ++k)
        thumbnail[(size_t) k] = readWavetable (table, (double) k / thumbnailPoints, 0.5f, 0.0f);
    return thumbnail;
}

const std::array<WavetableThumbnail, 18>& factoryWavetableThumbnails()
{
    // A function-local static is initialised once even when several threads arrive together, and
    // the returned reference stays valid afterwards.
    static const auto thumbnails = []
    {
        std::array<WavetableThumbnail, 18> made {};
        for (int bank = 0; bank < factoryWavetableCount; ++bank)
            made[(size_t) bank] = makeFactoryPreview ((WavetableBank) bank);
        return made;
    }();
    return thumbnails;
}
} // namespace nodewharf::ui
