/*
 * Checks that a wavetable survives being written to an XML element and read back, and that the
 * reader returns null for malformed elements. The round trip goes through real XML text, so the
 * escaping of the name is tested too. For the refusals, ramp makes one valid frame, base64Of
 * encodes its raw bytes, and element wraps that text with a frame count and a name.
 */
#include "assets/WavetableXml.h"

#include "AssetTestFiles.h"

#include <gtest/gtest.h>

using namespace nodewharf;

namespace
{
// The values rise evenly from -1 and stop just short of 1: with one frame, sample 0 is -1 and
// sample 1024 is 1024 / 2048 * 2 - 1 = 0.
std::vector<float> ramp (int frames)
{
    std::vector<float> s ((size_t) frames * 2048);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = (float) i / (float) s.size() * 2.0f - 1.0f;
    return s;
}

juce::String base64Of (const std::vector<float>& samples)
{
    return juce::Base64::toBase64 (samples.data(), samples.size() * sizeof (float));
}

// Empty frames leaves the attribute out altogether, which is a different case from a count of 0.
std::unique_ptr<juce::XmlElement> element (const juce::String& frames, const juce::String& name,
                                           const juce::String& text)
{
    auto e = std::make_unique<juce::XmlElement> ("WAVETABLE");
    if (frames.isNotEmpty())
        e->setAttribute ("frames", frames);
    e->setAttribute ("name", name);
    e->addTextElement (text);
    return e;
}
} // namespace

TEST (WavetableXml, RoundTripThroughText)
{
    const Wavetable table ("Glass & <Steel>", ramp (2));
    juce::XmlElement written ("WAVETABLE");
    writeWavetableXml (written, table);
    EXPECT_EQ (written.getStringAttribute ("frames"), "2");

    const auto parsed = juce::parseXML (written.toString());
    ASSERT_NE (parsed, nullptr);
    const auto read = readWavetableXml (*parsed);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->name, table.name);
    EXPECT_EQ (read->samples, table.samples) << "stored as they are, without normalisation";
}

TEST (WavetableXml, Refusals)
{
    const auto one = ramp (1);
    const auto text = base64Of (one);
    auto loud = one;
    loud[5] = 1.5f;
    auto notFinite = one;
    notFinite[9] = std::nanf ("");

    struct Case
    {
        const char* what;
        std::unique_ptr<juce::XmlElement> e;
    };
    // An entry departs from the valid arguments "1", "n" and text in one place, so a failure
    // points at that argument.
    Case cases[] = {
        { "no frames attribute", element ({}, "n", text) },
        { "frames 0", element ("0", "n", text) },
        { "frames 257", element ("257", "n", text) },
        { "frames not matching the text", element ("2", "n", text) },
        { "name of 121 characters", element ("1", juce::String::repeatedString ("n", 121), text) },
        { "text one character short", element ("1", "n", text.dropLastCharacters (1)) },
        { "text one character long", element ("1", "n", text + "A") },
        { "not Base64", element ("1", "n", text.replaceSection (100, 1, "*")) },
        { "padding inside", element ("1", "n", text.replaceSection (100, 4, "AA==")) },
        { "a sample of 1.5", element ("1", "n", base64Of (loud)) },
        { "a NaN sample", element ("1", "n", base64Of (notFinite)) },
        { "a name of malformed UTF-8", element ("1", juce::String::fromUTF8 ("ab\xf0", 3), text) },
        { "text with a character beyond ASCII",
          element ("1", "n", text.replaceSection (100, 1, juce::String::charToString (0xe9))) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (readWavetableXml (*c.e), nullptr) << c.what;

    // A name of 120 characters is accepted, which puts the limit between 120 and 121 and shows
    // that the one-frame text is not itself the cause of the refusals above.
    EXPECT_NE (readWavetableXml (*element ("1", juce::String::repeatedString ("n", 120), text)), nullptr);
}
