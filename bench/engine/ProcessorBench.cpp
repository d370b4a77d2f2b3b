#include "engine/processor/NodewharfAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace nodewharf
{
namespace
{
// Block processing of the instrument's default patch at 48 kHz with one held note, the way a host calls it.
// The counter gives the real-time factor: seconds of audio rendered per second of processing.
void processDefaultPatch (benchmark::State& state)
{
    // Never destroyed: at exit it would outlive JUCE's own shut-down list and crash tearing it down.
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
    const auto blockSize = (int) state.range (0);
    NodewharfAudioProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (
        juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    processor.processBlock (buffer, midi);

    for (auto _ : state)
    {
        midi.clear();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["realTimeFactor"] =
        benchmark::Counter ((double) blockSize / 48000.0, benchmark::Counter::kIsIterationInvariantRate);
    processor.releaseResources();
}
BENCHMARK (processDefaultPatch)->Arg (64)->Arg (256)->Arg (1024);
} // namespace
} // namespace nodewharf
