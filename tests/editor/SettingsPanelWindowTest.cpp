#include "editor/WindowFixture.h"
#include "framework/lookandfeel/TorvelPalette.h"
#include "support/PixelProbes.h"

using namespace nodewharf;
using nodewharf::test::isNear;
using nodewharf::test::pumpMessages;
using Panel = torvel::SettingsSidePanel;

namespace
{
const juce::Colour panelFill { 0xff17191e };
const juce::Colour rowFill { 0xff202329 };
const juce::Colour switchOffTrack { 0xff59595d };

class SettingsPanelWindowTest : public nodewharf::test::WindowFixture
{
protected:
    void TearDown() override
    {
        shown.reset();
        WindowFixture::TearDown();
    }

    /** Opens the window on the display at 1000 x `height`. */
    void showWindow (int height = 750)
    {
        processor->setWindowScale (1.0);
        open();
        shown.emplace (*editor);
        window().setSize (1000, height);
        pumpMessages();
    }

    /** Opens the settings panel over the window, which it shows first when it is not yet. */
    Panel& openPanel (int height = 750)
    {
        if (editor == nullptr)
            showWindow (height);
        window().toggleSettingsPanel();
        pumpMessages();
        return *window().getSettingsPanel();
    }

    Panel& panel() { return *window().getSettingsPanel(); }

    void clickRow (const juce::String& name)
    {
        auto* row = panel().findRow (name);
        ASSERT_NE (row, nullptr) << name;
        row->triggerClick();
        pumpMessages();
    }

    /** A key as the focused component gets it; a panel button hands on what it does not use. */
    void press (int keyCode, juce::ModifierKeys modifiers = {})
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_NE (focused, nullptr);
        const juce::KeyPress key (keyCode, modifiers, 0);
        if (! focused->keyPressed (key))
            panel().keyPressed (key);
        pumpMessages();
    }

    /** `component`'s point `at` in window pixels (the window is shown at scale 1). */
    juce::Point<int> inWindow (juce::Component& component, juce::Point<int> at)
    {
        return window().getLocalPoint (&component, at);
    }

    juce::Image snapshot (const juce::String& name)
    {
        pumpMessages();
        auto image = window().createComponentSnapshot (window().getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (nodewharf::test::saveScreenshot (image, name));
        return image;
    }

    static void expectPixel (const juce::Image& image, juce::Point<int> at, juce::Colour colour,
                             const char* what)
    {
        const auto pixel = image.getPixelAt (at.x, at.y);
        EXPECT_TRUE (isNear (pixel, colour, 3))
            << what << ": " << pixel.toDisplayString (true) << " at " << at.x << ", " << at.y;
    }

    std::optional<nodewharf::test::OnDesktop> shown;
};
} // namespace

