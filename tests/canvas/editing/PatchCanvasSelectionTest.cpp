/*
 * Checks how clicks, lassos, Shift, Ctrl and touch change the selected modules, the primary module
 * and the selected cable, along with the messages announced for them. Most tests lay out a grid of
 * six filters and derive their points from its pitch, so a lasso can start in a gap and end inside
 * a chosen module. Mouse lassos are read during the drag as well as after it, while a touch lasso
 * takes effect at the release. Right clicks are checked through the menus the fixture records.
 */
#include "CanvasEditingRig.h"

namespace nodewharf
{
namespace
{
class Selecting : public test::CanvasEditingRig
{
protected:
    /** A 3 × 2 grid of filters, ids 1..6, 50 units apart; `pitch` from one to the next. */
    void loadGrid()
    {
        Patch patch;
        const auto size = getModuleScaledSize (makeModuleRecord (kind::filter, 1, {}));
        pitch = { size.width + 50.0f, size.height + 50.0f };
        for (int id = 1; id <= 6; ++id)
        {
            auto& m = addModule (patch, kind::filter, id);
            // Ids run along the rows: id 5 gives column 4 % 3 = 1 and row 4 / 3 = 1, so its corner
            // is at pitch.x, pitch.y.
            m.x = pitch.x * (float) ((id - 1) % 3);
            m.y = pitch.y * (float) ((id - 1) / 3);
        }
        load (patch, 0.5f);
    }
    /** A screen point at canvas units. */
    juce::Point<float> screen (float x, float y) const { return canvas->canvasToScreen ({ x, y }); }

    // Zero until loadGrid has run, so points derived from it are only meaningful afterwards.
    juce::Point<float> pitch;
};

TEST_F (Selecting, LassoWithAndWithoutShift)
{
    loadGrid();
    // Something has to be selected beforehand, or the reset at the press could not be seen.
    canvas->setSelection ({ 6 }, 6);
    canvas->setWorkspaceTool (1);
    const auto start = screen (pitch.x - 20.0f, pitch.y - 20.0f); // in the gap between 1, 2, 4 and 5

    press (start);
    EXPECT_TRUE (canvas->getSelection().empty()) << "the press resets the selection";
    // A shift of 2, 2 is about 2.8 pixels long, which stays inside the dead zone.
    drag (start + juce::Point (2.0f, 2.0f));
    EXPECT_FALSE (canvas->getInteraction().lassoMoved) << "within the 4-pixel dead zone";
    // The rectangle runs from 20 units before module 5's corner to 100 units past it, so it
    // touches no other module.
    drag (screen (pitch.x + 100.0f, pitch.y + 100.0f));
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 5 }));
    release (screen (pitch.x + 100.0f, pitch.y + 100.0f));
    EXPECT_EQ (canvas->getPrimarySelection(), 5);
    EXPECT_TRUE (
        saidLast ("1 selected. Delete/Backspace removes the selection. Click empty space to clear it."));

    // With Shift the lasso adds to the selection held at the press, here module 5. Each drag works
    // out the added part afresh from the current rectangle.
    press (start, left | shift);
    drag (screen (pitch.x + 100.0f, 100.0f), left | shift);
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 2, 5 }));
    // Module 1 ends 50 units before the pitch, so a corner 40 units before it is still in the gap
    // and the rectangle touches nothing.
    drag (screen (pitch.x - 40.0f, pitch.y - 40.0f), left | shift);
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 5 }))
        << "moving back shrinks only the added part";
    release (screen (pitch.x - 40.0f, pitch.y - 40.0f), left | shift);

    // The third column ends at 3 * pitch.x - 50, so this point is clear of the grid.
    click (screen (3.0f * pitch.x + 100.0f, 100.0f));
    EXPECT_TRUE (canvas->getSelection().empty()) << "a lasso click without Shift empties the selection";
}

