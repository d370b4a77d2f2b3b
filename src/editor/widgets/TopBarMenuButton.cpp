/*
 * Paints a flat text button with a menu triangle and answers whether a top bar button should look
 * enabled. The base class handles clicks; the code here sets only the cursor, the focus behaviour
 * and the look. Dimming applies to the text and triangle alike, through one colour.
 */
#include "editor/widgets/TopBarMenuButton.h"

#include "framework/lookandfeel/ColourMaths.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf::ui
{
namespace
{
constexpr float highlightedAlpha = 0.04f, pressedAlpha = 0.08f;
constexpr float fontHeight = 12.0f;
} // namespace

bool isShownEnabled (const juce::Component& button)
{
    const auto* parent = button.getParentComponent();
    return button.isEnabled() && (parent == nullptr || parent->isEnabled());
}

TopBarMenuButton::TopBarMenuButton (const juce::String& buttonText)
    : juce::TextButton (buttonText)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void TopBarMenuButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    if (highlighted || down)
    {
        // A press wins over hovering, since both flags may be set at once.
        g.setColour (torvel::withAlphaScaled (palette::white, down ? pressedAlpha : highlightedAlpha));
        g.fillRoundedRectangle (2.0f, 2.0f, w - 4.0f, h - 4.0f, 3.0f);
    }

    const auto colour =
        torvel::withAlphaScaled (palette::text, isShownEnabled (*this) ? 1.0f : disabledContentAlpha);
    // Reserves 40 px: at a width of 100 the text box spans 8 to 68 and the triangle 85.5 to 90.5.
    // Very narrow buttons get an empty box instead of a negative width.
    const auto textWidth = juce::jmax (juce::jmax (w - 24.0f, 0.0f) - 16.0f, 0.0f);
    g.setColour (colour);
    g.setFont (makeLookAndFeelFont (getLookAndFeel(), fontHeight, juce::Font::plain));
    g.drawText (getButtonText().toUpperCase(), juce::Rectangle<float> (8.0f, 0.0f, textWidth, h),
                juce::Justification::centred, false);

    const auto x = w - 12.0f;
    juce::Path triangle;
    triangle.addTriangle (x - 2.5f, h * 0.5f - 1.5f, x + 2.5f, h * 0.5f - 1.5f, x, h * 0.5f + 2.0f);
    g.fillPath (triangle);
}
} // namespace nodewharf::ui
