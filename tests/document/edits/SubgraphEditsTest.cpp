/*
 * Checks copying, inserting, duplicating and removing parts of a patch. A subgraph is itself a
 * Patch: extractSubgraph cuts one out, and insertSubgraph adds it to the live document under new
 * ids, renumbering cables, groups and macro targets to match. Duplicating does both within one
 * patch, while removing has to clean up whatever referred to the modules and may bridge the gap
 * with cables. Most tests start from the same chain of three filters, and a refused insertion has
 * to leave the document as it was.
 */
#include "document/edits/EditTestHelpers.h"

#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/PatchValidation.h"
#include "plugin/Edition.h"

using namespace nodewharf;

namespace
{
using Point = juce::Point<float>;
using multimodeFilterModule::resonance;

// Filters 1 and 2 in group 1, filter 3 alone, cabled 1 -> 2 -> 3.
Patch threeFilters()
{
    Patch patch;
    // The filters stand at x 0, 500 and 1000. The group's frame ends at 916, so filter 3 lies
    // outside it as well as not being a member.
    for (int32_t id = 1; id <= 3; ++id)
        addModule (patch, kind::filter, id).x = (float) (id - 1) * 500.0f;
    connect (patch, 1, multimodeFilterModule::leftOut, 2, multimodeFilterModule::left);
    connect (patch, 2, multimodeFilterModule::leftOut, 3, multimodeFilterModule::left);
    addGroup (patch, 1, { 1, 2 }, { -24, -24, 940, 600 });
    return patch;
}

// Ids in list order, so comparing the result also checks the order of the modules.
std::vector<int32_t> idsOf (const std::vector<ModuleRecord>& modules)
{
    std::vector<int32_t> ids;
    for (auto& module : modules)
        ids.push_back (module.id);
    return ids;
}
} // namespace

TEST (Subgraphs, ExtractTheModulesWithTheirCablesAndWholeGroups)
{
    struct ExtractCase
    {
        const char* what;
        std::vector<int32_t> ids;
        std::vector<int32_t> modules;
        size_t cables, groups;
    };
    // Modules come out in the order of the patch, not of the request: {3, 1, 2} gives 1, 2, 3. A
    // cable needs both of its ends selected, so {2, 3} keeps one of the two cables, and {1, 3}
    // keeps none because both run through filter 2.
    const ExtractCase cases[] = {
        { "the whole group and one module outside it", { 3, 1, 2 }, { 1, 2, 3 }, 2, 1 },
        { "a partly selected group is left out, its selected members are not", { 2, 3 }, { 2, 3 }, 1, 0 },
        { "cables to unselected modules stay behind", { 1, 3 }, { 1, 3 }, 0, 0 },
        { "unknown ids are ignored", { 3, 99 }, { 3 }, 0, 0 },
    };

    const auto patch = threeFilters();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto subgraph = patch.extractSubgraph (c.ids, false);
        EXPECT_EQ (idsOf (subgraph.modules), c.modules);
        EXPECT_EQ (subgraph.cables.size(), c.cables);
        EXPECT_EQ (subgraph.groups.size(), c.groups);
    }
}

TEST (Subgraphs, ExtractOnlyMacrosWhoseTargetsAreAllSelected)
{
    auto patch = threeFilters();
    patch.macros[5].targets = { macroTarget (1, resonance), macroTarget (2, resonance) };
    patch.macros[5].value = 0.4f;
    patch.macros[5].name = "Both";
    patch.macroMidiCC[5] = 20;
    // Filter 3 is outside the selection used below, so this macro must be dropped whole rather
    // than reduced to its target on filter 1.
    patch.macros[6].targets = { macroTarget (1, 0), macroTarget (3, 0) };
    patch.macros[7].name = "No targets";

    const auto subgraph = patch.extractSubgraph ({ 1, 2 }, true);
    // An extracted macro keeps its slot number in the subgraph; a free slot is looked for only on
    // insertion.
    EXPECT_EQ (subgraph.macros[5].targets, patch.macros[5].targets);
    EXPECT_EQ (subgraph.macros[5].value, 0.4f);
    EXPECT_EQ (subgraph.macros[5].name, "Both");
    EXPECT_EQ (subgraph.macroMidiCC[5], -1) << "only targets, value and name travel";
    EXPECT_TRUE (subgraph.macros[6].targets.empty()) << "one target outside the selection";
    EXPECT_TRUE (subgraph.macros[7].name.isEmpty()) << "a macro without targets is never extracted";

    // Without the flag no macro comes along, even one whose targets are both selected.
    EXPECT_TRUE (patch.extractSubgraph ({ 1, 2 }, false).macros[5].targets.empty());
}

