/*
 * Joins one macro control on the performance view to its canvas. Drags reach the same canvas
 * handler whether they start on the control or on the wrapper itself. Edit mode, selection and
 * pinch state are read from the canvas at the moment they matter, so no copies here can go stale.
 * Hover events just ask for a repaint, and paint then decides what shows.
 */
#include "performance/PlacedControl.h"

#include "kit/painting/EditorPalette.h"

namespace nodewharf
{
PerformanceCanvas::RemoveButton::RemoveButton()
    : ui::RemoveButton ("Remove from performance view", 3.0f)
{
    setTooltip ("Remove from performance view (keeps the macro assignment)");
}

void PerformanceCanvas::RemoveButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // The cross shows only on hover (or with the keyboard focus), so a played surface stays clean.
    const auto* parent = getParentComponent();
    // Passing true counts the parent's children too, so the cross stays visible while the pointer
    // is on the cross itself.
    const bool hovered = parent != nullptr && parent->isMouseOver (true);
    if (hovered || hasKeyboardFocus (true))
        ui::RemoveButton::paintButton (g, highlighted, down);
}

PerformanceCanvas::PlacedControl::PlacedControl (PerformanceCanvas& canvas, int slot)
    : control (canvas.processor, slot, &canvas)
    , owner (&canvas)
{
    const auto n = juce::String (slot + 1);
    setComponentID ("performanceMacro" + n);
    setTitle ("Performance control " + n);
    removeButton.setComponentID ("removePerformanceMacro" + n);
    // Passing true brings in the children's mouse events, so the hover outline is redrawn as the
    // pointer crosses the control or the cross.
    addMouseListener (this, true);
    control.enterPerformanceMode();
    addAndMakeVisible (control);
    addAndMakeVisible (removeButton);

    removeButton.onClick = [this]
    {
        // Edit mode and pinching are checked at the click, so a click that lands during a pinch
        // removes nothing.
        if (owner->editMode && ! owner->pinchTracker.isActive())
            owner->processor.getDocument().removeMacroFromPerformance (control.macroIndex);
    };
    control.onDragOut = [this] (const juce::MouseEvent& e) { owner->handlePlacedControlDrag (control, e); };
    control.touchFilter = [this] (int touchIndex)
    { return owner->pinchTracker.isActive() || owner->pinchTracker.hasOtherTouches (touchIndex); };
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

PerformanceCanvas::PlacedControl::~PlacedControl()
{
    removeMouseListener (this);
}

void PerformanceCanvas::PlacedControl::resized()
{
    control.setBounds (getLocalBounds());
    // In a control 100 px wide the cross spans x 79 to 97.
    removeButton.setBounds (getWidth() - 21, 2, 18, 18);
}

void PerformanceCanvas::PlacedControl::paint (juce::Graphics& g)
{
    const bool selected = owner->selection.count (control.macroIndex) != 0;
    if (! owner->editMode || ! (selected || isMouseOver (true)))
        return;
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto& accent = ui::palette::accent;
    g.setColour (accent.withAlpha ((juce::uint8) (selected ? 18 : 9)));
    g.fillRoundedRectangle (3.0f, 2.0f, std::max (0.0f, w - 6.0f), std::max (0.0f, h - 4.0f), 6.0f);
    const juce::Rectangle<float> rim (3.5f, 2.5f, std::max (0.0f, w - 7.0f), std::max (0.0f, h - 5.0f));
    g.setColour (accent.withAlpha ((juce::uint8) 26));
    g.drawRoundedRectangle (rim, 6.0f, 3.0f);
    g.setColour (accent.withAlpha ((juce::uint8) (selected ? 217 : 153)));
    g.drawRoundedRectangle (rim, 6.0f, 1.0f);
}

void PerformanceCanvas::PlacedControl::mouseDrag (const juce::MouseEvent& e)
{
    // Events from the children arrive here as well and are dropped, since the control reports its
    // own drags through onDragOut.
    if (e.originalComponent != this || e.eventComponent != this || ! e.mods.isLeftButtonDown())
        return;
    // The distance is rounded, so 5.4 px does nothing and 5.6 px counts. It is measured from the
    // press point, so moving back within 5 px pauses the calls.
    if (juce::roundToInt (e.getDistanceFromDragStart()) > 5)
        owner->handlePlacedControlDrag (control, e);
}

void PerformanceCanvas::PlacedControl::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void PerformanceCanvas::PlacedControl::mouseExit (const juce::MouseEvent&)
{
    repaint();
}
} // namespace nodewharf
