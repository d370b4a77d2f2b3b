/*
 * Checks an on/off parameter and the answers that the processor base class gives when a product
 * overrides nothing. The parameter tests build theirs through one helper and cover reading text,
 * showing text, and the callback made on each change. The processor test uses a minimal subclass
 * whose stubs let it be created, then asks for its names, its tail length and the bus layouts it
 * accepts.
 */
#include "framework/processor/TorvelParameterBool.h"
#include "framework/processor/TorvelProcessor.h"

#include <gtest/gtest.h>

namespace
{
// The ID has a space in it so that a test can see it removed. Returning a braced list builds the
// parameter directly in the caller's variable, with no copy or move of it.
torvel::TorvelParameterBool makeBypass (torvel::TorvelParameterBool::ChangeCallback onChange = {})
{
    return { juce::ParameterID ("By pass", 1), "Bypass", std::move (onChange), { "off", "on" } };
}
} // namespace

TEST (TorvelParameterBool, ReadsTextsAsOnOrOff)
{
    const auto parameter = makeBypass();
    struct Case
    {
        const char* text;
        float expected;
    };
    // Reading is not tied to the "off" and "on" labels given above: case is ignored, a number
    // other than zero such as "2" is on, and a text that is not recognised, or is empty, counts as
    // off.
    const Case cases[] = {
        { "Enabled", 1.0f }, { "Disabled", 0.0f }, { "ON", 1.0f },    { "no", 0.0f },
        { "2", 1.0f },       { "0", 0.0f },        { "maybe", 0.0f }, { "", 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (parameter.getValueForText (c.text), c.expected);
    }
}

// The switch point is 0.5 and belongs to "on", so 0.49 still shows "off". The second argument is
// the maximum text length.
TEST (TorvelParameterBool, ShowsOnFromHalfUp)
{
    const auto parameter = makeBypass();
    EXPECT_EQ (parameter.getText (0.0f, 10), "off");
    EXPECT_EQ (parameter.getText (0.49f, 10), "off");
    EXPECT_EQ (parameter.getText (0.5f, 10), "on");
    EXPECT_EQ (parameter.getText (1.0f, 10), "on");
}

TEST (TorvelParameterBool, StartsOnWithoutSpacesInItsIdAndReportsEveryChange)
{
    // The callback refers to this vector, so it must be declared before the parameter and outlive
    // it.
    std::vector<std::pair<juce::String, float>> changes;
    auto parameter =
        makeBypass ([&] (const juce::String& name, float value) { changes.emplace_back (name, value); });
    EXPECT_EQ (parameter.getParameterID(), "Bypass");
    EXPECT_EQ (parameter.getValue(), 1.0f);
    EXPECT_EQ (parameter.getDefaultValue(), 1.0f);
    EXPECT_TRUE (parameter.isBoolean());
    EXPECT_EQ (parameter.getNumSteps(), 2);

    // The same value is set twice and two reports are expected: the parameter does not drop
    // repeats, so a listener has to cope with them.
    parameter.setValue (0.0f);
    parameter.setValue (0.0f);
    ASSERT_EQ (changes.size(), 2u);
    EXPECT_EQ (changes[0].first, "Bypass");
    EXPECT_EQ (changes[1].second, 0.0f);
}

namespace
{
// The base's own layout rule, without a product's override.
struct BaseOnlyProcessor : torvel::TorvelProcessor
{
    // AudioProcessor is a virtual base of TorvelProcessor, so the most derived class has to
    // construct it. A default made further up the hierarchy would be ignored.
    BaseOnlyProcessor()
        : juce::AudioProcessor (BusesProperties())
        , torvel::TorvelProcessor ("Test")
    {
    }
    // These overrides fill in what AudioProcessor leaves abstract. The names, the tail length and
    // the layout rule are not among them, so the test reaches TorvelProcessor's own versions.
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace

TEST (TorvelProcessor, AnswersForTheProductAndAcceptsOnlyMonoOrStereoMainBuses)
{
    BaseOnlyProcessor processor;
    EXPECT_EQ (processor.getName(), "Test");
    EXPECT_EQ (processor.getProgramName (0), "Default");
    // An index past the only program gives an empty name, not "Default".
    EXPECT_EQ (processor.getProgramName (1), "");
    EXPECT_EQ (processor.getTailLengthSeconds(), 60.0);

    struct Case
    {
        const char* what;
        int inputs, outputs;
        bool accepted;
    };
    // Mono may widen to stereo but stereo may not narrow to mono, and an input is required. Three
    // channels are refused even though both sides match.
    const Case cases[] = {
        { "mono to mono", 1, 1, true },     { "mono to stereo", 1, 2, true },
        { "stereo to stereo", 2, 2, true }, { "stereo to mono", 2, 1, false },
        { "no main input", 0, 2, false },   { "three input channels", 3, 3, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::AudioProcessor::BusesLayout layout;
        // With 0 inputs no bus is added at all, which is how a layout without a main input is
        // expressed. For the others, 1 becomes mono and 2 becomes stereo.
        if (c.inputs > 0)
            layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (c.inputs));
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (c.outputs));
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted);
    }
}
