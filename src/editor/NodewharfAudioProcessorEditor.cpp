#include "editor/NodewharfAudioProcessorEditor.h"

namespace nodewharf
{
NodewharfAudioProcessorEditor::NodewharfAudioProcessorEditor (juce::AudioProcessor& owner,
                                                              EditorPort& editorPort)
    : juce::AudioProcessorEditor (owner)
    , port (editorPort)
{
    setSize (1320, 860);
}

void NodewharfAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1e1f22));
}
} // namespace nodewharf
