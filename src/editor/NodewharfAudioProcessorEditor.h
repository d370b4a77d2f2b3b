#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace nodewharf
{
/** The processor's editor. For now an empty window of the editor's base size. */
class NodewharfAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit NodewharfAudioProcessorEditor (juce::AudioProcessor& owner);

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NodewharfAudioProcessorEditor)
};
} // namespace nodewharf
