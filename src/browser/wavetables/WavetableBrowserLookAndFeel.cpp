/*
 * Draws the browser's buttons and its slider as rounded shapes tinted with the accent colour. The
 * accent is fetched on each call, so a changed accent shows at the next repaint. Button and slider
 * fade through the same isDisabled test.
 */
#include "browser/wavetables/WavetableBrowserLookAndFeel.h"

#include "browser/wavetables/WavetableBrowserPalette.h"

namespace nodewharf::ui
{
namespace colours = wavetableBrowserPalette;

namespace
{
// Also true when only the parent is disabled, so a control fades together with its container.
bool isDisabled (const juce::Component& component)
{
    const auto* parent = component.getParentComponent();
    return ! component.isEnabled() || (parent != nullptr && ! parent->isEnabled());
}
} // namespace

void WavetableBrowser::BrowserLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                                 const juce::Colour& background,
                                                                 bool highlighted, bool down)
{
    const auto accent = getBrowserAccentColour();
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // button.
    const auto area = juce::Rectangle<float> (0.5f, 0.5f, (float) button.getWidth() - 1.0f,
                                              (float) button.getHeight() - 1.0f);
    // Pressed wins over hovered: 22 % accent, then 13 %, and otherwise the plain background.
    auto fill = background.interpolatedWith (accent, down ? 0.22f : highlighted ? 0.13f : 0.0f);
    if (isDisabled (button))
        fill = fill.withMultipliedAlpha (0.38f);
    g.setColour (fill);
    g.fillRoundedRectangle (area, 6.0f);
    // A toggled button and a focused one share the accent outline; false means that focus on a
    // child does not count.
    g.setColour (button.getToggleState() || button.hasKeyboardFocus (false)
                     ? accent.withAlpha ((juce::uint8) 0xa6)
                     : colours::border);
    g.drawRoundedRectangle (area, 6.0f, 1.0f);
}

juce::Font WavetableBrowser::BrowserLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return makeBrowserFont (14.0f, true);
}

void WavetableBrowser::BrowserLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width,
                                                             int height, float sliderPos, float, float,
                                                             juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto accent = getBrowserAccentColour();
    // The track is 4 pixels high around the middle: y = 0 and height = 20 give a centre of 10 and
    // a track from 8 to 12.
    const auto centreY = (float) y + (float) height * 0.5f;
    const auto track = juce::Rectangle<float> ((float) x, centreY - 2.0f, (float) width, 4.0f);
    g.setColour (colours::border);
    g.fillRoundedRectangle (track, 2.0f);
    g.setColour (accent.withMultipliedAlpha (0.55f));
    // The filled part is limited to the track, so a position outside it cannot produce a negative
    // or overlong width; the thumb below uses the position as given.
    g.fillRoundedRectangle (track.withRight (juce::jlimit (track.getX(), track.getRight(), sliderPos)), 2.0f);

    const auto thumbCentre = juce::Point<float> (sliderPos, centreY);
    g.setColour (isDisabled (slider) ? accent.withMultipliedAlpha (0.28f) : accent);
    g.fillEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre (thumbCentre));
    // The ring's radius is 8 against the thumb's 5, which leaves a gap of about 3 pixels.
    if (slider.hasKeyboardFocus (false))
        g.drawEllipse (juce::Rectangle<float> (16.0f, 16.0f).withCentre (thumbCentre), 1.0f);
}
} // namespace nodewharf::ui