TEST_F (LayoutEditTest, InsertingASubgraphTakesTheLowestFreeIds)
{
    Patch live;
    for (int32_t id : { 1, 2, 4 })
        addModule (live, kind::vca, id);
    addGroup (live, 1, { 4 }, { -24, -24, 400, 500 });

    auto subgraph = threeFilters();
    // Marks the first filter with a token and a snapshot key, so the checks below can tell a fresh
    // identity from a copied one.
    subgraph.modules[0].instanceToken = 77;
    subgraph.modules[0].snapshotKey[3] = 9;

    SubgraphInsertResult result;
    const auto after =
        editWithOneUndoStep (live,
                             [&] {
                                 result = document.insertSubgraph (subgraph, { 10, -20 }, false);
                             });

    EXPECT_TRUE (result.error.isEmpty());
    // With 1, 2 and 4 in use, filters 1, 2 and 3 become 3, 5 and 6. The list of ids follows the
    // order of the subgraph's modules.
    EXPECT_EQ (result.moduleIds, (std::vector<int32_t> { 3, 5, 6 }));
    EXPECT_TRUE (result.macroSlots.empty());
    // New modules are appended, so the ids in the patch are not sorted.
    EXPECT_EQ (idsOf (after.modules), (std::vector<int32_t> { 1, 2, 4, 3, 5, 6 }));
    // Filter 2 was at 500, so the offset puts it at 510, which is off the 16-unit grid. Snapping
    // modules one by one could change the distances within the pasted part.
    EXPECT_EQ (positionOf (after, 5), Point (510, -20)) << "moved by the offset, without snapping";
    EXPECT_EQ (findModuleById (after, 3)->snapshotKey, SnapshotKey {}) << "a fresh snapshot identity";
    EXPECT_NE (findModuleById (after, 3)->instanceToken, 77u) << "a fresh instance";

    // The chain 1, 2, 3 has to follow the new numbers. Unchanged ids would connect the live VCAs
    // instead.
    EXPECT_EQ (std::vector<CableRecord> (after.cables.begin(), after.cables.end()),
               (std::vector<CableRecord> { cable (3, 0, 5, 0), cable (5, 0, 6, 0) }));
    ASSERT_EQ (after.groups.size(), 2u);
    // Group id 1 is taken in the live patch, so the pasted group gets 2. Its members are
    // renumbered like the modules, and its frame moves by the same offset.
    EXPECT_EQ (after.groups[1].id, 2);
    EXPECT_EQ (after.groups[1].members, (std::vector<int32_t> { 3, 5 }));
    EXPECT_EQ (frameOf (after.groups[1]), juce::Rectangle<float> (-14, -44, 940, 600));
}

