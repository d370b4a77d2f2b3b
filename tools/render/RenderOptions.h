#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

namespace nodewharf::render
{
/** Which edition a renderer plays: the effect renderer takes audio in. */
enum class RendererKind
{
    instrument,
    effect
};

/** The longest render, whatever asks for it: `--seconds`, the notes, a MIDI file or an input file. */
constexpr double maximumRenderSeconds = 3600.0;
constexpr double minimumRate = 8000.0, maximumRate = 384000.0;
constexpr int maximumBlock = 8192;
/** The instrument's rate when none is given; the effect renders at its input's rate. */
constexpr double defaultRate = 48000.0;
/** Rendered after the last note or MIDI event when no length is given. */
constexpr double releaseSeconds = 2.0;
/** Rendered after the effect's input ends unless `--tail` says otherwise. */
constexpr double defaultTailSeconds = 2.0;
/** Larger MIDI files are refused before they are read. */
constexpr juce::int64 maximumMidiFileBytes = 16 * 1024 * 1024;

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
    /** Effect renderer: the audio for the main input (always given) and for the sidechain (may be empty). */
    juce::File input, sidechain;
    /** A whole number of hertz; empty for `defaultRate` (instrument) or the input's rate (effect). */
    std::optional<double> sampleRate;
    int blockSize = 256;
    /** Total length; empty for what the notes, the MIDI file or the input ask for. */
    std::optional<double> seconds;
    /** Effect renderer: seconds rendered after the input ends. */
    double tailSeconds = defaultTailSeconds;
    /** The message for the first file named by a path the system cannot follow (a missing folder before a
        ".."), which the render fails on before it reads or writes anything; empty when there is none. */
    juce::String unreachablePath;
};

/** The options of a command line for a renderer of `kind`, or the message that says what is wrong with it in
    `error`. Numbers are read whole: a value with anything after the number or beyond its range is refused. */
std::optional<RenderOptions> parseRenderOptions (const juce::StringArray& arguments, RendererKind kind,
                                                 juce::String& error);

/** The command line's help text for a renderer of `kind`. */
juce::String renderUsage (const juce::String& programName, RendererKind kind);

/** A render's length in samples and, when the length asked for was cut to `maximumRenderSeconds`, the line
    that says so. */
struct RenderLength
{
    juce::int64 samples = 0;
    juce::String notice;
};

/** The length at `sampleRate`: `options.seconds` when given, else `impliedSamples` (what `source`, such as
    "The MIDI file", asks for; rounded up), stopped at `maximumRenderSeconds`. */
RenderLength renderLength (const RenderOptions& options, double impliedSamples, const juce::String& source,
                           double sampleRate);
} // namespace nodewharf::render
