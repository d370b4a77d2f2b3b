#pragma once

#include "framework/widgets/PresetBrowserCloseButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nodewharf::ui
{
/** The base of the small in-window dialogs: a rounded box with a title bar drawn over its parent, placed
    beside the control that opened it, movable by its title bar. Shown either modally (dimming the parent) or
    as an overlay (clicks outside the box reach the components under it). Subclasses lay out the content.
    Message thread. */
class DraggableDialog : public juce::Component
{
public:
    class ActionButton;

    /** Dark look for `style` 1, the light look otherwise. `scalesWithHeight`: the title bar and its font grow
        with the box's height over `baseHeight`. */
    DraggableDialog (const juce::String& componentId, const juce::String& title, int baseWidth,
                     int baseHeight, bool scalesWithHeight, int style);
    ~DraggableDialog() override;

    /** Overlay mode: runs `onDismissed` once, after hiding the dialog (it may delete the dialog); nothing
        without one. Modal: leaves the modal state with result 0. */
    void dismiss();

    /** Shows the dialog over `anchorComponent`'s top-level parent, covering it, placed beside the anchor. */
    void showAsOverlay (juce::Component& anchorComponent, std::function<void()> dismissed);

    /** The close button in the title bar: ids, name, title and tooltip "Close"; its click dismisses. */
    void initHeader (const juce::String& closeButtonId);

    /** Where the box is now, in the dialog's coordinates. */
    juce::Rectangle<int> getBoxBounds() const noexcept { return box; }
    juce::Rectangle<int> getTitleBounds() const noexcept { return titleArea; }
    /** The area the box may take: the dialog's bounds inset by at most 12 on each side. */
    juce::Rectangle<int> getAvailableArea() const;
    /** The region the box is centred in before the user moves it: beside, above or below the anchor. */
    juce::Rectangle<int> computePlacement (juce::Rectangle<int> available) const;
    /** The contents' scale: box height over `baseHeight` when the dialog scales with its height, else 1. */
    float getScale() const noexcept;

    bool isOverlay() const noexcept { return overlayMode; }
    bool isDragging() const noexcept { return dragSource >= 0; }
    juce::Component* getAnchor() const noexcept { return anchor.getComponent(); }

    bool overlayMode = false;
    std::function<void()> onDismissed;

    void resized() override;
    void parentSizeChanged() override;
    void paint (juce::Graphics&) override;
    bool hitTest (int x, int y) override;
    bool keyPressed (const juce::KeyPress&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    juce::MouseCursor getMouseCursor() override;

protected:
    /** The title bar (less the close button) after every layout; answers the part left for the title, all
        of it in the base. */
    virtual juce::Rectangle<int> layoutHeader (juce::Rectangle<int> titleArea);
    /** The area below the title bar, inside the box's margins. */
    virtual void layoutContent (juce::Rectangle<int> contentArea) = 0;

    torvel::PresetBrowserCloseButton closeButton;
    const int baseWidth, baseHeight;
    const bool scalesWithHeight;
    const int style;

private:
    int titleBarHeight() const;
    bool isInTitleBar (juce::Point<int>) const;
    void layoutBox (juce::Rectangle<int> available, juce::Point<int> centre);
    void dragTo (juce::Rectangle<int> available, juce::Point<int> centre);

    juce::Component::SafePointer<juce::Component> anchor;
    juce::Rectangle<int> box, titleArea;
    juce::Point<int> dragOffset;
    int dragSource = -1;
    bool userMoved = false;
    juce::Point<int> movedCentre;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableDialog)
};
} // namespace nodewharf::ui
