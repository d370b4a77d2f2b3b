#pragma once

#include "engine/processor/EditorPort.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace nodewharf
{
/** The processor's editor. For now an empty window of the editor's base size. Message thread. */
class NodewharfAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    /** `owner` is the processor as the host knows it; `port` is all of it that the window and its panels
        use. Both outlive the editor. */
    NodewharfAudioProcessorEditor (juce::AudioProcessor& owner, EditorPort& port);

    void paint (juce::Graphics& g) override;

    /** What the window and its panels use of the processor. */
    EditorPort& getPort() noexcept { return port; }

private:
    EditorPort& port;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NodewharfAudioProcessorEditor)
};
} // namespace nodewharf
