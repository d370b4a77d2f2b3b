/*
 * Drives the wavetable browser from the canvas side: the browser is opened through a module's
 * menu, then its callbacks are invoked directly in place of clicks and drags. Results are read
 * back from the document, as module values, the state revision and the undo history. The browser
 * object belongs to the canvas, and the tests hold a plain pointer to it.
 */
#include "CanvasEditingRig.h"

#include "browser/wavetables/WavetableBrowser.h"
#include "document/PatchTestHelpers.h"

using namespace nodewharf;

namespace
{
constexpr int32_t oscillatorId = 1, filterId = 2, otherId = 3;

/** A Wavetable Oscillator and a Wavetable Filter whose browser the module menu opens. */
class WavetableBrowserWiring : public test::CanvasEditingRig
{
protected:
    void SetUp() override
    {
        Patch patch;
        addModule (patch, kind::wavetableOscillator, oscillatorId).x = 40.0f;
        addModule (patch, kind::wavetableFilter, filterId).x = 400.0f;
        addModule (patch, kind::filter, otherId).x = 800.0f;
        load (patch);
    }

    /** Runs "Browse Wavetables..." of the module's menu; the browser the canvas then holds. */
    ui::WavetableBrowser* browseFrom (int32_t id)
    {
        // The `true` makes the iterator enter submenus as well. If no item matches, nothing runs
        // and the browser the canvas already held comes back, possibly null, so callers check the
        // pointer.
        const auto menu = canvas->showModuleMenu (id);
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == "Browse Wavetables..." && it.getItem().action != nullptr)
                it.getItem().action();
        test::pumpMessages();
        return canvas->getWavetableBrowser();
    }
};

TEST_F (WavetableBrowserWiring, BrowseWavetablesOpensTheBrowserForThatModule)
{
    // The second pass asks for the filter while the oscillator's browser is still open, so it also
    // covers switching modules. The pointer is fetched again each time.
    for (const auto id : { oscillatorId, filterId })
    {
        auto* browser = browseFrom (id);
        ASSERT_NE (browser, nullptr);
        EXPECT_TRUE (browser->isVisible());
        EXPECT_EQ (browser->getModuleId(), id);
        EXPECT_EQ (browser->getInstanceToken(), module (id).instanceToken);
        EXPECT_EQ (browser->getParentComponent(), canvas.get()) << "the canvas has no parent here";
    }
    canvas->openWavetableBrowser (otherId);
    EXPECT_EQ (canvas->getWavetableBrowser()->getModuleId(), filterId) << "not a wavetable module";
}

TEST_F (WavetableBrowserWiring, AFactoryTableChosenIsOneUndoStep)
{
    auto* browser = browseFrom (oscillatorId);
    ASSERT_NE (browser, nullptr);
    const auto filterTable = module (filterId).builtinWavetable;
    browser->onFactoryWavetableSelected (static_cast<WavetableBank> (5));
    EXPECT_EQ (module (oscillatorId).builtinWavetable, 5);
    EXPECT_EQ (module (filterId).builtinWavetable, filterTable);

    // An equal revision shows that choosing table 5 twice records no second edit.
    const auto revision = document.getStateRevision();
    browser->onFactoryWavetableSelected (static_cast<WavetableBank> (5));
    EXPECT_EQ (document.getStateRevision(), revision) << "the table it has already";

    document.undo();
    EXPECT_EQ (module (oscillatorId).builtinWavetable, 0);
    EXPECT_FALSE (document.canUndo()) << "the choice was a single step";
}

TEST_F (WavetableBrowserWiring, APositionDragIsOneUndoStep)
{
    auto* browser = browseFrom (oscillatorId);
    ASSERT_NE (browser, nullptr);
    const auto start = module (oscillatorId).values[0];
    // The two gesture calls bracket the drag. If 0.2, 0.6 and 0.9 were separate steps, the one
    // undo below would land on 0.6 instead of `start`.
    browser->onPositionGesture (true);
    for (const auto value : { 0.2f, 0.6f, 0.9f })
        browser->onPositionChanged (value);
    browser->onPositionGesture (false);
    EXPECT_FLOAT_EQ (module (oscillatorId).values[0], 0.9f);

    document.undo();
    EXPECT_FLOAT_EQ (module (oscillatorId).values[0], start);
}

TEST_F (WavetableBrowserWiring, TheBrowserClosesWhenItsModuleIsRemoved)
{
    auto* browser = browseFrom (oscillatorId);
    ASSERT_NE (browser, nullptr);
    document.removeModules ({ filterId }, false);
    test::pumpMessages();
    EXPECT_TRUE (browser->isVisible()) << "another module went";

    document.removeModules ({ oscillatorId }, false);
    test::pumpMessages();
    EXPECT_FALSE (browser->isVisible());

    // The pointer is still used after the browser closed, so closing has to hide the component and
    // not delete it here.
    const auto revision = document.getStateRevision();
    browser->onFactoryWavetableSelected (static_cast<WavetableBank> (3));
    EXPECT_EQ (document.getStateRevision(), revision) << "a late choice changes nothing";
}
} // namespace
