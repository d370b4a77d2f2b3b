/*
 * Checks that the MPE response panel and the processor's response settings follow each other, and
 * that choices reach the stored settings. Most tests place the panel on a bare host, change a
 * control and then compare three things: the control, the processor's value and the stored number.
 * Changes made elsewhere are shown by refreshFromSettings(). The last test opens the panel in the
 * real editor window instead.
 */
#include "editor/WindowFixture.h"
#include "engine/midi/MpeSettings.h"
#include "kit/painting/SharedPainters.h"
#include "performance/MpeResponsePanel.h"
#include "support/MouseEvents.h"

#include <cmath>

using namespace nodewharf;
using nodewharf::test::pumpMessages;
using ui::MpeResponsePanel;

namespace
{
/** A processor and its MPE response panel on a host of the window's look-and-feel. The response word is
    process-wide: each test starts from the defaults and leaves them behind. */
class MpeResponsePanelTest : public nodewharf::test::WindowFixture
{
protected:
    MpeResponsePanelTest()
    {
        processor->setMpeResponse ({});
        host.setLookAndFeel (&processor->getLookAndFeel());
        host.setSize (900, 500);
    }

    // The order matters. The panel leaves before its host loses the look-and-feel, and the host
    // lets go of it while the processor that provides it still exists. The defaults are saved as
    // well as set, so no stored value reaches the next test, and the base class comes last because
    // the lines above still use the processor.
    void TearDown() override
    {
        panel.reset();
        host.setLookAndFeel (nullptr);
        processor->setMpeResponse ({});
        processor->saveMpeResponseSettings();
        WindowFixture::TearDown();
    }

    MpeResponsePanel& openPanel()
    {
        // Closing is just counted here: the panel stays alive, so a test can go on using it after
        // a close. The fixture owns the panel; the host merely shows it.
        panel = std::make_unique<MpeResponsePanel> (*processor, [this] { ++closes; });
        host.addAndMakeVisible (*panel);
        panel->setBounds (host.getLocalBounds());
        return *panel;
    }

    // The fallback is -99 because -1 is a value the panel really stores, for a velocity source. A
    // key that was never written thus stands out.
    int storedInt (const juce::String& key) { return processor->getSettings().getInt (key, -99); }

    // JUCE keeps a slider's value box as a Label among its children. Without one this throws,
    // which fails the test with a clear message.
    static juce::Label& valueBox (juce::Slider& slider)
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return *label;
        throw std::runtime_error ("no value box");
    }

    juce::Component host;
    std::unique_ptr<MpeResponsePanel> panel;
    int closes = 0;
};

/** The controllers the source boxes may offer, as the product lists them. */
std::vector<int> assignableControllers()
{
    const std::pair<int, int> ranges[] = { { 2, 5 },   { 7, 31 },  { 33, 37 }, { 39, 63 },   { 65, 65 },
                                           { 67, 69 }, { 71, 73 }, { 75, 95 }, { 103, 105 }, { 107, 119 } };
    std::vector<int> controllers;
    // Both ends of a range belong to it; the ten ranges add up to 103 controllers.
    for (auto [first, last] : ranges)
        for (int c = first; c <= last; ++c)
            controllers.push_back (c);
    return controllers;
}
} // namespace

TEST_F (MpeResponsePanelTest, AFreshStateShowsFullSensitivitiesAndNativeVelocities)
{
    auto& p = openPanel();
    for (int i = 0; i < MpeResponsePanel::dimensionCount; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (p.getSlider (i).getValue(), 100.0);
        EXPECT_EQ (p.getSlider (i).getTextFromValue (100.0), "100%");
    }
    EXPECT_EQ (p.getSlider (0).getName(), "Strike (Velocity) sensitivity");
    EXPECT_EQ (p.getSourceBox (0).getText(), "Note-on velocity");
    EXPECT_EQ (p.getSourceBox (1).getText(), "Note-off velocity");
    EXPECT_FALSE (p.getMpeSwitch().getToggleState());
}

