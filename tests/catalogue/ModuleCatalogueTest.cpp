/*
 * Checks that modules can be found by kind and by id, and that their sizes come out right. A
 * lookup by kind answers an unknown code with the first list entry, while a lookup by id answers
 * an unknown string with null. Kinds with a channel count are sent on to separate tables, so many
 * checks compare addresses to prove which object came back, and others compare contents. The size
 * tests pin body, panel and default heights as plain numbers.
 */
#include "catalogue/CountedDescriptors.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ModuleSizes.h"
#include "plugin/Edition.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace nodewharf;

TEST (ModuleCatalogue, KindsAndIdsAreDistinctAndTheFallbackComesFirst)
{
    const auto& list = getModuleCatalogue();
    ASSERT_FALSE (list.empty());
    EXPECT_EQ (list.front().id, "midi-transpose");

    std::set<Kind> kinds;
    std::set<juce::String> ids;
    for (auto& d : list)
    {
        EXPECT_TRUE (kinds.insert (d.kind).second) << d.id;
        EXPECT_TRUE (ids.insert (d.id).second) << d.id;
        // The external module has a descriptor but stays out of the list, so walking the list
        // never meets it.
        EXPECT_NE (d.kind, kind::externalModule);
        EXPECT_EQ (d.colour >> 24, 0xffu) << d.id;
    }
}

TEST (ModuleCatalogue, LookUpByKindNeverFails)
{
    const auto* fallback = &getModuleCatalogue().front();
    for (Kind unknown : { -1, 106, 1000, std::numeric_limits<Kind>::min(), std::numeric_limits<Kind>::max() })
        EXPECT_EQ (findModuleDescriptor (unknown), fallback) << unknown;

    const auto* external = findModuleDescriptor (kind::externalModule);
    EXPECT_EQ (external->kind, kind::externalModule);
    EXPECT_EQ (external->name, "External Module");
    EXPECT_TRUE (external->id.isEmpty());
    EXPECT_EQ (external->colour, 0xff8c9aa6u);
    EXPECT_TRUE (external->inputs.empty() && external->outputs.empty() && external->parameters.empty());

    // The count has no effect on gate buttons: even 0 or 20 yields a form equal to the four-button
    // one. Contents are compared, since the returned object need not be the table's own.
    for (int count : { 0, 1, 4, 8, 20 })
        EXPECT_EQ (*findModuleDescriptor (kind::gateButtons, count), *getGateButtonsDescriptor (4));

    for (auto& d : getModuleCatalogue())
    {
        // For these kinds the lookup answers from a count table, so the address would differ from
        // the list's base form.
        if (hasVariableInputCount (d.kind))
            continue;
        EXPECT_EQ (findModuleDescriptor (d.kind), &d) << d.id;
    }
}

TEST (ModuleCatalogue, CountedKindsDispatchToTheirTables)
{
    // Counts are clamped to the table's range: 0 and 1 give the two-channel entry, 9 gives the
    // eight-channel one.
    EXPECT_EQ (findModuleDescriptor (kind::mixer, 0), findModuleDescriptor (kind::mixer, 2));
    EXPECT_EQ (findModuleDescriptor (kind::mixer, 1), findModuleDescriptor (kind::mixer, 2));
    EXPECT_EQ (findModuleDescriptor (kind::mixer, 9), getMixerDescriptor (kind::mixer, 8));
    EXPECT_EQ (findModuleDescriptor (kind::stereoQuadMixer, 3),
               getMixerDescriptor (kind::stereoQuadMixer, 3));
    EXPECT_EQ (findModuleDescriptor (kind::cvMixer, 5, true), getCvMixerDescriptor (5, true));
    EXPECT_EQ (findModuleDescriptor (kind::cvMixer, 5, false), getCvMixerDescriptor (5, false));
    EXPECT_EQ (findModuleDescriptor (kind::passiveMixer, 12), getPassiveMixerDescriptor (12));
    EXPECT_EQ (findModuleDescriptor (kind::sequentialSwitch, 4 + 3), getSequentialSwitchDescriptor (7));
}

TEST (ModuleCatalogue, LookUpById)
{
    // The string eddy-filter is an alias for the entry whose id is wake-filter. Both spellings are
    // case-sensitive.
    const auto* wake = findModuleDescriptorById ("eddy-filter");
    ASSERT_NE (wake, nullptr);
    EXPECT_EQ (wake->kind, kind::wakeFilter);
    EXPECT_EQ (wake->id, "wake-filter");
    EXPECT_EQ (findModuleDescriptorById ("wake-filter"), wake);

    EXPECT_EQ (findModuleDescriptorById ("Wake-Filter"), nullptr);
    EXPECT_EQ (findModuleDescriptorById ("EDDY-FILTER"), nullptr);
    // The external module's id is empty, yet an empty string must not find it.
    EXPECT_EQ (findModuleDescriptorById (""), nullptr);
    EXPECT_EQ (findModuleDescriptorById ("External Module"), nullptr);

    const auto* mixer = findModuleDescriptorById ("mixer");
    ASSERT_NE (mixer, nullptr);
    EXPECT_NE (mixer, getMixerDescriptor (kind::mixer, 2)) << "the list's own base form, not a table entry";
    EXPECT_EQ (*mixer, *getMixerDescriptor (kind::mixer, 2));

    for (auto& d : getModuleCatalogue())
        EXPECT_EQ (findModuleDescriptorById (d.id), &d) << d.id;
}

