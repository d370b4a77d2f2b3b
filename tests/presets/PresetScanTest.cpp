/*
 * Checks how paths become banks, categories and keys, and how a scan of the preset folders
 * delivers its results. A scan runs on the calling thread and reports through callbacks: one asks
 * whether to stop, one receives portions, one reads a file's metadata. ScanRun collects the
 * portions and the names of the files read, which shows whether a check reused earlier results. A
 * check is fed from a previous run that delivered a structure portion, so a full scan has to come
 * first.
 */
#include "presets/PresetScan.h"

#include "presets/PresetTestTree.h"

#include <gtest/gtest.h>

#include <map>

using nodewharf::test::PresetTree;
using namespace torvel;

namespace
{
// One editable location. Presets lying directly in the root belong to the bank "Factory".
PresetLocations oneRoot (const PresetTree& tree)
{
    return { { tree.root.getFullPathName(), {}, "Factory", false, true } };
}

/** A scan run to its end on this thread: every portion, and which files the reader opened. */
struct ScanRun
{
    std::vector<PresetScanPortion> portions;
    // Names of the files that were actually opened. A preset taken over from an earlier scan does
    // not appear here.
    juce::StringArray read;

    std::vector<PresetEntry> presets() const
    {
        std::vector<PresetEntry> all;
        for (const auto& portion : portions)
            all.insert (all.end(), portion.presets.begin(), portion.presets.end());
        return all;
    }

    // Returns the first portion that carries the folder structure, or null if the run had none, as
    // when a check finds nothing changed. The pointer is into this run's portions and lasts only
    // as long as they do.
    const PresetScanPortion* structure() const
    {
        for (const auto& portion : portions)
            if (portion.structureReady)
                return &portion;
        return nullptr;
    }
};

ScanRun scan (const PresetScanInput& input)
{
    ScanRun run;
    // The stop question is always answered with no, so the scan has to report that it finished.
    const auto finished = runPresetScan (
        input, [] { return false; },
        [&run] (PresetScanPortion&& p) { run.portions.push_back (std::move (p)); },
        [&run] (const juce::File& file)
        {
            // Records the name before parsing, so a file that cannot be parsed is counted as read
            // as well.
            run.read.add (file.getFileName());
            return readParsedPresetMetadata (file);
        });
    EXPECT_TRUE (finished);
    return run;
}

/** The input of a check: the stamps and presets of the previous full scan. */
PresetScanInput checkAfter (const PresetScanInput& first, const ScanRun& previous)
{
    // Works on a copy and keeps the locations and excluded names. The previous run must have a
    // structure portion, because its pointer is dereferenced here without a test.
    auto input = first;
    input.checkMode = true;
    input.cachedStamps = previous.structure()->stamps;
    input.previousPresets = previous.presets();
    return input;
}
} // namespace

