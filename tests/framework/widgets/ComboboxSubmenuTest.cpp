/*
 * Tests a preset box that builds its menu from a folder tree, steps through the presets and shows
 * the current one's name. The fixture gives each test a real folder of small files, and describe()
 * flattens the nested menu into one string, so that order, ids, nesting and tick are compared at
 * once. The last test hands the path and the steps over to callbacks, after which the box keeps no
 * file list of its own.
 */
#include "framework/widgets/ComboboxSubmenu.h"
#include "support/RecordingOpener.h"

#include <gtest/gtest.h>

namespace
{
/** The menu as text: sub-menus as "name[...]", items as "id:text", separators as "-". */
juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray parts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            parts.add ("-");
        else if (item.subMenu != nullptr)
            parts.add (item.text + "[" + describe (*item.subMenu) + "]");
        else
            parts.add (juce::String (item.itemID) + ":" + item.text + (item.isTicked ? "*" : ""));
    }
    return parts.joinIntoString (" ");
}

class ComboboxSubmenuTest : public ::testing::Test
{
protected:
    void SetUp() override { root.createDirectory(); }
    void TearDown() override { root.deleteRecursively(); }

    juce::File add (const juce::String& relative)
    {
        const auto file = root.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        // The content is only a placeholder; these tests look at names and places.
        file.replaceWithText ("<Nodewharf/>");
        return file;
    }

    // Only an unused name is chosen here; SetUp makes the folder.
    juce::File root = juce::File::createTempFile ("presets");
};

TEST_F (ComboboxSubmenuTest, FoldersComeFirstInNaturalOrderAndIdsRunDepthFirst)
{
    add ("B.qsp");
    add ("a.qsp");
    add ("Pads/P2.qsp");
    add ("Pads/P10.qsp");
    add ("Bass/Sub/x.qsp");
    add ("Bass/notes.txt");
    root.getChildFile ("Empty").createDirectory();

    torvel::ComboboxSubmenu box (root);
    box.setCurrentPreset (root.getChildFile ("Pads/P2.qsp").getFullPathName(), false, true);
    box.rebuildMenu(); // the tick is set as the menu is built
    // Ids are given in the order the items appear, going down into each folder first: x in
    // Bass/Sub gets 1, P2 and P10 get 2 and 3, and the files of the root come last. Natural order
    // puts P2 before P10 and ignores case, so a precedes B. An empty folder still shows, while
    // notes.txt gets no item.
    EXPECT_EQ (describe (box.getMenu()),
               "Bass[Sub[1:x]] Empty[] Pads[2:P2* 3:P10] 4:a 5:B - 99999:Open presets folder");
    EXPECT_EQ (box.getText(), "P2");
    // The index is the item's id and counts from 1, whereas the file list below counts from 0.
    EXPECT_EQ (box.getCurrentIndex(), 2);
    // Five presets and the item that opens the folder.
    EXPECT_EQ (box.getItemCount(), 6);
    // The platform's separator stays in the paths.
    EXPECT_EQ (box.getPresetFiles()[0], root.getChildFile ("Bass/Sub/x.qsp").getFullPathName());
}

TEST_F (ComboboxSubmenuTest, StepsWrapBothWaysAndEachStepAnnouncesItself)
{
    add ("a.qsp");
    add ("b.qsp");
    add ("c.qsp");
    torvel::ComboboxSubmenu box (root);
    box.setCurrentPreset (root.getChildFile ("a.qsp").getFullPathName(), false, true);

    int changes = 0;
    struct Counter : juce::ChangeListener
    {
        explicit Counter (int& n)
            : count (n)
        {
        }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int& count;
    } counter (changes);
    box.addChangeListener (&counter);

    const struct
    {
        bool next;
        // Starting from a, a step back wraps to c and then reaches b; the steps forward go to c,
        // wrap to a and end at b.
        const char* shown;
    } steps[] = { { false, "c" }, { false, "b" }, { true, "c" }, { true, "a" }, { true, "b" } };
    for (const auto& s : steps)
    {
        s.next ? box.selectNextPreset() : box.selectPreviousPreset();
        EXPECT_EQ (box.getText(), s.shown);
        EXPECT_EQ (juce::File (box.getCurrentPresetPath()).getFileNameWithoutExtension(), s.shown);
    }
    box.dispatchPendingMessages();
    EXPECT_EQ (changes, 1); // change messages coalesce until delivered
    // counter is declared after box and so is destroyed first; left registered, it would leave box
    // with a dangling pointer.
    box.removeChangeListener (&counter);
}

