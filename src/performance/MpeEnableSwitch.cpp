/*
 * Draws a toggle button as a track with a knob that changes side and colour with the toggle state,
 * and offers a helper that writes the enabled flag to the processor. The button knows nothing of
 * the processor; its owner connects the two.
 */
#include "performance/MpeEnableSwitch.h"
#include "kit/painting/EditorPalette.h"

namespace nodewharf::ui
{
namespace
{
constexpr float trackWidth = 30.0f, trackHeight = 16.0f, knobSize = 12.0f;
} // namespace

MpeEnableSwitch::MpeEnableSwitch()
    : juce::Button ("MPE enabled")
{
    setTooltip ("Enable MIDI Polyphonic Expression");
    setClickingTogglesState (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void MpeEnableSwitch::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const bool on = getToggleState();
    const auto track =
        juce::Rectangle<float> (trackWidth, trackHeight).withCentre (getLocalBounds().toFloat().getCentre());
    g.setColour (on            ? palette::mpeBlue
                 : highlighted ? palette::switchTrackHighlighted
                               : palette::switchTrackOff);
    g.fillRoundedRectangle (track, trackHeight * 0.5f);

    g.setColour (juce::Colours::white.withAlpha (on ? 0.95f : 0.65f));
    // The knob keeps 2 pixels from either end: switched on, it starts at 30 - 12 - 2 = 16.
    g.fillEllipse (track.getX() + (on ? 16.0f : 2.0f), track.getY() + 2.0f, knobSize, knobSize);

    if (hasKeyboardFocus (true))
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x99));
        g.drawRoundedRectangle (track.expanded (1.0f), 8.0f, 1.0f);
    }
}

void setProcessorMpeEnabled (EditorPort& port, bool enabled)
{
    // The settings are read, changed in one field and written back whole, so the other zone
    // settings survive.
    auto zones = port.getMpeZoneSettings();
    zones.enabled = enabled;
    port.setMpeZoneSettings (zones);
}
} // namespace nodewharf::ui
