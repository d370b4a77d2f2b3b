/*
 * Turns a transport state into the button's enabled flag, toggle state and texts, and paints from
 * those stored values alone. A new state therefore reaches the screen only through
 * setTransportState. The toggle state chooses between square and triangle, and the label is
 * whatever text was last set.
 */
#include "editor/widgets/TopBarTransportButton.h"

#include "framework/lookandfeel/ColourMaths.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf::ui
{
namespace
{
constexpr float pressedAlpha = 0.17f, highlightedAlpha = 0.11f, restingAlpha = 0.06f;
constexpr float fontHeight = 12.0f;
} // namespace

TopBarTransportButton::TopBarTransportButton()
    : juce::TextButton ("Play")
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setMouseClickGrabsKeyboardFocus (false);
}

void TopBarTransportButton::setTransportState (int state)
{
    const auto running = state == someRunning;
    setEnabled (state != noClockedModule);
    // No notification goes out, so reporting a state is not mistaken for a change made by the
    // user.
    setToggleState (running, juce::dontSendNotification);
    setButtonText (running ? "Stop" : "Play");
    setTitle (running ? "Stop all sequencers and Clock Utilities"
                      : "Play all sequencers and Clock Utilities");
    // Comes last because it reads back the title and asks for the enabled state, both set above.
    setTooltip (isShownEnabled (*this) ? getTitle()
                                       : juce::String ("No sequencers or Clock Utilities in this preset"));
}

void TopBarTransportButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto on = getToggleState();
    const auto enabled = isShownEnabled (*this);
    if (enabled && (highlighted || down || on || hasKeyboardFocus (false)))
    {
        // A press outranks hovering; a button that is merely on or focused gets the faintest fill.
        const auto alpha = down ? pressedAlpha : highlighted ? highlightedAlpha : restingAlpha;
        g.setColour (torvel::withAlphaScaled (on ? palette::accent : palette::white, alpha));
        g.fillRoundedRectangle (2.0f, 2.0f, w - 4.0f, h - 4.0f, 3.0f);
    }

    // The label box begins after the space kept for the symbol. At width 60, s is 12, the symbol
    // centres on x = 14, and the box starts at 21 and is 32 wide. Because s never exceeds the
    // clamped width, the box width cannot go negative.
    const auto s = juce::jmin (juce::jmax (w - 16.0f, 0.0f), 12.0f);
    const auto cx = s * 0.5f + 8.0f, cy = juce::jmax (h, 0.0f) * 0.5f - 0.5f;
    const auto alpha = enabled ? 1.0f : disabledContentAlpha;
    if (on)
    {
        g.setColour (palette::accent);
        g.fillRoundedRectangle (cx - 6.0f, cy - 6.0f, 12.0f, 12.0f, 1.0f);
    }
    else
    {
        juce::Path triangle;
        triangle.addTriangle (cx - 5.0f, cy - 6.0f, cx - 5.0f, cy + 6.0f, cx + 5.0f, cy);
        g.setColour (torvel::withAlphaScaled (palette::text, alpha));
        g.fillPath (triangle);
    }

    g.setColour (torvel::withAlphaScaled (palette::text, alpha));
    g.setFont (makeLookAndFeelFont (getLookAndFeel(), fontHeight, juce::Font::plain));
    g.drawText (getButtonText().toUpperCase(),
                juce::Rectangle<float> (s + 9.0f, -0.5f, juce::jmax (w - 16.0f, 0.0f) - s, h),
                juce::Justification::centred, false);
}
} // namespace nodewharf::ui
