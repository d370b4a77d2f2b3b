/*
 * Runs the palette inside a JUCE call-out and works it with pointer and key events that xdotool
 * sends from outside the process. Such input arrives some time after the command returns, so each
 * step pumps messages until JUCE shows the effect before the next one is sent. The call-out owns
 * the palette, and a pointer that turns null on deletion tells the tests that the picker has
 * closed.
 */
#include "performance/PerformancePalette.h"

#include "document/PerformanceElements.h"
#include "framework/lookandfeel/TorvelLookAndFeel.h"
#include "performance/PerformancePaletteParts.h"
#include "support/WindowTestRig.h"

#include <gtest/gtest.h>

using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::xdotool;

namespace nodewharf::test
{
namespace
{
/** The element palette as the performance canvas's picker: in a call-out over a window on the virtual
    display, choosing with the real pointer and keyboard. */
class PerformancePaletteWindowTest : public ::testing::Test
{
protected:
    // Leaves the picker open and on screen. Both waits are assertions, as the tests go on to use
    // the palette's screen position.
    void SetUp() override
    {
        window.setLookAndFeel (&lookAndFeel);
        window.setSize (640, 560);
        window.setOpaque (true);
        shown = std::make_unique<OnDesktop> (window);

        auto content = std::make_unique<PerformancePalette> (nullptr, PerformancePalette::pickerMode);
        content->setSize (340, 480);
        content->onElementChosen = [this] (PerformanceElementKind kind) { chosen.push_back (kind); };
        // Taken before the move below, which hands the content to the call-out and leaves the
        // local pointer empty.
        palette = content.get();
        // The target area is relative to the window passed as parent. The call opens the box and
        // returns without waiting for an answer, hence the wait that follows.
        juce::CallOutBox::launchAsynchronously (std::move (content), { 300, 10, 20, 20 }, &window);
        ASSERT_TRUE (pumpUntil ([this] { return palette != nullptr && palette->isShowing(); }));
        ASSERT_TRUE (placedAsDrawn (*palette));
    }

    void TearDown() override
    {
        // A test that stopped between press and release would leave the button held down on the
        // display and upset the next test.
        xdotool ({ "mouseup", "1" });
        // When a test ends with the picker still open, deleting the call-out deletes the palette
        // with it. After a normal close the pointer is already null.
        if (auto* callOut =
                palette != nullptr ? palette->findParentComponentOfClass<juce::CallOutBox>() : nullptr)
            delete callOut;
        pumpMessages (50);
        shown.reset();
        window.setLookAndFeel (nullptr);
    }

    // Gives screen coordinates, which is what the real pointer needs. A kind without a tile yields
    // (0, 0).
    juce::Point<int> centreOf (PerformanceElementKind kind) const
    {
        for (auto& tile : palette->tiles)
            if (tile->kind == kind)
                return tile->getScreenBounds().getCentre();
        return {};
    }

    struct Window : juce::Component
    {
        // The window is declared opaque, so it must fill its whole area.
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff15191f)); }
    };

    // Declared before the window so that it is destroyed after it.
    torvel::TorvelLookAndFeel lookAndFeel;
    Window window;
    std::unique_ptr<OnDesktop> shown;
    juce::Component::SafePointer<PerformancePalette> palette;
    std::vector<PerformanceElementKind> chosen;
};
} // namespace

TEST_F (PerformancePaletteWindowTest, AClickOnATileChoosesItAndClosesThePicker)
{
    ASSERT_NE (palette->findParentComponentOfClass<juce::CallOutBox>(), nullptr);
    EXPECT_TRUE (screenSettles (palette->getScreenBounds().expanded (20)));
    EXPECT_TRUE (captureScreen (palette->getScreenBounds().expanded (20), "performance-palette-picker")
                     .existsAsFile());

    // A press that moves before its release chooses nothing.
    const auto vintage = centreOf (elementKind::vintagePanel);
    ASSERT_TRUE (moveTo (vintage));
    // The mouse source shows when JUCE itself has seen the press and the release, which xdotool's
    // return doesn't.
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
    ASSERT_TRUE (pumpUntil ([&] { return mouse.isDragging(); })) << "JUCE never took the press";
    // Twelve pixels sideways from the centre stays on the same tile, so the movement alone must
    // cancel the choice.
    ASSERT_TRUE (moveTo (vintage + juce::Point<int> (12, 0)));
    ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
    ASSERT_TRUE (pumpUntil ([&] { return ! mouse.isDragging(); })) << "JUCE never took the release";
    // What the release posted is delivered.
    pumpMessages();
    EXPECT_TRUE (chosen.empty());
    // The rejected press must leave the picker open, as the next click uses it.
    ASSERT_NE (palette, nullptr);

    ASSERT_TRUE (moveTo (centreOf (elementKind::brushedPanel)));
    ASSERT_TRUE (nodewharf::test::click());
    EXPECT_TRUE (pumpUntil ([this] { return palette == nullptr; }));
    EXPECT_EQ (chosen, std::vector<PerformanceElementKind> { elementKind::brushedPanel });
}

TEST_F (PerformancePaletteWindowTest, EscapeInTheSearchFieldClosesThePicker)
{
    ASSERT_TRUE (moveTo (palette->searchEditor->getScreenBounds().getCentre()));
    ASSERT_TRUE (nodewharf::test::click());
    // Typing before the field has focus would send the letters elsewhere.
    ASSERT_TRUE (pumpUntil ([this] { return palette->searchEditor->hasKeyboardFocus (false); }));
    ASSERT_TRUE (xdotool ({ "type", "lamp" }));
    ASSERT_TRUE (pumpUntil ([this] { return palette->searchEditor->getText() == "lamp"; }));
    const auto shownTiles = [this]
    {
        return std::count_if (palette->tiles.begin(), palette->tiles.end(),
                              [] (const auto& tile) { return tile->isVisible(); });
    };
    EXPECT_TRUE (pumpUntil ([&] { return shownTiles() == 1; })) << shownTiles() << " tiles shown";

    // Closes the picker on the first press even though the field still holds "lamp".
    ASSERT_TRUE (xdotool ({ "key", "Escape" }));
    EXPECT_TRUE (pumpUntil ([this] { return palette == nullptr; }));
    EXPECT_TRUE (chosen.empty());
}
} // namespace nodewharf::test
