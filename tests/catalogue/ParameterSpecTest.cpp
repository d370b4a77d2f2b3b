/*
 * Checks how a parameter's value is mapped to a normalised number, to a slider position and to
 * text, and back again. The sample specs at the top each stand for one case, such as a linear
 * range, a logarithmic one, a choice list or a unit with its own text, and the tables below refer
 * to them. Normalised values follow the range and curve, while slider positions may bend further,
 * as for decibels around zero. The last tests cover undefined input and the face flags of the real
 * catalogue.
 */
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/SpecBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace nodewharf;

namespace
{
const auto linear01 = spec::value ("amount", "Amount", {}, 0.0f, 1.0f, 0.0f);
// The last argument selects the logarithmic curve. Equal steps are then equal ratios, so the
// middle is the square root of 20 * 20000, about 632.46.
const auto logHz = spec::value ("cutoff", "Cutoff", "Hz", 20.0f, 20000.0f, 1000.0f, true);
// Zero has no logarithm, so a range that starts there cannot use the plain ratio curve of the
// cutoff.
const auto logSecondsFromZero = spec::value ("time", "Time", "s", 0.0f, 10.0f, 1.0f, true);
// The range is symmetric about zero, and 0 has to land exactly on 0.5.
const auto logAcrossZero = spec::value ("bend", "Bend", {}, -1.0f, 1.0f, 0.0f, true);
const auto steps = spec::stepped ("steps", "Steps", {}, 1.0f, 16.0f, 16.0f);
const auto outputLevel = spec::value ("level", "Level", "dB", -60.0f, 6.0f, -6.0f);
// The choice index is also the value: index 0 is Omni and index 3 is channel 3, so the 17 texts
// fill 0 to 16 exactly.
const auto midiChannel = spec::choice (
    "channel", "Channel", 0.0f, 16.0f, 0.0f,
    { "Omni", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16" }, true);
const auto note = spec::stepped ("noteMin", "Note Min", "note", 0.0f, 127.0f, 0.0f);
// The stored value runs from 0 to 1, but its text runs from 0% to 100%.
const auto percent = spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 1.0f);
const auto hertz = spec::value ("freq", "Frequency", "Hz", 0.0f, 20000.0f, 440.0f);
const auto seconds = spec::value ("time", "Time", "s", 0.0f, 10.0f, 1.0f);
const auto sweep = spec::value ("sweep", "Time / Div", "s", 0.00001f, 1.0f, 0.001f, true);
// The stored value is in milliseconds, so a text in seconds has to be multiplied by 1000.
const auto morphTime = spec::value ("morphTime", "Morph Time", "ms", 0.0f, 60000.0f, 0.0f);
const auto drive = spec::value ("drive", "Drive", "x", 1.0f, 5.0f, 1.0f);
const auto slope = spec::choice ("slope", "Slope", 1.0f, { "2 Pole", "4 Pole" });
const auto gain = spec::value ("gain", "Gain", "dB", -18.0f, 18.0f, 0.0f);

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
} // namespace

TEST (ParameterSpec, NormalisedValueFollowsTheRangeAndCurve)
{
    struct Case
    {
        const char* what;
        // A reference is enough here, because the specs at namespace scope outlive the table.
        const ParameterSpec& spec;
        float value, normalised, tolerance;
    };
    const Case cases[] = {
        { "linear quarter", linear01, 0.25f, 0.25f, 0.0f },
        { "linear below range", linear01, -3.0f, 0.0f, 0.0f },
        { "linear above range", linear01, 1.5f, 1.0f, 0.0f },
        { "log Hz geometric middle", logHz, 632.46f, 0.5f, 1.0e-4f },
        { "log from zero: zero", logSecondsFromZero, 0.0f, 0.0f, 0.0f },
        { "log from zero: top", logSecondsFromZero, 10.0f, 1.0f, 1.0e-6f },
        { "log across zero: bottom", logAcrossZero, -1.0f, 0.0f, 1.0e-6f },
        { "log across zero: zero", logAcrossZero, 0.0f, 0.5f, 0.0f },
        { "log across zero: top", logAcrossZero, 1.0f, 1.0f, 1.0e-6f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A tolerance of zero demands the exact value. The logarithmic cases allow a little
        // rounding, except where the answer has to be exact.
        EXPECT_NEAR (c.spec.convertTo0to1 (c.value), c.normalised, c.tolerance);
    }
}

TEST (ParameterSpec, ValueFromNormalisedHitsTheEndsExactlyAndRoundsWholeNumbers)
{
    struct Case
    {
        const char* what;
        const ParameterSpec& spec;
        float normalised, value, tolerance;
    };
    // Both ends are exact even on a logarithmic curve, so a control at its stop gives the true
    // limit. Halfway through 1 to 16 is 1 + 0.5 * 15 = 8.5, which becomes 9. The logarithmic
    // middle keeps its fraction, since only stepped and choice parameters are rounded.
    const Case cases[] = {
        { "linear quarter", linear01, 0.25f, 0.25f, 0.0f },
        { "log Hz middle, unrounded", logHz, 0.5f, 632.456f, 0.01f },
        { "log from zero: exactly the top", logSecondsFromZero, 1.0f, 10.0f, 0.0f },
        { "log from zero: bottom", logSecondsFromZero, 0.0f, 0.0f, 0.0f },
        { "log across zero: exactly the bottom", logAcrossZero, 0.0f, -1.0f, 0.0f },
        { "log across zero: exactly the top", logAcrossZero, 1.0f, 1.0f, 0.0f },
        { "log across zero: centre", logAcrossZero, 0.5f, 0.0f, 0.0f },
        { "stepped: 8.5 rounds away from zero", steps, 0.5f, 9.0f, 0.0f },
        { "choice rounds to an index", slope, 0.4f, 0.0f, 0.0f },
        { "clamped above one", linear01, 7.0f, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (c.spec.convertFrom0to1 (c.normalised), c.value, c.tolerance);
    }
}

TEST (ParameterSpec, BipolarDecibelControlsPutZeroDecibelsAtTheCentre)
{
    // Each side of 0 dB gets half the slider: -60 to 0 fills 0 to 0.5, and 0 to 6 fills 0.5 to 1.
    // So -30 sits at 0.25 and 3 at 0.75.
    EXPECT_TRUE (isBipolarDecibelRange (outputLevel));
    EXPECT_FLOAT_EQ (outputLevel.fromSliderPosition (0.5f), 0.0f);
    EXPECT_FLOAT_EQ (outputLevel.toSliderPosition (-60.0f), 0.0f);
    EXPECT_FLOAT_EQ (outputLevel.toSliderPosition (6.0f), 1.0f);
    EXPECT_FLOAT_EQ (outputLevel.toSliderPosition (-30.0f), 0.25f);
    EXPECT_FLOAT_EQ (outputLevel.toSliderPosition (3.0f), 0.75f);
    EXPECT_FLOAT_EQ (outputLevel.fromSliderPosition (0.25f), -30.0f);

    // Each variant breaks one condition of the split scale: it has choices, it is stepped, or its
    // range does not go below zero. The last then stays linear, with 6 of 12 dB at 0.5.
    auto withChoices = gain;
    withChoices.choices = { "a", "b" };
    auto steppedGain = gain;
    steppedGain.stepped = true;
    const auto positiveOnly = spec::value ("boost", "Boost", "dB", 0.0f, 12.0f, 0.0f);
    EXPECT_FALSE (isBipolarDecibelRange (withChoices));
    EXPECT_FALSE (isBipolarDecibelRange (steppedGain));
    EXPECT_FALSE (isBipolarDecibelRange (positiveOnly));
    EXPECT_FLOAT_EQ (positiveOnly.toSliderPosition (6.0f), 0.5f);
}

TEST (ParameterSpec, MorphTimeHasItsOwnControlCurve)
{
    EXPECT_FLOAT_EQ (morphTime.toSliderPosition (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (morphTime.toSliderPosition (60000.0f), 1.0f);
    EXPECT_EQ (morphTime.fromSliderPosition (1.0f), 60000.0f);
    // On a linear slider 250 ms would sit at about 0.004 of the travel, so the round trip tests
    // the steep end of the curve.
    EXPECT_NEAR (morphTime.fromSliderPosition (morphTime.toSliderPosition (250.0f)), 250.0f, 0.01f);
    // Much finer at the short end than a linear control: the middle sits near 77 ms, not 30 s.
    EXPECT_LT (morphTime.fromSliderPosition (0.5f), 100.0f);
}

TEST (ParameterSpec, ValueToText)
{
    struct Case
    {
        const char* what;
        // One row makes its spec in place. A temporary bound to a reference in a braced aggregate
        // lives as long as the aggregate, so it is still valid in the loop.
        const ParameterSpec& spec;
        float value;
        const char* text;
    };
    // An octave is the note divided by 12, less one: 60 gives C4 and 0 gives C-1. A choice tie
    // goes to the even index, so 0.5 reads as index 0, unlike the 8.5 that becomes 9 in a stepped
    // conversion.
    const Case cases[] = {
        { "omni channel", midiChannel, 0.0f, "Omni" },
        { "channel choice", midiChannel, 3.0f, "3" },
        { "choice index clamped", slope, 9.0f, "4 Pole" },
        { "choice ties round to even", slope, 0.5f, "2 Pole" },
        { "middle C", note, 60.0f, "C4" },
        { "concert A", note, 69.0f, "A4" },
        { "lowest note", note, 0.0f, "C-1" },
        { "sharp", note, 61.0f, "C#4" },
        { "note outside 0..127", note, 128.0f, "" },
        { "morph below a second", morphTime, 250.0f, "250 ms" },
        { "morph in seconds", morphTime, 1500.0f, "1.5 s" },
        { "stepped with no unit", steps, 9.0f, "9" },
        { "stepped with unit", spec::stepped ("transpose", "Transpose", "st", -48.0f, 48.0f, 0.0f), -12.0f,
          "-12 st" },
        { "percent", percent, 0.5f, "50%" },
        { "times", drive, 2.5f, "2.5x" },
        { "kilohertz", hertz, 1500.0f, "1.5 kHz" },
        { "hertz", hertz, 440.0f, "440 Hz" },
        { "microseconds of a sweep", sweep, 0.0001f, "100 us" },
        { "milliseconds", seconds, 0.25f, "250 ms" },
        { "seconds", seconds, 2.0f, "2 s" },
        { "decibels", outputLevel, -6.0f, "-6 dB" },
        { "plain number", linear01, 0.333f, "0.33" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.spec.valueToText (c.value), c.text);
    }
}

TEST (ParameterSpec, TextToValue)
{
    struct Case
    {
        const char* what;
        const ParameterSpec& spec;
        const char* text;
        std::optional<float> value;
    };
    // Results are in the stored unit: "50" on a percent parameter is 0.5, and "2 s" on the morph
    // time is 2000. Reading stops where the number ends, so "0x10" gives 0. A value out of range
    // is passed on as it is, so a caller that needs the range has to clamp.
    const Case cases[] = {
        { "omni in any case", midiChannel, "omni", 0.0f },
        { "channel by its choice", midiChannel, "3", 3.0f },
        { "choice ignoring case", slope, "4 pole", 1.0f },
        { "note name ignoring case", note, "c#4", 61.0f },
        { "percent without sign", percent, "50", 0.5f },
        { "percent with sign", percent, "50%", 0.5f },
        { "kilohertz", hertz, "1.5 kHz", 1500.0f },
        { "hertz", hertz, "440", 440.0f },
        { "milliseconds", seconds, "250 ms", 0.25f },
        { "microseconds", seconds, "100 us", 0.0001f },
        { "seconds", seconds, "2", 2.0f },
        { "morph seconds", morphTime, "2 s", 2000.0f },
        { "morph minutes", morphTime, "1 min", 60000.0f },
        { "white space and exponent", linear01, "  -2.5e1  ", -25.0f },
        { "unknown suffix ignored", linear01, "0.5 apples", 0.5f },
        { "not clamped to the range", linear01, "7", 7.0f },
        { "no number", linear01, "abc", std::nullopt },
        { "empty", linear01, "", std::nullopt },
        { "lone sign", linear01, "-", std::nullopt },
        { "infinite in single precision", linear01, "1e40", std::nullopt },
        { "no hexadecimal", linear01, "0x10", 0.0f },
        { "no words for infinity", linear01, "inf", std::nullopt },
        { "empty text is not a note", note, "", std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto value = c.spec.textToValue (c.text);
        // This has to be an ASSERT, which leaves the test on a mismatch, because the comparison
        // below reads both optionals.
        ASSERT_EQ (value.has_value(), c.value.has_value());
        if (value)
        {
            // The tolerance grows with the value: 0.06 for 60000, but never below 0.000001.
            EXPECT_NEAR (*value, *c.value, 1.0e-6f * std::max (1.0f, std::abs (*c.value)));
        }
    }
}

TEST (ParameterSpec, UndefinedInputGivesTheDocumentedFiniteAnswer)
{
    // Not a number is treated as the minimum in every conversion, and the infinities as the ends
    // of the range. The list holds pointers, so no spec is copied.
    for (const auto* spec :
         { &linear01, &logHz, &logSecondsFromZero, &logAcrossZero, &steps, &outputLevel, &morphTime, &note })
    {
        SCOPED_TRACE (spec->id.toStdString());
        EXPECT_EQ (spec->convertTo0to1 (notANumber), 0.0f);
        EXPECT_EQ (spec->convertFrom0to1 (notANumber), spec->min);
        EXPECT_EQ (spec->fromSliderPosition (notANumber), spec->min);
        EXPECT_EQ (spec->toSliderPosition (notANumber), spec->toSliderPosition (spec->min));
        EXPECT_EQ (spec->valueToText (notANumber), spec->valueToText (spec->min));
        EXPECT_FLOAT_EQ (spec->convertTo0to1 (infinity), 1.0f);
        EXPECT_FLOAT_EQ (spec->convertTo0to1 (-infinity), 0.0f);
        EXPECT_EQ (spec->convertFrom0to1 (infinity), spec->max);
        // For an infinite slider input only a finite answer is required, not a particular one.
        EXPECT_TRUE (std::isfinite (spec->toSliderPosition (infinity)));
        EXPECT_TRUE (std::isfinite (spec->fromSliderPosition (-infinity)));
    }

    // With min equal to max the span is zero, so dividing by it would not give a finite number.
    // The answers are fixed at 0 and at the single value, 3.
    const auto degenerate = spec::value ("fixed", "Fixed", {}, 3.0f, 3.0f, 3.0f, true);
    EXPECT_EQ (degenerate.convertTo0to1 (3.0f), 0.0f);
    EXPECT_EQ (degenerate.convertFrom0to1 (0.7f), 3.0f);
}

TEST (ParameterSpec, FaceFactsOfChoiceWidgetsSitOnChoiceOrSteppedParameters)
{
    // A fact marked on the wrong index (a parameter list reordered under it) lands on a continuous value.
    constexpr auto widgetFacts = parameterFace::button | parameterFace::namedSwitch | parameterFace::notSwitch
                                 | parameterFace::segmented | parameterFace::optionCaptions
                                 | parameterFace::pushButtonGroup;
    // Counts the parameters that were really checked, so the test cannot pass merely because no
    // flag was found.
    int marked = 0;
    for (const auto& descriptor : getModuleCatalogue())
        for (const auto& parameter : descriptor.parameters)
            if ((parameter.face & widgetFacts) != 0)
            {
                SCOPED_TRACE (descriptor.id + " " + parameter.id);
                EXPECT_TRUE (! parameter.choices.isEmpty() || parameter.stepped);
                ++marked;
            }
    EXPECT_GT (marked, 0);
}
