/*
 * Checks the help steps that makeModuleHelpSteps() gives for a module kind, each of which
 * describes a connection between two modules. The first test goes through the whole range of kinds
 * and looks up every socket a step names in the module descriptors, so a renamed socket shows up
 * here. The other two compare chosen kinds with fixed titles and sockets, which catches steps that
 * are valid but belong to another kind. Lists and connections are turned into short strings first,
 * so one comparison covers content, order and number.
 */
#include "browser/model/ModuleHelpSteps.h"
#include "catalogue/ModuleCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace nodewharf;
using ui::makeModuleHelpSteps;

namespace
{
bool hasPort (const std::vector<PortSpec>& ports, const char* name)
{
    return std::any_of (ports.begin(), ports.end(), [name] (const PortSpec& p) { return p.name == name; });
}

// The counted kinds at their largest form, so every strip a step names exists.
const ModuleDescriptor& descriptorOf (Kind k)
{
    // The result is used without a null check, so the kind has to be one the catalogue knows.
    return *findModuleDescriptor (k, 8, true);
}

// Joins the titles in step order, so a missing, extra or moved step changes the string. A kind
// without steps gives an empty string.
juce::String titlesOf (Kind k)
{
    juce::StringArray titles;
    // Titles are read as UTF-8, because a juce::String made from a plain char pointer expects
    // ASCII.
    for (const auto& step : makeModuleHelpSteps (k))
        titles.add (juce::CharPointer_UTF8 (step.title));
    return titles.joinIntoString (" | ");
}
} // namespace

TEST (ModuleHelpSteps, EveryStepNamesRealSocketsOfItsTwoKinds)
{
    // Includes kind::last itself, so a kind added at the end is covered once that constant moves,
    // and fails here until it has help.
    for (Kind k = 0; k <= kind::last; ++k)
    {
        const auto steps = makeModuleHelpSteps (k);
        // These two kinds are the ones meant to have no help, so for them an empty list is the
        // correct result.
        if (k == kind::text || k == kind::externalModule)
        {
            EXPECT_TRUE (steps.empty()) << k;
            continue;
        }
        EXPECT_FALSE (steps.empty()) << "kind " << k << " has no help";

        for (const auto& step : steps)
        {
            const auto& c = step.connection;
            // Adds the kind and the title to each failure below, which would otherwise not say
            // which step it came from.
            SCOPED_TRACE (juce::String (k) + " \"" + juce::String (juce::CharPointer_UTF8 (step.title))
                          + "\"");
            // Comparing two bools for inequality acts as an exclusive or. It fails when neither
            // side is the asked kind and also when a module would be connected to itself.
            EXPECT_NE (c.sourceKind == k, c.targetKind == k) << "exactly one side is the asked kind";
            EXPECT_FALSE (c.wholeVoice);
            EXPECT_GT (std::strlen (step.hint), 0u);
            EXPECT_EQ (c.sourcePort2 == nullptr, c.targetPort2 == nullptr) << "second ports come in pairs";

            // The source is searched among outputs and the target among inputs, so a step with its
            // direction swapped fails even if both names exist.
            const auto& source = descriptorOf (c.sourceKind);
            const auto& target = descriptorOf (c.targetKind);
            EXPECT_TRUE (hasPort (source.outputs, c.sourcePort))
                << source.name << " has no output " << c.sourcePort;
            EXPECT_TRUE (hasPort (target.inputs, c.targetPort))
                << target.name << " has no input " << c.targetPort;
            // The second names are null for a single connection, so they may be looked up only for
            // a pair.
            if (c.isPair())
            {
                EXPECT_TRUE (hasPort (source.outputs, c.sourcePort2)) << source.name << " " << c.sourcePort2;
                EXPECT_TRUE (hasPort (target.inputs, c.targetPort2)) << target.name << " " << c.targetPort2;
            }
        }
    }
}

