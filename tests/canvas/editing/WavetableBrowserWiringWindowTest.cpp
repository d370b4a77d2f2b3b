/*
 * Drives the canvas's wavetable browser with real pointer clicks, once through the module menu and
 * a double click, once through the name band and a single click. Both tests show a patch with one
 * oscillator, turn a place on the canvas or in a component into screen pixels, click there and
 * pump messages until the outcome appears. The pick is read back from the processor's document, so
 * the whole way from the click to the stored patch is covered. The window must be open and the
 * editor on the desktop before the first click.
 */
#include "assets/FactoryWavetables.h"
#include "browser/wavetables/WavetableBrowser.h"
#include "catalogue/KindTraits.h"
#include "document/PatchTestHelpers.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"
#include "faces/model/DisplayAreas.h"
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
    // Each call reads the document anew, so a lambda that polls it sees the pick once it is
    // stored. The record comes back by value and doesn't depend on the state it was found in.
    // Module 1 has to be in the patch, so showOscillator() comes first.
    ModuleRecord oscillator() { return *findModuleById (processor->getDocument().copyState().patch, 1); }

    /** A Wavetable Oscillator, id 1, at (64, 64), seen at zoom 0.8. */
    void showOscillator()
    {
        Patch patch;
        auto& module = addModule (patch, kind::wavetableOscillator, 1);
        module.x = module.y = 64.0f;
        showPatch (std::move (patch), 0.8f);
    }

    // Searches depth first below parent, without testing parent itself. A menu is known by its
    // accessibility role and must be visible; a component that has no handler is still searched
    // for menus further down.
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

    // Null means either no open menu or no item with this title, so a test can poll until the item
    // is there.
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
    showOscillator();
    nodewharf::test::OnDesktop shown (*editor);

    // The module's corner is at (64, 64), so this point lies 56 to the right and 10 down in canvas
    // units. At zoom 0.8 those aren't pixels, hence the way through canvasToScreen().
    const auto header =
        canvas().localPointToGlobal (canvas().canvasToScreen ({ 120.0f, 74.0f })).roundToInt();
    ASSERT_TRUE (moveTo (header));
    ASSERT_TRUE (nodewharf::test::click (1, 3));
    ASSERT_TRUE (nodewharf::test::pumpUntil ([this] { return menuItem ("Browse Wavetables...") != nullptr; }))
        << "no module menu";
    nodewharf::test::waitUntilMenuTakesClicks (juce::Time::getMillisecondCounter());
    auto* item = menuItem ("Browse Wavetables...");
    ASSERT_TRUE (moveTo (item->getScreenBounds().getCentre()));
    ASSERT_TRUE (nodewharf::test::click());

    ASSERT_TRUE (nodewharf::test::pumpUntil (
        [this]
        { return canvas().getWavetableBrowser() != nullptr && canvas().getWavetableBrowser()->isShowing(); }))
        << "no wavetable browser";
    auto* browser = canvas().getWavetableBrowser();
    EXPECT_EQ (browser->getModuleId(), 1);
    EXPECT_TRUE (window().getScreenBounds().contains (browser->getScreenBounds()));

    const auto& chosen = kFactoryWavetables[5];
    auto& list = browser->getWavetableList();
    // The row is found by its name, so the list may order its rows differently from
    // kFactoryWavetables. -1 remains when no row has the name, and the assertion then stops the
    // test before a position is asked for.
    int row = -1;
    for (int r = 0; r < browser->getNumRows(); ++r)
        if (browser->getNameForRow (r) == chosen.displayName)
            row = r;
    ASSERT_GE (row, 0);
    // Scrolling moves the rows, so the row's position is read only after the scroll has been
    // handled.
    list.scrollToEnsureRowIsOnscreen (row);
    pumpMessages();
    const auto rowOnScreen = list.localPointToGlobal (list.getRowPosition (row, true).getCentre());
    ASSERT_TRUE (moveTo (rowOnScreen));
    EXPECT_TRUE (nodewharf::test::captureScreen (window().getScreenBounds(), "wavetable-browser-on-canvas")
                     .existsAsFile());
    ASSERT_TRUE (nodewharf::test::click (2));
    EXPECT_TRUE (
        nodewharf::test::pumpUntil ([&] { return oscillator().builtinWavetable == (int32_t) chosen.bank; }))
        << "the double click left table " << oscillator().builtinWavetable;
    // A built-in table is stored as a bank number alone. One undo must then bring back 0, although
    // a double click is made of two clicks.
    EXPECT_EQ (oscillator().wavetable, nullptr);
    processor->getDocument().undo();
    EXPECT_EQ (oscillator().builtinWavetable, 0);
}

// Under a window manager, as a person uses it: a single click picks a table at once, the next one closes.
TEST_F (WavetableBrowserWiringWindowTest, TheFirstClickInAFreshlyOpenedBrowserPicksTheTable)
{
    // Declared first and therefore destroyed last among the locals, so the manager outlasts the
    // time the editor spends on the desktop.
    const nodewharf::test::WindowManager manager;
    ASSERT_TRUE (manager.started);
    open();
    showOscillator();
    nodewharf::test::OnDesktop shown (*editor);

    // The table's name band on the module's face opens the browser.
    const auto band = getWavetableHeaderBounds().getCentre() * moduleScaleForKind (kind::wavetableOscillator);
    // The band's centre, scaled from face units to canvas units, is an offset from the module's
    // corner, so 64 is added on both axes.
    const auto onScreen =
        canvas().localPointToGlobal (canvas().canvasToScreen (juce::Point (64.0f + band.x, 64.0f + band.y)));
    ASSERT_TRUE (nodewharf::test::clickAt (onScreen.roundToInt()));
    // Asserted without polling: the browser has to exist when clickAt() returns, and only its
    // appearance on the screen is waited for.
    auto* browser = canvas().getWavetableBrowser();
    ASSERT_NE (browser, nullptr);
    ASSERT_TRUE (nodewharf::test::pumpUntil ([browser] { return browser->isShowing(); }));
    auto& list = browser->getWavetableList();
    ASSERT_TRUE (nodewharf::test::placedAsDrawn (list));

    const auto& chosen = kFactoryWavetables[3];
    int row = -1;
    for (int r = 0; r < browser->getNumRows(); ++r)
        if (browser->getNameForRow (r) == chosen.displayName)
            row = r;
    // This row isn't scrolled to, so it must be in view as soon as the browser opens.
    ASSERT_GE (row, 0);
    const auto rowOnScreen = list.localPointToGlobal (list.getRowPosition (row, true).getCentre());
    ASSERT_TRUE (nodewharf::test::clickAt (rowOnScreen));
    EXPECT_TRUE (
        nodewharf::test::pumpUntil ([&] { return oscillator().builtinWavetable == (int32_t) chosen.bank; }))
        << "the first click picks the table, not " << oscillator().builtinWavetable;

    auto* close = findById (*browser, "wavetableBrowserClose");
    ASSERT_NE (close, nullptr);
    ASSERT_TRUE (nodewharf::test::clickAt (close->getScreenBounds().getCentre()));
    // The same pointer is asked again after the click, so closing has to hide the browser and not
    // delete it.
    EXPECT_TRUE (nodewharf::test::pumpUntil ([browser] { return ! browser->isVisible(); }));
}
