/*
 * Paints the shared editor buttons into a recording graphics context and compares the fills and
 * texts that come out with exact colours and rectangles. A recording holds what was drawn at that
 * moment, so each test sets bounds and state first and records again after a change of state. The
 * expected number of fills tells whether a background, an icon or a stroke was drawn, and it is
 * asserted before single fills are indexed. One test sends mouse events instead and watches the
 * click count and the button's state.
 */
#include "framework/lookandfeel/TorvelLookAndFeel.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/MenuIcons.h"
#include "kit/widgets/FennickButton.h"
#include "kit/widgets/RemoveButton.h"
#include "kit/widgets/SidebarRowActionButton.h"
#include "kit/widgets/SidebarTab.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

using nodewharf::test::RecordingGraphicsContext;
namespace palette = nodewharf::ui::palette;

namespace
{
class SharedButtons : public ::testing::Test
{
protected:
    // Lends the fixture's look and feel to the component for one recording only. The component
    // doesn't own it, so it is taken away again before the recording is returned, and no button is
    // left pointing at it.
    std::unique_ptr<RecordingGraphicsContext> paint (juce::Component& component)
    {
        component.setLookAndFeel (&lookAndFeel);
        auto context = RecordingGraphicsContext::record (component);
        component.setLookAndFeel (nullptr);
        return context;
    }

    torvel::TorvelLookAndFeel lookAndFeel;
};
} // namespace

TEST_F (SharedButtons, ASelectedLeftTabFillsBesideItsOuterInset)
{
    // The flag picks the side: true is the left tab, whose wide inset is on its left.
    nodewharf::ui::SidebarTab tab ("Macros", true);
    tab.setBounds (0, 0, 125, 44);
    tab.setToggleState (true, juce::dontSendNotification);
    const auto context = paint (tab);

    const auto fills = context->fillsOfColour (palette::tabFill);
    ASSERT_EQ (fills.size(), 1u) << context->describe();
    // From 125 x 44 the insets are 14 on the left, 4 on the right (125 - 14 - 107) and 9 above and
    // below (44 - 26 = 18).
    EXPECT_EQ (fills[0]->bounds, juce::Rectangle<float> (14.0f, 9.0f, 107.0f, 26.0f));
    const auto* text = context->findText ("Macros");
    ASSERT_NE (text, nullptr) << context->describe();
    EXPECT_EQ (text->colour, palette::brightText);
    EXPECT_FLOAT_EQ (text->font.getHeight(), 14.5f);
    EXPECT_EQ (text->font.getTypefaceStyle(), "Bold");
    // The text box is the fill less 2 on each side: 14 + 2 = 16 and 107 - 4 = 103.
    EXPECT_TRUE (juce::Rectangle<float> (16.0f, 9.0f, 103.0f, 26.0f).contains (text->bounds));
}

TEST_F (SharedButtons, ATabTooNarrowForItsInsetsDrawsNothing)
{
    // The insets take 14 + 4 = 18 of the width, more than the 10 there are, so no area is left to
    // fill or to write in, even for a selected tab.
    nodewharf::ui::SidebarTab tab ("Snapshots", true);
    tab.setBounds (0, 0, 10, 44);
    tab.setToggleState (true, juce::dontSendNotification);
    const auto context = paint (tab);
    EXPECT_TRUE (context->fills().empty()) << context->describe();
    EXPECT_TRUE (context->texts().empty()) << context->describe();
}

TEST_F (SharedButtons, AnUnselectedTabShowsItsTextDimmedUntilHovered)
{
    nodewharf::ui::SidebarTab tab ("Snapshots", false);
    tab.setBounds (0, 0, 125, 44);
    auto context = paint (tab);
    EXPECT_TRUE (context->fills().empty());
    ASSERT_NE (context->findText ("Snapshots"), nullptr);
    EXPECT_EQ (context->findText ("Snapshots")->colour, palette::dimText);

    // The hover is set directly, without a mouse. The earlier recording doesn't change with it,
    // hence the second paint.
    tab.setState (juce::Button::buttonOver);
    context = paint (tab);
    // A hovered tab uses the selected tab's fill colour at 40 % strength, so the two states stay
    // apart.
    const auto fills = context->fillsOfColour (palette::tabFill.withAlpha (0.4f));
    ASSERT_EQ (fills.size(), 1u) << context->describe();
    EXPECT_EQ (fills[0]->bounds.getX(), 4.0f); // the right tab's outer inset is on its right
}

