/*
 * Turns mouse, wheel and keyboard input on the knob and the value box into slider changes, and
 * paints both. A press passes the touch filter, then `beginOwnDrag` records it and starts the base
 * slider's drag; each move rechecks the owner's gesture and view, and `endOwnDrag` closes the drag
 * on release or as soon as a check fails. The drag flag and the stored press tie these steps
 * together, so moves and releases whose press was refused have no effect. In list mode the knob
 * sends wheel and arrow input to the owner as whole steps instead.
 */
#include "performance/MacroControl.h"

#include "catalogue/ValueTexts.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/KnobPainters.h"
#include "kit/painting/MacroFaderPainter.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf
{
namespace
{
/** Pixels of mouse travel for the whole range. */
constexpr int dragSensitivity = 180;

/** Some mouse source has the component under it and either has a button down or is not a touch. */
bool isHoveredBySomeSource (const juce::Component& c)
{
    // Walks all pointers because several touches can be active at once. A touch counts only while
    // it is down, since a lifted finger may still be reported over the component it last touched.
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.getComponentUnderMouse() == &c && (source.isDragging() || ! source.isTouch()))
            return true;
    return false;
}

bool isArrowUpOrRight (const juce::KeyPress& key)
{
    // The constants convert to key presses without modifiers and the comparison includes
    // modifiers, so an arrow held with one does not match.
    return key == juce::KeyPress::rightKey || key == juce::KeyPress::upKey;
}

bool isArrowDownOrLeft (const juce::KeyPress& key)
{
    return key == juce::KeyPress::leftKey || key == juce::KeyPress::downKey;
}

bool hasStepModifier (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown();
}
} // namespace

MacroControl::ValueSlider::ValueSlider (MacroControl& ownerToUse)
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
    , owner (ownerToUse)
{
    // In the rotary style, 45 pixels upwards add 45 / 180 = 0.25 of the range.
    setMouseDragSensitivity (dragSensitivity);
    // Without keyboard focus the arrow keys would not reach `keyPressed`.
    setWantsKeyboardFocus (true);
}

bool MacroControl::ValueSlider::touchSwallowed (const juce::MouseEvent& e) const
{
    return e.source.isTouch() && owner.touchFilter && owner.touchFilter (e.source.getIndex());
}

// The old drag is ended before the checks, so even a refused press leaves no earlier drag open.
void MacroControl::ValueSlider::beginOwnDrag (const juce::MouseEvent& e)
{
    endOwnDrag();
    if (owner.locked || ! owner.hasCurrentTargets())
        return;
    lastMouseDown.reset();
    // Constructed in place because a `juce::MouseEvent` has const members and cannot be assigned.
    lastMouseDown.emplace (e);
    // Set before the base press, which can run drag-start callbacks synchronously; an `endOwnDrag`
    // called from one of them then finds the drag.
    dragging = true;
    juce::Slider::mouseDown (e);
}

void MacroControl::ValueSlider::endOwnDrag()
{
    if (! dragging)
        return;
    // Cleared first, because the base release can run drag-end callbacks; a nested call then
    // returns at once instead of releasing twice.
    dragging = false;
    // Replays the stored press as the release event, so a drag can be ended at moments when no
    // real release exists, such as a failed check during a move.
    juce::Slider::mouseUp (*lastMouseDown);
}

void MacroControl::ValueSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    // The gesture must still belong to the view the control now shows. If any check fails the drag
    // ends for good, and later moves are ignored until a new press.
    if (owner.gestureOpen && owner.gestureGeneration == owner.cachedGeneration && ! owner.locked
        && owner.hasCurrentTargets())
    {
        // While disabled, moves are dropped but the drag stays open.
        if (isEnabled())
            juce::Slider::mouseDrag (e);
        return;
    }
    endOwnDrag();
}

// The event itself is not needed; if the press was refused, the base slider sees no release
// either.
void MacroControl::ValueSlider::mouseUp (const juce::MouseEvent&)
{
    endOwnDrag();
}

void MacroControl::ValueSlider::mouseWheelMove (const juce::MouseEvent& e,
                                                const juce::MouseWheelDetails& wheel)
{
    // A locked or stale control keeps the wheel, so the panel does not scroll under a knob that ignores it.
    if (isScrollWheelEnabled() && (owner.locked || ! owner.hasCurrentTargets()))
        return;
    // With the slider's wheel switched off this is reached even while locked, and the base class
    // passes the event to the parent.
    juce::Slider::mouseWheelMove (e, wheel);
}