TEST_F (LayoutEditTest, InsertedMacrosTakeTheLowestFreeSlots)
{
    Patch live;
    addModule (live, kind::vca, 1);
    // A name alone makes slot 0 count as taken, although it has no targets; the placement on the
    // performance view does the same for slot 1.
    live.macros[0].name = "Taken";
    live.macroPerformancePositions[1].placed = true;
    // The initial empty macro does not reserve its slot: slot 2 is still free for an insertion,
    // which then resets this to -1.
    live.initialEmptyMacro = 2;

    auto subgraph = threeFilters();
    subgraph.macros[10].targets = { macroTarget (1, resonance), macroTarget (2, resonance) };
    subgraph.macros[10].value = 0.25f;
    subgraph.macros[10].name = "Res";
    subgraph.macros[20].targets = { macroTarget (3, 0) };

    SubgraphInsertResult result;
    const auto after =
        editWithOneUndoStep (live, [&] { result = document.insertSubgraph (subgraph, {}, true); });

    // The macros come from slots 10 and 20 and are packed into the first free ones in the same
    // order.
    EXPECT_EQ (result.macroSlots, (std::vector<int32_t> { 2, 3 }));
    // The live VCA holds id 1, so the filters become 2, 3 and 4 and the targets must name those.
    EXPECT_EQ (after.macros[2].targets,
               (std::vector<MacroTarget> { macroTarget (2, resonance), macroTarget (3, resonance) }));
    EXPECT_EQ (after.macros[2].value, 0.25f);
    EXPECT_EQ (after.macros[2].name, "Res");
    EXPECT_EQ (after.macros[3].targets, (std::vector<MacroTarget> { macroTarget (4, 0) }));
    EXPECT_EQ (after.initialEmptyMacro, -1) << "the initial empty slot was taken";

    SubgraphInsertResult withoutMacros;
    const auto plain =
        editWithOneUndoStep (live, [&] { withoutMacros = document.insertSubgraph (subgraph, {}, false); });
    EXPECT_TRUE (plain.macros[2].targets.empty());
    EXPECT_EQ (plain.initialEmptyMacro, 2);
}

