#include "assets/FactoryWavetables.h"
#include "browser/wavetables/WavetableBrowser.h"
#include "document/PatchTestHelpers.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"
#include "standalone/StandaloneWindowRig.h"

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::xdotool;

namespace
{
/** The real pointer opens the wavetable browser from a Wavetable Oscillator's menu and picks a table. */
class WavetableBrowserWiringWindowTest : public nodewharf::test::WindowFixture
{
protected:
    PatchCanvas& canvas() { return window().getCanvas(); }
    ModuleRecord oscillator() { return *findModuleById (processor->getDocument().copyState().patch, 1); }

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

    juce::Component* menuItem (const juce::String& text)
    {
        if (auto* menu = findMenu (*canvas().getTopLevelComponent()))
            for (auto* item : menu->getChildren())
                if (auto* handler = item->getAccessibilityHandler();
                    handler != nullptr && handler->getTitle() == text)
                    return item;
        return nullptr;
    }
};
} // namespace

TEST_F (WavetableBrowserWiringWindowTest, TheModuleMenuOpensTheBrowserAndADoubleClickedTableGoesOnTheModule)
{
    open();
    Patch patch;
    auto& module = addModule (patch, kind::wavetableOscillator, 1);
    module.x = module.y = 64.0f;
    DocumentState state;
    state.patch = std::move (patch);
    state.panX = state.panY = 0.0f;
    state.zoom = 0.8f;
    processor->getDocument().replaceState (state, true);
    pumpMessages (50);
    nodewharf::test::OnDesktop shown (*editor);

    const auto header =
        canvas().localPointToGlobal (canvas().canvasToScreen ({ 120.0f, 74.0f })).roundToInt();
    ASSERT_TRUE (moveTo (header));
    pumpMessages (30);
    ASSERT_TRUE (xdotool ({ "click", "3" }));
    pumpMessages (400);
    auto* item = menuItem ("Browse Wavetables...");
    ASSERT_NE (item, nullptr);
    ASSERT_TRUE (moveTo (item->getScreenBounds().getCentre()));
    pumpMessages (100);
    ASSERT_TRUE (xdotool ({ "click", "1" }));
    pumpMessages (400);

    auto* browser = canvas().getWavetableBrowser();
    ASSERT_NE (browser, nullptr);
    ASSERT_TRUE (browser->isShowing());
    EXPECT_EQ (browser->getModuleId(), 1);
    EXPECT_TRUE (window().getScreenBounds().contains (browser->getScreenBounds()));

    const auto& chosen = kFactoryWavetables[5];
    auto& list = browser->getWavetableList();
    int row = -1;
    for (int r = 0; r < browser->getNumRows(); ++r)
        if (browser->getNameForRow (r) == chosen.displayName)
            row = r;
    ASSERT_GE (row, 0);
    list.scrollToEnsureRowIsOnscreen (row);
    pumpMessages (100);
    const auto rowOnScreen = list.localPointToGlobal (list.getRowPosition (row, true).getCentre());
    ASSERT_TRUE (moveTo (rowOnScreen));
    pumpMessages (50);
    EXPECT_TRUE (nodewharf::test::captureScreen (window().getScreenBounds(), "wavetable-browser-on-canvas")
                     .existsAsFile());
    ASSERT_TRUE (xdotool ({ "click", "--repeat", "2", "--delay", "80", "1" }));
    pumpMessages (400);

    EXPECT_EQ (oscillator().builtinWavetable, (int32_t) chosen.bank);
    EXPECT_EQ (oscillator().wavetable, nullptr);
    processor->getDocument().undo();
    EXPECT_EQ (oscillator().builtinWavetable, 0);
}
