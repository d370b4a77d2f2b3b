/*
 * Shows or hides a card by polling the audio device as well as listening to its manager. Change
 * messages and timer ticks both end in update(), which compares the device's state with the card's
 * visibility and then asks the owner for room. New bounds lead to resized(), which stores the text
 * area that paint() later splits between the two lines.
 */
#include "standalone/NoOutputDeviceNotice.h"

#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

namespace torvel
{
namespace
{
const char* const title = "No audio output device is open";
const char* const detail = "Nothing sounds and the displays stand still until one is chosen.";
constexpr int inset = 10, buttonWidth = 170, minimumWidth = 300, widestCard = 600;
constexpr int recheckMilliseconds = 1000;
constexpr float corner = 8.0f, titleHeight = 14.0f, detailHeight = 12.5f;
} // namespace

NoOutputDeviceNotice::NoOutputDeviceNotice (juce::AudioDeviceManager& deviceManager,
                                            std::function<void()> openSettings,
                                            std::function<juce::Rectangle<int>()> area)
    : devices (deviceManager)
    , areaProvider (std::move (area))
{
    setComponentID ("noOutputDeviceNotice");
    setTitle (title);
    settingsButton.setComponentID ("noOutputDeviceSettings");
    settingsButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    settingsButton.setColour (juce::TextButton::buttonColourId, nodewharf::ui::palette::accent);
    settingsButton.setColour (juce::TextButton::textColourOffId, nodewharf::ui::palette::sidePanelBackground);
    settingsButton.onClick = std::move (openSettings);
    addAndMakeVisible (settingsButton);

    devices.addChangeListener (this);
    startTimer (recheckMilliseconds);
    // Hidden until the first update(), which comes with a change message, a timer tick or a direct
    // call, not from here.
    setVisible (false);
}

NoOutputDeviceNotice::~NoOutputDeviceNotice()
{
    // The manager is held by reference and must outlive the card; left registered, it would call a
    // destroyed listener.
    devices.removeChangeListener (this);
}

bool NoOutputDeviceNotice::hasOpenOutput (juce::AudioDeviceManager& deviceManager)
{
    auto* device = deviceManager.getCurrentAudioDevice();
    // A device opened for input alone has no active output bits, so it counts as no output.
    return device != nullptr && device->isOpen() && device->isPlaying()
           && device->getActiveOutputChannels().countNumberOfSetBits() > 0;
}

void NoOutputDeviceNotice::update()
{
    const auto wanted = ! hasOpenOutput (devices);
    // Its place among its siblings is its owner's: the window's panels and dialogs lie above it.
    if (wanted != isVisible())
        setVisible (wanted);
    // Placed even when the visibility did not change, so a showing card follows an area that was
    // resized meanwhile.
    if (wanted)
        place();
}

void NoOutputDeviceNotice::place()
{
    const auto area = areaProvider ? areaProvider() : juce::Rectangle<int>();
    // An area 1000 wide gives a card of 600 at its right edge; one 450 wide is filled across.
    const auto width = juce::jmin (area.getWidth(), widestCard);
    if (width < minimumWidth || area.getHeight() < cardHeight)
    {
        // Empty bounds instead of hiding keep isVisible() equal to what update() wants; the card
        // returns at the next update with enough room.
        setBounds ({});
        return;
    }
    setBounds (area.getRight() - width, area.getBottom() - cardHeight, width, cardHeight);
}

void NoOutputDeviceNotice::resized()
{
    // At 600 by 58 the button spans x 420 to 590 and the text x 14 to 410.
    auto inner = getLocalBounds().reduced (inset);
    settingsButton.setBounds (inner.removeFromRight (buttonWidth).withSizeKeepingCentre (buttonWidth, 30));
    inner.removeFromRight (inset);
    textArea = inner.withTrimmedLeft (4);
}

void NoOutputDeviceNotice::paint (juce::Graphics& g)
{
    namespace palette = nodewharf::ui::palette;
    // Half a pixel in, the one-pixel outline falls on whole pixels and is not clipped at the edge.
    const auto frame = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (palette::controlBase);
    g.fillRoundedRectangle (frame, corner);
    g.setColour (palette::accent);
    g.drawRoundedRectangle (frame, corner, 1.0f);

    auto text = textArea.toFloat();
    // Cuts the upper half off, leaving the lower half in text for the detail line.
    const auto upper = text.removeFromTop (text.getHeight() / 2.0f);
    nodewharf::ui::drawLabelText (g, title, upper, titleHeight, palette::brightText,
                                  juce::Justification::bottomLeft, juce::Font::bold);
    g.setColour (palette::dimText);
    g.setFont (nodewharf::ui::makeLookAndFeelFont (getLookAndFeel(), detailHeight, juce::Font::plain));
    g.drawFittedText (detail, text.toNearestInt(), juce::Justification::centredLeft, 1, 0.8f);
}

void NoOutputDeviceNotice::changeListenerCallback (juce::ChangeBroadcaster*)
{
    update();
}

void NoOutputDeviceNotice::timerCallback()
{
    update();
}
} // namespace torvel