TEST (ModuleCatalogue, LookUpsDoNotAllocate)
{
    // Warm-up calls, so that whatever a first lookup builds is not counted. Only count 4 is asked
    // for here, so one call per kind has to leave every count ready.
    findModuleDescriptorById ("midi");
    for (Kind k = -1; k <= kind::last + 1; ++k)
        findModuleDescriptor (k, 4, true);

    // Built before the counter starts, because making a juce::String from text takes heap memory.
    const juce::String id ("wake-filter");
    test::AllocationCounter allocations;
    for (Kind k = -1; k <= kind::last + 1; ++k)
        for (int count = 0; count <= 17; ++count)
            findModuleDescriptor (k, count, count % 2 == 0);
    findModuleDescriptorById (id);
    findModuleDescriptorById ("eddy-filter");
    findModuleDescriptorById ("no-such-module");
    EXPECT_EQ (allocations.count(), 0u);
}

TEST (ModuleCatalogue, InputValidity)
{
    const auto* wake = findModuleDescriptor (kind::wakeFilter);
    EXPECT_TRUE (wake->isValidInput (0, Signal::audio));
    EXPECT_TRUE (wake->isValidInput (5, Signal::gate));
    EXPECT_FALSE (wake->isValidInput (6, Signal::audio));
    EXPECT_FALSE (wake->isValidInput (0, 3));
    // The cast gives 4294967295, which would wrap to 0 in a check that added one to the index.
    EXPECT_FALSE (wake->isValidInput ((uint32_t) -1, Signal::audio));
}

TEST (ModuleCatalogue, SignalColours)
{
    EXPECT_EQ (signalColour (Signal::audio), 0xffefb082u);
    EXPECT_EQ (signalColour (Signal::control), 0xffbca5ebu);
    EXPECT_EQ (signalColour (Signal::gate), 0xff8dd5bdu);
    EXPECT_EQ (signalColour (-4), 0xff8dd5bdu);
}

TEST (ModuleSizes, BodyAndPanelSizes)
{
    struct Case
    {
        const char* what;
        Kind kind;
        PanelSize body, panel;
    };
    // Panel height is body height plus an allowance that depends on the kind: 312 + 20 = 332 for
    // the mixer, 744 - 2 = 742 for the visualizer. Unknown codes get a 272 by 304 body and an
    // allowance of 26.
    const Case cases[] = {
        { "visualizer has a negative allowance", kind::visualizer, { 640, 744 }, { 640, 742 } },
        { "mixer", kind::mixer, { 348, 312 }, { 348, 332 } },
        { "advanced mixer", kind::quadMixer, { 436, 440 }, { 436, 458 } },
        { "cv mixer", kind::cvMixer, { 436, 312 }, { 436, 332 } },
        { "stereo mixer", kind::stereoMixer, { 436, 312 }, { 436, 332 } },
        { "stereo advanced mixer", kind::stereoQuadMixer, { 524, 440 }, { 524, 458 } },
        { "parametric eq", kind::parametricEq, { 1104, 600 }, { 1104, 632 } },
        { "midi transpose", kind::midiTranspose, { 272, 304 }, { 272, 348 } },
        { "external module", kind::externalModule, { 272, 166 }, { 272, 192 } },
        { "unknown code", 500, { 272, 304 }, { 272, 330 } },
        { "negative code", -3, { 272, 304 }, { 272, 330 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (getModuleBodySize (c.kind), c.body);
        EXPECT_EQ (getModulePanelSize (c.kind), c.panel);
        // The default height adds 26 whatever the kind's own allowance is, so midi transpose gives
        // 330 here, not 348.
        EXPECT_EQ (getDefaultPanelHeight (c.kind), c.body.height + 26);
    }

    // Scaling stays in floating point: 800 becomes 864 and 632 becomes 682.56, not a whole number.
    const auto scaled = scaledModuleSize (kind::hp3581a);
    EXPECT_FLOAT_EQ (scaled.width, 800.0f * 1.08f);
    EXPECT_FLOAT_EQ (scaled.height, 632.0f * 1.08f);
}

TEST (ModuleSizes, AudioOutputIsWiderInTheEffectEdition)
{
    const PanelSize expected { isEffectEdition ? 384 : 272, 304 };
    EXPECT_EQ (getModuleBodySize (kind::output), expected);
    // The allowance is 35, giving 339 in both editions; the edition changes only the width.
    EXPECT_EQ (getModulePanelSize (kind::output).height, 304 + 35);
}
