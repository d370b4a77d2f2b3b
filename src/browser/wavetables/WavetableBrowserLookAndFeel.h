/*
 * Declares the drawing overrides of a look and feel nested in WavetableBrowser; whatever is not
 * overridden falls back to LookAndFeel_V4.
 */
#pragma once

#include "browser/wavetables/WavetableBrowser.h"

namespace nodewharf::ui
{
/** The buttons and the position slider of the wavetable browser. */
class WavetableBrowser::BrowserLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    // sliderPos is the thumb's place in pixels, not the slider's value; the implementation ignores
    // minPos and maxPos.
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minPos, float maxPos, juce::Slider::SliderStyle, juce::Slider&) override;
};
} // namespace nodewharf::ui
