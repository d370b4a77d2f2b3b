/*
 * Right clicks, presses and drags on the window's canvas with the desktop's pointer, and checks
 * which menu or picker opens and what its choice does to the document. A test loads a patch, waits
 * until the canvas shows it, and turns canvas points into screen points for xdotool. Menus are
 * found through their accessibility role and title. menuOpens() notes when it saw the menu, and
 * clickMenuItem() counts its wait from there, so the first has to run before the second. Outcomes
 * are read from the document, positions from the canvas.
 */
#include "browser/ModuleBrowser.h"
#include "canvas/CableGeometry.h"
#include "canvas/ControlGeometry.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"
#include "standalone/StandaloneWindowRig.h"

#include "../CanvasTestPatches.h"

#include <optional>

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::xdotool;

namespace
{
/** Right clicks with the real pointer on the window's canvas: an LFO and a filter side by side. */
class ContextMenuWindowTest : public nodewharf::test::WindowFixture
{
protected:
    // Leaves the LFO as module 1 and the filter as module 2. The editor is not yet on the desktop
    // afterwards, so a test has to put it there before it uses the pointer.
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
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [this]
            {
                // The view has to match as well as the patch, because screen points computed under
                // another pan or zoom would miss the modules.
                return canvas().getView() == ViewTransform { 0.0f, 0.0f, 0.8f }
                       && canvas().getState().patch.modules.size() == 2;
            }))
            << "the canvas never showed the two modules";
    }

    /** Two VCAs with a cable between them, and an LFO laid under the cable so that it runs across the middle
        of the LFO's rate knob. */
    void openWithCableOverKnob()
    {
        // Loads the patch twice. The cable's course is known once the canvas has laid it out, so
        // the first load serves to measure it and the second puts the LFO where it belongs.
        open();
        DocumentState state;
        state.patch = nodewharf::test::makeCableToCrossPatch (kind::lfo, 1200.0f);
        state.panX = state.panY = 0.0f;
        state.zoom = 0.6f;
        auto& document = processor->getDocument();
        document.replaceState (state, true);
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&]
            {
                const auto& shownPatch = canvas().getState().patch;
                return canvas().getView() == ViewTransform { 0.0f, 0.0f, 0.6f }
                       && shownPatch.modules.size() == state.patch.modules.size()
                       && shownPatch.cables.size() == 1;
            }))
            << "the canvas never showed the patch";
        auto moved = document.copyState();
        // Moves the LFO so that its rate knob's centre falls on the point halfway along the cable.
        nodewharf::test::placeUnder (moved.patch, lfoId, knobCentre(), cablePoint (0.5f));
        document.replaceState (moved, true);
        const auto& placed = *findModuleById (moved.patch, lfoId);
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&]
            {
                // Waits for the new position and not for the module alone, which the canvas
                // already had from the first load.
                const auto* shownLfo = findModuleById (canvas().getState().patch, lfoId);
                return shownLfo != nullptr && shownLfo->x == placed.x && shownLfo->y == placed.y;
            }))
            << "the canvas never showed the LFO under the cable";
    }

    juce::Point<float> cablePoint (float fraction)
    {
        // Brings the geometry up to date first, so that the path matches the patch now shown. The
        // patch must have a cable, as the first geometry is read without a check.
        canvas().updateCableGeometry (true);
        const auto& path = canvas().getCableGeometry().geometries().front().path;
        // The fraction runs from 0 at the path's start to 1 at its end: on a path 500 units long,
        // 0.2 gives the point 100 units along. The result is in canvas units.
        return path.getPointAlongPath (path.getLength() * fraction);
    }

    // The centre in the module's own coordinates, before its kind's scale and its position are
    // applied.
    juce::Point<float> knobCentre()
    {
        ModuleRecord lfo;
        lfo.kind = kind::lfo;
        // The shown LFO is used where there is one, and a default record of the kind otherwise.
        if (const auto* placed = findModuleById (canvas().getState().patch, lfoId))
            lfo = *placed;
        return controlHitBounds (lfo, lfoModule::rate).getCentre();
    }

    // Needs the LFO in the canvas's patch, as the lookup is not checked.
    juce::Point<int> knobOnScreen()
    {
        const auto& lfo = *findModuleById (canvas().getState().patch, lfoId);
        // The scale applies to the offset inside the module, not to the module's position. With a
        // scale of 0.5, say, a knob centre of (40, 60) in a module at (100, 50) lies at (120, 80).
        return onScreen (juce::Point (lfo.x, lfo.y) + knobCentre() * moduleScaleForKind (kind::lfo));
    }

    // Read from the document and not from the canvas, so a test sees what was really changed.
    std::vector<CableRecord> cables() { return processor->getDocument().copyState().patch.cables; }
    float rate()
    {
        return findModuleById (processor->getDocument().copyState().patch, lfoId)->values[lfoModule::rate];
    }

    // The LFO's id in the patch with the cable. In the patch of two modules the LFO has id 1, so
    // the helpers that use this constant don't fit there.
    static constexpr int32_t lfoId = 3;

    PatchCanvas& canvas() { return window().getCanvas(); }

    // Goes from canvas units through the canvas component's pixels to desktop pixels, rounded
    // because the pointer moves in whole ones.
    juce::Point<int> onScreen (juce::Point<float> canvasPoint)
    {
        return canvas().localPointToGlobal (canvas().canvasToScreen (canvasPoint)).roundToInt();
    }

    /** The menu window that opened inside the editor, or null. */
    juce::Component* openMenu() { return findMenu (*canvas().getTopLevelComponent()); }

    // Searches depth first and returns the first match. The parent itself is not tested, and a
    // hidden child is no match though its own children are still searched.
    static juce::Component* findMenu (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            // A component may have no accessibility handler, so the pointer is tested before its
            // role is read.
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
        // Looks at the menu's direct children, and the title has to match in full.
        if (auto* menu = openMenu())
            for (auto* item : menu->getChildren())
                if (auto* handler = item->getAccessibilityHandler();
                    handler != nullptr && handler->getTitle() == text)
                    return item;
        return nullptr;
    }

    /** Opens the LFO and the filter under a window manager, whose framing menus and the picker need. */
    void openWithModulesUnderWindowManager()
    {
        // The window manager has to run before the editor goes onto the desktop, or the window
        // would appear without its framing.
        manager.emplace();
        ASSERT_TRUE (manager->started) << "openbox is missing: scripts/install-deps.sh installs it";
        openWithModules();
        // Comes last, when the canvas already shows the modules.
        shown.emplace (*editor);
    }

    /** Chooses the chorus in the open picker and expects it added at `local` (canvas pixels) on the grid: no
        module lies there, though it hangs out below the view. */
    void expectChorusAddedAt (juce::Point<int> local)
    {
        // Worked out before the choice, under the same view in which the click was made.
        const auto expected = snapToGrid16 (canvas().screenToCanvas (local.toFloat()));
        ASSERT_TRUE (chooseInPicker ("chorus"));
        const auto state = processor->getDocument().copyState();
        // The two loaded modules and the new one, which is appended and so stands at the back.
        ASSERT_EQ (state.patch.modules.size(), 3u);
        const auto& added = state.patch.modules.back();
        EXPECT_EQ (added.kind, kind::chorus);
        EXPECT_EQ (juce::Point (added.x, added.y), expected);
    }

    // The order matters: the desktop window refers to the editor, so it goes before the fixture's
    // own teardown, and the window manager outlasts both. For tests that filled neither optional
    // the resets do nothing.
    void TearDown() override
    {
        shown.reset();
        WindowFixture::TearDown();
        manager.reset();
    }

    // Filled by openWithModulesUnderWindowManager() and empty in tests that put the editor on the
    // desktop themselves.
    std::optional<nodewharf::test::WindowManager> manager;
    std::optional<nodewharf::test::OnDesktop> shown;

    /** The module picker open over the window, or null. */
    juce::Component* openPicker() { return findById (window(), "modulePickerPopup"); }

    /** Chooses `id` in the open picker by its search; false without a picker. */
    bool chooseInPicker (const juce::String& id)
    {
        ModuleBrowser* browser = nullptr;
        // Looks the picker up again on each round, since it may open late and its browser has to
        // be found inside it.
        nodewharf::test::pumpUntil (
            [&]
            {
                auto* picker = openPicker();
                browser = picker != nullptr
                              ? dynamic_cast<ModuleBrowser*> (findById (*picker, "moduleBrowser"))
                              : nullptr;
                return browser != nullptr;
            });
        if (browser == nullptr)
            return false;
        // The argument true makes the editor announce the change, which starts the search as
        // typing would.
        browser->getSearchEditor().setText (id, true);
        // The search lists its results on a message of the editor's.
        if (! nodewharf::test::pumpUntil ([&] { return browser->getHighlightedModuleId() == id; }))
            return false;
        // Counted before Return, so that the wait below sees the list grow whatever its size was.
        const auto modulesBefore = processor->getDocument().copyState().patch.modules.size();
        // Handed straight to the browser as a key from its search field, so the choice doesn't
        // depend on which window has the keyboard focus.
        const auto chosen =
            browser->keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &browser->getSearchEditor());
        // If the browser doesn't take the key, the wait is skipped and the result is false.
        return chosen
               && nodewharf::test::pumpUntil (
                   [&] { return processor->getDocument().copyState().patch.modules.size() > modulesBefore; });
    }

    /** A point of the empty background, in canvas component pixels. */
    juce::Point<int> emptyBackground()
    {
        // Halfway across and 150 pixels above the bottom edge: a canvas of 1000 by 800 gives (500,
        // 650). The expectation below catches a layout in which something lies there.
        const juce::Point<int> local (canvas().getWidth() / 2, canvas().getHeight() - 150);
        EXPECT_TRUE (canvas().isEmptyBackgroundAt (local.toFloat()));
        return local;
    }

    void rightClick (juce::Point<int> screen)
    {
        ASSERT_TRUE (moveTo (screen));
        // One click of button 3, the right button under X11.
        ASSERT_TRUE (nodewharf::test::click (1, 3));
    }

    /** Whether a menu opens (at once or a while after the right click); on failure, that none did. */
    ::testing::AssertionResult menuOpens()
    {
        if (nodewharf::test::pumpUntil ([this] { return openMenu() != nullptr; }))
        {
            // The starting point for the wait in clickMenuItem(). It is the time at which the menu
            // was noticed, which can be a little after it opened.
            menuSeenAt = juce::Time::getMillisecondCounter();
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no menu opened";
    }

    /** Clicks `item` of the open menu where the server shows it, once the menu takes clicks. */
    ::testing::AssertionResult clickMenuItem (juce::Component& item)
    {
        // First makes sure that the item is on screen where JUCE believes it is, since the pointer
        // goes by JUCE's bounds.
        if (auto placed = nodewharf::test::placedAsDrawn (item); ! placed)
            return placed;
        if (auto moved = moveTo (item.getScreenBounds().getCentre()); ! moved)
            return moved;
        // Waits after the move, with the pointer already on the item, so that the click can follow
        // at once.
        nodewharf::test::waitUntilMenuTakesClicks (menuSeenAt);
        return nodewharf::test::click();
    }

    // Zero until menuOpens() has seen a menu.
    juce::uint32 menuSeenAt = 0;
};
} // namespace

