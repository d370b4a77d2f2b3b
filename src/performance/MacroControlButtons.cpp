/*
 * Draws the strip's three small widgets and filters their mouse input. Each guarded press or
 * release asks the owning control whether it is locked or its cached targets are stale, and drops
 * the event if so. Touches also go through the owner's touch filter, which can take a touch away
 * before it becomes a click or opens an editor. Painting reads only the widget's own fields and
 * button state, so whoever changes a field such as the colour or style must also cause a repaint.
 */
#include "performance/MacroControl.h"

#include "catalogue/ValueTexts.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf
{
namespace
{
constexpr int boxedStyle = 0, pillStyle = 1, lampStyle = 2, switchStyle = 3;
} // namespace

MacroControl::OptionButton::OptionButton (MacroControl& ownerToUse)
    : owner (ownerToUse)
{
}

// Dropping the press here also blocks the click: the button never enters its down state, and the
// base class clicks on release only from that state.
void MacroControl::OptionButton::mouseDown (const juce::MouseEvent& e)
{
    if (owner.locked || ! owner.hasCurrentTargets())
        return;
    juce::TextButton::mouseDown (e);
}

void MacroControl::OptionButton::mouseUp (const juce::MouseEvent& e)
{
    // A swallowed touch must not click: the button leaves its down state before the normal release.
    if (e.source.isTouch() && owner.touchFilter && owner.touchFilter (e.source.getIndex()))
        setState (juce::Button::buttonNormal);
    // The release is forwarded even when the filter took the touch, so that the base class can
    // update its hover and down state.
    juce::TextButton::mouseUp (e);
}

void MacroControl::OptionButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const bool on = getToggleState();
    const auto accent = juce::Colour (colour);
    // Used as it stands by the boxed style only; the other styles replace it once they know how
    // much room their lamp or switch takes.
    juce::Rectangle<float> textArea (4.0f, 0.0f, w - 8.0f, h);

    // A style outside 0..3, such as -1 or 7, is drawn as the boxed one.
    if (buttonStyle == boxedStyle || buttonStyle < 0 || buttonStyle > switchStyle)
    {
        ui::drawValueBoxFrame (g, getLocalBounds().toFloat(), highlighted || down);
        // Off state only, because the on state below strokes the same rectangle more strongly.
        if (hasCustomColour && ! on)
        {
            g.setColour (accent.withAlpha (0.6f));
            g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 4.0f, 1.0f);
        }
        if (on)
        {
            // The cast picks the 0..255 overload of `withAlpha`, so 43 is about 17 % opacity; a
            // plain int would be ambiguous with the float overload.
            g.setColour (accent.withAlpha ((juce::uint8) 43));
            g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
            g.setColour (accent.withAlpha (0.8f));
            g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 4.0f, 1.0f);
        }
        // Drawn last so that it darkens the frame and the on fill alike.
        if (down)
        {
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 26));
            g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
        }
    }
    else
    {
        const float corner = buttonStyle == pillStyle ? h / 2.0f : 4.0f;
        g.setColour (on ? accent.withAlpha (down ? 0.35f : 0.22f) : ui::palette::sidePanelBackground);
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);
        g.setColour (accent.withAlpha (on || highlighted ? 0.95f : 0.4f));
        g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, corner, 1.0f);

        // Clamped so that a button narrower than 12 pixels gets no room instead of a negative
        // width. The indicators below take at most `room`, so what is left for the text cannot go
        // below zero either.
        float room = std::max (0.0f, w - 12.0f);
        float textStart = 6.0f;
        if (buttonStyle == lampStyle)
        {
            // With a 100 by 24 button, u is 10 and a is 16: the lamp sits at x 9, y 7, the text
            // starts at 22 and keeps 88 - 16 = 72 pixels, which ends it 6 pixels before the right
            // edge.
            const float u = std::min (h - 6.0f, 10.0f);
            const float a = std::min (room, u + 6.0f);
            const float x = 6.0f + (a - u) / 2.0f, y = (h - u) / 2.0f;
            if (on)
            {
                g.setColour (accent.withAlpha ((juce::uint8) 38));
                g.fillEllipse (x - 2.0f, y - 2.0f, u + 4.0f, u + 4.0f);
                g.setColour (accent);
            }
            else
                g.setColour (ui::palette::disabledCross);
            g.fillEllipse (x, y, u, u);
            textStart = a + 6.0f;
            room -= a;
        }
        else if (buttonStyle == switchStyle)
        {
            // With a 100 by 24 button, u is 16 and a is 37: a 32 by 16 track at x 8.5, and a 12
            // pixel thumb at x 10.5 when off or 26.5 when on, 2 pixels inside the track at either
            // end. The text then gets 51 pixels from x 43.
            const float u = std::min (h - 4.0f, 16.0f);
            const float a = std::min (room, 2.0f * u + 5.0f);
            const float x = 6.0f + (a - 2.0f * u) / 2.0f, y = (h - u) / 2.0f;
            g.setColour (on ? accent.withAlpha ((juce::uint8) 128) : ui::palette::tabFill);
            g.fillRoundedRectangle (x, y, 2.0f * u, u, u / 2.0f);
            const float knobSize = std::max (0.0f, u - 4.0f);
            g.setColour (on ? accent : ui::palette::dimText);
            g.fillEllipse (on ? x + u + 2.0f : x + 2.0f, y + 2.0f, knobSize, knobSize);
            textStart = a + 6.0f;
            room -= a;
        }
        textArea = { textStart, 0.0f, room, h };
    }

    g.setColour (ui::palette::brightText.withAlpha ((juce::uint8) 224));
    g.setFont (ui::makeLookAndFeelFont (getLookAndFeel(), fontHeight, juce::Font::plain));
    g.drawFittedText (ui::tightenUnitSuffix (getButtonText()), textArea.toNearestInt(),
                      juce::Justification::centred, 1);
}

