#include "render/MidiFileReader.h"
#include "render/RenderMidi.h"

#include <benchmark/benchmark.h>

namespace nodewharf::render
{
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

/** A one-track MIDI file of `notes` notes one tick long, all within the first second: the densest blocks a
    file under the size limit can give. */
juce::MemoryBlock denseMidiFile (int notes)
{
    juce::MidiMessageSequence track;
    for (int i = 0; i < notes; ++i)
    {
        const auto tick = (double) (i * 960 / notes);
        track.addEvent (juce::MidiMessage::noteOn (1, 36 + i % 48, (juce::uint8) 100), tick);
        track.addEvent (juce::MidiMessage::noteOff (1, 36 + i % 48), tick + 1.0);
    }
    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    file.addTrack (track);
    juce::MemoryOutputStream out;
    file.writeTo (out);
    return out.getMemoryBlock();
}

// What the renderer does with a MIDI file: read it, then hand each block of the first second its events.
// The time per event stays about the same over sizes 8 and 64 times apart (the final sort adds a logarithm).
void readAndScheduleMidi (benchmark::State& state)
{
    const auto file = denseMidiFile ((int) state.range (0));
    juce::MidiBuffer block;
    for (auto _ : state)
    {
        MidiEvents events;
        readMidiFile (file.getData(), file.getSize(), events);
        BlockMidiFeed feed (events, rate);
        for (juce::int64 position = 0; position < (juce::int64) rate; position += blockSize)
        {
            feed.fillBlock (block, position, blockSize);
            benchmark::DoNotOptimize (block.data.begin());
        }
    }
    state.SetItemsProcessed (state.iterations() * state.range (0) * 2);
    state.SetComplexityN (state.range (0) * 2);
}
BENCHMARK (readAndScheduleMidi)->Arg (1 << 14)->Arg (1 << 17)->Arg (1 << 20)->Complexity (benchmark::oN);

// The reference: the same blocks filled with juce::MidiBuffer::addEvent, which looks for each event's place
// from the start of its block, so its time per event grows with the events in a block.
void scheduleMidiWithAddEvent (benchmark::State& state)
{
    const auto file = denseMidiFile ((int) state.range (0));
    MidiEvents events;
    readMidiFile (file.getData(), file.getSize(), events);
    juce::MidiBuffer block;
    for (auto _ : state)
    {
        size_t next = 0;
        for (juce::int64 position = 0; position < (juce::int64) rate; position += blockSize)
        {
            block.clear();
            for (;
                 next < events.size() && events[next].getTimeStamp() * rate < (double) (position + blockSize);
                 ++next)
                block.addEvent (events[next],
                                (int) ((juce::int64) (events[next].getTimeStamp() * rate) - position));
            benchmark::DoNotOptimize (block.data.begin());
        }
    }
    state.SetItemsProcessed (state.iterations() * state.range (0) * 2);
}
BENCHMARK (scheduleMidiWithAddEvent)->Arg (1 << 8)->Arg (1 << 11)->Arg (1 << 14);
} // namespace
} // namespace nodewharf::render
