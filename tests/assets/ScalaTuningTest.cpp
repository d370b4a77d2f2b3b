/*
 * Turns Scala scale and keyboard mapping texts into tables of 128 frequencies in Hz, one for each
 * key, and checks them; 0 marks a key without a usable pitch. Settings come from scala() or a
 * local lambda and go to buildTuningTable, which returns an empty text on success and otherwise a
 * message, with the table left as it was. build() wraps that call for the cases that must succeed.
 * The last test covers the token and number readers by themselves.
 */
#include "assets/ScalaTuning.h"

#include <gtest/gtest.h>

using namespace nodewharf;

namespace
{
// 440 * 2^(-9/12), nine equal semitones below the A on key 69.
const double middleCHz = 261.6255653005986;

TuningTable twelveTet()
{
    TuningTable t;
    return fillTwelveTetTable (t);
}

// Without a mapping text the reference note sets the anchor: 0 stands for A and 1 for C, which
// puts key 60 at middle C.
TuningSettings scala (const juce::String& scl, const juce::String& kbm = {}, int referenceNote = 0)
{
    TuningSettings s;
    s.enabled = true;
    s.sclText = scl;
    s.kbmText = kbm;
    s.referenceNote = referenceNote;
    return s;
}

// Builds and expects success, returning the table.
TuningTable build (const TuningSettings& settings)
{
    auto table = twelveTet();
    // EXPECT rather than ASSERT, since gtest's fatal checks need a function returning void; after
    // a refusal the caller still gets a table back.
    EXPECT_EQ (buildTuningTable (settings, table), "");
    return table;
}

const char* equalTempered =
    "12-TET\n12\n100.0\n200.0\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n900.0\n1000.0\n1100.0\n1200.0\n";

// A five-note just scale mapped onto the white keys, repeating every 12 keys and 5 degrees.
const char* pentatonic = "! pentatonic.scl\nJust pentatonic\n 5\n!\n9/8\n5/4\n3/2\n5/3\n2/1\n";
// After the comment line come the map size 12, the first and last key 0 and 127, the middle key
// 60, the reference key 69 with its 440 Hz and the octave degree 5, then twelve entries from the
// middle key up. An x of either case leaves a key unmapped, so C, D, E, G and A carry degrees 0 to
// 4.
const char* whiteKeys = "! map\n12\n0\n127\n60\n69\n440.0\n5\n0\nx\n1\nX\n2\nx\nx\n3\nx\n4 ! A\nx\nx\n";
} // namespace

TEST (ScalaTuning, EqualTemperamentByDefault)
{
    const auto table = build (TuningSettings());
    for (int n = 0; n < 128; ++n)
        EXPECT_DOUBLE_EQ (table[(size_t) n], 440.0 * std::pow (2.0, (n - 69) / 12.0));

    TuningSettings referenceOnly;
    referenceOnly.referenceNote = 1;
    EXPECT_EQ (build (referenceOnly), twelveTet()) << "the reference alone changes nothing without a scale";

    // Choosing MTS-ESP needs no scale text and leaves the table at equal temperament.
    TuningSettings mts;
    mts.mtsEsp = true;
    EXPECT_EQ (build (mts), twelveTet());
}

TEST (ScalaTuning, TwelveEqualScaleGivesEqualTemperamentFromEitherReference)
{
    for (int reference : { 0, 1 })
    {
        const auto table = build (scala (equalTempered, {}, reference));
        // The quotient is compared because the frequencies run from about 8 Hz to 12.5 kHz, where
        // one absolute tolerance would not suit both ends.
        for (int n = 0; n < 128; ++n)
            EXPECT_NEAR (table[(size_t) n] / twelveTet()[(size_t) n], 1.0, 1e-12) << n;
    }
}

