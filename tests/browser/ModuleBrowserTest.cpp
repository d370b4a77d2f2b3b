/*
 * Drives the module browser in its two modes without a real window or message loop: a tall side
 * window with sections and tiles, and a picker that shows cards for a typed search. The tests feed
 * mouse events, key presses and search text straight to the components, then read back positions,
 * visibility and the highlighted module. Both browsers report added modules into one shared list,
 * so a test that uses both has to clear it in between.
 */
#include "browser/ModuleBrowser.h"
#include "browser/model/ModuleTexts.h"
#include "catalogue/ModuleCatalogue.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nodewharf;
using nodewharf::test::mouseEventFor;

namespace
{
/** Types `text` into the browser's search field and runs the refresh its change message would. */
void type (nodewharf::ModuleBrowser& browser, const juce::String& text)
{
    // The false argument stops setText from sending its change message, so the refresh has to be
    // called by hand on the next line.
    browser.getSearchEditor().setText (text, false);
    browser.refresh (true);
}

// Holds one browser of each mode at a fixed size, because the expected positions, column count and
// heights depend on the width and height given here.
struct BrowserFixture : ::testing::Test
{
    BrowserFixture()
    {
        window.setSize (280, 700);
        picker.setSize (600, 520);
        window.onAddModule = [this] (Kind kind) { added.push_back (kind); };
        picker.onAddModule = [this] (Kind kind) { added.push_back (kind); };
    }

    // Returns the tile's position in the window browser, or -1 when the module has no tile, which
    // is the result expected for hidden types.
    int indexOf (const juce::String& id) const
    {
        const auto& tiles = window.getTiles();
        for (int i = 0; i < tiles.size(); ++i)
            if (tiles[i]->getDescriptor().id == id)
                return i;
        return -1;
    }

    // Passes the key as if it came from the search field and returns whether the browser consumed
    // it.
    bool press (ModuleBrowser& browser, int keyCode)
    {
        return browser.keyPressed (juce::KeyPress (keyCode), &browser.getSearchEditor());
    }

    ModuleBrowser window { ModuleBrowser::windowMode };
    ModuleBrowser picker { ModuleBrowser::pickerMode };
    std::vector<Kind> added;
};
} // namespace

TEST_F (BrowserFixture, TilesListEveryTypeButTheHiddenOnesWithTheEnvelopesAndOutputsPaired)
{
    // The 5 are the ids in the loop below; hiding or revealing a type means changing both the
    // number and that list.
    EXPECT_EQ (window.getTiles().size(), (int) getModuleCatalogue().size() - 5);
    for (const auto* hidden : { "pads", "stereo-mixer", "stereo-quad-mixer", "audioInput", "pads-8" })
        EXPECT_EQ (indexOf (hidden), -1) << hidden;
    EXPECT_GE (indexOf ("pads-4"), 0);
    EXPECT_EQ (indexOf ("ahd"), indexOf ("adsr") + 1);
    EXPECT_EQ (indexOf ("multi-out"), indexOf ("output") + 1);
    const auto& tile = *window.getTiles()[indexOf ("midi-transpose")];
    EXPECT_EQ (tile.getName(), "browserModulemidi-transpose");
    EXPECT_EQ (tile.getDescription(), tile.getDescriptor().description);
}

TEST_F (BrowserFixture, SectionsShowInTheirOrderWithThreeExpanded)
{
    const auto& sections = window.getSections();
    ASSERT_EQ (sections.size(), 11);
    // Starting at -1 lets the first header sit at y 0 and still pass the strictly-greater check.
    int total = 0, y = -1;
    for (int i = 0; i < sections.size(); ++i)
    {
        auto& section = *sections[i];
        SCOPED_TRACE (section.getButtonText().toStdString());
        EXPECT_EQ (section.getButtonText(), browserSectionNames()[i]);
        EXPECT_TRUE (section.isVisible());
        EXPECT_GT (section.getY(), y);
        y = section.getY();
        const auto name = section.getButtonText();
        EXPECT_EQ (section.getToggleState(),
                   name == "Generators" || name == "Modulation" || name == "Sequencers");
        total += section.moduleCount;
    }
    // Collapsed sections count their modules too, so the sum covers all tiles and not just the
    // visible ones.
    EXPECT_EQ (total, window.getTiles().size());

    // Tiles of expanded sections only, each under its own header.
    for (auto* tile : window.getTiles())
    {
        // The section name's position in browserSectionNames also serves as an index into
        // sections, which holds because the loop above found both in the same order.
        const auto section =
            browserSectionNames().indexOf (browserSectionForKind (tile->getDescriptor().kind));
        EXPECT_EQ (tile->isVisible(), sections[section]->getToggleState()) << tile->getDescriptor().id;
        if (tile->isVisible())
        {
            EXPECT_GT (tile->getY(), sections[section]->getY());
        }
    }
}

