#include "engine/processor/NodewharfAudioProcessor.h"

#include "editor/NodewharfAudioProcessorEditor.h"
#include "plugin/Edition.h"

namespace nodewharf
{
NodewharfAudioProcessor::NodewharfAudioProcessor() : juce::AudioProcessor (makeBuses()) {}

juce::AudioProcessor::BusesProperties NodewharfAudioProcessor::makeBuses()
{
    BusesProperties buses;
    if (isEffectEdition)
        buses = buses.withInput ("Input", juce::AudioChannelSet::stereo(), true);
    return buses.withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

NodewharfAudioProcessor::~NodewharfAudioProcessor() = default;

const juce::String NodewharfAudioProcessor::getName() const { return editionProductName; }

void NodewharfAudioProcessor::prepareToPlay (double, int) {}

void NodewharfAudioProcessor::releaseResources() {}

bool NodewharfAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void NodewharfAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    buffer.clear();
    midi.clear();
}

juce::AudioProcessorEditor* NodewharfAudioProcessor::createEditor()
{
    return new NodewharfAudioProcessorEditor (*this);
}

bool NodewharfAudioProcessor::hasEditor() const { return true; }
bool NodewharfAudioProcessor::acceptsMidi() const { return true; }
bool NodewharfAudioProcessor::producesMidi() const { return true; }
bool NodewharfAudioProcessor::isMidiEffect() const { return false; }
double NodewharfAudioProcessor::getTailLengthSeconds() const { return 0.0; }
int NodewharfAudioProcessor::getNumPrograms() { return 1; }
int NodewharfAudioProcessor::getCurrentProgram() { return 0; }
void NodewharfAudioProcessor::setCurrentProgram (int) {}
const juce::String NodewharfAudioProcessor::getProgramName (int) { return {}; }
void NodewharfAudioProcessor::changeProgramName (int, const juce::String&) {}
void NodewharfAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void NodewharfAudioProcessor::setStateInformation (const void*, int) {}
} // namespace nodewharf
