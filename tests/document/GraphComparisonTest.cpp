/*
 * Pins down which differences make two patches count as unequal to the engine. The first test
 * copies the default patch for each table row, applies one small change and compares the pair in
 * both directions. The second compares single module records, where the module's kind decides
 * whether a field matters. Layout, labels and macro values are expected to leave graphs equal,
 * while parameter values, cable order and voices are not.
 */
#include "document/GraphComparison.h"

#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/DefaultPatches.h"
#include "hosting/HostedPlugin.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nodewharf;

TEST (GraphComparison, OnlyWhatTheEngineUsesCounts)
{
    struct Case
    {
        const char* what;
        // Edits a fresh copy of the default patch, so rows can't affect each other.
        std::function<void (Patch&)> change;
        bool equal;
    };
    // The edits index straight into the default patch, so it needs at least eight modules and four
    // cables, and module 2 is addressed with filter indexes. An edit expected to count must also
    // differ from the default, since setting bpm to the value it already has would leave the
    // graphs equal.
    const Case cases[] = {
        { "nothing", [] (Patch&) {}, true },
        { "a module position", [] (Patch& p) { p.modules[2].x += 16; }, true },
        { "a label, minimized, locks and MIDI mapping",
          [] (Patch& p)
          {
              p.modules[2].customLabel = "Main";
              p.modules[2].minimized = true;
              p.modules[2].locked[multimodeFilterModule::cutoff] = true;
              p.modules[2].midiCC[multimodeFilterModule::cutoff] = 7;
              p.modules[2].instanceToken = 99;
          },
          true },
        { "a macro value", [] (Patch& p) { p.macros[0].value = 0.9f; }, true },
        { "a group",
          [] (Patch& p) {
              p.groups.push_back ({ 1, { 1 }, 0, 0, 100, 100, "", 0 });
          },
          true },
        { "the tuning's names", [] (Patch& p) { p.tuning.scaleName = "Just"; }, true },
        { "module order", [] (Patch& p) { std::swap (p.modules[0], p.modules[7]); }, true },
        { "a parameter value",
          [] (Patch& p) { p.modules[2].values[multimodeFilterModule::cutoff] = 1000.0f; }, false },
        { "bypass", [] (Patch& p) { p.modules[2].bypassed = true; }, false },
        { "the order of the cables", [] (Patch& p) { std::swap (p.cables[0], p.cables[1]); }, false },
        { "a feedback flag", [] (Patch& p) { p.cables[3].feedback = true; }, false },
        { "one cable fewer", [] (Patch& p) { p.cables.pop_back(); }, false },
        { "tempo", [] (Patch& p) { p.bpm = 121; }, false },
        { "voices", [] (Patch& p) { p.voices = 2; }, false },
        { "latency compensation", [] (Patch& p) { p.hostLatencyCompensation = false; }, false },
        { "the Scala text", [] (Patch& p) { p.tuning.sclText = "! x"; }, false },
        { "a module id", [] (Patch& p) { p.modules[7].id = 9; }, false },
        { "an LFO point", [] (Patch& p) { p.modules[4].lfoPoints[3] = 0.0f; }, false },
        { "a formant", [] (Patch& p) { p.modules[2].formants[1][0] = 900.0f; }, false },
        { "a hosted plug-in",
          [] (Patch& p)
          { p.modules[0].hostedPlugin = std::make_shared<HostedPlugin> (juce::PluginDescription {}); },
          false },
    };

    const auto base = makeDefaultInstrumentPatch();
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto changed = base;
        c.change (changed);
        EXPECT_EQ (graphsEqual (base, changed), c.equal);
        // The swapped order catches a comparison that walks just one side, for instance one that
        // overlooks the cable removed by pop_back.
        EXPECT_EQ (graphsEqual (changed, base), c.equal);
    }

    // Passing the same object twice also rules out a shortcut that answers true for equal
    // addresses, because a NaN compares unequal to itself.
    auto nanTempo = base;
    nanTempo.bpm = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE (graphsEqual (nanTempo, nanTempo)) << "a NaN is never equal";
}

TEST (GraphComparison, ModuleRecords)
{
    auto passive = makeModuleRecord (kind::passiveMixer, 1, {});
    auto morePassive = passive;
    morePassive.extraInputs = 3;
    EXPECT_TRUE (moduleRecordsEqual (passive, morePassive)) << "the passive mixer's count is layout";

    // The same field counts for this kind, so one rule for extraInputs across both kinds would
    // fail one of the two checks.
    auto mixer = makeModuleRecord (kind::mixer, 1, {});
    auto moreMixer = mixer;
    moreMixer.extraInputs = 1;
    EXPECT_FALSE (moduleRecordsEqual (mixer, moreMixer));

    auto steps = makeModuleRecord (kind::stepSequencer, 1, {});
    auto lockedStep = steps;
    lockedStep.locked[stepSequencerModule::noteParam (0)] = true;
    EXPECT_FALSE (moduleRecordsEqual (steps, lockedStep)) << "a step lock changes what the sequencer plays";
    // The rate lock is the contrast to the note lock above: whether a lock counts depends on the
    // parameter it sits on.
    auto lockedControl = steps;
    lockedControl.locked[stepSequencerModule::rate] = true;
    EXPECT_TRUE (moduleRecordsEqual (steps, lockedControl));

    auto host = makeModuleRecord (kind::host, 1, {});
    auto assigned = host;
    assigned.hostCvAssignments["gain"] = { 0, false };
    EXPECT_FALSE (moduleRecordsEqual (host, assigned));
}
