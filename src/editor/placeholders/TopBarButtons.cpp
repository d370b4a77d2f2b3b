/*
 * Paints flat text buttons in place of the look-and-feel's own drawing, while clicks and button
 * state stay with juce::TextButton. The transport button differs only in its fixed text.
 */
#include "editor/placeholders/TopBarButtons.h"

#include "editor/painting/EditorPalette.h"
#include "editor/painting/SharedPainters.h"

namespace nodewharf::ui
{
TopBarMenuButton::TopBarMenuButton (const juce::String& buttonText)
    : juce::TextButton (buttonText)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Both calls are needed to leave the keyboard focus where it was, also after a click.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void TopBarMenuButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto area = getLocalBounds().toFloat().reduced (1.5f);
    // Pressed wins over hovered, as both can be true together.
    g.setColour (juce::Colour (0xFF232323).brighter (down ? 0.1f : highlighted ? 0.05f : 0.0f));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (juce::Colour (0xFF0A0A0B));
    g.drawRoundedRectangle (area, 3.0f, 1.0f);
    // Upper-cased for drawing only; the stored button text keeps its case.
    drawLabelText (g, getButtonText().toUpperCase(), getLocalBounds().toFloat(), 12.0f, palette::text,
                   juce::Justification::centred, juce::Font::plain);
}

TopBarTransportButton::TopBarTransportButton()
    : TopBarMenuButton ("Play")
{
}
} // namespace nodewharf::ui
