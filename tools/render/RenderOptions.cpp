/*
 * Turns a renderer's command line into a RenderOptions, and that plus a sample rate into a length
 * in samples. Small readers convert one value each and give back nothing on bad text, so that
 * parseRenderOptions alone words the error; they share no state. Parsing goes through the
 * arguments in name and value pairs, stops at the first mistake, and checks for required files
 * only at the end, since options come in any order. Paths containing ".." are resolved through the
 * file system, and a failure there is stored in the options instead of ending the parse. The
 * length is worked out separately, because the rate may not be known from the options.
 */
#include "render/RenderOptions.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace nodewharf::render
{
namespace
{
// The whole text must be the number: "12abc", "1-2", "0x10" and spaces are refused, and a value too large for
// its type is refused instead of wrapping.
std::optional<double> readNumber (const juce::String& text)
{
    // The copy must outlive the call below, which works on pointers into these bytes.
    const std::string bytes = text.toStdString();
    double value = 0.0;
    const auto* end = bytes.data() + bytes.size();
    // The general format takes "0.5" and "1e3" alike, whatever the locale. On "12abc" it succeeds
    // with 12 and stops at "a", so only the comparison of `stop` with `end` refuses the text.
    const auto [stop, failure] = std::from_chars (bytes.data(), end, value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan". A NaN must end here: every range comparison in
    // readSeconds is false for it, so it would pass as a valid time.
    if (bytes.empty() || failure != std::errc() || stop != end || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

// Both bounds are inclusive. The text is read as a long long and compared with the bounds before
// it is narrowed: 4294967297 is refused here, where a conversion to a 32-bit int first could have
// turned it into 1.
std::optional<int> readInteger (const juce::String& text, int minimum, int maximum)
{
    const std::string bytes = text.toStdString();
    long long value = 0;
    const auto* end = bytes.data() + bytes.size();
    const auto [stop, failure] = std::from_chars (bytes.data(), end, value);
    if (bytes.empty() || failure != std::errc() || stop != end || value < minimum || value > maximum)
        return std::nullopt;
    return (int) value;
}

// `minimumAllowed` decides whether the bound itself counts: "0" is a valid note start or tail, but
// not a valid note length or render length. The upper bound is always inclusive.
std::optional<double> readSeconds (const juce::String& text, double minimum, bool minimumAllowed)
{
    const auto value = readNumber (text);
    if (! value || *value < minimum || (*value == minimum && ! minimumAllowed)
        || *value > maximumRenderSeconds)
        return std::nullopt;
    return value;
}

// Fields are known by position, and those left off the end keep NoteRequest's defaults:
// "60:90:1.5" gives note 60, velocity 90, start 1.5 and length 1. Start and length are each
// bounded by 3600 seconds but their sum is not, so a note may end as late as 7200; renderLength
// deals with the total.
std::optional<NoteRequest> readNote (const juce::String& text)
{
    // Empty fields are kept as tokens, so "60::1" has three and is refused at its empty velocity
    // instead of taking the default. Empty text gives no tokens at all, hence the isEmpty check.
    const auto fields = juce::StringArray::fromTokens (text, ":", "");
    if (fields.isEmpty() || fields.size() > 4)
        return std::nullopt;
    NoteRequest request;
    const auto note = readInteger (fields[0], 0, 127);
    if (! note)
        return std::nullopt;
    request.note = *note;
    if (fields.size() > 1)
    {
        const auto velocity = readInteger (fields[1], 1, 127);
        if (! velocity)
            return std::nullopt;
        request.velocity = *velocity;
    }
    if (fields.size() > 2)
    {
        const auto start = readSeconds (fields[2], 0.0, true);
        if (! start)
            return std::nullopt;
        request.start = *start;
    }
    if (fields.size() > 3)
    {
        const auto length = readSeconds (fields[3], 0.0, false);
        if (! length)
            return std::nullopt;
        request.length = *length;
    }
    return request;
}

// The effect's own options are unknown to the instrument and are refused there by name. Each name
// listed here needs its branch in parseRenderOptions, whose last `else` treats whatever is left as
// --seconds.
juce::StringArray optionNames (RendererKind kind)
{
    juce::StringArray names { "--out", "--patch", "--midi", "--note", "--rate", "--block", "--seconds" };
    if (kind == RendererKind::effect)
        names.addArray ({ "--in", "--sidechain", "--tail" });
    return names;
}

// parseRenderOptions sets `file` only for these names and dereferences it in their branches, so a
// new option that takes a file must be added here too.
bool isFileOption (const juce::String& name)
{
    return juce::StringArray { "--out", "--patch", "--midi", "--in", "--sidechain" }.contains (name);
}

/** The file `text` names from the working folder, as the system finds it. Where a ".." follows a link to a
    folder, the system goes up from the link's target, while JUCE takes the two out of the text: a path with a
    ".." is its folder's real path and its own name (itself left as it is, a link too). Nothing when that
    folder cannot be reached, with the system's reason in `failure`. */
std::optional<juce::File> resolvePath (const juce::String& text, int& failure)
{
    const auto working = juce::File::getCurrentWorkingDirectory();
    const auto absolute = text.startsWithChar ('/') ? text : working.getFullPathName() + "/" + text;
    // Whole path components are compared, so a name such as "a..b.wav" does not count as a "..".
    if (! juce::StringArray::fromTokens (absolute, "/", "").contains (".."))
        return working.getChildFile (text);
    // "/a/link/../x.wav" splits into the folder "/a/link/.." and the name "x.wav". Only the folder
    // goes to realpath, so the file itself need not exist yet, as is usual for --out.
    auto folder = absolute.upToLastOccurrenceOf ("/", false, false);
    auto name = absolute.fromLastOccurrenceOf ("/", false, false);
    // With no real name at the end, as in "/a/..", the whole path is a folder and is resolved as
    // one.
    if (name.isEmpty() || name == "." || name == "..")
    {
        folder = absolute;
        name = {};
    }
    char resolved[PATH_MAX];
    if (::realpath (folder.isEmpty() ? "/" : folder.toRawUTF8(), resolved) == nullptr)
    {
        // Read at once, since a later library call may overwrite errno.
        failure = errno;
        return std::nullopt;
    }
    const auto real = juce::String::fromUTF8 (resolved);
    // For the root, `real` is "/" and is dropped in the join below, which would otherwise begin
    // with two slashes.
    if (name.isEmpty())
        return juce::File (real);
    // Joined as text: JUCE would read a name such as "~x.wav" as a home folder.
    return juce::File ((real == "/" ? juce::String() : real) + "/" + name);
}
} // namespace

// The limits and defaults in these texts are typed by hand, not built from the constants in the
// header: a change to maximumBlock, maximumRenderSeconds, the rates or a default must be repeated
// here, and in the error messages of parseRenderOptions.
juce::String renderUsage (const juce::String& programName, RendererKind kind)
{
    const juce::String noteOptions =
        "  --note NOTE[:VELOCITY[:START[:LENGTH]]]\n"
        "                     plays MIDI note 0 to 127 at velocity 1 to 127 (100) from START seconds (0) "
        "for\n"
        "                     LENGTH seconds (1); give it again for more notes\n"
        "  --midi FILE.mid    plays the channel messages of a Standard MIDI File of at most 16 MiB\n";
    const juce::String commonOptions =
        "  --patch FILE.qsp   the patch to play (default: the processor's default patch)\n"
        "  --block SAMPLES    the block size, 1 to 8192 (256)\n";
    const juce::String outputOption =
        "  --out FILE.wav     the WAV file to write; it is written beside the target and renamed over it "
        "when\n"
        "                     the render is complete. A target that exists and is not a regular file (a\n"
        "                     folder, a device, a pipe, a symbolic link) is refused and left as it is\n";

    if (kind == RendererKind::instrument)
        return "Usage: " + programName
               + " --out FILE.wav [--patch FILE.qsp] [--note ...]... [--midi FILE.mid]\n"
                 "       [--rate HZ] [--block SAMPLES] [--seconds SECONDS]\n"
                 "Plays notes or a MIDI file through the instrument offline, block by block, and writes its "
                 "main\n"
                 "output as a 32-bit float WAV file.\n\n"
               + outputOption + commonOptions + noteOptions
               + "  --rate HZ          the sample rate, a whole number from 8000 to 384000 (48000)\n"
                 "  --seconds SECONDS  the length, above 0 and at most 3600 (default: the end of the last "
                 "note\n"
                 "                     or MIDI event plus 2 seconds, stopped at 3600 seconds with a message)\n";

    // The effect's text differs in more than its extra options: the defaults of --rate and
    // --seconds come from the input file here, not from a fixed rate and the last note.
    return "Usage: " + programName
           + " --in FILE --out FILE.wav [--sidechain FILE] [--tail SECONDS]\n"
             "       [--patch FILE.qsp] [--note ...]... [--midi FILE.mid] [--rate HZ] [--block SAMPLES]\n"
             "       [--seconds SECONDS]\n"
             "Plays an audio file through the effect offline, block by block, and writes its main output as a\n"
             "32-bit float WAV file.\n\n"
             "  --in FILE          the audio for the effect's main input (required): a mono or stereo WAV, "
             "AIFF,\n"
             "                     FLAC, Ogg Vorbis or MP3 file; a mono file feeds both channels\n"
             "  --sidechain FILE   the audio for the sidechain input, in the same forms, at the input's rate\n"
             "  --tail SECONDS     what is rendered after the input ends, 0 to 3600 (2)\n"
           + outputOption + commonOptions + noteOptions
           + "  --rate HZ          the sample rate, a whole number from 8000 to 384000 (default: the "
             "input's).\n"
             "                     Files are not resampled: one at another rate is refused\n"
             "  --seconds SECONDS  the length, above 0 and at most 3600 (default: the input's length plus the\n"
             "                     tail, stopped at 3600 seconds with a message)\n";
}

// `arguments` must not include the program's name, as reading starts at index 0. A repeated option
// replaces its earlier value, except --note, which adds another note.
std::optional<RenderOptions> parseRenderOptions (const juce::StringArray& arguments, RendererKind kind,
                                                 juce::String& error)
{
    const auto names = optionNames (kind);

    RenderOptions options;
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& name = arguments[i];
        if (! names.contains (name))
        {
            error = "Unknown option " + name + ".";
            return std::nullopt;
        }
        // Checked before the index moves on to the value, so an option at the very end is reported
        // as incomplete.
        if (i + 1 >= arguments.size())
        {
            error = "The option " + name + " needs a value.";
            return std::nullopt;
        }
        // Steps over the value as well, so that the loop's own increment lands on the next option
        // name.
        const auto value = arguments[++i];
        // An empty name would resolve to the working folder itself.
        if (isFileOption (name) && value.isEmpty())
        {
            error = "The option " + name + " needs a file name.";
            return std::nullopt;
        }
        // An option given where the name was left out is not written as a file of its name.
        if (name == "--out" && value.startsWithChar ('-'))
        {
            error = "The option --out needs a file name, not " + value + ": write ./" + value
                    + " for a file whose name begins with -.";
            return std::nullopt;
        }
        std::optional<juce::File> file;
        if (isFileOption (name))
        {
            int failure = 0;
            file = resolvePath (value, failure);
            // Only the first failure is kept; a later bad path does not replace its message.
            if (! file && options.unreachablePath.isEmpty())
                options.unreachablePath = "The file " + value + " could not be "
                                          + (name == "--out" ? "written: " : "read: ")
                                          + juce::String (std::strerror (failure)) + ".";
            // Only for the checks of its name: the render stops at the path before it reads or writes.
            if (! file)
                file = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }

        if (name == "--out")
        {
            options.output = *file;
            // The comparison ignores case, so "take.WAV" is accepted.
            if (! options.output.hasFileExtension ("wav"))
            {
                error = "The file to write must end in .wav: the renderer writes only WAV files.";
                return std::nullopt;
            }
        }
        else if (name == "--patch")
            options.patch = *file;
        else if (name == "--midi")
            options.midiFile = *file;
        else if (name == "--in")
            options.input = *file;
        else if (name == "--sidechain")
            options.sidechain = *file;
        else if (name == "--note")
        {
            const auto note = readNote (value);
            if (! note)
            {
                error = "The note \"" + value
                        + "\" is not NOTE[:VELOCITY[:START[:LENGTH]]] with a note 0 to 127, "
                          "a velocity 1 to 127 and times in seconds up to 3600.";
                return std::nullopt;
            }
            // Kept in command line order, not by start time; collectMidi sorts the events made
            // from them.
            options.notes.push_back (*note);
        }
        else if (name == "--rate")
        {
            // The WAV header keeps the rate as a whole number.
            const auto rate = readNumber (value);
            // Read as a decimal number and then tested for a fraction: "48000.0" and "4.8e4" pass,
            // "44100.5" does not.
            if (! rate || *rate < minimumRate || *rate > maximumRate || *rate != std::floor (*rate))
            {
                error = "The sample rate must be a whole number from 8000 to 384000.";
                return std::nullopt;
            }
            options.sampleRate = *rate;
        }
        else if (name == "--block")
        {
            const auto block = readInteger (value, 1, maximumBlock);
            if (! block)
            {
                error = "The block size must be a whole number from 1 to 8192.";
                return std::nullopt;
            }
            options.blockSize = *block;
        }
        else if (name == "--tail")
        {
            const auto tail = readSeconds (value, 0.0, true);
            if (! tail)
            {
                error = "The tail must be a number of seconds from 0 to 3600.";
                return std::nullopt;
            }
            options.tailSeconds = *tail;
        }
        else // --seconds
        {
            const auto seconds = readSeconds (value, 0.0, false);
            if (! seconds)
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
    // The instrument needs no such check, because --in is not among its options.
    if (kind == RendererKind::effect && options.input == juce::File())
    {
        error = "The effect renderer plays an audio file through the effect: name it with --in.";
        return std::nullopt;
    }
    return options;
}

RenderLength renderLength (const RenderOptions& options, double impliedSamples, const juce::String& source,
                           double sampleRate)
{
    RenderLength length;
    if (options.seconds)
    {
        // Rounded up, so that a length above 0 gives at least one sample: 0.00001 seconds at 48000
        // Hz is 0.48, which becomes 1. No notice is needed, as parsing already holds `seconds` to
        // the maximum.
        length.samples = (juce::int64) std::ceil (*options.seconds * sampleRate);
        return length;
    }
    // Compared before any conversion: a MIDI time can be far beyond what a sample count holds.
    const auto limit = maximumRenderSeconds * sampleRate;
    // At 48000 Hz the limit is 172800000 samples. An implied 192000000 gives a notice of 4000.0
    // seconds and is cut to the limit; exactly the limit passes without a notice.
    if (impliedSamples > limit)
    {
        // Built before the next statement overwrites `impliedSamples`, since it reports the length
        // that was asked for.
        length.notice = source + " asks for " + juce::String (impliedSamples / sampleRate, 1)
                        + " seconds: the render stops at the limit of 3600 seconds.";
        impliedSamples = limit;
    }
    length.samples = (juce::int64) std::ceil (impliedSamples);
    return length;
}
} // namespace nodewharf::render
