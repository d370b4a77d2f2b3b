#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace nodewharf::ui
{
/** The zoom percentage of the navigation panel. Dragged up or down with the left button it asks its owner
    for the zoom at the drag's start times e^(distance / 100 px), the factor bounded by e^-5 and e^5. It takes
    no keyboard focus. Message thread. */
class WorkspaceZoomReadout : public juce::Label
{
public:
    WorkspaceZoomReadout();

    /** The zoom wanted while dragging; the owner clamps it to its range. */
    std::function<void (float)> onDragZoom;
    /** The drag ended, by a release or because the readout stopped showing. */
    std::function<void()> onDragEnd;
    /** The zoom shown; the owner writes it whenever it updates the text. */
    float currentZoom = 1.0f;

    bool isDragging() const noexcept { return dragSource.has_value(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    /** Ends a drag when the readout or one of its parents stops showing. */
    struct ShowingWatcher : juce::ComponentMovementWatcher
    {
        explicit ShowingWatcher (WorkspaceZoomReadout& readout);
        void componentMovedOrResized (bool, bool) override {}
        void componentPeerChanged() override;
        void componentVisibilityChanged() override;
        WorkspaceZoomReadout& readout;
    };

    void endDragWhenHidden();
    void endDrag();

    ShowingWatcher showingWatcher { *this };

    std::optional<int> dragSource;
    float zoomAtDragStart = 1.0f;
    float lastDistance = 0.0f;
};
} // namespace nodewharf::ui
