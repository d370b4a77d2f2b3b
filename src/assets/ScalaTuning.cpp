/*
 * Turns the texts of a Scala scale and keyboard mapping into one frequency per MIDI key.
 * buildTuningTable drives the work: it repairs each text to well-formed UTF-8, lets parseScale and
 * parseMapping cut it into lines and tokens, then takes each key through Mapping (key to scale
 * degree) and Scale (degree to cents). The cents distance from the reference key scales the
 * reference frequency. Errors travel back as message strings, empty for success, and the caller's
 * table is written after the checks have passed.
 */
#include "assets/ScalaTuning.h"

#include "assets/Utf8Text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace nodewharf
{
namespace
{
constexpr int maxTuningTextBytes = 1048576;
constexpr int maxScalePitches = 4096;
constexpr int maxMapSize = 4096;
constexpr double maxPitchCents = 10000000.0;
constexpr double maxFrequencyHz = 1000000000.0;
constexpr double minFrequencyHz = 0.000001;
// Marks an unmapped key. Entries read from a mapping stay within -1000000..1000000, so none can
// equal it.
constexpr int32_t unmappedEntry = std::numeric_limits<int32_t>::min();

const double middleCHz = 440.0 * std::pow (2.0, -0.75);

// Rounds towards minus infinity, where C++ division rounds towards zero. For -1 and 12 it gives
// -1, leaving remainder 11; plain division would leave -1, an index before the start of the arrays
// used by the callers.
int64_t floorDivide (int64_t a, int64_t b) noexcept
{
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

bool isDigits (const juce::String& text)
{
    // containsOnly accepts an empty text, so emptiness is tested separately.
    return text.isNotEmpty() && text.containsOnly ("0123456789");
}

struct Scale
{
    int count = 0;
    std::vector<double> cents; // cents[0] = 0 for degree 0; cents[count] is the period

    // Adds whole periods to the step within one. With 12 steps of 100 cents, degree -1 gives q =
    // -1 and step 11: -1200 + 1100 = -100. Needs a count of at least 1, which parseScale ensures.
    double centsOfDegree (int64_t degree) const noexcept
    {
        const int64_t q = floorDivide (degree, count);
        return (double) q * cents[(size_t) count] + cents[(size_t) (degree - q * count)];
    }
};

struct Mapping
{
    int mapSize = 0, firstNote = 0, lastNote = 127, middleNote = 60, referenceKey = 69;
    double referenceFrequency = 440.0;
    int64_t octaveDegree = 0;
    std::vector<int32_t> entries;

    // Counts keys from middleNote and repeats the entries every mapSize keys, each repeat lying
    // octaveDegree degrees further on. With mapSize 12, middleNote 60 and octaveDegree 12, key 59
    // gives j = -1, m = -1 and degree entries[11] - 12. A mapSize of 0 counts degrees straight
    // from middleNote, before any division by it.
    std::optional<int64_t> degreeOfKey (int key) const noexcept
    {
        const int64_t j = key - middleNote;
        if (mapSize == 0)
            return j;
        const int64_t m = floorDivide (j, mapSize);
        const auto entry = entries[(size_t) (j - m * mapSize)];
        if (entry == unmappedEntry)
            return std::nullopt;
        return entry + m * octaveDegree;
    }
};

// A "." makes the token cents; without one it is a ratio or a whole number. So "2" means 2/1,
// which is 1200 cents, but "2." means 2 cents. Both ratio parts must be at least 1, which keeps
// the logarithm finite.
std::optional<double> parsePitchCents (const juce::String& token)
{
    if (token.containsChar ('.'))
        return parseScalaReal (token);

    const int slash = token.indexOfChar ('/');
    const auto numerator = parseScalaInteger (slash < 0 ? token : token.substring (0, slash), 1, INT32_MAX);
    const auto denominator =
        parseScalaInteger (slash < 0 ? juce::String ("1") : token.substring (slash + 1), 1, INT32_MAX);
    if (! numerator || ! denominator)
        return std::nullopt;
    return 1200.0 * std::log2 ((double) *numerator / (double) *denominator);
}

juce::String parseScale (const juce::String& text, Scale& scale)
{
    // A blank description must keep its place, or the count would be taken for the description.
    const auto lines = splitScalaLines (text, true);
    const juce::String incomplete = "The Scala scale needs 1 to 4096 pitches and a complete pitch list.";
    if (lines.size() < 2)
        return incomplete;
    const auto count = parseScalaInteger (scalaToken (lines[1]), 1, maxScalePitches);
    // lines[0] is the description and lines[1] the count, so degree d stands in lines[d + 1] and
    // count + 2 lines are needed. Further lines are ignored.
    if (! count || lines.size() < *count + 2)
        return incomplete;

    scale.count = *count;
    scale.cents.assign ((size_t) *count + 1, 0.0);
    for (int degree = 1; degree <= *count; ++degree)
    {
        const auto cents = parsePitchCents (scalaPitchToken (lines[degree + 1]));
        if (! cents || ! std::isfinite (*cents) || std::abs (*cents) > maxPitchCents)
            return "Invalid Scala pitch on degree " + juce::String (degree) + ".";
        scale.cents[(size_t) degree] = *cents;
    }
    return {};
}

juce::String parseMapping (const juce::String& text, Mapping& mapping)
{
    const auto lines = splitScalaLines (text, false);
    const juce::String badHeader = "Invalid Scala keyboard mapping header.";
    if (lines.size() < 7)
        return badHeader;

    const auto mapSize = parseScalaInteger (scalaToken (lines[0]), 0, maxMapSize);
    const auto firstNote = parseScalaInteger (scalaToken (lines[1]), 0, 127);
    if (! mapSize || ! firstNote)
        return badHeader;
    // firstNote is the lower bound here, so it has to be parsed and checked first.
    const auto lastNote = parseScalaInteger (scalaToken (lines[2]), *firstNote, 127);
    const auto middleNote = parseScalaInteger (scalaToken (lines[3]), 0, 127);
    const auto referenceKey = parseScalaInteger (scalaToken (lines[4]), 0, 127);
    const auto referenceFrequency = parseScalaReal (scalaToken (lines[5]));
    const auto octaveDegree = parseScalaInteger (scalaToken (lines[6]), -1000000, 1000000);
    if (! lastNote || ! middleNote || ! referenceKey || ! octaveDegree || ! referenceFrequency
        || ! (*referenceFrequency > 0.0 && *referenceFrequency <= maxFrequencyHz))
        return badHeader;

    mapping.mapSize = *mapSize;
    mapping.firstNote = *firstNote;
    mapping.lastNote = *lastNote;
    mapping.middleNote = *middleNote;
    mapping.referenceKey = *referenceKey;
    mapping.referenceFrequency = *referenceFrequency;
    mapping.octaveDegree = *octaveDegree;
    // Positions start unmapped, so a list shorter than mapSize is accepted and its missing tail
    // stays unmapped, just like "x".
    mapping.entries.assign ((size_t) *mapSize, unmappedEntry);
    for (int i = 0; i < *mapSize && 7 + i < lines.size(); ++i)
    {
        const auto token = scalaToken (lines[7 + i]);
        if (token.equalsIgnoreCase ("x"))
            continue;
        const auto degree = parseScalaInteger (token, -1000000, 1000000);
        if (! degree)
            return "Invalid keyboard mapping entry " + juce::String (i + 1) + ".";
        mapping.entries[(size_t) i] = *degree;
    }
    return {};
}
} // namespace

TuningTable& fillTwelveTetTable (TuningTable& table) noexcept
{
    for (int n = 0; n < (int) table.size(); ++n)
        table[(size_t) n] = 440.0 * std::pow (2.0, (n - 69) / 12.0);
    return table;
}

juce::StringArray splitScalaLines (const juce::String& text, bool allowBlankDescription)
{
    auto rest = text.getCharPointer();
    if (*rest == (juce::juce_wchar) 0xfeff)
        ++rest;

    juce::StringArray kept;
    auto keep = [&] (juce::String line)
    {
        line = line.trim();
        if (line.startsWithChar ('!'))
            return;
        // Comments before the description are dropped without being kept, so kept is still empty
        // when the description arrives, and a blank one is recognised.
        if (line.isEmpty() && ! (allowBlankDescription && kept.isEmpty()))
            return;
        kept.add (line);
    };

    auto lineStart = rest;
    while (! rest.isEmpty())
    {
        const auto c = *rest;
        if (c == '\n' || c == '\r')
        {
            keep (juce::String (lineStart, rest));
            ++rest;
            // CR LF must count as one break. Otherwise, after a leading comment, the empty piece
            // between CR and LF would be kept as a blank description and the real description read
            // as the count.
            if (c == '\r' && *rest == '\n')
                ++rest;
            lineStart = rest;
        }
        else
        {
            ++rest;
        }
    }
    // The last line may end without a line break.
    if (lineStart != rest)
        keep (juce::String (lineStart, rest));
    return kept;
}

juce::String scalaToken (const juce::String& line)
{
    return line.trim()
        .upToFirstOccurrenceOf ("!", false, false)
        .upToFirstOccurrenceOf (" ", false, false)
        .upToFirstOccurrenceOf ("\t", false, false);
}

juce::String scalaPitchToken (const juce::String& line)
{
    auto token = scalaToken (line);
    // The token is a prefix of the trimmed line, so its length is where the remainder begins.
    const auto rest = line.trim().substring (token.length()).trimStart();
    if (token.endsWithChar ('/'))
        return token + scalaToken (rest);
    // A token that already holds "/" or "." is complete, so a slash later in the line is left as
    // trailing text.
    if (! token.containsAnyOf ("/.") && rest.startsWithChar ('/'))
        return token + "/" + scalaToken (rest.substring (1));
    return token;
}

// Checking for digits first refuses forms the real parser would take, such as "1e3" or "2.0". The
// range is tested on the double before the cast, so overlong digit runs fail instead of
// overflowing; lo and hi must themselves fit in int32_t.
std::optional<int32_t> parseScalaInteger (const juce::String& token, int64_t lo, int64_t hi)
{
    const bool signedToken = token.startsWithChar ('+') || token.startsWithChar ('-');
    if (! isDigits (signedToken ? token.substring (1) : token))
        return std::nullopt;
    const auto value = parseScalaReal (token);
    if (! value || *value < (double) lo || *value > (double) hi)
        return std::nullopt;
    return (int32_t) *value;
}

std::optional<double> parseScalaReal (const juce::String& token)
{
    const auto utf8 = token.toStdString();
    const char* begin = utf8.data();
    const char* const end = begin + utf8.size();
    // from_chars takes the "C" notation whatever the locale, but refuses a leading "+": step over one.
    if (begin != end && *begin == '+')
    {
        ++begin;
        // Once the "+" is skipped, from_chars would accept "+-5" as -5, so a second sign is
        // refused here.
        if (begin != end && (*begin == '+' || *begin == '-'))
            return std::nullopt;
    }
    if (begin == end)
        return std::nullopt;

    double value = 0.0;
    const auto [stop, error] = std::from_chars (begin, end, value);
    // Trailing characters fail through stop, and "inf" or "nan", which from_chars accepts, fail
    // the finite test.
    if (error != std::errc() || stop != end || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

juce::String buildTuningTable (const TuningSettings& settings, TuningTable& table)
{
    if (settings.enabled && settings.mtsEsp)
        return "Select either Scala or MTS-ESP tuning.";
    if (settings.sclText.getNumBytesAsUTF8() > (size_t) maxTuningTextBytes
        || settings.kbmText.getNumBytesAsUTF8() > (size_t) maxTuningTextBytes)
        return "Tuning files must be smaller than 1 MB.";
    if (settings.sclText.isEmpty())
    {
        if (settings.enabled || settings.kbmText.isNotEmpty())
            return "Load a Scala scale first.";
        fillTwelveTetTable (table);
        return {};
    }

    // Scala files often carry Latin-1 comments; those bytes can only matter in ignored text.
    Scale scale;
    if (auto error = parseScale (withWellFormedUtf8 (settings.sclText), scale); error.isNotEmpty())
        return error;

    Mapping mapping;
    // Sets the reference before the mapping is parsed, so a loaded mapping replaces it with its
    // own key and frequency.
    if (settings.referenceNote == 1)
    {
        mapping.referenceKey = 60;
        mapping.referenceFrequency = middleCHz;
    }
    if (settings.kbmText.isNotEmpty())
        if (auto error = parseMapping (withWellFormedUtf8 (settings.kbmText), mapping); error.isNotEmpty())
            return error;
    // Zero stands for one full scale per repeat, which can be filled in once the scale's count is
    // known.
    if (mapping.octaveDegree == 0)
        mapping.octaveDegree = scale.count;

    // Only an unmapped entry fails here; the reference key may lie outside firstNote..lastNote,
    // since it merely anchors the pitch.
    const auto referenceDegree = mapping.degreeOfKey (mapping.referenceKey);
    if (! referenceDegree)
        return "The keyboard mapping's reference note must be mapped.";
    const double referenceCents = scale.centsOfDegree (*referenceDegree);

    // Starts at zero, so keys skipped below keep the value for "no frequency".
    TuningTable computed {};
    for (int key = 0; key < (int) computed.size(); ++key)
    {
        const auto degree = mapping.degreeOfKey (key);
        if (! degree || key < mapping.firstNote || key > mapping.lastNote)
            continue;
        // With 12 equal steps and key 69 at 440 Hz, the reference is degree 9 at 900 cents. Key 81
        // is degree 21 at 2100 cents, so 440 * 2^(1200 / 1200) = 880 Hz.
        const double hz = mapping.referenceFrequency
                          * std::pow (2.0, (scale.centsOfDegree (*degree) - referenceCents) / 1200.0);
        // Extreme cents can push the power to infinity or towards zero; such a key goes silent
        // instead of failing the whole tuning.
        computed[(size_t) key] =
            std::isfinite (hz) && hz >= minFrequencyHz && hz <= maxFrequencyHz ? hz : 0.0;
    }

    if (settings.enabled)
        table = computed;
    else
        fillTwelveTetTable (table);
    return {};
}
} // namespace nodewharf
