/*
 * Builds and draws the minus or plus of the tempo field, with one flag choosing the name and
 * whether a vertical bar joins the horizontal one.
 */
#include "editor/widgets/TopBarTempoControlStepButton.h"

#include "kit/painting/EditorPalette.h"

#include <cmath>

namespace nodewharf::ui
{
namespace
{
constexpr juce::uint8 activeAlpha = 255, restingAlpha = 184;
} // namespace

TopBarTempoControl::StepButton::StepButton (bool increasing)
    : juce::Button (increasing ? "Increase tempo" : "Decrease tempo")
    , increases (increasing)
{
    setTitle (getName());
    setTooltip (getName());
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    // The click comes on the press, so the first step is immediate and the repeats follow from
    // there.
    setTriggeredOnMouseDown (true);
    setRepeatSpeed (firstRepeatMs, repeatMs, fastestRepeatMs);
}

void TopBarTempoControl::StepButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto centre = getLocalBounds().toFloat().getCentre();
    g.setColour (palette::text.withAlpha (highlighted || down ? activeAlpha : restingAlpha));
    // Truncating puts the bar on a whole row: at height 17 the centre 8.5 becomes 8.
    g.fillRect (centre.x - 4.0f, std::trunc (centre.y), 8.0f, 1.0f);
    if (increases)
        g.fillRect (std::trunc (centre.x), centre.y - 4.0f, 1.0f, 8.0f);
}
} // namespace nodewharf::ui