TEST_F (LayoutEditTest, InsertionRefusalsNameTheirReasonAndChangeNothing)
{
    Patch oneModule;
    addModule (oneModule, kind::vca, 1);

    Patch manyModules;
    for (int32_t id = 1; id <= 128; ++id)
        addModule (manyModules, kind::vca, id);

    Patch manyCables;
    addModule (manyCables, kind::vca, 1);
    addModule (manyCables, kind::vca, 2);
    // Copies of one cable are enough to bring the count to 255. The two cables of the filter chain
    // then make 257, one past the limit.
    manyCables.cables.assign (255, cable (1, vcaModule::leftOut, 2, vcaModule::left));

    Patch dangling;
    addModule (dangling, kind::vca, 1);
    // Module 9 does not exist, so this subgraph is invalid before it meets the live patch.
    connect (dangling, 1, vcaModule::leftOut, 9, 0);

    Patch everySlotTaken = oneModule;
    for (auto& macro : everySlotTaken.macros)
        macro.name = "Taken";

    auto withMacro = threeFilters();
    withMacro.macros[0].targets = { macroTarget (1, multimodeFilterModule::cutoff) };

    struct RefusalCase
    {
        const char* what;
        Patch live, subgraph;
        Point offset;
        bool withMacros;
        juce::String error;
        bool tooFewMacroSlots;
    };
    // The error texts are compared word for word, so rewording a message means changing it here
    // too. For the invalid result both patches are fine on their own: only the offset of 200000
    // carries the filters past the 100000 limit, so the combined patch has to be checked as well.
    const RefusalCase cases[] = {
        { "an empty selection", oneModule, Patch(), {}, false, "This selection contains no modules.", false },
        { "129 modules",
          oneModule,
          manyModules,
          {},
          false,
          "This patch would contain 129 modules. The limit is 128.",
          false },
        { "255 cables and 2 more",
          manyCables,
          threeFilters(),
          {},
          false,
          "This patch would contain 257 cables. The limit is 256.",
          false },
        { "an invalid subgraph", oneModule, dangling, {}, false, "Connect an output to an input.", false },
        { "an invalid result",
          oneModule,
          threeFilters(),
          { 200000, 0 },
          false,
          "Invalid module position.",
          false },
        { "no free macro slot",
          everySlotTaken,
          withMacro,
          {},
          true,
          "This patch has too few free macro slots.",
          true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (c.live);
        SubgraphInsertResult result;
        expectNoEdit ([&] { result = document.insertSubgraph (c.subgraph, c.offset, c.withMacros); });
        EXPECT_EQ (result.error, c.error);
        // The flag sets the lack of macro slots apart from the other refusals, because this one
        // can be overcome by inserting without macros.
        EXPECT_EQ (result.tooFewMacroSlots, c.tooFewMacroSlots);
        EXPECT_TRUE (result.moduleIds.empty());
        EXPECT_TRUE (result.macroSlots.empty());
    }

    // Offered again without macros, the same insertion goes through.
    load (everySlotTaken);
    // The patch is the one that was just refused. Three ids come back because the macro is left
    // out and its modules are not.
    EXPECT_EQ (document.insertSubgraphModules (withMacro, {}).size(), 3u);

    // The module limit counts what is there: 128 modules fit into an empty patch.
    load ({});
    // The insertion of 128 modules failed above because one module was already there: 1 + 128 is
    // 129, while 0 + 128 just fits.
    EXPECT_EQ (document.insertSubgraphModules (manyModules, {}).size(), 128u);
}

TEST_F (LayoutEditTest, DuplicatesAreNewInstancesBesideTheOriginals)
{
    auto patch = threeFilters();
    // The target is among the duplicated modules, so the macro could have been copied; its absence
    // later shows that duplicating leaves macros behind.
    patch.macros[0].targets = { macroTarget (1, multimodeFilterModule::cutoff) };
    // The reference points into the list of modules, so it is used before anything else is added
    // to that list, which could move its elements.
    auto& host = addModule (patch, kind::host, 4);
    juce::PluginDescription description;
    description.name = "Hosted";
    host.hostedPlugin =
        std::make_shared<HostedPlugin> (description, "state", std::map<juce::String, float> {});

    std::vector<int32_t> ids;
    const auto after = editWithOneUndoStep (patch, [&] { ids = document.duplicateModules ({ 1, 2, 4 }); });

    // Ids 1 to 4 are taken, so filters 1 and 2 become 5 and 6 and the host module 4 becomes 7.
    EXPECT_EQ (ids, (std::vector<int32_t> { 5, 6, 7 }));
    EXPECT_EQ (positionOf (after, 6), positionOf (after, 2) + Point (32, 32));
    EXPECT_EQ (after.groups.size(), 2u) << "the whole group came along";
    EXPECT_TRUE (after.macros[1].targets.empty()) << "no macros";

    const auto* original = findModuleById (after, 4);
    const auto* copy = findModuleById (after, 7);
    ASSERT_NE (copy->hostedPlugin, nullptr);
    // hostedPlugin is a shared pointer. Copying just the pointer would leave both modules with one
    // plugin, so the duplicate needs an object of its own with the same description and state.
    EXPECT_NE (copy->hostedPlugin, original->hostedPlugin);
    EXPECT_EQ (copy->hostedPlugin->getDescription().name, "Hosted");
    EXPECT_EQ (copy->hostedPlugin->getSavedState().stateText, "state");

    expectNoEdit ([&] { EXPECT_TRUE (document.duplicateModules ({ 42 }).empty()); });
}

TEST_F (LayoutEditTest, APastedAudioInputFollowsTheEdition)
{
    Patch subgraph;
    addModule (subgraph, kind::audioInput, 1);
    load ({});
    const auto ids = document.insertSubgraphModules (subgraph, {});
    ASSERT_EQ (ids.size(), 1u);
    // Pasting converts the kind in the same way as adding a module does, so a subgraph copied in
    // one edition fits the other.
    EXPECT_EQ (module (ids[0]).kind, isEffectEdition ? kind::audioInput : kind::sidechainInput);
}

TEST_F (LayoutEditTest, RemovingModulesTakesEverythingThatRefersToThem)
{
    auto patch = threeFilters();
    // Deliberately unlike the macro's value of 0.3, so the check after the removal can tell which
    // of the two was kept.
    patch.modules[0].values[resonance] = 0.75f;
    patch.macros[0].targets = { macroTarget (1, resonance), macroTarget (2, resonance) };
    patch.macros[0].value = 0.3f;
    patch.macros[1].targets = { macroTarget (2, resonance) };
    patch.macros[1].value = 0.6f;
    PerformanceElement meter;
    meter.id = 1;
    meter.sourceModule = 2;
    meter.sourcePort = multimodeFilterModule::leftOut;
    meter.sourceRightPort = multimodeFilterModule::rightOut;
    patch.performanceElements.push_back (meter);

    const auto after = editWithOneUndoStep (patch, [&] { document.removeModules ({ 2 }, false); });

    EXPECT_EQ (idsOf (after.modules), (std::vector<int32_t> { 1, 3 }));
    // Both cables had an end at filter 2, and without auto-patching no replacement is made.
    EXPECT_TRUE (after.cables.empty());
    EXPECT_EQ (after.groups[0].members, (std::vector<int32_t> { 1 }));
    EXPECT_EQ (after.macros[0].targets, (std::vector<MacroTarget> { macroTarget (1, resonance) }));
    // The macro goes from 0.3 to the 0.75 that filter 1 already has, so the parameter of the
    // remaining filter does not jump. A macro that loses its last target falls back to 0.
    EXPECT_FLOAT_EQ (after.macros[0].value, 0.75f) << "the remaining target's parameter decides";
    EXPECT_TRUE (after.macros[1].targets.empty());
    EXPECT_EQ (after.macros[1].value, 0.0f);
    // A meter whose module was removed holds -1 here, not the 0 of a meter that never had a
    // source, so code that looks for a missing source has to handle both.
    EXPECT_EQ (after.performanceElements[0].sourceModule, -1);
    EXPECT_EQ (after.performanceElements[0].sourcePort, -1);
    EXPECT_EQ (after.performanceElements[0].sourceRightPort, -1);

    // Continues from the patch after the first removal, where filter 1 is the last member of the
    // group.
    const auto emptied = editWithOneUndoStep (after, [&] { document.removeModules ({ 1 }, false); });
    EXPECT_TRUE (emptied.groups.empty()) << "removing the last member deletes the group";

    expectNoEdit ([&] { document.removeModules ({ 42, 43 }, true); });
    expectNoEdit ([&] { document.removeModules ({}, true); });
}

TEST_F (LayoutEditTest, AutoPatchOnRemoveReconnectsAroundOneModule)
{
    // A loop 1 -> 2 -> Feedback Delay 3 -> 1.
    Patch loop;
    addModule (loop, kind::filter, 1);
    addModule (loop, kind::filter, 2);
    addModule (loop, kind::feedbackDelay, 3);
    connect (loop, 1, multimodeFilterModule::leftOut, 2, multimodeFilterModule::left);
    connect (loop, 2, multimodeFilterModule::leftOut, 3, feedbackDelayModule::left);
    connect (loop, 3, feedbackDelayModule::leftOut, 1, multimodeFilterModule::left);

    struct RemoveCase
    {
        const char* what;
        Patch patch;
        std::vector<int32_t> ids;
        bool autoPatch;
        std::vector<CableRecord> cables;
    };
    // Removing the delay turns 2 -> 3 -> 1 into 2 -> 1, and with 1 -> 2 still there the loop has
    // no delay left, so the new cable is marked as feedback. Removing filter 2 gives 1 -> 3
    // instead; the Feedback Delay is still in that loop, so the mark is not needed. Remaining
    // cables come first in the list and bridges are appended.
    const RemoveCase cases[] = {
        { "sources to destinations, side by side", threeFilters(), { 2 }, true, { cable (1, 0, 3, 0) } },
        { "without auto-patch, nothing is added", threeFilters(), { 2 }, false, {} },
        { "two modules at once never reconnect", threeFilters(), { 2, 3 }, true, {} },
        { "a loop closed through a removed Feedback Delay stays closed by a feedback cable",
          loop,
          { 3 },
          true,
          { cable (1, 0, 2, 0), cable (2, 0, 1, 0, true) } },
        { "a bridge into a Feedback Delay closes no audio loop",
          loop,
          { 2 },
          true,
          { cable (3, 0, 1, 0), cable (1, 0, 3, 0) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto after =
            editWithOneUndoStep (c.patch, [&] { document.removeModules (c.ids, c.autoPatch); });
        EXPECT_EQ (after.cables, c.cables);
        // An empty string means the patch is valid, so a bridge may not create a loop that
        // validation rejects.
        EXPECT_EQ (validatePatch (after), juce::String());
    }

    load (threeFilters());
    // Tells beforehand whether a removal could reconnect anything. That takes a cable into the
    // module and one out of it, and filter 2 has both. An unknown id simply gives false.
    EXPECT_TRUE (document.hasAutoPatchCables (2));
    EXPECT_FALSE (document.hasAutoPatchCables (3)) << "nothing leaves the last filter";
    EXPECT_FALSE (document.hasAutoPatchCables (42));
}