TEST (PresetLocations, PathsGiveBanksCategoriesAndKeys)
{
    const PresetLocations one { { "/p/Nodewharf", {}, "Factory", false, true } };
    // The second location lies inside the first. A path below Factory matches both and must take
    // the inner one, which is read-only.
    const PresetLocations two { { "/p/Nodewharf", {}, "Factory", false, true },
                                { "/p/Nodewharf/Factory", "Factory", "Factory", true, false } };
    struct Case
    {
        const char* what;
        const PresetLocations* locations;
        const char* path;
        const char* bank;
        const char* category;
        bool editable;
        const char* key;
    };
    // A key is relative to its location, with the location's folder name in front when there are
    // two. Files directly in the root or outside every location keep their full path.
    // "/p/NodewharfX" begins with the root's characters but is another folder, so a match has to
    // end at a separator.
    const Case cases[] = {
        { "in the root", &one, "/p/Nodewharf/Lead.qsp", "Factory", "All Presets", true,
          "/p/Nodewharf/Lead.qsp" },
        { "in a bank", &one, "/p/Nodewharf/Mine/Lead.qsp", "Mine", "All Presets", true, "Mine/Lead.qsp" },
        { "in a category", &one, "/p/Nodewharf/Mine/Pads/W.qsp", "Mine", "Pads", true, "Mine/Pads/W.qsp" },
        { "deeper folders add nothing", &one, "/p/Nodewharf/Mine/Pads/Sub/W.qsp", "Mine", "Pads", true,
          "Mine/Pads/Sub/W.qsp" },
        { "outside every location", &one, "/q/W.qsp", "Factory", "All Presets", true, "/q/W.qsp" },
        { "a folder named like the root's start", &one, "/p/NodewharfX/Mine/W.qsp", "Factory", "All Presets",
          true, "/p/NodewharfX/Mine/W.qsp" },
        { "two locations prefix the key", &two, "/p/Nodewharf/Mine/W.qsp", "Mine", "All Presets", true,
          "Nodewharf/Mine/W.qsp" },
        { "the read-only bank location", &two, "/p/Nodewharf/Factory/Keys/E.qsp", "Factory", "Keys", false,
          "Factory/Keys/E.qsp" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // These functions work on the path text alone, no such files exist.
        PresetEntry preset;
        preset.file = c.path;
        assignBankAndCategory (*c.locations, preset);
        EXPECT_EQ (preset.bank, c.bank);
        EXPECT_EQ (preset.category, c.category);
        EXPECT_EQ (preset.isEditable, c.editable);
        EXPECT_EQ (presetKey (*c.locations, c.path), c.key);
    }
}

TEST (PresetLocations, TheFingerprintChangesWithLocationsAndExcludedNames)
{
    const PresetLocations one { { "/p", {}, "Factory", false, true } };
    auto readOnly = one;
    readOnly[0].editable = false;
    EXPECT_EQ (locationFingerprint (one, {}), "/p||Factory|folders|editable");
    // The excluded names are trimmed, empty ones dropped and the rest sorted, so the order in
    // which they are given does not change the fingerprint.
    EXPECT_EQ (locationFingerprint (one, { " saved groups ", "", "Alpha" }),
               "/p||Factory|folders|editable;exclude=Alpha,saved groups");
    EXPECT_NE (locationFingerprint (one, {}), locationFingerprint (readOnly, {}));
}

TEST (PresetScan, AScanListsPresetsAndFoldersAndSkipsWhatItMust)
{
    PresetTree tree;
    tree.write ("Root.qsp");
    tree.write ("Mine/Pads/Warm Pad.qsp");
    // One folder deeper than a category. The preset is still listed under Pads, but Sub gets no
    // folder entry.
    tree.write ("Mine/Pads/Sub/Deep.qsp");
    tree.write ("Mine/Upper.QSP");
    tree.write ("Mine/Notes.qsp.txt");
    // A leading dot does not hide a preset file, whereas the folder with a leading dot below is
    // skipped with its content.
    tree.write ("Mine/.hidden.qsp");
    // Written in another case than the excluded name given to the scan, and still left out.
    tree.write ("saved groups/Group.qsp");
    tree.write (".torvel-Mine.importing/Half.qsp");
    tree.write ("Broken/Not XML.qsp", "this is not a patch");
    // What a save that was killed left: never a preset of its own.
    tree.write ("Mine/Warm Pad_temp3f2a91c0.qsp", "<?xml version=\"1.0\"?><GRAPH");
    tree.write ("Mine/.torvel-write-3f2a91c0.tmp");
    const PresetTree elsewhere;
    elsewhere.write ("Linked/Outside.qsp");
    // The link inside the root points to a real preset outside. Neither the folder nor its preset
    // may be listed.
    elsewhere.root.getChildFile ("Linked").createSymbolicLink (tree.root.getChildFile ("Link"), true);

    PresetScanInput input;
    input.locations = oneRoot (tree);
    input.excludedFolderNames = { "Saved Groups" };
    // Favourites are given as keys, which with one location are paths relative to the root.
    input.favoriteKeys = { "Mine/Pads/Warm Pad.qsp" };
    const auto run = scan (input);

    // The map sorts the names but would merge two presets of the same name, so the names in this
    // tree differ. Looking up a missing name would create a blank entry, which is why the list of
    // names is checked first.
    std::map<juce::String, PresetEntry> byName;
    for (const auto& preset : run.presets())
        byName[preset.name] = preset;
    juce::StringArray names;
    for (const auto& [name, preset] : byName)
        names.add (name);
    EXPECT_EQ (names, juce::StringArray ({ ".hidden", "Deep", "Not XML", "Root", "Upper", "Warm Pad" }));
    EXPECT_EQ (byName["Root"].bank, "Factory");
    EXPECT_EQ (byName["Deep"].category, "Pads");
    EXPECT_TRUE (byName["Warm Pad"].isFavorite);
    EXPECT_FALSE (byName["Root"].isFavorite);
    // A file that does not parse is listed, marked, and the scan goes on past it.
    EXPECT_TRUE (byName["Not XML"].unreadable);
    EXPECT_FALSE (byName["Deep"].unreadable);

    ASSERT_NE (run.structure(), nullptr);
    juce::StringArray folders;
    for (const auto& entry : run.structure()->folderEntries)
        folders.add (entry.bank + "/" + entry.category);
    // Only banks and categories become entries. A bank's own entry has an empty category, hence
    // the trailing slash.
    EXPECT_EQ (folders, juce::StringArray ({ "Broken/", "Mine/", "Mine/Pads" }));
    EXPECT_TRUE (run.portions.back().finished);
}

TEST (PresetScan, ARepeatedScanOfUntouchedFilesReadsNothingAndATouchedFileAloneIsRead)
{
    PresetTree tree;
    for (int bank = 0; bank < 3; ++bank)
        for (int i = 0; i < 40; ++i)
            tree.write ("Bank " + juce::String (bank) + "/Preset " + juce::String (i) + ".qsp");
    PresetScanInput input;
    input.locations = oneRoot (tree);
    const auto first = scan (input);
    EXPECT_EQ (first.read.size(), 120);
    // Portions of at least 32 after the structure: the list fills while the scan goes on.
    EXPECT_GE (first.portions.size(), 3u);
    EXPECT_TRUE (first.portions.front().structureReady);

    const auto unchanged = scan (checkAfter (input, first));
    EXPECT_EQ (unchanged.read.size(), 0);
    // With nothing changed a single portion ends the check. It carries no structure, which tells
    // the receiver to keep the list it has.
    ASSERT_EQ (unchanged.portions.size(), 1u);
    EXPECT_TRUE (unchanged.portions[0].finished);
    EXPECT_FALSE (unchanged.portions[0].structureReady);

    const auto touched = tree.root.getChildFile ("Bank 1/Preset 7.qsp");
    touched.replaceWithText ("<Nodewharf><PresetMetadata rating=\"4\"/></Nodewharf>");
    // Five seconds ahead, so that the time differs from the recorded stamp even on a file system
    // with coarse times.
    touched.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
    // Compared with the first scan again, not with the unchanged check, which has no structure
    // portion to take stamps from.
    const auto changed = scan (checkAfter (input, first));
    EXPECT_EQ (changed.read, juce::StringArray ({ "Preset 7.qsp" }));
    ASSERT_NE (changed.structure(), nullptr);
    // All 120 presets are delivered although one file was read. The other 119 come from the
    // previous presets.
    EXPECT_EQ (changed.presets().size(), 120u);
    for (const auto& preset : changed.presets())
        EXPECT_EQ (preset.metadata.rating, preset.file == touched.getFullPathName() ? 4 : 0);
}

TEST (PresetScan, ACancelledScanHandsNothingMoreOver)
{
    PresetTree tree;
    for (int i = 0; i < 50; ++i)
        tree.write ("Bank/Preset " + juce::String (i) + ".qsp");
    PresetScanInput input;
    input.locations = oneRoot (tree);
    // The stop question is answered with no 20 times and with yes from the 21st on, which falls
    // within the work on 50 files.
    int asked = 0, portions = 0;
    const auto finished = runPresetScan (
        input, [&asked] { return ++asked > 20; }, [&portions] (PresetScanPortion&&) { ++portions; },
        readParsedPresetMetadata);
    EXPECT_FALSE (finished);
    // Not even the structure may have been handed over by then.
    EXPECT_EQ (portions, 0);
}
