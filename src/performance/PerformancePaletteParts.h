#pragma once

#include "performance/PerformancePalette.h"

namespace nodewharf
{
/** The palette's search field: its placeholder stays visible while it is empty and focused. */
class PerformancePalette::SearchEditor : public juce::TextEditor
{
public:
    void paintOverChildren (juce::Graphics&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
};

/** A section header that opens and closes its tiles; a search keeps every section open while it lasts
    without changing what the header was toggled to. */
class PerformancePalette::Section : public juce::Button
{
public:
    Section (PerformancePalette& palette, const juce::String& name);

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Its tiles that match the search. */
    int count = 0;
    /** A search is active: the tiles show whatever the toggle says. */
    bool forceExpanded = false;
    PerformancePalette* const palette;
    /** The current press turned into a scroll of the list. */
    bool dragged = false;
};

/** One element kind with its preview and name. */
class PerformancePalette::Tile : public juce::Component
{
public:
    enum Gesture
    {
        undecided = 0,
        dragOut = 1,
        scroll = 2
    };

    Tile (PerformancePalette& palette, const PerformancePaletteRow& row);

    /** What a touch press that has moved by `offset` becomes: undecided within 8 px (rounded), then a
        scroll when the list is already being dragged or the movement is at least as vertical as it is
        horizontal, else a drag out. */
    static Gesture decideTouchGesture (juce::Point<int> offset, bool listScrolling);

    /** The preview's rectangle in a tile of `width` x `height`. */
    static juce::Rectangle<float> previewBounds (PerformanceElementKind kind, int width, int height);

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    const PerformanceElementKind kind;
    PerformancePalette* const palette;
    const PerformancePaletteRow row;
    Gesture gesture = undecided;
};
} // namespace nodewharf
