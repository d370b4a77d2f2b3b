#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

namespace nodewharf::render
{
/** One note to play: MIDI note 0..127, velocity 1..127, start and length in seconds. */
struct NoteRequest
{
    int note = 60;
    int velocity = 100;
    double start = 0.0;
    double length = 1.0;
};

/** What one run of the offline renderer does. */
struct RenderOptions
{
    /** Empty for the edition's default patch. */
    juce::File patch;
    juce::File midiFile;
    std::vector<NoteRequest> notes;
    juce::File output;
    double sampleRate = 48000.0;
    int blockSize = 256;
    /** Total length; empty for the end of the last note or MIDI event plus two seconds of release. */
    std::optional<double> seconds;
};

/** The options of a command line, or the message that says what is wrong with it in `error`. */
std::optional<RenderOptions> parseRenderOptions (const juce::StringArray& arguments, juce::String& error);

/** The command line's help text. */
juce::String renderUsage (const juce::String& programName);

/** The MIDI to play, with time stamps in seconds, from the options' notes and MIDI file; "" or the message in
    `error` when the MIDI file cannot be read. */
std::optional<juce::MidiMessageSequence> collectMidi (const RenderOptions& options, juce::String& error);
} // namespace nodewharf::render
