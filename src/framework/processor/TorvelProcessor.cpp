/*
 * Answers host questions that need no engine: the name from the constructor, fixed program and
 * tail values, and a bus check.
 */
#include "framework/processor/TorvelProcessor.h"

namespace torvel
{
TorvelProcessor::TorvelProcessor (const juce::String& name)
    : productName (name)
{
}

TorvelProcessor::~TorvelProcessor() = default;

const juce::String TorvelProcessor::getName() const
{
    return productName;
}

const juce::String TorvelProcessor::getProgramName (int index)
{
    return index == 0 ? "Default" : "";
}

double TorvelProcessor::getTailLengthSeconds() const
{
    return 60.0;
}

bool TorvelProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto inputs = layout.getMainInputChannels();
    const auto outputs = layout.getMainOutputChannels();
    if (inputs == 1)
        return outputs == 1 || outputs == 2;
    // A disabled main input counts 0 channels and is refused here, as is stereo into mono.
    return inputs == 2 && outputs == 2;
}
} // namespace torvel
