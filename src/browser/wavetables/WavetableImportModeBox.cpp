/*
 * Gives the combo box its own frame, chevron and text position. The text is still drawn by the
 * child label: resized keeps the label clear of the right end, where paint puts the chevron, so
 * the two sets of distances have to be changed together.
 */
#include "browser/wavetables/WavetableImportModeBox.h"

#include "browser/wavetables/WavetableBrowserPalette.h"

namespace nodewharf::ui
{
namespace colours = wavetableBrowserPalette;

namespace
{
// ComboBox does not expose its label, so it is searched for among the children; the result is null
// if there is none.
juce::Label* textLabelOf (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}
} // namespace

void WavetableBrowser::ImportModeBox::resized()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    if (auto* text = textLabelOf (*this))
    {
        // Runs first because it sets the label up in the look and feel's way, bounds included; the
        // lines below then replace border and bounds.
        getLookAndFeel().positionComboBoxText (*this, *text);
        const juce::BorderSize<int> border (1, 0, 1, 0);
        if (text->getBorderSize() != border)
            text->setBorderSize (border);
        // Keeps 10 pixels free on the left and 28 on the right: a box 120 wide gets a label of 82,
        // and a very narrow one gets 0.
        text->setBounds (10, 0, std::max (0, std::max (0, getWidth() - 10) - 28), getHeight());
    }
}

void WavetableBrowser::ImportModeBox::paint (juce::Graphics& g)
{
    const auto w = (float) std::max (0, getWidth() - 1), h = (float) std::max (0, getHeight() - 1);
    const auto area = juce::Rectangle<float> (0.5f, 0.5f, w, h);
    g.setColour (isPopupActive() ? colours::openBoxFill : colours::panelFill);
    g.fillRoundedRectangle (area, 6.0f);
    // true also counts focus held by a child such as the label.
    g.setColour (hasKeyboardFocus (true) ? getBrowserAccentColour().withAlpha ((juce::uint8) 178)
                                         : colours::border);
    g.drawRoundedRectangle (area, 6.0f, 1.0f);

    // The centre lies 14 pixels left of the outline's right edge: for a width of 120 it is 105.5,
    // clear of the label's end at 92.
    const auto cx = w + 0.5f - 14.0f, cy = h * 0.5f + 0.5f;
    juce::Path chevron;
    chevron.startNewSubPath (cx - 4.0f, cy - 2.0f);
    chevron.lineTo (cx, cy + 2.0f);
    chevron.lineTo (cx + 4.0f, cy - 2.0f);
    g.setColour (colours::mutedText);
    g.strokePath (chevron,
                  juce::PathStrokeType (1.35f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace nodewharf::ui
