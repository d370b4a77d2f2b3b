#pragma once

#include "canvas/PatchCanvas.h"
#include "editor/widgets/CanvasStatusLine.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
/** The place of a card over the bottom of the canvas (the standalone program's notice that no output device
    is open), which the card's owner sizes and shows: it lies right above the canvas in the window's children,
    so the window's panels, menus and dialogs lie above it. While it shows, the canvas keeps its band free for
    fitted views and new modules, and the status line sits above it. Message thread. */
class CanvasCardSlot : private juce::ComponentListener
{
public:
    CanvasCardSlot (PatchCanvas& canvas, ui::CanvasStatusLine& statusLine);
    ~CanvasCardSlot() override;

    /** Puts `card` (null: none) into the canvas's parent, right above the canvas; a previous card goes. */
    void setCard (juce::Component* card);

    /** After the canvas moved: the band and the status line follow the canvas and the card. */
    void update();

private:
    void componentMovedOrResized (juce::Component&, bool, bool) override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    PatchCanvas& canvas;
    ui::CanvasStatusLine& statusLine;
    juce::Component::SafePointer<juce::Component> card;
};
} // namespace nodewharf
