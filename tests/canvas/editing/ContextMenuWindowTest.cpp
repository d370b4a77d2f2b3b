#include "canvas/ControlGeometry.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"

#include "../../document/PatchTestHelpers.h"

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::xdotool;

namespace
{
/** Right clicks with the real pointer on the window's canvas: an LFO and a filter side by side. */
class ContextMenuWindowTest : public nodewharf::test::WindowFixture
{
protected:
    void openWithModules()
    {
        open();
        Patch patch;
        auto& lfo = addModule (patch, kind::lfo, 1);
        lfo.x = lfo.y = 64.0f;
        auto& filter = addModule (patch, kind::filter, 2);
        filter.x = 560.0f;
        filter.y = 64.0f;
        DocumentState state;
        state.patch = std::move (patch);
        state.panX = state.panY = 0.0f;
        state.zoom = 0.8f;
        processor->getDocument().replaceState (state, true);
        pumpMessages (50);
    }

    PatchCanvas& canvas() { return window().getCanvas(); }

    juce::Point<int> onScreen (juce::Point<float> canvasPoint)
    {
        return canvas().localPointToGlobal (canvas().canvasToScreen (canvasPoint)).roundToInt();
    }

    /** The menu window that opened inside the editor, or null. */
    juce::Component* openMenu() { return findMenu (*canvas().getTopLevelComponent()); }

    static juce::Component* findMenu (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* handler = child->getAccessibilityHandler();
                child->isVisible() && handler != nullptr
                && handler->getRole() == juce::AccessibilityRole::popupMenu)
                return child;
            if (auto* found = findMenu (*child))
                return found;
        }
        return nullptr;
    }

    /** The item of the open menu titled `text`, or null. */
    juce::Component* menuItem (const juce::String& text)
    {
        if (auto* menu = openMenu())
            for (auto* item : menu->getChildren())
                if (auto* handler = item->getAccessibilityHandler();
                    handler != nullptr && handler->getTitle() == text)
                    return item;
        return nullptr;
    }

    void rightClick (juce::Point<int> screen)
    {
        ASSERT_TRUE (moveTo (screen));
        pumpMessages (30);
        ASSERT_TRUE (xdotool ({ "click", "3" }));
        pumpMessages (400);
    }
};
} // namespace

TEST_F (ContextMenuWindowTest, ARightClickShowsTheModuleMenuInsideTheWindowAndItsItemActs)
{
    openWithModules();
    nodewharf::test::OnDesktop shown (*editor);
    rightClick (onScreen ({ 600.0f, 84.0f }));
    ASSERT_NE (openMenu(), nullptr);
    EXPECT_TRUE (window().getScreenBounds().contains (openMenu()->getScreenBounds()));
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "canvas-module-menu").existsAsFile());

    auto* bypass = menuItem ("Bypass");
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getHeight(), 24);
    ASSERT_TRUE (moveTo (bypass->getScreenBounds().getCentre()));
    pumpMessages (100);
    ASSERT_TRUE (xdotool ({ "click", "1" }));
    pumpMessages (200);
    EXPECT_EQ (openMenu(), nullptr);
    EXPECT_TRUE (findModuleById (processor->getDocument().copyState().patch, 2)->bypassed);
    EXPECT_FALSE (findModuleById (processor->getDocument().copyState().patch, 1)->bypassed);
}

TEST_F (ContextMenuWindowTest, ARightClickOnAControlShowsItsParameterMenu)
{
    openWithModules();
    nodewharf::test::OnDesktop shown (*editor);
    const auto& lfo = *findModuleById (canvas().getState().patch, 1);
    const auto local = controlHitBounds (lfo, lfoModule::rate).getCentre() * moduleScaleForKind (lfo.kind);
    rightClick (onScreen ({ lfo.x + local.x, lfo.y + local.y }));
    ASSERT_NE (openMenu(), nullptr);
    EXPECT_NE (menuItem ("Assign to Macro"), nullptr);
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "canvas-parameter-menu").existsAsFile());
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pumpMessages (100);
}
