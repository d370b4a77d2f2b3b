#include "editor/NodewharfPluginWindow.h"

#include "editor/painting/EditorPalette.h"

// The top bar as far as the window needs it before the top bar is built: the product name, the voices and
// transport buttons at their places, and the "Save Preset" button that Ctrl+S clicks.

namespace nodewharf
{
namespace
{
const juce::Rectangle<int> productLabelBounds { 37, 0, 150, 46 };
/** The right-anchored group at the base width; it follows the window's right edge. */
const juce::Rectangle<int> voicesBounds { 1038, 8, 108, 29 };
constexpr int transportWidth = 60, standaloneTransportRight = 848, pluginTransportRight = 970;
constexpr int savePresetX = 704, savePresetY = 9;
} // namespace

void NodewharfPluginWindow::buildTopBar()
{
    productLabel.setBounds (productLabelBounds);
    productLabel.setJustificationType (juce::Justification::centredLeft);
    productLabel.setInterceptsMouseClicks (false, false);
    productLabel.setColour (juce::Label::textColourId, ui::palette::text);
    addAndMakeVisible (productLabel);

    savePresetButton.setImages ({}, {}, savePresetX, savePresetY);
    savePresetButton.setTitle ("Save Preset");
    addAndMakeVisible (savePresetButton);

    voicesButton.setBounds (voicesBounds);
    voicesButton.setTitle ("Patch voices");
    voicesButton.setTooltip ("Patch voices");
    addAndMakeVisible (voicesButton);

    const auto transportRight =
        juce::JUCEApplicationBase::isStandaloneApp() ? standaloneTransportRight : pluginTransportRight;
    transportButton.setBounds (transportRight - transportWidth, voicesBounds.getY(), transportWidth,
                               voicesBounds.getHeight());
    transportButton.setComponentID ("patchSequenceTransport");
    addAndMakeVisible (transportButton);
}

void NodewharfPluginWindow::layoutTopBar()
{
    const auto shift = getWidth() - topBarWidth;
    for (auto* component : std::initializer_list<juce::Component*> { &voicesButton, &transportButton })
        component->setTopLeftPosition (component->getPosition().translated (shift, 0));
    topBarWidth = getWidth();
}
} // namespace nodewharf
