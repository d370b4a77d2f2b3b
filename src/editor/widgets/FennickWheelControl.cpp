/*
 * Implements a vertical wheel whose position is a float from 0 to 1. Track holds the slot's
 * geometry, worked out anew from the component size, and both painting and dragging use it, so the
 * mark stays under the pointer. User movement goes through setValue, which reports to
 * onValueChange, while outside updates use followValue, which stays silent. A drag lasts from a
 * mouseDown inside the slot to mouseUp, and dragging and grabOffset have meaning only in between.
 */
#include "editor/widgets/FennickWheelControl.h"
#include "kit/painting/EditorPalette.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int columnWidth = 24;
constexpr float markGrip = 5.0f;
constexpr float followTolerance = 0.0001f;
constexpr float pi = juce::MathConstants<float>::pi;
} // namespace

FennickWheelControl::FennickWheelControl (const juce::String& wheelLabel, bool springsBackToCentre)
    : label (wheelLabel)
    , springsBack (springsBackToCentre)
{
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

// The first 16 px belong to the label. At a height of 100 the slot starts at 16 and is 83 px tall;
// in a component 36 px wide its column starts at x 6.
FennickWheelControl::Track FennickWheelControl::track() const
{
    const auto h = getHeight();
    const auto height = juce::jmax (0, h - 17);
    return { 16 + (juce::jmax (0, juce::jmax (0, h - 16) - 1) - height) / 2, height,
             (getWidth() - columnWidth) / 2 };
}

// Keeps the mark's centre 2.5 px, half its grip, away from both ends. For a slot from 16 with
// height 83, value 0 lies at 96.5, 1 at 18.5 and 0.5 at 57.5.
float FennickWheelControl::Track::markCentre (float position) const
{
    const auto travel = juce::jmin ((float) height / 2.0f, 2.5f);
    const auto bottom = (float) (top + height) - travel, topmost = (float) top + travel;
    return bottom + (topmost - bottom) * position;
}

void FennickWheelControl::setValue (float newValue)
{
    value = juce::jlimit (0.0f, 1.0f, newValue);
    repaint();
    if (onValueChange)
        onValueChange (value);
}

void FennickWheelControl::followValue (float target)
{
    if (std::abs (value - target) <= followTolerance)
        return;
    value = juce::jlimit (0.0f, 1.0f, target);
    repaint();
}

void FennickWheelControl::mouseDown (const juce::MouseEvent& event)
{
    const auto t = track();
    const auto px = event.position.x, py = event.position.y;
    dragging = (float) t.columnX <= px && px < (float) (t.columnX + columnWidth) && (float) t.top <= py
               && py < (float) (t.top + t.height);
    if (! dragging)
        return;
    const auto mark = t.markCentre (value);
    // A press within 2.5 px of the mark's centre remembers its distance, so the mark does not jump
    // when grabbed. A press elsewhere in the slot uses 0 and brings the mark to the pointer.
    grabOffset = std::abs (py - mark) <= juce::jmin ((float) t.height, markGrip) / 2.0f ? py - mark : 0.0f;
    mouseDrag (event);
}

void FennickWheelControl::mouseDrag (const juce::MouseEvent& event)
{
    if (! dragging)
        return;
    const auto t = track();
    const auto grip = juce::jmin ((float) t.height, markGrip);
    // Without travel left the division below would be by zero.
    if ((float) t.height - grip <= 0.0f)
        return;
    // The inverse of markCentre: in the same slot, y 57.5 with no grab offset gives 1 - 39 / 78 =
    // 0.5. A pointer beyond the slot gives a value outside 0..1, which setValue limits.
    setValue (1.0f
              - (event.position.y - grabOffset - (float) t.top - grip / 2.0f) / ((float) t.height - grip));
}

void FennickWheelControl::mouseUp (const juce::MouseEvent&)
{
    // Goes through setValue, not followValue, so the listener also hears of the return to the
    // centre.
    if (dragging && springsBack)
        setValue (0.5f);
    dragging = false;
}

void FennickWheelControl::paint (juce::Graphics& g)
{
    g.setColour (ui::palette::brightText);
    g.setFont (juce::Font (11.5f, juce::Font::bold));
    g.drawText (label, juce::Rectangle<int> (0, 0, getWidth(), 14), juce::Justification::centred, false);

    const auto t = track();
    if (t.height - 2 <= 0)
        return;
    const auto body = (float) (t.height - 2);
    const auto x0 = (float) t.columnX, top = (float) t.top;
    g.setColour (ui::palette::wheelSlot);
    g.fillRoundedRectangle (x0 - 2.0f, top, 28.0f, (float) t.height, 6.0f);

    juce::ColourGradient gradient (ui::palette::wheelTop, x0 + 12.0f, top + 1.0f, ui::palette::wheelBottom,
                                   x0 + 12.0f, top + 1.0f + body, false);
    gradient.addColour (0.18, ui::palette::wheelShadeUpper);
    gradient.addColour (0.48, ui::palette::wheelShine);
    gradient.addColour (0.75, ui::palette::wheelShadeLower);
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (x0 + 1.5f, top + 1.0f, 21.0f, body, 5.0f);

    const auto radius = 0.45f * body;
    // Ribs are pi / 16 apart, so only the remainder of the turn matters: a whole spacing looks the
    // same as none. A higher value lowers the phase and moves the ribs up with the mark.
    const auto phase = std::fmod ((0.5f - value) * 2.0f, pi / 16.0f);
    g.setColour (ui::palette::wheelEdge);
    for (int i = -8; i <= 8; ++i)
    {
        const auto a = (float) i * pi / 16.0f + phase;
        if (std::abs (a) >= pi / 2.0f)
            continue;
        // The sine crowds the ribs towards both ends, as on a cylinder seen from the side. The
        // radius of 0.45 of the body keeps them inside it.
        g.fillRect (juce::Rectangle<float> (x0 + 3.5f, top + 1.0f + body / 2.0f + radius * std::sin (a),
                                            17.0f, 1.0f));
    }

    g.setColour (ui::palette::accent);
    g.fillRoundedRectangle (x0 + 4.0f, t.markCentre (value) - 1.0f, 16.0f, 2.0f, 1.0f);
}
} // namespace nodewharf
