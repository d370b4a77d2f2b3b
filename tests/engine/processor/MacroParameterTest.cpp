/*
 * Exercises the host parameter of a macro on its own, without a processor. Where a target is
 * needed, a small patch lets macro 0 drive an oscillator parameter, refreshFromPatch carries that
 * into the parameter, and the test compares the name, text, steps, value and default that a host
 * would see. Host writes go the other way: setValue leaves a pending value, which takePendingValue
 * hands out once and which a refresh must not replace before that. After a test changes the patch,
 * it refreshes again before it reads the parameter.
 */
#include "engine/processor/MacroParameter.h"

#include "catalogue/Kind.h"
#include "catalogue/entries/SourceIndexes.h"
#include "engine/support/TestPatches.h"

#include <gtest/gtest.h>

namespace nodewharf::test
{
namespace
{
using oscillatorModule::tune;
using oscillatorModule::wave;

// Keeps the values rather than a bare number, so a test can check both how many notifications came
// and what they carried.
struct ListenerCount : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float value) override { values.push_back (value); }
    void parameterGestureChanged (int, bool) override {}
    std::vector<float> values;
};

/** A patch with one oscillator and macro 0 driving its parameter `parameter` over `start`..`end`. */
struct MacroPatch
{
    // The default range 0 to 1 lets the macro parameter take on the target's name and unit; a
    // narrower one leaves it as "Macro 1" in percent. The macro's value of 0.25 differs from
    // tune's default position of 0.5, so a test can tell value and default apart.
    explicit MacroPatch (int parameter = tune, float start = 0.0f, float end = 1.0f, juce::String label = {})
    {
        oscillator = test.add (kind::oscillator);
        test.module (oscillator).customLabel = label;
        MacroTarget target;
        target.moduleId = oscillator;
        target.parameterIndex = parameter;
        target.start = start;
        target.end = end;
        test.patch.macros[0].targets = { target };
        test.patch.macros[0].value = 0.25f;
    }

    Patch& patch() { return test.patch; }
    // Refers to an element of the target list, so the reference can dangle once the list grows or
    // is cleared.
    MacroTarget& target() { return test.patch.macros[0].targets[0]; }
    // Needs the oscillator to be still in the patch, since the result of the lookup is
    // dereferenced directly.
    const ParameterSpec& spec (int parameter) const
    {
        return getModuleDescriptor (*findModuleById (test.patch, oscillator))->parameters[(size_t) parameter];
    }

    TestPatch test;
    int32_t oscillator = 0;
};
} // namespace

TEST (MacroParameter, StoresHostValuesAsPendingAndIgnoresNonFiniteOnes)
{
    int hostChanges = 0;
    MacroParameter parameter (0, [&] { ++hostChanges; });
    parameter.setValue (1.7f);
    EXPECT_EQ (parameter.getValue(), 1.0f);
    EXPECT_EQ (hostChanges, 1);

    // The value already stands at 1, so a clamped infinity would look the same in getValue; the
    // unchanged callback count is what shows that the write was dropped.
    parameter.setValue (std::numeric_limits<float>::quiet_NaN());
    parameter.setValue (std::numeric_limits<float>::infinity());
    EXPECT_EQ (parameter.getValue(), 1.0f);
    EXPECT_EQ (hostChanges, 1);

    // Taking the value ends only its pending state: the parameter goes on reading 1.
    EXPECT_EQ (parameter.takePendingValue(), 1.0f);
    EXPECT_EQ (parameter.takePendingValue(), std::nullopt) << "taken once";
    EXPECT_EQ (parameter.getValue(), 1.0f);
}

TEST (MacroParameter, WithoutATargetShowsPercent)
{
    // Slots count from 0 but names from 1, so slot 4 is "Macro5" as an ID, without a space, and
    // "Macro 5" as a name.
    MacroParameter parameter (4, {});
    EXPECT_EQ (parameter.getParameterID(), "Macro5");
    EXPECT_EQ (parameter.getName (100), "Macro 5");
    EXPECT_EQ (parameter.getName (3), "Mac");
    EXPECT_EQ (parameter.getText (0.375f, 100), "37.5%");
    EXPECT_EQ (parameter.getLabel(), "");
    EXPECT_EQ (parameter.getNumSteps(), 0x7FFFFFFF);
    EXPECT_FALSE (parameter.isDiscrete());
    EXPECT_EQ (parameter.getDefaultValue(), 0.0f);

    struct Case
    {
        const char* text;
        float expected;
    };
    // Text is read as a percentage and limited to 0..1: "250" would be 2.5 and ends at 1, "-3"
    // would be -0.03 and ends at 0. Text without a number gives 0 here, whereas a value-list
    // target keeps its current value.
    const Case texts[] = { { "50", 0.5f }, { "-3", 0.0f }, { "250", 1.0f }, { "abc", 0.0f } };
    for (const auto& c : texts)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (parameter.getValueForText (c.text), c.expected);
    }
}

