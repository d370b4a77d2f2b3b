#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nodewharf
{
/** A pitch or modulation wheel: a ribbed roller in a slot with a lit position mark, under its label. Its
    value runs 0..1 (1 at the top); the pitch wheel springs back to the centre on release. Message thread. */
class FennickWheelControl : public juce::Component
{
public:
    FennickWheelControl (const juce::String& label, bool springsBack);

    /** Heard with every position the user gives the wheel. */
    std::function<void (float)> onValueChange;

    /** Moves the wheel to `value` limited to 0..1 and tells `onValueChange`. */
    void setValue (float value);
    /** Moves the wheel without telling anyone, when it differs by more than 0.0001: following the processor
        never echoes back. */
    void followValue (float value);
    float getValue() const noexcept { return value; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    struct Track
    {
        int top, height, columnX;
        /** The mark's centre at the value. */
        float markCentre (float value) const;
    };
    Track track() const;

    juce::String label;
    float value = 0.5f;
    bool springsBack;
    bool dragging = false;
    float grabOffset = 0.0f;
};
} // namespace nodewharf