TEST_F (BrowserFixture, CollapsingASectionHidesItsTilesButKeepsItsHeader)
{
    auto& generators = *window.getSections()[0];
    const auto oscillator = indexOf ("oscillator");
    ASSERT_TRUE (window.getTiles()[oscillator]->isVisible());
    // The synchronous notification runs the button's callbacks before the call returns, so the new
    // layout can be checked at once.
    generators.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (generators.getToggleState());
    EXPECT_TRUE (generators.isVisible());
    EXPECT_FALSE (window.getTiles()[oscillator]->isVisible());
    // With the first section's tiles gone, the second header closes up to y 38.
    EXPECT_EQ (window.getSections()[1]->getY(), 38);
}

TEST_F (BrowserFixture, WindowTilesAddOnADoubleClickAndPickerCardsOnAClick)
{
    auto& tile = *window.getTiles()[indexOf ("oscillator")];
    // All the events use this one point, so press and release make a plain click and not a drag.
    const juce::Point<float> inside (20.0f, 20.0f);
    tile.mouseDown (mouseEventFor (tile, inside, juce::ModifierKeys::leftButtonModifier, inside));
    tile.mouseUp (mouseEventFor (tile, inside, {}, inside));
    // In the window a single click just moves the highlight; the module is added by the double
    // click that follows.
    EXPECT_EQ (window.getHighlightedModuleId(), "oscillator");
    EXPECT_TRUE (added.empty());
    tile.mouseDoubleClick (mouseEventFor (tile, inside, {}, inside));
    EXPECT_EQ (added, std::vector<Kind> { kind::oscillator });

    added.clear();
    type (picker, "filter");
    ASSERT_FALSE (picker.getResults().isEmpty());
    auto& card = *picker.getResults()[0];
    // The double click comes first, while the list is empty, so a card that wrongly reacted to it
    // would be caught before the click adds its module.
    card.mouseDoubleClick (mouseEventFor (card, inside, {}, inside));
    EXPECT_TRUE (added.empty());
    card.mouseDown (mouseEventFor (card, inside, juce::ModifierKeys::leftButtonModifier, inside));
    card.mouseUp (mouseEventFor (card, inside, {}, inside));
    EXPECT_EQ (added, std::vector<Kind> { card.getDescriptor().kind });
}

TEST_F (BrowserFixture, ThePickerGrowsWithItsResultsAndTheKeysMoveTheHighlight)
{
    // Without search text the picker shrinks to its search row and hides the viewport. Return is
    // still consumed, though there is nothing to add.
    picker.refresh (true);
    EXPECT_EQ (picker.getHeight(), 44);
    EXPECT_FALSE (picker.getViewport().isVisible());
    EXPECT_TRUE (press (picker, juce::KeyPress::returnKey));
    EXPECT_TRUE (added.empty());

    type (picker, "e");
    const auto& results = picker.getResults();
    // More than six results in three columns means at least three rows, so the Down key has a full
    // row to move into.
    ASSERT_GT (results.size(), 6);
    EXPECT_EQ (picker.getColumns(), 3);
    EXPECT_EQ (picker.getHeight(), picker.maxPickerHeight);
    EXPECT_TRUE (picker.getViewport().isVisible());
    EXPECT_EQ (picker.getHighlightedModuleId(), results[0]->getDescriptor().id);

    // Up from the top row leaves the highlight where it is.
    EXPECT_TRUE (press (picker, juce::KeyPress::upKey));
    EXPECT_EQ (picker.getHighlightedModuleId(), results[0]->getDescriptor().id);
    EXPECT_TRUE (press (picker, juce::KeyPress::downKey));
    // Down moves by one row, not one card: index 0 plus 3 columns gives index 3.
    EXPECT_EQ (picker.getHighlightedModuleId(), results[3]->getDescriptor().id);
    // As many presses as there are results are more than enough to reach the bottom, so this also
    // checks that the highlight stops at the last card instead of running past it or wrapping
    // round.
    for (int i = 0; i < results.size(); ++i)
        press (picker, juce::KeyPress::downKey);
    EXPECT_EQ (picker.getHighlightedModuleId(), results.getLast()->getDescriptor().id);
    // Left is reported as not consumed, so the key can pass on to its other handlers.
    EXPECT_FALSE (press (picker, juce::KeyPress::leftKey));
    EXPECT_TRUE (press (picker, juce::KeyPress::returnKey));
    EXPECT_EQ (added, std::vector<Kind> { results.getLast()->getDescriptor().kind });

    type (picker, "filter 3550");
    EXPECT_EQ (picker.getResults().size(), 1);
    EXPECT_EQ (picker.getHeight(), 94 + 152);
}