TEST_F (Selecting, ARightClickOnTheBackgroundOffersTwoOrMoreSelectedModulesTheirMenu)
{
    loadGrid();
    const auto gap = screen (pitch.x - 20.0f, pitch.y - 20.0f);
    const auto items = [] (const juce::PopupMenu& menu)
    {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            texts.add (it.getItem().text);
        return texts;
    };

    canvas->setSelection ({ 1, 5 }, 1);
    click (gap, right);
    ASSERT_EQ (shownMenus.size(), 1u);
    EXPECT_EQ (items (shownMenus[0].menu), juce::StringArray ("Rearrange Selection", "Add Module..."));
    EXPECT_EQ (shownMenus[0].itemHeight, 24);
    EXPECT_EQ (shownMenus[0].point, gap);
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 1, 5 })) << "the click keeps the selection";
    // Nothing can be undone yet, so an undo step found after the menu action must come from that
    // action.
    ASSERT_FALSE (document.canUndo());
    for (juce::PopupMenu::MenuItemIterator it (shownMenus[0].menu); it.next();)
        if (it.getItem().text == "Rearrange Selection")
            it.getItem().action();
    EXPECT_TRUE (document.canUndo()) << "the two modules were rearranged";
    // Puts the modules back on the grid, which the lasso at the end of the test relies on.
    document.undo();
    test::pumpMessages();

    // One module or none: the module picker opens at once, which only a window shows; a right drag lassos.
    for (const auto& selected : { std::set<int32_t> { 2 }, std::set<int32_t> {} })
    {
        // An empty selection has no first element to read, so its primary id is given as 0.
        canvas->setSelection (selected, selected.empty() ? 0 : *selected.begin());
        click (gap, right);
    }
    dragFromTo (gap, screen (pitch.x + 100.0f, pitch.y + 100.0f), right);
    // Still the one menu from the first click: neither the two clicks nor the right drag showed
    // another.
    EXPECT_EQ (shownMenus.size(), 1u);
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 5 }));
}

TEST_F (Selecting, ATouchLassoAppliesAtTheRelease)
{
    loadGrid();
    canvas->setWorkspaceTool (1);
    const auto from = screen (pitch.x - 20.0f, pitch.y - 20.0f),
               to = screen (pitch.x + 100.0f, pitch.y + 100.0f);
    press (from, left, true, 2);
    drag (to, left, true, 2);
    // A mouse lasso would already have selected module 5 here; a touch lasso changes nothing until
    // the release.
    EXPECT_TRUE (canvas->getSelection().empty());
    release (to, left, true, 2);
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 5 }));
}

TEST_F (Selecting, CtrlClickTogglesAndATouchTapWithTheSelectionToolToo)
{
    loadGrid();
    click (header (1));
    click (header (2), left | ctrl);
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 1, 2 }));
    // Taking out module 1, the first one selected, must leave the primary on a module that is
    // still selected.
    click (header (1), left | ctrl);
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 2 }));
    EXPECT_EQ (canvas->getPrimarySelection(), 2);

    canvas->setWorkspaceTool (1);
    // The tap carries no modifier, yet under the selection tool it adds module 4 where a plain
    // click would replace the selection.
    press (header (4), left, true, 1);
    release (header (4), left, true, 1);
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 2, 4 }));
}

TEST_F (Selecting, ACableClickSelectsItWithItsText)
{
    Patch patch;
    addModule (patch, kind::filter, 1);
    addModule (patch, kind::filter, 2).x = 800.0f;
    // This is cable 0, the one that front() returns below, and its announcements call it a
    // feedback cable. The next line adds cable 1, an ordinary one.
    connect (patch, 1, 0, 2, 0, true);
    connect (patch, 1, 1, 2, 1);
    load (patch);
    // Gives the first cable click a module selection to clear.
    canvas->setSelection ({ 1 }, 1);
    canvas->updateCableGeometry (false);
    const auto& path = canvas->getCableGeometry().geometries().front().path;
    const auto onCable = canvas->canvasToScreen (path.getPointAlongPath (path.getLength() / 2.0f));

    const struct
    {
        bool locked;
        juce::String said;
    } cases[] = {
        { false, "Feedback cable selected. One-sample delay. Delete/Backspace removes it." },
        { true, "Feedback cable selected. Cables are locked." },
    };
    for (const auto& c : cases)
    {
        canvas->setCablesLocked (c.locked, false);
        click (onCable);
        EXPECT_EQ (canvas->getSelectedCable(), 0);
        EXPECT_TRUE (canvas->getSelection().empty()) << "a cable selection clears the modules";
        EXPECT_TRUE (saidLast (c.said));
    }
    canvas->setCablesLocked (false, false);
    canvas->selectCable (cable (1, 1, 2, 1));
    EXPECT_TRUE (
        saidLast ("Wire selected. Delete/Backspace removes it. Click empty space to clear the selection."));
    EXPECT_EQ (canvas->getSelectedCable(), 1);
    // The same modules with the direction reversed match no cable, so the earlier selection must
    // stay.
    canvas->selectCable (cable (2, 0, 1, 0));
    EXPECT_EQ (canvas->getSelectedCable(), 1) << "a cable not in the patch is ignored";
}
} // namespace
} // namespace nodewharf
