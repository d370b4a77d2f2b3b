#include "engine/processor/NodewharfAudioProcessor.h"
#include "render/RenderOptions.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <iostream>

namespace
{
using namespace nodewharf;

int fail (const juce::String& message)
{
    std::cerr << message << std::endl;
    return 1;
}

double defaultLength (const juce::MidiMessageSequence& midi)
{
    const auto last = midi.getNumEvents() > 0 ? midi.getEndTime() : 0.0;
    return last + 2.0;
}

int run (const render::RenderOptions& options)
{
    juce::String error;
    const auto midi = render::collectMidi (options, error);
    if (! midi)
        return fail (error);

    NodewharfAudioProcessor processor;
    if (options.patch != juce::File())
    {
        error = processor.loadPreset (options.patch);
        if (error.isNotEmpty())
            return fail ("The patch " + options.patch.getFullPathName() + " could not be loaded: " + error);
    }

    const auto totalSamples = (juce::int64) std::ceil (options.seconds.value_or (defaultLength (*midi))
                                                       * options.sampleRate);
    const auto outputs = juce::jmin (2, processor.getMainBusNumOutputChannels());

    options.output.deleteFile();
    auto stream = options.output.createOutputStream();
    if (stream == nullptr)
        return fail ("The file " + options.output.getFullPathName() + " could not be written.");
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), options.sampleRate, (unsigned int) outputs, 32, {}, 0));
    if (writer == nullptr)
        return fail ("The file " + options.output.getFullPathName() + " could not be written.");
    stream.release(); // the writer owns it now

    processor.setNonRealtime (true);
    processor.prepareToPlay (options.sampleRate, options.blockSize);
    juce::AudioBuffer<float> buffer (juce::jmax (processor.getTotalNumInputChannels(),
                                                 processor.getTotalNumOutputChannels()),
                                     options.blockSize);
    juce::MidiBuffer block;
    int nextEvent = 0;
    double renderSeconds = 0.0;

    for (juce::int64 position = 0; position < totalSamples; position += options.blockSize)
    {
        const auto samples = (int) juce::jmin ((juce::int64) options.blockSize, totalSamples - position);
        const auto blockEnd = (double) (position + samples) / options.sampleRate;
        block.clear();
        for (; nextEvent < midi->getNumEvents(); ++nextEvent)
        {
            const auto& message = midi->getEventPointer (nextEvent)->message;
            if (message.getTimeStamp() >= blockEnd)
                break;
            const auto offset = (int) (message.getTimeStamp() * options.sampleRate) - (int) position;
            block.addEvent (message, juce::jlimit (0, samples - 1, offset));
        }

        buffer.setSize (buffer.getNumChannels(), samples, false, false, true);
        buffer.clear();
        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (buffer, block);
        renderSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        if (! writer->writeFromAudioSampleBuffer (buffer, 0, samples))
            return fail ("The file " + options.output.getFullPathName() + " could not be written.");
    }
    processor.releaseResources();
    writer.reset();

    const auto audioSeconds = (double) totalSamples / options.sampleRate;
    std::cout << "Rendered " << audioSeconds << " s at " << options.sampleRate << " Hz in blocks of "
              << options.blockSize << " to " << options.output.getFullPathName() << std::endl;
    std::cout << "Real-time factor: "
              << (renderSeconds > 0.0 ? juce::String (audioSeconds / renderSeconds, 1)
                                      : juce::String ("unmeasured"))
              << " times faster than real time" << std::endl;
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));
    const auto programName = juce::File (juce::String::fromUTF8 (argv[0])).getFileName();

    if (arguments.contains ("--help") || arguments.contains ("-h"))
    {
        std::cout << render::renderUsage (programName);
        return 0;
    }

    juce::String error;
    const auto options = render::parseRenderOptions (arguments, error);
    if (! options)
    {
        std::cerr << error << "\n\n" << render::renderUsage (programName);
        return 2;
    }

    // The processor's timers and asynchronous updates need a message manager, not a display.
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    return run (*options);
}
