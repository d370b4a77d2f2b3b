/*
 * Paints the dialog's option cards, action pills and remember toggle by hand instead of through
 * the look-and-feel. The paint methods read toggle state, focus and size on each call and keep no
 * state of their own, so a repaint is enough to show a change. The cards carry a title, a
 * description and an icon selector, and share one radio group, which makes choosing one clear its
 * siblings. The two small helpers turn fractions into the 8-bit channel values the colours need.
 */
#include "editor/PatchChoiceDialog.h"
#include "editor/painting/PatchChoiceGlyphs.h"
#include "kit/painting/EditorPalette.h"

namespace nodewharf::ui
{
namespace
{
// Must not be 0, which JUCE reads as "no group". Exclusion works among sibling buttons, so the
// cards need the same parent.
constexpr int optionRadioGroup = 1;
// A smaller factor lifts more: a channel of 100 becomes 119 when pressed and 110 when hovered.
constexpr float pressedLift = 0.877193f;
constexpr float hoverLift = 0.9345794f;

/** Each channel moved towards palette::white: 255 - (255 - c) x f, truncated. */
juce::Colour lifted (juce::Colour colour, float f)
{
    // Needs f within 0 to 1 so the result stays in byte range; 1 leaves a channel as it is, and
    // 255 stays 255 for any f.
    const auto lift = [f] (juce::uint8 c) { return (juce::uint8) (255.0f - (255.0f - (float) c) * f); };
    return juce::Colour (lift (colour.getRed()), lift (colour.getGreen()), lift (colour.getBlue()),
                         colour.getAlpha());
}

// Returns a byte on purpose: Colour::withAlpha also has a float overload that expects 0 to 1. For
// example, 0.14 gives 36 and 0.07 gives 18.
juce::uint8 alphaOf (float fraction)
{
    return (juce::uint8) juce::roundToInt (255.0f * fraction);
}
} // namespace

PatchChoiceDialog::Option::Option (const juce::String& title, const juce::String& optionText,
                                   juce::int32 icon)
    : juce::TextButton (title)
    , description (optionText)
    , iconSelector (icon)
{
    // A plain TextButton doesn't toggle on click. Together with the radio group, clicking the
    // selected card leaves it selected.
    setClickingTogglesState (true);
    setRadioGroupId (optionRadioGroup);
    // Hands the text to accessibility clients too, since the painted description is only pixels to
    // them.
    setDescription (optionText);
}

void PatchChoiceDialog::Option::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto selected = getToggleState();
    const auto w = (float) getWidth(), h = (float) getHeight();
    auto base = selected ? palette::choiceOptionSelected : palette::choiceOption;
    // Pressed is tested first because a button held under the pointer is usually highlighted as
    // well.
    if (isDown)
        base = lifted (base, pressedLift);
    else if (isHighlighted)
        base = lifted (base, hoverLift);

    g.setColour (base);
    g.fillRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 14.0f);
    // Keyboard focus outranks selection for the edge colour; the tick and the glyph colour still
    // show which card is selected.
    g.setColour (hasKeyboardFocus (false) ? palette::choiceAccent
                                          : (selected ? palette::choiceSelectedEdge : palette::choiceEdge));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 14.0f, 1.15f);

    // Centres a space 38 high: a card 94 high puts the glyph at y = 28.
    drawPatchChoiceGlyph (g, iconSelector, { 16.0f, (h - 38.0f) / 2.0f },
                          selected ? palette::choiceAccent : palette::choiceMutedText);

    const auto x = iconSelector != noIcon ? 72 : 15;
    const auto width = getWidth();
    g.setColour (palette::choiceText);
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), "Bold", 19.0f));
    // The title stops at w - 43, 10 short of the tick at w - 33. The description sits below the
    // tick, so it may run on to w - 15.
    g.drawText (getButtonText(), x, 15, width - x - 43, 28, juce::Justification::centredLeft, true);
    g.setColour (palette::choiceMutedText);
    g.setFont (juce::Font (15.0f));
    g.drawText (description, x, 48, width - x - 15, 26, juce::Justification::centredLeft, true);

    if (selected)
        drawChoiceTick (g, { w - 33.0f, 22.0f, 14.0f, 14.0f }, true, palette::choiceAccent);
}

PatchChoiceDialog::Action::Action (const juce::String& label, bool isPrimary)
    : juce::TextButton (label)
    , primary (isPrimary)
{
}

void PatchChoiceDialog::Action::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    // The 1.25 outline reaches 0.625 beyond its path, so an inset of 0.75 keeps it whole inside
    // the bounds.
    const auto area = getLocalBounds().toFloat().reduced (0.75f);
    // Half the height as corner radius gives fully round ends.
    const auto corner = area.getHeight() / 2.0f;
    const auto focused = hasKeyboardFocus (false);
    if (primary)
    {
        g.setColour (isDown ? palette::choiceAccent : isHighlighted ? palette::white : palette::choiceText);
        g.fillRoundedRectangle (area, corner);
        if (focused)
        {
            g.setColour (palette::choiceAccent);
            g.drawRoundedRectangle (area, corner, 1.25f);
        }
    }
    else
    {
        // At rest a secondary button has no fill and shows what lies behind it.
        if (isDown || isHighlighted)
        {
            g.setColour (palette::white.withAlpha (alphaOf (isDown ? 0.14f : 0.07f)));
            g.fillRoundedRectangle (area, corner);
        }
        g.setColour (focused ? palette::choiceAccent : palette::choiceButtonEdge);
        g.drawRoundedRectangle (area, corner, 1.25f);
    }

    g.setColour (primary ? palette::choicePrimaryText : palette::choiceMutedText);
    g.setFont (juce::Font (17.0f, primary ? juce::Font::bold : juce::Font::plain));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}

// ToggleButton switches click toggling on by itself, so nothing needs setting here.
PatchChoiceDialog::Remember::Remember()
    : juce::ToggleButton ("Remember my choice")
{
}

void PatchChoiceDialog::Remember::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto selected = getToggleState();
    // The box's place is fixed, with its centre at y = 18, while the label is centred in the full
    // height; the two line up when the button is 36 high.
    const juce::Rectangle<float> box (3.0f, 7.0f, 22.0f, 22.0f);
    if (selected || isHighlighted || isDown)
    {
        // Selection decides the tint, so hovering or pressing a ticked box doesn't change it.
        g.setColour (palette::choiceAccent.withAlpha (alphaOf (selected ? 0.17f : 0.09f)));
        g.fillEllipse (box);
    }
    drawChoiceTick (g, box, selected,
                    selected || hasKeyboardFocus (false) ? palette::choiceAccent : palette::choiceTickEdge);

    g.setColour (palette::choiceText);
    g.setFont (juce::Font (19.0f));
    g.drawText (getButtonText(), 38, 0, getWidth() - 38, getHeight(), juce::Justification::centredLeft, true);
}
} // namespace nodewharf::ui
