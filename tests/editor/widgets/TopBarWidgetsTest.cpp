/*
 * Checks the top bar's tempo field, transport button and menu button by their texts, bounds, state
 * and painting. A tempo typed or stepped goes from the control to a callback, and what the
 * callback returns is what the control then shows, so the tests look at both the shown text and
 * the recorded requests. Painting is checked in two ways: single pixels of an image for the
 * transport icon, and recorded texts and fills for the rest.
 */
#include "editor/widgets/TopBarMenuButton.h"
#include "editor/widgets/TopBarTempoControl.h"
#include "editor/widgets/TopBarTempoControlStepButton.h"
#include "editor/widgets/TopBarTransportButton.h"
#include "framework/lookandfeel/TorvelLookAndFeel.h"
#include "support/GeometryPrinters.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using nodewharf::ui::TopBarTempoControl;
using nodewharf::ui::TopBarTransportButton;

/** A tempo field wired like the top bar's: requests clamped to 20..300 and counted. */
struct TempoField
{
    // The layout and painting tests count on this size: their expected positions are worked out
    // from 114 x 29.
    TempoField() { control.setSize (114, 29); }
    // Declared before the control, whose callback writes to it, so it is built first and destroyed
    // last.
    std::vector<double> requests;
    // The callback holds this object's address, so a field must stay where it was built; a copy
    // would report to the first one's list.
    TopBarTempoControl control { 120.0, [this] (double bpm)
                                 {
                                     // The value is stored as it was asked for, before clamping,
                                     // so a test can see what the control itself worked out.
                                     requests.push_back (bpm);
                                     return juce::jlimit (20.0, 300.0, bpm);
                                 } };
};

TEST (TopBarTempoControlTest, TypedTextsCommitOrComeBack)
{
    // A number above zero is asked for and shown as the callback returns it: 500 gives 300, and .5
    // gives 20. Zero, empty or malformed text and the unchanged 120 make no request, and the old
    // tempo comes back. The shown text is rounded and loses trailing zeros: 99.999 reads 100.
    const struct
    {
        const char* typed;
        const char* shown;
        int requests;
    } cases[] = {
        { "120.50", "120.5", 1 }, { "500", "300", 1 },    { "5", "20", 1 },
        { "0", "120", 0 },        { "", "120", 0 },       { "1.2.3", "120", 0 },
        { "120", "120", 0 },      { "99.999", "100", 1 }, { ".5", "20", 1 },
    };
    for (const auto& c : cases)
    {
        // A new field for each case, so that each starts at 120 with no requests counted.
        TempoField field;
        // Setting the text without a notification leaves commitText as the only thing that can
        // cause a request.
        field.control.getEditor().setText (c.typed, juce::dontSendNotification);
        field.control.commitText();
        EXPECT_EQ (field.control.getEditor().getText(), c.shown) << c.typed;
        EXPECT_EQ ((int) field.requests.size(), c.requests) << c.typed;
    }
}

TEST (TopBarTempoControlTest, KeysAndStepsGoThroughTheCallback)
{
    TempoField field;
    auto& editor = field.control.getEditor();

    editor.setText ("90", juce::dontSendNotification);
    // The key handlers are called directly, so the editor needs neither a window nor the keyboard
    // focus.
    editor.onEscapeKey();
    EXPECT_EQ (editor.getText(), "120");
    // Escape puts the old text back without asking the callback at all.
    EXPECT_TRUE (field.requests.empty());

    editor.setText ("90", juce::dontSendNotification);
    editor.onReturnKey();
    EXPECT_EQ (field.control.getTempo(), 90.0);

    // A step commits the typed text first, then steps from it.
    editor.setText ("299.5", juce::dontSendNotification);
    // The typed 299.5 is committed, then the step asks for 300.5 and the callback returns 300.
    // Without the commit the step would start from 90 and show 91.
    field.control.getIncreaseButton().onClick();
    EXPECT_EQ (editor.getText(), "300");
    // At the upper limit a further step asks for 301 and gets 300 again.
    field.control.step (1.0);
    EXPECT_EQ (editor.getText(), "300");
    field.control.getDecreaseButton().onClick();
    EXPECT_EQ (editor.getText(), "299");

    field.control.showTempo (21.0);
    // 21 - 5 = 16 is what reaches the callback, and 20 comes back. The limits belong to the
    // callback; the control doesn't clamp on its own.
    field.control.step (-5.0);
    EXPECT_EQ (editor.getText(), "20");
    EXPECT_EQ (field.requests.back(), 16.0);
}

TEST (TopBarTempoControlTest, PartsTakeTheirPlacesAndNames)
{
    TempoField field;
    auto& c = field.control;
    // Across the 114 units: border 2, button 20, editor 42 up to 64, a gap of 4, unit 24 from 68,
    // button 20 from 92, border 2. The height is 29 - 2 x 2 = 25.
    EXPECT_EQ (c.getDecreaseButton().getBounds(), juce::Rectangle<int> (2, 2, 20, 25));
    EXPECT_EQ (c.getEditor().getBounds(), juce::Rectangle<int> (22, 2, 42, 25));
    EXPECT_EQ (c.getUnitLabelBounds(), juce::Rectangle<int> (68, 2, 24, 25));
    EXPECT_EQ (c.getIncreaseButton().getBounds(), juce::Rectangle<int> (92, 2, 20, 25));
    EXPECT_EQ (c.getComponentID(), "standaloneTempo");
    EXPECT_EQ (c.getIncreaseButton().getTooltip(), "Increase tempo");
    EXPECT_EQ (c.getDecreaseButton().getTitle(), "Decrease tempo");
    EXPECT_FALSE (c.getIncreaseButton().getWantsKeyboardFocus());
    EXPECT_EQ (c.getEditor().getTitle(), "Tempo in BPM");

    // Too small for all the parts: 30 - 4 = 26 units remain, the decrease button takes its 20
    // first, the increase button gets the last 6 and the editor nothing.
    c.setSize (30, 10);
    EXPECT_EQ (c.getDecreaseButton().getBounds(), juce::Rectangle<int> (2, 2, 20, 6));
    EXPECT_EQ (c.getIncreaseButton().getBounds(), juce::Rectangle<int> (22, 2, 6, 6));
    EXPECT_EQ (c.getEditor().getWidth(), 0);
}