MacroControl::MasterValueLabel::MasterValueLabel (MacroControl& ownerToUse)
    : owner (ownerToUse)
{
}

// Replaces the base label's release handling without calling it, so `editable` alone decides about
// click editing. The event's modifiers still name the button being released, which is why a left
// button test works on a release.
void MacroControl::MasterValueLabel::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown() || owner.locked || ! owner.hasCurrentTargets())
        return;
    if (e.source.isTouch() && owner.touchFilter && owner.touchFilter (e.source.getIndex()))
        return;
    // A press that moved, or that is released outside the label, opens nothing.
    if (editable && isEnabled() && getLocalBounds().contains (e.getPosition())
        && ! e.mouseWasDraggedSinceMouseDown() && ! e.mods.isRightButtonDown())
        showEditor();
}

MacroControl::RemoveMacroButton::RemoveMacroButton()
    : MacroPanelButton<juce::Button> ("Remove macro")
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void MacroControl::RemoveMacroButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool focused = isFocusHighlighted();
    const bool active = highlighted || down || focused;
    const juce::Rectangle<float> r (0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f);
    g.setColour (active ? ui::palette::tabFill : ui::palette::controlBase);
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (highlighted || focused ? ui::palette::accent.withAlpha ((juce::uint8) 0xB2)
                                        : ui::palette::tabFill);
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    // The middle of the half-pixel inset frame: a width of 20 gives 19 / 2 + 0.5 = 10. The cross
    // reaches 4 pixels from there each way, whatever the button's size.
    const juce::Point<float> centre (((float) getWidth() - 1.0f) / 2.0f + 0.5f,
                                     ((float) getHeight() - 1.0f) / 2.0f + 0.5f);
    g.setColour (active ? ui::palette::brightText
                        : (isEnabled() ? ui::palette::dimText : ui::palette::disabledCross));
    g.drawLine (centre.x - 4.0f, centre.y - 4.0f, centre.x + 4.0f, centre.y + 4.0f, 1.2f);
    g.drawLine (centre.x + 4.0f, centre.y - 4.0f, centre.x - 4.0f, centre.y + 4.0f, 1.2f);
}
} // namespace nodewharf