// Entry 0 is the velocity with id 1, and controller c has id c + 2. Ids start at 1 because a JUCE
// ComboBox uses 0 for "nothing selected". The velocity fits the same rule as controller -1.
TEST_F (MpeResponsePanelTest, TheControllerListsSkipReservedControllersAndStopAt119)
{
    auto& p = openPanel();
    const auto expected = assignableControllers();
    for (int which : { 0, 1 })
    {
        SCOPED_TRACE (which);
        auto& box = p.getSourceBox (which);
        // 103 controllers and the velocity entry make 104.
        ASSERT_EQ (box.getNumItems(), (int) expected.size() + 1);
        EXPECT_EQ (box.getItemId (0), 1);
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (box.getItemText ((int) i + 1), "CC " + juce::String (expected[i]));
            EXPECT_EQ (box.getItemId ((int) i + 1), expected[i] + 2);
        }
    }
}

TEST_F (MpeResponsePanelTest, AChosenControllerIsStoredInTheWordAndSaved)
{
    auto& p = openPanel();
    // Controller 2, with the offset of 2 that turns it into an item id. The synchronous
    // notification runs the panel's handler before the call returns.
    p.getSourceBox (0).setSelectedId (2 + 2, juce::sendNotificationSync);
    // In the packed word the strike controller is a 7-bit field from bit 40, stored plus one so
    // that 0 can stand for the velocity: controller 2 reads as 3. The shift binds tighter than the
    // mask, so no brackets are needed.
    EXPECT_EQ (MpeResponseSettings::pack (processor->getMpeResponse()) >> 40 & 0x7F, 3u);
    // The stored setting holds the plain controller number, without the offsets of the item id and
    // the packed word.
    EXPECT_EQ (storedInt ("MpeStrikeCC"), 2);

    p.getSourceBox (1).setSelectedId (11 + 2, juce::sendNotificationSync);
    EXPECT_EQ (processor->getMpeResponse().liftCc, 11);
    EXPECT_EQ (storedInt ("MpeLiftCC"), 11);

    p.getSourceBox (0).setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (MpeResponseSettings::pack (processor->getMpeResponse()) >> 40 & 0x7F, 0u);
    EXPECT_EQ (storedInt ("MpeStrikeCC"), -1);
    // The two sources share one word, so changing the strike must not disturb the lift.
    EXPECT_EQ (processor->getMpeResponse().liftCc, 11);
}

TEST_F (MpeResponsePanelTest, TypedValuesAreClampedAndTextThatIsNoNumberKeepsTheValue)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    // The order counts: "abc" and "%" are expected to keep the 75 typed just before them. Numbers
    // are limited to 0 to 200, and text after the number is ignored.
    const Case cases[] = {
        { "150%", 150 }, { "250", 200 }, { " 75 percent", 75 }, { "abc", 75 }, { "%", 75 }, { "-5", 0 },
    };
    auto& p = openPanel();
    auto& slider = p.getSlider (MpeResponseSettings::glide);
    slider.setValue (75.0, juce::sendNotificationSync);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Setting the label's text with a notification has the effect of a finished edit, so the
        // value is parsed, applied and saved in one go.
        valueBox (slider).setText (c.text, juce::sendNotificationSync);
        EXPECT_EQ (slider.getValue(), c.expected);
        EXPECT_EQ (processor->getMpeResponse().sensitivities[MpeResponseSettings::glide], c.expected);
        EXPECT_EQ (storedInt ("MpeSensitivity1"), c.expected);
    }
}

// The processor follows during the drag so that the change can be heard, while the settings are
// written at the release and not for each mouse move.
TEST_F (MpeResponsePanelTest, ADragMovesTheWordLiveAndSavesOnceAtItsEnd)
{
    auto& p = openPanel();
    auto& slider = p.getSlider (MpeResponseSettings::press);
    const auto area = slider.getLocalBounds().toFloat();
    const juce::Point<float> from { area.getX() + 20.0f, area.getCentreY() },
        to { area.getX() + 60.0f, area.getCentreY() };
    // Whatever is stored now is the reference, as the key may not have been written yet.
    const auto savedBefore = storedInt ("MpeSensitivity3");
    slider.mouseDown (test::mouseEventFor (slider, from, juce::ModifierKeys::leftButtonModifier, from));
    slider.mouseDrag (test::mouseEventFor (slider, to, juce::ModifierKeys::leftButtonModifier, from, true));
    const auto dragged = juce::roundToInt (slider.getValue());
    // Guards the rest of the test: had the drag not moved the value, the comparisons after it
    // would prove nothing.
    EXPECT_NE (dragged, 100);
    EXPECT_EQ (processor->getMpeResponse().sensitivities[MpeResponseSettings::press], dragged);
    EXPECT_EQ (storedInt ("MpeSensitivity3"), savedBefore) << "nothing written while the drag runs";

    // Another instance changes the word meanwhile: the dragged slider is left alone, the others follow.
    auto elsewhere = processor->getMpeResponse();
    // The copy already holds the dragged press value, so slide is the one difference the refresh
    // has to show.
    elsewhere.sensitivities[MpeResponseSettings::slide] = 40;
    processor->setMpeResponse (elsewhere);
    p.refreshFromSettings();
    EXPECT_EQ (juce::roundToInt (slider.getValue()), dragged);
    EXPECT_EQ (p.getSlider (MpeResponseSettings::slide).getValue(), 40.0);

    slider.mouseUp (test::mouseEventFor (slider, to, juce::ModifierKeys::leftButtonModifier, from, true));
    EXPECT_EQ (storedInt ("MpeSensitivity3"), dragged);
}

