#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
/** Colours of the Host panels' frame. */
namespace hostPanelColours
{
const juce::Colour backdrop { 0xc20b0e13 };
const juce::Colour cardFill { 0xff1b222c };
const juce::Colour cardOutline { 0xa6697185 };
const juce::Colour title { 0xffece8df };
const juce::Colour subtitle { 0xffa2aab3 };
const juce::Colour shadow { juce::Colour (0xff000000).withAlpha ((juce::uint8) 166) };
const juce::Colour buttonOutline { 0xff697185 };
const juce::Colour focusedOutline { 0xffbca5eb };
const juce::Colour closeHover { 0x3862bfdc };
const juce::Colour closeCross { juce::Colours::white.withAlpha ((juce::uint8) 122) };
const juce::Colour closeCrossDown { juce::Colours::white.withAlpha ((juce::uint8) 219) };
} // namespace hostPanelColours

/** Rounded, softly lit buttons and text fields and a table header for the children of a Host panel's card. */
class HostPanelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& name,
                                int columnId, int width, int height, bool mouseOver, bool mouseDown,
                                int columnFlags) override;
};

/** `colour` lightened by `factor`: each of red, green and blue becomes 255 - (255 - c) / (1 + factor). */
juce::Colour lightenedBy (juce::Colour colour, float factor);
} // namespace nodewharf