TEST (TopBarTransportButtonTest, FollowsTheClockedModules)
{
    const struct
    {
        // 0 is nothing to play, 1 is stopped and 2 is running. Only 0 disables the button, and
        // only 2 toggles it on.
        int state;
        bool enabled, toggled;
        const char *text, *tooltip;
    } cases[] = {
        { 0, false, false, "Play", "No sequencers or Clock Utilities in this preset" },
        { 1, true, false, "Play", "Play all sequencers and Clock Utilities" },
        { 2, true, true, "Stop", "Stop all sequencers and Clock Utilities" },
    };
    for (const auto& c : cases)
    {
        TopBarTransportButton button;
        button.setTransportState (c.state);
        EXPECT_EQ (button.isEnabled(), c.enabled) << c.state;
        EXPECT_EQ (button.getToggleState(), c.toggled) << c.state;
        EXPECT_EQ (button.getButtonText(), c.text) << c.state;
        EXPECT_EQ (button.getTooltip(), c.tooltip) << c.state;
    }

    // Running, the icon is the accent square; stopped, a triangle in the text colour.
    const auto iconPixel = [] (int state)
    {
        TopBarTransportButton button;
        button.setSize (60, 29);
        button.setTransportState (state);
        juce::Image image (juce::Image::ARGB, 60, 29, true);
        juce::Graphics g (image);
        // Paints straight into the image, so the button needs no window.
        button.paintEntireComponent (g, false);
        // This pixel has to lie inside both the square and the triangle, as both states are read
        // from it.
        return image.getPixelAt (14, 14);
    };
    // Alpha is forced to full on the pixel, so only its red, green and blue are compared.
    EXPECT_EQ (iconPixel (2).withAlpha (1.0f), juce::Colour (0xFFF2CE7C));
    EXPECT_EQ (iconPixel (1).withAlpha (1.0f), juce::Colour (0xFFD2D2D2));
}
} // namespace

namespace
{
using nodewharf::test::RecordingGraphicsContext;

TEST (TopBarWidgetsPainting, TextsAreUpperCaseAndDimWhenDisabled)
{
    const juce::Colour text { 0xFFD2D2D2 };
    // Declared before the components that use it, so that it outlives them.
    torvel::TorvelLookAndFeel lookAndFeel;
    juce::Component parent;
    // Set on the parent only: children without a look and feel of their own take it from there.
    parent.setLookAndFeel (&lookAndFeel);
    nodewharf::ui::TopBarMenuButton voices ("Voices: Poly 16");
    parent.addAndMakeVisible (voices);
    voices.setSize (108, 29);
    auto context = RecordingGraphicsContext::record (voices);
    const auto* label = context->findText ("VOICES: POLY 16");
    ASSERT_NE (label, nullptr) << context->describe();
    EXPECT_EQ (label->colour, text);
    // The longest voices text fits the text box, centred in it.
    EXPECT_NEAR (label->bounds.getX(), 8.0f, 0.5f);
    // The text box runs from 8 to 76. Text touching both ends within half a unit fills it, so a
    // longer text or a wider font would no longer fit.
    EXPECT_NEAR (label->bounds.getRight(), 8.0f + 68.0f, 0.5f);
    // The menu's triangle, centred on 12 from the right.
    ASSERT_EQ (context->fillsOfColour (text).size(), 1u) << context->describe();
    // 108 - 12 = 96.
    EXPECT_FLOAT_EQ (context->fillsOfColour (text)[0]->bounds.getCentreX(), 96.0f);

    voices.setEnabled (false);
    context = RecordingGraphicsContext::record (voices);
    ASSERT_NE (context->findText ("VOICES: POLY 16"), nullptr);
    EXPECT_EQ (context->findText ("VOICES: POLY 16")->colour, text.withMultipliedAlpha (0.35f));

    TempoField field;
    parent.addAndMakeVisible (field.control);
    context = RecordingGraphicsContext::record (field.control);
    const auto* unit = context->findText ("BPM");
    ASSERT_NE (unit, nullptr) << context->describe();
    // The cast picks the overload that takes alpha as 0 to 255; the other one takes a fraction
    // from 0 to 1.
    EXPECT_EQ (unit->colour, text.withAlpha ((juce::uint8) 0xB8));
    // 68 is where the unit's label begins in the layout test above.
    EXPECT_GE (unit->bounds.getX(), 68.0f);
    EXPECT_NE (context->findText ("120"), nullptr);
    // The children leave first, and then the parent lets go of the look and feel, which must not
    // be in use when it is destroyed.
    parent.removeAllChildren();
    parent.setLookAndFeel (nullptr);
}
} // namespace