bool MacroControl::ValueSlider::keyPressed (const juce::KeyPress& key)
{
    // Returning false lets the key travel on to the parent, so arrows with Shift, Ctrl or Alt stay
    // free for other uses.
    if (owner.locked || hasStepModifier (key) || ! owner.hasCurrentTargets())
        return false;
    // On a 0..1 slider without an interval the step is 0.01. `setValue` clamps to the range, so at
    // an end the value stays put but the key is still consumed.
    const double step = getInterval() > 0.0 ? getInterval() : (getMaximum() - getMinimum()) / 100.0;
    if (isArrowUpOrRight (key))
        setValue (getValue() + step, juce::sendNotificationSync);
    else if (isArrowDownOrLeft (key))
        setValue (getValue() - step, juce::sendNotificationSync);
    else
        return false;
    return true;
}

MacroControl::Knob::Knob (MacroControl& ownerToUse)
    : ValueSlider (ownerToUse)
{
    // An interval of 0 makes the knob continuous.
    setRange (0.0, 1.0, 0.0);
}

void MacroControl::Knob::mouseDown (const juce::MouseEvent& e)
{
    if (touchSwallowed (e))
        return;
    if (e.mods.isRightButtonDown())
    {
        // A right press during a left drag ends that drag first, so it does not stay open behind
        // the menu.
        endOwnDrag();
        owner.showContextMenu (e);
        return;
    }
    beginOwnDrag (e);
}

void MacroControl::Knob::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || owner.locked || ! owner.hasCurrentTargets() || touchSwallowed (e))
        return;
    // The base class returns to the slider's double-click value, if one is set.
    if (isEnabled())
        juce::Slider::mouseDoubleClick (e);
}

void MacroControl::Knob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The list branch needs no lock or staleness check of its own, since `stepValueList` refuses
    // in both cases.
    if (owner.listSpec == nullptr)
    {
        ValueSlider::mouseWheelMove (e, wheel);
        return;
    }
    // One list entry per notch: systems repeat a notch with the same time, and inertia would overshoot.
    if (e.eventTime == lastWheelTime || e.mods.isAnyMouseButtonDown() || wheel.isInertial)
        return;
    lastWheelTime = e.eventTime;
    // The larger axis wins and a tie goes to the vertical one. A deltaX of 0.5 with a deltaY of
    // 0.1 gives -0.5, one entry back, or one forward when the wheel is reversed. Only the sign
    // matters, so a strong notch still moves a single entry.
    float delta = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
    if (wheel.isReversed)
        delta = -delta;
    if (delta > 0.0f)
        owner.stepValueList (1);
    else if (delta < 0.0f)
        owner.stepValueList (-1);
}

bool MacroControl::Knob::keyPressed (const juce::KeyPress& key)
{
    if (owner.listSpec != nullptr && ! hasStepModifier (key))
    {
        if (isArrowUpOrRight (key))
            return owner.stepValueList (1);
        if (isArrowDownOrLeft (key))
            return owner.stepValueList (-1);
    }
    // In list mode only arrows with a modifier and other keys get here, and the base refuses both.
    return ValueSlider::keyPressed (key);
}

void MacroControl::Knob::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const bool enabled = isEnabled();
    const auto accent = enabled ? juce::Colour (colour) : ui::palette::disabledCross;
    const bool highlighted = isHoveredBySomeSource (*this);
    if (controlLayout == 0)
    {
        // The knob is painted in a 72 unit square: a 36 by 48 component scales it by 0.5 from the
        // top left corner. The saved state undoes the scale before the badge is drawn in real
        // pixels.
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::scale (std::min (w, h) / 72.0f));
        ui::drawKnob (g, knobStyle, (float) getValue(), accent, highlighted, bipolar);
    }
    else
    {
        // The ends come from the slider itself, so the painted track matches where drags put the
        // value. `getPositionOfValue` is valid for linear styles only, hence the zeros otherwise.
        const bool linear = isHorizontal() || isVertical();
        const float p0 = linear ? (float) getPositionOfValue (0.0) : 0.0f;
        const float p1 = linear ? (float) getPositionOfValue (1.0) : 0.0f;
        ui::drawMacroFader (g, getLocalBounds().toFloat(), controlLayout, faderStyle, (float) getValue(), p0,
                            p1, accent, highlighted);
    }

    // Controller 0 is a real number, so only negative values mean none.
    if (! enabled || ! (learning || midiCC >= 0))
        return;
    const float f = std::max (0.0f, h - 2.0f);
    const bool placed = owner.performanceMode;
    // This is the frame's height. At 72 by 72 it is 64 in the panel and 70 in performance mode; in
    // the panel the 48 by 14 badge then lies at x 12, y 51 and ends level with the frame at y 65.
    // The inner `min` keeps the height from going negative in a very low component.
    const float badgeBottom = placed ? f : f - std::min (f, 6.0f);
    const float frameWidth = std::max (0.0f, w - 2.0f);
    const auto blue = ui::palette::sliderBlue;
    g.setColour (blue.withAlpha (0.8f));
    g.drawRoundedRectangle (1.0f, 1.0f, frameWidth, badgeBottom, 3.0f, 1.5f);
    const juce::Rectangle<float> badge ((frameWidth - 48.0f) / 2.0f + 1.0f, badgeBottom + 1.0f - 14.0f, 48.0f,
                                        14.0f);
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.fillRoundedRectangle (badge, 3.0f);
    ui::drawFittedLabel (g, learning ? juce::String ("Learning...") : "CC " + juce::String (midiCC), badge,
                         9.0f, blue, juce::Justification::centredLeft, juce::Font::plain);
}