TEST (MacroParameter, ExposesASingleFullRangeTargetWithItsModulesLabel)
{
    MacroPatch macro (tune, 0.0f, 1.0f, "Lead");
    MacroParameter parameter (0, {});
    EXPECT_TRUE (parameter.refreshFromPatch (macro.patch()));
    EXPECT_EQ (parameter.getName (100), "Tune - Lead");
    EXPECT_EQ (parameter.getLabel(), "st");
    EXPECT_EQ (parameter.getValue(), 0.25f);
    // Position 0.5 is tune's 0 st and 0.75 is 12 st; reading the text "12" has to lead back to
    // 0.75.
    EXPECT_EQ (parameter.getText (0.75f, 100), macro.spec (tune).valueToText (12.0f));
    EXPECT_NEAR (parameter.getValueForText ("12"), 0.75f, 1e-6f);
    EXPECT_EQ (parameter.getDefaultValue(), 0.5f);

    // An inverted target maps position p to end - p * (end - start). With the ends swapped as
    // well, that is 0 + p, the same mapping as before, so the host has no change to hear of.
    macro.target().inverted = true;
    std::swap (macro.target().start, macro.target().end);
    EXPECT_FALSE (parameter.refreshFromPatch (macro.patch())) << "an inverted full range is still full range";

    macro.patch().macros[0].name = "Pitch";
    EXPECT_TRUE (parameter.refreshFromPatch (macro.patch()));
    EXPECT_EQ (parameter.getName (100), "Pitch") << "the macro's own name wins";
}

TEST (MacroParameter, AChoiceTargetIsDiscrete)
{
    MacroPatch macro (wave);
    MacroParameter parameter (0, {});
    parameter.refreshFromPatch (macro.patch());
    EXPECT_EQ (parameter.getName (100), "Wave");
    // The steps are the wave's choices, and position 1 selects the last of them. The module has no
    // custom label here, so the name is "Wave" without a suffix.
    EXPECT_EQ (parameter.getNumSteps(), 4);
    EXPECT_TRUE (parameter.isDiscrete());
    EXPECT_FALSE (parameter.isBoolean());
    EXPECT_EQ (parameter.getText (1.0f, 100), "Square");
}

TEST (MacroParameter, DoesNotExposeTargetsItCannotShowAsOneParameter)
{
    MacroPatch partial (tune, 0.2f, 0.8f);
    MacroPatch twoTargets;
    // A copy, because push_back may move the elements that target() refers to.
    auto second = twoTargets.target();
    second.parameterIndex = wave;
    twoTargets.patch().macros[0].targets.push_back (second);
    MacroPatch missingModule;
    missingModule.target().moduleId = 99;

    // A partial range, a second target and a module id not in the patch each lead back to the look
    // of a macro without targets.
    for (auto* macro : { &partial, &twoTargets, &missingModule })
    {
        MacroParameter parameter (0, {});
        parameter.refreshFromPatch (macro->patch());
        EXPECT_EQ (parameter.getName (100), "Macro 1");
        EXPECT_EQ (parameter.getLabel(), "");
        EXPECT_EQ (parameter.getText (0.5f, 100), "50%");
        EXPECT_EQ (parameter.getNumSteps(), 0x7FFFFFFF);
    }
}

