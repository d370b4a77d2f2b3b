/*
 * Holds a simulated finger on the canvas and checks what the long press does: a tool change, a
 * menu, or a selection at the release. No real time passes; a test presses, moves clockMs forward
 * and calls checkLongPress itself. A returned menu is never displayed, since its items are run
 * directly through their actions. The tests share the one-cable patch that loadPatched builds,
 * which must run before onCable is read.
 */
#include "CanvasEditingRig.h"

namespace nodewharf
{
namespace
{
class LongPress : public test::CanvasEditingRig
{
protected:
    void loadPatched()
    {
        Patch patch;
        addModule (patch, kind::filter, 1);
        addModule (patch, kind::filter, 2).x = 800.0f;
        connect (patch, 1, 0, 2, 0);
        load (patch);
        // The midpoint is read from computed cable geometry, so that is updated first. front() is
        // the cable wanted because the patch has just one.
        canvas->updateCableGeometry (false);
        const auto& path = canvas->getCableGeometry().geometries().front().path;
        onCable = canvas->canvasToScreen (path.getPointAlongPath (path.getLength() / 2.0f));
    }

    /** Runs the item called `name` of the menu; false when it has none or the item is disabled. */
    static bool choose (const juce::PopupMenu& menu, const juce::String& name)
    {
        // Without the recursive flag the iterator stays on the top level, so an item inside a
        // sub-menu is not found.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == name && it.getItem().isEnabled)
            {
                it.getItem().action();
                return true;
            }
        return false;
    }

    juce::Point<float> onCable;
    // A lasso from here to (100, 100) takes in filter 1 but not filter 2, which stands at x 800.
    const juce::Point<float> background { 700.0f, 800.0f };
};

TEST_F (LongPress, HoldingTheBackgroundSwitchesToTheSelectionToolAndTheFingerLassos)
{
    loadPatched();
    press (background, left, true, 4);
    // 499 ms is one short of a hold; the extra 1 ms below reaches the threshold of 500 exactly.
    clockMs += 499.0;
    EXPECT_FALSE (canvas->checkLongPress (clockMs));
    EXPECT_EQ (canvas->getWorkspaceTool(), 0);
    clockMs += 1.0;
    EXPECT_FALSE (canvas->checkLongPress (clockMs));
    EXPECT_EQ (canvas->getWorkspaceTool(), 1);
    EXPECT_TRUE (canvas->getInteraction().lassoActive) << "the held press was replayed with the new tool";
    drag ({ 100.0f, 100.0f }, left, true, 4);
    release ({ 100.0f, 100.0f }, left, true, 4);
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 1 }));

    canvas->setWorkspaceTool (2);
    press (background, left, true, 4);
    clockMs += 500.0;
    canvas->checkLongPress (clockMs);
    EXPECT_EQ (canvas->getWorkspaceTool(), 2) << "the zoom tool stays";
    release (background, left, true, 4);
}

TEST_F (LongPress, HoldingACableOffersDisconnectUnlessCablesAreLocked)
{
    loadPatched();
    // The locked pass comes first because it must leave the cable in place; the unlocked pass
    // removes it, and there would be nothing left to hold afterwards.
    for (const auto locked : { true, false })
    {
        canvas->setCablesLocked (locked, false);
        press (onCable, left, true, 1);
        clockMs += 500.0;
        auto menu = canvas->checkLongPress (clockMs);
        ASSERT_TRUE (menu.has_value());
        EXPECT_EQ (choose (menu->second, "Disconnect"), ! locked);
        release (onCable, left, true, 1);
    }
    EXPECT_TRUE (cables().empty());
}

TEST_F (LongPress, HoldingASocketShowsItsDescriptionAboveDisconnect)
{
    loadPatched();
    const SocketRef output { 1, 0, true };
    // With cables locked the hand tool's press on a socket starts nothing; the selection tool's is held.
    for (const auto locked : { true, false })
    {
        SCOPED_TRACE (locked);
        canvas->setCablesLocked (locked, false);
        canvas->setWorkspaceTool (locked ? 1 : 0);
        press (at (output), left, true, 2);
        clockMs += 500.0;
        auto menu = canvas->checkLongPress (clockMs);
        ASSERT_TRUE (menu.has_value());
        juce::PopupMenu::MenuItemIterator it (menu->second);
        ASSERT_TRUE (it.next());
        const auto& header = it.getItem();
        EXPECT_TRUE (header.isSectionHeader);
        // The description has several lines, while a menu header has one, so line breaks appear as
        // " | ".
        EXPECT_EQ (header.text, canvas->socketDescription (output).replace ("\n", " | "));
        EXPECT_TRUE (header.text.endsWith (" | Audio output")) << header.text;
        ASSERT_TRUE (it.next());
        EXPECT_EQ (it.getItem().text, "Disconnect");
        EXPECT_FALSE (it.next());
        EXPECT_EQ (choose (menu->second, "Disconnect"), ! locked);
        release (at (output), left, true, 2);
    }
    EXPECT_TRUE (cables().empty());
}

TEST_F (LongPress, AMenuChosenAfterAReloadDoesNothing)
{
    loadPatched();
    press (onCable, left, true, 1);
    clockMs += 500.0;
    auto menu = canvas->checkLongPress (clockMs);
    ASSERT_TRUE (menu.has_value());
    release (onCable, left, true, 1);
    // Putting the document's own copy back leaves every id as it was, so a menu that checked ids
    // alone would still cut the cable.
    document.replaceState (document.copyState(), false);
    test::pumpMessages();
    choose (menu->second, "Disconnect");
    EXPECT_EQ (cables().size(), 1u);
}

TEST_F (LongPress, HoldingAModuleSelectsItAtTheRelease)
{
    loadPatched();
    canvas->setSelection ({ 2 }, 2);
    press (header (1), left, true, 1);
    clockMs += 500.0;
    EXPECT_FALSE (canvas->checkLongPress (clockMs)) << "no menu until the finger lifts";
    // The hold is already recognised here, yet the old selection stands until the finger lifts.
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 2 }));
    release (header (1), left, true, 1);
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 1 }));
    EXPECT_FALSE (canvas->getInteraction().longPressFired);
}
} // namespace
} // namespace nodewharf
