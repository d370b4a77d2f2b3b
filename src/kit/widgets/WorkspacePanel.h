#pragma once

#include "kit/widgets/PanelShadow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace nodewharf::ui
{
/** A floating rounded panel that the user drags by its frame inside an allowed area of its parent: the
    window's navigation panel, and the base of the canvas radar and the module help panel. Its component
    bounds are the visible panel grown by a transparent, click-through margin on every side. Message thread. */
class WorkspacePanel : public juce::Component
{
public:
    /** `colour`: the panel's fill (the navigation panel's is `palette::radarBackground`). */
    WorkspacePanel (int margin, juce::Colour colour);

    /** Places the visible panel, `innerSize` large, inside `allowedArea` (parent coordinates): where it was
        relative to the previous area, or at the area's top-left the first time, kept inside the area (at its
        top-left when the area is too small). */
    void setClampedBounds (juce::Rectangle<int> allowedArea, juce::Point<int> innerSize);
    /** Vertical lines drawn over the panel, in its own coordinates. */
    void setSeparators (std::vector<juce::Line<float>> lines);
    const std::vector<juce::Line<float>>& getSeparators() const noexcept { return separators; }

    /** True inside the visible panel but within 6 of its edge: where a press starts a drag. */
    virtual bool isOnFrame (juce::Point<int> localPoint) const;

    /** The visible panel in the parent's coordinates. */
    juce::Rectangle<int> getVisibleBounds() const;
    juce::Rectangle<int> getAllowedArea() const noexcept { return allowedArea; }
    bool isDragging() const noexcept { return dragging; }

    const int margin;
    const juce::Colour colour;

    bool hitTest (int x, int y) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    juce::Point<int> clampedTopLeft (juce::Point<int> wanted, juce::Point<int> size) const;
    void updateCursor (juce::Point<int> localPoint);

    juce::Rectangle<int> allowedArea;
    bool dragging = false;
    juce::Point<float> dragStart;
    juce::Point<int> panelStart;
    std::vector<juce::Line<float>> separators;
    PanelShadow shadow;
};
} // namespace nodewharf::ui
