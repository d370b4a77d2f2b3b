/*
 * Pins down the descriptors whose sockets and parameters depend on a channel, step or button
 * count. The central rule is that a larger form begins with the whole smaller form and appends its
 * additional items, so an index keeps its meaning when the count grows. The tests start from the
 * base forms, then check the appended blocks, the prefix rule across the counts, the links from
 * control inputs to parameters, and the limits at both ends. Names and ids are compared as
 * comma-separated lists, which checks their order as well.
 */
#include "catalogue/CountedDescriptors.h"

#include <gtest/gtest.h>

using namespace nodewharf;

namespace
{
juce::StringArray names (const std::vector<PortSpec>& ports)
{
    juce::StringArray result;
    for (auto& p : ports)
        result.add (p.name);
    return result;
}

juce::StringArray ids (const std::vector<ParameterSpec>& parameters)
{
    juce::StringArray result;
    for (auto& p : parameters)
        result.add (p.id);
    return result;
}

// An empty text gives an empty array, not one empty name; this is how a form without inputs or
// parameters is written in the tables. Only commas separate, so the space in "CV A" is kept.
juce::StringArray split (const char* text)
{
    return juce::StringArray::fromTokens (text, ",", {});
}

template <typename T>
bool isPrefixOf (const std::vector<T>& shorter, const std::vector<T>& longer)
{
    // The size test must come first: std::equal with three iterators reads as many items from
    // longer as shorter has. Lists of equal length and content pass too.
    return shorter.size() <= longer.size() && std::equal (shorter.begin(), shorter.end(), longer.begin());
}

// The kinds that share getMixerDescriptor(). The CV mixer has a function of its own and is tested
// separately.
const Kind mixerKinds[] = { kind::mixer, kind::quadMixer, kind::stereoMixer, kind::stereoQuadMixer };
} // namespace