TEST_F (SettingsPanelWindowTest, TabShiftTabArrowsAndEscapeMoveThroughThePanel)
{
    auto& p = openPanel();
    p.grabKeyboardFocus();

    // Nothing focused in the panel: Tab takes the close button on the root page.
    press (juce::KeyPress::tabKey);
    EXPECT_TRUE (p.getCloseButton().hasKeyboardFocus (false));
    EXPECT_TRUE (p.getCloseButton().isFocusRingShown());
    // Backwards from the first candidate wraps to the last enabled row.
    press (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE (p.findRow ("About")->hasKeyboardFocus (false));
    // Down wraps to the first candidate again; a row hands the arrow to the panel, not the viewport.
    press (juce::KeyPress::downKey);
    EXPECT_TRUE (p.getCloseButton().hasKeyboardFocus (false));
    press (juce::KeyPress::downKey);
    EXPECT_TRUE (p.getRow (0).hasKeyboardFocus (false));

    // Return opens a sub-page; there the back button takes the focus, and Tab from the panel starts at it.
    press (juce::KeyPress::returnKey);
    pumpMessages();
    EXPECT_EQ (p.getPageTitles(), juce::StringArray ({ "CPU/GPU Quality" }));
    EXPECT_TRUE (p.getBackButton().hasKeyboardFocus (false));
    p.grabKeyboardFocus();
    press (juce::KeyPress::tabKey);
    EXPECT_TRUE (p.getBackButton().hasKeyboardFocus (false));

    // Escape with ctrl is not the panel's; without, it closes and the Settings button gets the focus.
    press (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier);
    ASSERT_NE (window().getSettingsPanel(), nullptr);
    press (juce::KeyPress::escapeKey);
    EXPECT_EQ (window().getSettingsPanel(), nullptr);
    EXPECT_EQ (button ("moreButton").hasKeyboardFocus (false), true);
}

TEST_F (SettingsPanelWindowTest, BackRestoresTheScrollPositionAndFocusesTheRowThatOpenedThePage)
{
    auto& p = openPanel (420);
    auto& viewport = p.getViewport();
    ASSERT_TRUE (viewport.isVerticalScrollBarShown());
    viewport.setViewPosition (0, 200);
    const auto scrolled = viewport.getViewPositionY();

    clickRow ("Cables");
    ASSERT_EQ (p.getPageTitles(), juce::StringArray ({ "Cables" }));
    EXPECT_EQ (viewport.getViewPositionY(), 0);

    press (juce::KeyPress::leftKey);
    EXPECT_TRUE (p.getPageTitles().isEmpty());
    EXPECT_EQ (viewport.getViewPositionY(), scrolled);
    EXPECT_TRUE (p.findRow ("Cables")->hasKeyboardFocus (false));

    // The Back button does the same from a second level.
    clickRow ("Cables");
    clickRow ("Opacity");
    p.getBackButton().triggerClick();
    pumpMessages();
    EXPECT_EQ (p.getPageTitles(), juce::StringArray ({ "Cables" }));
    EXPECT_TRUE (p.findRow ("Opacity")->hasKeyboardFocus (false));
}

TEST_F (SettingsPanelWindowTest, ScreenshotsOfTheRootASubPageAndTheMpeAndTuningPages)
{
    processor->getSettings().setInt ("CableOpacity", 1, true); // "Medium"
    showWindow();
    const auto before = snapshot ("settings-panel-closed");

    openPanel();
    auto& p = panel();
    const auto bounds = p.getPanelBounds();
    const auto headerFill = juce::Point<int> (bounds.getX() + 200, bounds.getY() + 6);
    const auto dimmed = juce::Point<int> (60, 400);

    {
        SCOPED_TRACE ("root");
        const auto image = snapshot ("settings-panel-root");
        expectPixel (image, headerFill, panelFill, "panel");
        expectPixel (image, dimmed,
                     before.getPixelAt (dimmed.x, dimmed.y).overlaidWith (torvel::panelBackdropColour),
                     "backdrop");
        expectPixel (image, inWindow (p.getRow (0), { 6, 19 }), rowFill, "first row");
    }
    {
        SCOPED_TRACE ("sub-page");
        clickRow ("Cables");
        clickRow ("Opacity");
        const auto image = snapshot ("settings-panel-cables-opacity");
        expectPixel (image, inWindow (p.getBackButton(), { 3, 16 }), rowFill, "back button");
        // "Very Low" is not chosen; "Medium" is, and draws its tick in the accent colour.
        auto& medium = *p.findRow ("Medium");
        const auto cx = medium.getWidth() - 23, cy = medium.getHeight() / 2;
        const auto tickArea = juce::Rectangle<int> (cx - 6, cy - 6, 13, 11) + inWindow (medium, {});
        EXPECT_GT (
            nodewharf::test::countPixels (image, tickArea, [] (juce::Colour c) { return c.getBlue() > 150; }),
            5);
    }
    {
        SCOPED_TRACE ("MPE");
        p.getBackButton().triggerClick();
        pumpMessages();
        p.getBackButton().triggerClick();
        pumpMessages();
        auto zones = processor->getMpeZoneSettings();
        zones.enabled = false;
        processor->setMpeZoneSettings (zones);
        clickRow ("MPE");
        const auto image = snapshot ("settings-panel-mpe");
        auto& enabled = *p.findRow ("Enabled");
        const auto trackX = enabled.getWidth() - 61, cy = enabled.getHeight() / 2;
        expectPixel (image, inWindow (enabled, { trackX + 40, cy }), switchOffTrack, "switch track (off)");
        expectPixel (image, inWindow (enabled, { trackX + 15, cy }), juce::Colours::white, "switch knob");
    }
    {
        SCOPED_TRACE ("tuning");
        p.getBackButton().triggerClick();
        pumpMessages();
        clickRow ("Tuning");
        const auto image = snapshot ("settings-panel-tuning");
        ASSERT_NE (p.findRow ("Scala folder"), nullptr);
        EXPECT_FALSE (p.findRow ("Scala folder")->isEnabled());
        auto& twelve = *p.findRow ("12-TET");
        const auto cx = twelve.getWidth() - 23, cy = twelve.getHeight() / 2;
        const auto tickArea = juce::Rectangle<int> (cx - 6, cy - 6, 13, 11) + inWindow (twelve, {});
        EXPECT_GT (
            nodewharf::test::countPixels (image, tickArea, [] (juce::Colour c) { return c.getBlue() > 150; }),
            5);
        expectPixel (image, headerFill, panelFill, "panel");
    }
}
