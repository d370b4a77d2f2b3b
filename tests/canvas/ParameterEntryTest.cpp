/*
 * Checks both directions of editing a parameter as text: typed text parsed into a stored value,
 * and a stored value formatted for the editor. Parsing depends on the text the editor opened with,
 * the parameter's spec and whether it is a gain in decibels; formatting reads the module itself.
 * The last checks cover limits that depend on the sample rate.
 */
#include "canvas/ParameterEntry.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"

#include "CanvasTestPatches.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
// The high default maximum keeps the plain cases clear of the limit; the gain cases pass 4 to
// reach it.
ParameterSpec specWith (juce::String unit, float maximum = 20000.0f, juce::String id = "p")
{
    ParameterSpec spec;
    spec.id = id;
    spec.unit = unit;
    spec.max = maximum;
    return spec;
}

TEST (ParameterEntry, TypedNumbersTakeTheirUnitOrTheOpeningOne)
{
    // A bare number takes the opening text's unit, so "+6" opened on "0 dB" gives 10^(6/20), about
    // 1.995. A unit of another kind gives no value, as with "440 ms" for a frequency. Results are
    // clamped to the spec's maximum: "+20 dB" is a gain of 10 and comes back as 4.
    const struct
    {
        const char* typed;
        const char* opening;
        ParameterSpec spec;
        bool decibels;
        std::optional<double> expected;
    } cases[] = {
        { "440", "440 Hz", specWith ("Hz"), false, 440.0 },
        { "0.44 kHz", "440 Hz", specWith ("Hz"), false, 440.0 },
        { "0,44 khz", "440 Hz", specWith ("Hz"), false, 440.0 },
        { "440 ms", "440 Hz", specWith ("Hz"), false, std::nullopt },
        { "20 ms", "1 s", specWith ("s"), false, 0.02 },
        { "500 us", "1 s", specWith ("s"), false, 0.0005 },
        { "50 %", "20%", specWith ("%"), false, 0.5 },
        { "50", "20%", specWith ("%"), false, 0.5 },
        { "12", "4 samples", specWith ("samples"), false, 12.0 },
        { "1 sample", "4 samples", specWith ("samples"), false, 1.0 },
        { "3.5", "1", specWith (""), false, 3.5 },
        { "abc", "1", specWith (""), false, std::nullopt },
        { "", "1", specWith (""), false, std::nullopt },
        { "omni", "1", specWith ("", 16.0f, "channel"), false, 0.0 },
        { "-inf", "0 dB", specWith ("", 4.0f), true, 0.0 },
        { "-\xe2\x88\x9e dB", "0 dB", specWith ("", 4.0f), true, 0.0 },
        { "+6", "0 dB", specWith ("", 4.0f), true, std::pow (10.0, 6.0 / 20.0) },
        { "+6 dB", "-3 dB", specWith ("", 4.0f), true, std::pow (10.0, 6.0 / 20.0) },
        { "+6dB", "-3 dB", specWith ("", 4.0f), true, std::pow (10.0, 6.0 / 20.0) },
        { "+20 dB", "0 dB", specWith ("", 4.0f), true, 4.0 },
    };
    for (const auto& c : cases)
    {
        const auto typed = juce::String::fromUTF8 (c.typed);
        const auto result = parseParameterEntry (typed, c.opening, c.spec, c.decibels);
        // Stopping here on a mismatch makes the dereference of `expected` below valid whenever
        // there is a result.
        ASSERT_EQ (result.has_value(), c.expected.has_value()) << c.typed;
        if (result)
        {
            EXPECT_NEAR (*result, *c.expected, 1.0e-6) << c.typed;
        }
    }
}

TEST (ParameterEntry, EditorTexts)
{
    const struct
    {
        float value, unit;
        const char* expected;
    } gains[] = {
        { 0.5f, 0.0f, "50%" },      { 0.0f, 1.0f, "-\xe2\x88\x9e dB" }, { 1.0f, 1.0f, "0 dB" },
        { 2.0f, 1.0f, "+6.02 dB" }, { 0.5f, 1.0f, "-6.02 dB" },
    };
    Patch patch;
    auto& vca = addModule (patch, kind::vca, 2);
    for (const auto& g : gains)
    {
        // The same gain reads differently by the module's unit setting, so it is set before
        // formatting: 0.5 is "50%" with unit 0 and "-6.02 dB" with unit 1.
        vca.values[vcaModule::gainUnit] = g.unit;
        EXPECT_EQ (formatParameterForEditor (vca, vcaModule::gain, g.value),
                   juce::String::fromUTF8 (g.expected));
    }
    auto& delay = addModule (patch, kind::feedbackDelay, 1);
    EXPECT_EQ (formatParameterForEditor (delay, feedbackDelayModule::time, 0.25f), "250 ms");
    EXPECT_EQ (formatParameterForEditor (delay, feedbackDelayModule::timeSamples, 95.6f), "96");
    // The limit is two seconds' worth of samples, 2 * 48000 = 96000. Without a sample rate it
    // falls to 2 rather than 0, and an index past the last parameter yields a default spec.
    EXPECT_EQ (effectiveParameterSpec (delay, feedbackDelayModule::timeSamples, 48000.0).max, 96000.0f);
    EXPECT_EQ (effectiveParameterSpec (delay, feedbackDelayModule::timeSamples, 0.0).max, 2.0f);
    EXPECT_EQ (effectiveParameterSpec (delay, 99, 48000.0), ParameterSpec());
}
} // namespace
} // namespace nodewharf
