#pragma once

#include "kit/painting/EditorPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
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