TEST (ScalaTuning, ScaleWithKeyboardMapping)
{
    const auto table = build (scala (pentatonic, whiteKeys));
    struct Case
    {
        int key;
        double hz;
    };
    // Key 69 is degree 4, the pitch 5/3, so degree 0 on key 60 is 440 / (5/3) = 264 Hz; key 62 is
    // 264 * 9/8 = 297 and key 72, a period up, 528. Keys 59, 61 and 70 fall on x entries.
    const Case cases[] = {
        { 69, 440.0 }, { 60, 264.0 }, { 62, 297.0 }, { 64, 330.0 }, { 67, 396.0 }, { 72, 528.0 },
        { 48, 132.0 }, { 57, 220.0 }, { 61, 0.0 },   { 59, 0.0 },   { 70, 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (table[(size_t) c.key], c.hz, 1e-9) << "key " << c.key;

    const juce::String narrow = "12\n21\n108\n60\n69\n440\n0\n0\nx\n1\nx\n2\nx\nx\n3\nx\n4\nx\nx\n";
    const auto limited = build (scala (pentatonic, narrow));
    EXPECT_EQ (limited[20], 0.0) << "below the first note";
    EXPECT_EQ (limited[109], 0.0) << "above the last note";
    EXPECT_NEAR (limited[21], 440.0 / 16.0, 1e-9) << "key 21 is the reference's degree, four periods down";
    EXPECT_NEAR (limited[72], 528.0, 1e-9) << "octave degree 0 means the scale's count";
}

TEST (ScalaTuning, EmptyMappingIsLinearFromTheMiddleNote)
{
    // With map size 0 each key is one degree above the key below it. Key 67 is degree 5, the full
    // period 2/1, and key 61 is degree -1, which is 5/3 taken down a period: 300 * 5/3 / 2 = 250
    // Hz.
    const juce::String linear = "0\n0\n127\n62\n62\n300\n0\n";
    const auto table = build (scala (pentatonic, linear));
    EXPECT_NEAR (table[62], 300.0, 1e-9);
    EXPECT_NEAR (table[63], 300.0 * 9.0 / 8.0, 1e-9);
    EXPECT_NEAR (table[67], 600.0, 1e-9);
    EXPECT_NEAR (table[61], 300.0 * 5.0 / 3.0 / 2.0, 1e-9);
}

TEST (ScalaTuning, PitchForms)
{
    struct Case
    {
        const char* what;
        const char* pitch;
        double ratio;
    };
    // A pitch with a dot is read as cents, one without as a ratio, so "2" means 2/1. Spaces around
    // the slash belong to the ratio, while a tab after a number ends it.
    const Case cases[] = {
        { "ratio", "3/2", 1.5 },
        { "ratio with space after", "3/ 2", 1.5 },
        { "ratio with space before", "3 /2", 1.5 },
        { "ratio with spaces", "3 / 2", 1.5 },
        { "cents with a comment", "701.955 ! fifth", std::pow (2.0, 701.955 / 1200.0) },
        { "whole number is a ratio", "2", 2.0 },
        { "signed cents", "-100.0", std::pow (2.0, -1.0 / 12.0) },
        { "cents with a tab", "350.\tneutral third", std::pow (2.0, 350.0 / 1200.0) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto table = build (scala (juce::String ("one\n1\n") + c.pitch + "\n"));
        // The one pitch is degree 1, so neighbouring keys differ by exactly that pitch and the
        // reference frequency cancels out.
        EXPECT_NEAR (table[70] / table[69], c.ratio, 1e-9);
    }
}

TEST (ScalaTuning, LineHandling)
{
    const auto plain = build (scala (pentatonic));
    struct Case
    {
        const char* what;
        juce::String text;
    };
    // The first line that is not a comment is the description even when blank; blank lines after
    // it are skipped, as is whatever follows the last pitch. In the Latin-1 case the length 39
    // takes the text to its final byte, 0xF0, a UTF-8 lead byte with nothing after it.
    const Case cases[] = {
        { "byte-order mark", juce::String::charToString (0xfeff) + pentatonic },
        { "CR LF", juce::String (pentatonic).replace ("\n", "\r\n") },
        { "lone CR", juce::String (pentatonic).replace ("\n", "\r") },
        { "no final line break", juce::String (pentatonic).trimEnd() },
        { "empty description", "\n5\n9/8\n5/4\n3/2\n5/3\n2/1" },
        { "blank description", "   \t\n5\n9/8\n5/4\n3/2\n5/3\n2/1" },
        { "comments and blank lines between",
          "desc\n\n! c\n5\n\n9/8\n!\n5/4\n3/2\n\n5/3\n2/1\nignored line" },
        { "Latin-1 bytes in the description and comments",
          juce::String::fromUTF8 ("Caf\xe9\n5\n! \xe9t\xe9\n9/8\n5/4\n3/2\n5/3\n2/1 ! fin\xf0", 39) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (build (scala (c.text)), plain) << c.what;
}

TEST (ScalaTuning, RefusalsLeaveTheTableUntouched)
{
    auto withFlags = [] (bool enabled, bool mts, juce::String scl, juce::String kbm)
    {
        TuningSettings s;
        s.enabled = enabled;
        s.mtsEsp = mts;
        s.sclText = scl;
        s.kbmText = kbm;
        return s;
    };
    const juce::String incomplete = "The Scala scale needs 1 to 4096 pitches and a complete pitch list.";
    const juce::String header = "Invalid Scala keyboard mapping header.";
    const juce::String elevenPitches =
        "eleven\n12\n100.\n200.\n300.\n400.\n500.\n600.\n700.\n800.\n900.\n1000.\n1100.\n";
    // The pitch under test stands third, so a refusal must name degree 3.
    auto scaleWithPitch = [] (const char* pitch) { return juce::String ("s\n3\n9/8\n5/4\n") + pitch + "\n"; };
    auto mapWith = [] (const char* lines) { return juce::String (lines); };

    struct Case
    {
        const char* what;
        TuningSettings settings;
        juce::String message;
    };
    // Texts are checked even with both sources off. The size limit counts UTF-8 bytes: 524289
    // times a two-byte letter is 1048578, two above 1048576. For the unmapped reference, key 69
    // lies 69 - 60 = 9 above the middle key and so meets the tenth entry, the x.
    const Case cases[] = {
        { "both sources", withFlags (true, true, {}, {}), "Select either Scala or MTS-ESP tuning." },
        { "scale over 1 MB", withFlags (false, false, juce::String::repeatedString ("!", 1048577), {}),
          "Tuning files must be smaller than 1 MB." },
        { "mapping over 1 MB",
          withFlags (false, false, pentatonic, juce::String::repeatedString ("é", 524289)),
          "Tuning files must be smaller than 1 MB." },
        { "mapping without scale", withFlags (false, false, {}, whiteKeys), "Load a Scala scale first." },
        { "enabled without scale", withFlags (true, false, {}, {}), "Load a Scala scale first." },
        { "only a description", scala ("desc\n"), incomplete },
        { "count 0", scala ("d\n0\n"), incomplete },
        { "count 4097", scala ("d\n4097\n1/1\n"), incomplete },
        { "count not a number", scala ("d\ntwelve\n2/1\n"), incomplete },
        { "11 of 12 pitches", scala (elevenPitches), incomplete },
        { "1e3 is no ratio", scala (scaleWithPitch ("1e3")), "Invalid Scala pitch on degree 3." },
        { "zero numerator", scala (scaleWithPitch ("0/1")), "Invalid Scala pitch on degree 3." },
        { "negative ratio", scala (scaleWithPitch ("-3/2")), "Invalid Scala pitch on degree 3." },
        { "two slashes", scala (scaleWithPitch ("3/2/1")), "Invalid Scala pitch on degree 3." },
        { "over 10,000,000 cents", scala (scaleWithPitch ("10000000.1")),
          "Invalid Scala pitch on degree 3." },
        { "huge ratio numerator", scala (scaleWithPitch ("2147483648/1")),
          "Invalid Scala pitch on degree 3." },
        { "bad seventh pitch", scala ("d\n8\n1.\n2.\n3.\n4.\n5.\n6.\nseven\n8.\n"),
          "Invalid Scala pitch on degree 7." },
        { "mapping of six lines", scala (pentatonic, mapWith ("0\n0\n127\n60\n69\n440\n")), header },
        { "first note 128", scala (pentatonic, mapWith ("0\n128\n127\n60\n69\n440\n0\n")), header },
        { "last before first", scala (pentatonic, mapWith ("0\n10\n9\n60\n69\n440\n0\n")), header },
        { "reference frequency 0", scala (pentatonic, mapWith ("0\n0\n127\n60\n69\n0\n0\n")), header },
        { "reference frequency above 1e9", scala (pentatonic, mapWith ("0\n0\n127\n60\n69\n1000000001\n0\n")),
          header },
        { "reference frequency not finite", scala (pentatonic, mapWith ("0\n0\n127\n60\n69\ninf\n0\n")),
          header },
        { "octave degree too large", scala (pentatonic, mapWith ("0\n0\n127\n60\n69\n440\n1000001\n")),
          header },
        { "map size 4097", scala (pentatonic, mapWith ("4097\n0\n127\n60\n69\n440\n0\n")), header },
        { "bad third entry", scala (pentatonic, mapWith ("3\n0\n127\n60\n69\n440\n0\n0\n1\ny\n")),
          "Invalid keyboard mapping entry 3." },
        { "reference key unmapped",
          scala (pentatonic, mapWith ("12\n0\n127\n60\n69\n440\n5\n0\n1\n2\n3\n4\n5\n6\n7\n8\nx\n")),
          "The keyboard mapping's reference note must be mapped." },
        { "invalid scale while off", withFlags (false, false, "d\n2\n2/1\n", {}), incomplete },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TuningTable table;
        // No frequency is negative, so -7.0 reveals any entry written before a refusal.
        table.fill (-7.0);
        EXPECT_EQ (buildTuningTable (c.settings, table), c.message);
        for (auto hz : table)
            ASSERT_EQ (hz, -7.0);
    }
}

TEST (ScalaTuning, SizeLimitIsInclusive)
{
    juce::String exact = pentatonic;
    // The marks follow the last pitch line as one long comment, which brings the text to exactly
    // 1048576 bytes without changing the scale.
    exact += juce::String::repeatedString ("!", 1048576 - (int) exact.getNumBytesAsUTF8());
    ASSERT_EQ (exact.getNumBytesAsUTF8(), 1048576u);
    build (scala (exact));
}

TEST (ScalaTuning, ValidScaleWhileOffStillPlaysEqualTemperament)
{
    auto settings = scala (pentatonic, whiteKeys);
    // Switching the scale off leaves its text in place: it must still be valid, but the table does
    // not follow it.
    settings.enabled = false;
    EXPECT_EQ (build (settings), twelveTet());
}

TEST (ScalaTuning, FrequenciesOutsideTheRangeBecomeZero)
{
    // Each key is an octave above the one before. Key 80 is 2^20 * 261.6, about 2.7e8 Hz and still
    // in range, while key 127 would be 2^67 times middle C and key 0 2^-60 times it.
    const auto octaves = build (scala ("octave per key\n1\n2/1\n", {}, 1));
    EXPECT_NEAR (octaves[60], middleCHz, 1e-9);
    EXPECT_NEAR (octaves[61], 2.0 * middleCHz, 1e-9);
    EXPECT_EQ (octaves[127], 0.0) << "above 1e9 Hz";
    EXPECT_EQ (octaves[0], 0.0) << "below 1e-6 Hz";
    EXPECT_GT (octaves[80], 0.0);
}

TEST (ScalaTuning, TokenHelpers)
{
    EXPECT_EQ (scalaToken ("  12 ! comment"), "12");
    EXPECT_EQ (scalaToken ("12!comment"), "12");
    EXPECT_EQ (scalaToken ("\t7\tx"), "7");

    struct IntCase
    {
        const char* token;
        int64_t lo, hi;
        std::optional<int32_t> value;
    };
    // Both bounds belong to the range, one sign is allowed and the rest must be digits, so "5.0"
    // fails. The 20-digit number does not fit 64 bits either and has to be refused rather than
    // wrapped round.
    const IntCase integers[] = {
        { "12", 1, 4096, 12 },
        { "+12", 1, 4096, 12 },
        { "-5", -10, 10, -5 },
        { "0007", 1, 10, 7 },
        { "4097", 1, 4096, std::nullopt },
        { "5.0", 1, 10, std::nullopt },
        { "1e3", 1, 10000, std::nullopt },
        { "", 0, 10, std::nullopt },
        { "+", 0, 10, std::nullopt },
        { "+-5", -10, 10, std::nullopt },
        { "2147483647", 1, INT32_MAX, INT32_MAX },
        { "99999999999999999999", 1, INT32_MAX, std::nullopt },
    };
    for (const auto& c : integers)
        EXPECT_EQ (parseScalaInteger (c.token, c.lo, c.hi), c.value) << c.token;

    struct RealCase
    {
        const char* token;
        std::optional<double> value;
    };
    // A plain strtod would take the leading space, "inf", "nan" and "0x10"; these are refused
    // here, as is 1e999, which overflows a double.
    const RealCase reals[] = {
        { "1.5", 1.5 },
        { "-1.5e2", -150.0 },
        { "+3.", 3.0 },
        { ".5", 0.5 },
        { " 1.5", std::nullopt },
        { "1.5x", std::nullopt },
        { "inf", std::nullopt },
        { "nan", std::nullopt },
        { "1e999", std::nullopt },
        { "", std::nullopt },
        { "+-1", std::nullopt },
        { "1,5", std::nullopt },
        { "0x10", std::nullopt },
    };
    for (const auto& c : reals)
        EXPECT_EQ (parseScalaReal (c.token), c.value) << c.token;
}
