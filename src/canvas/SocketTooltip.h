#pragma once

#include "canvas/PatchCanvas.h"

namespace nodewharf
{
/** The look of the canvas's tooltip: a dark rounded card with a bold title line and an optional smaller
    detail line, centred above its anchor, or below it when there is no room above. Message thread. */
class SocketTooltipLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** `anchor`: the rectangle of the element described, in the parent area's coordinates. */
    explicit SocketTooltipLookAndFeel (const juce::Rectangle<int>& anchor);
    ~SocketTooltipLookAndFeel() override;

    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;

    static constexpr int gapToAnchor = 7, oneLineHeight = 30, twoLineHeight = 44, sidePadding = 26;

private:
    const juce::Rectangle<int>& anchor;
    juce::Font titleFont, detailFont;
};

/** The tooltip window of the canvas: shows the canvas's texts after the pointer rests 700 ms, placed by its
    look-and-feel around the anchor the hint code wrote. Not opaque; clicks pass through. */
class PatchCanvas::SocketTooltip : public juce::TooltipWindow
{
public:
    static constexpr int delayMs = 700;

    explicit SocketTooltip (PatchCanvas& canvas);
    ~SocketTooltip() override;

    /** The canvas's text, empty for every other component; a visible card moves at once to a new text's
        anchor. */
    juce::String getTipFor (juce::Component&) override;

    juce::Rectangle<int> anchor;

private:
    PatchCanvas& canvas;
    std::unique_ptr<SocketTooltipLookAndFeel> lookAndFeel;
};
} // namespace nodewharf