TEST_F (ContextMenuWindowTest, ARightClickShowsTheModuleMenuInsideTheWindowAndItsItemActs)
{
    openWithModules();
    nodewharf::test::OnDesktop onDesktop (*editor);
    // The filter's corner is at (560, 64), so this point lies 40 units in and 20 down, on module
    // 2.
    rightClick (onScreen ({ 600.0f, 84.0f }));
    ASSERT_TRUE (menuOpens());
    EXPECT_TRUE (window().getScreenBounds().contains (openMenu()->getScreenBounds()));
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "canvas-module-menu").existsAsFile());

    auto* bypass = menuItem ("Bypass");
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getHeight(), 24);
    ASSERT_TRUE (clickMenuItem (*bypass));
    EXPECT_TRUE (nodewharf::test::pumpUntil ([this] { return openMenu() == nullptr; })) << "the menu stayed";
    // The module under the pointer changes and the other stays as it was, so the menu acted on the
    // one that was clicked.
    EXPECT_TRUE (findModuleById (processor->getDocument().copyState().patch, 2)->bypassed);
    EXPECT_FALSE (findModuleById (processor->getDocument().copyState().patch, 1)->bypassed);
}

TEST_F (ContextMenuWindowTest, ARightClickOnAControlShowsItsParameterMenu)
{
    openWithModules();
    nodewharf::test::OnDesktop onDesktop (*editor);
    const auto& lfo = *findModuleById (canvas().getState().patch, 1);
    // Hit bounds are in the module's unscaled coordinates, so the offset is scaled before the
    // module's position is added in the next line.
    const auto local = controlHitBounds (lfo, lfoModule::rate).getCentre() * moduleScaleForKind (lfo.kind);
    rightClick (onScreen ({ lfo.x + local.x, lfo.y + local.y }));
    ASSERT_TRUE (menuOpens());
    EXPECT_NE (menuItem ("Assign to Macro"), nullptr);
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "canvas-parameter-menu").existsAsFile());
    // Returns true if there was a menu to dismiss. The menu has to be gone before the test ends
    // and takes the editor off the desktop.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_TRUE (pumpUntil ([this] { return openMenu() == nullptr; })) << "the menu stayed";
}

