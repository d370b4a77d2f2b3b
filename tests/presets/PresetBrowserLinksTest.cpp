#include "presets/PresetBrowserRig.h"

#include "presets/PresetFavorites.h"

using nodewharf::test::listTree;
using nodewharf::test::pumpMessagesUntil;
using Rig = nodewharf::test::PresetBrowserRig<>;

// A bank that holds a link to a large tree (the whole disk) and one back up to its own parent: every walk of
// the library leaves both out, as the scan does, so none of them reads the disk behind the link or loops.

namespace
{
/** Bank "Mine" (Pads/Warm Pad, a favourite; Bass; a link to a preset outside) holding a link to `target`
    ("Everything") and one to the root ("Up"); bank "Theirs" (Lead). */
struct LinkedBank : Rig
{
    explicit LinkedBank (const juce::File& target)
    {
        tree.write ("Mine/Pads/Warm Pad.qsp");
        tree.write ("Mine/Bass.qsp");
        tree.write ("Theirs/Lead.qsp");
        target.createSymbolicLink (tree.root.getChildFile ("Mine/Everything"), true);
        tree.root.createSymbolicLink (tree.root.getChildFile ("Mine/Up"), true);
        const auto outside = tree.base.getChildFile ("Outside.qsp");
        outside.replaceWithText ("<Nodewharf/>");
        outside.createSymbolicLink (tree.root.getChildFile ("Mine/Linked.qsp"), true);
        torvel::writeFavoritesFile (browser.getFavoritesFile(), { "Mine/Pads/Warm Pad.qsp" });
        scan();
    }

    /** The listed presets' paths below the root, sorted. */
    juce::StringArray listed() const
    {
        juce::StringArray paths;
        for (const auto& preset : browser.getPresets())
            paths.add (juce::File (preset.file).getRelativePathFrom (tree.root));
        paths.sort (false);
        return paths;
    }

    juce::StringArray favourites() const { return torvel::readFavoritesFile (browser.getFavoritesFile()); }

    juce::String rename (const juce::String& from, const juce::String& to)
    {
        const auto error = browser.renameFolder (browser.makeFolderTarget (from, {}), to);
        scan();
        return error;
    }
};
} // namespace

TEST (PresetBrowserLinks, TheTopBarsMenuListsWhatTheBrowserLists)
{
    LinkedBank rig (juce::File ("/"));
    rig.tree.write (".torvel-Mine.importing/Half.qsp");
    rig.tree.write ("Mine/UPPER.QSP");
    rig.scan();
    EXPECT_EQ (rig.listed(),
               juce::StringArray ({ "Mine/Bass.qsp", "Mine/Linked.qsp", "Mine/Pads/Warm Pad.qsp",
                                    "Mine/UPPER.QSP", "Theirs/Lead.qsp" }));

    torvel::ComboboxSubmenu box (rig.tree.root);
    box.rebuildMenu();
    juce::StringArray inMenu;
    for (const auto& path : box.getPresetFiles())
        inMenu.add (juce::File (path).getRelativePathFrom (rig.tree.root));
    inMenu.sort (false);
    EXPECT_EQ (inMenu, rig.listed());
}

TEST (PresetBrowserLinks, ABankRenamedOrMovedKeepsItsPresetsFavouritesAndLinks)
{
    LinkedBank rig (juce::File ("/"));
    const struct
    {
        const char* from;
        const char* to;
    } renames[] = {
        { "Mine", "Ours" },
        // Only the letter case: the folder moves by way of a temporary one.
        { "Ours", "OURS" },
    };
    for (const auto& r : renames)
    {
        SCOPED_TRACE (juce::String (r.from) + " to " + r.to);
        ASSERT_EQ (rig.rename (r.from, r.to), "");
        const juce::String bank (r.to);
        const juce::StringArray expected { bank + "/Bass.qsp", bank + "/Linked.qsp",
                                           bank + "/Pads/Warm Pad.qsp", juce::String ("Theirs/Lead.qsp") };
        EXPECT_EQ (rig.listed(), expected);
        EXPECT_EQ (rig.favourites(), juce::StringArray (bank + "/Pads/Warm Pad.qsp"));
        const auto folder = rig.tree.root.getChildFile (bank);
        EXPECT_EQ (folder.getChildFile ("Everything").getLinkedTarget(), juce::File ("/"));
        EXPECT_EQ (folder.getChildFile ("Up").getLinkedTarget(), rig.tree.root);
    }
}