TEST_F (MpeResponsePanelTest, ResetSetsEverySensitivityTo100AndKeepsTheControllers)
{
    MpeResponseSettings chosen;
    // Five different values, so that a mix-up between dimensions would show; lift is the last and
    // gets 50.
    chosen.sensitivities = { 10, 20, 30, 40, 50 };
    chosen.strikeCc = 7;
    chosen.liftCc = 11;
    processor->setMpeResponse (chosen);
    auto& p = openPanel();
    EXPECT_EQ (p.getSlider (MpeResponseSettings::lift).getValue(), 50.0);
    EXPECT_EQ (p.getSourceBox (0).getText(), "CC 7");

    p.getResetButton().triggerClick();
    // The click is queued by triggerClick(), so the reset has not happened before this.
    pumpMessages();
    const auto after = processor->getMpeResponse();
    for (int i = 0; i < MpeResponsePanel::dimensionCount; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (after.sensitivities[(size_t) i], 100);
        EXPECT_EQ (p.getSlider (i).getValue(), 100.0);
        EXPECT_EQ (storedInt ("MpeSensitivity" + juce::String (i)), 100);
    }
    EXPECT_EQ (after.strikeCc, 7);
    EXPECT_EQ (after.liftCc, 11);
    // The stored controller is checked too, as a reset that touched it would not show until the
    // settings are read again.
    EXPECT_EQ (storedInt ("MpeStrikeCC"), 7);
}

TEST_F (MpeResponsePanelTest, TheSwitchTurnsMpeOnKeepingTheZones)
{
    auto zones = processor->getMpeZoneSettings();
    // Values the panel has no control for. The switch must take the current zone settings and
    // change just `enabled`, or these would fall back to something else.
    zones.lowerMembers = 7;
    zones.lowerNoteBend = 24;
    processor->setMpeZoneSettings (zones);
    auto& p = openPanel();

    p.getMpeSwitch().triggerClick();
    pumpMessages();
    const auto after = processor->getMpeZoneSettings();
    EXPECT_TRUE (after.enabled);
    EXPECT_EQ (after.lowerMembers, 7);
    EXPECT_EQ (after.lowerNoteBend, 24);

    // Switched off elsewhere: the next refresh shows it.
    zones.enabled = false;
    // `zones` was copied before the switch was used and still holds 7 and 24, so the processor's
    // settings change in `enabled` alone.
    processor->setMpeZoneSettings (zones);
    p.refreshFromSettings();
    EXPECT_FALSE (p.getMpeSwitch().getToggleState());
}

TEST_F (MpeResponsePanelTest, EscapeWithoutModifiersAndAPressOutsideTheCardClose)
{
    auto& p = openPanel();
    // `act` returns whether the key was consumed; `closes` says whether the panel asks to be
    // closed. The two differ for a press on the card, which is taken but keeps the panel open.
    struct Case
    {
        const char* what;
        std::function<bool()> act;
        bool consumed, closes;
    };
    const auto press = [&p] (juce::Point<float> at)
    {
        p.mouseDown (test::mouseEventFor (p, at));
        // mouseDown() returns nothing, so a press always reports true and the check of `consumed`
        // has meaning for the keys alone.
        return true;
    };
    const Case cases[] = {
        { "Escape", [&] { return p.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, true, true },
        { "Shift+Escape",
          [&] {
              return p.keyPressed (
                  juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0));
          },
          false, false },
        { "Ctrl+Escape",
          [&] {
              return p.keyPressed (
                  juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0));
          },
          false, false },
        { "Return", [&] { return p.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); }, false, false },
        { "press outside the card",
          [&] {
              // The card starts at (130, 90) in a panel of 900 x 500, so this point is well
              // outside it.
              return press ({ 2.0f, 2.0f });
          },
          true, true },
        { "press on the card", [&] { return press (p.getCard().getCentre().toFloat()); }, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The count starts again for each case, since one panel serves them all.
        closes = 0;
        EXPECT_EQ (c.act(), c.consumed);
        pumpMessages();
        EXPECT_EQ (closes, c.closes ? 1 : 0);
    }
}

