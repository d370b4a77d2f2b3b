/*
 * Plays MIDI, and in the effect edition audio files, through the plugin's processor offline and
 * writes the result as a WAV file. The arguments become options, and one function then takes them
 * from checks to finished file: paths, MIDI, inputs and rate, patch, length, then a loop that
 * passes one shared buffer through the processor to the writer. Path, rate and patch problems are
 * found before the temporary output is created, so they cost no rendering. The target is replaced
 * only by the commit at the end, so an earlier return leaves it as it was.
 */
#include "assets/SampleData.h"
#include "assets/SampleReferences.h"
#include "catalogue/KindTraits.h"
#include "engine/processor/NodewharfAudioProcessor.h"
#include "plugin/Edition.h"
#include "render/AudioInput.h"
#include "render/OutputFile.h"
#include "render/RenderMidi.h"
#include "render/RenderOptions.h"

#include <chrono>
#include <iostream>
#include <set>

namespace
{
using namespace nodewharf;

constexpr auto rendererKind =
    isEffectEdition ? render::RendererKind::effect : render::RendererKind::instrument;
/** The effect edition's input buses. */
constexpr int mainInputBus = 0, sidechainBus = 1;

// Returns the exit code of a failed render, so that a caller can report and leave in one
// statement.
int fail (const juce::String& message)
{
    std::cerr << message << std::endl;
    return 1;
}

void warn (const juce::String& message)
{
    std::cerr << "Warning: " << message << std::endl;
}

// The patch still plays when the reader refused a sample (a folder, a device, a pipe, a path that climbs out
// of the patch's folder, a file it cannot play) or found none: say which and why, once per reference. The
// patch reader keeps no reasons, so a refused sample is read again for its own.
void warnOfUnavailableSamples (const Patch& patch)
{
    // The insertion stands last in the condition, so only references that really lack their sample
    // are recorded.
    std::set<juce::String> reported;
    const auto library = getSampleLibraryFolder();
    for (const auto& module : patch.modules)
        if (usesSampleKind (module.kind) && module.samplePath.isNotEmpty() && module.sample == nullptr
            && reported.insert (module.samplePath).second)
        {
            // Loaded only for the reason and then dropped; when this second read gives none, the
            // fallback text is used.
            SampleDataPtr sample;
            const auto reason =
                loadSampleFile (resolveSampleReference (module.samplePath, library), sample, false);
            warn ("the sample \"" + module.samplePath + "\" was refused: "
                  + (reason.isNotEmpty() ? reason
                                         : juce::String ("It could not be read when the patch was loaded."))
                  + " Its module plays without it.");
        }
}

/** The effect's audio files and where they go in the processor's buffer. */
struct EffectInputs
{
    // An input that was not opened has no reader, so `sidechain` may be used only when
    // `hasSidechain` is set, and neither in the instrument edition.
    render::AudioInput main, sidechain;
    bool hasSidechain = false;
};

juce::String openEffectInputs (const render::RenderOptions& options, EffectInputs& inputs)
{
    if (auto error = inputs.main.open (options.input, "input"); error.isNotEmpty())
        return error;
    inputs.hasSidechain = options.sidechain != juce::File();
    if (inputs.hasSidechain)
        return inputs.sidechain.open (options.sidechain, "sidechain");
    return {};
}

/** "" when the output is none of the files the render reads, else the message. */
juce::String checkOutputIsNoInput (const render::RenderOptions& options, const render::OutputFile& output)
{
    // A default File stands for an option that was not given and is skipped.
    const std::pair<juce::File, const char*> inputs[] = {
        { options.input, "input" },
        { options.sidechain, "sidechain" },
        { options.patch, "patch" },
        { options.midiFile, "MIDI file" },
    };
    for (const auto& [file, role] : inputs)
        if (file != juce::File())
            if (auto problem = output.checkIsNot (file, role); problem.isNotEmpty())
                return problem;
    return {};
}

/** "" when the output is none of the sample files `patch` reads, else the message. The other files a patch
    draws on, its wavetables and its Scala tuning, it holds within itself. */
juce::String checkOutputIsNoSample (const Patch& patch, const render::OutputFile& output)
{
    // The references are known only once the patch is loaded, hence a check apart from
    // checkOutputIsNoInput. A sample that failed to load is compared as well.
    const auto library = getSampleLibraryFolder();
    for (const auto& module : patch.modules)
        if (usesSampleKind (module.kind) && module.samplePath.isNotEmpty())
            if (auto problem =
                    output.checkIsNot (resolveSampleReference (module.samplePath, library), "sample");
                problem.isNotEmpty())
                return problem;
    return {};
}

int run (const render::RenderOptions& options)
{
    if (options.unreachablePath.isNotEmpty())
        return fail (options.unreachablePath);
    render::OutputFile output (options.output);
    // Comes before checkTarget, so an output that is a symbolic link to an input is reported as
    // that input, not merely as a link.
    if (auto problem = checkOutputIsNoInput (options, output); problem.isNotEmpty())
        return fail (problem);
    if (auto problem = output.checkTarget(); problem.isNotEmpty())
        return fail (problem);

    juce::String error;
    const auto midi = render::collectMidi (options, error);
    if (! midi)
        return fail (error);

    EffectInputs inputs;
    auto sampleRate = options.sampleRate.value_or (render::defaultRate);
    if (isEffectEdition)
    {
        if (error = openEffectInputs (options, inputs); error.isNotEmpty())
            return fail (error);
        // Without a requested rate the main input sets it, and the sidechain must match: a 44100
        // Hz sidechain beside a 48000 Hz input is refused.
        sampleRate = options.sampleRate.value_or (inputs.main.getSampleRate());
        if (error = inputs.main.checkRate (sampleRate); error.isNotEmpty())
            return fail (error);
        if (inputs.hasSidechain && (error = inputs.sidechain.checkRate (sampleRate)).isNotEmpty())
            return fail (error);
    }

    NodewharfAudioProcessor processor;
    if (options.patch != juce::File())
    {
        error = processor.loadPreset (options.patch);
        if (error.isNotEmpty())
            return fail ("The patch " + options.patch.getFullPathName() + " could not be loaded: " + error);
    }
    // Taken even when no patch was given, so the samples of the processor's starting patch are
    // checked too.
    const auto patch = processor.getDocument().copyState().patch;
    if (auto problem = checkOutputIsNoSample (patch, output); problem.isNotEmpty())
        return fail (problem);
    if (options.patch != juce::File())
        warnOfUnavailableSamples (patch);

    // Both lengths are in frames. An input of 48000 frames with a 2 s tail at 48000 Hz asks for
    // 48000 + 96000 = 144000.
    const auto length =
        isEffectEdition
            ? render::renderLength (options,
                                    (double) inputs.main.getLength() + options.tailSeconds * sampleRate,
                                    "The input with its tail", sampleRate)
            : render::renderLength (
                options, (render::lastEventTime (*midi) + render::releaseSeconds) * sampleRate,
                options.midiFile != juce::File() ? "The MIDI file" : "The notes", sampleRate);
    if (length.notice.isNotEmpty())
        warn (length.notice);

    // From here on, each early return relies on the destructor of `output` to remove the temporary
    // file.
    if (error = output.create(); error.isNotEmpty())
        return fail (error);
    const auto outputs = juce::jmin (2, processor.getMainBusNumOutputChannels());
    auto stream = output.makeStream();
    juce::WavAudioFormat wav;
    // JUCE writes 32-bit WAV as floating point, so peaks above full scale are kept. The writer
    // takes the stream over only on success, so `stream` must keep it until the null check has
    // passed. Declared after `output`, the writer is also destroyed first, while the descriptor is
    // still open.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) outputs, 32, {}, 0));
    if (writer == nullptr)
        return fail ("The file " + options.output.getFullPathName() + " could not be written.");
    stream.release(); // the writer owns it now

    // Must come before prepareToPlay and before the buffer is sized, as it changes the number of
    // input channels.
    if (inputs.hasSidechain && ! processor.getBus (true, sidechainBus)->enable (true))
        return fail ("The effect's sidechain input could not be switched on.");
    processor.setNonRealtime (true);
    processor.prepareToPlay (sampleRate, options.blockSize);
    // Processing is in place: the same channels carry the input in and the output out, so the
    // larger count is needed.
    juce::AudioBuffer<float> buffer (
        juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
        options.blockSize);
    const auto channelOf = [&] (int bus, int channel)
    { return processor.getChannelIndexInProcessBlockBuffer (true, bus, channel); };
    juce::MidiBuffer block;
    render::BlockMidiFeed feed (*midi, sampleRate);
    double renderSeconds = 0.0;

    // The last block may be shorter: 100000 frames in blocks of 512 end with one of 160.
    for (juce::int64 position = 0; position < length.samples; position += options.blockSize)
    {
        const auto samples = (int) juce::jmin ((juce::int64) options.blockSize, length.samples - position);
        feed.fillBlock (block, position, samples);
        // Keeps the allocation, so the shorter last block only changes the size the processor
        // sees.
        buffer.setSize (buffer.getNumChannels(), samples, false, false, true);
        // Without this, the previous block's output would come back as input on channels that
        // nothing fills.
        buffer.clear();
        if (isEffectEdition)
        {
            // Past the end of a file the read gives zeros, which is what feeds the tail and a
            // sidechain shorter than the main input.
            const auto readInto = [&] (render::AudioInput& input, int bus)
            {
                return input.read (buffer.getWritePointer (channelOf (bus, 0)),
                                   buffer.getWritePointer (channelOf (bus, 1)), position, samples);
            };
            if (! readInto (inputs.main, mainInputBus)
                || (inputs.hasSidechain && ! readInto (inputs.sidechain, sidechainBus)))
                return fail ("An input file could not be decoded at "
                             + juce::String (position / sampleRate, 3) + " s.");
        }

        // Only the processor is timed; decoding and writing files stay out of the real-time
        // factor.
        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (buffer, block);
        renderSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        if (! writer->writeFromAudioSampleBuffer (buffer, 0, samples))
            return fail (output.describeWriteFailure());
    }
    processor.releaseResources();
    // Must precede the commit: destroying the writer completes the WAV header and destroys the
    // stream, which still needs the open descriptor. A write that fails here is recorded in
    // `output`, and commit looks at that first.
    writer.reset();
    if (error = output.commit(); error.isNotEmpty())
        return fail (error);

    const auto audioSeconds = (double) length.samples / sampleRate;
    std::cout << "Rendered " << audioSeconds << " s at " << sampleRate << " Hz in blocks of "
              << options.blockSize << " to " << options.output.getFullPathName() << std::endl;
    // 60 s of audio processed in 1.5 s gives 40.0. The guard avoids a division by zero when no
    // time was measured, as with an empty render.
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

    // Looked for before parsing, so help is shown even beside arguments that would be refused.
    if (arguments.contains ("--help") || arguments.contains ("-h"))
    {
        std::cout << render::renderUsage (programName, rendererKind);
        return 0;
    }

    juce::String error;
    const auto options = render::parseRenderOptions (arguments, rendererKind, error);
    if (! options)
    {
        // Exit code 2 tells wrong arguments from a failed render, which gives 1.
        std::cerr << error << "\n\n" << render::renderUsage (programName, rendererKind);
        return 2;
    }

    // The processor's timers and asynchronous updates need a message manager, not a display.
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    // The processor lives inside this call, so it is gone before `juceRuntime` shuts the message
    // manager down.
    return run (*options);
}
