/*
 * Paints a dialog button from its current state: the look, enabled state, focus and pointer choose
 * three colours, then the fill, the outline and the label are drawn over one another in that
 * order. Nothing is cached between paints.
 */
#include "kit/widgets/DraggableDialogActionButton.h"

#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf::ui
{
namespace
{
constexpr int darkStyle = 1;
constexpr float cornerSize = 6.0f;
constexpr float maxFontHeight = 14.0f;
} // namespace

DraggableDialog::ActionButton::ActionButton (const juce::String& label, bool primary, int lookStyle)
    : juce::Button (label)
    , isPrimary (primary)
    , style (lookStyle)
{
    setButtonText (label);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void DraggableDialog::ActionButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto enabled = isEnabled(); // false as well when a parent is disabled
    const auto focused = hasKeyboardFocus (false);
    juce::Colour fill, outline, textColour;
    if (style == darkStyle)
    {
        textColour = enabled ? palette::brightText : palette::disabledCross;
        // The dark fill does not depend on `isPrimary`; in this look only the bold font marks the
        // primary button.
        fill = enabled ? actionButtonColour (false, isHighlighted || isDown) : palette::controlBase;
        outline = focused ? palette::accent : palette::tabFill;
    }
    else
    {
        textColour = enabled ? palette::lightButtonText : palette::lightButtonGrey;
        fill = ! enabled   ? palette::lightButtonDisabledFill
               : isPrimary ? palette::lightPrimaryButtonFill
                           : palette::lightButtonFill;
        // Pressed is tested before hovered, as a button can be both; the fill moves 12% or 6%
        // towards the text colour.
        if (enabled && isDown)
            fill = fill.interpolatedWith (textColour, 0.12f);
        else if (enabled && isHighlighted)
            fill = fill.interpolatedWith (textColour, 0.06f);
        // Focus wins over the primary outline, and shows on a disabled button as well.
        outline = focused                ? palette::lightButtonGrey
                  : enabled && isPrimary ? palette::lightOutline
                                         : palette::lightButtonOutline;
    }

    const auto w = (float) getWidth(), h = (float) getHeight();
    // Half a pixel in, so the one-pixel outline falls on whole pixels and is not cut at the edge.
    const juce::Rectangle<float> shape (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f));
    g.setColour (fill);
    g.fillRoundedRectangle (shape, cornerSize);
    g.setColour (outline);
    g.drawRoundedRectangle (shape, cornerSize, 1.0f);

    g.setColour (textColour);
    // Half the height up to 14: a button 22 high gets 11, one of 28 or more gets 14.
    g.setFont (makeLookAndFeelFont (getLookAndFeel(), juce::jmin (h / 2.0f, maxFontHeight),
                                    isPrimary ? juce::Font::bold : juce::Font::plain));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}
} // namespace nodewharf::ui
