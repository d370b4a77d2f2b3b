#include "render/RenderOptions.h"

#include "assets/RegularFile.h"

#include <cmath>

namespace nodewharf::render
{
namespace
{
constexpr double minimumRate = 8000.0, maximumRate = 384000.0;
constexpr int maximumBlock = 8192;
constexpr double maximumSeconds = 3600.0;
/** Larger MIDI files are refused before they are read. */
constexpr juce::int64 maximumMidiFileBytes = 16 * 1024 * 1024;

std::optional<double> readNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.-+eE"))
        return std::nullopt;
    const auto value = trimmed.getDoubleValue();
    return std::isfinite (value) ? std::optional<double> (value) : std::nullopt;
}

std::optional<int> readInteger (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789-+"))
        return std::nullopt;
    return trimmed.getIntValue();
}

std::optional<NoteRequest> readNote (const juce::String& text)
{
    const auto fields = juce::StringArray::fromTokens (text, ":", "");
    if (fields.isEmpty() || fields.size() > 4)
        return std::nullopt;
    NoteRequest request;
    const auto note = readInteger (fields[0]);
    if (! note || *note < 0 || *note > 127)
        return std::nullopt;
    request.note = *note;
    if (fields.size() > 1)
    {
        const auto velocity = readInteger (fields[1]);
        if (! velocity || *velocity < 1 || *velocity > 127)
            return std::nullopt;
        request.velocity = *velocity;
    }
    if (fields.size() > 2)
    {
        const auto start = readNumber (fields[2]);
        if (! start || *start < 0.0 || *start > maximumSeconds)
            return std::nullopt;
        request.start = *start;
    }
    if (fields.size() > 3)
    {
        const auto length = readNumber (fields[3]);
        if (! length || *length <= 0.0 || *length > maximumSeconds)
            return std::nullopt;
        request.length = *length;
    }
    return request;
}
} // namespace

juce::String renderUsage (const juce::String& programName)
{
    return "Usage: " + programName +
           " --out FILE.wav [--patch FILE.qsp] [--note NOTE[:VELOCITY[:START[:LENGTH]]]]... [--midi "
           "FILE.mid]\n"
           "       [--rate HZ] [--block SAMPLES] [--seconds SECONDS]\n"
           "Plays notes or a MIDI file through the processor offline and writes its main output as a 32-bit\n"
           "float WAV file. Without --patch it plays the processor's default patch. A note starts at 0 s "
           "and\n"
           "lasts 1 s at velocity 100 unless given; rate 8000 to 384000 Hz (48000), block 1 to 8192\n"
           "samples (256), length up to 3600 s (the last note's end plus 2 s).\n";
}

std::optional<RenderOptions> parseRenderOptions (const juce::StringArray& arguments, juce::String& error)
{
    RenderOptions options;
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& name = arguments[i];
        if (! juce::StringArray { "--out", "--patch", "--midi", "--note", "--rate", "--block", "--seconds" }
                  .contains (name))
        {
            error = "Unknown option " + name + ".";
            return std::nullopt;
        }
        if (i + 1 >= arguments.size())
        {
            error = "The option " + name + " needs a value.";
            return std::nullopt;
        }
        const auto value = arguments[++i];

        if (name == "--out")
            options.output = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (name == "--patch")
            options.patch = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (name == "--midi")
            options.midiFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (name == "--note")
        {
            const auto note = readNote (value);
            if (! note)
            {
                error = "The note \"" + value +
                        "\" is not NOTE[:VELOCITY[:START[:LENGTH]]] with a note 0 to 127, "
                        "a velocity 1 to 127 and times in seconds.";
                return std::nullopt;
            }
            options.notes.push_back (*note);
        }
        else if (name == "--rate")
        {
            const auto rate = readNumber (value);
            if (! rate || *rate < minimumRate || *rate > maximumRate)
            {
                error = "The sample rate must be a number from 8000 to 384000.";
                return std::nullopt;
            }
            options.sampleRate = *rate;
        }
        else if (name == "--block")
        {
            const auto block = readInteger (value);
            if (! block || *block < 1 || *block > maximumBlock)
            {
                error = "The block size must be a whole number from 1 to 8192.";
                return std::nullopt;
            }
            options.blockSize = *block;
        }
        else // --seconds
        {
            const auto seconds = readNumber (value);
            if (! seconds || *seconds <= 0.0 || *seconds > maximumSeconds)
            {
                error = "The length must be a number of seconds above 0 and at most 3600.";
                return std::nullopt;
            }
            options.seconds = *seconds;
        }
    }

    if (options.output == juce::File())
    {
        error = "Name the WAV file to write with --out.";
        return std::nullopt;
    }
    return options;
}

std::optional<juce::MidiMessageSequence> collectMidi (const RenderOptions& options, juce::String& error)
{
    juce::MidiMessageSequence sequence;
    for (const auto& note : options.notes)
    {
        sequence.addEvent (juce::MidiMessage::noteOn (1, note.note, (juce::uint8) note.velocity), note.start);
        sequence.addEvent (juce::MidiMessage::noteOff (1, note.note), note.start + note.length);
    }

    if (options.midiFile != juce::File())
    {
        const auto unreadable = "The MIDI file " + options.midiFile.getFullPathName() + " could not be read.";
        // Only a regular file is opened: a device or a pipe could block the program for ever.
        const auto size = regularFileSize (options.midiFile);
        if (! size || *size > maximumMidiFileBytes)
        {
            error = unreadable;
            return std::nullopt;
        }
        juce::FileInputStream stream (options.midiFile);
        juce::MidiFile file;
        if (! stream.openedOk() || ! file.readFrom (stream))
        {
            error = unreadable;
            return std::nullopt;
        }
        file.convertTimestampTicksToSeconds();
        for (int track = 0; track < file.getNumTracks(); ++track)
            for (const auto* event : *file.getTrack (track))
                if (! event->message.isMetaEvent())
                    sequence.addEvent (event->message);
    }
    sequence.sort();
    return sequence;
}
} // namespace nodewharf::render