// A host resets a macro to its default: the position at which its one target gives the parameter's default
// (the tune's 0 st, at 0.5 of its range), so that the reset leaves that parameter as a new patch has it.
TEST (MacroParameter, TheDefaultIsWhereTheTargetGivesItsParametersDefault)
{
    // The expected position is (0.5 - start) / (end - start), limited to 0..1. For 0.4 to 1 that
    // is 0.1 / 0.6 = 1/6, and inverted 1 - 1/6 = 5/6. For 0.6 to 1 it is -0.25, so 0; for 0 to
    // 0.25 it is 2, so 1. Equal ends leave nothing to divide by and give 0.
    const struct
    {
        const char* what;
        float start, end;
        bool inverted;
        float expected;
    } cases[] = {
        { "the full range", 0.0f, 1.0f, false, 0.5f },
        { "part of the range", 0.4f, 1.0f, false, 1.0f / 6.0f },
        { "part of the range, inverted", 0.4f, 1.0f, true, 5.0f / 6.0f },
        { "a range above the default", 0.6f, 1.0f, false, 0.0f },
        { "a range below the default", 0.0f, 0.25f, false, 1.0f },
        { "no range", 0.5f, 0.5f, false, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MacroPatch macro (tune, c.start, c.end);
        macro.target().inverted = c.inverted;
        MacroParameter parameter (0, {});
        parameter.refreshFromPatch (macro.patch());
        EXPECT_NEAR (parameter.getDefaultValue(), c.expected, 1.0e-6f);
    }

    // With one valid target this range gives 1/6, so a default of 0 below can only come from the
    // second target or the missing module.
    MacroPatch twoTargets (tune, 0.4f, 1.0f);
    twoTargets.patch().macros[0].targets.push_back (twoTargets.target());
    MacroPatch missingModule (tune, 0.4f, 1.0f);
    missingModule.target().moduleId = 99;
    for (auto* macro : { &twoTargets, &missingModule })
    {
        MacroParameter parameter (0, {});
        parameter.refreshFromPatch (macro->patch());
        EXPECT_EQ (parameter.getDefaultValue(), 0.0f);
    }
}

TEST (MacroParameter, ANewDefaultIsAChangeTheHostIsToldOf)
{
    MacroPatch macro (tune, 0.4f, 1.0f);
    MacroParameter parameter (0, {});
    parameter.refreshFromPatch (macro.patch());
    // The default moves from 1/6 to 0.3 / 0.8 = 0.375. The range is partial before and after, so
    // name, unit and steps stay as they were, and the default alone must make the refresh report a
    // change.
    macro.target().start = 0.2f;
    EXPECT_TRUE (parameter.refreshFromPatch (macro.patch())) << "only the default moved";
    EXPECT_NEAR (parameter.getDefaultValue(), 0.375f, 1.0e-6f);
    EXPECT_FALSE (parameter.refreshFromPatch (macro.patch()));
}

TEST (MacroParameter, AValueListTargetShowsItsListedValues)
{
    MacroPatch macro;
    auto& list = macro.target().values;
    list.mode = MacroValueList::listInUse;
    // The three selected entries share the range: 0.1 falls on -12, 0.5 on 0 and 1 on 12. The
    // entry 7 is listed but not selected, so text cannot reach it either. The parameter still
    // counts as continuous, although it shows only these values.
    list.entries = { { -12.0f, true }, { 0.0f, true }, { 7.0f, false }, { 12.0f, true } };
    MacroParameter parameter (0, {});
    parameter.refreshFromPatch (macro.patch());

    const auto& spec = macro.spec (tune);
    EXPECT_EQ (parameter.getText (0.1f, 100), spec.valueToText (-12.0f));
    EXPECT_EQ (parameter.getText (0.5f, 100), spec.valueToText (0.0f));
    EXPECT_EQ (parameter.getText (1.0f, 100), spec.valueToText (12.0f));
    EXPECT_EQ (parameter.getNumSteps(), 0x7FFFFFFF);
    EXPECT_FALSE (parameter.isDiscrete());

    // The position itself is left open; what matters is that it leads back to the entry the text
    // named.
    const auto position = parameter.getValueForText ("12");
    EXPECT_EQ (parameter.getText (position, 100), spec.valueToText (12.0f));
    EXPECT_EQ (parameter.getValueForText ("7"), parameter.getValue()) << "not selected: the current value";
    EXPECT_EQ (parameter.getValueForText ("nonsense"), parameter.getValue());
    EXPECT_EQ (parameter.getDefaultValue(), *macro.target().findListPosition (0.0f));
}

TEST (MacroParameter, RefreshTellsTheHostOnlyOfRealChangesAndKeepsPendingValues)
{
    MacroPatch macro;
    MacroParameter parameter (0, {});
    ListenerCount listener;
    parameter.addListener (&listener);

    EXPECT_TRUE (parameter.refreshFromPatch (macro.patch()));
    ASSERT_EQ (listener.values, std::vector<float> { 0.25f });
    EXPECT_FALSE (parameter.refreshFromPatch (macro.patch()));
    EXPECT_EQ (listener.values.size(), 1u) << "nothing changed, nothing sent";

    // The host's 0.9 has not been taken yet, so the patch's 0.6 must not overwrite it. Once it is
    // taken, nothing here writes it into the patch, and the next refresh therefore brings 0.6.
    parameter.setValue (0.9f);
    macro.patch().macros[0].value = 0.6f;
    parameter.refreshFromPatch (macro.patch());
    EXPECT_EQ (parameter.getValue(), 0.9f) << "a host value still pending stays";
    EXPECT_EQ (parameter.takePendingValue(), 0.9f);

    parameter.refreshFromPatch (macro.patch());
    EXPECT_EQ (parameter.getValue(), 0.6f);

    // The macro still stores 0.6 in the patch; the parameter reads 0 because no target is left.
    macro.patch().macros[0].targets.clear();
    EXPECT_TRUE (parameter.refreshFromPatch (macro.patch()));
    EXPECT_EQ (parameter.getValue(), 0.0f) << "a macro without targets reads 0";
    parameter.removeListener (&listener);
}
} // namespace nodewharf::test
