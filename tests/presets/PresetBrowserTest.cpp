/*
 * Drives a preset browser over real files and checks what it shows as well as what it leaves on
 * disk. Most tests start from the banks fixture, which writes five presets and scans them, then
 * select a bank or a path, act as a click or a typed text would, and compare rows, recorded
 * messages or a listing of the tree. Row numbers depend on the bank, category, search and sort
 * order in force, so those are set before a row is used. Where an action starts a scan, the test
 * pumps messages until it has ended.
 */
#include "presets/PresetBrowserRig.h"

#include "framework/platform/XdgTrash.h"
#include "presets/PresetFavorites.h"
#include "support/RecordingOpener.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using nodewharf::test::listTree;
using nodewharf::test::mouseEventFor;
using nodewharf::test::pumpMessagesUntil;
using Rig = nodewharf::test::PresetBrowserRig<>;
using torvel::PresetBrowser;

namespace
{
// The values go into the attributes unescaped, so a quote, an ampersand or a `<` in them would
// break the XML.
juce::String withMetadata (int rating, const juce::String& tags, const juce::String& author)
{
    return "<Nodewharf><PresetMetadata rating=\"" + juce::String (rating) + "\" tags=\"" + tags
           + "\" author=\"" + author + "\"/></Nodewharf>";
}

/** A rig with two banks: Mine (Pads: Warm Pad, Soft Pad; Keys: Keys 1; no category: Bass) and Theirs (Lead). */
struct Banks : Rig
{
    // The files are written before the scan, as the scan lists what it finds at that time. Ratings
    // and words are chosen so tests can tell the pads apart: "soft" is in the tags of both, "Ann"
    // is the author of one, and the ratings are 4 and 2.
    Banks()
    {
        tree.write ("Mine/Pads/Warm Pad.qsp", withMetadata (4, "warm soft", "Ann"));
        tree.write ("Mine/Pads/Soft Pad.qsp", withMetadata (2, "soft", "Bob"));
        tree.write ("Mine/Keys/Keys 1.qsp");
        tree.write ("Mine/Bass.qsp");
        tree.write ("Theirs/Lead.qsp", withMetadata (0, "", "Cy"));
        scan();
    }
};
} // namespace

TEST (PresetBrowser, ThePanelFitsItsParentAndThePresetBoxShowsItsSelection)
{
    Rig rig;
    rig.parent.setSize (300, 200);
    rig.browser.open ({});
    // The rig wants a panel of 920 by 500, and the parent is now 300 by 200. The expected 320 by
    // 220 is larger than the parent, so the panel does not go on shrinking with it.
    EXPECT_EQ (rig.browser.getPanelBounds(), juce::Rectangle<int> (8, 8, 320, 220));
    rig.browser.close();
    EXPECT_FALSE (rig.browser.isVisible());

    torvel::ComboboxSubmenu box (rig.tree.root);
    juce::String current = rig.tree.path ("Mine/Pads/Warm Pad.qsp");
    rig.tree.write ("Mine/Pads/Warm Pad.qsp");
    int loads = 0;
    // The first callback tells the browser which preset plays, the second is called when the
    // browser loads one. Following the current preset, on attaching or on a sync, must not count
    // as a load, so `loads` stays 0 to the end.
    rig.browser.attachToEditor (
        box, [&current] { return current; }, [&loads] { ++loads; });
    EXPECT_TRUE (box.isInProviderMode());
    EXPECT_EQ (box.getText(), "Warm Pad");
    EXPECT_EQ (rig.browser.getSelectedPresetPath(), current);

    // A path that is not absolute is selected, but does not make the lists jump.
    current = "(Init)";
    // The callback reads `current` by reference, so the browser learns of the new value when the
    // sync asks for it again.
    rig.browser.syncToCurrentPreset();
    EXPECT_EQ (rig.browser.getSelectedPresetName(), "(Init)");
    EXPECT_EQ (box.getText(), "(Init)");
    EXPECT_EQ (loads, 0);
}

