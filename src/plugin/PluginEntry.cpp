#include "engine/processor/NodewharfAudioProcessor.h"

// The plug-in wrappers and the standalone holder create the processor through this.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new nodewharf::NodewharfAudioProcessor();
}
