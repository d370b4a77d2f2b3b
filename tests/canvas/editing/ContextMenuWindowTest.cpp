#include "canvas/CableGeometry.h"
#include "canvas/ControlGeometry.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"
#include "standalone/StandaloneWindowRig.h"

#include "../CanvasTestPatches.h"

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

    /** Two VCAs with a cable between them, and an LFO laid under the cable so that it runs across the middle
        of the LFO's rate knob. */
    void openWithCableOverKnob()
    {
        open();
        DocumentState state;
        state.patch = nodewharf::test::makeCableToCrossPatch (kind::lfo, 1200.0f);
        state.panX = state.panY = 0.0f;
        state.zoom = 0.6f;
        auto& document = processor->getDocument();
        document.replaceState (state, true);
        pumpMessages (50);
        auto moved = document.copyState();
        nodewharf::test::placeUnder (moved.patch, lfoId, knobCentre(), cablePoint (0.5f));
        document.replaceState (moved, true);
        pumpMessages (50);
    }

    juce::Point<float> cablePoint (float fraction)
    {
        canvas().updateCableGeometry (true);
        const auto& path = canvas().getCableGeometry().geometries().front().path;
        return path.getPointAlongPath (path.getLength() * fraction);
    }

    juce::Point<float> knobCentre()
    {
        ModuleRecord lfo;
        lfo.kind = kind::lfo;
        if (const auto* placed = findModuleById (canvas().getState().patch, lfoId))
            lfo = *placed;
        return controlHitBounds (lfo, lfoModule::rate).getCentre();
    }

    juce::Point<int> knobOnScreen()
    {
        const auto& lfo = *findModuleById (canvas().getState().patch, lfoId);
        return onScreen (juce::Point (lfo.x, lfo.y) + knobCentre() * moduleScaleForKind (kind::lfo));
    }

    std::vector<CableRecord> cables() { return processor->getDocument().copyState().patch.cables; }
    float rate()
    {
        return findModuleById (processor->getDocument().copyState().patch, lfoId)->values[lfoModule::rate];
    }

    static constexpr int32_t lfoId = 3;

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

TEST_F (ContextMenuWindowTest, AKnobUnderACableTakesTheRightClickAndTheDragAndTheBareCableItsPress)
{
    nodewharf::test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    pumpMessages (500);
    openWithCableOverKnob();
    nodewharf::test::OnDesktop shown (*editor);
    ASSERT_EQ (cables().size(), 1u);

    rightClick (knobOnScreen());
    ASSERT_NE (openMenu(), nullptr);
    EXPECT_NE (menuItem ("Assign to Macro"), nullptr) << "the knob's own menu";
    EXPECT_TRUE (nodewharf::test::captureScreen (window().getScreenBounds(), "canvas-knob-under-cable-menu")
                     .existsAsFile());
    EXPECT_EQ (cables().size(), 1u) << "the cable stays";
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pumpMessages (200);

    const auto before = rate();
    // The pointer rests where the right click left it: the drag starts a little below, still on the knob.
    const auto knob = knobOnScreen() + juce::Point (0, 3);
    ASSERT_TRUE (moveTo (knob));
    pumpMessages (30);
    ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
    pumpMessages (30);
    for (int step = 1; step <= 6; ++step)
    {
        ASSERT_TRUE (moveTo (knob - juce::Point (0, 8 * step)));
        pumpMessages (30);
    }
    ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
    pumpMessages (100);
    EXPECT_GT (rate(), before) << "a drag up turns the knob";
    EXPECT_EQ (canvas().getSelectedCable(), -1);

    const auto bare = onScreen (cablePoint (0.2f));
    ASSERT_EQ (canvas().moduleIdAt (canvas().getLocalPoint (nullptr, bare).toFloat()), 0);
    ASSERT_TRUE (moveTo (bare));
    pumpMessages (30);
    ASSERT_TRUE (xdotool ({ "click", "1" }));
    pumpMessages (200);
    EXPECT_EQ (canvas().getSelectedCable(), 0) << "a press on the bare cable selects it";
    EXPECT_EQ (cables().size(), 1u);
}