// Knob and cable share a point here, so the test shows which of them gets the press. The last part
// presses the cable where no module lies, to show that it still reacts there.
TEST_F (ContextMenuWindowTest, AKnobUnderACableTakesTheRightClickAndTheDragAndTheBareCableItsPress)
{
    // Declared before the desktop window, so that it is destroyed after it.
    nodewharf::test::WindowManager windowManager;
    ASSERT_TRUE (windowManager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    openWithCableOverKnob();
    nodewharf::test::OnDesktop onDesktop (*editor);
    ASSERT_EQ (cables().size(), 1u);

    rightClick (knobOnScreen());
    ASSERT_TRUE (menuOpens());
    // This item belongs to a parameter's menu, so finding it shows that the knob took the click
    // and not the cable above it.
    EXPECT_NE (menuItem ("Assign to Macro"), nullptr) << "the knob's own menu";
    EXPECT_TRUE (nodewharf::test::captureScreen (window().getScreenBounds(), "canvas-knob-under-cable-menu")
                     .existsAsFile());
    EXPECT_EQ (cables().size(), 1u) << "the cable stays";
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    ASSERT_TRUE (pumpUntil ([this] { return openMenu() == nullptr; })) << "the menu stayed";

    const auto before = rate();
    // The pointer rests where the right click left it: the drag starts a little below, still on the knob.
    const auto knob = knobOnScreen() + juce::Point (0, 3);
    ASSERT_TRUE (moveTo (knob));
    // A light handle to JUCE's main mouse, so later calls report its current state and not that of
    // this moment.
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
    ASSERT_TRUE (pumpUntil ([&] { return mouse.isDragging(); })) << "JUCE saw no press";
    for (int step = 1; step <= 6; ++step)
    {
        // Six moves of 8 pixels each take the pointer 48 pixels up from the press.
        ASSERT_TRUE (moveTo (knob - juce::Point (0, 8 * step)));
    }
    ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
    // The rate is read after JUCE has seen the release, when the gesture is complete.
    ASSERT_TRUE (pumpUntil ([&] { return ! mouse.isDragging(); })) << "JUCE saw no release";
    EXPECT_GT (rate(), before) << "a drag up turns the knob";
    // No cable is selected: the press on the knob did not reach the cable as well.
    EXPECT_EQ (canvas().getSelectedCable(), -1);

    // A fifth of the way along keeps clear of the LFO, which sits at the middle. The next line
    // confirms it, as 0 stands for no module at the point.
    const auto bare = onScreen (cablePoint (0.2f));
    ASSERT_EQ (canvas().moduleIdAt (canvas().getLocalPoint (nullptr, bare).toFloat()), 0);
    ASSERT_TRUE (moveTo (bare));
    ASSERT_TRUE (nodewharf::test::click());
    // The patch has a single cable, so its index is 0.
    EXPECT_TRUE (pumpUntil ([this] { return canvas().getSelectedCable() == 0; }))
        << "a press on the bare cable selects it, selected: " << canvas().getSelectedCable();
    EXPECT_EQ (cables().size(), 1u);
}

TEST_F (ContextMenuWindowTest, ARightClickOnTheEmptyCanvasOpensTheModulePickerThere)
{
    openWithModulesUnderWindowManager();
    // Kept in canvas pixels, since the click needs it on screen and the last check needs it on the
    // canvas.
    const auto local = emptyBackground();
    rightClick (canvas().localPointToGlobal (local));
    ASSERT_TRUE (pumpUntil ([this] { return openPicker() != nullptr; })) << "no picker opened";
    EXPECT_EQ (openMenu(), nullptr) << "no menu with fewer than two modules selected";
    // The click may lie up to 40 pixels outside the picker and still count as its place.
    EXPECT_TRUE (openPicker()->getScreenBounds().expanded (40).contains (canvas().localPointToGlobal (local)))
        << "opened at the click";
    EXPECT_TRUE (nodewharf::test::captureScreen (window().getScreenBounds(), "canvas-right-click-picker")
                     .existsAsFile());
    expectChorusAddedAt (local);
}

TEST_F (ContextMenuWindowTest, ARightClickOnTheEmptyCanvasOffersTwoSelectedModulesTheirMenu)
{
    openWithModulesUnderWindowManager();
    // Selecting both modules is what makes the same right click open a menu here and not the
    // picker at once.
    canvas().setSelection ({ 1, 2 }, 1);
    const auto local = emptyBackground();
    rightClick (canvas().localPointToGlobal (local));
    ASSERT_TRUE (menuOpens());
    EXPECT_EQ (openPicker(), nullptr);
    auto* rearrange = menuItem ("Rearrange Selection");
    auto* add = menuItem ("Add Module...");
    ASSERT_NE (rearrange, nullptr);
    ASSERT_NE (add, nullptr);
    EXPECT_LT (rearrange->getScreenBounds().getY(), add->getScreenBounds().getY());
    EXPECT_EQ (add->getHeight(), 24);
    EXPECT_TRUE (window().getScreenBounds().contains (openMenu()->getScreenBounds()));
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "canvas-selection-menu").existsAsFile());

    // "Add Module..." opens the picker at the press point.
    ASSERT_TRUE (clickMenuItem (*add));
    EXPECT_TRUE (pumpUntil ([this] { return openMenu() == nullptr; })) << "the menu stayed";
    // Still the point of the right click, although the latest click was on the menu item somewhere
    // else.
    expectChorusAddedAt (local);
}

