/*
 * Builds the default instrument and effect patches, new module records and small cable lists, and
 * compares them with expected values written out by hand. Modules, cables and macros are read by
 * index, so their order counts as well as their content. Sockets are also resolved to port names
 * through the catalogue, which ties the bare indexes to what they mean. Both default patches must
 * also pass validatePatch, which answers an empty string when it accepts a patch.
 */
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/CablePlans.h"
#include "document/DefaultPatches.h"
#include "document/PatchValidation.h"

#include "catalogue/ModuleCatalogue.h"
#include "document/RecordHelpers.h"

#include <gtest/gtest.h>

using namespace nodewharf;

namespace
{
juce::String portName (const Patch& patch, const SocketRef& socket)
{
    const auto* module = findModuleById (patch, socket.moduleId);
    const auto* port = module != nullptr ? module->getPortSpec (socket) : nullptr;
    return port != nullptr ? port->name : "<none>";
}
} // namespace

TEST (DefaultPatches, InstrumentPatchIsASimpleVoice)
{
    const auto patch = makeDefaultInstrumentPatch();

    struct Row
    {
        int32_t id;
        Kind kind;
        float x, y;
    };
    const Row modules[] = {
        { 1, kind::midi, 0, 0 },     { 2, kind::oscillator, 416, 0 }, { 3, kind::filter, 832, 0 },
        { 4, kind::vca, 1248, 0 },   { 5, kind::lfo, 0, 560 },        { 6, kind::adsr, 432, 560 },
        { 7, kind::echo, 960, 560 }, { 8, kind::output, 1456, 560 },
    };
    // The sizes must match before the loop, which indexes both lists; ASSERT leaves the test here
    // rather than reading past the shorter one.
    ASSERT_EQ (patch.modules.size(), std::size (modules));
    for (size_t i = 0; i < std::size (modules); ++i)
    {
        SCOPED_TRACE (i);
        const auto& module = patch.modules[i];
        EXPECT_EQ (module.id, modules[i].id);
        EXPECT_EQ (module.kind, modules[i].kind);
        EXPECT_EQ (module.x, modules[i].x);
        EXPECT_EQ (module.y, modules[i].y);
        // Compares as many values as the kind's descriptor has parameters; any further slots are
        // not looked at.
        const auto& parameters = findModuleDescriptor (module.kind)->parameters;
        for (size_t p = 0; p < parameters.size(); ++p)
            EXPECT_EQ (module.values[p], parameters[p].defaultValue);
    }

    struct Wire
    {
        int32_t from, output;
        const char* outName;
        int32_t to, input;
        const char* inName;
    };
    const Wire cables[] = {
        { 1, 0, "NOTE", 2, 0, "PITCH" }, { 1, 1, "GATE", 6, 0, "GATE" }, { 2, 0, "OUT", 3, 0, "L" },
        { 3, 0, "L", 4, 0, "L" },        { 6, 0, "ENV", 4, 1, "CV" },    { 5, 0, "MIX", 3, 1, "FREQ" },
        { 4, 0, "L", 7, 0, "L" },        { 7, 0, "L", 8, 0, "L" },       { 7, 0, "L", 8, 1, "R" },
    };
    ASSERT_EQ (patch.cables.size(), std::size (cables));
    for (size_t i = 0; i < std::size (cables); ++i)
    {
        SCOPED_TRACE (i);
        const auto& cable = patch.cables[i];
        const auto& w = cables[i];
        // The flag in a socket is true for an output and false for an input, so output 0 and input
        // 0 of one module stay distinct; the last false means the cable is not a feedback cable.
        EXPECT_EQ (cable, (CableRecord { { w.from, w.output, true }, { w.to, w.input, false }, false }));
        EXPECT_EQ (portName (patch, cable.from), w.outName);
        EXPECT_EQ (portName (patch, cable.to), w.inName);
    }

    // Macro values run from 0 to 1, so the expected cutoff goes through the parameter's own
    // conversion and follows its range.
    const auto& cutoff = findModuleDescriptor (kind::filter)->parameters[multimodeFilterModule::cutoff];
    struct Slot
    {
        int32_t module, parameter;
        float value;
    };
    const Slot macros[] = { { 3, 0, cutoff.convertTo0to1 (2400.0f) }, { 3, 1, 0.28f }, { 7, 2, 0.25f } };
    for (size_t slot = 0; slot < std::size (macros); ++slot)
    {
        SCOPED_TRACE (slot);
        const auto& macro = patch.macros[slot];
        ASSERT_EQ (macro.targets.size(), 1u);
        EXPECT_EQ (macro.targets[0].moduleId, macros[slot].module);
        EXPECT_EQ (macro.targets[0].parameterIndex, macros[slot].parameter);
        EXPECT_TRUE (macro.targets[0].isFullRange());
        EXPECT_EQ (macro.value, macros[slot].value);
        EXPECT_TRUE (macro.name.isEmpty());
    }
    // Slots 0 to 2 are taken, so slot 3 is the first without targets and is the one
    // initialEmptyMacro must name; the effect patch, with no targets at all, has 0 there.
    EXPECT_TRUE (patch.macros[3].targets.empty());
    EXPECT_EQ (patch.initialEmptyMacro, 3);
    EXPECT_EQ (patch.bpm, 120.0f);
    EXPECT_EQ (patch.voices, 1);
    EXPECT_FALSE (patch.tuning.enabled);

    // Both results start as the opposite of what is expected, so the checks below fail if
    // validatePatch leaves them unwritten.
    bool needsDelay = true;
    DelayedCables delayed;
    delayed.set();
    EXPECT_EQ (validatePatch (patch, &needsDelay, &delayed), "");
    EXPECT_FALSE (needsDelay);
    EXPECT_TRUE (delayed.none());
}