MacroControl::ValueBox::ValueBox (MacroControl& ownerToUse)
    : ValueSlider (ownerToUse)
{
}

void MacroControl::ValueBox::mouseDown (const juce::MouseEvent& e)
{
    if (touchSwallowed (e))
        return;
    beginOwnDrag (e);
}

void MacroControl::ValueBox::mouseUp (const juce::MouseEvent& e)
{
    // Judged before the drag ends, since ending it closes the gesture.
    const bool valid = dragging && owner.gestureOpen && owner.gestureGeneration == owner.cachedGeneration
                       && ! owner.locked && owner.hasCurrentTargets();
    endOwnDrag();
    // The second release of a double-click counts 2 clicks, so it does not open the choices again.
    // The callback runs after the drag has ended, so it does not start inside that drag.
    if (valid && e.mods.isLeftButtonDown() && ! e.mods.isRightButtonDown()
        && ! e.mouseWasDraggedSinceMouseDown() && e.getNumberOfClicks() == 1 && onClick)
        onClick();
}

void MacroControl::ValueBox::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (owner.locked || ! owner.hasCurrentTargets() || touchSwallowed (e))
        return;
    if (isEnabled())
        juce::Slider::mouseDoubleClick (e);
}

void MacroControl::ValueBox::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const bool hovered = isHoveredBySomeSource (*this);
    // Colour 0 means that no colour of its own was set; the default style below also leaves out
    // its coloured outline then.
    const auto accent = colour != 0 ? juce::Colour (colour) : ui::palette::accent;
    switch (boxStyle)
    {
        case 1:
            g.setColour (accent.withAlpha (hovered ? 0.95f : 0.6f));
            g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 3.0f, 1.0f);
            break;
        case 2:
            g.setColour (juce::Colours::black.withAlpha (0.65f));
            g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
            g.setColour (accent.withAlpha ((juce::uint8) 31));
            g.fillRoundedRectangle (2.0f, 2.0f, w - 4.0f, h - 4.0f, 2.0f);
            g.setColour (accent.withAlpha (0.4f));
            g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 3.0f, 1.0f);
            break;
        case 3:
            g.setColour (accent.withAlpha (hovered ? 0.95f : 0.55f));
            g.fillRect (0.0f, h - 2.0f, w, 2.0f);
            break;
        default:
            ui::drawValueBoxFrame (g, getLocalBounds().toFloat(), hovered);
            if (colour != 0)
            {
                g.setColour (accent.withAlpha (hovered ? 0.9f : 0.6f));
                g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 4.0f, 1.0f);
            }
            break;
    }

    if (spec == nullptr)
        return;
    // The slider's value goes in unconverted, so this box must run in the parameter's own units,
    // unlike the knob's 0..1.
    auto text = spec->valueToText ((float) getValue());
    float textWidth = w;
    if (! spec->choices.isEmpty())
    {
        text = ui::tightenUnitSuffix (text);
        // Makes room for the arrow: at a width of 100 the text spans x 4 to 82 and the triangle
        // 90.5 to 95.5. Without choices the text reaches 96.
        textWidth -= 14.0f;
        juce::Path triangle;
        triangle.addTriangle (w - 9.5f, h / 2.0f - 1.5f, w - 4.5f, h / 2.0f - 1.5f, w - 7.0f,
                              h / 2.0f + 2.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 122));
        g.fillPath (triangle);
    }
    g.setColour (boxStyle == 2 ? accent : ui::palette::brightText.withAlpha ((juce::uint8) 224));
    g.setFont (ui::makeLookAndFeelFont (getLookAndFeel(), fontHeight, juce::Font::plain));
    g.drawFittedText (
        text, juce::Rectangle<float> (4.0f, 0.0f, std::max (0.0f, textWidth - 8.0f), h).toNearestInt(),
        juce::Justification::centred, 1);
}
} // namespace nodewharf
