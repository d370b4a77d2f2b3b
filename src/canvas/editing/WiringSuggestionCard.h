#pragma once

#include "canvas/PatchCanvas.h"
#include "kit/widgets/RemoveButton.h"

namespace nodewharf
{
/** A card at the bottom left of the canvas. As the suggestion card it offers the starter patch or a wiring
    suggestion: a title (the counts while previewing), a Preview / Apply button and a dismiss cross. In hint
    mode, which its first hint text turns on for good, it shows a wrapped hint and the cross only. The canvas
    installs the buttons' handlers. Message thread. */
class PatchCanvas::WiringSuggestionCard : public juce::Component
{
public:
    WiringSuggestionCard();

    /** The texts of a suggestion: a wiring suggestion when `moduleCount` is not above 0, else the starter
        patch; the button reads Apply while `previewing`. */
    void setSuggestion (bool previewing, int cableCount, int moduleCount);
    /** Puts the card into hint mode with `text`. */
    void setHintText (const juce::String& text);
    /** Places the card in the canvas; empty bounds when it has no room. */
    void layoutInCanvas();

    void paint (juce::Graphics&) override;
    void lookAndFeelChanged() override;

    bool isHintMode() const { return ! primaryButton.isVisible(); }
    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getDetail() const noexcept { return detail; }
    bool isPreviewing() const noexcept { return previewing; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }

    /** Preview or Apply; hidden in hint mode. */
    juce::TextButton primaryButton;
    ui::RemoveButton dismissButton;

private:
    juce::Font cardFont();

    juce::Rectangle<int> textArea;
    juce::TextLayout hintLayout;
    juce::String title, detail;
    bool previewing = false;
};
} // namespace nodewharf