TEST_F (MpeResponsePanelTest, TheCardShrinksWithThePanelAndNothingIsLaidOutWhenItIsTooNarrow)
{
    auto& p = openPanel();
    // Measured with the panel's own font and rounded up, so the expected positions hold whatever
    // typeface is in use.
    const auto titleWidth = (int) std::ceil (
        MpeResponsePanel::makeTitleFont (processor->getLookAndFeel()).getStringWidthFloat ("MPE Response"));
    struct Case
    {
        int width, height;
        juce::Rectangle<int> card;
    };
    // The card is 640 wide, or the panel's width less 16 on either side if that is smaller, and it
    // is centred: (900 - 640) / 2 = 130. At 672 it just fits in full; at 600 it shrinks to 568.
    const Case cases[] = {
        { 900, 500, { 130, 90, 640, 320 } },
        { 672, 400, { 16, 40, 640, 320 } },
        { 600, 400, { 16, 40, 568, 320 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        p.setSize (c.width, c.height);
        EXPECT_EQ (p.getCard(), c.card);
        const auto x = c.card.getX(), y = c.card.getY(), cw = c.card.getWidth();
        EXPECT_EQ (p.getTitleArea(), juce::Rectangle<int> (x + 18, y + 12, titleWidth, 24));
        EXPECT_EQ (p.getMpeSwitch().getBounds(),
                   juce::Rectangle<int> (x + 18 + titleWidth + 6, y + 12, 36, 24));
        EXPECT_EQ (p.getResetButton().getBounds(), juce::Rectangle<int> (x + cw - 128, y + 12, 80, 24));
        EXPECT_EQ (p.getCloseButton().getBounds(), juce::Rectangle<int> (x + cw - 34, y + 12, 22, 22));
        EXPECT_EQ (p.getSourceBox (1).getBounds(), juce::Rectangle<int> (x + 200, y + 275, 184, 24));
        // The slider takes up the change in width, 232 on a full card and 160 on the narrow one,
        // and ends 18 before the card's right edge. The source box keeps its 184.
        EXPECT_EQ (p.getSlider (4).getBounds(), juce::Rectangle<int> (x + 390, y + 275, cw - 408, 24));
    }

    const auto before = p.getSlider (0).getBounds();
    // 32 less the two margins leaves a card of no width. The layout then stops early, and the
    // slider keeps the bounds it had at 600.
    p.setSize (32, 400);
    EXPECT_EQ (p.getSlider (0).getBounds(), before);
}

TEST_F (MpeResponsePanelTest, TheSettingsMenuOpensItOverTheWindowAndItsCloseHidesIt)
{
    nodewharf::test::OnDesktop shown (open());
    window().showMpeResponsePanel();

    MpeResponsePanel* shownPanel = nullptr;
    // The panel is searched for by its type among the window's direct children, with messages
    // pumped until it turns up.
    ASSERT_TRUE (test::pumpUntil (
        [&]
        {
            for (auto* child : window().getChildren())
                if (auto* candidate = dynamic_cast<MpeResponsePanel*> (child))
                    shownPanel = candidate;
            return shownPanel != nullptr;
        }))
        << "no panel opened";
    EXPECT_EQ (shownPanel->getBounds(), window().getLocalBounds());
    // Keyboard focus is what lets Escape reach the panel without a click on it first.
    EXPECT_TRUE (test::pumpUntil ([shownPanel] { return shownPanel->hasKeyboardFocus (false); }));
    const auto image = window().createComponentSnapshot (window().getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (nodewharf::test::saveScreenshot (image, "mpe-response-panel"));

    // Here the close goes to the window's own handler instead of the counter used in the other
    // tests.
    shownPanel->getCloseButton().triggerClick();
    pumpMessages();
    EXPECT_FALSE (window().isMpeResponsePanelShowing());
}