TEST_F (ContextMenuWindowTest, ALongPressOnASocketShowsItsDescriptionAboveDisconnect)
{
    openWithModulesUnderWindowManager();
    auto& document = processor->getDocument();
    // Starts from a copy of the current state, so the modules and the view stay as they are and
    // the cable is the one change.
    auto wired = document.copyState();
    connect (wired.patch, 1, 0, 2, multimodeFilterModule::left);
    document.replaceState (wired, true);
    ASSERT_TRUE (pumpUntil ([this] { return canvas().getState().patch.cables.size() == 1; }))
        << "the canvas never showed the cable";

    // X11 gives JUCE no touch: the finger's press and release go in through the canvas's event seam, and the
    // canvas's own timer turns the held press into the menu.
    const SocketRef output { 1, 0, true };
    CanvasPointerEvent finger;
    // Computed once the canvas shows the cable, from the patch it then holds.
    finger.position = canvas().canvasToScreen (socketCanvasPosition (canvas().getState().patch, output));
    finger.mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    finger.isTouch = true;
    finger.sourceIndex = 1;
    finger.timeMs = juce::Time::getMillisecondCounterHiRes();
    canvas().handleMouseDown (finger);
    // The finger is still down. Waiting for the menu runs the message loop, which lets the
    // canvas's timer fire.
    ASSERT_TRUE (menuOpens());
    const auto description = canvas().socketDescription (output);
    ASSERT_TRUE (description.contains ("\n"));
    // The menu shows the description's lines in one row: "A\nB" becomes "A | B". The assertion
    // above makes sure that there is a line break to replace.
    auto* header = menuItem (description.replace ("\n", " | "));
    auto* disconnect = menuItem ("Disconnect");
    ASSERT_NE (header, nullptr);
    ASSERT_NE (disconnect, nullptr);
    EXPECT_LT (header->getScreenBounds().getY(), disconnect->getScreenBounds().getY());
    EXPECT_TRUE (nodewharf::test::captureScreen (window().getScreenBounds(), "canvas-socket-long-press-menu")
                     .existsAsFile());
    // Lifted at the point of the press, so the finger has not moved. The menu has to survive this,
    // as its item is clicked next.
    canvas().handleMouseUp (finger);

    ASSERT_TRUE (clickMenuItem (*disconnect));
    EXPECT_TRUE (pumpUntil ([this] { return cables().empty(); })) << "the cable stays";
}
