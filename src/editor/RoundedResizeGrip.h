#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
class NodewharfAudioProcessorEditor;

/** The editor's 40 x 30 resize grip in its bottom-right corner: dragging resizes the editor within its
    limits, a left double-click returns it to the base size. It draws a rounded corner mark. Message
    thread. */
class RoundedResizeGrip : public juce::ResizableCornerComponent
{
public:
    static constexpr int width = 40, height = 30;

    explicit RoundedResizeGrip (NodewharfAudioProcessorEditor& editor);
    ~RoundedResizeGrip() override;

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    NodewharfAudioProcessorEditor& editor;
};
} // namespace nodewharf