TEST (ModuleHelpSteps, ListsFollowTheirKind)
{
    struct Case
    {
        Kind kind;
        const char* titles;
    };
    // The step sequencer and the Euclidean one have a fifth step for transposing, which the
    // arpeggiator and the random notes lack. The last two rows lie just outside the range of kinds
    // and must give an empty list.
    const Case cases[] = {
        { kind::stepSequencer,
          "Play the pattern on an oscillator | Shape each step with an envelope | Set the pace with an external "
          "clock | Send notes and gates as MIDI | Transpose the pattern from a keyboard" },
        { kind::euclidean,
          "Play the pattern on an oscillator | Shape each step with an envelope | Set the pace with an external "
          "clock | Send notes and gates as MIDI | Transpose the pattern from a keyboard" },
        { kind::arpeggiator,
          "Play the pattern on an oscillator | Shape each step with an envelope | Set the pace with an external "
          "clock | Send notes and gates as MIDI" },
        { kind::randomNotes,
          "Play the pattern on an oscillator | Shape each step with an envelope | Set the pace with an external "
          "clock | Send notes and gates as MIDI" },
        { kind::tapEcho, "Try it on a snare hit | Move the echo taps | Listen through both speakers" },
        { kind::ironFilter, "Try it on an oscillator | Ping the filter | Listen through both speakers" },
        { kind::sidechainInput, "Follow the sidechain level" },
        { kind::vca,
          "Send the tone to the amplifier | Shape the volume of each note | Listen to the amplified voice" },
        { kind::text, "" },
        { kind::externalModule, "" },
        { kind::last + 1, "" },
        { -1, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (titlesOf (c.kind), juce::String (c.titles)) << c.kind;
}

// Many kinds share a step but differ in socket names, so these cases pin down which sockets each
// kind puts into it.
TEST (ModuleHelpSteps, SharedStepsTakeTheAskedKindsSockets)
{
    // The step is an index from 0 into the list of the kind, so changing the order of steps means
    // changing the numbers here.
    struct Case
    {
        Kind kind;
        size_t step;
        Kind source;
        const char* ports; // source ports → target ports
        Kind target;
    };
    // Writes a connection as "sources>targets" with a comma between the two of a pair. L to L
    // together with L to R becomes "L,L>L,R"; a single connection has no comma.
    auto portsOf = [] (const ui::HelpConnection& c)
    {
        juce::String s (c.sourcePort);
        if (c.sourcePort2 != nullptr)
            s << "," << c.sourcePort2;
        s << ">" << c.targetPort;
        if (c.targetPort2 != nullptr)
            s << "," << c.targetPort2;
        return s;
    };
    const Case cases[] = {
        // The hi-hat takes the keyboard on CLOSED and the rhythm on OPEN where the other drums use TRIG.
        { kind::tinware, 0, kind::midi, "TRIG,VEL>CLOSED,ACC", kind::tinware },
        { kind::tinware, 1, kind::euclidean, "GATE>OPEN", kind::tinware },
        { kind::kick, 0, kind::midi, "TRIG,VEL>TRIG,ACC", kind::kick },
        { kind::clapper, 1, kind::euclidean, "GATE>TRIG", kind::clapper },
        // The echo is heard from its L output on both speakers.
        { kind::echo, 2, kind::echo, "L,L>L,R", kind::output },
        { kind::ironFilter, 2, kind::ironFilter, "LP L,LP R>L,R", kind::output },
        { kind::roomReverb, 2, kind::roomReverb, "L,R>L,R", kind::output },
        { kind::roomReverb, 0, kind::snare, "OUT>L", kind::roomReverb },
        { kind::phaser, 0, kind::oscillator, "OUT>L", kind::phaser },
        { kind::sidechainInput, 0, kind::sidechainInput, "L,R>L,R", kind::envelopeFollower },
        // Same title, own sockets and hint for the simple oscillator.
        { kind::oscillator, 0, kind::midi, "NOTE>PITCH", kind::oscillator },
        { kind::simpleOscillator, 0, kind::midi, "NOTE>PITCH", kind::simpleOscillator },
        { kind::pads8, 0, kind::pads8, "T1>TRIG", kind::kick },
    };
    for (const auto& c : cases)
    {
        const auto steps = makeModuleHelpSteps (c.kind);
        // Guards the index used on the next line. A list that is too short ends the whole test, so
        // later cases are not run.
        ASSERT_LT (c.step, steps.size()) << c.kind;
        const auto& connection = steps[c.step].connection;
        EXPECT_EQ (connection.sourceKind, c.source) << c.kind;
        EXPECT_EQ (connection.targetKind, c.target) << c.kind;
        EXPECT_EQ (portsOf (connection), juce::String (c.ports)) << c.kind;
    }

    // Both kinds start with the same connection seen from its two ends, so the hint has to be the
    // same text.
    EXPECT_EQ (juce::String (makeModuleHelpSteps (kind::sidechainInput)[0].hint),
               juce::String (makeModuleHelpSteps (kind::envelopeFollower)[0].hint));
    // Compares the characters and not the pointers, so two copies of one text would not pass as
    // different hints.
    EXPECT_STRNE (makeModuleHelpSteps (kind::oscillator)[0].hint,
                  makeModuleHelpSteps (kind::simpleOscillator)[0].hint);
}