TEST_F (SharedButtons, RowActionBackgroundsFollowTheHoverColour)
{
    struct Case
    {
        const char* what;
        // A default-constructed colour asks for the standard background; any other colour here
        // brings its own alpha and a larger area.
        juce::Colour hover;
        juce::Button::ButtonState state;
        // In button coordinates. On 28 x 24 the standard background is inset by 1 and 3, the
        // coloured one by 0 and 1.
        juce::Rectangle<float> area;
        juce::Colour fill;
    };
    const Case cases[] = {
        { "default hover: inset and faint",
          juce::Colour(),
          juce::Button::buttonOver,
          { 1, 3, 26, 18 },
          palette::brightText.withAlpha (0.08f) },
        { "default pressed",
          juce::Colour(),
          juce::Button::buttonDown,
          { 1, 3, 26, 18 },
          palette::brightText.withAlpha (0.12f) },
        { "red hover spans the width",
          juce::Colour (0x3DF08484),
          juce::Button::buttonOver,
          { 0, 1, 28, 22 },
          juce::Colour (0x3DF08484) },
        { "red pressed: alpha 61 x 1.5 rounds to 92",
          juce::Colour (0x3DF08484),
          juce::Button::buttonDown,
          { 0, 1, 28, 22 },
          juce::Colour (0x5CF08484) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        nodewharf::ui::SidebarRowActionButton button ("Delete saved group", nodewharf::ui::remove,
                                                      palette::brightText, c.hover);
        button.setBounds (0, 0, 28, 24);
        button.setState (c.state);
        const auto context = paint (button);
        const auto fills = context->fills();
        // Fills are recorded in drawing order: the background first, then the icon on top of it.
        // The icon's square starts at (28 - 15) / 2 = 6.5 and (24 - 15) / 2 = 4.5.
        ASSERT_EQ (fills.size(), 2u) << context->describe();
        EXPECT_EQ (fills[0]->colour, c.fill);
        EXPECT_EQ (fills[0]->bounds, c.area);
        // The icon fits the 15 x 15 square in the middle.
        EXPECT_TRUE (
            juce::Rectangle<float> (6.5f, 4.5f, 15.0f, 15.0f).expanded (0.01f).contains (fills[1]->bounds));
        // The icon keeps the colour it was given, whatever the hover colour and the state.
        EXPECT_EQ (fills[1]->colour, palette::brightText);
    }
}

TEST_F (SharedButtons, ADisabledRowActionDrawsOnlyItsDimmedIcon)
{
    juce::Component parent;
    nodewharf::ui::SidebarRowActionButton button ("Rename snapshot", nodewharf::ui::rename,
                                                  palette::brightText, {});
    // The button itself is never disabled. As a child it counts as disabled as soon as its parent
    // is, and that is the case tested here.
    parent.addAndMakeVisible (button);
    button.setBounds (0, 0, 28, 24);
    button.setState (juce::Button::buttonOver);
    parent.setEnabled (false);
    const auto context = paint (button);
    const auto fills = context->fills();
    // A single fill means the icon alone: the hover set above brings no background once the button
    // is disabled.
    ASSERT_EQ (fills.size(), 1u) << context->describe();
    EXPECT_EQ (fills[0]->colour.getAlpha(), 89); // 255 x 0.35 = 89.25
}

TEST_F (SharedButtons, ReleasingARowActionAfterMovingOrWithTheRightButtonDoesNotClick)
{
    nodewharf::ui::SidebarRowActionButton button ("Delete snapshot", nodewharf::ui::remove,
                                                  palette::brightText, {});
    button.setBounds (0, 0, 28, 24);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    using nodewharf::test::mouseEventFor;
    const juce::Point<float> middle (14.0f, 12.0f);
    auto& asComponent = static_cast<juce::Component&> (button); // Button keeps its handlers protected
    asComponent.mouseDown (mouseEventFor (button, middle));
    // The release is at the same point as the press, so it is the last argument that marks the
    // mouse as moved in between.
    button.mouseUp (mouseEventFor (button, middle, juce::ModifierKeys::leftButtonModifier, middle, true));
    EXPECT_EQ (clicks, 0);
    // The dropped click must still end the press, or the button would stay drawn as held down.
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);

    // The press and the release both carry the right button, so this checks the modifier alone,
    // without any movement.
    asComponent.mouseDown (mouseEventFor (button, middle, juce::ModifierKeys::rightButtonModifier, middle));
    button.mouseUp (mouseEventFor (button, middle, juce::ModifierKeys::rightButtonModifier, middle));
    EXPECT_EQ (clicks, 0);
}

TEST_F (SharedButtons, FennickButtonShowsItsIconOnlyWithRoomForText)
{
    // 30 wide leaves 20 for the content: no room for the icon.
    for (const auto width : { 30, 120 })
    {
        SCOPED_TRACE (width);
        nodewharf::ui::FennickButton button ("new");
        button.icon = nodewharf::ui::makeIconPath (nodewharf::ui::plus);
        button.setBounds (0, 0, width, 24);
        const auto context = paint (button);
        // The text is drawn at both widths, in upper case although it was given as "new". Only the
        // icon gives way.
        ASSERT_NE (context->findText ("NEW"), nullptr) << context->describe();
        // Frame fill and outline, plus the icon when it shows.
        const auto iconShown = context->fills().size() == 3;
        // The comparison just tells the two tested widths apart; the exact width at which the icon
        // appears is not fixed by this test.
        EXPECT_EQ (iconShown, width > 30) << context->describe();
    }
}

TEST_F (SharedButtons, FennickPlusAndMinusAreSymbols)
{
    nodewharf::ui::FennickButton plus ("+");
    plus.setBounds (0, 0, 24, 24);
    const auto context = paint (plus);
    // The plus is drawn as two strokes and not as a character, so no text may be recorded.
    EXPECT_TRUE (context->texts().empty());
    EXPECT_EQ (context->fills().size(), 4u) << context->describe(); // fill, outline, two strokes
}

TEST_F (SharedButtons, RemoveCrossDimsWhenDisabled)
{
    juce::Component parent;
    nodewharf::ui::RemoveButton button ("Remove macro", 4.0f);
    parent.addAndMakeVisible (button);
    button.setBounds (0, 0, 20, 20);
    auto context = paint (button);
    // The two fills are the strokes of the cross.
    ASSERT_EQ (context->fillsOfColour (palette::dimText).size(), 2u) << context->describe();

    button.setState (juce::Button::buttonOver);
    context = paint (button);
    EXPECT_EQ (context->fillsOfColour (palette::brightText).size(), 2u) << context->describe();
    // The colour filter tells alphas apart, so this faint background isn't counted among the two
    // strokes of the same base colour.
    EXPECT_EQ (context->fillsOfColour (palette::brightText.withAlpha (0.09f)).size(), 1u);

    // The hover state was set before this, yet the disabled colour has to win over the hover
    // colour.
    parent.setEnabled (false);
    context = paint (button);
    EXPECT_EQ (context->fillsOfColour (palette::disabledCross).size(), 2u) << context->describe();
}
