/*
 * Puts a colour selector above an "Apply" button and passes the selector's colour on when that
 * button is clicked. Until then, changes stay in the selector.
 */
#include "performance/ColourEditor.h"

#include "kit/painting/EditorPalette.h"

namespace nodewharf::ui
{
namespace
{
constexpr int selectorEdgeGap = 4, buttonBand = 40, initialWidth = 260, initialHeight = 280;
} // namespace

ColourEditor::ColourEditor (juce::Colour initial, std::function<void (juce::Colour)> applied)
    : selector (juce::ColourSelector::showColourAtTop | juce::ColourSelector::showSliders
                    | juce::ColourSelector::showColourspace,
                selectorEdgeGap)
    , applyButton ("Apply")
    , onApply (std::move (applied))
{
    setComponentID ("performanceColourEditor");
    selector.setComponentID ("performanceColourSelector");
    applyButton.setComponentID ("performanceColourApply");

    selector.setCurrentColour (initial, juce::dontSendNotification);
    selector.setColour (juce::ColourSelector::backgroundColourId, palette::controlBase);
    addAndMakeVisible (selector);
    addAndMakeVisible (applyButton);

    applyButton.onClick = [this]
    {
        const auto colour = selector.getCurrentColour().withAlpha ((juce::uint8) 255);
        if (onApply)
            onApply (colour);
        // The call-out is looked up at the click, since the editor has no parent yet while it is
        // being constructed. Without one, the colour is still applied and nothing is closed.
        if (auto* callOut = findParentComponentOfClass<juce::CallOutBox>())
            callOut->dismiss();
    };
    // Comes last because it triggers resized(): at 260 by 280 the selector gets 260 by 240 and the
    // button sits at (176, 246), 8 from the right and bottom edges.
    setSize (initialWidth, initialHeight);
}

void ColourEditor::resized()
{
    selector.setBounds (0, 0, getWidth(), getHeight() - buttonBand);
    applyButton.setBounds (getWidth() - 84, getHeight() - 34, 76, 26);
}
} // namespace nodewharf::ui