TEST_F (ComboboxSubmenuTest, ShowsNamesInitAndTheModifiedMarkOnce)
{
    // The second dot shows that only the last extension is dropped from the name.
    add ("Lead.old.qsp");
    torvel::ComboboxSubmenu box (root);

    box.setCurrentPreset ("Init", false, false);
    EXPECT_EQ (box.getText(), "Init");
    EXPECT_EQ (box.getCurrentIndex(), 1);

    box.setCurrentPreset (root.getChildFile ("Lead.old.qsp").getFullPathName(), false, false);
    EXPECT_EQ (box.getText(), "Lead.old");

    // Set twice on purpose: the mark must not be added a second time.
    box.setModified (true);
    box.setModified (true);
    EXPECT_EQ (box.getText(), "Lead.old *");
    box.setModified (false);
    EXPECT_EQ (box.getText(), "Lead.old *"); // the owner shows the preset again
    box.setCurrentPreset ("as * given", true, false);
    box.setModified (true);
    EXPECT_EQ (box.getText(), "as * given");

    // A missing file shows its name and keeps the current item.
    const auto before = box.getCurrentIndex();
    box.setCurrentPreset (root.getChildFile ("gone.qsp").getFullPathName(), false, false);
    EXPECT_EQ (box.getText(), "gone");
    EXPECT_EQ (box.getCurrentIndex(), before);
}

TEST_F (ComboboxSubmenuTest, AnEmptyRootHoldsOnlyTheFolderItemWhichRevealsTheRoot)
{
    // Records what the box asks to have revealed or opened, so that the test can check the request
    // itself.
    nodewharf::test::RecordingOpener opener;
    torvel::ComboboxSubmenu box (root);
    box.setCurrentPreset ({}, false, false);
    // JUCE drops a separator that would open a menu.
    EXPECT_EQ (describe (box.getMenu()), "99999:Open presets folder");

    // With no presets to step through, a step must leave both text and path empty.
    box.selectNextPreset();
    EXPECT_EQ (box.getText(), "");
    EXPECT_EQ (box.getCurrentPresetPath(), "");

    box.selectPreset (torvel::ComboboxSubmenu::openFolderItemId);
    EXPECT_EQ (opener.revealed, juce::Array<juce::File> (root));
    EXPECT_TRUE (opener.opened.isEmpty());
}

// As in the preset browser's scan: no linked folder (out of the root, or back up), no temporary folder of the
// browser; a linked preset file and a preset of any letter case count.
TEST_F (ComboboxSubmenuTest, TheMenuLeavesOutWhatThePresetScanLeavesOut)
{
    add ("Real/r.qsp");
    add ("Real/UP.QSP");
    add (".torvel-Real.importing/half.qsp");
    // The receiver is the link's target and the argument is the link itself. Real/Loop leads back
    // to the root, so a scan that followed it would keep going round, and Real/Everything leads to
    // the whole file system.
    root.createSymbolicLink (root.getChildFile ("Real").getChildFile ("Loop"), true);
    juce::File ("/").createSymbolicLink (root.getChildFile ("Real").getChildFile ("Everything"), true);
    const auto outside = root.getSiblingFile (root.getFileName() + "-outside");
    outside.getChildFile ("o.qsp").create();
    outside.createSymbolicLink (root.getChildFile ("Outside"), true);
    outside.getChildFile ("o.qsp").createSymbolicLink (root.getChildFile ("Real/linked.qsp"), true);

    torvel::ComboboxSubmenu box (root);
    box.rebuildMenu();
    // The three that count are listed without regard to case: linked, r, UP.
    EXPECT_EQ (describe (box.getMenu()), "Real[1:linked 2:r 3:UP] - 99999:Open presets folder");
    // This folder lies beside root, not in it, so TearDown does not remove it.
    outside.deleteRecursively();
}
} // namespace

TEST_F (ComboboxSubmenuTest, InProviderModeTheOwnerSuppliesThePathAndTheSteps)
{
    const auto pad = add ("Pads/Warm Pad.qsp");
    torvel::ComboboxSubmenu box (root);
    // Fills the box from its own folder first, so that the empty list after setPresetProvider
    // shows the box has let go of it.
    box.setCurrentPreset (add ("Lead.qsp").getFullPathName(), false, false);
    EXPECT_GT (box.getPresetFiles().size(), 0);

    juce::String current = pad.getFullPathName();
    juce::Array<int> steps;
    int rebuilds = 0, clicks = 0;
    box.setPresetProvider ([&current] { return current; }, [&steps] (int d) { steps.add (d); },
                           [&rebuilds] { ++rebuilds; });
    EXPECT_TRUE (box.getPresetFiles().isEmpty());
    EXPECT_EQ (box.getText(), "Warm Pad");
    EXPECT_EQ (box.getCurrentPresetPath(), current);

    current = "/elsewhere/Lead.old.qsp";
    // The text passed in is ignored and the path is asked of the provider again. The true at the
    // end asks for a rebuild, which now goes to the owner's callback.
    box.setCurrentPreset ("ignored", false, true);
    EXPECT_EQ (box.getText(), "Lead.old");
    EXPECT_EQ (rebuilds, 1);
    box.selectNextPreset();
    box.selectPreviousPreset();
    // The owner gets the direction as +1 or -1 and decides what it leads to; the box does not move
    // by itself.
    EXPECT_EQ (steps, juce::Array<int> ({ 1, -1 }));
    box.selectPreset (1); // the owner chooses, not the box
    EXPECT_EQ (box.getCurrentPresetPath(), current);

    box.onClick = [&clicks] { ++clicks; };
    // The handler is called directly, and the click must reach onClick exactly once.
    box.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f,
                                     0.0f, 0.0f, 0.0f, &box, &box, juce::Time(), {}, juce::Time(), 1, false));
    EXPECT_EQ (clicks, 1);
}