TEST (PresetBrowser, AScanFillsTheListsAndShowsTheBankOfTheCurrentPreset)
{
    Banks rig;
    EXPECT_TRUE (rig.browser.isScanComplete());
    EXPECT_EQ (rig.browser.getStatusText(), "5 presets");
    // Setting a path moves the filter to the preset's bank and category; no bank was chosen
    // before. In Pads the names sort as Soft Pad, Warm Pad, which makes the selected row 0.
    rig.browser.setCurrentPresetPath (rig.tree.path ("Mine/Pads/Soft Pad.qsp"));
    EXPECT_EQ (rig.browser.getFilter().bank, "Mine");
    EXPECT_EQ (rig.browser.getFilter().category, "Pads");
    EXPECT_EQ (rig.rows(), juce::StringArray ({ "Soft Pad", "Warm Pad" }));
    EXPECT_EQ (rig.browser.getSelectedRow(), 0);

    // The search also covers the author and ignores letter case: "ann" finds Warm Pad through
    // "Ann".
    rig.browser.setSearchText ("ann");
    EXPECT_EQ (rig.rows(), juce::StringArray ({ "Warm Pad" }));
    // Warm Pad has no "soft" in its name; it is found by its tags, "warm soft".
    rig.browser.setSearchText ("soft");
    EXPECT_EQ (rig.rows(), juce::StringArray ({ "Soft Pad", "Warm Pad" }));
    rig.browser.setSearchText ({});
    // The first click sorts by rating upwards (2, 4), the second turns the order round (4, 2), so
    // Warm Pad comes first.
    rig.browser.clickColumnHeader (PresetBrowser::ratingColumn);
    rig.browser.clickColumnHeader (PresetBrowser::ratingColumn);
    EXPECT_EQ (rig.rows(), juce::StringArray ({ "Warm Pad", "Soft Pad" }));
}

TEST (PresetBrowser, StepsRunThroughTheWholeBankCategoryByCategory)
{
    Banks rig;
    torvel::ComboboxSubmenu box (rig.tree.root);
    juce::String current = rig.tree.path ("Mine/Bass.qsp");
    rig.browser.setStepWithinBank (true);
    // The load callback writes the loaded path back to `current`, as an editor would, so each step
    // starts from the preset the last one loaded.
    rig.browser.attachToEditor (
        box, [&current] { return current; }, [&] { current = rig.browser.getSelectedPresetPath(); });
    juce::StringArray visited;
    for (int i = 0; i < 5; ++i)
    {
        box.selectNextPreset();
        visited.add (rig.browser.getSelectedPresetName() + "/" + rig.browser.getFilter().category);
    }
    // Presets without a category come first, then the categories by name. From Bass the steps give
    // Keys 1, Soft Pad and Warm Pad, the fourth wraps round to Bass, and the fifth starts over.
    // Lead is not visited, as it belongs to the other bank.
    EXPECT_EQ (visited, juce::StringArray (
                            { "Keys 1/Keys", "Soft Pad/Pads", "Warm Pad/Pads", "Bass/", "Keys 1/Keys" }));
    // The last step ended on Keys 1, the first preset of a category, so going back has to cross
    // into the presets without one.
    box.selectPreviousPreset();
    EXPECT_EQ (rig.browser.getSelectedPresetName(), "Bass");
}