TEST (DefaultPatches, EffectPatchPassesItsInputThrough)
{
    const auto patch = makeDefaultEffectPatch();
    ASSERT_EQ (patch.modules.size(), 2u);
    EXPECT_EQ (patch.modules[0].kind, kind::audioInput)
        << "the conversion to a sidechain input is the loader's";
    EXPECT_EQ (patch.modules[0].id, 1);
    EXPECT_EQ (patch.modules[1].kind, kind::output);
    EXPECT_EQ (patch.modules[1].id, 2);
    EXPECT_EQ (patch.modules[1].x, 416.0f);
    EXPECT_EQ (patch.modules[1].values[outputModule::level], 0.0f) << "output level 0 dB";

    ASSERT_EQ (patch.cables.size(), 2u);
    EXPECT_EQ (portName (patch, patch.cables[0].from), "L");
    EXPECT_EQ (portName (patch, patch.cables[0].to), "L");
    EXPECT_EQ (portName (patch, patch.cables[1].from), "R");
    EXPECT_EQ (portName (patch, patch.cables[1].to), "R");
    for (auto& macro : patch.macros)
        EXPECT_TRUE (macro.targets.empty());
    EXPECT_EQ (patch.initialEmptyMacro, 0);
    EXPECT_EQ (validatePatch (patch), "");
}

TEST (DefaultPatches, NewModuleRecords)
{
    EXPECT_EQ (makeModuleRecord (kind::wavetableFilter, 1, {}).builtinWavetable, 6);
    EXPECT_EQ (makeModuleRecord (kind::wavetableOscillator, 1, {}).builtinWavetable, 0);

    const auto mixer = makeModuleRecord (kind::mixer, 9, { 32.0f, -48.0f });
    EXPECT_EQ (mixer.id, 9);
    EXPECT_EQ (mixer.x, 32.0f);
    EXPECT_EQ (mixer.y, -48.0f);
    EXPECT_EQ (mixer.extraInputs, 0);

    // Every kind's new record is a valid one-module patch: its defaults lie within its ranges.
    for (Kind k = 0; k <= kind::last; ++k)
    {
        if (k == kind::externalModule)
            continue;
        SCOPED_TRACE (k);
        Patch patch;
        patch.modules.push_back (makeModuleRecord (k, 1, {}));
        EXPECT_EQ (validatePatch (patch), "");
    }
}

TEST (CablePlans, InsertAndAppend)
{
    const CableRecord through { { 1, 0, true }, { 2, 0, false }, true };
    const CableRecord other { { 1, 1, true }, { 2, 1, false }, false };

    Patch patch;
    patch.cables = { through, other, through };
    // Splices module 5 into the cable, entering at input 0 and leaving at output 1: 1:0 -> 2:0
    // becomes 1:0 -> 5:0 and 5:1 -> 2:0. The two equal cables yield one such pair, placed after
    // the cable that stays.
    applyCablePlan (patch, 5, { { through, 0, 1, true } });
    const std::vector<CableRecord> inserted {
        other,
        { { 1, 0, true }, { 5, 0, false }, false },
        { { 5, 1, true }, { 2, 0, false }, true },
    };
    EXPECT_EQ (patch.cables, inserted) << "both copies replaced; the feedback flag stays on the far side";

    patch.cables = { through };
    // One kept cable plus the two new halves makes three.
    applyCablePlan (patch, 5, { { through, 0, 0, false } });
    EXPECT_EQ (patch.cables.size(), 3u) << "the original stays without replaceOriginal";

    patch.cables = { other };
    // With -1 as the input nothing is spliced: even with replaceOriginal set, the list ends up
    // holding the cable twice, and module 5 appears in neither.
    applyCablePlan (patch, 5, { { other, -1, 0, true } });
    EXPECT_EQ (patch.cables, (std::vector<CableRecord> { other, other })) << "left for validation to refuse";
}
