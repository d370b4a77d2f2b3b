/*
 * Paints the parts of a target row and turns mouse input on its knob into range edits. The knob
 * keeps no copy of the range: it reads both ends from the row's two text fields and maps them
 * through `targetring` to the knob positions where ring and handles are drawn. A handle drag runs
 * the other way, from pointer angle to knob position to range value, and is written into a field,
 * whose change notification carries it on. Press and release of a handle belong together, since
 * one opens the row's gesture and the other closes it.
 */
#include "kit/painting/EditorPalette.h"
#include "kit/painting/KnobPainters.h"
#include "kit/painting/SharedPainters.h"
#include "kit/widgets/ValueLabelStyle.h"
#include "performance/TargetControl.h"
#include "performance/TargetRing.h"

namespace nodewharf::macropanel
{
namespace
{

// The knob face is laid out in a square of 72 units and drawn at 7/12 of that, 42 pixels, so
// `faceHalf` is 21. The three constants must change together, or the face leaves the centre of the
// ring.
constexpr float faceScale = 7.0f / 12.0f;
constexpr float faceHalf = 21.0f;
constexpr float faceDesignSize = 72.0f;

float pickRadiusFor (const juce::MouseEvent& event)
{
    return event.source.isTouch() ? targetring::touchPickRadius : targetring::mousePickRadius;
}

bool isPlainLeftButton (const juce::MouseEvent& event)
{
    return event.mods.isLeftButtonDown() && ! event.mods.isRightButtonDown();
}
} // namespace

TargetControl::TargetKnob::TargetKnob (TargetControl& row)
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
    , owner (row)
{
}

juce::Point<float> TargetControl::TargetKnob::ringPoint (float position) const
{
    return targetring::ringPoint (getLocalBounds().toFloat().getCentre(),
                                  targetring::ringRadius ((float) getWidth()), position);
}

// Reads the field rather than the stored target, so ring and text cannot show different ranges.
// Both fields must exist before the knob paints or looks for a handle with no list active.
float TargetControl::TargetKnob::startPosition() const
{
    return targetring::rangeToKnob (*owner.parameterSpec, *owner.targetSpec,
                                    (float) owner.startField->getValue());
}

float TargetControl::TargetKnob::endPosition() const
{
    return targetring::rangeToKnob (*owner.parameterSpec, *owner.targetSpec,
                                    (float) owner.endField->getValue());
}

int TargetControl::TargetKnob::handleAt (juce::Point<float> point, float radius) const
{
    // A list replaces the range and no handles are painted then, so none may be picked; a press
    // falls through to the ordinary knob.
    if (owner.listActive)
        return targetring::noHandle;
    return targetring::handleAt (getLocalBounds().toFloat().getCentre(),
                                 targetring::ringRadius ((float) getWidth()), startPosition(), endPosition(),
                                 point, radius);
}

void TargetControl::TargetKnob::setHoverHandle (int handle)
{
    hoverHandle = handle;
    setMouseCursor (handle >= 0 ? juce::MouseCursor::CrosshairCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

bool TargetControl::TargetKnob::isEditable() const
{
    // A knob left over from an earlier document generation must not write into the current one.
    return isEnabled() && owner.owner.document.getGeneration() == owner.documentGeneration;
}

void TargetControl::TargetKnob::drawRingArc (juce::Graphics& g, float from, float to, float width,
                                             float alpha) const
{
    const auto centre = getLocalBounds().toFloat().getCentre();
    const auto r = targetring::ringRadius ((float) getWidth());
    juce::Path arc;
    // JUCE measures arc angles clockwise from twelve o'clock, as `angleOf` does, so they pass
    // straight through. The final `true` starts a new sub-path; without it a line from the origin
    // would lead into the arc.
    arc.addCentredArc (centre.x, centre.y, r, r, 0.0f, targetring::angleOf (from), targetring::angleOf (to),
                       true);
    g.setColour (
        (isEnabled() ? ui::palette::targetRing : ui::palette::disabledCross).withMultipliedAlpha (alpha));
    g.strokePath (arc,
                  juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void TargetControl::TargetKnob::paint (juce::Graphics& g)
{
    const auto centre = getLocalBounds().toFloat().getCentre();
    const auto hover = isMouseOverOrDragging (true) || draggedHandle >= 0;
    {
        juce::Graphics::ScopedSaveState save (g);
        // Scaling comes first, then the move: the design's middle, 36, becomes 21 and lands on the
        // knob's centre. The saved state ends with this block, so the ring below is drawn in plain
        // pixels.
        g.addTransform (
            juce::AffineTransform::scale (faceScale).translated (centre.x - faceHalf, centre.y - faceHalf));
        ui::drawKnobFace (g, { 0.0f, 0.0f, faceDesignSize, faceDesignSize }, (float) getValue(),
                          isEnabled() ? accentColour : ui::palette::disabledCross, hover, bipolar, false,
                          0.0f, 1.0f);
    }
    if (owner.listActive)
        return;

    const auto ps = startPosition(), pe = endPosition();
    drawRingArc (g, 0.0f, 1.0f, 1.2f, 0.24f);
    // An inverted range has its start after its end, so the two are put in order for the arc.
    // Equal ends draw no arc, only the marks.
    if (ps != pe)
        drawRingArc (g, juce::jmin (ps, pe), juce::jmax (ps, pe), hover ? 2.1f : 1.7f, hover ? 1.0f : 0.83f);

    const auto ring = isEnabled() ? ui::palette::targetRing : ui::palette::disabledCross;
    const auto startActive =
        hoverHandle == targetring::startHandle || draggedHandle == targetring::startHandle;
    // A highlighted handle grows by 1.2 pixels and its corner moves back by half of that, 0.6,
    // which keeps it centred on its ring point. The end handle below follows the same rule, also
    // when it shrinks: 2.4 off the size, 1.2 on the corner.
    const auto startSize = startActive ? 7.2f : 6.0f;
    const auto startBox =
        juce::Rectangle<float> (startSize, startSize)
            .withPosition (ringPoint (ps) - juce::Point<float> (3.0f, 3.0f)
                           - (startActive ? juce::Point<float> (0.6f, 0.6f) : juce::Point<float>()));
    g.setColour (ui::palette::controlBase);
    g.fillEllipse (startBox);
    g.setColour (ring);
    g.drawEllipse (startBox.reduced (0.55f), 1.1f);

    const auto endActive = hoverHandle == targetring::endHandle || draggedHandle == targetring::endHandle;
    auto endSize = endActive ? 6.2f : 5.0f;
    auto endTopLeft = ringPoint (pe) - juce::Point<float> (2.5f, 2.5f)
                      - (endActive ? juce::Point<float> (0.6f, 0.6f) : juce::Point<float>());
    if (ps == pe)
    {
        // A dot inside the start handle's ring.
        endSize = juce::jmax (0.0f, endSize - 2.4f);
        endTopLeft += { 1.2f, 1.2f };
    }
    g.fillEllipse (juce::Rectangle<float> (endSize, endSize).withPosition (endTopLeft));
}

void TargetControl::TargetKnob::mouseMove (const juce::MouseEvent& event)
{
    juce::Slider::mouseMove (event);
    setHoverHandle (isEnabled() ? handleAt (event.position, targetring::mousePickRadius)
                                : targetring::noHandle);
}

void TargetControl::TargetKnob::mouseEnter (const juce::MouseEvent& event)
{
    juce::Slider::mouseEnter (event);
    setHoverHandle (isEnabled() ? handleAt (event.position, targetring::mousePickRadius)
                                : targetring::noHandle);
}

void TargetControl::TargetKnob::mouseExit (const juce::MouseEvent& event)
{
    juce::Slider::mouseExit (event);
    setHoverHandle (targetring::noHandle);
}

void TargetControl::TargetKnob::mouseDown (const juce::MouseEvent& event)
{
    // The press decides for the whole drag what moves: the drag and release handlers look only at
    // `draggedHandle`, not at where the pointer has gone since.
    const auto handle =
        isPlainLeftButton (event) ? handleAt (event.position, pickRadiusFor (event)) : targetring::noHandle;
    draggedHandle = handle;
    if (handle >= 0)
    {
        // The slider base class is not told of a handle press, so it starts no value drag of its
        // own. The drag and release handlers withhold their events for the same reason.
        owner.beginRangeGesture();
        setHoverHandle (handle);
        return;
    }
    juce::Slider::mouseDown (event);
}

void TargetControl::TargetKnob::mouseDrag (const juce::MouseEvent& event)
{
    if (draggedHandle < 0)
    {
        juce::Slider::mouseDrag (event);
        return;
    }
    // Without an open gesture the change would fall outside the drag's single undo step, so the
    // handle stays where it is.
    if (! isEditable() || ! owner.gestureOpen)
        return;
    const auto position = targetring::positionAt (getLocalBounds().toFloat().getCentre(), event.position);
    if (! position.has_value())
        return;
    const auto value = targetring::knobToRange (*owner.parameterSpec, *owner.targetSpec, *position);
    auto& field = draggedHandle == targetring::startHandle ? *owner.startField : *owner.endField;
    // The synchronous notification lets the edit land inside the open gesture; an asynchronous one
    // could arrive after the release had closed it.
    field.setValue (value, juce::sendNotificationSync);
}

void TargetControl::TargetKnob::mouseUp (const juce::MouseEvent& event)
{
    if (draggedHandle < 0)
    {
        juce::Slider::mouseUp (event);
        return;
    }
    draggedHandle = targetring::noHandle;
    owner.endRangeGesture();
    // A drag follows only the pointer's angle, so the pointer may be far from the handle by now
    // and the hover is worked out afresh.
    setHoverHandle (handleAt (event.position, targetring::mousePickRadius));
}

void TargetControl::TargetKnob::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (! isEditable() || ! isPlainLeftButton (event))
        return;
    // Puts one end back to its limit and leaves the other alone. For an inverted range from 0.8 to
    // 0.3, resetting the start gives 0 to 0.3, which is no longer inverted.
    switch (handleAt (event.position, pickRadiusFor (event)))
    {
        case targetring::startHandle:
            owner.startField->setValue (0.0, juce::sendNotificationSync);
            break;
        case targetring::endHandle:
            owner.endField->setValue (1.0, juce::sendNotificationSync);
            break;
        default:
            juce::Slider::mouseDoubleClick (event);
            break;
    }
}

TargetControl::RangeSlider::RangeSlider()
    : juce::Slider (juce::Slider::LinearBar, juce::Slider::TextBoxLeft)
{
    // A press must not jump the value to the pointer, since the field is also clicked to type; a
    // drag moves the value from where it was.
    setSliderSnapsToMousePosition (false);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
}

void TargetControl::RangeSlider::paint (juce::Graphics& g)
{
    ui::drawValueBoxFrame (g, getLocalBounds().toFloat(), isMouseOverOrDragging (true));
}

void TargetControl::RangeSlider::lookAndFeelChanged()
{
    // The base class builds a new text box here, so the styling has to follow; done earlier, it
    // would be lost with the old box.
    juce::Slider::lookAndFeelChanged();
    styleTextBox();
}

// A parent alone is not enough to go by, since a row can hold the field before it is placed
// itself; hence the test for a grandparent.
void TargetControl::RangeSlider::styleTextBox()
{
    // Unplaced, it would load JUCE's default fonts from their files; its row styles it once placed.
    if (getParentComponent() == nullptr || getParentComponent()->getParentComponent() == nullptr)
        return;
    for (auto* child : getChildren())
        if (auto* textBox = dynamic_cast<juce::Label*> (child))
        {
            textBox->setFont (ui::makeLookAndFeelFont (getLookAndFeel(), 12.0f, juce::Font::plain));
            ui::applyCompactSliderStyle (*textBox);
        }
}

TargetControl::RangeDirectionButton::RangeDirectionButton()
    : MacroPanelButton<juce::Button> ("Direction")
{
}

void TargetControl::RangeDirectionButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto lit = highlighted || down || isFocusHighlighted();
    const auto w = (float) getWidth(), h = (float) getHeight();
    if (lit)
    {
        g.setColour (ui::palette::brightText.withAlpha (down ? 0.16f : 0.09f));
        g.fillRoundedRectangle (1.0f, 0.0f, w - 2.0f, h, 4.0f);
    }
    const auto toggled = getToggleState();
    auto colour = toggled ? ui::palette::accent : lit ? ui::palette::brightText : ui::palette::dimText;
    if (! isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);
    // The sign alone turns the arrow: toggled, it runs from cx + 4.5 to cx - 4.5 and so points
    // left.
    const auto half = toggled ? -4.5f : 4.5f;
    const auto cx = w / 2.0f, cy = h / 2.0f;
    juce::Path arrow;
    arrow.addArrow ({ cx - half, cy, cx + half, cy }, 1.25f, 5.0f, 4.5f);
    g.setColour (colour);
    g.fillPath (arrow);
}

TargetControl::EditValuesButton::EditValuesButton()
    : MacroPanelButton<juce::Button> ("Edit Values")
{
}

void TargetControl::EditValuesButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto lit = highlighted || down || isFocusHighlighted();
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto enabled = isEnabled();
    if (enabled && lit)
    {
        g.setColour (ui::palette::brightText.withAlpha (down ? 0.16f : 0.09f));
        g.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 4.0f);
    }
    juce::Colour colour;
    // A disabled button that is toggled keeps a faded yellow instead of the plain disabled colour,
    // so a list in use can still be recognised.
    if (getToggleState())
        colour = enabled ? ui::palette::pickYellow : ui::palette::pickYellow.withMultipliedAlpha (0.5f);
    else
        colour = ! enabled ? ui::palette::disabledCross
                 : lit     ? ui::palette::brightText
                           : ui::palette::dimText;

    const auto cx = w / 2.0f, cy = h / 2.0f;
    g.setColour (colour);
    for (const auto y : { cy - 4.0f, cy, cy + 4.0f })
    {
        g.fillEllipse (cx - 5.33f - 0.92f, y - 0.92f, 1.84f, 1.84f);
        juce::Path line;
        line.startNewSubPath (cx - 2.15f, y);
        line.lineTo (cx + 6.05f, y);
        g.strokePath (
            line, juce::PathStrokeType (1.25f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    }
}

TargetControl::RemoveTargetButton::RemoveTargetButton()
    : MacroPanelButton<ui::RemoveButton> ("Remove parameter", 3.0f)
{
}

void TargetControl::RemoveTargetButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Keyboard focus is passed on as hover, because the base painter takes no separate focus
    // argument.
    ui::RemoveButton::paintButton (g, highlighted || isFocusHighlighted(), down);
}
} // namespace nodewharf::macropanel
