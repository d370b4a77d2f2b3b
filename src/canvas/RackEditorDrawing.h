#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nodewharf
{
/** Paints a component over the canvas straight into the frame, clipped to the part of it that no module
    drawn above covers, instead of through a cached image that would show the covered part. Message
    thread. */
class RackEditorDrawing : public juce::CachedComponentImage
{
public:
    /** `region`: the owner's visible region in its own coordinates; both must outlive this. `paintCovered`,
        when given, paints the rest of the owner's area, clipped to it. */
    RackEditorDrawing (juce::Component& owner, const juce::RectangleList<int>& region,
                       std::function<void (juce::Graphics&)> paintCovered = {});

    void paint (juce::Graphics&) override;
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

private:
    juce::Component& owner;
    const juce::RectangleList<int>& region;
    std::function<void (juce::Graphics&)> paintCovered;
};
} // namespace nodewharf