TEST (CountedDescriptors, BaseFormsHoldTheirListedSockets)
{
    struct Case
    {
        const char* what;
        const ModuleDescriptor* d;
        const char *inputs, *outputs, *parameters;
    };
    // The order in each list is the index order. In the sequential switch, for instance, CLOCK,
    // RESET and SELECT take inputs 4 to 6, right after the four signals.
    const Case cases[] = {
        { "mixer", getMixerDescriptor (kind::mixer, 2), "A,B,CV A,CV B", "OUT", "a,b" },
        { "advanced mixer", getMixerDescriptor (kind::quadMixer, 2), "A,B,CV A,CV B,PAN A,PAN B", "L,R",
          "a,b,panA,panB,master" },
        { "stereo mixer", getMixerDescriptor (kind::stereoMixer, 2), "A L,A R,B L,B R,CV A,CV B", "L,R",
          "levelA,levelB" },
        { "stereo advanced mixer", getMixerDescriptor (kind::stereoQuadMixer, 2),
          "A L,A R,B L,B R,CV A,CV B,PAN A,PAN B", "L,R", "levelA,levelB,balanceA,balanceB,master" },
        { "cv mixer", getCvMixerDescriptor (2, false), "A,B", "SUM,INV", "a,b,offset,master" },
        { "sequential switch", getSequentialSwitchDescriptor (4), "A,B,C,D,CLOCK,RESET,SELECT",
          "OUT,POS,TRIG", "steps,direction" },
        { "gate buttons", getGateButtonsDescriptor (4), "", "G1,G2,G3,G4", "mode1,mode2,mode3,mode4" },
        { "passive mixer", getPassiveMixerDescriptor (2), "IN 1,IN 2", "OUT", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (names (c.d->inputs), split (c.inputs));
        EXPECT_EQ (names (c.d->outputs), split (c.outputs));
        EXPECT_EQ (ids (c.d->parameters), split (c.parameters));
    }

    const auto* stereoAdvanced = getMixerDescriptor (kind::stereoQuadMixer, 2);
    EXPECT_EQ (stereoAdvanced->parameters[0].defaultValue, 0.5f);
    // Parameters 2 and 3 are balanceA and balanceB. Together with 0.25 for C and 0.75 for D,
    // checked in the next test, the first four channels are spread in steps of 0.5.
    EXPECT_EQ (stereoAdvanced->parameters[2].defaultValue, -0.75f);
    EXPECT_EQ (stereoAdvanced->parameters[3].defaultValue, -0.25f);
    // Input 6 is PAN A, after four audio and two CV inputs, and parameter 2 is balanceA.
    EXPECT_EQ (stereoAdvanced->inputs[6].modulatedParameter, 2);
    EXPECT_EQ (getMixerDescriptor (kind::mixer, 2)->parameters[0].defaultValue, 0.75f);
    EXPECT_EQ (getMixerDescriptor (kind::quadMixer, 2)->parameters[1].defaultValue, 1.0f);
}

TEST (CountedDescriptors, ThreeChannelFormsAppendOneBlockPerChannel)
{
    const auto* mono = getMixerDescriptor (kind::mixer, 3);
    EXPECT_EQ (names (mono->inputs), split ("A,B,CV A,CV B,C,CV C"));
    EXPECT_EQ (ids (mono->parameters), split ("a,b,c"));
    EXPECT_EQ (mono->inputs[5].modulatedParameter, 2);

    const auto* advanced = getMixerDescriptor (kind::quadMixer, 3);
    EXPECT_EQ (names (advanced->inputs), split ("A,B,CV A,CV B,PAN A,PAN B,C,CV C,PAN C"));
    EXPECT_EQ (ids (advanced->parameters), split ("a,b,panA,panB,master,c,panC"));
    // The new channel's parameters come after master, which stays at index 4: CV C at input 7
    // leads to c at 5, and PAN C at input 8 to panC at 6.
    EXPECT_EQ (advanced->inputs[7].modulatedParameter, 5);
    EXPECT_EQ (advanced->inputs[8].modulatedParameter, 6);

    const auto* stereoAdvanced = getMixerDescriptor (kind::stereoQuadMixer, 5);
    // Compares only what follows the two-channel block. If "PAN B," weren't found, the result
    // would be empty and the comparison would fail.
    EXPECT_EQ (
        names (stereoAdvanced->inputs).joinIntoString (",").fromFirstOccurrenceOf ("PAN B,", false, false),
        "C L,C R,CV C,PAN C,D L,D R,CV D,PAN D,E L,E R,CV E,PAN E");
    auto defaultOf = [&] (const char* id)
    {
        for (auto& p : stereoAdvanced->parameters)
            if (p.id == id)
                return p.defaultValue;
        // A value that none of the checks below expects, so a missing parameter fails them instead
        // of passing for a default.
        return -99.0f;
    };
    EXPECT_EQ (defaultOf ("balanceC"), 0.25f);
    EXPECT_EQ (defaultOf ("balanceD"), 0.75f);
    EXPECT_EQ (defaultOf ("balanceE"), 0.0f);
}

TEST (CountedDescriptors, EveryCountKeepsTheSmallerFormAtFixedIndices)
{
    for (auto k : mixerKinds)
        for (int n = 2; n < 8; ++n)
        {
            SCOPED_TRACE (juce::String (k) + " channels " + juce::String (n));
            const auto* smaller = getMixerDescriptor (k, n);
            const auto* larger = getMixerDescriptor (k, n + 1);
            EXPECT_TRUE (isPrefixOf (smaller->inputs, larger->inputs));
            EXPECT_TRUE (isPrefixOf (smaller->parameters, larger->parameters));
            EXPECT_EQ (smaller->outputs, larger->outputs);
        }

    for (int n = 2; n < 8; ++n)
    {
        EXPECT_TRUE (isPrefixOf (getCvMixerDescriptor (n, false)->parameters,
                                 getCvMixerDescriptor (n + 1, false)->parameters));
        EXPECT_TRUE (
            isPrefixOf (getCvMixerDescriptor (n, true)->inputs, getCvMixerDescriptor (n + 1, true)->inputs));
    }
    // Each family has its own range: the switch goes from 4 to 16 signals, the gate buttons from 1
    // to 8.
    for (int n = 4; n < 16; ++n)
        EXPECT_TRUE (isPrefixOf (getSequentialSwitchDescriptor (n)->inputs,
                                 getSequentialSwitchDescriptor (n + 1)->inputs));
    for (int n = 1; n < 8; ++n)
        EXPECT_TRUE (isPrefixOf (getGateButtonsDescriptor (n)->parameters,
                                 getGateButtonsDescriptor (n + 1)->parameters));
}

TEST (CountedDescriptors, EveryMixerControlInputModulatesItsOwnChannel)
{
    for (auto k : mixerKinds)
        for (int n = 2; n <= 8; ++n)
        {
            const auto* d = getMixerDescriptor (k, n);
            SCOPED_TRACE (d->id + " " + juce::String (n));
            for (auto& input : d->inputs)
            {
                // Audio inputs carry -1 for "modulates nothing"; any other input must lead to a
                // parameter.
                if (input.signal == Signal::audio)
                {
                    EXPECT_EQ (input.modulatedParameter, -1);
                    continue;
                }
                // These are fatal because the index is used next: a -1 cast to size_t would reach
                // far outside the list.
                ASSERT_GE (input.modulatedParameter, 0);
                ASSERT_LT (input.modulatedParameter, (int) d->parameters.size());
                // The last letter names the channel, so "CV C" must lead to "Level C" and "PAN C"
                // to "Pan C". The stereo form uses "Pan " in the name as well, although its ids
                // begin with "balance".
                const auto letter = input.name.getLastCharacters (1);
                const auto& target = d->parameters[(size_t) input.modulatedParameter];
                EXPECT_EQ (target.name, (input.name.startsWith ("CV") ? "Level " : "Pan ") + letter);
            }
        }
}

TEST (CountedDescriptors, CountsOutsideTheTablesAreClamped)
{
    // Compares pointers, not contents: a count out of range has to return the very descriptor of
    // the nearest allowed count.
    EXPECT_EQ (getMixerDescriptor (kind::mixer, 0), getMixerDescriptor (kind::mixer, 2));
    EXPECT_EQ (getMixerDescriptor (kind::mixer, 1), getMixerDescriptor (kind::mixer, 2));
    EXPECT_EQ (getMixerDescriptor (kind::mixer, 9), getMixerDescriptor (kind::mixer, 8));
    // Four inputs are those of the two-channel form: A, B, CV A and CV B.
    EXPECT_EQ (getMixerDescriptor (kind::mixer, -5)->inputs.size(), 4u);
    EXPECT_EQ (getSequentialSwitchDescriptor (3), getSequentialSwitchDescriptor (4));
    EXPECT_EQ (getGateButtonsDescriptor (0)->outputs.size(), 1u);
    EXPECT_EQ (getPassiveMixerDescriptor (40), getPassiveMixerDescriptor (16));
}

TEST (CountedDescriptors, LargestForms)
{
    const auto* cv = getCvMixerDescriptor (8, false);
    EXPECT_EQ (cv->inputs.size(), 8u);
    EXPECT_EQ (ids (cv->parameters), split ("a,b,offset,master,c,d,e,f,g,h"));
    // With true as the second argument, the pair sums A+B and C+D are present, and already with
    // three channels.
    EXPECT_EQ (names (getCvMixerDescriptor (8, true)->outputs), split ("SUM,INV,A+B,C+D"));
    EXPECT_EQ (names (getCvMixerDescriptor (3, true)->outputs), split ("SUM,INV,A+B,C+D"));

    const auto* sw = getSequentialSwitchDescriptor (16);
    // Signals from E on follow SELECT, so E is input 7 and not 4. In all there are 4 + 3 + 12 = 19
    // inputs.
    EXPECT_EQ (names (sw->inputs), split ("A,B,C,D,CLOCK,RESET,SELECT,E,F,G,H,I,J,K,L,M,N,O,P"));
    // Parameter 0 is "steps"; its upper end and its default both equal the number of signals.
    EXPECT_EQ (sw->parameters[0].max, 16.0f);
    EXPECT_EQ (sw->parameters[0].defaultValue, 16.0f);
    EXPECT_TRUE (sw->parameters[0].stepped);

    EXPECT_EQ (names (getGateButtonsDescriptor (8)->outputs), split ("G1,G2,G3,G4,G5,G6,G7,G8"));
    EXPECT_EQ (getGateButtonsDescriptor (8)->parameters[7].name, "Button 8 Mode");

    const auto* passive = getPassiveMixerDescriptor (16);
    EXPECT_EQ (passive->inputs.size(), 16u);
    EXPECT_EQ (passive->inputs.back().name, "IN 16");
    EXPECT_TRUE (passive->parameters.empty());
}
