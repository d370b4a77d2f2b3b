/*
 * Drives the preset save window through its fields, boxes and save(), and checks what it shows,
 * what it asks, which folders it makes and what it hands to the save callback. SaveRig joins the
 * window to a temporary tree and replaces the dialogs with recorders that answer at once, so no
 * test has to wait for messages. A test writes its presets, opens the window, chooses or types,
 * saves, and then looks at the recorded calls. The rating selector is also tested alone.
 */
#include "presets/PresetSaveWindow.h"

#include "presets/PresetTestTree.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

using nodewharf::test::listTree;
using nodewharf::test::mouseEventFor;
using nodewharf::test::PresetTree;
using torvel::PresetSaveWindow;

namespace
{
/** A save window over a parent of its own, on a tree of its own, its boxes recorded and the save callback
    counted. */
struct SaveRig
{
    // The dialog callbacks capture this, so a rig must stay where it was built and not be copied
    // or moved. Tests add their presets after this constructor and before open(), so the window
    // has to read the folders when it is shown.
    SaveRig()
    {
        parent.setSize (800, 600);
        // Adds the window without showing it. It becomes visible through showFor, which gives the
        // later isVisible checks their meaning.
        parent.addChildComponent (window);
        window.presetsRoot = tree.root.getFullPathName();
        window.excludedFolderNames = { "Saved Groups" };
        window.dialogs.showMessage = [this] (const juce::String& title, const juce::String& text)
        { messages.add (title + ": " + text); };
        // The answer comes inside the caller's own call, so what follows an OK has happened by the
        // time save() returns. For a cancel, onOk is simply never called.
        window.dialogs.askOkCancel =
            [this] (const juce::String& title, const juce::String& text, std::function<void()> onOk)
        {
            questions.add (title + ": " + text);
            if (answerOk)
                onOk();
        };
    }

    void open (const juce::String& path = {})
    {
        // The empty string tells the window that the save succeeded. The callback only records the
        // info and writes no preset file, so anything new on disk comes from the window itself.
        window.showFor (path,
                        [this] (const torvel::PresetInfo& info)
                        {
                            saved.push_back (info);
                            return juce::String();
                        });
    }

    void chooseBank (const juce::String& name)
    {
        // The synchronous notification lets the window react before the next line of the test. A
        // name that the box does not list leaves the choice unchanged.
        auto& box = window.getBankBox();
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == name)
                box.setSelectedItemIndex (i, juce::sendNotificationSync);
    }

    void chooseCategory (const juce::String& name)
    {
        // Choosing a bank resets the category, so call this after chooseBank.
        auto& box = window.getCategoryBox();
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == name)
                box.setSelectedItemIndex (i, juce::sendNotificationSync);
    }

    // Members are destroyed in reverse order: the window goes before its parent, and the folder is
    // deleted after both.
    PresetTree tree;
    juce::Component parent;
    PresetSaveWindow window;
    std::vector<torvel::PresetInfo> saved;
    juce::StringArray messages, questions;
    bool answerOk = true;
};
} // namespace

TEST (PresetSaveWindow, OpensForNoPresetWithItsDefaults)
{
    // The tree is still empty here, so "User" is offered without a folder of that name.
    SaveRig rig;
    rig.open();
    EXPECT_EQ (rig.window.getNameField().getText(), "Custom Preset");
    EXPECT_EQ (rig.window.getBankBox().getText(), "User");
    EXPECT_EQ (rig.window.getCategoryBox().getText(), "No Category");
    EXPECT_EQ (rig.window.getRatingSelector().getRating(), 0);
    EXPECT_EQ (rig.window.getTagsField().getText(), "");
    EXPECT_TRUE (rig.window.getSaveButton().isEnabled());
}

