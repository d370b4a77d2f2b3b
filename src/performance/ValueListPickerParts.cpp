/*
 * Implements the picker's small parts: the mode switch, the check box, the typed-value row, the
 * hint and the cover that catches clicks while the list is off. They do not edit the value list
 * themselves. The picker pushes text, ticks and flags into them, and user actions travel back
 * through `onClick` callbacks or, from the cover, through `showEnableHint`.
 */
#include "kit/painting/EditorPalette.h"
#include "kit/painting/MenuIcons.h"
#include "kit/painting/SharedPainters.h"
#include "performance/ValueListPicker.h"

namespace nodewharf::macropanel
{
namespace
{

constexpr float iconHeight = 13.0f;
constexpr float iconGap = 5.0f;
} // namespace

ValueListPicker::ListModeButton::ListModeButton()
    : icon (ui::makeIconPath (ui::Icon::power))
{
    setComponentID ("macroValueListMode");
    setToggleable (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Starts as off, so text, title and tooltip are set before the picker first updates its
    // controls.
    setListEnabled (false);
}

void ValueListPicker::ListModeButton::setListEnabled (bool on)
{
    // No notification is sent, since this reflects a change already made in the list and must not
    // count as a click. The tooltip names what a click will do, not the present state.
    setToggleState (on, juce::dontSendNotification);
    setButtonText (on ? "On" : "Off");
    const juce::String tip = on ? "Bypass value list" : "Enable value list";
    setTitle (tip);
    setTooltip (tip);
}

void ValueListPicker::ListModeButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto on = getToggleState();
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (ui::actionButtonColour (on, highlighted || down));
    g.fillRoundedRectangle (bounds.reduced (1.0f), 4.0f);
    // The accent outline serves both the hint's call for attention and keyboard focus.
    g.setColour (attention || isFocusHighlighted() ? ui::palette::accent : ui::palette::tabFill);
    g.drawRoundedRectangle (bounds.reduced (1.5f), 4.0f, 1.0f);

    const auto area = bounds.reduced (4.0f);
    if (area.isEmpty() || icon == nullptr)
        return;

    const auto font = ui::makeLookAndFeelFont (getLookAndFeel(), 12.0f, juce::Font::plain);
    const auto iconBounds = icon->getDrawableBounds();
    // A drawable without height gets no width, which avoids a division by zero.
    const auto iconWidth =
        iconBounds.getHeight() > 0.0f ? iconHeight * iconBounds.getWidth() / iconBounds.getHeight() : 0.0f;
    const auto textWidth = font.getStringWidthFloat (getButtonText());
    // Icon, gap and text are scaled as one group so their proportions hold. With a 13 px wide icon
    // and 20 px of text the group is 38 px wide; an area 19 px wide scales it by 0.5. The gap
    // keeps the width above zero for the division.
    const auto groupWidth = iconWidth + iconGap + textWidth;
    const auto groupHeight = juce::jmax (iconHeight, font.getHeight());
    // Shrunk to fit, never enlarged.
    const auto scale = juce::jmin (1.0f, area.getWidth() / groupWidth, area.getHeight() / groupHeight);
    const auto group = area.withSizeKeepingCentre (groupWidth * scale, groupHeight * scale);

    g.setColour (on ? ui::palette::pickYellow : ui::palette::dimText);
    icon->drawWithin (
        g, group.withWidth (iconWidth * scale).withSizeKeepingCentre (iconWidth * scale, iconHeight * scale),
        juce::RectanglePlacement::centred, 1.0f);
    g.setColour (on ? ui::palette::brightText : ui::palette::dimText);
    g.setFont (font.withHeight (font.getHeight() * scale));
    g.drawText (getButtonText(), group.withTrimmedLeft ((iconWidth + iconGap) * scale),
                juce::Justification::centred, false);
}

// Keeps a reference to the font and no copy, so the font passed in must outlive the painting of
// this button. The picker passes its own `rowFont`.
ValueListPicker::ChoiceButton::ChoiceButton (const juce::Font& sharedFont)
    : font (sharedFont)
{
    // The state flips before `onClick` runs, so callbacks read the new state from
    // `getToggleState`.
    setClickingTogglesState (true);
}

void ValueListPicker::ChoiceButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto on = getToggleState();
    const auto focused = isFocusHighlighted();
    const auto e = (float) juce::jmax (getWidth() - 4, 0);
    const auto h = (float) juce::jmax (getHeight() - 2, 0);
    // An idle, unticked row gets no background and lets the well behind the list show through.
    if (highlighted || down || on || focused)
    {
        g.setColour (ui::actionButtonColour (on, highlighted || down || focused));
        g.fillRoundedRectangle (2.0f, 1.0f, e, h, 4.0f);
        if (focused)
        {
            g.setColour (ui::palette::dimText);
            g.drawRoundedRectangle (2.5f, 1.5f, e - 1.0f, h - 1.0f, 4.0f, 1.0f);
        }
    }

