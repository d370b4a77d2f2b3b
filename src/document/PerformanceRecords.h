#pragma once

#include <juce_core/juce_core.h>

namespace nodewharf
{
/** Where a macro control sits on the performance view, in performance-view units. */
struct MacroPerformancePosition
{
    float x = 0.0f, y = 0.0f;
    /** The control is on the performance view. */
    bool placed = false;
};

/** How a performance element or macro control looks. Every style is a small index; 0 colours mean the
    default colour. */
struct PerformanceAppearance
{
    /** 0xAARRGGBB, 0 = default. */
    uint32_t uiColour = 0;
    uint32_t uiBackgroundColour = 0;
    /** 0..4 */
    int32_t knobStyle = 0;
    /** 0..1 */
    int32_t faderStyle = 0;
    /** 0..2 */
    int32_t controlLayout = 0;
    /** 0..2 */
    int32_t controlSize = 1;
    /** 0..3 */
    int32_t buttonStyle = 0;
    /** 0..3 */
    int32_t boxStyle = 0;
    bool showLabel = true;
    bool showValue = true;

    /** Every style within its range. */
    bool isValid() const;

    bool operator== (const PerformanceAppearance& o) const
    {
        return uiColour == o.uiColour && uiBackgroundColour == o.uiBackgroundColour
               && knobStyle == o.knobStyle && faderStyle == o.faderStyle && controlLayout == o.controlLayout
               && controlSize == o.controlSize && buttonStyle == o.buttonStyle && boxStyle == o.boxStyle
               && showLabel == o.showLabel && showValue == o.showValue;
    }
    bool operator!= (const PerformanceAppearance& o) const { return ! operator== (o); }
};

/** The kind of a performance element, 0..44 (see PerformanceElements.h). Stored in patches by name. */
using PerformanceElementKind = int32_t;

/** A free element of the performance view: a panel, side, label, meter or lamp. */
struct PerformanceElement
{
    /** 1..1000000, unique among the elements. */
    int32_t id = 0;
    PerformanceElementKind kind = 0;
    /** Bounds in performance-view units. */
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    PerformanceAppearance appearance;
    /** Label text, at most 256 characters. */
    juce::String text;
    /** The module output a meter or lamp shows: module 0 (or -1) and ports -1 for none. */
    int32_t sourceModule = 0, sourcePort = -1, sourceRightPort = -1;
};
} // namespace nodewharf