TEST (PresetSaveWindow, OpensForAPresetWithItsBankCategoryAndMetadata)
{
    SaveRig rig;
    const auto pad =
        rig.tree.write ("Mine/Pads/Warm Pad.qsp",
                        "<Nodewharf><PresetMetadata rating=\"4\" tags=\"warm\" author=\"Ann\"/></Nodewharf>");
    // An excluded folder inside the bank. It must not turn up among the categories listed below.
    rig.tree.write ("Mine/Saved Groups/x.qsp");
    rig.tree.write ("Mine/Bass.qsp");
    rig.open (pad.getFullPathName());
    EXPECT_EQ (rig.window.getNameField().getText(), "Warm Pad");
    EXPECT_EQ (rig.window.getBankBox().getText(), "Mine");
    EXPECT_EQ (rig.window.getCategoryBox().getText(), "Pads");
    EXPECT_EQ (rig.window.getRatingSelector().getRating(), 4);
    EXPECT_EQ (rig.window.getAuthorField().getText(), "Ann");
    juce::StringArray categories;
    for (int i = 0; i < rig.window.getCategoryBox().getNumItems(); ++i)
        categories.add (rig.window.getCategoryBox().getItemText (i));
    EXPECT_EQ (categories, juce::StringArray ({ "No Category", "New Category...", "Pads" }));

    // The same window is opened again without closing it first, and nothing of the earlier
    // category may remain. This preset lies directly in its bank.
    rig.open (rig.tree.path ("Mine/Bass.qsp"));
    EXPECT_EQ (rig.window.getCategoryBox().getText(), "No Category");
}

// Presets are saved into the user's banks only: a "Factory" folder in the root (which the browser would list
// in the bank of the read-only factory presets) is not offered, and a preset found there opens for "User".
TEST (PresetSaveWindow, OffersTheUsersBanksOnly)
{
    SaveRig rig;
    const auto old = rig.tree.write ("Factory/Basses/Old Bass.qsp");
    rig.tree.write ("Mine/Pad.qsp");
    rig.open (old.getFullPathName());
    juce::StringArray banks;
    for (int i = 0; i < rig.window.getBankBox().getNumItems(); ++i)
        banks.add (rig.window.getBankBox().getItemText (i));
    EXPECT_EQ (banks, juce::StringArray ({ "New Bank...", "User", "Mine" }));
    EXPECT_EQ (rig.window.getBankBox().getText(), "User");
    EXPECT_EQ (rig.window.getCategoryBox().getText(), "No Category");
    // The name is kept but the place is not: the preset from Factory/Basses goes directly into
    // User, with no category folder between.
    rig.window.save();
    ASSERT_EQ (rig.saved.size(), 1u);
    EXPECT_EQ (rig.saved[0].file, rig.tree.path ("User/Old Bass.qsp"));
}

TEST (PresetSaveWindow, ANewBankGrowsThePanelAndSaveHandsOverWhereThePresetGoes)
{
    SaveRig rig;
    rig.open();
    // Measured before any typed-name row is shown, as the base for both height checks.
    const auto height = rig.window.getPanelBounds().getHeight();
    rig.chooseBank ("New Bank...");
    EXPECT_TRUE (rig.window.getNewBankField().isVisible());
    EXPECT_EQ (rig.window.getPanelBounds().getHeight(), height + 28);
    rig.window.getNewBankField().setText ("Mine", true);
    rig.chooseCategory ("New Category...");
    rig.window.getNewCategoryField().setText ("Pads", true);
    // The colon and the question mark are removed, which gives "Warm Pad 1.2".
    rig.window.getNameField().setText ("Warm: Pad 1.2?", true);
    // No change message is needed, as the text is read when saving. The blanks at both ends are
    // trimmed, the one between the tags stays.
    rig.window.getTagsField().setText (" warm soft ", juce::dontSendNotification);
    // A press at this position sets four dots, as the rating checked below confirms.
    rig.window.getRatingSelector().mouseDown (
        mouseEventFor (rig.window.getRatingSelector(), { 35.0f, 5.0f }));
    rig.window.save();

    ASSERT_EQ (rig.saved.size(), 1u);
    const auto& info = rig.saved[0];
    EXPECT_EQ (info.name, "Warm Pad 1.2");
    EXPECT_EQ (info.bank, "Mine");
    EXPECT_EQ (info.category, "Pads");
    // The whole name keeps its dot: "Pad 1.2" and "Pad 1.3" stay two files.
    EXPECT_EQ (info.file, rig.tree.path ("Mine/Pads/Warm Pad 1.2.qsp"));
    // The window made this folder itself, since the recording callback creates nothing.
    EXPECT_TRUE (rig.tree.root.getChildFile ("Mine/Pads").isDirectory());
    EXPECT_EQ (info.metadata.rating, 4);
    EXPECT_EQ (info.metadata.tags, "warm soft");
    EXPECT_FALSE (rig.window.isVisible());

    // Opened again for the preset saved: laid out for its bank and category, without the typed-name rows.
    rig.open (info.file);
    // Only the folders exist at this point, not the preset file, so bank and category have to
    // follow from the path.
    EXPECT_EQ (rig.window.getBankBox().getText(), "Mine");
    EXPECT_EQ (rig.window.getCategoryBox().getText(), "Pads");
    EXPECT_FALSE (rig.window.getNewBankField().isVisible());
    EXPECT_FALSE (rig.window.getNewCategoryField().isVisible());
    EXPECT_EQ (rig.window.getPanelBounds().getHeight(), height);

    // Choosing a listed bank again hides the field and resets the category.
    rig.open();
    rig.chooseBank ("New Bank...");
    rig.chooseBank ("User");
    EXPECT_FALSE (rig.window.getNewBankField().isVisible());
    EXPECT_EQ (rig.window.getCategoryBox().getText(), "No Category");
}