    // Top of the 13 px check box, centred on the row: for a row 26 px high, `h` is 24 and `m` is
    // 6.5, so the box spans 6.5 to 19.5.
    const auto m = h / 2.0f + 1.0f - 6.5f;
    if (on)
    {
        g.setColour (ui::palette::accent);
        g.fillRoundedRectangle (10.0f, m, 13.0f, 13.0f, 3.0f);
        juce::Path tick;
        tick.startNewSubPath (13.0f, m + 6.5f);
        tick.lineTo (15.3f, m + 8.8f);
        tick.lineTo (20.0f, m + 4.1f);
        g.setColour (ui::palette::controlBase);
        g.strokePath (
            tick, juce::PathStrokeType (1.45f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    else
    {
        g.setColour (ui::palette::dimText);
        // Inset by half a pixel and 12 px wide, so that with its 1 px stroke the empty box covers
        // the same 13 px square as the filled one.
        g.drawRoundedRectangle (10.5f, m + 0.5f, 12.0f, 12.0f, 3.0f, 1.0f);
    }

    g.setColour (ui::palette::brightText);
    g.setFont (font);
    // Text starts at 33, right of the check box, and ends 6 px before the background's right edge.
    // A 200 px row leaves 159 px.
    const auto textWidth = juce::jmax (juce::jmax ((int) e + 2 - 33, 0) - 6, 0);
    g.drawFittedText (getButtonText(), 33, 1, textWidth, (int) h, juce::Justification::centredLeft, 1);
}

ValueListPicker::CustomValueRow::CustomValueRow (const juce::Font& font)
    : choice (font)
{
    choice.setComponentID ("selectMacroValue");
    removeButton.setComponentID ("removeMacroValue");
    addAndMakeVisible (choice);
    addAndMakeVisible (removeButton);
}

// Runs again whenever the row is reused for another entry, so it replaces both callbacks along
// with the texts. Setting the tick sends no notification, otherwise a refresh would look like a
// user's edit.
void ValueListPicker::CustomValueRow::update (const juce::String& valueText, bool selected,
                                              std::function<void (bool)> onToggle,
                                              std::function<void()> onRemove)
{
    choice.setButtonText (valueText);
    choice.setToggleState (selected, juce::dontSendNotification);
    choice.onClick = [this, toggle = std::move (onToggle)] { toggle (choice.getToggleState()); };
    removeButton.setTitle ("Remove " + valueText);
    removeButton.setTooltip ("Remove " + valueText);
    removeButton.onClick = std::move (onRemove);
}

void ValueListPicker::CustomValueRow::resized()
{
    // The cross is centred in a 26 px column at the right and the check box gets the rest: at 200
    // px, the check box is 174 px wide and the cross starts at 179. Below 26 px the check box has
    // no width.
    const auto r = juce::jmin (getWidth(), 26);
    removeButton.setBounds (getWidth() - r + (r - 16) / 2, (getHeight() - 16) / 2, 16, 16);
    choice.setBounds (0, 0, getWidth() - r, getHeight());
}

ValueListPicker::EnableHint::EnableHint()
{
    setComponentID ("enableMacroValueHint");
    setText ("Turn on the value list to edit it.", juce::dontSendNotification);
    // Clicks pass through to the cover underneath, which restarts the hint's timer. The hint is
    // hidden from accessibility clients because the picker announces its text.
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
}

void ValueListPicker::EnableHint::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (ui::palette::controlBase.brighter (0.065f));
    g.fillRoundedRectangle (bounds, 6.0f);
    g.setColour (ui::palette::tabFill);
    g.drawRoundedRectangle (bounds, 6.0f, 1.0f);
    g.setColour (ui::palette::brightText);
    g.setFont (getFont());
    // Wraps to at most two lines, and the scale of 1.0 keeps the letters from being squeezed to
    // fit.
    g.drawFittedText (getText(), 8, 2, juce::jmax (0, getWidth() - 16), juce::jmax (0, getHeight() - 4),
                      juce::Justification::centred, 2, 1.0f);
}

ValueListPicker::DisabledControls::DisabledControls (ValueListPicker& owner)
    : picker (owner)
{
    setComponentID ("disabledMacroValueControls");
    // A click on the cover leaves the keyboard focus where it was.
    setMouseClickGrabsKeyboardFocus (false);
    setAccessible (false);
}

// Reacts to a touch or to the left button alone; a right click, or both buttons together, shows no
// hint. The cover takes the press either way, so the controls below never get it.
void ValueListPicker::DisabledControls::mouseDown (const juce::MouseEvent& event)
{
    if (event.source.isTouch() || (event.mods.isLeftButtonDown() && ! event.mods.isRightButtonDown()))
        picker.showEnableHint();
}
} // namespace nodewharf::macropanel
