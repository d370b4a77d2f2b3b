/*
 * Lets the user drag the editor's size through JUCE's corner resizer and reset it with a
 * double-click.
 */
#include "editor/RoundedResizeGrip.h"

#include "editor/NodewharfAudioProcessorEditor.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf
{
// The editor is both the component being resized and the source of the drag limits, and is held by
// reference, so it must outlive the grip.
RoundedResizeGrip::RoundedResizeGrip (NodewharfAudioProcessorEditor& owner)
    : juce::ResizableCornerComponent (&owner, owner.getConstrainer())
    , editor (owner)
{
}

RoundedResizeGrip::~RoundedResizeGrip() = default;

void RoundedResizeGrip::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    editor.getPort().setWindowScale (1.0);
    editor.updateSize();
}

void RoundedResizeGrip::paint (juce::Graphics& g)
{
    ui::drawResizeGripMark (g, getLocalBounds().toFloat());
}
} // namespace nodewharf