TEST (PresetSaveWindow, AnExistingPresetIsOverwrittenOnlyAfterAsking)
{
    SaveRig rig;
    const auto pad = rig.tree.write ("Mine/Warm Pad.qsp");
    // A preset saved under its own name and place still counts as overwriting. Cancelling must
    // neither call the callback nor close the window, so that the user can choose another name.
    rig.answerOk = false;
    rig.open (pad.getFullPathName());
    rig.window.save();
    EXPECT_EQ (rig.questions,
               juce::StringArray (
                   { "Overwrite Preset: A preset named \"Warm Pad\" already exists. Overwrite it?" }));
    EXPECT_TRUE (rig.saved.empty());
    EXPECT_TRUE (rig.window.isVisible());
    rig.answerOk = true;
    // The window is still usable after the cancel. The OK runs inside save(), so the info is
    // already recorded when it returns.
    rig.window.save();
    EXPECT_EQ (rig.saved.size(), 1u);
}

TEST (PresetSaveWindow, TypedNamesAreRefusedAsTheSaveCallbackRefusesThem)
{
    struct Case
    {
        const char* what;
        const char* name;
        const char* bank;
        const char* refusal;
    };
    // The first name consists of removed characters only, so nothing is left of it and it counts
    // as empty. A separator is refused instead of removed. The reserved bank is recognised in any
    // case, here as "factory".
    const Case cases[] = {
        { "only removed characters", "?:*", "Mine", "Enter a preset name" },
        { "a preset name with a separator", "a/b", "Mine",
          "The preset name cannot hold a separator or a control character." },
        { "a bank with a separator", "Pad", "../../Out",
          "The bank name cannot hold a separator or a control character." },
        { "a bank of dots", "Pad", "..", "The bank name cannot be only dots." },
        { "a bank named like a list", "Pad", "Favorites", "Choose a valid folder name" },
        { "the read-only bank", "Pad", "factory", "The Factory bank is read-only. Choose another bank." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new rig for each case, so that the recorded messages hold this case's refusal alone.
        SaveRig rig;
        // Taken before the window opens. A refusal must leave no trace, not even an empty bank
        // folder.
        const auto before = listTree (rig.tree.base);
        rig.open();
        rig.chooseBank ("New Bank...");
        rig.window.getNewBankField().setText (c.bank, true);
        rig.window.getNameField().setText (c.name, true);
        rig.window.save();
        EXPECT_EQ (rig.messages,
                   juce::StringArray ({ juce::String ("Problem saving preset: ") + c.refusal }));
        // The status line shows the bare reason, the message box puts its title before it.
        EXPECT_EQ (rig.window.getStatusText(), c.refusal);
        EXPECT_TRUE (rig.saved.empty());
        EXPECT_EQ (listTree (rig.tree.base), before);
    }
}

TEST (PresetSaveWindow, ASecondPressOnTheCurrentDotClearsTheRating)
{
    // The selector works without the window once it has a size.
    PresetSaveWindow::RatingSelector rating;
    rating.setSize (60, 20);
    const auto at = [&rating] (float x) { return mouseEventFor (rating, { x, 10.0f }); };
    rating.mouseDown (at (25.0f));
    EXPECT_EQ (rating.getRating(), 3);
    // Only a press toggles, a drag sets the dot below the pointer. Otherwise the slightest
    // movement during a press would clear the rating just chosen.
    rating.mouseDrag (at (25.0f));
    EXPECT_EQ (rating.getRating(), 3);
    rating.mouseDown (at (25.0f));
    EXPECT_EQ (rating.getRating(), 0);
    // A drag past the right edge, at 100 of 60 pixels, stays at the highest rating, and one close
    // to the left edge gives 0.
    rating.mouseDrag (at (100.0f));
    EXPECT_EQ (rating.getRating(), 5);
    rating.mouseDrag (at (1.0f));
    EXPECT_EQ (rating.getRating(), 0);
}