// The preset box names the preset that plays, never a row only selected; a row that cannot be edited loads on
// a double click of its cells instead of refusing an editor. The clicks come as the list delivers a double
// click: the first click, the double click, the second click.
TEST (PresetBrowser, TheBoxNamesThePresetThatPlaysAndADoubleClickLoadsARowThatCannotBeEdited)
{
    // `loads` lists the presets loaded, in order, so a preset loaded twice shows up as two names.
    // `box` is the text the preset box must end with and `editor` whether the inline editor is
    // open.
    struct Case
    {
        const char* what;
        const char* row;
        int column;
        bool twice;
        juce::StringArray loads;
        const char* box;
        bool editor;
    };
    const Case cases[] = {
        { "a click on the tags selects", "Wide Pad", PresetBrowser::tagsColumn, false, {}, "Bass", false },
        { "a click on the author selects",
          "Wide Pad",
          PresetBrowser::authorColumn,
          false,
          {},
          "Bass",
          false },
        { "a click on the name loads",
          "Wide Pad",
          PresetBrowser::nameColumn,
          false,
          { "Wide Pad" },
          "Wide Pad",
          false },
        { "a double click on the tags of a row that cannot be edited loads it",
          "Wide Pad",
          PresetBrowser::tagsColumn,
          true,
          { "Wide Pad" },
          "Wide Pad",
          false },
        { "a double click on its name loads it once",
          "Wide Pad",
          PresetBrowser::nameColumn,
          true,
          { "Wide Pad" },
          "Wide Pad",
          false },
        { "a double click on the tags of the user's row edits them",
          "Lead",
          PresetBrowser::tagsColumn,
          true,
          {},
          "Bass",
          true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Rig rig;
        rig.tree.write ("Mine/Bass.qsp");
        rig.tree.write ("Mine/Lead.qsp");
        const auto factory = rig.tree.base.getChildFile ("Factory");
        factory.getChildFile ("Pads").createDirectory();
        factory.getChildFile ("Pads/Wide Pad.qsp").replaceWithText ("<Nodewharf/>");
        // Lead and Bass come from the first location, Wide Pad from the second, whose rows cannot
        // be edited.
        rig.browser.setLocations ({ { rig.tree.root.getFullPathName(), {}, "Factory", false, true },
                                    { factory.getFullPathName(), "Factory", "Factory", true, false } });
        rig.scan();
        torvel::ComboboxSubmenu box (rig.tree.root);
        auto current = rig.tree.path ("Mine/Bass.qsp");
        juce::StringArray loads;
        rig.browser.attachToEditor (
            box, [&current] { return current; },
            [&]
            {
                // Only a load changes `current`. The box therefore keeps "Bass" while another row
                // is merely selected.
                current = rig.browser.getSelectedPresetPath();
                loads.add (rig.browser.getSelectedPresetName());
            });
        // The search leaves one row, so row 0 in the clicks below is the wanted preset.
        rig.browser.setSearchText (c.row);
        ASSERT_EQ (rig.rows(), juce::StringArray ({ c.row }));

        auto& list = rig.browser.getPresetList();
        const auto at = [&] (int clicks)
        {
            // The point lies 20 pixels inside the column under test, as the browser tells cells
            // apart by the x position.
            return mouseEventFor (list, { (float) rig.browser.columnLeft (c.column) + 20.0f, 10.0f },
                                  juce::ModifierKeys::leftButtonModifier, {}, false, clicks);
        };
        rig.browser.onPresetRowClicked (0, at (1));
        if (c.twice)
        {
            // On the name column the first click has already loaded the preset, so neither of
            // these two calls may load it again: `loads` must hold one "Wide Pad", not two or
            // three.
            rig.browser.onPresetRowDoubleClicked (0, at (2));
            rig.browser.onPresetRowClicked (0, at (2));
        }
        EXPECT_EQ (rig.browser.getSelectedPresetName(), c.row);
        EXPECT_EQ (loads, c.loads);
        EXPECT_EQ (box.getText(), c.box);
        EXPECT_EQ (rig.browser.getInlineEditor().isVisible(), c.editor);
        // A refusal to edit would have been shown as a message.
        EXPECT_EQ (rig.messages, juce::StringArray());
        // Closes an editor the case left open, without saving its text, before the rig is
        // destroyed.
        rig.browser.commitInlineEdit (false);
    }
}

TEST (PresetBrowser, FavouritesAreKeptInTheirFileAndListedAsABank)
{
    Banks rig;
    rig.showBank ("Mine");
    rig.browser.selectCategory ("Pads");
    const auto row = rig.rowOf ("Warm Pad");
    // A click 10 pixels from the left edge of a row hits its favourite mark, so it toggles the
    // favourite and does not act on the name.
    rig.browser.onPresetRowClicked (row, mouseEventFor (rig.browser.getPresetList(), { 10.0f, 10.0f }));
    // A key is the path below the preset root, bank folder included, and not an absolute path.
    EXPECT_EQ (torvel::readFavoritesFile (rig.browser.getFavoritesFile()),
               juce::StringArray ({ "Mine/Pads/Warm Pad.qsp" }));
    rig.showBank ("Favorites");
    EXPECT_EQ (rig.rows(), juce::StringArray ({ "Warm Pad" }));
    // The list of favourites is the second bank item, and its count follows the click without a
    // new scan.
    EXPECT_EQ (rig.browser.getBankItems()[1].presetCount, 1);

    // Renaming a favourite keeps it one; a name with a dot keeps its whole name.
    EXPECT_EQ (rig.browser.renamePreset (rig.entry ("Warm Pad"), "Warm Pad 1.2"), "");
    EXPECT_TRUE (rig.tree.root.getChildFile ("Mine/Pads/Warm Pad 1.2.qsp").existsAsFile());
    // The key in the file has to change along with the file name, or the favourite would point to
    // a preset that no longer exists.
    EXPECT_EQ (torvel::readFavoritesFile (rig.browser.getFavoritesFile()),
               juce::StringArray ({ "Mine/Pads/Warm Pad 1.2.qsp" }));

    // The Favorites bank is still shown, so row 0 is the renamed preset. The same click now takes
    // the mark away, and the row leaves the list at once.
    rig.browser.onPresetRowClicked (0, mouseEventFor (rig.browser.getPresetList(), { 10.0f, 10.0f }));
    EXPECT_TRUE (torvel::readFavoritesFile (rig.browser.getFavoritesFile()).isEmpty());
    EXPECT_TRUE (rig.rows().isEmpty());
}

// What stands where the favourites file should be is read only when it is a regular file of a favourites
// file's size and shape: a FIFO would block the scan's start on the message thread, a device never end, and a
// text nested 300,000 levels deep overflow the parser's stack. The next favourite replaces it.
TEST (PresetBrowser, WhatIsNoFavouritesFileGivesNoFavouritesAtOnce)
{
    // Each level takes 7 characters, 3 to open and 4 to close, so the text has 2,100,000. That is
    // well under the 4 MiB of the size case, so this case tests the depth and not the size.
    const auto deep =
        juce::String::repeatedString ("<a>", 300000) + juce::String::repeatedString ("</a>", 300000);
    using Make = std::function<void (const juce::File&)>;
    // `replaced` tells whether the next favourite can put a proper file in the place of what
    // `make` left there.
    const struct
    {
        const char* what;
        Make make;
        bool replaced;
    } cases[] = {
        { "named pipe",
          [] (const juce::File& f) { ASSERT_EQ (mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); }, true },
        { "link to a device",
          [] (const juce::File& f) { ASSERT_EQ (symlink ("/dev/zero", f.getFullPathName().toRawUTF8()), 0); },
          true },
        // Not empty: an empty folder would be replaced.
        { "folder", [] (const juce::File& f) { ASSERT_TRUE (f.getChildFile ("keep").create()); }, false },
        { "file past the size bound",
          [] (const juce::File& f)
          {
              juce::FileOutputStream out (f);
              // Seeking to 4 MiB and writing one byte gives a file of 4,194,305 bytes without
              // writing out its content.
              ASSERT_TRUE (out.openedOk() && out.setPosition (4 * 1024 * 1024));
              out.writeByte ('<');
          },
          true },
        { "nested 300,000 levels deep", [&] (const juce::File& f) { ASSERT_TRUE (f.replaceWithText (deep)); },
          true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Banks rig;
        const auto file = rig.browser.getFavoritesFile();
        // The object is made only now because the rig's constructor deletes the favourites file,
        // and the fixture's own scan has already run. The next scan is the one that meets it.
        c.make (file);
        rig.scan();
        EXPECT_TRUE (rig.browser.getFavoriteKeys().isEmpty());

        rig.showBank ("Theirs");
        rig.browser.onPresetRowClicked (rig.rowOf ("Lead"),
                                        mouseEventFor (rig.browser.getPresetList(), { 10.0f, 10.0f }));
        // Where the object was replaced, the file holds just the key of Lead. The folder stays in
        // place, and reading it still gives no keys.
        EXPECT_EQ (torvel::readFavoritesFile (file).size(), c.replaced ? 1 : 0);
        // The rig's destructor deletes a single file only, which would fail on the folder that
        // holds `keep` and leave it for the next case.
        file.deleteRecursively();
    }
}

// The file is read and written in one pass: a search of the keys for each key read, or a walk to the end of
// the elements for each key written, would take the square of their count, minutes for a file of this size.
TEST (PresetBrowser, AFavouritesFileOfManyKeysIsReadAndWrittenInOnePass)
{
    // The file is removed when this object goes out of scope, also when an assertion ends the test
    // early.
    const juce::TemporaryFile file;
    juce::StringArray keys;
    for (int i = 0; i < 50000; ++i)
        keys.add ("Bank/Preset " + juce::String (i) + ".qsp");
    ASSERT_TRUE (torvel::writeFavoritesFile (file.getFile(), keys));
    // Comparing the arrays checks the order of the keys too, not just that each is there.
    EXPECT_EQ (torvel::readFavoritesFile (file.getFile()), keys);

    // A repeated key is read once.
    keys.add (keys[7]);
    ASSERT_TRUE (torvel::writeFavoritesFile (file.getFile(), keys));
    // Takes the repeated key off the expected list again. Key 7 must keep its first place, and the
    // copy at the end must be gone.
    keys.remove (keys.size() - 1);
    EXPECT_EQ (torvel::readFavoritesFile (file.getFile()), keys);
}

TEST (PresetBrowser, RatingsTagsAndAuthorsAreEditedInTheFile)
{
    Banks rig;
    rig.showBank ("Theirs");
    auto& list = rig.browser.getPresetList();
    // Gives an x position on the nth rating dot. The dots are 10 pixels apart and start 7 pixels
    // into the column, so dot 3 is at the column's left edge + 7 + 20 + 2 = 29.
    const auto dot = [&rig] (int n)
    { return rig.browser.columnLeft (PresetBrowser::ratingColumn) + 7 + 10 * (n - 1) + 2; };
    rig.browser.onPresetRowClicked (0, mouseEventFor (list, { (float) dot (3), 10.0f }));
    // Read back from the file, since the row alone would not show that the rating was saved.
    EXPECT_EQ (torvel::readPresetMetadata (rig.tree.root.getChildFile ("Theirs/Lead.qsp")).rating, 3);
    // A click on the current rating's dot clears it; a drag never does.
    rig.browser.onPresetRowClicked (0, mouseEventFor (list, { (float) dot (3), 10.0f }));
    EXPECT_EQ (rig.entry ("Lead").metadata.rating, 0);
    // A drag is three calls: begin, set from the position, commit. Beginning and setting on the
    // same dot leaves rating 2, where two clicks on it would have ended at 0.
    rig.browser.beginRatingEdit (0, dot (2));
    rig.browser.setRatingFromPosition (0, dot (2), false);
    rig.browser.commitRatingEdit();
    EXPECT_EQ (rig.entry ("Lead").metadata.rating, 2);

    rig.browser.beginInlineEdit (0, PresetBrowser::authorColumn);
    // The author was "Cy". A text of spaces counts as empty, so it clears the author and no spaces
    // are stored.
    rig.browser.getInlineEditor().setText ("   ", juce::dontSendNotification);
    rig.browser.commitInlineEdit (true);
    EXPECT_EQ (torvel::readPresetMetadata (rig.tree.root.getChildFile ("Theirs/Lead.qsp")).author, "");

    // A file that is not a preset refuses the write: the row shows what the file holds and the user is told.
    rig.tree.root.getChildFile ("Theirs/Lead.qsp").replaceWithText ("not xml");
    // The row still holds what was read before the file's content changed, so the edit can begin;
    // it is the write that finds out.
    rig.browser.beginInlineEdit (0, PresetBrowser::tagsColumn);
    rig.browser.getInlineEditor().setText ("dark", juce::dontSendNotification);
    rig.browser.commitInlineEdit (true);
    // The typed "dark" must not stay in the row when it did not reach the file.
    EXPECT_EQ (rig.entry ("Lead").metadata.tags, "");
    EXPECT_EQ (rig.messages, juce::StringArray ({ "Preset Browser: Preset is not valid XML" }));
}

TEST (PresetBrowser, RenamesAndMovesNeverOverwriteAnotherFile)
{
    Banks rig;
    rig.showBank ("Mine");
    // Taken before the first case: each refused rename must leave just these files, with nothing
    // moved and no temporary file left behind.
    const auto before = listTree (rig.tree.root);
    struct Case
    {
        const char* what;
        juce::String name;
        const char* refusal;
    };
    // Separators and control characters are refused, while characters such as `?`, `*` and `:` are
    // dropped from the name. "?*:" therefore ends up empty and is refused for that reason.
    const Case cases[] = {
        { "onto another preset", "Warm Pad", "A preset with this name already exists" },
        { "with a separator", "../../Escape",
          "The preset name cannot hold a separator or a control character." },
        { "only dots", "..", "The preset name cannot be only dots." },
        { "only removed characters", "?*:", "Preset name cannot be empty" },
        { "a control character", juce::String ("Soft") + juce::String::charToString (7),
          "control character" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A part of the text is enough here, as the control character case gives only the words
        // that matter. An empty answer, which means success, fails the check.
        EXPECT_TRUE (rig.browser.renamePreset (rig.entry ("Soft Pad"), c.name).contains (c.refusal));
        EXPECT_EQ (listTree (rig.tree.root), before);
    }

    // On a file system that tells letter cases apart, "soft pad" is another file: refused while it exists.
    const auto other = rig.tree.write ("Mine/Pads/soft pad.qsp", "<Nodewharf/>");
    EXPECT_EQ (rig.browser.renamePreset (rig.entry ("Soft Pad"), "soft pad"),
               "A preset with this name already exists");
    other.deleteFile();
    // The other file is gone, so a name that differs from the preset's own in letter case only is
    // a valid new name and not a clash with itself.
    EXPECT_EQ (rig.browser.renamePreset (rig.entry ("Soft Pad"), "soft pad"), "");
    EXPECT_TRUE (rig.tree.root.getChildFile ("Mine/Pads/soft pad.qsp").existsAsFile());

    rig.tree.write ("Theirs/Bass.qsp");
    // A folder target with an empty category is the bank folder itself, so the move would end on
    // the Bass just written there.
    EXPECT_EQ (
        rig.browser.movePreset (rig.tree.path ("Mine/Bass.qsp"), rig.browser.makeFolderTarget ("Theirs", {})),
        "A preset with this name already exists");
    // Theirs has no Keys folder at this point; the move has to make it.
    EXPECT_EQ (rig.browser.movePreset (rig.tree.path ("Mine/Keys/Keys 1.qsp"),
                                       rig.browser.makeFolderTarget ("Theirs", "Keys")),
               "");
    EXPECT_TRUE (rig.tree.root.getChildFile ("Theirs/Keys/Keys 1.qsp").existsAsFile());
}

TEST (PresetBrowser, TypedFolderNamesAndPhotosAreRefusedWithTheirText)
{
    Banks rig;
    rig.showBank ("Mine");
    const auto notAPicture = rig.tree.base.getChildFile ("photo.png");
    notAPicture.replaceWithText ("this is text");
    // Listed after the photo is written, so that the photo is part of the expected state. The
    // listing starts at `base` because "a/../../b", taken as a path, would lead out of the preset
    // root, where a listing of the root would miss the new folder.
    const auto before = listTree (rig.tree.base);

    const auto newBank = [&rig] (const juce::String& text)
    {
        // Goes the way of a user: the prompt opens the field, the text is put in, and the commit
        // accepts it. A refusal comes out as a recorded message.
        rig.browser.promptNewFolder (PresetBrowser::newBank);
        rig.browser.getNewFolderField().setText (text, juce::dontSendNotification);
        rig.browser.commitNewFolder (true);
    };
    struct Case
    {
        const char* what;
        std::function<void()> act;
        const char* message;
    };
    const Case cases[] = {
        { "a bank with a separator", [&] { newBank ("a/../../b"); },
          "The bank name cannot hold a separator or a control character." },
        { "a bank of dots", [&] { newBank (".."); }, "Choose a valid folder name" },
        { "a bank named like a list", [&] { newBank ("Favorites"); }, "Choose a valid folder name" },
        { "an existing bank", [&] { newBank ("Theirs"); }, "Preset location already exists" },
        { "a folder renamed with a separator",
          [&] {
              // renameFolder() returns its refusal and shows nothing, so the text is handed to
              // showStatus() to be recorded like that of the other cases.
              rig.browser.showStatus (
                  rig.browser.renameFolder (rig.browser.makeFolderTarget ("Mine", "Pads"), "x/y"));
          },
          "The category name cannot hold a separator or a control character." },
        { "a photo that is not a picture",
          [&]
          {
              rig.browser.showStatus (
                  rig.browser.installBankPhoto (rig.browser.makeFolderTarget ("Mine", {}), notAPicture));
          },
          "Choose a valid PNG or JPEG photo" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The cases share one rig; without this the message of the case before would still be in
        // the list.
        rig.messages.clear();
        c.act();
        EXPECT_EQ (rig.messages, juce::StringArray ({ juce::String ("Preset Browser: ") + c.message }));
        EXPECT_EQ (listTree (rig.tree.base), before);
    }
}

TEST (PresetBrowser, BanksAndCategoriesAreFoldersMadeRenamedAndDeletedFromTheBrowser)
{
    Banks rig;
    rig.browser.promptNewFolder (PresetBrowser::newBank);
    // The outer spaces are trimmed and the colon is removed, which leaves "FreshBank" for the
    // folder and for the bank.
    rig.browser.getNewFolderField().setText ("  Fresh:Bank ", juce::dontSendNotification);
    rig.browser.commitNewFolder (true);
    EXPECT_TRUE (rig.tree.root.getChildFile ("FreshBank").isDirectory());
    // The new folder brings a scan with it. The filter is checked once that has ended.
    ASSERT_TRUE (pumpMessagesUntil ([&rig] { return ! rig.browser.isScanning(); }));
    EXPECT_EQ (rig.browser.getFilter().bank, "FreshBank");

    // A letter-case rename of a bank goes through a temporary folder; the selection follows.
    rig.browser.setCurrentPresetPath (rig.tree.path ("Mine/Pads/Warm Pad.qsp"));
    // Where letter cases are not told apart, "MINE" already exists as the bank itself, so the
    // rename must not take it for another folder.
    EXPECT_EQ (rig.browser.renameFolder (rig.browser.makeFolderTarget ("Mine", {}), "MINE"), "");
    EXPECT_TRUE (rig.tree.root.getChildFile ("MINE/Pads/Warm Pad.qsp").existsAsFile());
    // Checked before the scan is waited for: the rename itself changes the selected path, so at no
    // time does it point into the old folder.
    EXPECT_EQ (rig.browser.getSelectedPresetPath(), rig.tree.path ("MINE/Pads/Warm Pad.qsp"));
    ASSERT_TRUE (pumpMessagesUntil ([&rig] { return ! rig.browser.isScanning(); }));
    EXPECT_EQ (rig.browser.renameFolder (rig.browser.makeFolderTarget ("MINE", {}), "Theirs"),
               "A folder with this name already exists");

    // A category with presets asks twice; the second answer deletes it.
    rig.showBank ("MINE");
    rig.browser.selectCategory ("Pads");
    // `answerOk` is true by default, so both questions get a yes and the deletion goes ahead
    // within this call.
    rig.browser.removeSelectedCategory();
    EXPECT_EQ (rig.questions,
               juce::StringArray ({ "Category Not Empty: This category contains presets or folders. "
                                    "Delete it and all contents?",
                                    "Delete Category: Delete category \"Pads\"?" }));
    EXPECT_FALSE (rig.tree.root.getChildFile ("MINE/Pads").exists());
    // The selected preset, Warm Pad, was in the deleted category, so no path may stay selected.
    EXPECT_EQ (rig.browser.getSelectedPresetPath(), "");
}

TEST (PresetBrowser, TheMoveMenuAndTheDeleteButtonActOnTheSelectedPreset)
{
    Banks rig;
    rig.browser.setCurrentPresetPath (rig.tree.path ("Mine/Bass.qsp"));
    // 0 is what JUCE reports for a menu closed without a choice: the menu is recorded and Bass
    // stays where it is for the deletion below.
    rig.menuAnswer = 0;
    rig.browser.showMoveMenu();
    juce::StringArray items;
    // `true` makes the iterator go into submenus, so the entries of Mine follow Mine itself. The
    // empty text between "No Category" and "Keys" is the separator. Theirs has no categories and
    // so has no entries below it.
    for (juce::PopupMenu::MenuItemIterator it (rig.menu, true); it.next();)
        items.add (it.getItem().text);
    EXPECT_EQ (items.joinIntoString ("|"), "Move To...|Mine|No Category||Keys|Pads|Theirs");

    rig.browser.confirmDeletePreset();
    EXPECT_EQ (rig.questions, juce::StringArray ({ "Delete Preset: Delete preset \"Bass\"?" }));
    EXPECT_FALSE (rig.tree.root.getChildFile ("Mine/Bass.qsp").exists());
    // The browser's delete goes to the trash, where a file manager can restore it.
    EXPECT_TRUE (torvel::homeTrashFolder().getChildFile ("files/Bass.qsp").existsAsFile());
    // The deleted preset must not stay selected, or a later action would work on a file that is
    // gone.
    EXPECT_EQ (rig.browser.getSelectedPresetPath(), "");
    torvel::homeTrashFolder().deleteRecursively();
}

TEST (PresetBrowser, ShowInFolderRevealsTheSelectedPresetFileOrAsksForOne)
{
    Banks rig;
    nodewharf::test::RecordingOpener opener;
    auto& button = *rig.browser.findButton ("Show preset in folder");
    // Clears both records first, so the wait ends on the outcome of this click and not on that of
    // an earlier one. triggerClick() only posts the click, so nothing happens until messages are
    // pumped. Either a message or a revealed file ends the wait, and the checks then tell which it
    // was.
    const auto click = [&]
    {
        rig.messages.clear();
        opener.revealed.clear();
        button.triggerClick();
        return pumpMessagesUntil ([&] { return ! rig.messages.isEmpty() || ! opener.revealed.isEmpty(); });
    };
    const juce::StringArray askedForOne ("Preset Browser: Select a preset first");

    // The fixture scans but selects nothing, so the first click has no preset to show.
    ASSERT_EQ (rig.browser.getSelectedPresetPath(), "");
    ASSERT_TRUE (click());
    EXPECT_EQ (rig.messages, askedForOne);
    EXPECT_TRUE (opener.revealed.isEmpty());

    const auto bass = rig.tree.root.getChildFile ("Mine/Bass.qsp");
    rig.browser.setCurrentPresetPath (bass.getFullPathName());
    ASSERT_TRUE (click());
    EXPECT_EQ (opener.revealed, juce::Array<juce::File> (bass));
    EXPECT_TRUE (rig.messages.isEmpty());

    // A file gone behind the browser's back is not handed to the desktop.
    bass.deleteFile();
    // The path is still the selected one, yet the answer must be the same as with no selection:
    // the file is looked for at the time of the click.
    ASSERT_TRUE (click());
    EXPECT_EQ (rig.messages, askedForOne);
    EXPECT_TRUE (opener.revealed.isEmpty());
    // `opened` is not cleared between the clicks, so this covers all three: the button reveals a
    // file and does not open it.
    EXPECT_TRUE (opener.opened.isEmpty());
}

TEST (PresetBrowser, AnUnreadablePresetIsListedWithAMarker)
{
    Rig rig;
    // This text cannot be parsed as XML. The preset must still get a row, since leaving it out
    // would hide the file from the user.
    rig.tree.write ("Mine/Broken.qsp", "<<< not a patch");
    rig.tree.write ("Mine/Fine.qsp");
    rig.scan();
    rig.showBank ("Mine");
    EXPECT_EQ (rig.rows(), juce::StringArray ({ "Broken", "Fine" }));
    EXPECT_TRUE (rig.entry ("Broken").unreadable);
    EXPECT_FALSE (rig.entry ("Fine").unreadable);
}

TEST (PresetBrowser, ARescanAskedForDuringAScanFollowsItOnce)
{
    Banks rig;
    int reads = 0;
    // Set after the fixture has run its own scan, so the count starts with the scans below.
    rig.browser.setMetadataReader (
        [&reads] (const juce::File& file)
        {
            ++reads;
            return torvel::readParsedPresetMetadata (file);
        });
    // Without the reset the files would count as known from the fixture's scan, and the first scan
    // would have nothing to read.
    rig.browser.resetScanState();
    rig.browser.startScan();
    // Comes while the scan is still running, so it has to be remembered and carried out
    // afterwards. Five reads for two scans of five presets show that the second used the cache;
    // reading all files again would give 10.
    rig.browser.requestRescan();
    ASSERT_TRUE (pumpMessagesUntil ([&rig] { return ! rig.browser.isScanning(); }));
    // The first scan read every file; the one after it found nothing changed.
    EXPECT_EQ (reads, 5);
    EXPECT_TRUE (rig.browser.isCacheValid());
}

TEST (PresetBrowser, AColumnBorderDraggedFarRightLeavesTheRightColumnItsMinimum)
{
    Rig rig;
    // The widths are read below, so the columns are first laid out for the rig's size.
    rig.browser.fitColumns();
    const auto header = rig.browser.getColumnHeaderBounds();
    const auto name = rig.browser.getColumnWidth (PresetBrowser::nameColumn);
    // A drag moves width from one neighbour to the other, so this sum must be the same afterwards.
    const auto sum = name + rig.browser.getColumnWidth (PresetBrowser::ratingColumn);
    // columnLeft() counts from the left edge of the header, while the mouse works in the browser's
    // coordinates, so the header's own x is added.
    const juce::Point<float> border (
        (float) (header.getX() + rig.browser.columnLeft (PresetBrowser::ratingColumn)),
        (float) header.getCentreY());
    // 2000 pixels is twice the width of the rig's parent, so the drag is bound to hit the limit.
    nodewharf::test::dragWithMouse (rig.browser, border, border + juce::Point<float> (2000.0f, 0.0f));
    EXPECT_EQ (rig.browser.getColumnWidth (PresetBrowser::ratingColumn), 56);
    EXPECT_EQ (rig.browser.getColumnWidth (PresetBrowser::nameColumn), sum - 56);

    // A click on a title sorts by it; again, the other way.
    const auto rating = juce::Point<float> (
        (float) (header.getX() + rig.browser.columnLeft (PresetBrowser::ratingColumn) + 20),
        (float) header.getCentreY());
    // The position was computed after the drag had moved the column. It lies 20 pixels inside it,
    // clear of the border, where a press would start a drag and not sort.
    rig.browser.mouseDown (mouseEventFor (rig.browser, rating));
    EXPECT_EQ (rig.browser.getSortOrder().column, PresetBrowser::ratingColumn);
    EXPECT_TRUE (rig.browser.getSortOrder().ascending);
    rig.browser.mouseDown (mouseEventFor (rig.browser, rating));
    EXPECT_FALSE (rig.browser.getSortOrder().ascending);
}

TEST (PresetBrowser, ArchiveEntriesAreNamedByTheirPlaceBelowTheBank)
{
    Banks rig;
    // Gives Theirs a preset with the same category and file name as one in Mine, which the last
    // case needs.
    rig.tree.write ("Theirs/Pads/Warm Pad.qsp");
    rig.scan();
    struct Case
    {
        const char* what;
        const char* bank;
        const char* file;
        const char* entry;
    };
    const Case cases[] = {
        { "in a category", "Mine", "Mine/Pads/Warm Pad.qsp", "Mine/Pads/Warm Pad.qsp" },
        { "directly in the bank", "Mine", "Mine/Bass.qsp", "Mine/Bass.qsp" },
        { "a favourite of one bank", "Favorites", "Mine/Pads/Warm Pad.qsp", "Favorites/Pads/Warm Pad.qsp" },
        { "a favourite of another bank, the same name", "Favorites", "Theirs/Pads/Warm Pad.qsp",
          "Favorites/Pads/Warm Pad.qsp" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The entry is made by hand with only its path; the bank and category are worked out from
        // that path and the location. It need not be in the list the browser shows.
        torvel::PresetEntry preset;
        preset.file = rig.tree.path (c.file);
        assignBankAndCategory ({ { rig.tree.root.getFullPathName(), {}, "Factory", false, true } }, preset);
        // The chosen bank's name takes the place of the preset's own bank folder, and the category
        // and file name follow. The last two cases give the same entry for two different files, so
        // the path alone does not tell favourites of different banks apart.
        EXPECT_EQ (rig.browser.getArchiveEntryPath (c.bank, preset), c.entry);
    }
}