// A favourite deeper than a walk goes could not follow its bank's new name: such a bank is not renamed, and
// says why; one level less, the favourite follows.
TEST (PresetBrowserLinks, ABankTooDeepForItsFavouritesToFollowIsNotRenamed)
{
    LinkedBank rig (juce::File ("/"));
    juce::String deepest = "Mine";
    for (int level = 1; level <= 33; ++level)
        deepest << "/" << level;
    const struct
    {
        const char* what;
        juce::String folder;
        const char* error;
    } cases[] = {
        { "32 levels down", deepest.upToLastOccurrenceOf ("/", false, false), "" },
        { "33 levels down", deepest,
          "Could not rename folder: it holds too many files or folder levels to keep its favourites" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        rig.tree.root.getChildFile ("Ours").moveFileTo (rig.tree.root.getChildFile ("Mine"));
        rig.tree.root.getChildFile ("Mine/1").deleteRecursively();
        rig.tree.write (c.folder + "/Far.qsp");
        juce::StringArray favourites { "Mine/Pads/Warm Pad.qsp", c.folder + "/Far.qsp" };
        torvel::writeFavoritesFile (rig.browser.getFavoritesFile(), favourites);
        rig.scan();
        const auto before = listTree (rig.tree.root);

        EXPECT_EQ (rig.rename ("Mine", "Ours"), c.error);
        auto kept = rig.favourites();
        kept.sort (false);
        if (juce::String (c.error).isEmpty())
        {
            for (auto& key : favourites)
                key = "Ours" + key.fromFirstOccurrenceOf ("/", true, false);
        }
        else
        {
            EXPECT_EQ (listTree (rig.tree.root), before);
        }
        favourites.sort (false);
        EXPECT_EQ (kept, favourites);
    }
}

// The link's target is a tree of the test's own: a delete that went through the link must find nothing of
// worth to remove.
TEST (PresetBrowserLinks, ADeletedBankTakesOnlyItsOwnFiles)
{
    const nodewharf::test::PresetTree elsewhere;
    elsewhere.write ("Keep/Keep.qsp");
    LinkedBank rig (elsewhere.root);
    const auto targetBefore = listTree (elsewhere.base);

    rig.showBank ("Mine");
    rig.browser.removeSelectedBank();
    EXPECT_EQ (rig.questions, juce::StringArray ({ "Bank Not Empty: This bank contains presets or folders. "
                                                   "Delete it and all contents?",
                                                   "Delete Bank: Delete bank \"Mine\"?" }));
    EXPECT_FALSE (rig.tree.root.getChildFile ("Mine").exists());
    rig.scan();
    EXPECT_EQ (rig.listed(), juce::StringArray ({ "Theirs/Lead.qsp" }));
    EXPECT_TRUE (rig.favourites().isEmpty());
    EXPECT_EQ (listTree (elsewhere.base), targetBefore);
    EXPECT_TRUE (rig.tree.base.getChildFile ("Outside.qsp").existsAsFile());
}

// An import that replaces the bank moves it aside and removes it once the new one is in place.
TEST (PresetBrowserLinks, ABankReplacedByAnImportTakesOnlyItsOwnFiles)
{
    const nodewharf::test::PresetTree elsewhere;
    elsewhere.write ("Keep/Keep.qsp");
    LinkedBank rig (elsewhere.root);
    const auto archive = elsewhere.base.getChildFile ("Mine.zip");
    int written = 0;
    ASSERT_EQ (torvel::writePresetArchive ({ { elsewhere.write ("New/Fresh.qsp"), "Mine/Fresh.qsp" } },
                                           archive, written),
               "");
    const auto targetBefore = listTree (elsewhere.base);

    rig.chooserAnswer = archive;
    rig.browser.chooseImportArchive();
    ASSERT_TRUE (
        pumpMessagesUntil ([&] { return ! rig.browser.isImporting() && ! rig.browser.isScanning(); }));
    EXPECT_TRUE (rig.messages.isEmpty()) << rig.messages.joinIntoString ("\n");
    EXPECT_EQ (rig.listed(), juce::StringArray ({ "Mine/Fresh.qsp", "Theirs/Lead.qsp" }));
    EXPECT_TRUE (rig.favourites().isEmpty());
    EXPECT_EQ (listTree (elsewhere.base), targetBefore);
    EXPECT_TRUE (rig.tree.base.getChildFile ("Outside.qsp").existsAsFile());
}
