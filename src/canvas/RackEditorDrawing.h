#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
/** Paints a component over the canvas straight into the frame, clipped to the part of it that no module
    drawn above covers, instead of through a cached image that would show the covered part. Message
    thread. */
class RackEditorDrawing : public juce::CachedComponentImage
{
public:
    /** `region`: the owner's visible region in its own coordinates; both must outlive this. */
    RackEditorDrawing (juce::Component& owner, const juce::RectangleList<int>& region);

    void paint (juce::Graphics&) override;
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

private:
    juce::Component& owner;
    const juce::RectangleList<int>& region;
};
} // namespace nodewharf
