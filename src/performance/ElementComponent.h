#pragma once

#include "performance/PerformanceCanvas.h"

namespace nodewharf
{
/** One element of the performance layout on the canvas: a panel, side, meter, light or label, painted from
    its copy of the element's record, with its text edited in place for the label kinds. The canvas creates,
    positions, refreshes and deletes it from the document; it reports text edits to the document and leaves
    presses and drags to the canvas, which listens to its mouse events. Message thread. */
class PerformanceCanvas::ElementComponent : public juce::Component, public juce::SettableTooltipClient
{
public:
    ElementComponent (PerformanceCanvas& canvas, const PerformanceElement& element);

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    /** In the canvas's edit mode and for the label kinds: ends the canvas's interaction and opens the
        label's editor. */
    void editTextOnDoubleClick();
    /** In the bottom-right 18-pixel square, in edit mode; `point` is relative to the element. */
    bool isOnResizeCorner (juce::Point<float> point) const;
    /** Closes an open label editor without keeping what was typed. */
    void discardTextEdit();
    bool isEditingText() const { return label.isBeingEdited(); }

    /** The vertical label kinds, which read from bottom to top. */
    static bool isVerticalKind (PerformanceElementKind kind);

    PerformanceElement element;
    /** Linear levels 0..4 that the meter feed writes. */
    float leftLevel = 0.0f, rightLevel = 0.0f;
    juce::Label label;
    int64_t editGeneration = 0;
    PerformanceCanvas* owner;

private:
    void beginTextEdit();
    void commitText();
    void endTextEdit();

    bool discardingEdit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ElementComponent)
};
} // namespace nodewharf
