/*
 * Keeps a panel inside a rectangle of its parent, both when its owner places it and while the user
 * drags it, and paints it with shadow, frame and separators. Both kinds of move pass through one
 * clamping step that works on the visible panel; the margin is added only when the component's
 * bounds are set. A drag needs a non-empty area from setClampedBounds, and its press records the
 * points that later moves are measured from.
 */
#include "kit/widgets/WorkspacePanel.h"

#include "framework/lookandfeel/TorvelPalette.h"
#include "kit/painting/EditorPalette.h"

namespace nodewharf::ui
{
namespace
{
constexpr int frameWidth = 6;
constexpr float cornerRadius = 8.0f;
const juce::Colour separatorColour = palette::tabFill.withAlpha ((juce::uint8) 0xCC);
} // namespace

WorkspacePanel::WorkspacePanel (int marginToUse, juce::Colour colourToUse)
    : margin (marginToUse)
    , colour (colourToUse)
    , shadow (juce::DropShadow (palette::workspaceShadow, (int) cornerRadius, { 0, 3 }))
{
}

juce::Point<int> WorkspacePanel::clampedTopLeft (juce::Point<int> wanted, juce::Point<int> size) const
{
    const auto a = allowedArea;
    // The inner jmax keeps the upper limit from falling below the lower one, as jlimit requires.
    // In an area from 0 to 100, a panel 30 wide may start at 0 to 70, and one 120 wide only at 0.
    return { juce::jlimit (a.getX(), juce::jmax (a.getX(), a.getRight() - size.x), wanted.x),
             juce::jlimit (a.getY(), juce::jmax (a.getY(), a.getBottom() - size.y), wanted.y) };
}

void WorkspacePanel::setClampedBounds (juce::Rectangle<int> area, juce::Point<int> innerSize)
{
    auto wanted = area.getTopLeft();
    // This has to read the old area and bounds before either is replaced. With the panel at (30,
    // 40) and the area's corner going from (10, 10) to (50, 10), the wanted corner is (70, 40).
    if (! allowedArea.isEmpty())
        wanted = getVisibleBounds().getTopLeft() + (area.getTopLeft() - allowedArea.getTopLeft());
    allowedArea = area;

    const auto topLeft = clampedTopLeft (wanted, innerSize);
    setBounds (topLeft.x - margin, topLeft.y - margin, juce::jmax (innerSize.x + 2 * margin, 0),
               juce::jmax (innerSize.y + 2 * margin, 0));
}

void WorkspacePanel::setSeparators (std::vector<juce::Line<float>> lines)
{
    separators = std::move (lines);
    repaint();
}

juce::Rectangle<int> WorkspacePanel::getVisibleBounds() const
{
    return getBounds().reduced (margin);
}

bool WorkspacePanel::isOnFrame (juce::Point<int> p) const
{
    const auto visible = getLocalBounds().reduced (margin);
    // With a margin of 12, the left frame covers x from 12 to 17. Both the cursor and the start of
    // a drag ask this method, so an override changes them together.
    return visible.contains (p) && ! visible.reduced (frameWidth).contains (p);
}

bool WorkspacePanel::hitTest (int x, int y)
{
    return getLocalBounds().reduced (margin).contains (x, y);
}

void WorkspacePanel::updateCursor (juce::Point<int> p)
{
    // During a drag the pointer can leave the frame, as when the panel is held at the area's edge,
    // so the hand cursor doesn't depend on the position then.
    setMouseCursor (dragging || isOnFrame (p) ? juce::MouseCursor::DraggingHandCursor
                                              : juce::MouseCursor::NormalCursor);
}

void WorkspacePanel::mouseMove (const juce::MouseEvent& e)
{
    updateCursor (e.getPosition());
}

void WorkspacePanel::mouseEnter (const juce::MouseEvent& e)
{
    updateCursor (e.getPosition());
}

void WorkspacePanel::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (dragging ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void WorkspacePanel::mouseDown (const juce::MouseEvent& e)
{
    auto* parent = getParentComponent();
    if (! e.mods.isLeftButtonDown() || ! isOnFrame (e.getPosition()) || allowedArea.isEmpty()
        || parent == nullptr)
        return;
    dragging = true;
    // Taken in the parent's coordinates because the panel moves under the pointer: in its own,
    // each move would shift the origin of the next measurement.
    dragStart = e.getEventRelativeTo (parent).position;
    panelStart = getVisibleBounds().getTopLeft();
}

void WorkspacePanel::mouseDrag (const juce::MouseEvent& e)
{
    auto* parent = getParentComponent();
    if (! dragging || parent == nullptr)
        return;
    // The distance is counted from the press, not from the last event, so clamping loses nothing.
    // From 50 with a limit of 70, a move of 40 stops at 70, and returning to a move of 10 gives
    // 60.
    const auto moved = (e.getEventRelativeTo (parent).position - dragStart).roundToInt();
    const juce::Point<int> size (juce::jmax (getWidth() - 2 * margin, 0),
                                 juce::jmax (getHeight() - 2 * margin, 0));
    const auto topLeft = clampedTopLeft (panelStart + moved, size);
    setTopLeftPosition (topLeft.x - margin, topLeft.y - margin);
}

void WorkspacePanel::mouseUp (const juce::MouseEvent& e)
{
    dragging = false;
    updateCursor (e.getPosition());
}

void WorkspacePanel::paint (juce::Graphics& g)
{
    const auto m = (float) margin;
    // The half pixel puts the one-pixel frame stroke on whole pixels: with a margin of 12 the path
    // runs at 12.5 and the stroke covers 12 to 13.
    const juce::Rectangle<float> visible (m + 0.5f, m + 0.5f,
                                          (float) juce::jmax (getWidth() - 2 * margin, 0) - 1.0f,
                                          (float) juce::jmax (getHeight() - 2 * margin, 0) - 1.0f);
    juce::Path shape;
    shape.addRoundedRectangle (visible, cornerRadius);

    // A full repaint can reuse the shadow's kept image only from a margin of 3, its downward
    // offset; below that the clip cuts into the blurred area.
    if (margin > 0)
        shadow.drawForPath (g, shape);
    g.setColour (colour);
    g.fillPath (shape);
    g.setColour (torvel::dialogFrameColour);
    g.strokePath (shape, juce::PathStrokeType (1.0f));

    g.setColour (separatorColour);
    // Lines that don't run downwards are skipped. The x is cut to a whole pixel, so 40.7 fills the
    // column at 40 sharply.
    for (const auto& line : separators)
        if (line.getEndY() > line.getStartY())
            g.fillRect (juce::Rectangle<float> ((float) (int) line.getStartX(), line.getStartY(), 1.0f,
                                                line.getEndY() - line.getStartY()));
}
} // namespace nodewharf::ui
